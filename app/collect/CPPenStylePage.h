#pragma once

#include "framework/core/CPFormBase.h"
#include "framework/core/ConstTables.h"
#include "framework/widgets/CPRenderArea.h"

#include <QColor>

class QBoxLayout;
class QComboBox;
class QFrame;
class QPushButton;

// What the line (107) and area (108) style pages share: the outline's colour, width and pen
// style combos, the sample they drive, the sample frame and the back bar. A page keeps its own
// colour field and colour slot (a line's m_color, an area's m_lineColor) and its own update
// signal, which the openers connect by name.
class CPPenStylePage : public CPFormBase
{
    Q_OBJECT

public:
    ~CPPenStylePage() override;

    QComboBox* colourCombo() const { return m_colorCombo; }
    QComboBox* widthCombo() const { return m_widthCombo; }
    QComboBox* typeCombo() const { return m_typeCombo; }
    QPushButton* backButton() const { return m_backBtn; }
    CPRenderArea* sample() const { return m_pStyleSample; }

    int m_penStyle = 0;
    int m_penWidth = 0;

public slots:
    void GoBack();
    virtual void colorChanged(int index) = 0;
    void lineWidthChanged(int index);
    void lineTypeChanged(int index);

protected:
    CPPenStylePage(QWidget* parent, CPRenderArea::enumPaintType paintType);

    // The titled colour, width and type combos in the column, connected to the slots above.
    void AddPenRows(QBoxLayout& column, const QString& colourTitle, int labelPointSize,
                    QWidget* group);
    // The titled sample frame holding the sample in the column; the back bar under the group.
    void AddSampleAndBack(QBoxLayout& page, QBoxLayout& column, int labelPointSize, QWidget* group);
    // Fills the three combos from the tables showing colour, m_penWidth and m_penStyle, without
    // signals; then the fields and the sample take the shown values.
    void FillPenRows(const colStruct* colours, const QString* widths, const lineTypeStruct* types,
                     const QColor& colour);
    // The page, the back button and the square sample frame at the screen's scale.
    void ResizeForm(int sampleSide);
    // The page's own "style chosen" signal, before the page goes back.
    virtual void EmitUpdate() = 0;

    QComboBox* m_colorCombo = nullptr;
    QComboBox* m_widthCombo = nullptr;
    QComboBox* m_typeCombo = nullptr;
    QFrame* m_viewFrame = nullptr;
    QPushButton* m_backBtn = nullptr;
    CPRenderArea* m_pStyleSample = nullptr;

private:
    CPRenderArea::enumPaintType m_paintType;
};
