#pragma once

#include "app/collect/RecorderPageOf.h"
#include "framework/core/CoordRecords.h"
#include "framework/mapview/record/CPPointRecorder.h"

using PointPageBase = RecorderPageOf<CPPointRecorder, &CPPointRecorder::GetPoint>;

// Page 103: records one point feature by averaging fixes, or from a typed position, through the
// record controller's point recorder.
class CPPtRecorderFrm : public PointPageBase
{
    Q_OBJECT

public:
    explicit CPPtRecorderFrm(QWidget* parent = nullptr);
    ~CPPtRecorderFrm() override;

    QString GetTitleName() override;

    QPushButton* symbolButton() const { return m_symbolBtn; }
    QLabel* firstCoordLabel() const { return m_eLabel; }
    QLabel* secondCoordLabel() const { return m_wLabel; }

public slots:
    void OnOrOff() override;
    void ShowPosInfo() override;
    void SavePoint();
    void selectPointIcon();
    void updatePtIcon(int iClasIndex, int iImgIndex);
    void ptInputComplete(ST_PT& point);

protected:
    ThreadBelong Own() const override { return ThreadBelongPoint; }
    void ShowStyle() override;
    QString DefaultTypeText() const override;
    QStringList MenuEntries() const override;
    void RunMenuCode(int code, const QStringList& entries) override;
    bool SaveNeedsObject() const override { return false; }
    int FormBarHeight() const override { return 37; }
    FormRow FormHeightRow() const override { return FormRow::Fixed; }

private:
    // The icon of the number, else the default icon; false when neither has a bitmap.
    bool ShowPointIcon(int iconId);
    void ShowOnMapClicked();
    void InputPointClicked();
    void CancelCollectClicked();

    QPushButton* m_symbolBtn = nullptr;
    QLabel* m_eNameLabel = nullptr;
    QLabel* m_eLabel = nullptr;
    QLabel* m_wNameLabel = nullptr;
    QLabel* m_wLabel = nullptr;
};
