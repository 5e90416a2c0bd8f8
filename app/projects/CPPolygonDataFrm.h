#pragma once

#include "app/projects/CPShapeDataFrm.h"
#include "projectdb/CPGpsPolygon.h"

class QTableWidget;

// Area data (192): one stored area of the current project with its point count, circumference,
// area, creation time and duration in a table.
class CPPolygonDataFrm : public CPShapeDataFrm
{
    Q_OBJECT

public:
    explicit CPPolygonDataFrm(QWidget* parent = nullptr);
    ~CPPolygonDataFrm() override;

    QString GetTitleName() override;

    QTableWidget* valueTable() const { return m_showInfoTable; }

public slots:
    void ModifyPolygon();

protected:
    CPGpsLine& Shape() override { return m_polygon; }
    bool ReadShape(CPProject& project, int id) override;
    bool SameNameExists(CPProject& project) override;
    bool StoreShape(CPProject& project) override;
    void ShowShapeInMap(CPGisRecordCtrl& ctrl) override;
    void ShowStyleAndValues() override;
    int PropertyKind() const override { return CPfrmPropertyWords::FromAreaData; }
    QString DeleteQuestion() const override;
    QString DeleteFailedText() const override;

private:
    QWidget* BuildValues();
    void SetRow(int row, const QString& caption, const QString& value);

    CPGpsPolygon m_polygon;
    QTableWidget* m_showInfoTable = nullptr;
};
