#pragma once

class QAbstractScrollArea;
class QObject;
class QWidget;

// The event-filter hook both kinetic-scrolling charms put on a scroll area and its viewport.
namespace flickscroll {

// Filters the area and its viewport through `filter`; null (with the warnings) when the widget is
// no scroll area.
QAbstractScrollArea* hook(QObject* filter, QWidget* widget);

// Removes the filter again; the viewport it was keyed by, or null when the widget is no scroll
// area.
QWidget* unhook(QObject* filter, QWidget* widget);

} // namespace flickscroll
