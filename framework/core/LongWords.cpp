#include "framework/core/LongWords.h"

#include <QFontMetrics>

namespace kelvane {

namespace {

bool endsWord(QChar c)
{
    return c == u' ' || c == u'\n';
}

bool isFolderSeparator(QChar c)
{
    return c == u'\\' || c == u'/';
}

// How many characters from the start of word fit in width; at least one, so a break moves on.
qsizetype fittingLength(const QString& word, const QFontMetrics& metrics, int width)
{
    qsizetype fits = 1;
    while (fits < word.size() && metrics.horizontalAdvance(word.left(fits + 1)) <= width)
        ++fits;
    return fits;
}

// Where word is broken: after the last separator within what fits, else after what fits.
qsizetype breakAt(const QString& word, const QFontMetrics& metrics, int width)
{
    const qsizetype fits = fittingLength(word, metrics, width);
    for (qsizetype at = fits; at > 0; --at) {
        if (isFolderSeparator(word.at(at - 1)))
            return at;
    }
    return fits;
}

QString brokenWord(QString word, const QFontMetrics& metrics, int width)
{
    QString broken;
    while (metrics.horizontalAdvance(word) > width) {
        const qsizetype at = breakAt(word, metrics, width);
        if (at >= word.size())
            break;
        broken += word.left(at) + u'\n';
        word.remove(0, at);
    }
    return broken + word;
}

} // namespace

QString breakLongWords(const QString& text, const QFontMetrics& metrics, int width)
{
    QString result;
    qsizetype start = 0;
    while (start < text.size()) {
        qsizetype end = start;
        while (end < text.size() && !endsWord(text.at(end)))
            ++end;
        result += brokenWord(text.mid(start, end - start), metrics, width);
        if (end < text.size())
            result += text.at(end);
        start = end + 1;
    }
    return result;
}

} // namespace kelvane
