/*
 * Exercises the geometry store against real SQLite files in a temporary folder, through two
 * stores: one that keeps each appended position in its own row, and one that packs single rows
 * into blocks. A test usually writes through a store's methods, then checks the outcome twice: by
 * reading it back through the store, and by querying the file with the separate sqlite3 tool. In
 * the Geometry table, TYPE 1 marks a row added by a single append, TYPE 0 a packed block, and
 * PT_COUNT the positions in the row. Several tests also change the file from outside or make
 * writes fail, to check that the store notices and leaves nothing half done.
 */
#include "projectdb/CPGpsPoint.h"
#include "projectdb/CPGpsPolygon.h"
#include "projectdb/CPLayOut.h"
#include "projectdb/KZX2_Global.h"
#include "tests/projectdb/SqlFixture.h"
#include "tests/support/TempDeviceRoot.h"

#include <QSqlDatabase>
#include <QSqlQuery>
#include <QtEndian>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <memory>

namespace GisStoreTest_cpp {

using sondrix::test::runSqlOnFile;
using sondrix::test::sqliteCli;
using sondrix::test::sqliteOutput;

namespace {

// The shared store with packing switched on, over a project database, without a project row:
// the geometry rules of the project store without its library manager.
class PackingStore : public CPGisStore
{
public:
    // The connection type is set at construction, so it is in place before the fixture calls Load.
    PackingStore() { SetConnType(DB_CONN_PROJECT); }

protected:
    // An empty filter goes with the missing project row: there is no project to narrow queries to,
    // while new rows still get the fixed project id 1.
    QString projectFilter() const override { return QString(); }
    int newRowProjectId() const override { return 1; }
    // This override is what the packing tests depend on; the layout store in the same fixture
    // keeps single rows however many are appended.
    bool packsGeometry() const override { return true; }
};

// Builds a position from degrees. Time defaults to 0, so tests that must recognise a particular
// record pass a distinct time.
PositionInfo at(double lat, double lon, uint32_t time = 0)
{
    PositionInfo pos;
    pos.dLat = lat;
    pos.dLon = lon;
    pos.uUtcTime = time;
    return pos;
}

// Great circle on the sphere whose arc minute is one nautical mile.
double sphereDistance(const PositionInfo& a, const PositionInfo& b)
{
    // The radius follows from the arc minute: 1852 m * 60 = 111120 m per degree, times 180 / pi
    // gives about 6366707 m. Another earth radius would shift the expected lengths beyond the
    // tolerance of the paged summary test.
    const double r = 1852.0 * 60.0 * 180.0 / M_PI;
    const double p1 = a.dLat * M_PI / 180.0;
    const double p2 = b.dLat * M_PI / 180.0;
    const double dp = p2 - p1;
    const double dl = (b.dLon - a.dLon) * M_PI / 180.0;
    // The haversine form keeps its precision for points only some hundred metres apart, where an
    // arc cosine formula would lose digits.
    const double h = std::sin(dp / 2) * std::sin(dp / 2) +
                     std::cos(p1) * std::cos(p2) * std::sin(dl / 2) * std::sin(dl / 2);
    return 2 * r * std::asin(std::sqrt(h));
}

// Adds a copy of the position to the line's list. The list holds pointers, so the copy must
// outlive the caller's value, which is often a temporary.
void append(CPGpsBaseLine& line, const PositionInfo& pos)
{
    PositionInfo* copy = PositionInfo::AllocPosInfo();
    // Placement new constructs the copy in the storage that AllocPosInfo returned, without a
    // second allocation.
    new (copy) PositionInfo(pos);
    line.m_posList.push_back(copy);
}

// Gives each test fresh stores of both kinds on files of their own, so row counts in one test
// can't be disturbed by another.
class GisStoreTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // GTEST_SKIP leaves SetUp at once and the test body doesn't run, so no test needs its own
        // check for the tool.
        if (sqliteCli().isEmpty())
            GTEST_SKIP() << "sqlite3 is not installed";
        ASSERT_TRUE(layout.Load(root.filePath("LayOut.lyOt")));
        ASSERT_TRUE(packing.Load(root.filePath("P/P.kzx2")));
    }
    // Runs a query on the layout file from outside the store's connection, so it sees committed
    // data only. Columns of a row come back joined by "|", as in "60|1|1".
    QString layoutSql(const QString& sql)
    {
        return sqliteOutput(root.filePath("LayOut.lyOt"), sql);
    }
    QString packingSql(const QString& sql) { return sqliteOutput(root.filePath("P/P.kzx2"), sql); }

    // Declared before the stores because members are destroyed in reverse order: both stores go
    // first, and the folder with their files last.
    sondrix::test::TempDeviceRoot root;
    CPLayOut layout;
    PackingStore packing;
};

TEST_F(GisStoreTest, HostileNamesAreStoredVerbatim)
{
    // Each name breaks a different shortcut: the single quote would end an SQL literal, the
    // semicolon would split a statement, and "%_" would act as a pattern if the lookup by name
    // compared with LIKE.
    const QStringList names = {"x'; drop table Gis_Data;--", "semi;colon", "quote\"d", "%_"};
    for (const QString& name : names) {
        CPGpsPoint point;
        point.m_name = name;
        point.m_remark = name;
        ASSERT_TRUE(layout.InsertPoint(point, false)) << name.toStdString();
        CPGpsPoint back;
        ASSERT_TRUE(layout.GetPoint(back, name, true));
        EXPECT_EQ(back.m_name, name);
        EXPECT_EQ(back.m_remark, name);
    }
    EXPECT_EQ(layoutSql("select count(*) from Gis_Data"), "4");
    QList<GisDataBaseInfo> list;
    // Only the first name holds a single quote, so one hit shows that the filter text is matched
    // as data and doesn't break the query.
    ASSERT_TRUE(layout.GetNameList(READ_POINT, list, "'"));
    EXPECT_EQ(list.size(), 1);
    list.clear();
    // Typed wildcards act as wildcards: "%" any run of characters, "_" any one character.
    for (const char* filter : {"%", "_", "%_"}) {
        ASSERT_TRUE(layout.GetNameList(READ_POINT, list, filter));
        EXPECT_EQ(list.size(), 4) << filter;
        list.clear();
    }
    // The pattern is found inside a name, not just at its start: "olo" in "semi;colon" fits "o_o",
    // and none of the other three names has two o's one character apart.
    ASSERT_TRUE(layout.GetNameList(READ_POINT, list, "o_o"));
    ASSERT_EQ(list.size(), 1);
    EXPECT_EQ(list.front().name, QStringLiteral("semi;colon"));
}

TEST_F(GisStoreTest, NamesAreUniquePerKindAmongFinishedObjects)
{
    CPGpsPoint first;
    first.m_name = "T1";
    ASSERT_TRUE(layout.InsertPoint(first, true));
    CPGpsPoint second;
    second.m_name = "T1";
    EXPECT_FALSE(layout.InsertPoint(second, true));
    EXPECT_EQ(second.m_id, 0);
    // ModifyPoint inserts an object that isn't stored yet, and the refused point still has id 0,
    // so this runs into the same name check as the insert.
    EXPECT_FALSE(layout.ModifyPoint(second));
    CPGpsLine line;
    line.m_name = "T1";
    EXPECT_TRUE(layout.InsertLine(line));
    // The second argument is the id to leave out of the search: with 0 the stored point is found,
    // with its own id it doesn't clash with itself.
    EXPECT_TRUE(layout.CheckSameNamedPtExist("T1", 0));
    EXPECT_FALSE(layout.CheckSameNamedPtExist("T1", first.m_id));
    EXPECT_EQ(layoutSql("select count(*) from Geometry"), "1"); // the point's, none for the line
}

// A failed read must leave the caller's object as it was, so the names set beforehand have to
// survive, whether the lookup went by id or by name.
TEST_F(GisStoreTest, ReadsOfMissingObjectsFail)
{
    CPGpsPoint point;
    point.m_name = "keep";
    CPGpsLine line;
    line.m_name = "keep";
    CPGpsPolygon polygon;
    EXPECT_FALSE(layout.GetPoint(point, 42, true));
    EXPECT_FALSE(layout.GetLine(line, 42, true));
    EXPECT_FALSE(layout.GetPolygon(polygon, 42, true));
    EXPECT_FALSE(layout.GetLine(line, "nobody", true));
    EXPECT_EQ(point.m_name, "keep");
    EXPECT_EQ(line.m_name, "keep");
}

TEST_F(GisStoreTest, StylesAndFieldsRoundTrip)
{
    CPGpsPolygon polygon;
    polygon.m_name = "A";
    // The largest 32-bit unsigned value: a trip through a signed 32-bit number would turn it into
    // -1.
    polygon.m_fillColor = 4294967295u;
    polygon.m_fillStyle = 3;
    polygon.m_color = 255;
    polygon.m_lineStyle = 2;
    polygon.m_lineWidth = 5;
    polygon.m_observeTime = 77;
    for (const auto& p : {at(0, 0), at(0, 0.001), at(0.001, 0.001)})
        append(polygon, p);
    ASSERT_TRUE(layout.InsertPolygon(polygon));
    EXPECT_TRUE(polygon.m_createTime.isValid());
    // The order of the fields is part of the file format: fill colour, fill style, line colour,
    // line style, line width. Swapping two would still round trip through the store but misread
    // existing files.
    EXPECT_EQ(layoutSql("select Styles from Gis_Data"), "4294967295;3;255;2;5");

    CPGpsPolygon back;
    ASSERT_TRUE(layout.GetPolygon(back, polygon.m_id, true));
    EXPECT_EQ(back.m_fillColor, 4294967295u);
    EXPECT_EQ(back.m_fillStyle, 3);
    EXPECT_EQ(back.m_color, 255u);
    EXPECT_EQ(back.m_lineWidth, 5);
    EXPECT_EQ(back.m_observeTime, 77);
    EXPECT_EQ(back.m_createTime, polygon.m_createTime);
    EXPECT_EQ(back.m_count, 3);
    // The area filled in by the read has to agree with the one computed from the positions still
    // in memory.
    EXPECT_NEAR(back.m_area, polygon.CalArea(), 1e-6);

    // A row written from outside whose Styles text starts with an empty field. The width the
    // caller had set, 9, must survive the read rather than become 3.
    runSqlOnFile(root.filePath("LayOut.lyOt"), {"insert into Gis_Data (ID, TYPE, STATE, NAME, "
                                                "Styles) values (50, 2, 0, 'L', ';1;3')"});
    CPGpsLine line;
    line.m_lineWidth = 9;
    ASSERT_TRUE(layout.GetLine(line, 50, false));
    EXPECT_EQ(line.m_lineWidth, 9);
}

TEST_F(GisStoreTest, StakeOutAppendsAreNeverPacked)
{
    CPGpsLine line;
    line.m_name = "L";
    ASSERT_TRUE(layout.InsertLine(line));
    // 60 appends go past the 51 at which the packing store would form a block, so a layout store
    // that packed would show a TYPE 0 row here.
    for (int i = 0; i < 60; ++i) {
        PositionInfo pos = at(1.0 + i * 1e-4, 2.0);
        ASSERT_TRUE(layout.AppendGeometryPt(pos, line.m_id));
    }
    EXPECT_EQ(layoutSql("select count(*), min(TYPE), max(TYPE) from Geometry"), "60|1|1");
    // This count stays 0 although 60 single rows exist, whereas the count of all the data is 60.
    EXPECT_EQ(layout.GetGeometryNoneBlockPtsCount(line.m_id), 0);
    EXPECT_EQ(layout.GetGeometryDataCount(line.m_id), 60);
    ASSERT_TRUE(layout.DelAllGisData());
    // The two counts are joined as text, so "00" means that both tables are empty: no positions
    // outlive their objects.
    EXPECT_EQ(
        layoutSql("select (select count(*) from Gis_Data) || (select count(*) from Geometry)"),
        "00");
}

TEST_F(GisStoreTest, SingleAppendsArePackedByFiftyOne)
{
    CPGpsPoint holder;
    holder.m_name = "track";
    ASSERT_TRUE(packing.InsertPoint(holder, false));
    // 102 is twice 51, so the run ends exactly on the second packing and no single row is left
    // over.
    for (int i = 0; i < 102; ++i) {
        PositionInfo pos = at(30.0 + i * 1e-5, 120.0 - i * 1e-5, 1000u + i);
        ASSERT_TRUE(packing.AppendGeometryPt(pos, holder.m_id));
        // After 50 appends nothing is packed yet.
        if (i == 49) {
            EXPECT_EQ(packingSql("select count(*), min(TYPE) from Geometry"), "50|1");
        }
        // The 51st position joins the 50 single rows in one block, which replaces them.
        if (i == 50) {
            EXPECT_EQ(packingSql("select count(*), TYPE, PT_COUNT from Geometry"), "1|0|51");
        }
    }
    // Ordering by ID inside the subquery makes the joined text, and the joined blobs below, follow
    // the order of storage.
    EXPECT_EQ(packingSql("select group_concat(TYPE || ':' || PT_COUNT) from (select * from "
                         "Geometry order by ID)"),
              "0:51,0:51");
    // Independent decode: 109-byte records, latitude at byte 8, time at byte 24.
    const QByteArray blobs = QByteArray::fromHex(
        packingSql(
            "select group_concat(hex(GEOMETRY), '') from (select * from Geometry order by ID)")
            .toLatin1());
    // 102 records of 109 bytes make 11118 bytes; a gap or header between records would change the
    // size.
    ASSERT_EQ(blobs.size(), 102 * 109);
    for (int i = 0; i < 102; ++i) {
        EXPECT_DOUBLE_EQ(qFromLittleEndian<double>(blobs.constData() + i * 109 + 8),
                         30.0 + i * 1e-5);
        EXPECT_EQ(qFromLittleEndian<quint32>(blobs.constData() + i * 109 + 24), 1000u + i);
    }
    PosList all;
    ASSERT_TRUE(packing.GetGeometryData(all, holder.m_id));
    EXPECT_EQ(all.size(), 102u);
    EXPECT_EQ(all.back()->uUtcTime, 1101u);
    // The list holds raw pointers, so the test releases the positions itself after reading them.
    KZX2_Global::ClearPosLst(all);
}

// Single rows from elsewhere whose blob is not exactly one record count towards the packing
// but are left out of the block.
TEST_F(GisStoreTest, PackingLeavesOutSingleRowsOfOtherLengths)
{
    CPGpsPoint holder;
    holder.m_name = "odd";
    ASSERT_TRUE(packing.InsertPoint(holder, false));
    QStringList odd;
    // None of these blobs is 109 bytes long: one is empty, one is a byte short, and one is as long
    // as two records, which is left out all the same.
    for (const char* blob : {"x''", "zeroblob(108)", "zeroblob(218)"})
        odd << QStringLiteral("insert into Geometry(gis_data_id, type, PT_COUNT, Geometry) "
                              "values(%1, 1, 1, %2)")
                   .arg(holder.m_id)
                   .arg(blob);
    runSqlOnFile(root.filePath("P/P.kzx2"), odd);
    // The 3 odd rows and 47 appends make 50 single rows, so the 48th append is the 51st position
    // and triggers the packing. The block holds just the 48 proper records: 48 * 109 = 5232 bytes.
    for (int i = 0; i < 48; ++i) {
        PositionInfo pos = at(7, 7, 500u + i);
        ASSERT_TRUE(packing.AppendGeometryPt(pos, holder.m_id));
    }
    EXPECT_EQ(packingSql("select group_concat(TYPE || ':' || PT_COUNT || ':' || length(Geometry)) "
                         "from (select * from Geometry order by ID)"),
              "0:48:5232");
    PosList all;
    ASSERT_TRUE(packing.GetGeometryData(all, holder.m_id));
    ASSERT_EQ(all.size(), 48u);
    EXPECT_EQ(all.front()->uUtcTime, 500u);
    EXPECT_EQ(all.back()->uUtcTime, 547u);
    KZX2_Global::ClearPosLst(all);
}

// The count of an object's single rows that an append keeps for the next one must give way to
// every other change of the file: by another program, by the store's other operations, or by
// appends to another object.
TEST_F(GisStoreTest, KeptSingleCountGivesWayToEveryOtherChange)
{
    // One scenario: append `before` positions, apply the change, append `after` more, then compare
    // the object's rows. The numbers are picked so that a stale count would pack too early or too
    // late.
    struct Case
    {
        const char* change;
        int before;
        std::function<void(int id)> make;
        int after;
        const char* rows; // count(*)|sum(PT_COUNT)|min(TYPE) of the object's rows
    };
    const QString file = root.filePath("P/P.kzx2");
    // Captured by reference in the last case and set anew in each round, before the change runs.
    int other = 0;
    // Worked through: 30 + 25 = 55 rows, so the next append packs 56. 49 - 10 + 2 = 41 stays
    // single, where a stale 49 would pack on the second append. After a removal, 50 appends stay
    // single. The replaced position is a block of one beside 50 single rows, hence 51 rows with
    // minimum TYPE 0. Lastly 45 + 6 = 51 packs, whatever the other object received in between.
    const Case cases[] = {
        {"another program adds 25 single rows", 30,
         [&](int id) {
             QStringList inserts;
             for (int i = 0; i < 25; ++i)
                 inserts << QStringLiteral("insert into Geometry(gis_data_id, type, PT_COUNT, "
                                           "Geometry) values(%1, 1, 1, zeroblob(109))")
                                .arg(id);
             runSqlOnFile(file, inserts);
         },
         1, "1|56|0"},
        {"another program removes 10 single rows", 49,
         [&](int id) {
             runSqlOnFile(file, {QStringLiteral("delete from Geometry where ID in (select ID from "
                                                "Geometry where Gis_Data_ID = %1 limit 10)")
                                     .arg(id)});
         },
         2, "41|41|1"},
        {"the store removes the geometry", 30,
         [&](int id) { ASSERT_TRUE(packing.RemoveGeometryData(id)); }, 50, "50|50|1"},
        {"the store replaces the position", 30,
         [&](int id) {
             PositionInfo pos = at(5, 5);
             ASSERT_TRUE(packing.UpdatePointGeometry(pos, id));
         },
         50, "51|51|0"},
        {"ten appends to another object", 45,
         [&](int) {
             for (int i = 0; i < 10; ++i) {
                 PositionInfo pos = at(6, 6);
                 ASSERT_TRUE(packing.AppendGeometryPt(pos, other));
             }
         },
         6, "1|51|0"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.change);
        CPGpsPoint holder;
        holder.m_name = QStringLiteral("holder %1").arg(c.change);
        ASSERT_TRUE(packing.InsertPoint(holder, false));
        // Created before the holder's appends: inserting it later would be a further change of the
        // file and could discard the kept count by itself.
        CPGpsPoint neighbour;
        neighbour.m_name = QStringLiteral("neighbour %1").arg(c.change);
        ASSERT_TRUE(packing.InsertPoint(neighbour, false));
        other = neighbour.m_id;
        for (int i = 0; i < c.before; ++i) {
            PositionInfo pos = at(1, 1 + i * 1e-5);
            ASSERT_TRUE(packing.AppendGeometryPt(pos, holder.m_id));
        }
        c.make(holder.m_id);
        for (int i = 0; i < c.after; ++i) {
            PositionInfo pos = at(2, 2 + i * 1e-5);
            ASSERT_TRUE(packing.AppendGeometryPt(pos, holder.m_id));
        }
        EXPECT_EQ(packingSql(QStringLiteral("select count(*), sum(PT_COUNT), min(TYPE) from "
                                            "Geometry where Gis_Data_ID = %1")
                                 .arg(holder.m_id)),
                  c.rows);
    }
}

// A failed append stores nothing of its position, leaves the object's rows and any transaction
// of the caller as they were, and the next append works.
TEST_F(GisStoreTest, FailedAppendChangesNothingAndTheNextOneWorks)
{
    const QString file = root.filePath("P/P.kzx2");
    // The store's own connection, needed to open a transaction on it and to change its waiting
    // time.
    QSqlDatabase& db = *packing.GetDabaBase();
    const QString reader = QStringLiteral("reader");
    // Lives outside the lambdas because the reader's transaction has to stay open from arm to
    // disarm.
    std::unique_ptr<QSqlQuery> readerQuery;
    struct Case
    {
        const char* cause;
        int before;
        std::function<void()> arm;
        std::function<void()> disarm;
        const char* rowsAfterNext; // count(*)|sum(PT_COUNT)|min(TYPE) after one more append
    };
    // Installs a trigger that aborts matching inserts into Geometry. The condition picks the step
    // that fails: TYPE 0 hits the block row of a packing, TYPE 1 the row of a plain append.
    const auto refuse = [&](const char* when) {
        runSqlOnFile(file, {QStringLiteral("CREATE TRIGGER refuse BEFORE INSERT ON Geometry WHEN "
                                           "%1 BEGIN SELECT RAISE(ABORT, 'disk full'); END")
                                .arg(when)});
    };
    const auto allow = [&] { runSqlOnFile(file, {"DROP TRIGGER refuse"}); };
    // With 50 rows the refused append is the one that would pack, so the 50 single rows must still
    // be there for the next append to pack into 51. The cases with 10 rows stay below the packing
    // and end with 11 single rows.
    const Case cases[] = {
        {"the block row is refused", 50, [&] { refuse("NEW.TYPE = 0"); }, allow, "1|51|0"},
        {"the single row is refused", 10, [&] { refuse("NEW.TYPE = 1"); }, allow, "11|11|1"},
        {"the commit meets a reader of the file", 10,
         [&] {
             QSqlDatabase other = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), reader);
             other.setDatabaseName(file);
             ASSERT_TRUE(other.open());
             readerQuery = std::make_unique<QSqlQuery>(other);
             ASSERT_TRUE(readerQuery->exec("BEGIN"));
             // BEGIN alone takes no lock. The select takes the shared lock, and the open
             // transaction holds it, so the store can't commit its write until the rollback.
             ASSERT_TRUE(readerQuery->exec("select count(*) from Geometry"));
             // Without a waiting time the blocked commit fails at once instead of holding up the
             // test.
             ASSERT_TRUE(QSqlQuery(db).exec("PRAGMA busy_timeout = 0"));
         },
         [&] {
             ASSERT_TRUE(readerQuery->exec("ROLLBACK"));
             // The query must go before the connection is removed, since Qt complains about
             // removing one still in use. For the same reason `other` is local to the arming
             // lambda.
             readerQuery.reset();
             QSqlDatabase::database(reader).close();
             QSqlDatabase::removeDatabase(reader);
         },
         "11|11|1"},
        {"the caller holds a transaction open", 10,
         [&] {
             ASSERT_TRUE(db.transaction());
             // A marker row in the caller's open transaction, under an object id no holder uses.
             // It must still be there to commit after the failed append, which shows that the
             // append neither rolled back nor ended that transaction.
             ASSERT_TRUE(QSqlQuery(db).exec("insert into Geometry(gis_data_id, type, PT_COUNT, "
                                            "Geometry) values(9999, 0, 0, x'')"));
         },
         [&] {
             ASSERT_TRUE(db.commit());
             EXPECT_EQ(packingSql("select count(*) from Geometry where Gis_Data_ID = 9999"), "1");
         },
         "11|11|1"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.cause);
        CPGpsPoint holder;
        holder.m_name = QStringLiteral("holder %1").arg(c.cause);
        ASSERT_TRUE(packing.InsertPoint(holder, false));
        for (int i = 0; i < c.before; ++i) {
            PositionInfo pos = at(1, 1 + i * 1e-5);
            ASSERT_TRUE(packing.AppendGeometryPt(pos, holder.m_id));
        }
        const QString rowsSql = QStringLiteral("select count(*), sum(PT_COUNT), min(TYPE) from "
                                               "Geometry where Gis_Data_ID = %1")
                                    .arg(holder.m_id);
        // Read from outside before the failure is armed, so the comparison rests on committed
        // rows.
        const QString rowsBefore = packingSql(rowsSql);
        c.arm();
        // Latitude 3 is used for the refused position only, so the search at the end finds any
        // trace of it, even inside a block.
        PositionInfo refused = at(3, 3);
        EXPECT_FALSE(packing.AppendGeometryPt(refused, holder.m_id));
        EXPECT_EQ(packingSql(rowsSql), rowsBefore);
        c.disarm();
        // The time 77 identifies this position as the last one read back, which checks the order
        // as well as the number.
        PositionInfo next = at(4, 4, 77);
        ASSERT_TRUE(packing.AppendGeometryPt(next, holder.m_id));
        EXPECT_EQ(packingSql(rowsSql), c.rowsAfterNext);
        PosList all;
        ASSERT_TRUE(packing.GetGeometryData(all, holder.m_id));
        ASSERT_EQ(int(all.size()), c.before + 1);
        EXPECT_EQ(all.back()->uUtcTime, 77u);
        EXPECT_EQ(std::count_if(all.begin(), all.end(),
                                [](const PositionInfo* p) { return p->dLat == 3.0; }),
                  0);
        KZX2_Global::ClearPosLst(all);
    }
}

TEST_F(GisStoreTest, PagedSummaryEqualsTheWholeLine)
{
    CPGpsLine line;
    line.m_name = "long";
    ASSERT_TRUE(packing.InsertLine(line));
    double expected = 0.0;
    PositionInfo previous;
    PosList batch;
    // 45 rows of 3 positions: three pages of 20, 20 and 5 rows.
    for (int row = 0; row < 45; ++row) {
        CPGpsLine chunk;
        for (int k = 0; k < 3; ++k) {
            const int i = row * 3 + k;
            const PositionInfo pos = at(30.0 + 0.001 * i, 120.0 + 0.0007 * (i % 7));
            // The previous position carries over from row to row, so the expected length includes
            // the segments across row and page borders. A summary that restarted on each page
            // would come out short.
            if (i > 0)
                expected += sphereDistance(previous, pos);
            previous = pos;
            append(chunk, pos);
        }
        ASSERT_TRUE(packing.AppendGeometryPts(chunk.m_posList, line.m_id));
    }
    // Pages count rows, not positions: 45 rows at 20 a page make 3, while 135 separate rows would
    // make 7. So each batch went into a single row.
    EXPECT_EQ(packing.GetRcdPageCountInReadByPage(line.m_id), 3);
    CPGpsLine back;
    ASSERT_TRUE(packing.GetLine(back, line.m_id, true));
    EXPECT_EQ(back.m_count, 135);
    EXPECT_NEAR(back.m_length, expected, 1e-4);
    // Left and Right hold the latitude range here. Latitude grows by 0.001 with each position, so
    // the last one, index 134, lies at 30.134.
    EXPECT_DOUBLE_EQ(back.m_border.Left(), 30.0);
    EXPECT_DOUBLE_EQ(back.m_border.Right(), 30.0 + 0.001 * 134);
    EXPECT_DOUBLE_EQ(back.m_last.dLat, 30.0 + 0.001 * 134);
    EXPECT_DOUBLE_EQ(back.m_previous.dLat, 30.0 + 0.001 * 133);

    // The offset also counts rows. Starting right behind the last row is a success with an empty
    // list, and the offset doesn't move, so a paging loop can end on it.
    int offset = 45;
    PosList past;
    EXPECT_TRUE(packing.GetGeometryData(past, line.m_id, offset, 20));
    EXPECT_TRUE(past.empty());
    EXPECT_EQ(offset, 45);
}

TEST_F(GisStoreTest, PointUpdateLeavesOneRow)
{
    CPGpsPoint point;
    point.m_name = "p";
    ASSERT_TRUE(packing.InsertPoint(point, false));
    PositionInfo first = at(1, 1);
    ASSERT_TRUE(packing.UpdatePointGeometry(first, point.m_id));
    EXPECT_EQ(packingSql("select TYPE, PT_COUNT from Geometry"), "1|1");
    PositionInfo second = at(2, 2);
    ASSERT_TRUE(packing.AppendGeometryPt(second, point.m_id));
    // Two rows exist by now, and the update has to replace both. The result is then a block of one
    // position, whereas the first update, with nothing to replace, wrote a single row.
    PositionInfo mean = at(3, 3);
    ASSERT_TRUE(packing.UpdatePointGeometry(mean, point.m_id));
    EXPECT_EQ(packingSql("select count(*), TYPE, PT_COUNT from Geometry"), "1|0|1");
    CPGpsPoint back;
    ASSERT_TRUE(packing.GetPoint(back, point.m_id, true));
    EXPECT_EQ(back.m_pos.dLat, 3.0);
}

// The object row and its positions must be stored together or not at all. With inserts into
// Geometry refused, no Gis_Data row may remain, and the line keeps id 0 so that it still counts as
// not stored.
TEST_F(GisStoreTest, FailedPositionsLeaveNoHalfObject)
{
    runSqlOnFile(root.filePath("P/P.kzx2"),
                 {"CREATE TRIGGER refuse BEFORE INSERT ON Geometry BEGIN SELECT RAISE(ABORT, "
                  "'disk full'); END"});
    CPGpsLine line;
    line.m_name = "half";
    append(line, at(1, 1));
    EXPECT_FALSE(packing.InsertLine(line));
    EXPECT_EQ(line.m_id, 0);
    EXPECT_EQ(packingSql("select count(*) from Gis_Data"), "0");
}

TEST_F(GisStoreTest, ModifyInsertsUnknownObjectsAndKeepsPositions)
{
    CPGpsPoint point;
    point.m_name = "new";
    point.m_pos = at(5, 6);
    // The point has no id yet, so this call inserts it together with its position; the second call
    // below finds the id and changes only name and style, leaving the one position row.
    ASSERT_TRUE(layout.ModifyPoint(point));
    EXPECT_GT(point.m_id, 0);
    EXPECT_EQ(layoutSql("select count(*) from Geometry"), "1");
    point.m_name = "renamed";
    point.m_style = 7;
    ASSERT_TRUE(layout.ModifyPoint(point));
    EXPECT_EQ(layoutSql("select NAME, Styles, STATE from Gis_Data"), "renamed|7|0");
    EXPECT_EQ(layoutSql("select count(*) from Geometry"), "1");

    CPGpsLine line;
    line.m_id = point.m_id; // a point's id: a new line is inserted instead
    line.m_name = "line";
    ASSERT_TRUE(layout.ModifyLine(line));
    EXPECT_NE(line.m_id, point.m_id);
    EXPECT_TRUE(layout.IsExistGisObject(point.m_id, GIS_POINT));
    EXPECT_FALSE(layout.IsExistGisObject(point.m_id, GIS_LINE));
    // Deleting an id that doesn't exist counts as success, so callers needn't check for the object
    // first.
    EXPECT_TRUE(layout.DelGisData(9999));
}

// Load is never called here. Counts and lookups give 0, reads and writes report failure, and
// Release succeeds with nothing open.
TEST_F(GisStoreTest, ClosedStoreAnswersAtOnce)
{
    CPLayOut closed;
    CPGpsPoint point;
    QList<GisDataBaseInfo> list;
    PositionInfo pos;
    EXPECT_EQ(closed.GetPointCount(), 0);
    EXPECT_FALSE(closed.GetNameList(READ_POINT, list));
    EXPECT_FALSE(closed.InsertPoint(point, true));
    EXPECT_FALSE(closed.AppendGeometryPt(pos, 1));
    EXPECT_EQ(closed.GetGisObjectIdFromName("x", GIS_POINT), 0);
    EXPECT_TRUE(closed.Release());
    EXPECT_TRUE(closed.GetIsStoredInSd());
}

TEST_F(GisStoreTest, DamagedStoreDoesNotLoad)
{
    // 3000 bytes of "x" lack the header of an SQLite file, so the content can't be opened as a
    // database. After the failed load the store must refuse writes too.
    const QString path = root.writeFile("bad.lyOt", QByteArray(3000, 'x'));
    CPLayOut store;
    EXPECT_FALSE(store.Load(path));
    CPGpsPoint point;
    EXPECT_FALSE(store.InsertPoint(point, false));
}

} // namespace

} // namespace GisStoreTest_cpp
