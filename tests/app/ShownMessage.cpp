/*
 * Copies a running message box into plain values, then judges those values without going back to
 * the widgets. The box has to be on show when of() runs, because button visibility and the
 * window's picture are taken at that moment. faults() wraps the message again with
 * linesByTheRule(), using the captured font and width, and compares the result with the lines
 * shown. It then follows the shown lines through the message by offset, which finds lost or
 * altered text.
 */
#include "tests/app/ShownMessage.h"

#include "framework/widgets/CPMsgDialog.h"

#include <QFontMetrics>
#include <QLabel>
#include <QPushButton>

namespace {

constexpr int kWrapMargin = 20;

// Box and buttons are mapped to the same window origin, so faults() can compare their rectangles
// directly.
QRect inWindow(const QWidget& widget)
{
    return QRect(widget.mapTo(widget.window(), QPoint(0, 0)), widget.size());
}

// A line that ended by width holds the run that fitted, and the two characters after it did not.
QString brokenByWidth(const QString& line, const QString& next, const QFontMetrics& metrics,
                      int width)
{
    if (next.size() < 2 || line.isEmpty())
        return QString();
    // With 10 px characters and a width of 100, a line of 9 passes: one more character makes 100
    // and fits, two make 110 and do not.
    if (metrics.horizontalAdvance(line + next.left(1)) > width ||
        metrics.horizontalAdvance(line + next.left(2)) <= width) {
        return QStringLiteral("\"%1\" is not followed by the two characters that overflowed: "
                              "\"%2\"")
            .arg(line, next.left(2));
    }
    return QString();
}

} // namespace

ShownMessage ShownMessage::of(const CPMsgDialog& box)
{
    ShownMessage shown;
    shown.message = box.Text();
    const auto* label = box.findChild<QLabel*>(QStringLiteral("label"));
    if (!label)
        return shown;
    shown.shownText = label->text();
    if (shown.shownText.startsWith(u'\n'))
        shown.lines = shown.shownText.mid(1).split(u'\n');
    shown.width = label->width() - kWrapMargin;
    shown.font = label->font();
    shown.box = inWindow(box);
    // A hidden button still takes a place, so indexes keep matching Buttons().
    for (const QPushButton* button : box.Buttons())
        shown.buttons << (button->isVisible() ? inWindow(*button) : QRect());
    shown.screen = box.window()->grab().toImage();
    return shown;
}

QStringList ShownMessage::linesByTheRule(const QString& text, const QFontMetrics& metrics,
                                         int width)
{
    QStringList lines;
    qsizetype start = 0;
    qsizetype i = 0;
    while (i < text.size()) {
        if (metrics.horizontalAdvance(text.mid(start, i - start + 1)) > width) {
            if (i - start >= 2) {
                lines << text.mid(start, i - start - 1);
                // i stays put, so the two carried characters are measured again as the new run.
                // With 10 px characters and a width of 100, 25 characters give lines of 9, 9 and
                // 7.
                start = i - 1;
            } else {
                // i - start is 0 or 1 here; taking at least one character keeps the loop moving
                // when even a single one is too wide.
                const qsizetype count = qMax<qsizetype>(1, i - start);
                lines << text.mid(start, count);
                start += count;
                i = start;
            }
            continue;
        }
        const bool lineFeed = text.at(i) == u'\n';
        if (lineFeed || i == text.size() - 1) {
            lines << text.mid(start, lineFeed ? i - start : i - start + 1);
            start = ++i;
        } else {
            ++i;
        }
    }
    return lines;
}

QStringList ShownMessage::faults() const
{
    QStringList found;
    if (!message.isEmpty() && !shownText.startsWith(u'\n'))
        found << QStringLiteral("no empty line before the message: \"%1\"").arg(shownText);
    const QFontMetrics metrics(font);
    const QStringList expected = linesByTheRule(message, metrics, width);
    if (lines != expected)
        found << QStringLiteral("lines \"%1\" where the rule makes \"%2\"")
                     .arg(lines.join(QStringLiteral("|")), expected.join(QStringLiteral("|")));
    qsizetype at = 0;
    for (qsizetype k = 0; k < lines.size(); ++k) {
        const QString& line = lines.at(k);
        if (metrics.horizontalAdvance(line) > width)
            found << QStringLiteral("wider than %1 px: \"%2\"").arg(width).arg(line);
        if (message.mid(at, line.size()) != line) {
            found << QStringLiteral("\"%1\" is not the message's text at %2").arg(line).arg(at);
            return found;
        }
        // For "ab\ncd" the offset goes 0, 2, then 3 past the line feed, and ends at 5, the
        // message's size.
        at += line.size();
        if (at < message.size() && message.at(at) == u'\n')
            ++at;
        else if (k + 1 < lines.size())
            found << brokenByWidth(line, lines.at(k + 1), metrics, width);
    }
    if (at != message.size())
        found << QStringLiteral("not shown: \"%1\"").arg(message.mid(at));
    // brokenByWidth() gives a null string for a good break, and those are dropped here.
    found.removeAll(QString());
    const QRect screenRect(QPoint(0, 0), screen.size());
    if (!screenRect.contains(box))
        found << QStringLiteral("the box reaches off the screen");
    for (qsizetype k = 0; k < buttons.size(); ++k) {
        if (buttons.at(k).isEmpty() || !box.contains(buttons.at(k)))
            found << QStringLiteral("button %1 is not whole in the box").arg(k);
    }
    return found;
}
