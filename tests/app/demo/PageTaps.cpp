#include "tests/app/demo/PageTaps.h"

#include "framework/widgets/CPImageItem.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QAbstractSpinBox>
#include <QComboBox>
#include <QHeaderView>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTextEdit>
#include <QWidget>

#include <algorithm>

namespace PageTaps {

namespace {

// Points across a control: a grid of this many columns and rows, each point in the middle of
// its cell, so that no point lies on the control's edge where a neighbour may touch it.
constexpr int kGridCells = 6;

bool isControl(QWidget* widget)
{
    if (auto* item = qobject_cast<CPImageItem*>(widget))
        return item->isHitArea() || !item->normalPixmap().isNull();
    // A table's header is a part of its list, checked with it.
    if (qobject_cast<QHeaderView*>(widget))
        return false;
    return qobject_cast<QAbstractButton*>(widget) || qobject_cast<QAbstractItemView*>(widget) ||
           qobject_cast<QComboBox*>(widget) || qobject_cast<QLineEdit*>(widget) ||
           qobject_cast<QTextEdit*>(widget) || qobject_cast<QPlainTextEdit*>(widget) ||
           qobject_cast<QAbstractSpinBox*>(widget);
}

// What the user sees of the widget, in the coordinates of top: its rectangle cut by every
// parent's edges up to top. Widgets over it are not taken off: they are what the check looks for.
QRect seenRect(const QWidget* widget, const QWidget* top)
{
    QRect seen(widget->mapTo(top, QPoint(0, 0)), widget->size());
    for (const QWidget* parent = widget->parentWidget(); parent && parent != top;
         parent = parent->parentWidget())
        seen &= QRect(parent->mapTo(top, QPoint(0, 0)), parent->size());
    return seen & top->rect();
}

bool isInside(const QWidget* widget, const QWidget* within)
{
    return !within || widget == within || within->isAncestorOf(widget);
}

QList<QWidget*> shownControls(QWidget* top, const QWidget* within)
{
    QList<QWidget*> shown;
    for (QWidget* widget : top->findChildren<QWidget*>()) {
        if (widget->isVisible() && widget->window() == top && isControl(widget) &&
            isInside(widget, within) && !seenRect(widget, top).isEmpty())
            shown.append(widget);
    }
    return shown;
}

QList<QAbstractItemView*> shownLists(QWidget* top, const QWidget* within)
{
    QList<QAbstractItemView*> views;
    for (QWidget* control : shownControls(top, within)) {
        auto* view = qobject_cast<QAbstractItemView*>(control);
        if (view && view->model())
            views.append(view);
    }
    return views;
}

// Rows past this many are not looked at: no list of the pages shows so many at once.
constexpr int kMostRows = 200;

int rowCount(const QAbstractItemView* view)
{
    return std::min(view->model()->rowCount(view->rootIndex()), kMostRows);
}

// The row as the list lays it out, in the viewport's coordinates: its cells side by side.
QRect laidOutRow(const QAbstractItemView* view, int row)
{
    const QAbstractItemModel* model = view->model();
    QRect rect;
    for (int column = 0; column < model->columnCount(view->rootIndex()); ++column)
        rect |= view->visualRect(model->index(row, column, view->rootIndex()));
    return rect;
}

// The point of a grid of kGridCells x kGridCells cells over the rectangle, in the middle of
// its cell.
QPoint gridPoint(const QRect& rect, int row, int column)
{
    return {rect.left() + (2 * column + 1) * rect.width() / (2 * kGridCells),
            rect.top() + (2 * row + 1) * rect.height() / (2 * kGridCells)};
}

QString nameOf(const QWidget* widget)
{
    QString name = widget->objectName();
    if (name.isEmpty()) {
        if (auto* button = qobject_cast<const QAbstractButton*>(widget))
            name = QLatin1Char('"') + button->text() + QLatin1Char('"');
    }
    if (name.isEmpty()) {
        const QPoint at = widget->mapTo(widget->window(), QPoint(0, 0));
        name = QStringLiteral("at %1,%2").arg(at.x()).arg(at.y());
    }
    return QStringLiteral("%1 %2").arg(QString::fromLatin1(widget->metaObject()->className()),
                                       name);
}

} // namespace

QStringList controls(QWidget* top, const QWidget* within)
{
    QStringList names;
    for (const QWidget* control : shownControls(top, within))
        names << nameOf(control);
    return names;
}

QList<Cover> coveredControls(QWidget* top, const QWidget* within)
{
    QList<Cover> covers;
    for (QWidget* control : shownControls(top, within)) {
        const QRect seen = seenRect(control, top);
        Cover cover;
        cover.control = nameOf(control);
        for (int row = 0; row < kGridCells; ++row) {
            for (int column = 0; column < kGridCells; ++column) {
                const QPoint point = gridPoint(seen, row, column);
                ++cover.points;
                QWidget* found = top->childAt(point);
                if (found == control || control->isAncestorOf(found))
                    continue;
                if (cover.lost++ == 0) {
                    cover.firstLost = point;
                    cover.coveredBy = found ? nameOf(found) : QStringLiteral("nothing");
                }
            }
        }
        if (cover.lost > 0)
            covers.append(cover);
    }
    return covers;
}

QStringList lists(QWidget* top, const QWidget* within)
{
    QStringList names;
    for (const QAbstractItemView* view : shownLists(top, within)) {
        const QRect viewport = view->viewport()->rect();
        int seen = 0;
        for (int row = 0; row < rowCount(view); ++row)
            seen += laidOutRow(view, row).intersects(viewport) ? 1 : 0;
        names << QStringLiteral("%1 (%2 rows seen)").arg(nameOf(view)).arg(seen);
    }
    return names;
}

QList<RowMiss> missedRows(QWidget* top, const QWidget* within, const DesignedRowHeight& designed)
{
    QList<RowMiss> misses;
    for (QAbstractItemView* view : shownLists(top, within)) {
        QWidget* viewport = view->viewport();
        const QRect seenViewport = seenRect(viewport, top);
        const int designedHeight = designed(view);
        for (int row = 0; row < rowCount(view); ++row) {
            const QRect laidOut = laidOutRow(view, row);
            if (laidOut.isEmpty())
                continue;
            RowMiss miss;
            miss.list = nameOf(view);
            miss.row = row;
            miss.text = view->model()->index(row, 0, view->rootIndex()).data().toString();
            miss.height = laidOut.height();
            miss.designed = designedHeight > 0 ? designedHeight : laidOut.height();
            // The row from its top down to the height it is designed to take, as the user sees it.
            const QRect band = QRect(viewport->mapTo(top, laidOut.topLeft()),
                                     QSize(laidOut.width(), miss.designed)) &
                               seenViewport;
            if (band.isEmpty())
                continue;
            for (int gridRow = 0; gridRow < kGridCells; ++gridRow) {
                for (int column = 0; column < kGridCells; ++column) {
                    const QPoint point = gridPoint(band, gridRow, column);
                    ++miss.points;
                    const QWidget* found = top->childAt(point);
                    const bool onList =
                        found && (found == viewport || viewport->isAncestorOf(found));
                    if (onList && view->indexAt(viewport->mapFrom(top, point)).row() == row)
                        continue;
                    if (miss.lost++ == 0)
                        miss.firstLost = point;
                }
            }
            if (miss.lost > 0 || miss.height != miss.designed)
                misses.append(miss);
        }
    }
    return misses;
}

} // namespace PageTaps
