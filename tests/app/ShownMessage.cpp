#include "tests/app/ShownMessage.h"

#include "framework/widgets/CPMsgDialog.h"

#include <QFontMetrics>
#include <QLabel>
#include <QTextBoundaryFinder>

namespace {

constexpr int kWrapMargin = 20;

bool isBlank(QChar c)
{
    return c.isSpace() && c != QLatin1Char('\n');
}

// Letters and digits of scripts that separate their words by blanks.
bool isWordCharacter(QChar c)
{
    return c.isLetterOrNumber() && c.script() != QChar::Script_Han;
}

// The word of message that holds position at.
QString wordAt(const QString& message, qsizetype at)
{
    qsizetype from = at;
    while (from > 0 && isWordCharacter(message.at(from - 1)))
        --from;
    qsizetype to = at;
    while (to < message.size() && isWordCharacter(message.at(to)))
        ++to;
    return message.mid(from, to - from);
}

// What the next line offers to the end of the line before: its text up to the first place a
// line may break (a word with its marks, or one character of a script without blanks).
QString firstPiece(const QString& line)
{
    QTextBoundaryFinder breaks(QTextBoundaryFinder::Line, line);
    const qsizetype end = breaks.toNextBoundary();
    return line.left(end > 0 ? end : line.size()).trimmed();
}

} // namespace

ShownMessage ShownMessage::of(const CPMsgDialog& box)
{
    ShownMessage shown;
    shown.message = box.Text();
    const auto* label = box.findChild<QLabel*>(QStringLiteral("label"));
    if (!label)
        return shown;
    // The wrapped text begins with a line feed of its own.
    shown.lines = label->text().mid(1).split(QLatin1Char('\n'));
    shown.width = label->width() - kWrapMargin;
    shown.font = label->font();
    const QWidget* host = box.parentWidget() ? box.parentWidget() : &box;
    shown.screen = host->window()->grab().toImage();
    return shown;
}

QStringList ShownMessage::faults() const
{
    QStringList found;
    const QFontMetrics metrics(font);
    qsizetype at = 0;
    for (qsizetype k = 0; k < lines.size(); ++k) {
        const QString& line = lines.at(k);
        if (metrics.horizontalAdvance(line) > width)
            found << QStringLiteral("wider than %1 px: \"%2\"").arg(width).arg(line);
        if (k > 0) {
            const qsizetype before = at;
            while (at < message.size() && isBlank(message.at(at)))
                ++at;
            const bool blanks = at > before;
            if (at < message.size() && message.at(at) == QLatin1Char('\n')) {
                ++at;
            } else if (!line.isEmpty()) {
                const QString& previous = lines.at(k - 1);
                const bool inWord = !blanks && at > 0 && isWordCharacter(message.at(at - 1)) &&
                                    isWordCharacter(message.at(at));
                const QString word = wordAt(message, at);
                if (inWord && metrics.horizontalAdvance(word) <= width)
                    found << QStringLiteral("\"%1\" broken: \"%2\" / \"%3\"")
                                 .arg(word, previous, line);
                const QString piece = firstPiece(line);
                const QString joined =
                    previous + (blanks ? QStringLiteral(" ") : QString()) + piece;
                if (!inWord && metrics.horizontalAdvance(joined) <= width)
                    found << QStringLiteral("\"%1\" would fit after \"%2\"").arg(piece, previous);
            }
        }
        if (message.mid(at, line.size()) != line) {
            found
                << QStringLiteral("line \"%1\" is not the message's text at %2").arg(line).arg(at);
            return found;
        }
        at += line.size();
    }
    while (at < message.size() && message.at(at).isSpace())
        ++at;
    if (at != message.size())
        found << QStringLiteral("not shown: \"%1\"").arg(message.mid(at));
    return found;
}
