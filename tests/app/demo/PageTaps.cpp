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

QList<QWidget*> shownControls(QWidget* top)
{
    QList<QWidget*> shown;
    for (QWidget* widget : top->findChildren<QWidget*>()) {
        if (widget->isVisible() && widget->window() == top && isControl(widget) &&
            !seenRect(widget, top).isEmpty())
            shown.append(widget);
    }
    return shown;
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

QStringList controls(QWidget* top)
{
    QStringList names;
    for (const QWidget* control : shownControls(top))
        names << nameOf(control);
    return names;
}

QList<Cover> coveredControls(QWidget* top)
{
    QList<Cover> covers;
    for (QWidget* control : shownControls(top)) {
        const QRect seen = seenRect(control, top);
        Cover cover;
        cover.control = nameOf(control);
        for (int row = 0; row < kGridCells; ++row) {
            for (int column = 0; column < kGridCells; ++column) {
                const QPoint point(seen.left() + (2 * column + 1) * seen.width() / (2 * kGridCells),
                                   seen.top() + (2 * row + 1) * seen.height() / (2 * kGridCells));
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

} // namespace PageTaps
