/*
 * Shows one stored line and supplies the line-specific steps that the base page CPShapeDataFrm
 * leaves to its subclasses. ReadShape fills m_line; the display, the name check, the map and the
 * store then work on that same copy, so it must be read before any of them runs. Saving starts at
 * the save button, goes through ModifyLine into the base's SaveShape, and StoreShape does the
 * final write.
 */
#include "app/projects/CPLineDataFrm.h"

#include "app/projects/DataPageKit.h"
#include "app/projects/ProjectPageKit.h"
#include "common/Globe.h"
#include "framework/core/frameGlobal.h"
#include "framework/mapview/record/CPGisRecordCtrl.h"
#include "framework/widgets/CPRenderArea.h"
#include "projectdb/CPProject.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>

namespace {

QLabel* captionLabel(const QString& name, const QString& text, QWidget* parent)
{
    auto* label = new QLabel(text, parent);
    label->setObjectName(name);
    QFont font = label->font();
    font.setPointSize(11);
    label->setFont(font);
    label->setFixedWidth(projects::scaledX(68));
    return label;
}

QLabel* valueLabel(const QString& name, QWidget* parent)
{
    auto* label = new QLabel(parent);
    label->setObjectName(name);
    QFont font = label->font();
    font.setPointSize(12);
    label->setFont(font);
    label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    return label;
}

// Created without a parent, because it is needed as an argument for the base constructor, before
// this page exists as a widget.
CPRenderArea* lineSample()
{
    auto* sample = new CPRenderArea;
    sample->setPaintType(CPRenderArea::PaintLine);
    return sample;
}

} // namespace

// BuildValues must be called in the body. Called from the initializer list for the base, its label
// pointers would be overwritten by the members' null defaults.
CPLineDataFrm::CPLineDataFrm(QWidget* parent) : CPShapeDataFrm(lineSample(), parent)
{
    BuildPage(QStringLiteral("frmDataLineClass"), BuildValues());
    setFormStyleSheet(QStringLiteral(":/STYLE/LineData.qss"));
    connect(saveButton(), &QPushButton::clicked, this, &CPLineDataFrm::ModifyLine);
}

CPLineDataFrm::~CPLineDataFrm() = default;

QWidget* CPLineDataFrm::BuildValues()
{
    auto* box = new QGroupBox;
    box->setObjectName(QStringLiteral("centergroupBox"));
    m_ptNumLabel = valueLabel(QStringLiteral("ptNumLabel"), box);
    m_lengthLabel = valueLabel(QStringLiteral("lengthLabel"), box);
    m_creatTmLabel = valueLabel(QStringLiteral("creatTmLabel"), box);
    m_observTmLabel = valueLabel(QStringLiteral("observTmLabel"), box);
    auto* grid = new QGridLayout(box);
    grid->setContentsMargins(5, 5, 5, 5);
    grid->addWidget(captionLabel(QStringLiteral("label"), tr("点数:"), box), 0, 0);
    grid->addWidget(m_ptNumLabel, 0, 1);
    grid->addWidget(captionLabel(QStringLiteral("label_2"), tr("长度:"), box), 1, 0);
    grid->addWidget(m_lengthLabel, 1, 1);
    grid->addWidget(captionLabel(QStringLiteral("label_4"), tr("创建时间:"), box), 2, 0);
    grid->addWidget(m_creatTmLabel, 2, 1);
    grid->addWidget(captionLabel(QStringLiteral("label_5"), tr("持续时间:"), box), 3, 0);
    grid->addWidget(m_observTmLabel, 3, 1);
    return box;
}

QString CPLineDataFrm::GetTitleName()
{
    return tr("Line Data");
}

void CPLineDataFrm::ModifyLine()
{
    SaveShape();
}

bool CPLineDataFrm::ReadShape(CPProject& project, int id)
{
    return project.GetLine(m_line, id, true);
}

// The id goes along with the name so that the line can be told apart from another one that bears
// the same name.
bool CPLineDataFrm::SameNameExists(CPProject& project)
{
    return project.CheckSameNamedLineExist(m_line.m_name, m_line.m_id);
}

// The existence test runs first and short-circuits, so ModifyLine is not called for a missing id.
// The caller sees false in both cases.
bool CPLineDataFrm::StoreShape(CPProject& project)
{
    // A line deleted meanwhile is not stored again as a new one.
    return project.IsExistGisObject(m_line.m_id, GIS_LINE) && project.ModifyLine(m_line);
}

void CPLineDataFrm::ShowShapeInMap(CPGisRecordCtrl& ctrl)
{
    ctrl.ShowLineInMap(m_line);
}

// Reads from m_line alone, so it shows what ReadShape loaded last.
void CPLineDataFrm::ShowStyleAndValues()
{
    m_pStyleSample->setPenColor(Globe::RGBToQColor(m_line.m_color));
    // Only the low byte is taken as the Qt pen style: 0x0102 gives 2, which is Qt::DashLine.
    // Higher bits would otherwise produce a value outside the enum.
    m_pStyleSample->setPenStyle(static_cast<Qt::PenStyle>(m_line.m_lineStyle & 0xFF));
    m_pStyleSample->setPenWidth(m_line.m_lineWidth);
    m_pStyleSample->update();
    m_ptNumLabel->setText(QString::number(m_line.m_count));
    m_lengthLabel->setText(frameGlobal::GetStrForLength(m_line.m_length));
    m_creatTmLabel->setText(datapages::createTimeText(m_line.m_createTime));
    m_observTmLabel->setText(datapages::durationText(m_line.m_observeTime));
}

QString CPLineDataFrm::DeleteQuestion() const
{
    return tr("Make sure Delete Line Date?");
}

QString CPLineDataFrm::DeleteFailedText() const
{
    return tr("Delete Line Data Failed!");
}
