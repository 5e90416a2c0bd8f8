/*
 * Extends the pen rows of the base page with a fill colour row for areas. The constructor sets up
 * the widgets, and each slotBeforeShow() fills the lists from the fields the opener has set.
 * Outline and fill colour take separate paths, colorChanged() and fillColorChanged(), each storing
 * the chosen colour in its field and passing it to the shared sample.
 */
#include "app/collect/CPfrmPolygonIcon.h"

#include "app/collect/StyleChoices.h"
#include "app/collect/StylePageParts.h"
#include "framework/widgets/FlickCharm.h"

#include <QAbstractItemView>
#include <QComboBox>
#include <QGroupBox>
#include <QVBoxLayout>

CPfrmPolygonIcon::CPfrmPolygonIcon(QWidget* parent)
    : CPPenStylePage(parent, CPRenderArea::PaintArea)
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
    AddPenRows(*column, tr("Outline colour"), 10, group);
    m_fillCombo = stylepage::addLabelledCombo(*column, tr("Fill colour"), 10, group);
    m_fillCombo->setMaxVisibleItems(5);
    connect(m_fillCombo, qOverload<int>(&QComboBox::currentIndexChanged), this,
            &CPfrmPolygonIcon::fillColorChanged);
    AddSampleAndBack(*page, *column, 10, group);

    setFormStyleSheet(QStringLiteral(":/STYLE/PolygonIcon.qss"));
    ResizeForm(50);
    m_lineFlick->activateOn(m_colorCombo->view());
    m_fillFlick->activateOn(m_fillCombo->view());
}

CPfrmPolygonIcon::~CPfrmPolygonIcon() = default;

QString CPfrmPolygonIcon::GetTitleName()
{
    return tr("Area style selection");
}

void CPfrmPolygonIcon::slotBeforeShow()
{
    UpdateTitleBarPageName();
    FillPenRows(polygonLineColor, polygonLineWidth, polygonLineType, m_lineColor);
    {
        // Filling the combo changes its current index; unblocked, that would run
        // fillColorChanged() and overwrite m_fillColor while it is still needed to find the entry
        // to select.
        const QSignalBlocker blockFill(m_fillCombo);
        m_fillCombo->setCurrentIndex(
            stylechoices::fillColours(*m_fillCombo, polygonFillColor, kColourCount, m_fillColor));
    }
    // The blocked signal is made up for here: the sample gets its fill, and m_fillColor takes the
    // colour of the selected entry.
    fillColorChanged(m_fillCombo->currentIndex());
}

void CPfrmPolygonIcon::colorChanged(int index)
{
    m_lineColor = stylechoices::colourAt(*m_colorCombo, index);
    m_pStyleSample->setPenColor(m_lineColor);
}

void CPfrmPolygonIcon::fillColorChanged(int index)
{
    m_fillColor = stylechoices::colourAt(*m_fillCombo, index);
    m_pStyleSample->setFillColor(m_fillColor);
}
