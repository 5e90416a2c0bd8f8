#pragma once

#include "barometer/Barometer.h"
#include "barometer/SqliteStatement.h"

#include <QString>

#include <sqlite3.h>

#include <array>
#include <cstdint>
#include <string>
#include <unordered_map>
#include <vector>

namespace dunmere {

// The sample tables, one per time level in seconds; any other level names the 1 s table.
constexpr int kLevels[] = {1, 10, 60, 600};
const char* tableOfLevel(int level);

using SampleRecords = std::vector<BAROMETER_DATA>;

// "barometer.db": four tables of the same shape, one per level, rows appended in rising time
// so that id order is time order, except after a clock set ahead and put right (see
// queryById). Every time here is UTC. One connection, used by one thread at a time (the
// sampler's state lock).
class BaroDatabase
{
public:
    static constexpr int kBusyWaitMs = 2000;

    explicit BaroDatabase(QString path);
    ~BaroDatabase();
    BaroDatabase(const BaroDatabase&) = delete;
    BaroDatabase& operator=(const BaroDatabase&) = delete;

    enum class OpenOutcome
    {
        Opened,
        SetAside, // the old file was damaged or unreadable: kept under asidePath, a new one opened
        Locked,   // another program holds the file: left alone, closed, to be opened again later
        Failed,   // closed; the file (if any) stays as it was
        Full,     // the store has no room: left as it is; closed when it did not open
        ReadOnly, // the file can only be read: left as it is, open for reading when it opened
    };
    struct OpenResult
    {
        OpenOutcome outcome = OpenOutcome::Opened;
        QString asidePath;
        QString reason; // the database library's words for the first failure
    };

    // Opens the file and creates the tables. A file that is damaged or cannot be read is never
    // deleted: it is renamed "<file>.<yyyyMMdd-HHmmss>.bad" with its journal or log and a new
    // one is created. A locked one, one on a full store or one that can only be read stays as
    // it is.
    // busyWaitMs is how long a lock held by another program is waited for.
    OpenResult openOrSetAside(int busyWaitMs = kBusyWaitMs);
    // Opens the file and creates the tables; false leaves the database closed.
    bool open();
    void close();
    bool isOpen() const { return m_db != nullptr; }
    // Open, but the file can only be read: every write fails.
    bool isReadOnly() const;
    // Why the last insert or commit failed, where the file is not at fault.
    enum class WriteFault
    {
        None,
        Full,     // no room on the store
        Locked,   // another program holds the file
        ReadOnly, // the file can only be read
    };
    WriteFault writeFault() const { return m_writeFault; }

    // Groups the writes that follow into one commit (one sync of the file instead of one per
    // statement); commit ends the group.
    void begin();
    bool commit();

    // Stores one sample. A damaged or unreadable file closes and reopens the connection; the
    // sample is lost then.
    bool insert(int level, const BAROMETER_DATA& sample);
    // Drops the oldest count ids of the 1 s table once it spans 100000 ids, and the rows of the
    // coarser tables older than its new first row. 1 when any step ran.
    int trim(int count);
    bool clear();

    // Largest id minus smallest (ids from 0 up); 0 for an empty table or no database.
    int64_t idSpan(const char* table);
    // Time of the newest row of the 1 s table; 0 when there is none.
    int64_t newestTime();

    // Rows of a level from start up to (not including) end; short gaps of the 1 s level are
    // filled. The first row at or after end, when one is read, ends the list. The 1 s level takes
    // the id path first when the table is large. False when no query ran.
    bool queryByTime(int64_t start, int64_t end, int level, SampleRecords& out);
    // The id path of the 1 s table: a halving search for a row inside the range, then a window
    // of ids around it, at least the range's length on either side. 0 (the time query answers)
    // when the table spans fewer than 10000 ids, the search cannot run, the table's times do not
    // rise with its ids (rows stored while the clock was set ahead lie among later ones), or the
    // window does not reach both ends of the range (ids missing in between).
    int queryById(int64_t start, int64_t end, SampleRecords& out);

private:
    struct IdRow
    {
        bool ran = false;
        bool found = false;
        int64_t id = 0;
        int64_t time = 0;
    };

    // Each gives SQLITE_OK or the failing result code.
    int openCode(int busyWaitMs);
    int integrityCode();
    int useWriteAheadLog();
    int createTables();
    int execCode(const char* sql);
    int preparationFault() const;
    bool exec(const char* sql);
    // True when rc is a failure for want of room on the store, not a fault of the file.
    bool isStoreFull(int rc) const;
    // Notes why a write that gave rc failed.
    void noteWrite(int rc);
    // The dated name the file went to; empty when it could not be renamed.
    QString setAside() const;
    // The connection's statement for that text, prepared once, reset and unbound.
    SqliteStatement& prepared(const std::string& sql);
    // First id of a table (ids from 0 up); ran is false when the query failed.
    bool firstId(const char* table, int64_t& id, bool& ran);
    int64_t largestId(const char* table);
    IdRow firstRowFrom(const char* table, int64_t id);
    bool deleteBelow(const char* table, int64_t id);
    bool deleteUpTo(const char* table, int64_t id);
    void trimCoarse(const char* table, int64_t step, int64_t cut, int64_t& first, int& result);
    void readRows(SqliteStatement& query, int64_t start, int64_t end, int level,
                  SampleRecords& out);
    // The id path's halving search of the 1 s table for an id whose row lies inside the range;
    // probe is where it stopped. False when the first search cannot run.
    bool searchInside(int64_t first, int64_t span, int64_t start, int64_t end, int64_t& probe);
    // Rows of the 1 s table from lower to upper ids, in id order, up to the first at or after
    // end; true when that row was read.
    bool readWindow(int64_t lower, int64_t upper, int64_t start, int64_t end, SampleRecords& rows);
    // True also when the query fails.
    bool hasIdBelowZero(const char* table);
    // Whether the 1 s table's times rise with its ids from its first row to its largest.
    bool secondsInTimeOrder(int64_t first, int64_t largest);

    // What has been read of the 1 s table's times in id order. Rows are appended with rising
    // ids and dropped from the start or all at once, so only the rows after checkedTo are read
    // at each look.
    struct TimeOrder
    {
        bool seen = false;
        int64_t checkedTo = -1;   // largest id read
        int64_t lastTime = 0;     // its time
        int64_t lastDescent = -1; // the last id whose time lies below that of the row before it
    };

    QString m_path;
    sqlite3* m_db = nullptr;
    WriteFault m_writeFault = WriteFault::None;
    TimeOrder m_secondsOrder;
    std::array<SqliteStatement, 4> m_inserts;
    std::unordered_map<std::string, SqliteStatement> m_statements;
};

} // namespace dunmere
