/*
 * Builds and runs the pen controls shared by the style pages: combos for colour, width and type
 * that drive a sample. A derived page calls AddPenRows and AddSampleAndBack first, since
 * FillPenRows and ResizeForm use the widgets they create. FillPenRows shows the stored values, and
 * from then on each combo change updates a field and the sample. The colour is left to the derived
 * page through colorChanged. GoBack announces the result through EmitUpdate and then leaves.
 */
#include "app/collect/CPPenStylePage.h"

#include "app/collect/StyleChoices.h"
#include "app/collect/StylePageParts.h"
#include "common/CPSound.h"
#include "framework/core/CPMainFrame.h"

#include <QBoxLayout>
#include <QComboBox>
#include <QFrame>
#include <QGridLayout>
#include <QPushButton>

CPPenStylePage::CPPenStylePage(QWidget* parent, CPRenderArea::enumPaintType paintType)
    : CPFormBase(parent), m_paintType(paintType)
{}

CPPenStylePage::~CPPenStylePage() = default;

void CPPenStylePage::AddPenRows(QBoxLayout& column, const QString& colourTitle, int labelPointSize,
                                QWidget* group)
{
    m_colorCombo = stylepage::addLabelledCombo(column, colourTitle, labelPointSize, group);
    m_widthCombo = stylepage::addLabelledCombo(column, tr("Width"), labelPointSize, group);
    m_typeCombo = stylepage::addLabelledCombo(column, tr("Type"), labelPointSize, group);
    connect(m_colorCombo, qOverload<int>(&QComboBox::currentIndexChanged), this,
            &CPPenStylePage::colorChanged);
    connect(m_widthCombo, qOverload<int>(&QComboBox::currentIndexChanged), this,
            &CPPenStylePage::lineWidthChanged);
    connect(m_typeCombo, qOverload<int>(&QComboBox::currentIndexChanged), this,
            &CPPenStylePage::lineTypeChanged);
}

void CPPenStylePage::AddSampleAndBack(QBoxLayout& page, QBoxLayout& column, int labelPointSize,
                                      QWidget* group)
{
    m_viewFrame = stylepage::addSampleFrame(column, tr("Preview"), labelPointSize, group);
    // The group is added before the back bar, so that the bar comes after it in the page's layout.
    page.addWidget(group);
    m_backBtn = stylepage::addBackBar(page, this);
    connect(m_backBtn, &QPushButton::clicked, this, &CPPenStylePage::GoBack);

    m_pStyleSample = new CPRenderArea(m_viewFrame);
    m_pStyleSample->setPaintType(m_paintType);
    auto* sampleGrid = new QGridLayout(m_viewFrame);
    sampleGrid->setContentsMargins(5, 5, 5, 5);
    sampleGrid->setSpacing(0);
    sampleGrid->addWidget(m_pStyleSample, 0, 0);
}

void CPPenStylePage::FillPenRows(const colStruct* colours, const QString* widths,
                                 const lineTypeStruct* types, const QColor& colour)
{
    {
        // Signals are blocked because the first item added to an empty combo becomes current.
        // lineWidthChanged and lineTypeChanged would then overwrite m_penWidth and m_penStyle
        // while the combos are being filled from them.
        const QSignalBlocker blockColour(m_colorCombo);
        const QSignalBlocker blockWidth(m_widthCombo);
        const QSignalBlocker blockType(m_typeCombo);
        m_colorCombo->setCurrentIndex(
            stylechoices::fillColours(*m_colorCombo, colours, kColourCount, colour));
        m_widthCombo->setCurrentIndex(
            stylechoices::fillWidths(*m_widthCombo, widths, kLineWidthCount, m_penWidth));
        m_typeCombo->setCurrentIndex(
            stylechoices::fillTypes(*m_typeCombo, types, kLineTypeCount, m_penStyle));
    }
    // The blocked signals never reached the slots, so they are called by hand. Fields and sample
    // then agree with the rows shown, even where a stored value differed from the row chosen for
    // it.
    colorChanged(m_colorCombo->currentIndex());
    lineWidthChanged(m_widthCombo->currentIndex());
    lineTypeChanged(m_typeCombo->currentIndex());
}

void CPPenStylePage::lineWidthChanged(int index)
{
    m_penWidth = stylechoices::intAt(*m_widthCombo, index);
    m_pStyleSample->setPenWidth(m_penWidth);
}

void CPPenStylePage::lineTypeChanged(int index)
{
    m_penStyle = stylechoices::intAt(*m_typeCombo, index);
    m_pStyleSample->setPenStyle(Qt::PenStyle(m_penStyle));
}

void CPPenStylePage::GoBack()
{
    CPSound::Beep();
    // Emitted while the page is still in use, because an opener such as CPLnRecorderFrm reads the
    // style from the page's fields in its slot. It is emitted on each press of Back, even when
    // nothing was changed.
    EmitUpdate();
    if (g_MainFrm)
        g_MainFrm->GoBack(true);
}

void CPPenStylePage::ResizeForm(int sampleSide)
{
    const float rx = GetResizeX();
    const float ry = GetResizeY();
    setFixedSize(int(240 * rx), int(300 * ry));
    m_backBtn->setFixedSize(int(41 * rx), int(41 * ry));
    // Follows setFixedSize, so the icon takes the button's new size and not the old one.
    m_backBtn->setIconSize(m_backBtn->size());
    // Each direction has its own scale: a side of 60 at scales 2 and 1.5 gives 120 by 90, so the
    // frame is square only when both are equal.
    m_viewFrame->setFixedSize(int(sampleSide * rx), int(sampleSide * ry));
}
