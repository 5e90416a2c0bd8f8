/*
 * Saves and loads feature libraries, picking the format from the ending of the path. The path
 * overloads do the checks, open the file and handle the magic, then pass the open stream to the
 * overloads that deal with a body or a version-3 library. Saving checks that the format can hold
 * the attribute groups before it creates a file, and commits only after a complete write. Loading
 * a ".kzw" probes for version 3 first and falls back to the older layout.
 */
#include "featurelib/FeatureLibFiles.h"

#include "featurelib/CFileIO.h"
#include "featurelib/FeatureLibXML.h"
#include "featurelib/LibraryCodec.h"
#include "featurelib/OlderLibraryFormat.h"
#include "featurelib/QuillonFile.h"
#include "featurelib/SafeFileWriter.h"
#include "featurelib/TextCodec.h"
#include "platform/SaveFile.h"

#include <QDebug>
#include <QFile>

#include <climits>
#include <cstdint>
#include <cstring>
#include <memory>
#include <string>

namespace {

// The older body is read whole; no library comes near this.
constexpr uint64_t kMaxBodyBytes = 256u << 20;

// Kzw stands for two binary layouts: the mode decides between them on saving, a probe of the
// content on loading. Kzw2 is written here as XML, but the path overload for loading refuses it.
enum class Ending
{
    Unknown,
    Kzx,
    Kzw,
    Kzw2
};

// The program's own temporary of a library file (".<name>.part-XXXXXX", written before it takes
// the file's place) has the format of the file it is for.
std::string formatName(const char* path)
{
    const QString name = QFile::decodeName(path).section(QLatin1Char('/'), -1);
    if (!platform::isSaveTemporary(name))
        return path;
    // Drops the leading dot and everything from the last dot on. In ".roads.kzw.part-Ab12Cd" the
    // last dot is at index 10, so mid(1, 9) gives "roads.kzw".
    return QFile::encodeName(name.mid(1, name.lastIndexOf(QLatin1Char('.')) - 1)).toStdString();
}

Ending endingOf(const char* given)
{
    const std::string name = given ? formatName(given) : std::string();
    const char* path = name.c_str();
    const size_t length = name.size();
    // A shorter name would make path + length - 4 point before the text.
    if (length < 4)
        return Ending::Unknown;
    // Four characters are compared, so the longer ending ".kzw2" shows up here without its dot.
    const QByteArray ending = QByteArray(path + length - 4).toLower();
    if (ending == ".kzx")
        return Ending::Kzx;
    if (ending == ".kzw")
        return Ending::Kzw;
    if (ending == "kzw2")
        return Ending::Kzw2;
    return Ending::Unknown;
}

bool writeMagic(FILE* stream, const char* magic)
{
    const std::vector<uint8_t> field = olderformat::magicField(magic);
    return std::fwrite(field.data(), 1, field.size(), stream) == field.size();
}

// Consumes MagicSize bytes, which leaves the stream at the start of the body; they stay consumed
// when no magic matches.
bool readMagic(FILE* stream, std::initializer_list<const char*> accepted)
{
    uint8_t field[olderformat::MagicSize];
    if (std::fread(field, 1, sizeof field, stream) != sizeof field)
        return false;
    for (const char* magic : accepted) {
        if (std::memcmp(field, olderformat::magicField(magic).data(), sizeof field) == 0)
            return true;
    }
    return false;
}

bool saveXml(const QString& path, const std::string& name, const uint8_t* uuid,
             const FeatureItemList& list)
{
    const std::string utf8 = GbToUtf8(CFeatureLibXML::FormatLibrary(name, uuid, list));
    platform::SaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    // A short write returns before commit, so the old file is not replaced.
    if (file.write(utf8.data(), static_cast<qint64>(utf8.size())) !=
        static_cast<qint64>(utf8.size()))
        return false;
    return file.commit();
}

bool saveBinary(const QString& path, Ending ending, int mode, const std::string& name,
                const uint8_t* uuid, const FeatureItemList& list)
{
    SafeFileWriter writer(path);
    FILE* stream = writer.stream();
    if (!stream)
        return false;
    bool written = false;
    // Version 3 writes its own header, so the magic is written only in the other branch. A ".kzx"
    // file goes there whatever the mode is, a ".kzw" file only with mode 1.
    if (ending == Ending::Kzw && mode != 1) {
        written = SaveFeatureToFileV3(stream, nullptr, name, uuid, list);
    } else {
        const char* magic =
            ending == Ending::Kzx ? olderformat::DataMagicWritten : olderformat::LibraryMagic;
        written = writeMagic(stream, magic) &&
                  SaveFeatureToFile(stream, nullptr, name, uuid, list, nullptr, nullptr, nullptr);
    }
    return written && writer.commit();
}

// The stream's position as the base of a version-3 library; false when it has none that fits.
bool streamBase(FILE* stream, uint32_t& base)
{
    // A null stream and a failed ftell both end up as -1. The upper limit is there because the
    // base is a 32-bit offset.
    const long position = stream ? std::ftell(stream) : -1;
    if (position < 0 || static_cast<unsigned long>(position) > UINT32_MAX)
        return false;
    base = static_cast<uint32_t>(position);
    return true;
}

// Has to pick the format by the same condition as saveBinary; if only one of them changes, the
// groups are checked against the wrong format. XML needs no such check.
bool fits(Ending ending, int mode, const FeatureItemList& list)
{
    const auto format = ending == Ending::Kzw && mode != 1 ? librarycodec::Format::Version3
                                                           : librarycodec::Format::Older;
    return ending == Ending::Kzw2 || librarycodec::groupsFit(list, format);
}

} // namespace

bool SaveFeatureToFile(const char* path, const std::string& name, const uint8_t* uuid,
                       const FeatureItemList& list, int mode, void*, void*)
{
    const Ending ending = endingOf(path);
    // Mode 1 asks for the older binary layout, which the XML ending cannot give.
    if (ending == Ending::Unknown || (ending == Ending::Kzw2 && mode == 1))
        return false;
    if (!fits(ending, mode, list)) {
        qWarning() << "feature library not saved: the format cannot hold its attribute groups";
        return false;
    }
    const QString file = QFile::decodeName(path);
    if (ending == Ending::Kzw2)
        return saveXml(file, name, uuid, list);
    return saveBinary(file, ending, mode, name, uuid, list);
}

bool SaveFeatureToFile(FILE* stream, const char*, const std::string& name, const uint8_t* uuid,
                       const FeatureItemList& list, void*, void*, void*)
{
    if (!stream)
        return false;
    // The body is built in memory first, so a library that writeBody refuses adds nothing to the
    // stream.
    std::vector<uint8_t> body;
    if (!olderformat::writeBody(body, name, uuid, list))
        return false;
    return std::fwrite(body.data(), 1, body.size(), stream) == body.size();
}

// Takes everything up to the end of the stream as the body, so nothing else may follow it.
bool LoadFeatureFromFile(FILE* stream, std::string& name, uint8_t* uuid, FeatureItemList& list,
                         void*, void*)
{
    if (!stream)
        return false;
    std::vector<uint8_t> body;
    uint8_t piece[65536];
    size_t read = 0;
    while ((read = std::fread(piece, 1, sizeof piece, stream)) > 0) {
        // Checked before the piece is appended, so the buffer never grows past the limit.
        if (body.size() + read > kMaxBodyBytes)
            return false;
        body.insert(body.end(), piece, piece + read);
    }
    // fread returns 0 both at the end of the file and on an error; only ferror tells them apart.
    if (std::ferror(stream))
        return false;
    return olderformat::readBody(body.data(), body.size(), name, uuid, list);
}

bool LoadFeatureFromFile(const char* path, std::string& name, uint8_t* uuid, FeatureItemList& list,
                         void*, void*)
{
    const Ending ending = endingOf(path);
    if (ending != Ending::Kzx && ending != Ending::Kzw)
        return false;
    // Closes the file on every return below; a null pointer is never passed to fclose.
    std::unique_ptr<FILE, int (*)(FILE*)> file(std::fopen(path, "rb"), &std::fclose);
    if (!file)
        return false;
    // The probe puts the position back, so either reader starts at the first byte.
    if (ending == Ending::Kzw && IsFeatureLibV3(file.get()))
        return LoadFeatureFromFileV3(file.get(), name, uuid, list);
    // A data file is read only under its older label: the one this writer gives it is refused.
    const bool magic = readMagic(file.get(), {ending == Ending::Kzx ? olderformat::DataMagicRead
                                                                    : olderformat::LibraryMagic});
    return magic && LoadFeatureFromFile(file.get(), name, uuid, list, nullptr, nullptr);
}

bool SaveFeatureToFileV3(FILE* stream, const char*, const std::string& name, const uint8_t* uuid,
                         const FeatureItemList& list)
{
    uint32_t base = 0;
    // Checked again here because callers with a stream of their own do not pass through fits.
    if (!streamBase(stream, base) || !librarycodec::groupsFit(list, librarycodec::Format::Version3))
        return false;
    CCFileIO io(stream);
    CQuillonFile file;
    file.WriteToFile(&io, base);
    int code = file.SetHeader(name, uuid);
    if (code == CQuillonFile::Ok)
        code = file.WriteFeatureList(list);
    file.Finished();
    return code == CQuillonFile::Ok;
}

bool LoadFeatureFromFileV3(FILE* stream, std::string& name, uint8_t* uuid, FeatureItemList& list)
{
    uint32_t base = 0;
    if (!streamBase(stream, base))
        return false;
    CCFileIO io(stream);
    CQuillonFile file;
    if (file.ReadFromFile(&io, base) != CQuillonFile::Ok)
        return false;
    // Feature types gather here first, and list, name and uuid are touched only after the last one
    // was read. On a failure those already read are destroyed, and the current one goes with its
    // unique_ptr.
    FeatureItemList read;
    for (uint32_t i = 0; i < file.GetFeatureCount(); ++i) {
        auto item = std::make_unique<FeatureItem>();
        if (file.ReadFeature(i, *item, true) != CQuillonFile::Ok) {
            DeleteFeatureList(read);
            return false;
        }
        read.push_back(item.release());
    }
    file.GetInfo(name, uuid);
    file.Finished();
    // Only the pointers are copied, so the new feature types now belong to the owner of list.
    list.insert(list.end(), read.begin(), read.end());
    return true;
}

bool IsFeatureLibV3(FILE* stream)
{
    if (!stream)
        return false;
    // The probe moves the stream, so the position is kept and restored whether or not the library
    // is readable. If ftell fails there is nothing to return to and the seek is skipped.
    const long position = std::ftell(stream);
    CCFileIO io(stream);
    CQuillonFile file;
    const int code = file.ReadFromFile(&io, 0);
    if (position >= 0)
        std::fseek(stream, position, SEEK_SET);
    return code == CQuillonFile::Ok;
}

bool IsSupportFeatureVersion(int version)
{
    return version == 1 || version == 3;
}
