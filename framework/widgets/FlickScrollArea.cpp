/*
 * Installs one filter object on both a scroll area and its viewport, and takes it off both again.
 * The two calls must name the same filter for the removal to work.
 */
#include "framework/widgets/FlickScrollArea.h"

#include <QAbstractScrollArea>
#include <QtDebug>

namespace flickscroll {

QAbstractScrollArea* hook(QObject* filter, QWidget* widget)
{
    auto* area = qobject_cast<QAbstractScrollArea*>(widget);
    if (!area) {
        qWarning() << "FlickCharm only works on QAbstractScrollArea (and derived classes)";
        qWarning() << "or QWebView (and derived classes)";
        return nullptr;
    }
    // Mouse events arrive at the viewport rather than at the area itself, so filtering the area
    // alone would miss the drags.
    area->viewport()->installEventFilter(filter);
    area->installEventFilter(filter);
    return area;
}

QWidget* unhook(QObject* filter, QWidget* widget)
{
    auto* area = qobject_cast<QAbstractScrollArea*>(widget);
    if (!area)
        return nullptr;
    area->viewport()->removeEventFilter(filter);
    area->removeEventFilter(filter);
    return area->viewport();
}

} // namespace flickscroll
