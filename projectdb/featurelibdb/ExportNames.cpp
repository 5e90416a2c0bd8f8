/*
 * Turns library names and titles into strings that can stand as one path component or as an
 * attribute field name. FieldNames cuts a title with cutToDeviceBytes and remembers in upper case
 * what it has handed out, so one object serves one layer, and fixed names have to be reserved
 * before titles are asked for.
 */
#include "projectdb/featurelibdb/ExportNames.h"

#include "platform/Text.h"

namespace featurelibdb {

QString safeComponent(const QString& name)
{
    if (name.isEmpty() || name == QLatin1String(".") || name == QLatin1String(".."))
        return QStringLiteral("_");
    QString safe = name;
    for (QChar& c : safe)
        if (c == QLatin1Char('/') || c == QLatin1Char('\\') || c.unicode() < 0x20 ||
            c.unicode() == 0x7F)
            c = QLatin1Char('_');
    return safe;
}

QString cutToDeviceBytes(const QString& text, int maxBytes)
{
    QString cut;
    qsizetype bytes = 0;
    for (qsizetype i = 0; i < text.size();) {
        // A surrogate pair is measured and kept as one character, so the cut cannot leave half of
        // it.
        const qsizetype length = text.at(i).isHighSurrogate() && i + 1 < text.size() ? 2 : 1;
        const QString character = text.mid(i, length);
        bytes += platform::gbLength(character);
        if (bytes > maxBytes)
            break;
        cut += character;
        i += length;
    }
    return cut;
}

void FieldNames::reserve(const QString& name)
{
    m_taken.insert(name.toUpper());
}

QString FieldNames::unique(const QString& title)
{
    QString name = cutToDeviceBytes(title, kMaxBytes);
    if (name.isEmpty())
        name = QStringLiteral("F");
    for (int n = 1; m_taken.contains(name.toUpper()); ++n) {
        const QString suffix = QStringLiteral("_%1").arg(n);
        // Each try cuts the title afresh, so endings do not pile up: "Description" gives
        // "Descriptio", then "Descript_1", and from n = 10 "Descrip_10".
        name = cutToDeviceBytes(title, kMaxBytes - static_cast<int>(suffix.size())) + suffix;
    }
    m_taken.insert(name.toUpper());
    return name;
}

} // namespace featurelibdb
