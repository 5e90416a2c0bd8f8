#pragma once

#include "framework/mapview/record/CPVertexRecorder.h"
#include "projectdb/CPGpsPolygon.h"

// Collects one area feature at a time, as the line recorder does, keeping its perimeter (with
// the closing edge) and its area as the vertices come.
class KELVANE_EXPORT CPPolygonRecorder : public CPVertexRecorder
{
    Q_OBJECT

public:
    explicit CPPolygonRecorder(CGPSMan* gpsMan);
    ~CPPolygonRecorder() override;

    bool insertPtToPolygon(const PositionInfo& position) { return InsertFix(position, false); }
    bool insertPtDataToPolygon(const PositionInfo& position) { return InsertVertex(position); }
    bool insertSqlPtDataToPolygon(int dataId) { return InsertStoredPoint(dataId); }
    double GetCurCirLength() const { return m_curPerimeter; }
    double GetCurArea() const { return m_curArea; }
    // The current area in the area unit of the settings.
    QString GetCurCirArea() const;

    // The area being collected: the pages write its name and style, the controller draws it.
    CPGpsPolygon& GetPolygon() { return m_polygon; }

protected:
    CPGpsLine& Object() override { return m_polygon; }
    ThreadBelong Own() const override { return ThreadBelongPolygon; }
    int CollectingId(CPProject& project) override;
    bool ReadObject(CPProject& project, int id) override;
    bool BeginCollect(CPProject& project) override;
    bool WriteRow(CPProject& project) override;
    bool FinishCollect(CPProject& project) override;
    bool CancelCollect(CPProject& project) override;
    bool InsertByMode(const PositionInfo& candidate) override;
    QString NoFixText() const override { return tr("GPS Unplaced!"); }
    QString NoProjectText() const override { return tr("Create Project Failed！"); }
    QString SameNameText() const override { return tr("The same named data has already exists!"); }
    QString TooFewVerticesText() const override
    {
        return tr("An area needs at least three different vertices.");
    }
    int LeastVertices() const override { return 3; }
    QString DefaultWord() const override { return QObject::tr("Area"); }
    int RunningIndexSetting() const override;
    int DefaultFeatureId() const override;
    void ApplyStyle(const StyleWords* style) override;
    void MeasureVertex() override;
    void MeasureRestored() override;
    void ClearMeasures() override;
    bool LogsRefusedFix() const override { return false; }

private:
    CPGpsPolygon m_polygon;
    double m_curPerimeter = 0;
    double m_curArea = 0;
};
