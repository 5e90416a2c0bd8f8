/*
 * Presents one stored area as a style sample and a five-row table. The overrides supply what
 * differs for an area: reading it, checking its name, storing it and showing it on the map. They
 * share m_polygon, so ReadShape has to fill it before the others have anything to work on. Saving
 * goes from the button through ModifyPolygon to the base's SaveShape.
 */
#include "app/projects/CPPolygonDataFrm.h"

#include "app/projects/DataPageKit.h"
#include "app/projects/ProjectPageKit.h"
#include "common/Globe.h"
#include "framework/core/frameGlobal.h"
#include "framework/mapview/record/CPGisRecordCtrl.h"
#include "framework/widgets/CPRenderArea.h"
#include "projectdb/CPProject.h"

#include <QHeaderView>
#include <QPushButton>
#include <QTableWidget>

namespace {

// Must cover the rows ShowStyleAndValues fills, 0 to 4. A sixth value needs 6 here, because
// QTableWidget does not show an item set outside its row count.
constexpr int kRows = 5;

CPRenderArea* areaSample()
{
    auto* sample = new CPRenderArea;
    sample->setPaintType(CPRenderArea::PaintArea);
    return sample;
}

} // namespace

// The sample is made before the base exists, which is why areaSample is a free function and not a
// member.
CPPolygonDataFrm::CPPolygonDataFrm(QWidget* parent) : CPShapeDataFrm(areaSample(), parent)
{
    BuildPage(QStringLiteral("frmDataPolygonClass"), BuildValues());
    setFormStyleSheet(QStringLiteral(":/STYLE/PolygonData.qss"));
    connect(saveButton(), &QPushButton::clicked, this, &CPPolygonDataFrm::ModifyPolygon);
}

CPPolygonDataFrm::~CPPolygonDataFrm() = default;

QWidget* CPPolygonDataFrm::BuildValues()
{
    m_showInfoTable = new QTableWidget(kRows, 2);
    m_showInfoTable->setObjectName(QStringLiteral("showInfoTable"));
    m_showInfoTable->setHorizontalHeaderLabels({tr("属性"), tr("值")});
    m_showInfoTable->verticalHeader()->hide();
    m_showInfoTable->horizontalHeader()->setStretchLastSection(true);
    m_showInfoTable->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_showInfoTable->setSelectionMode(QAbstractItemView::SingleSelection);
    m_showInfoTable->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_showInfoTable->setColumnWidth(0, projects::scaledX(90));
    m_showInfoTable->setColumnWidth(1, projects::scaledX(140));
    for (int row = 0; row < kRows; ++row)
        m_showInfoTable->setRowHeight(row, projects::scaledY(30));
    return m_showInfoTable;
}

QString CPPolygonDataFrm::GetTitleName()
{
    return tr("Area Data");
}

void CPPolygonDataFrm::ModifyPolygon()
{
    SaveShape();
}

bool CPPolygonDataFrm::ReadShape(CPProject& project, int id)
{
    return project.GetPolygon(m_polygon, id, true);
}

bool CPPolygonDataFrm::SameNameExists(CPProject& project)
{
    return project.CheckSameNamedPolygonExist(m_polygon.m_name, m_polygon.m_id);
}

// False stands for a vanished area as well as a failed write; the && keeps ModifyPolygon from
// running once the id is gone.
bool CPPolygonDataFrm::StoreShape(CPProject& project)
{
    // An area deleted meanwhile is not stored again as a new one.
    return project.IsExistGisObject(m_polygon.m_id, GIS_POLYGON) &&
           project.ModifyPolygon(m_polygon);
}

void CPPolygonDataFrm::ShowShapeInMap(CPGisRecordCtrl& ctrl)
{
    ctrl.ShowPolygonInMap(m_polygon);
}

void CPPolygonDataFrm::SetRow(int row, const QString& caption, const QString& value)
{
    // The table owns its items and deletes the one it replaces, so the rows can be filled again at
    // will; keep no pointer to a cell's item.
    m_showInfoTable->setItem(row, 0, new QTableWidgetItem(caption));
    m_showInfoTable->setItem(row, 1, new QTableWidgetItem(value));
}

void CPPolygonDataFrm::ShowStyleAndValues()
{
    m_pStyleSample->setPenColor(Globe::RGBToQColor(m_polygon.m_color));
    m_pStyleSample->setFillColor(Globe::RGBToQColor(m_polygon.m_fillColor));
    // Only the low byte selects the pen: 0x0102 gives 2, Qt::DashLine. Without the mask, higher
    // bits would yield a value outside Qt::PenStyle.
    m_pStyleSample->setPenStyle(static_cast<Qt::PenStyle>(m_polygon.m_lineStyle & 0xFF));
    m_pStyleSample->setPenWidth(m_polygon.m_lineWidth);
    m_pStyleSample->update();
    SetRow(0, tr("Points"), QString::number(m_polygon.m_count));
    SetRow(1, tr("Circumference"), frameGlobal::GetStrForLength(m_polygon.m_length));
    SetRow(2, tr("Area"), frameGlobal::GetStrForArea(m_polygon.m_area));
    SetRow(3, tr("Created"), datapages::createTimeText(m_polygon.m_createTime));
    SetRow(4, tr("Duration"), datapages::durationText(m_polygon.m_observeTime));
}

QString CPPolygonDataFrm::DeleteQuestion() const
{
    return tr("Make sure delete Data?");
}

QString CPPolygonDataFrm::DeleteFailedText() const
{
    return tr("Delete Area Data Failed!");
}
