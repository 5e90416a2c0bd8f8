#pragma once

#include "app/collect/RecorderPageOf.h"
#include "framework/mapview/record/CPPolygonRecorder.h"

class CPRenderArea;

using AreaPageBase = RecorderPageOf<CPPolygonRecorder, &CPPolygonRecorder::GetPolygon>;

// Page 105: records one area feature through the record controller's area recorder, which adds
// the vertices by time or distance; the page shows its perimeter, area, vertex count and time.
class CPPgRecorderFrm : public AreaPageBase
{
    Q_OBJECT

public:
    explicit CPPgRecorderFrm(QWidget* parent = nullptr);
    ~CPPgRecorderFrm() override;

    QString GetTitleName() override;

    CPRenderArea* styleSample() const { return m_pStyleSample; }
    QLabel* perimeterText() const { return m_perimeterText; }
    QLabel* areaText() const { return m_areaText; }
    QLabel* countText() const { return m_countText; }

public slots:
    void OnOrOff() override;
    void ShowPosInfo() override;
    void SavePolygon();
    void ShowPolygonIconForm();
    void PolygonIconUpdate();

protected:
    ThreadBelong Own() const override { return ThreadBelongPolygon; }
    void ShowStyle() override;
    QString DefaultTypeText() const override;
    QStringList MenuEntries() const override;
    void RunMenuCode(int code, const QStringList& entries) override;
    FormRow FormHeightRow() const override { return FormRow::CaptionsAtMost65; }

private:
    void CancelCollectClicked();

    CPRenderArea* m_pStyleSample = nullptr;
    QLabel* m_perimeterText = nullptr;
    QLabel* m_areaText = nullptr;
    QLabel* m_countText = nullptr;
};
