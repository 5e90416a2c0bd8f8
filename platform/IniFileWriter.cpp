#include "platform/IniFileWriter.h"

#include "platform/SaveFile.h"
#include "platform/StoredVariantScreen.h"

#include <QDataStream>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMap>
#include <QPoint>
#include <QRect>
#include <QSettings>
#include <QSize>
#include <QStringEncoder>
#include <QtDebug>

#include <iterator>

namespace platform {

namespace {

const char kHexDigits[] = "0123456789ABCDEF";

QString sectionOf(const QString& key)
{
    const qsizetype slash = key.indexOf(u'/');
    return slash < 0 ? QString() : key.left(slash);
}

QString nameInSection(const QString& key)
{
    const qsizetype slash = key.indexOf(u'/');
    return slash < 0 ? key : key.mid(slash + 1);
}

bool isHexDigit(char16_t ch)
{
    return (ch >= '0' && ch <= '9') || (ch >= 'a' && ch <= 'f') || (ch >= 'A' && ch <= 'F');
}

// A value text as QSettings writes it: control characters escaped, a following hex digit
// escaped too so that it does not extend the escape, quoted when it holds ';', ',' or '=' or
// begins or ends with a space. Other characters are written as UTF-8, except in a byte array
// or a streamed variant, whose characters above 0x7E are escaped.
void appendEscapedString(const QString& text, QByteArray& out)
{
    const bool utf8 = !(text.startsWith(QLatin1String("@ByteArray(")) ||
                        text.startsWith(QLatin1String("@Variant(")) ||
                        text.startsWith(QLatin1String("@DateTime(")));
    const qsizetype start = out.size();
    bool needsQuotes = false;
    bool escapeNextIfDigit = false;
    QStringEncoder toUtf8(QStringEncoder::Utf8);
    for (const QChar qch : text) {
        const char16_t ch = qch.unicode();
        if (ch == ';' || ch == ',' || ch == '=')
            needsQuotes = true;
        if (escapeNextIfDigit && isHexDigit(ch)) {
            out += "\\x" + QByteArray::number(ch, 16);
            continue;
        }
        escapeNextIfDigit = false;
        switch (ch) {
        case '\0':
            out += "\\0";
            escapeNextIfDigit = true;
            break;
        case '\a':
            out += "\\a";
            break;
        case '\b':
            out += "\\b";
            break;
        case '\f':
            out += "\\f";
            break;
        case '\n':
            out += "\\n";
            break;
        case '\r':
            out += "\\r";
            break;
        case '\t':
            out += "\\t";
            break;
        case '\v':
            out += "\\v";
            break;
        case '"':
        case '\\':
            out += '\\';
            out += char(ch);
            break;
        default:
            if (ch <= 0x1F || (ch >= 0x7F && !utf8)) {
                out += "\\x" + QByteArray::number(ch, 16);
                escapeNextIfDigit = true;
            } else if (utf8) {
                out += toUtf8(QStringView(&qch, 1));
            } else {
                out += char(ch);
            }
        }
    }
    if (needsQuotes ||
        (start < out.size() && (out.at(start) == ' ' || out.at(out.size() - 1) == ' '))) {
        out.insert(start, '"');
        out += '"';
    }
}

// A value streamed as QSettings streams what it has no text form for.
QString streamedText(const QVariant& value, const char* prefix, QDataStream::Version version)
{
    QByteArray bytes;
    {
        QDataStream stream(&bytes, QIODevice::WriteOnly);
        stream.setVersion(version);
        stream << value;
    }
    return QLatin1String(prefix) + QLatin1String(bytes) + u')';
}

// The text QSettings makes of a single value; false for a type that cannot be streamed (the
// program stores none), which is written as no value.
bool valueText(const QVariant& value, QString& text)
{
    const int type = value.metaType().id();
    switch (type) {
    case QMetaType::UnknownType:
        text = QStringLiteral("@Invalid()");
        return true;
    case QMetaType::QByteArray: {
        const QByteArray bytes = value.toByteArray();
        text = QLatin1String("@ByteArray(") + QLatin1String(bytes) + u')';
        return true;
    }
    case QMetaType::QString:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::Bool:
    case QMetaType::Float:
    case QMetaType::Double:
        text = value.toString();
        if (text.contains(QChar::Null))
            text = QLatin1String("@String(") + text + u')';
        else if (text.startsWith(u'@'))
            text.prepend(u'@');
        return true;
    case QMetaType::QRect: {
        const QRect r = value.toRect();
        text = QString::asprintf("@Rect(%d %d %d %d)", r.x(), r.y(), r.width(), r.height());
        return true;
    }
    case QMetaType::QSize: {
        const QSize s = value.toSize();
        text = QString::asprintf("@Size(%d %d)", s.width(), s.height());
        return true;
    }
    case QMetaType::QPoint: {
        const QPoint p = value.toPoint();
        text = QString::asprintf("@Point(%d %d)", p.x(), p.y());
        return true;
    }
    case QMetaType::QDateTime:
        text = streamedText(value, "@DateTime(", QDataStream::Qt_5_6);
        return true;
    default:
        break;
    }
    if (!value.metaType().hasRegisteredDataStreamOperators()) {
        text = QStringLiteral("@Invalid()");
        return false;
    }
    text = streamedText(value, "@Variant(", QDataStream::Qt_4_0);
    return true;
}

} // namespace

IniFileWriter::IniFileWriter(const QString& path) : m_path(path)
{
    readExisting();
}

// The keys of the file and their values as QSettings reads them, without the lines that name a
// type the program does not store (QSettings would allocate whatever such a value claims). Of a
// file QSettings finds fault with, what it could read is kept, as a QSettings save keeps it.
void IniFileWriter::readExisting()
{
    if (!QFileInfo::exists(m_path))
        return;
    readScreenedSettings(m_path, [this](QSettings& reader) {
        const QStringList keys = reader.allKeys();
        for (const QString& key : keys) {
            // QSettings looks keys up with repeated and outer slashes dropped: such a stored key
            // cannot be read back by its name, so nobody reads its value.
            if (key.isEmpty() || key.contains(QLatin1String("//")) || key.startsWith(u'/') ||
                key.endsWith(u'/')) {
                m_dropped = true;
                continue;
            }
            setValue(key, reader.value(key));
        }
        // Sections are parsed as their keys are read, so their faults show only now.
        if (reader.status() != QSettings::NoError)
            m_dropped = true;
    });
    if (m_dropped)
        m_faithful = false;
}

void IniFileWriter::setValue(const QString& key, const QVariant& value)
{
    QByteArray probe;
    if (!appendValue(value, probe))
        m_faithful = false;
    m_values.insert(key, value);
}

void IniFileWriter::remove(const QString& key)
{
    const QString prefix = key + u'/';
    for (auto it = m_values.begin(); it != m_values.end();)
        it = it.key() == key || it.key().startsWith(prefix) ? m_values.erase(it) : std::next(it);
}

void IniFileWriter::appendKey(const QString& key, QByteArray& out)
{
    for (const QChar qch : key) {
        char16_t ch = qch.unicode();
        if (ch == '/') {
            out += '\\';
        } else if ((ch >= 'a' && ch <= 'z') || (ch >= 'A' && ch <= 'Z') ||
                   (ch >= '0' && ch <= '9') || ch == '_' || ch == '-' || ch == '.') {
            out += char(ch);
        } else if (ch <= 0xFF) {
            out += '%';
            out += kHexDigits[ch / 16];
            out += kHexDigits[ch % 16];
        } else {
            out += "%U";
            char digits[4];
            for (int i = 3; i >= 0; --i) {
                digits[i] = kHexDigits[ch % 16];
                ch >>= 4;
            }
            out.append(digits, 4);
        }
    }
}

bool IniFileWriter::appendValue(const QVariant& value, QByteArray& out)
{
    const int type = value.metaType().id();
    const bool list = type == QMetaType::QStringList ||
                      (type == QMetaType::QVariantList && value.toList().size() != 1);
    QString text;
    if (!list) {
        const bool exact = valueText(value, text);
        appendEscapedString(text, out);
        return exact;
    }
    const QVariantList items = value.toList();
    if (items.isEmpty()) {
        // Tells an empty list from a list of one empty text.
        out += "@Invalid()";
        return true;
    }
    bool exact = true;
    for (qsizetype i = 0; i < items.size(); ++i) {
        exact = valueText(items.at(i), text) && exact;
        if (i != 0)
            out += ", ";
        appendEscapedString(text, out);
    }
    return exact;
}

// Sections sorted by name, "[General]" first for keys outside any section, and within each
// section its keys sorted by name, a blank line between sections: the order QSettings writes,
// whatever order the file had.
QByteArray IniFileWriter::contents() const
{
    QMap<QString, QMap<QString, QVariant>> sections;
    for (auto it = m_values.cbegin(); it != m_values.cend(); ++it)
        sections[sectionOf(it.key())].insert(nameInSection(it.key()), it.value());

    QByteArray out;
    for (auto section = sections.cbegin(); section != sections.cend(); ++section) {
        if (section != sections.cbegin())
            out += '\n';
        QByteArray header;
        appendKey(section.key(), header);
        if (header.isEmpty())
            header = "General";
        else if (qstricmp(header.constData(), "general") == 0)
            header = "%General"; // whatever its case, as QSettings writes it
        out += '[' + header + "]\n";
        for (auto entry = section->cbegin(); entry != section->cend(); ++entry) {
            appendKey(entry.key(), out);
            out += '=';
            appendValue(entry.value(), out);
            out += '\n';
        }
    }
    return out;
}

bool IniFileWriter::commit() const
{
    if (m_dropped)
        qWarning("settings: %s holds lines that cannot be read; they are not written again",
                 qPrintable(m_path));
    const QByteArray bytes = contents();
    const QFileInfo before(m_path);
    const QDateTime oldTime = before.exists() ? before.lastModified() : QDateTime();
    if (!QDir().mkpath(before.absolutePath()))
        return false;
    QString reason;
    if (!saveWhole(m_path, bytes, &reason)) {
        qWarning().noquote() << "Failed to save settings file" << m_path + QLatin1Char(':')
                             << reason;
        return false;
    }
    // QSettings keeps the files it read in memory and reads one again only when its size or
    // its modification time (in milliseconds) changed: a rewrite within the same millisecond
    // must still move the time on.
    QFile written(m_path);
    if (oldTime.isValid() && QFileInfo(m_path).lastModified() <= oldTime &&
        written.open(QIODevice::ReadWrite))
        written.setFileTime(oldTime.addMSecs(1), QFileDevice::FileModificationTime);
    return true;
}

} // namespace platform
