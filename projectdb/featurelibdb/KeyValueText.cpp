/*
 * Writes and searches flat texts of key and value pairs. append escapes the value, and value walks
 * the text part by part, undoing the escapes, so an appended value comes back unchanged. Keys are
 * written as they are and must hold neither ':' nor ';'.
 */
#include "projectdb/featurelibdb/KeyValueText.h"

namespace featurelibdb {
namespace {

constexpr QChar kSeparator = QLatin1Char(';');
constexpr QChar kEscape = QLatin1Char('\\');
constexpr QChar kKeyEnd = QLatin1Char(':');

QString escaped(const QString& value)
{
    QString out;
    out.reserve(value.size());
    for (const QChar c : value) {
        // The backslash is escaped too; otherwise a value ending in one would swallow the
        // separator after it. The value a;b\c becomes a\;b\\c.
        if (c == kSeparator || c == kEscape)
            out += kEscape;
        out += c;
    }
    return out;
}

// Reads one part from pos up to the next unescaped ';' (which it steps over), unescaping it.
QString nextPart(const QString& text, qsizetype& pos)
{
    QString part;
    while (pos < text.size()) {
        const QChar c = text.at(pos++);
        if (c == kSeparator)
            break;
        if (c == kEscape && pos < text.size() &&
            (text.at(pos) == kSeparator || text.at(pos) == kEscape)) {
            part += text.at(pos++);
            continue;
        }
        part += c;
    }
    return part;
}

} // namespace

void KeyValueText::append(const QString& key, const QString& value)
{
    if (!m_text.isEmpty())
        m_text += kSeparator;
    m_text += key;
    m_text += kKeyEnd;
    m_text += escaped(value);
}

QString KeyValueText::value(const QString& text, const QString& key)
{
    qsizetype pos = 0;
    while (pos < text.size()) {
        const QString part = nextPart(text, pos);
        // The first colon ends the key, so values need no escape for theirs: "a:b:c" has the key
        // "a" and the value "b:c". A part without a colon is passed over.
        const qsizetype colon = part.indexOf(kKeyEnd);
        if (colon >= 0 && QStringView(part).left(colon) == key)
            return part.mid(colon + 1);
    }
    return QString();
}

} // namespace featurelibdb
