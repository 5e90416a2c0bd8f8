#pragma once

#include "app/collect/CPRecorderPage.h"

class CPPolygonRecorder;
class CPRenderArea;

// Page 105: records one area feature through the record controller's area recorder, which adds
// the vertices by time or distance; the page shows its perimeter, area, vertex count and time.
class CPPgRecorderFrm : public CPRecorderPage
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
    void OnOrOff();
    void ShowPosInfo() override;
    void SavePolygon();
    void ShowPolygonIconForm();
    void PolygonIconUpdate();

protected:
    CPGisRecorder* Recorder() const override;
    ThreadBelong Own() const override { return ThreadBelongPolygon; }
    bool ObjectInProgress() const override;
    QString DataName() const override;
    void SetDataName(const QString& name) override;
    int ObservedSeconds() const override;
    int CurFeatureTypeId() override;
    void SetFeatureType(const QString& title) override;
    bool HasPicAttach() override;
    void SendPicAttachToShow() override;
    void ShowStyle() override;
    QString DefaultTypeText() const override;
    QStringList MenuEntries() const override;
    void RunMenuCode(int code, const QStringList& entries) override;

private:
    void CancelCollectClicked();

    CPPolygonRecorder* m_pRecorder = nullptr;
    CPRenderArea* m_pStyleSample = nullptr;
    QLabel* m_perimeterText = nullptr;
    QLabel* m_areaText = nullptr;
    QLabel* m_countText = nullptr;
};
