#pragma once

#include <QList>
#include <QPoint>
#include <QString>
#include <QStringList>

#include <functional>

class QAbstractItemView;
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

// A shown row of a list that a grid of points across the height its design gives it does not
// reach, or that the list lays out at another height.
struct RowMiss
{
    QString list;     // the list as named in the check's list
    int row = 0;      // the row of the list's model
    QString text;     // what its first column shows
    int height = 0;   // the height of the row as the list lays it out
    int designed = 0; // the height the design gives it; the laid-out height where it gives none
    QPoint firstLost; // in the coordinates of the window; null when no point was lost
    int lost = 0;     // points that reach another row, another widget or nothing
    int points = 0;   // points of the grid on what the user sees of the row
};

// The height in pixels the design gives the rows of a list; 0 where it gives none.
using DesignedRowHeight = std::function<int(const QAbstractItemView*)>;

// The shown controls a user taps, named by class and object name (or text): buttons, check
// boxes and picture buttons, lists, combo boxes and edit fields. With within, only those inside
// it (a box or a dialog laid over a page of the same window).
QStringList controls(QWidget* top, const QWidget* within = nullptr);

// The shown controls that a grid of points across what the user sees of them does not reach:
// QWidget::childAt from top finds neither the control nor a child of it.
QList<Cover> coveredControls(QWidget* top, const QWidget* within = nullptr);

// The shown lists and tables with the number of their rows the user sees.
QStringList lists(QWidget* top, const QWidget* within = nullptr);

// The shown rows of the shown lists and tables that are not as high as designed, or where a
// point of a grid across the designed height finds another row or widget: the window finds the
// list's viewport by QWidget::childAt and the list the row by indexAt.
QList<RowMiss> missedRows(QWidget* top, const QWidget* within, const DesignedRowHeight& designed);

} // namespace PageTaps
