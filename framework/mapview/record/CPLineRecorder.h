#pragma once

#include "framework/mapview/record/CPVertexRecorder.h"
#include "projectdb/CPGpsLine.h"

// Collects one line feature at a time: vertices by the line insertion mode, its length and
// bounds, the geometry in blocks of 50, the save that names and finishes it.
class KELVANE_EXPORT CPLineRecorder : public CPVertexRecorder
{
    Q_OBJECT

public:
    explicit CPLineRecorder(CGPSMan* gpsMan);
    ~CPLineRecorder() override;

    bool insertPtToLine(const PositionInfo& position) { return InsertFix(position, true); }
    bool insertPtDataToLine(const PositionInfo& position) { return InsertVertex(position); }
    bool insertSqlPtDataToLine(int dataId) { return InsertStoredPoint(dataId); }
    double GetCurLineLength() const { return m_curLength; }

    // The line being collected: the pages write its name and style, the controller draws it.
    CPGpsLine& GetLine() { return m_line; }

protected:
    CPGpsLine& Object() override { return m_line; }
    ThreadBelong Own() const override { return ThreadBelongLine; }
    int CollectingId(CPProject& project) override;
    bool ReadObject(CPProject& project, int id) override;
    bool BeginCollect(CPProject& project) override;
    bool WriteRow(CPProject& project) override;
    bool FinishCollect(CPProject& project) override;
    bool CancelCollect(CPProject& project) override;
    bool InsertByMode(const PositionInfo& candidate) override;
    QString NoFixText() const override { return tr("GPS Uplaced"); }
    QString NoProjectText() const override { return tr("Create New Project Failed"); }
    QString SameNameText() const override { return tr("The same named data has already exists!"); }
    QString TooFewVerticesText() const override
    {
        return tr("A line needs at least two different vertices.");
    }
    int LeastVertices() const override { return 2; }
    QString DefaultWord() const override { return QObject::tr("Line"); }
    int RunningIndexSetting() const override;
    int DefaultFeatureId() const override;
    void ApplyStyle(const StyleWords* style) override;
    void MeasureVertex() override { m_curLength = m_line.ReCalLengthAtInsertPt(); }
    void MeasureRestored() override { m_curLength = m_line.m_length; }
    void ClearMeasures() override { m_curLength = 0; }

private:
    CPGpsLine m_line;
    double m_curLength = 0;
};
