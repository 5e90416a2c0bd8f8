/*
 * Moves one track between a TckInfo and GPX text: GpxTrackWriter pushes pieces into a string or a
 * file, and GpxTrackReader pulls pieces from a file or a byte array. The read methods all end in
 * ReadFrom, which gets its input through two callbacks and need not know where the bytes come
 * from. Reading also stores the caller's pointer in m_pTrkInfo, which the writing methods use, so
 * that track must still exist at a later write.
 */
#include "tracks/GPXTransmit.h"

#include "platform/FileMove.h"
#include "platform/SaveFile.h"
#include "platform/SaveFolders.h"
#include "tracks/GpxTrackReader.h"
#include "tracks/GpxTrackWriter.h"
#include "tracks/TrackHelpers.h"

#include <QDebug>
#include <QFile>
#include <QFileInfo>
#include <QString>
#include <QTemporaryFile>

#include <new>
#include <unistd.h>

namespace {

// Pieces in which files are read and texts handed to the parser: small enough that the parser's
// buffers are reused from piece to piece instead of taking fresh memory each time.
constexpr qint64 kReadPiece = 16 * 1024;

// A name without a dot counts as its own suffix, so a file named just GPX passes unless
// needBaseName is set. With it, ".gpx" is refused (dot is 0) and "a.gpx" can pass (dot is 1).
bool hasGpxSuffix(const std::u16string& path, bool needBaseName)
{
    // Cutting off the folders first keeps a dot in a folder name from being taken for the suffix.
    const std::size_t slash = path.find_last_of(u"\\/");
    const std::u16string name = slash == std::u16string::npos ? path : path.substr(slash + 1);
    const std::size_t dot = name.rfind(u'.');
    std::u16string suffix = dot == std::u16string::npos ? name : name.substr(dot + 1);
    UpWString(suffix);
    if (suffix != u"GPX")
        return false;
    return !needBaseName || (dot != std::u16string::npos && dot > 0);
}

} // namespace

CGPXTransmit::CGPXTransmit() = default;

CGPXTransmit::~CGPXTransmit()
{
    Release();
}

// Nothing is held between operations: the reader and the writer keep only pieces of the text
// while they run, so there is no document left to free.
void CGPXTransmit::Release() {}

bool CGPXTransmit::BuildTrkDocument(std::string& out)
{
    if (!m_pTrkInfo)
        return false;
    // Without a track, out keeps its old text; a failure after this point can leave part of a
    // document in it.
    out.clear();
    try {
        GpxTrackWriter writer([&out](std::string_view piece) {
            out.append(piece);
            return true;
        });
        return writer.Write(m_metadata, *m_pTrkInfo);
    } catch (const std::bad_alloc&) {
        return false;
    }
}

// The caller must have checked m_pTrkInfo, which is dereferenced here without a test.
bool CGPXTransmit::WriteTo(QIODevice& file)
{
    try {
        GpxTrackWriter writer([&file](std::string_view piece) {
            const auto size = static_cast<qint64>(piece.size());
            // A short write counts as a failure too, not only -1.
            return file.write(piece.data(), size) == size;
        });
        return writer.Write(m_metadata, *m_pTrkInfo);
    } catch (const std::bad_alloc&) {
        return false;
    }
}

bool CGPXTransmit::WriteTrkFile(const std::u16string& path, bool replaceExisting)
{
    if (!m_pTrkInfo)
        return false;
    const QString target = HarnexNativePath(QString::fromStdU16String(path));
    if (!replaceExisting) {
        // Written aside and on the card, then moved to a name that must still be free: a
        // write-back the card fails is seen before the file has its name.
        QTemporaryFile file(platform::saveTemporaryTemplate(target));
        // The order matters: flush hands the buffered bytes to the system, and only then can fsync
        // push them to the storage.
        if (!file.open() || !WriteTo(file) || !file.flush() || ::fsync(file.handle()) != 0)
            return false;
        // QTemporaryFile creates its file for the owner alone; this makes it 0644 before it gets
        // its final name.
        file.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner |
                            QFileDevice::ReadGroup | QFileDevice::ReadOther);
        if (!platform::moveNoReplace(file.fileName(), target))
            return false;
        // On each failure above, auto-removal is still on and the destructor deletes the temporary
        // file.
        file.setAutoRemove(false);
        return true;
    }
    platform::SaveFile file(target);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    if (!WriteTo(file)) {
        file.cancelWriting();
        return false;
    }
    return file.commit();
}

bool CGPXTransmit::ReadTrkFile(const std::u16string& path, TckInfo* info)
{
    return Read(path, info, ReadPart::WholeTrack);
}

bool CGPXTransmit::ReadTrkHead(const std::u16string& path, TckInfo* info)
{
    return Read(path, info, ReadPart::HeadOnly);
}

bool CGPXTransmit::ReadTrkPoints(const std::u16string& path, TckInfo* info)
{
    return Read(path, info, ReadPart::FirstSegment);
}

bool CGPXTransmit::Read(const std::u16string& path, TckInfo* info, ReadPart part)
{
    m_pTrkInfo = info;
    // Cleared before the checks, so a refused file does not show the counts of an earlier read.
    m_droppedPoints = 0;
    m_droppedElevations = 0;
    if (!info || !hasGpxSuffix(path, part != ReadPart::WholeTrack))
        return false;
    QFile file(HarnexNativePath(QString::fromStdU16String(path)));
    if (!file.open(QIODevice::ReadOnly) || file.size() > kMaxFileBytes)
        return false;
    const bool read = ReadFrom([&file] { return file.read(kReadPiece); },
                               [&file] { return file.seek(0); }, file.size(), *info, part);
    if (read && m_droppedPoints > 0)
        qWarning().noquote() << "GPX track" << file.fileName() << ":" << m_droppedPoints
                             << "points without a possible latitude and longitude left out";
    if (read && m_droppedElevations > 0)
        qWarning().noquote() << "GPX track" << file.fileName() << ":" << m_droppedElevations
                             << "elevations that are no finite number a float holds left out";
    return read;
}

bool CGPXTransmit::ReadTrkData(const QByteArray& bytes, TckInfo* info, ReadPart part)
{
    m_pTrkInfo = info;
    if (!info || bytes.size() > kMaxFileBytes)
        return false;
    qsizetype at = 0;
    return ReadFrom(
        [&bytes, &at] {
            // mid() stops at the end of the array: 40000 bytes come as 16384, 16384 and 7232, then
            // as an empty piece, which ends the document.
            const QByteArray piece = bytes.mid(at, kReadPiece);
            at += piece.size();
            return piece;
        },
        [&at] {
            at = 0;
            return true;
        },
        bytes.size(), *info, part);
}

// The plain scanner reads most files, the full XML reader those it gives up on, from the start.
bool CGPXTransmit::ReadFrom(const std::function<QByteArray()>& source,
                            const std::function<bool()>& rewind, qint64 bytes, TckInfo& info,
                            ReadPart part)
{
    m_droppedPoints = 0;
    m_droppedElevations = 0;
    try {
        GpxTrackReader plain(source, part, GpxTrackReader::Tokens::Plain);
        // Must come before Read to be of use: a document of 9600 bytes reserves 100 points, and
        // HeadOnly reserves none.
        plain.ExpectBytes(bytes);
        const bool read = plain.Read(info);
        // A document that fails without the scanner giving up is rejected for good; the full
        // reader is not tried.
        if (!plain.GaveUp()) {
            m_droppedPoints = read ? plain.Dropped() : 0;
            m_droppedElevations = read ? plain.DroppedElevations() : 0;
            return read;
        }
        if (!rewind())
            return false;
        // A new reader is needed because the first one keeps the depth, counts and points of its
        // unfinished pass.
        GpxTrackReader full(source, part);
        full.ExpectBytes(bytes);
        const bool fullRead = full.Read(info);
        // Points counted before a failure are not reported.
        m_droppedPoints = fullRead ? full.Dropped() : 0;
        m_droppedElevations = fullRead ? full.DroppedElevations() : 0;
        return fullRead;
    } catch (const std::bad_alloc&) {
        return false;
    }
}
