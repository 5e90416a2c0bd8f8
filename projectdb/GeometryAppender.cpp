/*
 * Writes position records into the Geometry table as single rows of type 1 and, when packing is
 * on, gathers them into block rows of type 0. append opens a transaction, takes the count of
 * single positions from the last append or from the table, and lets store choose between a new row
 * and a block. The count is kept only after a commit, together with the data version read then.
 * appendWithin takes the same path through store but leaves the transaction to its caller.
 */
#include "projectdb/GeometryAppender.h"

#include "projectdb/CPGisStore.h"
#include "projectdb/SqliteStatement.h"

#include <QByteArray>

#include <sqlite3.h>

#include <utility>

namespace {
constexpr int kRecordSize = 109;
}

// Holds the statements for the appender's lifetime; create refuses the whole set if one of them is
// not valid, so the other methods use them without checking again.
struct GeometryAppender::Statements
{
    explicit Statements(sqlite3* c)
        // IMMEDIATE: the file's data version is current once the transaction has begun.
        : begin(c, "BEGIN IMMEDIATE"), commit(c, "COMMIT"), rollback(c, "ROLLBACK"),
          singles(c, "select SUM(PT_COUNT) from Geometry where Gis_Data_ID = ? AND type=1"),
          insertSingle(
              c, "insert into Geometry(gis_data_id, type, PT_COUNT, Geometry) values(?, 1, 1, ?)"),
          gatherSingles(
              c, "select Geometry from Geometry where Gis_Data_ID = ? and type=1 ORDER BY ID ASC"),
          deleteSingles(c, "delete from Geometry where Gis_Data_ID = ? and type = 1"),
          insertBlock(
              c, "insert into Geometry(gis_data_id, type, PT_COUNT, Geometry) values(?, 0, ?, ?)")
    {}

    bool valid() const
    {
        return begin.valid() && commit.valid() && rollback.valid() && singles.valid() &&
               insertSingle.valid() && gatherSingles.valid() && deleteSingles.valid() &&
               insertBlock.valid();
    }

    SqliteStatement begin;
    SqliteStatement commit;
    SqliteStatement rollback;
    SqliteStatement singles;
    SqliteStatement insertSingle;
    SqliteStatement gatherSingles;
    SqliteStatement deleteSingles;
    SqliteStatement insertBlock;
};

std::unique_ptr<GeometryAppender> GeometryAppender::create(const QSqlDatabase& db, bool packs)
{
    sqlite3* connection = sqliteConnection(db);
    if (!connection)
        return nullptr;
    auto statements = std::make_unique<Statements>(connection);
    if (!statements->valid())
        return nullptr;
    // The constructor is private, so std::make_unique could not call it.
    return std::unique_ptr<GeometryAppender>(
        new GeometryAppender(connection, std::move(statements), packs));
}

GeometryAppender::GeometryAppender(sqlite3* connection, std::unique_ptr<Statements> statements,
                                   bool packs)
    : m_connection(connection), m_statements(std::move(statements)), m_packs(packs)
{}

// Defined here because the unique_ptr member needs the complete Statements type to destroy it.
GeometryAppender::~GeometryAppender() = default;

bool GeometryAppender::append(const char* record, int dataId)
{
    // Taking the count out first means that every failing path below leaves none behind; it is set
    // again only after a commit.
    const KnownCount known = std::exchange(m_known, KnownCount());
    if (!m_statements->begin.execute())
        return false;
    int64_t singles = 0;
    // A failed count does not stop the append: singles is then 0, the record goes in as a single
    // row, and no count is kept, so the next append asks the table again.
    const bool counted = knownSingles(known, dataId, singles) || countSingles(dataId, singles);
    if (store(record, dataId, singles) && m_statements->commit.execute()) {
        uint32_t version = 0;
        if (counted && dataVersion(version))
            m_known = {dataId, singles, version, true};
        return true;
    }
    rollback();
    return false;
}

// On false the caller must roll back: pack may already have deleted the single rows when its
// insert fails, and nothing here restores them.
bool GeometryAppender::appendWithin(const char* record, int dataId)
{
    // The caller's transaction may still be rolled back: no count is kept from it.
    m_known = KnownCount();
    int64_t singles = 0;
    countSingles(dataId, singles);
    return store(record, dataId, singles);
}

bool GeometryAppender::knownSingles(const KnownCount& known, int dataId, int64_t& singles) const
{
    uint32_t version = 0;
    // A data version that cannot be read counts as a change, which leads to a fresh count.
    if (!known.valid || known.dataId != dataId || !dataVersion(version) || version != known.version)
        return false;
    singles = known.singles;
    return true;
}

// A failed count is taken as no single rows, as the store's own count answers.
bool GeometryAppender::countSingles(int dataId, int64_t& singles)
{
    singles = 0;
    if (!m_packs)
        return true;
    SqliteStatement& sum = m_statements->singles;
    const bool counted = sum.bind(1, dataId) && sum.step() == SqliteStatement::Step::Row;
    if (counted)
        singles = sum.integer(0);
    // SQLite refuses new bindings on a statement that has been stepped and not reset, so this
    // readies it for the next append.
    sum.reset();
    return counted;
}

bool GeometryAppender::store(const char* record, int dataId, int64_t& singles)
{
    // The test comes before the insert: with exactly PackLimit single positions stored, the new
    // record makes a block of PackLimit + 1.
    if (m_packs && singles >= CPGisStore::PackLimit) {
        if (!pack(record, dataId))
            return false;
        // pack has deleted every single row of the object, so its count starts again from nothing.
        singles = 0;
        return true;
    }
    if (!insertSingle(record, dataId))
        return false;
    ++singles;
    return true;
}

bool GeometryAppender::insertSingle(const char* record, int dataId)
{
    SqliteStatement& insert = m_statements->insertSingle;
    if (insert.bind(1, dataId) && insert.bind(2, record, kRecordSize))
        return insert.execute();
    insert.reset();
    return false;
}

// The object's single rows and the new record become one block row that follows every existing
// row. Single rows that do not hold exactly one record are left out of the block.
bool GeometryAppender::pack(const char* record, int dataId)
{
    QByteArray block;
    block.reserve((CPGisStore::PackLimit + 1) * kRecordSize);
    SqliteStatement& gather = m_statements->gatherSingles;
    // Starting as Failed lets the check after the loop catch a failed bind as well as a failed
    // read.
    SqliteStatement::Step step = SqliteStatement::Step::Failed;
    if (gather.bind(1, dataId)) {
        while ((step = gather.step()) == SqliteStatement::Step::Row) {
            const QByteArray blob = gather.blob(0);
            if (blob.size() == kRecordSize)
                block += blob;
        }
    }
    gather.reset();
    // Only Done proves that all single rows were read; going on after an error would delete rows
    // that are not in the block.
    if (step != SqliteStatement::Step::Done)
        return false;
    // The rows were read in ID order, so adding the new record last keeps the block in the order
    // of appending.
    block.append(record, kRecordSize);

    SqliteStatement& remove = m_statements->deleteSingles;
    if (!remove.bind(1, dataId) || !remove.execute()) {
        remove.reset();
        return false;
    }
    SqliteStatement& insert = m_statements->insertBlock;
    // PT_COUNT comes from the bytes gathered, not from the earlier sum: 327 bytes give 3
    // positions.
    if (insert.bind(1, dataId) && insert.bind(2, block.size() / kRecordSize) &&
        insert.bind(3, block.constData(), int(block.size())))
        return insert.execute();
    insert.reset();
    return false;
}

bool GeometryAppender::dataVersion(uint32_t& version) const
{
    unsigned int value = 0;
    if (sqlite3_file_control(m_connection, "main", SQLITE_FCNTL_DATA_VERSION, &value) != SQLITE_OK)
        return false;
    version = value;
    return true;
}

// A failed COMMIT may have ended the transaction already.
void GeometryAppender::rollback()
{
    // Autocommit is off only while a transaction is open, so ROLLBACK is not run when there is
    // none to end.
    if (!sqlite3_get_autocommit(m_connection))
        m_statements->rollback.execute();
}
