/*
 * Shortens the current text from its start to the width the style leaves for it, then lets the
 * style draw the box. shownText and paintEvent share the same calculation, so the reported text
 * matches the drawn one.
 */
#include "framework/widgets/LeftElidedComboBox.h"

#include <QStyleOptionComboBox>
#include <QStylePainter>

#include <algorithm>

namespace {

// Room the styles keep beside the icon and at the text's ends.
constexpr int kIconSpacing = 6;
constexpr int kTextMargins = 4;

} // namespace

LeftElidedComboBox::LeftElidedComboBox(QWidget* parent) : QComboBox(parent)
{
    // The size hint follows the minimum contents length, not the longest item.
    setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
}

QString LeftElidedComboBox::shownText() const
{
    QStyleOptionComboBox option;
    initStyleOption(&option);
    return fitting(option);
}

QString LeftElidedComboBox::fitting(const QStyleOptionComboBox& option) const
{
    int room =
        style()
            ->subControlRect(QStyle::CC_ComboBox, &option, QStyle::SC_ComboBoxEditField, this)
            .width() -
        kTextMargins;
    // An edit field 120 wide leaves 116 for text after the margins, and 94 once a 16-pixel icon
    // and its spacing are taken off.
    if (!option.currentIcon.isNull())
        room -= option.iconSize.width() + kIconSpacing;
    return option.fontMetrics.elidedText(option.currentText, Qt::ElideLeft, std::max(0, room));
}

void LeftElidedComboBox::paintEvent(QPaintEvent*)
{
    QStylePainter painter(this);
    painter.setPen(palette().color(QPalette::Text));
    QStyleOptionComboBox option;
    initStyleOption(&option);
    painter.drawComplexControl(QStyle::CC_ComboBox, option);
    // The frame is drawn from the option first; the label then gets text that already fits, so the
    // style need not cut its end.
    option.currentText = fitting(option);
    painter.drawControl(QStyle::CE_ComboBoxLabel, option);
}
