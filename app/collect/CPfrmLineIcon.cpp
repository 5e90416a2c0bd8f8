/*
 * Arranges the line's pen rows and sample from parts of the base page and adds the colour
 * handling. The constructor only sets up the widgets. Each slotBeforeShow() hands m_color to
 * FillPenRows() with the line lists, so the opener's value must be in place by then. A later
 * colour choice runs through colorChanged(), which keeps field and sample in step.
 */
#include "app/collect/CPfrmLineIcon.h"

#include "app/collect/StyleChoices.h"
#include "framework/widgets/FlickCharm.h"

#include <QAbstractItemView>
#include <QComboBox>
#include <QGroupBox>
#include <QVBoxLayout>

CPfrmLineIcon::CPfrmLineIcon(QWidget* parent) : CPPenStylePage(parent, CPRenderArea::PaintLine)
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
    AddPenRows(*column, tr("Colour"), 11, group);
    m_colorCombo->setMaxVisibleItems(9);
    AddSampleAndBack(*page, *column, 11, group);

    setFormStyleSheet(QStringLiteral(":/STYLE/LineIcon.qss"));
    m_flickCharm->activateOn(m_colorCombo->view());
    ResizeForm(65);
}

CPfrmLineIcon::~CPfrmLineIcon() = default;

QString CPfrmLineIcon::GetTitleName()
{
    return tr("Line style selection");
}

void CPfrmLineIcon::slotBeforeShow()
{
    UpdateTitleBarPageName();
    FillPenRows(lineColor, lineWidth, lineType, m_color);
    // The 23 pixel row grows with the vertical factor and is cut to whole pixels: 1.5 gives 34.5,
    // so 34.
    const int itemHeight = int(23 * GetResizeY());
    for (QComboBox* combo : {m_colorCombo, m_widthCombo, m_typeCombo})
        ReSetComboxItemHeight(itemHeight, combo);
}

void CPfrmLineIcon::colorChanged(int index)
{
    m_color = stylechoices::colourAt(*m_colorCombo, index);
    m_pStyleSample->setPenColor(m_color);
}
