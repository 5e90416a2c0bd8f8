#pragma once

#include "app/collect/RecorderPageOf.h"
#include "framework/mapview/record/CPLineRecorder.h"

class CPRenderArea;

using LinePageBase = RecorderPageOf<CPLineRecorder, &CPLineRecorder::GetLine>;

// Page 104: records one line feature through the record controller's line recorder, which adds
// the vertices by time or distance; the page shows its length, vertex count and time.
class CPLnRecorderFrm : public LinePageBase
{
    Q_OBJECT

public:
    explicit CPLnRecorderFrm(QWidget* parent = nullptr);
    ~CPLnRecorderFrm() override;

    QString GetTitleName() override;

    CPRenderArea* styleSample() const { return m_pStyleSample; }
    QLabel* lengthText() const { return m_lengthText; }
    QLabel* countText() const { return m_countText; }

public slots:
    void OnOrOff() override;
    void ShowPosInfo() override;
    void SaveLine();
    void ShowLineIconForm();
    void UpdateLineIcon();
    void updateLineColComponent();

protected:
    ThreadBelong Own() const override { return ThreadBelongLine; }
    void ShowStyle() override { updateLineColComponent(); }
    QString DefaultTypeText() const override;
    QStringList MenuEntries() const override;
    const char* InProgressLogLine() const override { return "ShowRecorderStatus"; }
    void RunMenuCode(int code, const QStringList& entries) override;

private:
    void CancelCollectClicked();

    CPRenderArea* m_pStyleSample = nullptr;
    QLabel* m_lengthText = nullptr;
    QLabel* m_countText = nullptr;
};
