#pragma once

#include <QList>
#include <QPoint>
#include <QString>
#include <QStringList>

class QWidget;

// What a user's finger meets on a shown page: the window finds the widget under a tap as
// QWidget::childAt does, so a control another widget lies over loses the taps there.
namespace PageTaps {

// A control that does not take a tap at some points across it.
struct Cover
{
    QString control;   // the control as named in the check's list
    QString coveredBy; // what takes the tap instead, or "nothing"
    QPoint firstLost;  // in the coordinates of the window
    int lost = 0;      // points of the grid that miss the control
    int points = 0;    // points of the grid on what the user sees of the control
};

// The shown controls a user taps, named by class and object name (or text): buttons, check
// boxes and picture buttons, lists, combo boxes and edit fields.
QStringList controls(QWidget* top);

// The shown controls that a grid of points across what the user sees of them does not reach:
// QWidget::childAt from top finds neither the control nor a child of it.
QList<Cover> coveredControls(QWidget* top);

} // namespace PageTaps
