/*
 * Translates text between the device's code page and UTF-8, and kind numbers to and from their XML
 * names. The C-style converters share convert(), which goes through a QString and leaves the size
 * rules to copyOut(); the std::string forms skip both and so have no limit. FileToUTF8 holds the
 * whole file in memory before it replaces it.
 */
#include "featurelib/TextCodec.h"

#include "featurelib/Kinds.h"
#include "platform/SaveFile.h"
#include "platform/Text.h"

#include <QByteArray>
#include <QFile>
#include <QString>

#include <cstring>

bool g_sameCode = true;

namespace {

// The intermediate UTF-16 buffer of the conversions held 51,200 code units.
constexpr qsizetype kMaxUnits = 51200;

// Five converted bytes need 6 with the terminator: size 5 returns 0 and an empty dest, size 6
// returns -1 with the text complete, and size 7 returns 6 with a second zero at dest[6].
int copyOut(const QByteArray& converted, char* dest, int size)
{
    const qsizetype written = converted.size() + 1; // with the terminator
    if (written > size) {
        dest[0] = '\0';
        return 0;
    }
    std::memcpy(dest, converted.constData(), static_cast<size_t>(converted.size()));
    dest[converted.size()] = '\0';
    if (written == size)
        return -1;
    dest[written] = '\0';
    return static_cast<int>(written);
}

int convert(const char* source, char* dest, int size, bool fromGb)
{
    if (!dest || size <= 0)
        return 0;
    if (!source) {
        dest[0] = '\0';
        return 0;
    }
    const QString unicode =
        fromGb ? platform::fromGb(source) : QString::fromUtf8(source, qsizetype(qstrlen(source)));
    // Counts UTF-16 units plus a terminator, so 51,199 units still pass; a character outside the
    // basic plane takes two.
    if (unicode.size() + 1 > kMaxUnits) {
        dest[0] = '\0';
        return 0;
    }
    return copyOut(fromGb ? unicode.toUtf8() : platform::toGb(unicode), dest, size);
}

} // namespace

int MultiByteToUTF8(const char* source, char* dest, int size)
{
    return convert(source, dest, size, true);
}

int UTF8ToMultiByte(const char* source, char* dest, int size)
{
    return convert(source, dest, size, false);
}

std::string GbToUtf8(const std::string& text)
{
    return platform::fromGb(text).toUtf8().toStdString();
}

std::string Utf8ToGb(const std::string& text)
{
    return platform::toGbString(QString::fromStdString(text));
}

bool FileToUTF8(const char* path)
{
    if (!path)
        return false;
    const QString name = QFile::decodeName(path);
    QFile in(name);
    if (!in.open(QIODevice::ReadOnly) || in.size() < 1)
        return false;
    QByteArray text = in.readAll();
    if (in.error() != QFileDevice::NoError)
        return false;
    in.close();
    // The text ends at its first zero byte, as it would for a C string reader; the rest is
    // dropped.
    const qsizetype zero = text.indexOf('\0');
    if (zero >= 0)
        text.truncate(zero);
    // No terminating zero byte: XML parsers reject one after the document.
    platform::SaveFile out(name);
    if (!out.open(QIODevice::WriteOnly))
        return false;
    const QByteArray utf8 = platform::fromGb(text).toUtf8();
    // A short write must return before commit(), the step that puts the new text in place of the
    // original.
    if (out.write(utf8) != utf8.size())
        return false;
    return out.commit();
}

int FeatureType(const std::string& name)
{
    if (name == "point")
        return featurekind::Point;
    if (name == "line")
        return featurekind::Line;
    if (name == "area")
        return featurekind::Area;
    if (name == "grid")
        return featurekind::Grid;
    return featurekind::None;
}

void FeatureTypeString(int kind, std::string& name)
{
    switch (kind) {
    case featurekind::Point:
        name = "point";
        break;
    case featurekind::Line:
        name = "line";
        break;
    case featurekind::Area:
        name = "area";
        break;
    case featurekind::Grid:
        name = "grid";
        break;
    default:
        name = "none";
        break;
    }
}

int AttribType(const std::string& name)
{
    if (name == "number")
        return attrkind::Number;
    if (name == "text")
        return attrkind::Text;
    if (name == "menu")
        return attrkind::Menu;
    return 10;
}

void AttribTypeString(int kind, std::string& name)
{
    switch (kind) {
    case attrkind::Number:
        name = "number";
        break;
    case attrkind::Text:
        name = "text";
        break;
    case attrkind::Menu:
        name = "menu";
        break;
    default:
        name = "\n";
        break;
    }
}
