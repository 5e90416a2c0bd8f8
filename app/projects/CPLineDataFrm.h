/*
 * Declares the line version of the shape page: the overrides plug line storage, map display and
 * texts into CPShapeDataFrm, and the line itself is held by value.
 */
#pragma once

#include "app/projects/CPShapeDataFrm.h"
#include "projectdb/CPGpsLine.h"

class QLabel;

// Line data (191): one stored line of the current project with its point count, length,
// creation time and duration.
class CPLineDataFrm : public CPShapeDataFrm
{
    Q_OBJECT

public:
    explicit CPLineDataFrm(QWidget* parent = nullptr);
    ~CPLineDataFrm() override;

    QString GetTitleName() override;

    QLabel* pointCountLabel() const { return m_ptNumLabel; }
    QLabel* lengthLabel() const { return m_lengthLabel; }
    QLabel* durationLabel() const { return m_observTmLabel; }

public slots:
    void ModifyLine();

protected:
    // Returns a reference rather than a copy, so a change the base makes through it lands in
    // m_line, which StoreShape then writes.
    CPGpsLine& Shape() override { return m_line; }
    bool ReadShape(CPProject& project, int id) override;
    bool SameNameExists(CPProject& project) override;
    bool StoreShape(CPProject& project) override;
    void ShowShapeInMap(CPGisRecordCtrl& ctrl) override;
    void ShowStyleAndValues() override;
    int PropertyKind() const override { return CPfrmPropertyWords::FromLineData; }
    QString DeleteQuestion() const override;
    QString DeleteFailedText() const override;

private:
    QWidget* BuildValues();

    CPGpsLine m_line;
    // Null until BuildValues runs in the constructor; the labels belong to the group box made
    // there.
    QLabel* m_ptNumLabel = nullptr;
    QLabel* m_lengthLabel = nullptr;
    QLabel* m_creatTmLabel = nullptr;
    QLabel* m_observTmLabel = nullptr;
};
