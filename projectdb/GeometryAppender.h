#pragma once

#include <cstdint>
#include <memory>

class QSqlDatabase;
struct sqlite3;

// Appends single positions to the Geometry table of one open store, through statements prepared
// once on its connection: a recorder appends every fix this way. When the store packs, an append
// that finds CPGisStore::PackLimit or more positions in the object's single rows replaces them
// and the new record by one block row.
//
// The count of an object's single positions is kept from one append to the next while the file
// is unchanged: SQLite's data version of the file moves with every commit, from this connection
// or any other, so a count is never used after any other change. Must be destroyed before the
// connection closes.
class GeometryAppender
{
public:
    // Null when the database is not an open SQLite one or a statement does not prepare.
    static std::unique_ptr<GeometryAppender> create(const QSqlDatabase& db, bool packs);
    ~GeometryAppender();
    GeometryAppender(const GeometryAppender&) = delete;
    GeometryAppender& operator=(const GeometryAppender&) = delete;

    // Stores the 109-byte record in a transaction of its own: durable when this returns true;
    // on failure nothing of it is stored and the object's rows are as before.
    bool append(const char* record, int dataId);
    // Stores the record inside the caller's open transaction.
    bool appendWithin(const char* record, int dataId);

private:
    struct Statements;
    // The object whose single positions were counted, at the data version after that commit.
    struct KnownCount
    {
        int dataId = 0;
        int64_t singles = 0;
        uint32_t version = 0;
        bool valid = false;
    };

    GeometryAppender(sqlite3* connection, std::unique_ptr<Statements> statements, bool packs);

    // The kept count when it belongs to this object and the file has not changed since.
    bool knownSingles(const KnownCount& known, int dataId, int64_t& singles) const;
    // The positions in the object's single rows; false when the count failed.
    bool countSingles(int dataId, int64_t& singles);
    // Inserts a single row or packs; singles becomes the count after the change.
    bool store(const char* record, int dataId, int64_t& singles);
    bool insertSingle(const char* record, int dataId);
    bool pack(const char* record, int dataId);
    bool dataVersion(uint32_t& version) const;
    void rollback();

    sqlite3* m_connection;
    std::unique_ptr<Statements> m_statements;
    bool m_packs;
    KnownCount m_known;
};
