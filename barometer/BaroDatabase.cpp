#include "barometer/BaroDatabase.h"

#include "barometer/FileTime.h"
#include "platform/FileNames.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStorageInfo>

#include <algorithm>
#include <cmath>
#include <limits>
#include <string>
#include <utility>

namespace dunmere {
namespace {

constexpr const char* kTables[] = {"barometer", "tenbarometer", "minbarometer", "tenminbarometer"};
constexpr const char* kSecondTable = "barometer";

constexpr int64_t kTrimSpan = 100000;
constexpr int64_t kIdPathSpan = 10000;
constexpr int kShortWindowSeconds = 300;
constexpr int64_t kShortWindowIds = 200;
constexpr int64_t kLongWindowIds = 600;
// Gaps of the finer levels shorter than this many seconds are filled by interpolation.
constexpr int64_t kFillBelowSeconds = 5;
constexpr int kFillLevelsBelow = 10;

const char kCreateTable[] =
    "CREATE TABLE IF NOT EXISTS %1 ( \t\t\t\t\t\t  id INTEGER PRIMARY KEY AUTOINCREMENT, "
    "\t\t\t\t\t\t  time INTEGER , \t\t\t\t\t\t  pressure INTEGER, \t\t\t\t\t\t  "
    "barometerheight REAL, \t\t\t\t\t\t  longitude REAL, \t\t\t\t\t\t  latitude REAL,"
    "\t\t\t\t\t\t  altitude REAL);";
// The coarser levels are read by time ranges; without an index each read scans the level's
// table, which grows by a row every 10 s to 10 min. The seconds table is read by id instead and
// would double its size on the card with one. An extra index leaves the file readable as before.
const char kCreateTimeIndex[] = "CREATE INDEX IF NOT EXISTS %1_time ON %1(time);";
const char kInsert[] = "INSERT INTO %1(time,pressure,barometerheight,longitude,latitude,altitude) "
                       "VALUES (?,?,?,?,?,?)";
const char kSelectColumns[] = "SELECT time,pressure,barometerheight,longitude,latitude,altitude ";

// Only table names the program made go into statement text.
std::string withTable(const char* text, const char* table)
{
    std::string sql(text);
    const std::string name(table);
    for (auto at = sql.find("%1"); at != std::string::npos; at = sql.find("%1", at + name.size()))
        sql.replace(at, 2, name);
    return sql;
}

bool isConnectionFault(int rc)
{
    const int primary = rc & 0xff;
    return primary == SQLITE_CORRUPT || primary == SQLITE_NOTADB || primary == SQLITE_IOERR;
}

// A REAL column as the record's float; values beyond float's range saturate.
float narrow(double value)
{
    constexpr double top = std::numeric_limits<float>::max();
    if (std::isnan(value))
        return std::numeric_limits<float>::quiet_NaN();
    return static_cast<float>(std::clamp(value, -top, top));
}

BAROMETER_DATA sampleAt(const SqliteStatement& row)
{
    BAROMETER_DATA sample{};
    sample.time = row.int64At(0);
    sample.pressure = row.int32At(1);
    sample.barometerheight = narrow(row.doubleAt(2));
    sample.longitude = row.doubleAt(3);
    sample.latitude = row.doubleAt(4);
    sample.altitude = narrow(row.doubleAt(5));
    return sample;
}

// Records between two rows less than kFillBelowSeconds apart, evenly spaced, with the pressure
// and height interpolated and no position.
void fillGap(const BAROMETER_DATA& previous, const BAROMETER_DATA& current, int level,
             SampleRecords& out)
{
    const int64_t n = timeDistance(current.time, previous.time) / level;
    if (n * level >= kFillBelowSeconds || n <= 1)
        return;
    const int64_t pressureStep = (static_cast<int64_t>(current.pressure) - previous.pressure) / n;
    const float heightStep =
        (current.barometerheight - previous.barometerheight) / static_cast<float>(n);
    for (int64_t i = 1; i < n; ++i) {
        BAROMETER_DATA filled{};
        filled.time = addSeconds(previous.time, i * level);
        filled.pressure = static_cast<int32_t>(previous.pressure + i * pressureStep);
        filled.barometerheight = previous.barometerheight + static_cast<float>(i) * heightStep;
        out.push_back(filled);
    }
}

// Lists rows read in rising time from the start up to the first row at or after the end, which
// is kept as the range's bound; short gaps of the finer levels are filled.
class RangeList
{
public:
    RangeList(int64_t start, int64_t end, int level, SampleRecords& out)
        : m_start(start), m_end(end), m_level(level), m_out(out)
    {}

    // False once the row bounding the range has been added.
    bool add(const BAROMETER_DATA& row)
    {
        if (row.time >= m_end) {
            m_out.push_back(row); // bounds the range; never filled towards
            return false;
        }
        if (row.time >= m_start) {
            if (m_havePrevious && m_level < kFillLevelsBelow)
                fillGap(m_previous, row, m_level, m_out);
            m_out.push_back(row);
        }
        m_previous = row;
        m_havePrevious = true;
        return true;
    }

private:
    const int64_t m_start;
    const int64_t m_end;
    const int m_level;
    SampleRecords& m_out;
    bool m_havePrevious = false;
    BAROMETER_DATA m_previous{};
};

int64_t saturatingAdd(int64_t a, int64_t b)
{
    int64_t sum = 0;
    if (__builtin_add_overflow(a, b, &sum))
        return b > 0 ? std::numeric_limits<int64_t>::max() : std::numeric_limits<int64_t>::min();
    return sum;
}

std::size_t tableIndexOfLevel(int level)
{
    switch (level) {
    case 10:
        return 1;
    case 60:
        return 2;
    case 600:
        return 3;
    default:
        return 0;
    }
}

} // namespace

const char* tableOfLevel(int level)
{
    return kTables[tableIndexOfLevel(level)];
}

BaroDatabase::BaroDatabase(QString path) : m_path(std::move(path)) {}

BaroDatabase::~BaroDatabase()
{
    close();
}

BaroDatabase::OpenResult BaroDatabase::openOrSetAside(int busyWaitMs)
{
    OpenResult result;
    const int rc = openCode(busyWaitMs);
    if (rc == SQLITE_OK) {
        if (isReadOnly()) {
            qWarning("barometer: %s can only be read; samples are not stored", qPrintable(m_path));
            result.outcome = OpenOutcome::ReadOnly;
        }
        return result;
    }
    result.reason = QString::fromUtf8(sqlite3_errstr(rc));
    const int primary = rc & 0xff;
    // Tables missing from a file that can only be read cannot be made: no fault of the file.
    if (primary == SQLITE_READONLY) {
        qWarning("barometer: %s can only be read (%s); samples are not stored", qPrintable(m_path),
                 sqlite3_errstr(rc));
        result.outcome = OpenOutcome::ReadOnly;
        return result;
    }
    if (primary == SQLITE_BUSY || primary == SQLITE_LOCKED) {
        qWarning("barometer: %s is locked by another program; opening it again later",
                 qPrintable(m_path));
        result.outcome = OpenOutcome::Locked;
        return result;
    }
    if (isStoreFull(rc)) {
        qWarning("barometer: no room on the store for %s (%s); opening it again later",
                 qPrintable(m_path), sqlite3_errstr(rc));
        result.outcome = OpenOutcome::Full;
        return result;
    }
    // A missing folder is no fault of the file either: it stays as it is.
    if (!QFileInfo(m_path).exists()) {
        qWarning("barometer: %s does not open (%s); running without a database", qPrintable(m_path),
                 sqlite3_errstr(rc));
        result.outcome = OpenOutcome::Failed;
        return result;
    }
    result.asidePath = setAside();
    if (result.asidePath.isEmpty()) {
        qWarning("barometer: %s does not open (%s) and cannot be moved aside; running without "
                 "a database",
                 qPrintable(m_path), sqlite3_errstr(rc));
        result.outcome = OpenOutcome::Failed;
        return result;
    }
    qWarning("barometer: %s does not open (%s); moved aside to %s, starting a new one",
             qPrintable(m_path), sqlite3_errstr(rc), qPrintable(result.asidePath));
    result.outcome =
        openCode(busyWaitMs) == SQLITE_OK ? OpenOutcome::SetAside : OpenOutcome::Failed;
    return result;
}

// A full store is no fault of the file. Without room even a file in write-ahead-log mode cannot
// be read: its shared index cannot be sized.
bool BaroDatabase::isStoreFull(int rc) const
{
    const int primary = rc & 0xff;
    if (primary == SQLITE_FULL || rc == SQLITE_IOERR_SHMSIZE)
        return true;
    const QStorageInfo store(QFileInfo(m_path).path());
    return primary == SQLITE_IOERR && store.isValid() && store.bytesAvailable() == 0;
}

void BaroDatabase::noteWrite(int rc)
{
    const int primary = rc & 0xff;
    if (rc == SQLITE_OK || rc == SQLITE_DONE)
        m_writeFault = WriteFault::None;
    else if (primary == SQLITE_BUSY || primary == SQLITE_LOCKED)
        m_writeFault = WriteFault::Locked;
    // A file renamed or deleted while open refuses writes too, yet is no read-only file.
    else if (primary == SQLITE_READONLY && rc != SQLITE_READONLY_DBMOVED)
        m_writeFault = WriteFault::ReadOnly;
    else if (isStoreFull(rc))
        m_writeFault = WriteFault::Full;
    else
        m_writeFault = WriteFault::None;
}

// The history is the user's: the file goes to a dated name beside it, together with its
// journal or write-ahead log, which must not be replayed into the new file.
QString BaroDatabase::setAside() const
{
    const QString aside = platform::keptAsideName(m_path);
    if (aside.isEmpty() || !QDir().rename(m_path, aside))
        return QString();
    for (const char* suffix : {"-journal", "-wal", "-shm"}) {
        const QString companion = m_path + QLatin1String(suffix);
        if (QFileInfo(companion).exists() &&
            !QDir().rename(companion, aside + QLatin1String(suffix)))
            QFile::remove(companion);
    }
    return aside;
}

bool BaroDatabase::isReadOnly() const
{
    // SQLite opens a file it may not write for reading only.
    return m_db && sqlite3_db_readonly(m_db, "main") == 1;
}

bool BaroDatabase::open()
{
    return openCode(kBusyWaitMs) == SQLITE_OK;
}

int BaroDatabase::openCode(int busyWaitMs)
{
    close();
    const QByteArray path = QFile::encodeName(m_path);
    // No per-call mutex: the connection is only ever used under the sampler's state lock.
    int rc =
        sqlite3_open_v2(path.constData(), &m_db,
                        SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX, nullptr);
    if (rc == SQLITE_OK) {
        // Another program reading the file briefly is waited for, not taken for damage.
        sqlite3_busy_timeout(m_db, busyWaitMs);
        sqlite3_extended_result_codes(m_db, 1);
        rc = integrityCode();
    }
    if (rc == SQLITE_OK)
        rc = useWriteAheadLog();
    if (rc == SQLITE_OK)
        rc = createTables();
    if (rc != SQLITE_OK)
        close();
    return rc;
}

// With a write-ahead log a pass's commit syncs one file once instead of the journal, its folder
// and the database (four syncs), and the chart's reads never wait for a commit in progress.
// Where the log cannot be used (no shared memory) the rollback journal stays.
int BaroDatabase::useWriteAheadLog()
{
    SqliteStatement mode(m_db, "PRAGMA journal_mode=WAL");
    const int rc = mode.isValid() ? mode.step() : preparationFault();
    const int primary = rc & 0xff;
    if (rc == SQLITE_ROW || !(isConnectionFault(rc) || primary == SQLITE_BUSY))
        return SQLITE_OK;
    return rc;
}

// A file from elsewhere may be damaged beyond its first page; such a file counts as one that
// does not open. A lock held by another program is told apart from damage.
int BaroDatabase::integrityCode()
{
    SqliteStatement check(m_db, "PRAGMA quick_check");
    if (!check.isValid())
        return preparationFault();
    const int rc = check.step();
    if (rc != SQLITE_ROW)
        return rc == SQLITE_DONE ? SQLITE_CORRUPT : rc;
    const auto* text = reinterpret_cast<const char*>(check.textAt(0));
    return text && std::string(text) == "ok" ? SQLITE_OK : SQLITE_CORRUPT;
}

int BaroDatabase::createTables()
{
    for (std::size_t i = 0; i < m_inserts.size(); ++i) {
        int rc = execCode(withTable(kCreateTable, kTables[i]).c_str());
        if (rc == SQLITE_OK && i > 0)
            rc = execCode(withTable(kCreateTimeIndex, kTables[i]).c_str());
        if (rc != SQLITE_OK)
            return rc;
        m_inserts[i] = SqliteStatement(m_db, withTable(kInsert, kTables[i]).c_str());
        if (!m_inserts[i].isValid())
            return preparationFault();
    }
    return SQLITE_OK;
}

void BaroDatabase::close()
{
    m_secondsOrder = TimeOrder{};
    for (SqliteStatement& insert : m_inserts)
        insert = SqliteStatement();
    m_statements.clear();
    if (m_db) {
        sqlite3_close(m_db);
        m_db = nullptr;
    }
}

SqliteStatement& BaroDatabase::prepared(const std::string& sql)
{
    auto found = m_statements.find(sql);
    if (found == m_statements.end())
        found = m_statements.emplace(sql, SqliteStatement(m_db, sql.c_str())).first;
    return found->second.reset();
}

// Preparing reads the schema, so a lock or damage can show there first.
int BaroDatabase::preparationFault() const
{
    const int rc = sqlite3_errcode(m_db);
    return rc != SQLITE_OK ? rc : SQLITE_ERROR;
}

bool BaroDatabase::exec(const char* sql)
{
    return execCode(sql) == SQLITE_OK;
}

int BaroDatabase::execCode(const char* sql)
{
    return m_db ? sqlite3_exec(m_db, sql, nullptr, nullptr, nullptr) : SQLITE_MISUSE;
}

void BaroDatabase::begin()
{
    if (m_db)
        prepared("BEGIN").run();
}

bool BaroDatabase::commit()
{
    // A connection reopened after a fault has no group open any more.
    if (!m_db || sqlite3_get_autocommit(m_db) != 0)
        return true;
    const bool committed = prepared("COMMIT").run();
    // A commit after an insert that failed must not hide why it failed.
    if (!committed)
        noteWrite(sqlite3_extended_errcode(m_db));
    return committed;
}

bool BaroDatabase::insert(int level, const BAROMETER_DATA& sample)
{
    if (!m_db)
        return false;
    SqliteStatement& insert = m_inserts[tableIndexOfLevel(level)];
    insert.reset()
        .bind(1, sample.time)
        .bind(2, static_cast<int64_t>(sample.pressure))
        .bind(3, static_cast<double>(sample.barometerheight))
        .bind(4, sample.longitude)
        .bind(5, sample.latitude)
        .bind(6, static_cast<double>(sample.altitude));
    const int rc = insert.step();
    insert.reset();
    noteWrite(rc);
    if (rc == SQLITE_DONE)
        return true;
    if (isConnectionFault(rc)) {
        qWarning("barometer: storing failed (%s), reopening the database", sqlite3_errstr(rc));
        close();
        open();
    }
    return false;
}

bool BaroDatabase::firstId(const char* table, int64_t& id, bool& ran)
{
    SqliteStatement& query =
        prepared(withTable("SELECT id FROM %1 WHERE id>=0 ORDER BY id LIMIT 1", table));
    const StatementReset queryReset{query};
    const int rc = query.step();
    ran = rc == SQLITE_ROW || rc == SQLITE_DONE;
    if (rc != SQLITE_ROW)
        return false;
    id = query.int64At(0);
    return true;
}

int64_t BaroDatabase::largestId(const char* table)
{
    SqliteStatement& query =
        prepared(withTable("SELECT id FROM %1 WHERE id>=0 ORDER BY id DESC LIMIT 1", table));
    const StatementReset queryReset{query};
    return query.step() == SQLITE_ROW ? query.int64At(0) : 0;
}

int64_t BaroDatabase::idSpan(const char* table)
{
    int64_t first = 0;
    bool ran = false;
    firstId(table, first, ran);
    return largestId(table) - first;
}

int64_t BaroDatabase::newestTime()
{
    SqliteStatement& query = prepared("SELECT time FROM barometer ORDER BY id DESC LIMIT 1");
    const StatementReset queryReset{query};
    return query.step() == SQLITE_ROW ? query.int64At(0) : 0;
}

BaroDatabase::IdRow BaroDatabase::firstRowFrom(const char* table, int64_t id)
{
    IdRow row;
    SqliteStatement& query =
        prepared(withTable("SELECT id,time FROM %1 WHERE id>=? ORDER BY id LIMIT 1", table));
    const StatementReset queryReset{query};
    query.bind(1, id);
    const int rc = query.step();
    row.ran = rc == SQLITE_ROW || rc == SQLITE_DONE;
    row.found = rc == SQLITE_ROW;
    if (row.found) {
        row.id = query.int64At(0);
        row.time = query.int64At(1);
    }
    return row;
}

bool BaroDatabase::deleteBelow(const char* table, int64_t id)
{
    SqliteStatement& remove = prepared(withTable("DELETE FROM %1 WHERE id<?", table));
    const StatementReset removeReset{remove};
    return remove.bind(1, id).run();
}

bool BaroDatabase::deleteUpTo(const char* table, int64_t id)
{
    SqliteStatement& remove = prepared(withTable("DELETE FROM %1 WHERE id<=?", table));
    const StatementReset removeReset{remove};
    return remove.bind(1, id).run();
}

bool BaroDatabase::clear()
{
    m_secondsOrder = TimeOrder{};
    bool all = m_db != nullptr;
    for (const char* table : kTables)
        all = exec(withTable("DELETE FROM %1", table).c_str()) && all;
    return all;
}

int BaroDatabase::trim(int count)
{
    if (!m_db || idSpan(kSecondTable) < kTrimSpan)
        return 0;
    int64_t first = 0;
    bool ran = false;
    firstId(kSecondTable, first, ran);
    int result = deleteBelow(kSecondTable, saturatingAdd(first, count)) ? 1 : 0;
    const IdRow oldest = firstRowFrom(kSecondTable, 0);
    const int64_t cut = oldest.found ? oldest.time : 0;
    if (cut <= 0)
        return result;
    int64_t step = static_cast<int64_t>(count) * 128 / 600;
    for (std::size_t i = 1; i < std::size(kTables); ++i) {
        if (i > 1)
            step /= 4;
        bool tableRan = false;
        const bool found = firstId(kTables[i], first, tableRan);
        if (tableRan && !found)
            return result;
        trimCoarse(kTables[i], step, cut, first, result);
    }
    return result;
}

// Halving search near the table's start for the last id older than cut, then deletes up to it.
void BaroDatabase::trimCoarse(const char* table, int64_t step, int64_t cut, int64_t& first,
                              int& result)
{
    int64_t probe = saturatingAdd(first, step / 2);
    int64_t half = step;
    IdRow row = firstRowFrom(table, probe);
    if (!row.ran)
        return;
    result = 1;
    auto removeUpTo = [&](int64_t id) {
        if (id >= first && deleteUpTo(table, id))
            result = 1;
    };
    for (;;) {
        half /= 2;
        if (!row.found) {
            if (half <= 1)
                return;
            row = firstRowFrom(table, probe);
        } else if (row.time < cut) {
            if (half <= 1)
                return removeUpTo(probe);
            probe = saturatingAdd(probe, half / 2);
            row = firstRowFrom(table, probe);
        } else if (row.time == cut) {
            return removeUpTo(probe - 1);
        } else {
            if (half <= 1)
                return removeUpTo(probe - 1);
            probe = saturatingAdd(probe, -(half / 2));
            row = firstRowFrom(table, probe);
        }
        if (!row.ran)
            return;
    }
}

void BaroDatabase::readRows(SqliteStatement& query, int64_t start, int64_t end, int level,
                            SampleRecords& out)
{
    RangeList list(start, end, level, out);
    while (query.step() == SQLITE_ROW && list.add(sampleAt(query))) {
    }
}

bool BaroDatabase::queryByTime(int64_t start, int64_t end, int level, SampleRecords& out)
{
    if (!m_db)
        return false;
    if (level == 1 && queryById(start, end, out) == 1)
        return true;
    // No upper bound: the read stops at the first row at or after the end, which it keeps.
    SqliteStatement& query = prepared(
        (kSelectColumns + withTable("from %1 WHERE time>=? ORDER BY time", tableOfLevel(level)))
            .c_str());
    const StatementReset queryReset{query};
    if (!query.isValid())
        return false;
    query.bind(1, start);
    readRows(query, start, end, level, out);
    return true;
}

int BaroDatabase::queryById(int64_t start, int64_t end, SampleRecords& out)
{
    if (!m_db)
        return 0;
    int64_t first = 0;
    bool ran = false;
    firstId(kSecondTable, first, ran);
    const int64_t largest = largestId(kSecondTable);
    const int64_t span = largest - first;
    if (span < kIdPathSpan)
        return 0;
    // Rows stored while the clock was set ahead lie among the ones stored after it was put
    // right: the range's rows are then no longer one stretch of ids.
    if (!secondsInTimeOrder(first, largest))
        return 0;
    int64_t probe = 0;
    if (!searchInside(first, span, start, end, probe))
        return 0;
    const int64_t rangeSeconds = timeDistance(start, end);
    // Wherever in the range the search stops, a window of the range's length on either side
    // reaches both of its ends (one row a second at most).
    const int64_t window =
        std::max(rangeSeconds <= kShortWindowSeconds ? kShortWindowIds : kLongWindowIds,
                 rangeSeconds + kFillBelowSeconds);
    // The window reaches the largest id, so the newest sample is served too.
    const int64_t lower = std::max<int64_t>(probe - window, 0);
    const int64_t upper = probe > largest - window ? largest : probe + window;
    // Where ids are missing the window spans fewer rows than ids: it must be seen to begin
    // before the start (or at the first row) and to reach the end (or the largest id).
    const IdRow lowest = firstRowFrom(kSecondTable, lower);
    if (lower > first && !(lowest.found && lowest.time < start))
        return 0;
    SampleRecords rows;
    if (!readWindow(lower, upper, start, end, rows) && upper < largest)
        return 0;
    RangeList list(start, end, 1, out);
    for (const BAROMETER_DATA& sample : rows) {
        if (!list.add(sample))
            break;
    }
    return 1;
}

bool BaroDatabase::searchInside(int64_t first, int64_t span, int64_t start, int64_t end,
                                int64_t& probe)
{
    probe = first + span / 2;
    int64_t half = span;
    IdRow row = firstRowFrom(kSecondTable, probe);
    if (!row.ran)
        return false;
    for (;;) {
        half /= 2;
        if (half <= 1)
            return true;
        if (row.found) {
            if (row.time < start)
                probe += half / 2;
            else if (row.time > end)
                probe -= half / 2;
            else
                return true;
        }
        row = firstRowFrom(kSecondTable, probe);
        if (!row.ran)
            return true;
    }
}

bool BaroDatabase::readWindow(int64_t lower, int64_t upper, int64_t start, int64_t end,
                              SampleRecords& rows)
{
    // Rows older than the start are only read as the neighbour of a filled gap, and a gap is
    // only filled when shorter than kFillBelowSeconds; as time follows id, the older ones are
    // left in the table instead of being handed out and dropped.
    SqliteStatement& query =
        prepared((std::string(kSelectColumns) + "from barometer WHERE id>=? and id<=? and time>? "
                                                "ORDER BY id"));
    const StatementReset queryReset{query};
    query.bind(1, lower).bind(2, upper).bind(
        3, saturatingAdd(start, -kFillBelowSeconds * kTicksPerSecond));
    while (query.step() == SQLITE_ROW) {
        rows.push_back(sampleAt(query));
        if (rows.back().time >= end)
            return true;
    }
    return false;
}

bool BaroDatabase::hasIdBelowZero(const char* table)
{
    SqliteStatement& query = prepared(withTable("SELECT id FROM %1 WHERE id<0 LIMIT 1", table));
    const StatementReset queryReset{query};
    return query.step() != SQLITE_DONE;
}

bool BaroDatabase::secondsInTimeOrder(int64_t first, int64_t largest)
{
    // The id search starts at id 0; rows below it (a file from elsewhere) are left to the time
    // query.
    if (hasIdBelowZero(kSecondTable))
        return false;
    // Rows gone from the end, or every row read before gone: the table is read afresh.
    if (largest < m_secondsOrder.checkedTo || first > m_secondsOrder.checkedTo)
        m_secondsOrder = TimeOrder{};
    SqliteStatement& query =
        prepared(withTable("SELECT id,time FROM %1 WHERE id>? ORDER BY id", kSecondTable));
    const StatementReset queryReset{query};
    query.bind(1, m_secondsOrder.checkedTo);
    int rc = SQLITE_ROW;
    while ((rc = query.step()) == SQLITE_ROW) {
        const int64_t id = query.int64At(0);
        const int64_t time = query.int64At(1);
        if (m_secondsOrder.seen && time < m_secondsOrder.lastTime)
            m_secondsOrder.lastDescent = id;
        m_secondsOrder.seen = true;
        m_secondsOrder.checkedTo = id;
        m_secondsOrder.lastTime = time;
    }
    if (rc != SQLITE_DONE) {
        m_secondsOrder = TimeOrder{};
        return false;
    }
    // A step back whose earlier row has been trimmed away no longer breaks the order.
    return m_secondsOrder.lastDescent <= first;
}

} // namespace dunmere
