/*
 * Keeps a recorded track log on disk as a fixed-capacity ring of CRC-checked point records behind
 * a small start/count header, with a second file for the track's head data. In memory the same
 * points lie in m_vecSlices, cut wherever the time gap reaches s_iDiffTime; m_vecPtList is only a
 * staging list that loading and simplifying fill and then empty. OpenEx must succeed before
 * AppendEx can store anything: it loads a consistent file, or rebuilds a damaged one from its good
 * records after moving the original to a numbered backup. AppendEx changes the file first and the
 * slices only once the write is synced.
 */
#include "tracks/TrackEx.h"

#include "platform/FileMove.h"
#include "platform/FileNames.h"
#include "tracks/TrackHelpers.h"
#include "tracks/TrackMangSet.h"

#include <QDebug>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstring>
#include <unistd.h>

namespace {

// Damaged logs kept for inspection; older backups are removed so they never fill the memory.
constexpr std::size_t kKeptBackups = 5;
constexpr double kRecoveredSimplifyMetres = 25.0;
constexpr double kDefaultSimplifyMetres = 2.0;

// A record that passes its CRC by chance while the recovery slides over damaged bytes must
// still look like a fix.
bool isPlausible(const TckPt& p)
{
    return p.lTime != 0 && std::isfinite(p.dLat) && std::isfinite(p.dLon) &&
           std::fabs(p.dLat) <= 90.0 && std::fabs(p.dLon) <= 180.0;
}

bool byTime(const TckPt& a, const TckPt& b)
{
    return a.lTime < b.lTime;
}

// A bare file name lies in the program folder; anything with a folder stays as given.
std::string absolutePath(const std::string& name)
{
    if (name.find_first_of("\\/") != std::string::npos)
        return name;
    // The buffer has one zero byte more than the length passed on, so the text stays terminated
    // even if all 260 are used.
    char out[261] = {};
    FileAbsolutPath(out, name.c_str(), 260, false);
    return out;
}

std::FILE* openNative(const QString& path, const char* mode)
{
    return std::fopen(QFile::encodeName(path).constData(), mode);
}

bool syncFile(std::FILE* file)
{
    // Both steps are needed, in this order: fflush hands the C library's buffer to the system, and
    // fdatasync then waits until the data has reached the store.
    return std::fflush(file) == 0 && ::fdatasync(fileno(file)) == 0;
}

// The point file goes without the C library's buffer: a write the store refuses fails at once,
// and nothing of it waits in a buffer to land later where no header accounts for it.
std::FILE* openPointFile(const QString& path)
{
    std::FILE* file = openNative(path, "rb+");
    // setvbuf is only valid before any other operation on the stream, so it follows the open
    // directly.
    if (file)
        std::setvbuf(file, nullptr, _IONBF, 0);
    return file;
}

// "TmpTk.bk" is backup 0, then "TmpTk-1.bk", "TmpTk-2.bk", ...: a higher number is newer.
struct BackupName
{
    qint64 number;
    QString path;
};

QString backupFileName(qint64 number)
{
    return number == 0 ? QStringLiteral("TmpTk.bk") : QStringLiteral("TmpTk-%1.bk").arg(number);
}

std::vector<BackupName> existingBackups(const QString& folder)
{
    // At most 18 digits fit a qint64 without overflow. Names with a leading zero, such as
    // TmpTk-0.bk, do not match, so no two files share a number. For plain TmpTk.bk the group
    // captures nothing and converts to 0.
    static const QRegularExpression pattern(QStringLiteral("^TmpTk(?:-([1-9][0-9]{0,17}))?\\.bk$"));
    std::vector<BackupName> backups;
    const QStringList names = QDir(folder).entryList({QStringLiteral("TmpTk*.bk")}, QDir::Files);
    for (const QString& name : names) {
        const QRegularExpressionMatch match = pattern.match(name);
        if (match.hasMatch())
            backups.push_back({match.captured(1).toLongLong(), folder + QLatin1Char('/') + name});
    }
    // Sorted by number, not by name, because as text TmpTk-10.bk would come before TmpTk-2.bk.
    std::sort(backups.begin(), backups.end(),
              [](const BackupName& a, const BackupName& b) { return a.number < b.number; });
    return backups;
}

// Expects the backups in ascending order, so the oldest are at the front: of 7 backups the first 2
// go. The early return also keeps the end of the loop from lying before the list's first element.
// A file that cannot be removed is only logged.
void removeOldBackups(const QString& folder, const std::vector<BackupName>& backups)
{
    if (backups.size() <= kKeptBackups)
        return;
    for (auto old = backups.begin(); old != backups.end() - kKeptBackups; ++old)
        if (!platform::removeUnder(folder, old->path))
            qWarning() << "Could not remove the old track-log backup" << old->path;
}

} // namespace

CTrackEx::CTrackEx() : CTrackEx(10000) {}

CTrackEx::CTrackEx(uint16_t capacity) : m_usCapacity(capacity) {}

CTrackEx::~CTrackEx()
{
    CloseStreams();
}

// Only stores the names; a null becomes empty, which makes OpenEx fail. Call it before OpenEx:
// streams already open stay on the old files, while the path methods give the new ones at once.
void CTrackEx::SetFilePathEx(const char* pointFile, const char* headFile)
{
    m_strPointPath = pointFile ? pointFile : "";
    m_strHeadPath = headFile ? headFile : "";
}

QString CTrackEx::PointFilePath() const
{
    return m_strPointPath.empty() ? QString() : HarnexNativePath(absolutePath(m_strPointPath));
}

QString CTrackEx::HeadFilePath() const
{
    return m_strHeadPath.empty() ? QString() : HarnexNativePath(absolutePath(m_strHeadPath));
}

// Resetting the pointers makes a second call harmless, which matters because OpenEx, CloseEx, the
// failure paths and the destructor may each call this on a log already closed.
void CTrackEx::CloseStreams()
{
    if (m_pPointStream)
        std::fclose(m_pPointStream);
    if (m_pHeadStream)
        std::fclose(m_pHeadStream);
    m_pPointStream = nullptr;
    m_pHeadStream = nullptr;
}

bool CTrackEx::OpenHeadFile()
{
    const QString path = HeadFilePath();
    // "rb+" comes first because it keeps existing contents; "wb+" would empty the file.
    m_pHeadStream = openNative(path, "rb+");
    if (!m_pHeadStream)
        m_pHeadStream = openNative(path, "wb+");
    else if (std::fseek(m_pHeadStream, 0, SEEK_SET) == 0 && LoadHeadInfo(m_pHeadStream))
        return true;
    // A new head, or one a full store left empty or cut short: written whole, or the log stays
    // closed (and is opened again later).
    if (m_pHeadStream && SaveHeadInfo(m_pHeadStream))
        return true;
    CloseStreams();
    return false;
}

// Leaves either both streams open and the slices filled, or no stream and no points. The steps run
// in order: reset the state, open the head, settle a leftover .new file, then read the point file
// whole and either create, load or rebuild it.
bool CTrackEx::OpenEx()
{
    if (m_strPointPath.empty() || m_strHeadPath.empty())
        return false;
    CloseStreams();
    m_vecSlices.clear();
    m_vecPtList.clear();
    m_iCount = 0;

    const QString pointPath = PointFilePath();
    QDir().mkpath(QFileInfo(pointPath).absolutePath());
    if (!OpenHeadFile())
        return false;

    // A rebuild interrupted after the damaged file went to its backup left the rebuilt log
    // beside it; one interrupted before that, or an unfinished rewrite, is dropped.
    const QString pending = pointPath + QStringLiteral(".new");
    if (QFileInfo::exists(pending)) {
        if (!QFileInfo::exists(pointPath))
            platform::moveNoReplace(pending, pointPath);
        else
            QFile::remove(pending);
    }

    QFile file(pointPath);
    std::vector<unsigned char> bytes;
    if (file.exists()) {
        if (!file.open(QIODevice::ReadOnly)) {
            CloseStreams();
            return false;
        }
        const QByteArray all = file.readAll();
        bytes.assign(all.begin(), all.end());
        file.close();
    }
    // A missing file and one of zero length are treated alike: the log starts with a zeroed header
    // and no records. It is synced through a temporary stream, then reopened unbuffered for
    // appending.
    if (bytes.empty()) {
        std::FILE* created = openNative(pointPath, "wb+");
        if (!created) {
            CloseStreams();
            return false;
        }
        unsigned char header[kLogHeaderSize] = {};
        std::fwrite(header, 1, sizeof header, created);
        const bool ok = syncFile(created);
        std::fclose(created);
        m_pPointStream = ok ? openPointFile(pointPath) : nullptr;
        if (!m_pPointStream)
            CloseStreams();
        return m_pPointStream != nullptr;
    }

    // The size test has to come first, since decoding the header of a shorter file would read past
    // the end of the bytes.
    const bool consistent =
        bytes.size() >= kLogHeaderSize &&
        IsLogFileConsistent(bytes.size(), DecodeLogHeader(bytes.data()), m_usCapacity);
    if (consistent && LoadConsistent(bytes, DecodeLogHeader(bytes.data()))) {
        m_pPointStream = openPointFile(pointPath);
        if (!m_pPointStream) {
            CloseStreams();
            // Without a stream the log counts as closed, so the points just loaded must not stay
            // visible.
            ClearAllSliceTrace();
        }
        return m_pPointStream != nullptr;
    }
    return Rebuild(bytes);
}

// Does no bounds check of its own; OpenEx calls it only after IsLogFileConsistent has accepted the
// size and header. Points gather in a local list, so a false return leaves the members untouched
// for Rebuild. Example: with count 5 and start 2 the slots are read as 2, 3, 4, 0, 1, and the
// stable sort then keeps that order among points of equal time.
bool CTrackEx::LoadConsistent(const std::vector<unsigned char>& bytes, const LogHeader& header)
{
    // Slots start .. count-1 are the older ones, then 0 .. start-1.
    TckPtList points;
    points.reserve(header.count);
    for (int k = 0; k < header.count; ++k) {
        const int slot = (header.start + k) % std::max<int>(header.count, 1);
        const unsigned char* record = bytes.data() + kLogHeaderSize + slot * kTckPtSize;
        // A bad slot in a file of the right length is damage all the same: the whole file goes
        // to the backup and the log is rebuilt from its good records.
        if (!IsTckPtRecordOk(record))
            return false;
        points.push_back(DecodeTckPt(record));
    }
    std::stable_sort(points.begin(), points.end(), byTime);
    m_vecPtList.swap(points);
    m_iCount = header.count;
    DoSlice();
    return true;
}

// Ignores the header and tests every byte offset from 0 as a possible record start. An accepted
// record moves the window by a whole record, a rejected one by a single byte, so the scan finds
// the records again after missing or extra bytes.
bool CTrackEx::Rebuild(const std::vector<unsigned char>& bytes)
{
    TckPtList good;
    std::size_t p = 0;
    while (p + kTckPtSize <= bytes.size()) {
        const unsigned char* record = bytes.data() + p;
        if (IsTckPtRecordOk(record) && isPlausible(DecodeTckPt(record))) {
            good.push_back(DecodeTckPt(record));
            p += kTckPtSize;
        } else {
            ++p;
        }
    }
    std::stable_sort(good.begin(), good.end(), byTime);
    // Relies on the sort above, which puts the oldest points in front: with a capacity of 10000
    // and 10003 good points, the first 3 are dropped.
    if (good.size() > m_usCapacity) // the newest points stay
        good.erase(good.begin(), good.end() - m_usCapacity);
    m_vecPtList.swap(good);
    m_iCount = static_cast<int>(m_vecPtList.size());
    DoSlice();

    const QString pointPath = PointFilePath();
    const QString pending = pointPath + QStringLiteral(".new");
    const auto fail = [&] {
        QFile::remove(pending);
        CloseStreams();
        ClearAllSliceTrace();
        return false;
    };
    // The rebuilt log is complete and synced as .new before the damaged file is touched. An
    // interruption therefore leaves either both files, and OpenEx drops the .new one, or .new
    // alone, and OpenEx moves it into place.
    if (!WritePointFileAtomically(pending))
        return fail();
    const QString backup = BackTmpTrkFile();
    if (backup.isEmpty()) {
        qWarning() << "Track log" << pointPath
                   << "is damaged and could not be moved aside; it is left as it is";
        return fail();
    }
    if (!platform::moveNoReplace(pending, pointPath))
        return fail();
    m_pPointStream = openPointFile(pointPath);
    if (!m_pPointStream)
        return fail();
    qWarning() << "Track log" << pointPath << "was damaged; kept as" << backup << "and rebuilt from"
               << m_iCount << "good points";
    return true;
}

// Writes the slices as an unwrapped log, oldest point first with start 0, to the given path.
// Replacing the real log is the caller's step, so callers pass the .new name. m_iCount must agree
// with the points in the slices, because the header takes its count from it and record space left
// unfilled would stay zero.
bool CTrackEx::WritePointFileAtomically(const QString& path)
{
    const int count = std::min<int>(m_iCount, m_usCapacity);
    std::vector<unsigned char> bytes(kLogHeaderSize + static_cast<std::size_t>(count) * kTckPtSize);
    EncodeLogHeader(LogHeader{0, static_cast<uint16_t>(count)}, bytes.data());
    std::size_t at = kLogHeaderSize;
    int written = 0;
    for (const auto& slice : m_vecSlices) {
        for (const TckPt& point : slice->GetPtList()) {
            if (written == count)
                break;
            EncodeTckPt(point, bytes.data() + at);
            at += kTckPtSize;
            ++written;
        }
    }
    std::FILE* file = openNative(path, "wb");
    if (!file)
        return false;
    const bool ok =
        std::fwrite(bytes.data(), 1, bytes.size(), file) == bytes.size() && syncFile(file);
    // fclose stands first so that the file is closed even after a failed write; an error reported
    // by the close also fails the save.
    return std::fclose(file) == 0 && ok;
}

// Moves the point file into the external track folder and returns the backup's path, or an empty
// string if that could not be confirmed. The new number is one above the highest present: beside
// TmpTk.bk and TmpTk-3.bk the next is TmpTk-4.bk.
QString CTrackEx::BackTmpTrkFile()
{
    const char* folder = CTrackMangSet::Instance()->GetExtTrackPath(false);
    CreateDir(folder);
    const QString nativeFolder = HarnexNativePath(std::string(folder));
    const QString pointPath = PointFilePath();
    // Taken before the move, because the check below compares the backup with it and the original
    // is gone by then.
    const qint64 size = QFileInfo(pointPath).size();
    std::vector<BackupName> backups = existingBackups(nativeFolder);
    const qint64 next = backups.empty() ? 0 : backups.back().number + 1;
    const QString backup = nativeFolder + QLatin1Char('/') + backupFileName(next);
    bool moved = platform::moveNoReplace(pointPath, backup);
    if (!moved && !QFileInfo::exists(backup) && QFile::copy(pointPath, backup))
        moved = QFile::remove(pointPath); // another file system: copy, then drop the original
    // Only a verified move lets the rebuild go on.
    if (!moved || QFileInfo::exists(pointPath) || QFileInfo(backup).size() != size)
        return QString();
    backups.push_back({next, backup});
    removeOldBackups(nativeFolder, backups);
    return backup;
}

bool CTrackEx::CloseEx()
{
    CloseStreams();
    m_iHeaderLength = 4;
    ClearAllSliceTrace();
    return true;
}

// Rewrites the whole point file from the slices, so changes made only in memory, such as
// ClearSliceTrace, reach the disk here. If writing or renaming fails, the old log stays in place.
// A false result can also mean that the points were replaced but the head was not saved or the
// file not reopened.
bool CTrackEx::SaveSliceData()
{
    if (m_strPointPath.empty())
        return false;
    const QString pointPath = PointFilePath();
    const QString pending = pointPath + QStringLiteral(".new");
    if (!WritePointFileAtomically(pending)) {
        QFile::remove(pending);
        return false;
    }
    // After the rename an open stream would still refer to the replaced file, and later appends
    // would go to data that no longer has a name. Hence the close here and the reopening on both
    // paths below.
    if (m_pPointStream)
        std::fclose(m_pPointStream);
    m_pPointStream = nullptr;
    // Our own log replaced by its new version in one step.
    if (std::rename(QFile::encodeName(pending).constData(),
                    QFile::encodeName(pointPath).constData()) != 0) {
        QFile::remove(pending);
        m_pPointStream = openPointFile(pointPath);
        return false;
    }
    m_pPointStream = openPointFile(pointPath);
    const bool head = SaveHeadInfo(m_pHeadStream);
    return m_pPointStream != nullptr && head;
}

void CTrackEx::SavePropertyData()
{
    if (m_pPointStream)
        SaveHeadInfo(m_pHeadStream);
}

// Always reads from the file, not from a cached copy. On failure start and count keep their former
// values.
bool CTrackEx::ReadHeader(uint16_t& start, uint16_t& count)
{
    unsigned char bytes[kLogHeaderSize];
    if (!m_pPointStream || std::fseek(m_pPointStream, 0, SEEK_SET) != 0 ||
        std::fread(bytes, 1, sizeof bytes, m_pPointStream) != sizeof bytes)
        return false;
    const LogHeader header = DecodeLogHeader(bytes);
    start = header.start;
    count = header.count;
    return true;
}

// The caller must have the stream open and keep slot + count within the capacity, since a run is
// not wrapped here. An empty run counts as success, which lets AppendEx pass both halves of a
// split without testing them. The seek is also what C requires when a stream changes from reading
// to writing.
bool CTrackEx::WriteSlots(int slot, const TckPt* points, int count)
{
    if (count <= 0)
        return true;
    std::vector<unsigned char> bytes(static_cast<std::size_t>(count) * kTckPtSize);
    for (int i = 0; i < count; ++i)
        EncodeTckPt(points[i], bytes.data() + static_cast<std::size_t>(i) * kTckPtSize);
    return std::fseek(m_pPointStream, kLogHeaderSize + static_cast<long>(slot) * kTckPtSize,
                      SEEK_SET) == 0 &&
           std::fwrite(bytes.data(), 1, bytes.size(), m_pPointStream) == bytes.size();
}

// Stores a batch and returns true only if all of it was kept. m_bWriteFailed tells an input/output
// failure from a refusal, such as a closed log, an empty batch or a full log without overwriting.
// The points are stamped in place, so the caller's list changes.
bool CTrackEx::AppendEx(TckPtList& points)
{
    const int n = static_cast<int>(points.size());
    const int capacity = m_usCapacity;
    m_bWriteFailed = false;
    // A batch must be smaller than the ring: it then wraps at most once and cannot overwrite its
    // own points.
    if (!m_pPointStream || n == 0 || n >= capacity)
        return false;
    for (TckPt& point : points)
        StampTckPtCrc(point);
    uint16_t start = 0;
    uint16_t count = 0;
    if (!ReadHeader(start, count)) {
        std::clearerr(m_pPointStream);
        m_bWriteFailed = true;
        return false;
    }
    if (!m_bOverWrite && count >= capacity) {
        qWarning() << "Track log is full and overwriting is off:" << n << "points not stored";
        return false;
    }
    m_bCalculated = false;

    int kept = n;
    LogHeader header;
    bool ok = true;
    if (start != 0 && count >= capacity) {
        // A wrapped ring: the new points replace the oldest, from the start slot on.
        const int first = std::min(n, capacity - start);
        ok = WriteSlots(start, points.data(), first) &&
             WriteSlots(0, points.data() + first, n - first);
        header = LogHeader{static_cast<uint16_t>((start + n) % capacity),
                           static_cast<uint16_t>(capacity)};
    } else {
        // Not wrapped (a start slot below a full ring carries no order: points sort by time).
        const int first = std::min(n, capacity - count);
        const int rest = n - first;
        ok = WriteSlots(count, points.data(), first);
        if (rest > 0 && m_bOverWrite) {
            ok = ok && WriteSlots(0, points.data() + first, rest);
            header = LogHeader{static_cast<uint16_t>(rest), static_cast<uint16_t>(capacity)};
        } else {
            kept = first;
            header = LogHeader{0, static_cast<uint16_t>(count + first)};
        }
    }
    // The points go first, the header after: a stop in between leaves the old header, which the
    // next opening detects or reads as before.
    unsigned char bytes[kLogHeaderSize];
    EncodeLogHeader(header, bytes);
    ok = ok && std::fseek(m_pPointStream, 0, SEEK_SET) == 0 &&
         std::fwrite(bytes, 1, sizeof bytes, m_pPointStream) == sizeof bytes &&
         syncFile(m_pPointStream);
    if (!ok) {
        qWarning() << "Track log: writing" << n << "points failed:" << std::strerror(errno);
        UndoFailedAppend(LogHeader{start, count});
        m_bWriteFailed = true;
        return false;
    }
    // Memory follows only after the sync, and only with the points that were stored. The old count
    // lets the slices shed as many points as the ring overwrote.
    AddPtLstToTrkLst(TckPtList(points.begin(), points.begin() + kept), count);
    if (kept < n) {
        qWarning() << "Track log is full and overwriting is off:" << (n - kept)
                   << "points not stored";
        return false;
    }
    return true;
}

// A write the store refused may have left part of a batch behind the last record: the file is cut
// back to its records under its old header, so the next append starts at a record boundary and
// the next opening finds a consistent file.
void CTrackEx::UndoFailedAppend(const LogHeader& header)
{
    std::clearerr(m_pPointStream);
    const int fd = fileno(m_pPointStream);
    const auto length = static_cast<off_t>(kLogHeaderSize + std::size_t{header.count} * kTckPtSize);
    unsigned char bytes[kLogHeaderSize];
    EncodeLogHeader(header, bytes);
    // These calls use the descriptor directly, which fits because the stream has no buffer that
    // could hold older data. pwrite leaves the file position alone, and the stream's users seek
    // before each access anyway.
    const bool restored =
        ::ftruncate(fd, length) == 0 &&
        ::pwrite(fd, bytes, sizeof bytes, 0) == static_cast<ssize_t>(sizeof bytes) &&
        ::fdatasync(fd) == 0;
    if (!restored)
        qWarning() << "Track log: could not be put back after a failed write:"
                   << std::strerror(errno);
}

// Appends stored points to the slices, starting a new slice at the same time gap as DoSlice, then
// removes from the front what the ring has overwritten.
void CTrackEx::AddPtLstToTrkLst(const TckPtList& points, int oldCount)
{
    if (points.empty())
        return;
    const TckPt* previous = m_vecSlices.empty() || m_vecSlices.back()->GetPtList().empty()
                                ? nullptr
                                : &m_vecSlices.back()->GetPtList().back();
    // The time is copied because appending to the slice may reallocate its list and leave the
    // pointer dangling.
    int32_t previousTime = previous ? previous->lTime : 0;
    bool havePrevious = previous != nullptr;
    for (const TckPt& point : points) {
        const double gap =
            havePrevious
                ? std::fabs(static_cast<double>(point.lTime) - static_cast<double>(previousTime))
                : 0.0;
        if (m_vecSlices.empty() || gap >= s_iDiffTime)
            m_vecSlices.push_back(std::make_unique<CTrack>());
        m_vecSlices.back()->AppendPt(point, true);
        previousTime = point.lTime;
        havePrevious = true;
    }
    int excess = 0;
    const int n = static_cast<int>(points.size());
    // With oldCount 9998, 5 new points and capacity 10000 the excess is 3. If the oldest slice
    // holds 2 points, it loses both and the next slice loses 1; the emptied slice is erased below.
    if (m_bOverWrite && oldCount + n > m_usCapacity)
        excess = oldCount + n - m_usCapacity;
    for (auto& slice : m_vecSlices) {
        if (excess <= 0)
            break;
        const int take = std::min<int>(excess, static_cast<int>(slice->GetPtCount()));
        if (take > 0 && slice->DeletePoint(0, take - 1))
            excess -= take;
    }
    m_vecSlices.erase(std::remove_if(m_vecSlices.begin(), m_vecSlices.end(),
                                     [](const auto& s) { return s->GetPtCount() == 0; }),
                      m_vecSlices.end());
    int total = 0;
    for (const auto& slice : m_vecSlices)
        total += static_cast<int>(slice->GetPtList().size());
    m_iCount = std::min<int>(total, m_usCapacity);
}

// Cuts m_vecPtList, which must already be sorted by time, into slices and leaves it empty.
// Statistics are calculated once per slice rather than for each point.
void CTrackEx::DoSlice()
{
    m_vecSlices.clear();
    const std::size_t m = m_vecPtList.size();
    std::size_t begin = 0;
    // The index runs one past the last point so that the final slice is closed too; testing i == m
    // first keeps that round from reading beyond the list. An empty list gives no slices.
    for (std::size_t i = 1; i <= m; ++i) {
        const bool cut =
            i == m || std::fabs(static_cast<double>(m_vecPtList[i].lTime) -
                                static_cast<double>(m_vecPtList[i - 1].lTime)) >= s_iDiffTime;
        if (!cut)
            continue;
        auto slice = std::make_unique<CTrack>();
        for (std::size_t k = begin; k < i; ++k)
            slice->AppendPt(m_vecPtList[k], false);
        slice->Calculate(false);
        m_vecSlices.push_back(std::move(slice));
        begin = i;
    }
    m_vecPtList.clear();
}

const CTrack* CTrackEx::GetSliceTrace(int index) const
{
    if (index < 0 || index >= GetSliceNum())
        return nullptr;
    return m_vecSlices[static_cast<std::size_t>(index)].get();
}

int32_t CTrackEx::GetStartTime()
{
    return m_vecSlices.empty() ? 0 : m_vecSlices.front()->GetStartTime();
}

int32_t CTrackEx::GetEndTime()
{
    return m_vecSlices.empty() ? 0 : m_vecSlices.back()->GetEndTime();
}

// Sums the slices one by one, so the distance across a recording gap between two slices is not
// counted.
double CTrackEx::GetLength()
{
    double length = 0.0;
    for (auto& slice : m_vecSlices)
        length += slice->GetLength();
    return length;
}

// Adds the points of the last given seconds to out, keeping what it already holds. It walks back
// from the newest and stops at the first point that is too old, so it depends on time order. At
// time 1000 with 60 seconds and points at 930, 945 and 990, it collects 990 and 945, stops at 930,
// and appends 945, 990.
void CTrackEx::GetTopPtLst(TckPtList& out, int seconds) const
{
    const int64_t now = CurrentUtcSeconds();
    TckPtList recent;
    for (auto slice = m_vecSlices.rbegin(); slice != m_vecSlices.rend(); ++slice) {
        const TckPtList& points = (*slice)->GetPtList();
        for (auto p = points.rbegin(); p != points.rend(); ++p) {
            if (now - p->lTime > seconds) {
                out.insert(out.end(), recent.rbegin(), recent.rend());
                return;
            }
            recent.push_back(*p);
        }
    }
    out.insert(out.end(), recent.rbegin(), recent.rend());
}

bool CTrackEx::GetTmpTrackStart(int& start)
{
    uint16_t s = 0;
    uint16_t c = 0;
    if (!ReadHeader(s, c))
        return false;
    start = s;
    return true;
}

// Tells whether n more points would carry the write position to slot p or beyond after the ring
// has filled; passing p during the first fill does not count. With capacity 10000 and p 100, a
// count of 9990 and 120 points gives 10110 against 10100, so true. In a full ring, start 90 with
// 20 points reaches 110 directly, and start 9990 with 120 points reaches 110 after wrapping.
bool CTrackEx::IsNeedSaveAllTmpTrk(int n)
{
    CTrackMangSet* settings = CTrackMangSet::Instance();
    uint16_t s = 0;
    uint16_t c = 0;
    if (!m_pPointStream || !settings->GetTmpTkIsSaveInFull() || !ReadHeader(s, c))
        return false;
    const int p = settings->GetTmpTkStartPos();
    const int capacity = m_usCapacity;
    if (c < capacity)
        return c + n >= capacity + p;
    return (s < p && s + n >= p) || (s + n >= capacity && s + n - capacity >= p);
}

// Gathers all slices newest point first in m_vecPtList, the track's own list, for
// CTrack::SimplifyPt to work on. The list is emptied again at the end because the log's points
// belong in the slices.
void CTrackEx::SimplifyAllTrackPtAndReverse(TckPtList& out, int maxPoints)
{
    m_vecPtList.clear();
    for (auto slice = m_vecSlices.rbegin(); slice != m_vecSlices.rend(); ++slice) {
        const TckPtList& points = (*slice)->GetPtList();
        m_vecPtList.insert(m_vecPtList.end(), points.rbegin(), points.rend());
    }
    if (m_vecPtList.size() < 2) {
        // Too few points to simplify, so they are handed over as they are; what out held before is
        // discarded by the clear below.
        out.swap(m_vecPtList);
    } else {
        SetSimplifyDis(kRecoveredSimplifyMetres);
        CTrack::SimplifyPt(out, maxPoints, false);
        // The distance ends at the default, whatever was set before the call.
        SetSimplifyDis(kDefaultSimplifyMetres);
    }
    m_vecPtList.clear();
}

// Affects memory only; the files and streams stay as they are.
void CTrackEx::ClearAllSliceTrace()
{
    m_vecSlices.clear();
    m_vecPtList.clear();
    m_iCount = 0;
}

void CTrackEx::ClearSliceTrace(int index)
{
    if (index < 0 || index >= GetSliceNum())
        return;
    // The count has to be reduced before the erase, while the slice can still be asked for its
    // size. The point file is not changed here.
    m_iCount -= static_cast<int>(m_vecSlices[static_cast<std::size_t>(index)]->GetPtCount());
    m_vecSlices.erase(m_vecSlices.begin() + index);
}
