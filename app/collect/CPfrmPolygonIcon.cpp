#include "app/collect/CPfrmPolygonIcon.h"

#include "app/collect/StyleChoices.h"
#include "app/collect/StylePageParts.h"
#include "common/CPSound.h"
#include "framework/core/CPMainFrame.h"
#include "framework/widgets/CPRenderArea.h"
#include "framework/widgets/FlickCharm.h"

#include <QAbstractItemView>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QPushButton>
#include <QVBoxLayout>

CPfrmPolygonIcon::CPfrmPolygonIcon(QWidget* parent) : CPFormBase(parent)
{
    setObjectName(QStringLiteral("frmPolygonIconClass"));
    m_lineFlick = new FlickCharm(this);
    m_fillFlick = new FlickCharm(this);
    auto* page = new QVBoxLayout(this);
    page->setContentsMargins(3, 3, 3, 3);
    page->setSpacing(1);
    auto* group = new QGroupBox(this);
    group->setObjectName(QStringLiteral("lineGroupBox"));
    auto* column = new QVBoxLayout(group);
    column->setSpacing(0);
    column->setContentsMargins(3, 1, 3, 3);
    m_colorCombo = stylepage::addLabelledCombo(*column, tr("Outline colour"), 10, group);
    m_widthCombo = stylepage::addLabelledCombo(*column, tr("Width"), 10, group);
    m_typeCombo = stylepage::addLabelledCombo(*column, tr("Type"), 10, group);
    m_fillCombo = stylepage::addLabelledCombo(*column, tr("Fill colour"), 10, group);
    m_fillCombo->setMaxVisibleItems(5);
    m_viewFrame = stylepage::addSampleFrame(*column, tr("Preview"), 10, group);
    page->addWidget(group);
    m_backBtn = stylepage::addBackBar(*page, this);

    m_pStyleSample = new CPRenderArea(m_viewFrame);
    m_pStyleSample->setPaintType(CPRenderArea::PaintArea);
    auto* sampleGrid = new QGridLayout(m_viewFrame);
    sampleGrid->setContentsMargins(5, 5, 5, 5);
    sampleGrid->setSpacing(0);
    sampleGrid->addWidget(m_pStyleSample, 0, 0);

    setFormStyleSheet(QStringLiteral(":/STYLE/PolygonIcon.qss"));
    ResizeForm();
    connect(m_backBtn, &QPushButton::clicked, this, &CPfrmPolygonIcon::GoBack);
    m_lineFlick->activateOn(m_colorCombo->view());
    m_fillFlick->activateOn(m_fillCombo->view());
    connect(m_colorCombo, qOverload<int>(&QComboBox::currentIndexChanged), this,
            &CPfrmPolygonIcon::colorChanged);
    connect(m_widthCombo, qOverload<int>(&QComboBox::currentIndexChanged), this,
            &CPfrmPolygonIcon::lineWidthChanged);
    connect(m_typeCombo, qOverload<int>(&QComboBox::currentIndexChanged), this,
            &CPfrmPolygonIcon::lineTypeChanged);
    connect(m_fillCombo, qOverload<int>(&QComboBox::currentIndexChanged), this,
            &CPfrmPolygonIcon::fillColorChanged);
}

CPfrmPolygonIcon::~CPfrmPolygonIcon() = default;

QString CPfrmPolygonIcon::GetTitleName()
{
    return tr("Area style selection");
}

void CPfrmPolygonIcon::slotBeforeShow()
{
    UpdateTitleBarPageName();
    const QSignalBlocker blockColour(m_colorCombo);
    const QSignalBlocker blockWidth(m_widthCombo);
    const QSignalBlocker blockType(m_typeCombo);
    const QSignalBlocker blockFill(m_fillCombo);
    m_colorCombo->setCurrentIndex(
        stylechoices::fillColours(*m_colorCombo, polygonLineColor, kColourCount, m_lineColor));
    m_widthCombo->setCurrentIndex(
        stylechoices::fillWidths(*m_widthCombo, polygonLineWidth, kLineWidthCount, m_penWidth));
    m_typeCombo->setCurrentIndex(
        stylechoices::fillTypes(*m_typeCombo, polygonLineType, kLineTypeCount, m_penStyle));
    m_fillCombo->setCurrentIndex(
        stylechoices::fillColours(*m_fillCombo, polygonFillColor, kColourCount, m_fillColor));
    colorChanged(m_colorCombo->currentIndex());
    lineWidthChanged(m_widthCombo->currentIndex());
    lineTypeChanged(m_typeCombo->currentIndex());
    fillColorChanged(m_fillCombo->currentIndex());
}

void CPfrmPolygonIcon::colorChanged(int index)
{
    m_lineColor = stylechoices::colourAt(*m_colorCombo, index);
    m_pStyleSample->setPenColor(m_lineColor);
}

void CPfrmPolygonIcon::lineWidthChanged(int index)
{
    m_penWidth = stylechoices::intAt(*m_widthCombo, index);
    m_pStyleSample->setPenWidth(m_penWidth);
}

void CPfrmPolygonIcon::lineTypeChanged(int index)
{
    m_penStyle = stylechoices::intAt(*m_typeCombo, index);
    m_pStyleSample->setPenStyle(Qt::PenStyle(m_penStyle));
}

void CPfrmPolygonIcon::fillColorChanged(int index)
{
    m_fillColor = stylechoices::colourAt(*m_fillCombo, index);
    m_pStyleSample->setFillColor(m_fillColor);
}

void CPfrmPolygonIcon::GoBack()
{
    CPSound::Beep();
    emit PolygonUpdate();
    if (g_MainFrm)
        g_MainFrm->GoBack(true);
}

void CPfrmPolygonIcon::ResizeForm()
{
    const float rx = GetResizeX();
    const float ry = GetResizeY();
    setFixedSize(int(240 * rx), int(300 * ry));
    m_backBtn->setFixedSize(int(41 * rx), int(41 * ry));
    m_backBtn->setIconSize(m_backBtn->size());
    m_viewFrame->setFixedSize(int(50 * rx), int(50 * ry));
}
