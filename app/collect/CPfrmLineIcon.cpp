#include "app/collect/CPfrmLineIcon.h"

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

CPfrmLineIcon::CPfrmLineIcon(QWidget* parent) : CPFormBase(parent)
{
    setObjectName(QStringLiteral("frmLineIconClass"));
    m_flickCharm = new FlickCharm(this);
    auto* page = new QVBoxLayout(this);
    page->setContentsMargins(3, 3, 3, 3);
    page->setSpacing(1);
    auto* group = new QGroupBox(this);
    group->setObjectName(QStringLiteral("lineGroupBox"));
    auto* column = new QVBoxLayout(group);
    column->setSpacing(5);
    column->setContentsMargins(3, 1, 3, 3);
    m_colorCombo = stylepage::addLabelledCombo(*column, tr("Colour"), 11, group);
    m_colorCombo->setMaxVisibleItems(9);
    m_widthCombo = stylepage::addLabelledCombo(*column, tr("Width"), 11, group);
    m_typeCombo = stylepage::addLabelledCombo(*column, tr("Type"), 11, group);
    m_viewFrame = stylepage::addSampleFrame(*column, tr("Preview"), 11, group);
    page->addWidget(group);
    m_backBtn = stylepage::addBackBar(*page, this);

    m_pStyleSample = new CPRenderArea(m_viewFrame);
    m_pStyleSample->setPaintType(CPRenderArea::PaintLine);
    auto* sampleGrid = new QGridLayout(m_viewFrame);
    sampleGrid->setContentsMargins(5, 5, 5, 5);
    sampleGrid->addWidget(m_pStyleSample, 0, 0);

    setFormStyleSheet(QStringLiteral(":/STYLE/LineIcon.qss"));
    m_flickCharm->activateOn(m_colorCombo->view());
    ResizeForm();

    connect(m_backBtn, &QPushButton::clicked, this, &CPfrmLineIcon::GoBack);
    connect(m_colorCombo, qOverload<int>(&QComboBox::currentIndexChanged), this,
            &CPfrmLineIcon::colorChanged);
    connect(m_widthCombo, qOverload<int>(&QComboBox::currentIndexChanged), this,
            &CPfrmLineIcon::lineWidthChanged);
    connect(m_typeCombo, qOverload<int>(&QComboBox::currentIndexChanged), this,
            &CPfrmLineIcon::lineTypeChanged);
}

CPfrmLineIcon::~CPfrmLineIcon() = default;

QString CPfrmLineIcon::GetTitleName()
{
    return tr("Line style selection");
}

void CPfrmLineIcon::slotBeforeShow()
{
    UpdateTitleBarPageName();
    const QSignalBlocker blockColour(m_colorCombo);
    const QSignalBlocker blockWidth(m_widthCombo);
    const QSignalBlocker blockType(m_typeCombo);
    m_colorCombo->setCurrentIndex(
        stylechoices::fillColours(*m_colorCombo, lineColor, kColourCount, m_color));
    m_widthCombo->setCurrentIndex(
        stylechoices::fillWidths(*m_widthCombo, lineWidth, kLineWidthCount, m_penWidth));
    m_typeCombo->setCurrentIndex(
        stylechoices::fillTypes(*m_typeCombo, lineType, kLineTypeCount, m_penStyle));
    const int itemHeight = int(23 * GetResizeY());
    for (QComboBox* combo : {m_colorCombo, m_widthCombo, m_typeCombo})
        ReSetComboxItemHeight(itemHeight, combo);
    colorChanged(m_colorCombo->currentIndex());
    lineWidthChanged(m_widthCombo->currentIndex());
    lineTypeChanged(m_typeCombo->currentIndex());
}

void CPfrmLineIcon::colorChanged(int index)
{
    m_color = stylechoices::colourAt(*m_colorCombo, index);
    m_pStyleSample->setPenColor(m_color);
}

void CPfrmLineIcon::lineWidthChanged(int index)
{
    m_penWidth = stylechoices::intAt(*m_widthCombo, index);
    m_pStyleSample->setPenWidth(m_penWidth);
}

void CPfrmLineIcon::lineTypeChanged(int index)
{
    m_penStyle = stylechoices::intAt(*m_typeCombo, index);
    m_pStyleSample->setPenStyle(Qt::PenStyle(m_penStyle));
}

void CPfrmLineIcon::GoBack()
{
    CPSound::Beep();
    emit lineUpdate();
    if (g_MainFrm)
        g_MainFrm->GoBack(true);
}

void CPfrmLineIcon::ResizeForm()
{
    const float rx = GetResizeX();
    const float ry = GetResizeY();
    setFixedSize(int(240 * rx), int(300 * ry));
    m_backBtn->setFixedSize(int(41 * rx), int(41 * ry));
    m_backBtn->setIconSize(m_backBtn->size());
    m_viewFrame->setFixedSize(int(65 * rx), int(65 * ry));
}
