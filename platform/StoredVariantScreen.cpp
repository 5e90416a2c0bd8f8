#include "platform/StoredVariantScreen.h"

#include "platform/FileNames.h"
#include "platform/SaveFile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSettings>
#include <QTemporaryFile>

#include <algorithm>
#include <cstdint>
#include <iterator>

namespace platform {
namespace {

const QByteArray kVariantMark = QByteArrayLiteral("@Variant(");

// A variant as QSettings streams it (data stream version 4.0) begins with its type id
// (quint32, big-endian). A stored slot is the user type 127, then the type name as a length
// (quint32, counting the final zero) and its bytes; what follows is read by the slot's own
// bounded reader.
const QByteArray kSlotHead =
    QByteArray("\0\0\0\x7f\0\0\0\x0f", 8) + QByteArray("ST_COORSYSPARA", 15);
// Fixed-size numbers need no bound: bool, int, uint, qlonglong, qulonglong, double, char
// (ids 1 to 7) and float (135), which older versions wrote as variants.
constexpr uint8_t kNumberIds[] = {1, 2, 3, 4, 5, 6, 7, 135};

bool startsStoredType(const QByteArray& bytes)
{
    if (bytes.startsWith(kSlotHead))
        return true;
    if (bytes.size() < 4 || !bytes.startsWith(QByteArray(3, '\0')))
        return false;
    const auto id = static_cast<uint8_t>(bytes[3]);
    return std::find(std::begin(kNumberIds), std::end(kNumberIds), id) != std::end(kNumberIds);
}

int hexValue(char ch)
{
    if (ch >= '0' && ch <= '9')
        return ch - '0';
    if (ch >= 'a' && ch <= 'f')
        return ch - 'a' + 10;
    if (ch >= 'A' && ch <= 'F')
        return ch - 'A' + 10;
    return -1;
}

bool isLineBreak(char ch)
{
    return ch == '\n' || ch == '\r';
}

char simpleEscape(char ch)
{
    switch (ch) {
    case 'a':
        return '\a';
    case 'b':
        return '\b';
    case 'f':
        return '\f';
    case 'n':
        return '\n';
    case 'r':
        return '\r';
    case 't':
        return '\t';
    case 'v':
        return '\v';
    default:
        return ch; // '"', '\'', '\\', '?' and anything else stand for themselves
    }
}

// A line with its escapes decoded and its quotes dropped: "\xHH..." and "\ooo" take every
// following digit of their base, as QSettings's reader does; a code above 0xFF becomes a byte
// that no stored slot's head holds.
QByteArray decodeEscapes(const QByteArray& line)
{
    QByteArray out;
    out.reserve(line.size());
    for (qsizetype i = 0; i < line.size(); ++i) {
        const char ch = line[i];
        if (ch == '"')
            continue;
        if (ch != '\\' || i + 1 >= line.size()) {
            out += ch;
            continue;
        }
        const char next = line[++i];
        if (isLineBreak(next)) {
            // A backslash before a line break joins the lines, a "\r\n" pair included.
            if (i + 1 < line.size() && isLineBreak(line[i + 1]) && line[i + 1] != next)
                ++i;
        } else if (next == 'x') {
            uint32_t code = 0;
            while (i + 1 < line.size() && hexValue(line[i + 1]) >= 0)
                code = std::min<uint32_t>(code * 16 + uint32_t(hexValue(line[++i])), 0x10000);
            out += code > 0xFF ? '\xff' : char(code);
        } else if (next >= '0' && next <= '7') {
            uint32_t code = uint32_t(next - '0');
            while (i + 1 < line.size() && line[i + 1] >= '0' && line[i + 1] <= '7')
                code = std::min<uint32_t>(code * 8 + uint32_t(line[++i] - '0'), 0x10000);
            out += code > 0xFF ? '\xff' : char(code);
        } else {
            out += simpleEscape(next);
        }
    }
    return out;
}

// Each "@Variant(" of the decoded line must begin a type this program stores.
bool holdsOnlyStoredTypes(const QByteArray& line)
{
    const QByteArray decoded = decodeEscapes(line);
    for (qsizetype at = decoded.indexOf(kVariantMark); at >= 0;
         at = decoded.indexOf(kVariantMark, at + 1)) {
        if (!startsStoredType(decoded.mid(at + kVariantMark.size(), kSlotHead.size())))
            return false;
    }
    return true;
}

// The end of the line that starts at begin: a break not escaped by a backslash, or the end.
qsizetype lineEnd(const QByteArray& file, qsizetype begin)
{
    qsizetype i = begin;
    while (i < file.size() && !isLineBreak(file[i])) {
        if (file[i] == '\\' && i + 1 < file.size()) {
            ++i;
            // A backslash before "\r\n" or "\n\r" joins across both characters.
            if (isLineBreak(file[i]) && i + 1 < file.size() && isLineBreak(file[i + 1]) &&
                file[i + 1] != file[i])
                ++i;
        }
        ++i;
    }
    return i;
}

QByteArray keyOf(const QByteArray& line)
{
    const qsizetype equals = line.indexOf('=');
    return (equals < 0 ? line : line.left(equals)).trimmed();
}

// A key or section name as QSettings decodes it: a backslash is a slash, "%XX" and "%UXXXX" the
// character of that hexadecimal code; a '%' that starts neither stands for itself.
QString unescapedKey(const QByteArray& escaped)
{
    const QString text = QString::fromUtf8(escaped);
    QString key;
    key.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar ch = text[i];
        if (ch == u'\\') {
            key += u'/';
            continue;
        }
        const bool wide = ch == u'%' && i + 1 < text.size() && text[i + 1] == u'U';
        const qsizetype first = wide ? i + 2 : i + 1;
        const qsizetype digits = wide ? 4 : 2;
        bool decoded = false;
        ushort code = 0;
        if (ch == u'%' && first + digits <= text.size())
            code = QStringView(text).sliced(first, digits).toUShort(&decoded, 16);
        if (!decoded) {
            key += ch;
            continue;
        }
        key += QChar(code);
        i = first + digits - 1;
    }
    return key;
}

// True for a section header "[name]"; section becomes the name as QSettings takes it, empty for
// "[General]", the keys outside any section.
bool readSectionHeader(const QByteArray& line, QString& section)
{
    const QByteArray trimmed = line.trimmed();
    if (!trimmed.startsWith('['))
        return false;
    qsizetype close = trimmed.indexOf(']');
    if (close < 0)
        close = trimmed.size();
    const QByteArray name = trimmed.mid(1, close - 1).trimmed();
    if (name.compare("general", Qt::CaseInsensitive) == 0)
        section.clear();
    else if (name.compare("%general", Qt::CaseInsensitive) == 0)
        section = QString::fromLatin1(name.mid(1));
    else
        section = unescapedKey(name);
    return true;
}

// Writes the screened contents in place of the file; false, the file as it was, when any byte
// did not reach the disk (why says what failed).
bool rewrite(const QString& path, const QByteArray& contents, QString& why)
{
    return saveWhole(path, contents, &why);
}

// What becomes of a file whose rejected lines stay in it, as its log line ends.
const char* leftAsItIsSentence(UnkeptFile unkept)
{
    switch (unkept) {
    case UnkeptFile::NotRead:
        return "the file is left as it is and not read";
    case UnkeptFile::ReadWithout:
        return "the file is left as it is and read without them";
    case UnkeptFile::CallerLogs:
        break;
    }
    return "the file is left as it is";
}

} // namespace

ScreenedSettings screenStoredVariants(const QByteArray& file)
{
    ScreenedSettings result;
    result.contents.reserve(file.size());
    // The section of the lines kept: a rejected header opens none, as QSettings never sees it.
    QString section;
    qsizetype begin = 0;
    while (begin < file.size()) {
        const qsizetype end = lineEnd(file, begin);
        qsizetype next = end;
        while (next < file.size() && isLineBreak(file[next]) && next - end < 2)
            ++next;
        const QByteArray line = file.mid(begin, end - begin);
        if (!holdsOnlyStoredTypes(line)) {
            const QByteArray key = keyOf(line);
            result.rejected << QString::fromLatin1(key.left(64));
            const QString name = unescapedKey(key);
            result.rejectedPaths << (section.isEmpty() ? name : section + u'/' + name);
            begin = next;
            continue;
        }
        readSectionHeader(line, section);
        result.contents += file.mid(begin, next - begin);
        begin = next;
    }
    return result;
}

UnreadableSettings setAsideUnreadable(const QString& path)
{
    UnreadableSettings result;
    const QFileInfo info(path);
    if (!info.exists() && !info.isSymLink())
        return result;
    QFile file(path);
    if (file.open(QIODevice::ReadOnly))
        return result;
    result.unreadable = true;
    const QString kept = keptAsideName(path);
    if (!kept.isEmpty() && QDir().rename(path, kept)) {
        result.keptAs = kept;
        qWarning("settings: %s cannot be read (%s); kept as %s, the defaults are used",
                 qPrintable(path), qPrintable(file.errorString()), qPrintable(kept));
    } else {
        qWarning("settings: %s cannot be read (%s) nor moved aside; the defaults are used",
                 qPrintable(path), qPrintable(file.errorString()));
    }
    return result;
}

QStringList setAsideUnsafeVariants(const QString& path, bool& readable, QString* keptAs,
                                   UnkeptFile unkept, QStringList* rejectedPaths)
{
    readable = true;
    if (keptAs)
        keptAs->clear();
    if (rejectedPaths)
        rejectedPaths->clear();
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    const ScreenedSettings screened = screenStoredVariants(file.readAll());
    file.close();
    if (rejectedPaths)
        *rejectedPaths = screened.rejectedPaths;
    if (screened.rejected.isEmpty())
        return {};
    for (const QString& key : screened.rejected)
        qWarning("settings: %s: the value of %s names a type this program does not store; "
                 "it is not read",
                 qPrintable(path), qPrintable(key));
    const QByteArray keys = screened.rejected.join(QStringLiteral(", ")).toUtf8();
    const char* const leftAsItIs = leftAsItIsSentence(unkept);
    readable = false;
    const QString kept = keptAsideName(path);
    if (kept.isEmpty()) {
        qWarning("settings: %s cannot be kept aside: every name for this second is taken; %s",
                 qPrintable(path), leftAsItIs);
        return screened.rejected;
    }
    if (!file.copy(kept)) {
        qWarning("settings: %s cannot be kept as %s (%s); %s", qPrintable(path), qPrintable(kept),
                 qPrintable(file.errorString()), leftAsItIs);
        return screened.rejected;
    }
    QString why;
    if (!rewrite(path, screened.contents, why)) {
        // The file keeps its bytes: the copy would only take the room a later rewrite needs.
        QFile::remove(kept);
        qWarning("settings: %s cannot be rewritten without %s (%s); %s", qPrintable(path),
                 keys.constData(), qPrintable(why), leftAsItIs);
        return screened.rejected;
    }
    readable = true;
    if (keptAs)
        *keptAs = kept;
    qWarning("settings: %s kept as it was in %s and rewritten without %s", qPrintable(path),
             qPrintable(kept), keys.constData());
    return screened.rejected;
}

bool dropUnsafeVariants(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return !QFileInfo::exists(path);
    const ScreenedSettings screened = screenStoredVariants(file.readAll());
    file.close();
    if (screened.rejected.isEmpty())
        return true;
    const QByteArray keys = screened.rejected.join(QStringLiteral(", ")).toUtf8();
    QString why;
    if (!rewrite(path, screened.contents, why)) {
        qWarning("settings: %s cannot be rewritten without %s (%s); the file is left as it is",
                 qPrintable(path), keys.constData(), qPrintable(why));
        return false;
    }
    qWarning("settings: %s rewritten without %s, with no copy kept", qPrintable(path),
             keys.constData());
    return true;
}

bool screenSettingsFile(const QString& path)
{
    bool readable = true;
    setAsideUnsafeVariants(path, readable);
    return readable;
}

QVariant screenedSettingValue(const QString& path, const QString& key)
{
    QVariant value;
    readScreenedSettings(path, [&](QSettings& settings) { value = settings.value(key); });
    return value;
}

void readScreenedSettings(const QString& path, const std::function<void(QSettings&)>& read)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return;
    const ScreenedSettings screened = screenStoredVariants(file.readAll());
    if (screened.rejected.isEmpty()) {
        QSettings settings(path, QSettings::IniFormat);
        read(settings);
        return;
    }
    QTemporaryFile copy;
    if (!copy.open() || copy.write(screened.contents) != screened.contents.size() || !copy.flush())
        return;
    QSettings settings(copy.fileName(), QSettings::IniFormat);
    read(settings);
}

} // namespace platform
