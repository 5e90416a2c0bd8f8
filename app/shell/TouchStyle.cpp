/*
 * Overrides a few answers of the base style and passes the others through. The fixed hints return
 * before the base style is asked, while sizes start from its result and are then scaled or raised
 * by the vertical resize factor.
 */
#include "app/shell/TouchStyle.h"

#include "framework/core/frameGlobal.h"

#include <QAbstractItemView>

#include <algorithm>

namespace {

// The height of a combo box row of the 240 x 320 design, the one the pages give their items.
constexpr int kComboRowHeight = 23;

// The popup's list sits in a private Qt container, so the parent's class name tells it from an
// ordinary list. A null widget fails the cast and ends the test.
bool isComboList(const QWidget* widget)
{
    return qobject_cast<const QAbstractItemView*>(widget) && widget->parentWidget() &&
           widget->parentWidget()->inherits("QComboBoxPrivateContainer");
}

} // namespace

TouchStyle::TouchStyle() = default;

int TouchStyle::styleHint(StyleHint hint, const QStyleOption* option, const QWidget* widget,
                          QStyleHintReturn* returnData) const
{
    if (hint == SH_ItemView_ActivateItemOnSingleClick)
        return 1;
    if (hint == SH_ComboBox_Popup)
        return 0;
    return QProxyStyle::styleHint(hint, option, widget, returnData);
}

int TouchStyle::pixelMetric(PixelMetric metric, const QStyleOption* option,
                            const QWidget* widget) const
{
    const int size = QProxyStyle::pixelMetric(metric, option, widget);
    switch (metric) {
    case PM_IndicatorWidth:
    case PM_IndicatorHeight:
    case PM_ExclusiveIndicatorWidth:
    case PM_ExclusiveIndicatorHeight:
        // The cast cuts fractions: 13 at a factor of 1.5 gives 19.
        return static_cast<int>(size * frameGlobal::GetResizeY());
    default:
        return size;
    }
}

QSize TouchStyle::sizeFromContents(ContentsType type, const QStyleOption* option, const QSize& size,
                                   const QWidget* widget) const
{
    QSize needed = QProxyStyle::sizeFromContents(type, option, size, widget);
    // This is a lower bound: at a factor of 2 a row gets at least 46, and a taller one stays as it
    // is.
    if (type == CT_ItemViewItem && isComboList(widget))
        needed.setHeight(std::max(needed.height(),
                                  static_cast<int>(kComboRowHeight * frameGlobal::GetResizeY())));
    return needed;
}
