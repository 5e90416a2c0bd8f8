/*
 * Keeps the user's waypoints as heap records in one list and mirrors that list in a single file.
 * Init sets the folder and loads the file, so it has to run before the first change; after that an
 * add, an update or a single removal alters the list first and then has WriteFile write header and
 * records anew. Ids come from one running counter on load and on add, so those stored in the file
 * are ignored. The list owns its records: a pointer taken from it ends with its record, with a new
 * Init or with ReleaseInstance. Nothing here locks.
 */
#include "framework/mapview/CUserWayPointManager.h"

#include "platform/Clock.h"
#include "platform/SaveFile.h"
#include "tracks/TrackHelpers.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QtEndian>

#include <algorithm>
#include <cstring>

CUserWayPointManager* CUserWayPointManager::m_pInstance = nullptr;

namespace {

constexpr qint64 kRecordSize = sizeof(StUserWayPoint);

// A stored name: the 64-byte field up to its zero byte.
QByteArray boundedName(const char* field)
{
    return QByteArray(field, static_cast<qsizetype>(strnlen(field, StUserWayPoint::kNameSize)));
}

// A wanted name, read one byte past the field so that a longer name never equals a full field.
QByteArray wantedName(const char* name)
{
    return QByteArray(name, static_cast<qsizetype>(strnlen(name, StUserWayPoint::kNameSize + 1)));
}

// Packs the day so that month and day get a byte each: day 5 of month 3 gives 0x0305 in the low
// half, with the year in the high half. ReadFile does not check it.
uint32_t localDateWord()
{
    const QDate date =
        QDateTime::fromMSecsSinceEpoch(platform::Clock::nowMSecs()).toLocalTime().date();
    return static_cast<uint32_t>(date.year()) << 16 | static_cast<uint32_t>(date.month()) << 8 |
           static_cast<uint32_t>(date.day());
}

QByteArray headerBytes(int count)
{
    // Zero-filled first, so bytes 14 to 255 need no write of their own.
    QByteArray bytes(StWayPointFileHeader::kSize, '\0');
    auto* out = reinterpret_cast<uchar*>(bytes.data());
    qToLittleEndian<uint32_t>(localDateWord(), out);
    // For two records this is 256 + 2 * 448 = 1152. ReadFile refuses a file whose real length
    // differs from it.
    qToLittleEndian<uint32_t>(
        static_cast<uint32_t>(StWayPointFileHeader::kSize + kRecordSize * count), out + 4);
    qToLittleEndian<uint16_t>(static_cast<uint16_t>(kRecordSize), out + 8);
    qToLittleEndian<uint16_t>(static_cast<uint16_t>(count), out + 10);
    qToLittleEndian<uint16_t>(StWayPointFileHeader::kSize, out + 12);
    return bytes;
}

// Needs at least 14 readable bytes; ReadFile has read the full 256 before it calls.
StWayPointFileHeader parseHeader(const uchar* in)
{
    StWayPointFileHeader header;
    header.date = qFromLittleEndian<uint32_t>(in);
    header.fileSize = qFromLittleEndian<uint32_t>(in + 4);
    header.recordSize = qFromLittleEndian<uint16_t>(in + 8);
    header.count = qFromLittleEndian<uint16_t>(in + 10);
    header.headerSize = qFromLittleEndian<uint16_t>(in + 12);
    return header;
}

// The record as stored: its bytes, the id little-endian.
void recordBytes(const StUserWayPoint& point, char* out)
{
    std::memcpy(out, &point, kRecordSize);
    qToLittleEndian<uint32_t>(point.id, out);
}

} // namespace

// Built on first use. After ReleaseInstance the next call makes a new store with no folder and ids
// from 0, so Init is needed again.
CUserWayPointManager* CUserWayPointManager::GetInstance()
{
    if (!m_pInstance)
        m_pInstance = new CUserWayPointManager;
    return m_pInstance;
}

void CUserWayPointManager::ReleaseInstance()
{
    delete m_pInstance;
    m_pInstance = nullptr;
}

CUserWayPointManager::~CUserWayPointManager()
{
    ClearVec();
}

bool CUserWayPointManager::Init(const QString& folder)
{
    QDir().mkpath(folder);
    m_folder = folder;
    // Without this a second Init would append the file to the old list. m_nextId runs on, so the
    // reloaded points get fresh ids.
    ClearVec();
    m_list.reserve(1000);
    // The result is dropped on purpose: a missing or refused file means an empty start.
    ReadFile();
    if (m_list.size() >= kBufferThreshold)
        AllocBuffer();
    return true;
}

int CUserWayPointManager::GetCount() const
{
    return static_cast<int>(m_list.size());
}

std::vector<StUserWayPoint*>* CUserWayPointManager::GetList()
{
    return &m_list;
}

bool CUserWayPointManager::Add(const StUserWayPoint& point)
{
    if (m_list.size() >= kMaxCount)
        return false;
    // Tested before the push, so the 501st point is the first to bring the buffer when a list
    // grows by Add, while Init allocates it from 500 loaded points.
    if (m_list.size() >= kBufferThreshold)
        AllocBuffer();
    // The list keeps its own copy, so the caller's record may go away after the call; the id it
    // carried is replaced.
    auto* copy = new StUserWayPoint(point);
    copy->id = m_nextId++;
    m_list.push_back(copy);
    AddPoi();
    // False from here leaves the new point in the list, unlike the false for a full list, where
    // nothing was added.
    return WriteFile();
}

bool CUserWayPointManager::Delete(const StUserWayPoint* point)
{
    // Compares addresses, not contents: an equal copy of a record is not found.
    const auto found = std::find(m_list.begin(), m_list.end(), point);
    return found != m_list.end() && RemoveAt(static_cast<std::size_t>(found - m_list.begin()));
}

bool CUserWayPointManager::Delete(int id)
{
    const auto found = std::find_if(m_list.begin(), m_list.end(), [id](const StUserWayPoint* p) {
        return p->id == static_cast<uint32_t>(id);
    });
    return found != m_list.end() && RemoveAt(static_cast<std::size_t>(found - m_list.begin()));
}

bool CUserWayPointManager::Delete(const char* name)
{
    if (!name)
        return false;
    const QByteArray wanted = wantedName(name);
    // The first match in list order goes; further points of the same name stay.
    const auto found =
        std::find_if(m_list.begin(), m_list.end(),
                     [&wanted](const StUserWayPoint* p) { return boundedName(p->name) == wanted; });
    return found != m_list.end() && RemoveAt(static_cast<std::size_t>(found - m_list.begin()));
}

// The index must lie inside the list, which the three Delete methods ensure by searching first.
// The record is freed by hand because erase drops only the pointer.
bool CUserWayPointManager::RemoveAt(std::size_t index)
{
    delete m_list[index];
    m_list.erase(m_list.begin() + static_cast<std::ptrdiff_t>(index));
    DelPoi();
    return WriteFile();
}

bool CUserWayPointManager::Update(const StUserWayPoint* point, const StUserWayPoint& value)
{
    const auto found = std::find(m_list.begin(), m_list.end(), point);
    if (found == m_list.end())
        return false;
    **found = value;
    return WriteFile();
}

bool CUserWayPointManager::DeleteAll()
{
    ClearVec();
    ClearAllPoi();
    // Tells whether a file was removed, so it is false when there was none; the list is empty
    // either way.
    return QFile::remove(filePath());
}

bool CUserWayPointManager::IsExists(const char* name) const
{
    if (!name)
        return false;
    const QByteArray wanted = wantedName(name);
    return std::any_of(m_list.begin(), m_list.end(), [&wanted](const StUserWayPoint* p) {
        return boundedName(p->name) == wanted;
    });
}

bool CUserWayPointManager::IsExists(const QString& name) const
{
    char bytes[StUserWayPoint::kNameSize + 1] = {};
    WcharToChar(bytes, reinterpret_cast<const char16_t*>(name.utf16()), StUserWayPoint::kNameSize);
    return IsExists(bytes);
}

QString CUserWayPointManager::filePath() const
{
    return m_folder + QLatin1Char('/') + QLatin1String(kFileName);
}

bool CUserWayPointManager::ReadFile()
{
    QFile file(filePath());
    if (!file.open(QIODevice::ReadOnly))
        return false;
    const qint64 length = file.size();
    if (length < StWayPointFileHeader::kSize)
        return false;
    const QByteArray head = file.read(StWayPointFileHeader::kSize);
    if (head.size() != StWayPointFileHeader::kSize)
        return false;
    const StWayPointFileHeader header =
        parseHeader(reinterpret_cast<const uchar*>(head.constData()));
    // A file cut short or grown is refused as a whole, before the first record reaches the list.
    if (length != static_cast<qint64>(header.fileSize))
        return false;
    // Only whole records that the file holds, however many the header promises.
    const qint64 whole = (length - StWayPointFileHeader::kSize) / kRecordSize;
    // With a length of 1252 whole is 996 / 448 = 2, and the last 100 bytes are left unread.
    const qint64 count = std::min<qint64>({header.count, kMaxCount, whole});
    for (qint64 i = 0; i < count; ++i) {
        auto point = std::make_unique<StUserWayPoint>();
        if (file.read(reinterpret_cast<char*>(point.get()), kRecordSize) != kRecordSize)
            break;
        // Ids follow file order, so they hold for one load only: if 1 is deleted from 0, 1, 2, a
        // fresh start numbers the two left 0 and 1.
        point->id = m_nextId++;
        m_list.push_back(point.release());
    }
    return true;
}

bool CUserWayPointManager::WriteFile()
{
    QDir().mkpath(m_folder);
    // An empty store is shown by having no file, not by a header with count 0.
    if (m_list.empty()) {
        QFile::remove(filePath());
        return true;
    }
    platform::SaveFile file(filePath());
    // Unbuffered: a short write (disk full, size limit) shows in the count write returns.
    if (!file.open(QIODevice::WriteOnly | QIODevice::Unbuffered))
        return false;
    const int count = static_cast<int>(m_list.size());
    // Once one write falls short, written stays false and the && skips the writes after it.
    bool written = file.write(headerBytes(count)) == StWayPointFileHeader::kSize;
    char single[kRecordSize];
    int held = 0;
    for (const StUserWayPoint* point : m_list) {
        // Without the buffer each record is a write of its own. With it 150 records go out as one
        // block of 67200 bytes; 500 records make three such blocks, and the 50 left over are
        // written after the loop.
        if (!m_buffer) {
            recordBytes(*point, single);
            written = written && file.write(single, kRecordSize) == kRecordSize;
            continue;
        }
        recordBytes(*point, m_buffer.get() + held * kRecordSize);
        if (++held == kBufferRecords) {
            written = written && file.write(m_buffer.get(), m_bufferSize) == m_bufferSize;
            held = 0;
        }
    }
    if (held > 0)
        written = written && file.write(m_buffer.get(), held * kRecordSize) == held * kRecordSize;
    if (!written) {
        // Cancelled instead of committed, so the incomplete temporary file does not take the old
        // file's place.
        file.cancelWriting();
        return false;
    }
    return file.commit();
}

bool CUserWayPointManager::ClearVec()
{
    for (StUserWayPoint* point : m_list)
        delete point;
    m_list.clear();
    return true;
}

// Allocated once and kept even if the list shrinks below the threshold, since WriteFile looks only
// at whether m_buffer exists.
bool CUserWayPointManager::AllocBuffer()
{
    if (!m_buffer)
        m_buffer = std::make_unique<char[]>(static_cast<std::size_t>(m_bufferSize));
    return m_buffer != nullptr;
}
