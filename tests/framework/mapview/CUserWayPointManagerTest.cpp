/*
 * Exercises the waypoint store through its calls and through the bytes it leaves on disk, which a
 * separate decoder reads so that a layout error in the store cannot hide itself. The fixture fixes
 * the clock and points the singleton at a temporary folder. Tests then add records, or plant a
 * hand-built file and reopen the store, and compare the list or the file with expected values. The
 * singleton outlives single calls, so a fresh read from disk needs a release followed by Init.
 */
#include "framework/mapview/CUserWayPointManager.h"
#include "framework/mapview/WayPointRecords.h"

#include "FileSizeLimit.h"
#include "platform/Clock.h"
#include "tests/support/TempDeviceRoot.h"

#include <QDateTime>
#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

#include <cstring>
#include <functional>

namespace CUserWayPointManagerTest_cpp {

using sondrix::test::readFile;
using sondrix::test::TempDeviceRoot;

namespace {

// The file layout, decoded independently of the store: a 256-byte little-endian header
// (date u32, size u32, record size u16, count u16, header size u16, zeros) and 448-byte records
// whose name is the 64 bytes at offset 62.
struct DecodedFile
{
    uint32_t date = 0;
    uint32_t size = 0;
    uint16_t recordSize = 0;
    uint16_t count = 0;
    uint16_t headerSize = 0;
    // Stays false for input shorter than a header, so a truncated file cannot pass the zero-tail
    // check.
    bool tailZero = false;
    QList<QByteArray> records;
};

// Goes through uchar because plain char may be signed: a byte such as 0xDE would otherwise
// sign-extend and set all the higher bits. The caller must ensure that at + 3 lies inside the
// array.
uint32_t le32(const QByteArray& b, int at)
{
    return uint32_t(uchar(b[at])) | uint32_t(uchar(b[at + 1])) << 8 |
           uint32_t(uchar(b[at + 2])) << 16 | uint32_t(uchar(b[at + 3])) << 24;
}

// Low byte first: 0xC0 then 0x01 gives 0xC0 + 0x100 = 448, the record size.
uint16_t le16(const QByteArray& b, int at)
{
    return uint16_t(uchar(b[at]) | uchar(b[at + 1]) << 8);
}

// Input below 256 bytes returns the zero defaults. Records are cut by file length and not by the
// header's count, so a test can check the two against each other.
DecodedFile decode(const QByteArray& bytes)
{
    DecodedFile file;
    if (bytes.size() < 256)
        return file;
    file.date = le32(bytes, 0);
    file.size = le32(bytes, 4);
    file.recordSize = le16(bytes, 8);
    file.count = le16(bytes, 10);
    file.headerSize = le16(bytes, 12);
    file.tailZero = bytes.mid(14, 242) == QByteArray(242, '\0');
    // A rest shorter than a record is dropped. With 1152 bytes the loop takes records at 256 and
    // 704, then stops because 1152 + 448 exceeds the size.
    for (int at = 256; at + 448 <= bytes.size(); at += 448)
        file.records.append(bytes.mid(at, 448));
    return file;
}

// Ends the name at the first zero byte, or takes all 64 bytes when the field has none.
QByteArray recordName(const QByteArray& record)
{
    const QByteArray field = record.mid(62, 64);
    return field.left(field.indexOf('\0') < 0 ? 64 : field.indexOf('\0'));
}

// A file as another program would write it: the given header fields and count records named
// "P<i>", each with a marker byte at offset 200.
QByteArray writtenFile(int records, uint16_t count, qint64 sizeField)
{
    // Record count, count field and size field are set independently, so a case can plant a header
    // that contradicts the content.
    QByteArray bytes(256, '\0');
    auto put32 = [&bytes](int at, uint32_t v) {
        for (int i = 0; i < 4; ++i)
            bytes[at + i] = char(v >> (8 * i));
    };
    // Year 2014 (0x07DE) in the high half, then month 7 and day 25 (0x19): the date of the
    // fixture's fixed clock.
    put32(0, 0x07DE0719);
    put32(4, uint32_t(sizeField));
    bytes[8] = char(448 & 0xFF);
    bytes[9] = char(448 >> 8);
    bytes[10] = char(count & 0xFF);
    bytes[11] = char(count >> 8);
    // Byte 12 stays zero, so the little-endian header size is 1 * 256.
    bytes[13] = 1; // 256
    for (int i = 0; i < records; ++i) {
        QByteArray record(448, '\0');
        const QByteArray name = "P" + QByteArray::number(i);
        // Replaces as many bytes as it inserts, which keeps the record at 448 bytes.
        record.replace(62, name.size(), name);
        record[200] = char(0x5A);
        bytes += record;
    }
    return bytes;
}

StUserWayPoint named(const char* name)
{
    StUserWayPoint point;
    // Fills the rest of the field with zeros, but leaves no terminator for a name of 64 bytes or
    // more; the names used here are far shorter.
    std::strncpy(point.name, name, sizeof point.name);
    point.after[0] = 0x11; // a caller's byte, kept
    return point;
}

// Gives each test its own root folder and a newly initialised store, so no records pass from one
// test to the next.
class WayPointStore : public ::testing::Test
{
public:
    void SetUp() override
    {
        // 2014-07-25 12:00 UTC: the local date is the 25th in every zone within 11 hours.
        platform::Clock::setSource([] { return qint64(1406289600) * 1000; });
        folder = root.filePath("user/wp");
        store()->Init(folder);
    }
    void TearDown() override
    {
        // Released while the fixed clock and the temporary root still exist; the root goes later,
        // with the fixture object.
        CUserWayPointManager::ReleaseInstance();
        platform::Clock::setSource({});
    }
    // Asks for the instance at each use, so no test keeps a pointer across ReleaseInstance.
    static CUserWayPointManager* store() { return CUserWayPointManager::GetInstance(); }
    QString path() const { return folder + "/waypoints.dat"; }
    // Drops the records held in memory, so what the list shows afterwards was read from the file.
    void reopen()
    {
        CUserWayPointManager::ReleaseInstance();
        store()->Init(folder);
    }
    // A failed open ends this helper but not the calling test, since ASSERT_TRUE just returns from
    // the function it stands in.
    void place(const QByteArray& bytes)
    {
        QDir().mkpath(folder);
        QFile file(path());
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
        // Must precede reopen(): QFile buffers writes, and the store could otherwise read a
        // shorter file.
        file.close();
        reopen();
    }

    TempDeviceRoot root;
    QString folder;
};

TEST_F(WayPointStore, WritesTheHeaderAndRecordsOfTheFormat)
{
    ASSERT_TRUE(store()->Add(named("alpha")));
    ASSERT_TRUE(store()->Add(named("beta")));

    const DecodedFile file = decode(readFile(path()));
    EXPECT_EQ(file.date, 0x07DE0719u);
    EXPECT_EQ(file.size, 256u + 2 * 448u);
    EXPECT_EQ(file.recordSize, 448);
    EXPECT_EQ(file.count, 2);
    EXPECT_EQ(file.headerSize, 256);
    EXPECT_TRUE(file.tailZero);
    ASSERT_EQ(file.records.size(), 2);
    EXPECT_EQ(recordName(file.records[0]), "alpha");
    EXPECT_EQ(recordName(file.records[1]), "beta");
    // The id fills the first four bytes of a record; the second one added gets 1.
    EXPECT_EQ(le32(file.records[1], 0), 1u);
    // Offset 126 is 62 + 64, the first byte after the name, so the caller's bytes beyond the name
    // must reach the file.
    EXPECT_EQ(uchar(file.records[1][126]), 0x11);
}

TEST_F(WayPointStore, BufferedWritesGiveTheSameBytes)
{
    // 520 records: the store writes through its 150-record buffer; the file must not change form.
    place(writtenFile(520, 520, 256 + 448 * 520));
    ASSERT_EQ(store()->GetCount(), 520);
    ASSERT_TRUE(store()->Add(named("last")));
    const DecodedFile file = decode(readFile(path()));
    EXPECT_EQ(file.count, 521);
    ASSERT_EQ(file.records.size(), 521);
    // Records 149 and 150 lie on either side of the first buffer boundary, where a lost or doubled
    // record would show.
    EXPECT_EQ(recordName(file.records[149]), "P149");
    EXPECT_EQ(recordName(file.records[150]), "P150");
    // The marker lies outside the name, so this proves more of the last planted record than its
    // name.
    EXPECT_EQ(uchar(file.records[519][200]), 0x5A);
    EXPECT_EQ(recordName(file.records[520]), "last");
}

TEST_F(WayPointStore, BehaviourTable)
{
    struct Case
    {
        const char* what;
        std::function<void(WayPointStore&)> run;
    };
    const Case cases[] = {
        {"no file: empty list; Add writes 256 + 448 bytes with count 1",
         [](WayPointStore& t) {
             EXPECT_EQ(store()->GetCount(), 0);
             ASSERT_TRUE(store()->Add(named("A")));
             const QByteArray bytes = readFile(t.path());
             EXPECT_EQ(bytes.size(), 256 + 448);
             EXPECT_EQ(decode(bytes).count, 1);
         }},
        {"deleting the only record deletes the file",
         [](WayPointStore& t) {
             ASSERT_TRUE(store()->Add(named("A")));
             EXPECT_TRUE(store()->Delete("A"));
             EXPECT_FALSE(QFile::exists(t.path()));
         }},
        {"a file of 255 bytes is not read",
         [](WayPointStore& t) {
             t.place(writtenFile(1, 1, 704).left(255));
             EXPECT_EQ(store()->GetCount(), 0);
         }},
        {"a file one byte longer than its size field is not read",
         [](WayPointStore& t) {
             t.place(writtenFile(1, 1, 704) + '\0');
             EXPECT_EQ(store()->GetCount(), 0);
         }},
        {"the 2000th Add succeeds, the 2001st is refused",
         [](WayPointStore& t) {
             t.place(writtenFile(1999, 1999, 256 + 448 * 1999));
             ASSERT_EQ(store()->GetCount(), 1999);
             // Planting 1999 records leaves room for exactly one more; the refused Add must change
             // neither the list nor the count on disk.
             EXPECT_TRUE(store()->Add(named("A")));
             EXPECT_FALSE(store()->Add(named("B")));
             EXPECT_EQ(store()->GetCount(), 2000);
             EXPECT_EQ(decode(readFile(t.path())).count, 2000);
         }},
        {"a count of 2500 with a matching size field yields 2000",
         [](WayPointStore& t) {
             t.place(writtenFile(2500, 2500, 256 + 448 * 2500));
             EXPECT_EQ(store()->GetCount(), 2000);
         }},
        {"a count promising more records than the file holds reads only the whole ones",
         [](WayPointStore& t) {
             // Size field matches the file: 3 whole records and half of a fourth, count 10.
             const QByteArray bytes =
                 writtenFile(4, 10, 256 + 448 * 3 + 224).left(256 + 448 * 3 + 224);
             t.place(bytes);
             // 1824 bytes less the 256 of the header hold 3.5 records, so three are kept whatever
             // the count says.
             ASSERT_EQ(store()->GetCount(), 3);
             EXPECT_STREQ((*store()->GetList())[2]->name, "P2");
         }},
        {"Delete by a copy's pointer finds nothing; by the listed pointer it removes",
         [](WayPointStore&) {
             ASSERT_TRUE(store()->Add(named("A")));
             ASSERT_TRUE(store()->Add(named("B")));
             const StUserWayPoint copy = *(*store()->GetList())[0];
             // The copy has the same content at another address, so the match must be by address.
             EXPECT_FALSE(store()->Delete(&copy));
             EXPECT_EQ(store()->GetCount(), 2);
             EXPECT_TRUE(store()->Delete((*store()->GetList())[0]));
             ASSERT_EQ(store()->GetCount(), 1);
             EXPECT_STREQ((*store()->GetList())[0]->name, "B");
         }},
        {"ids are 0 and 1, again after a release and a new Init",
         [](WayPointStore& t) {
             ASSERT_TRUE(store()->Add(named("A")));
             ASSERT_TRUE(store()->Add(named("B")));
             EXPECT_EQ((*store()->GetList())[1]->id, 1u);
             t.reopen();
             ASSERT_EQ(store()->GetCount(), 2);
             EXPECT_EQ((*store()->GetList())[0]->id, 0u);
             EXPECT_EQ((*store()->GetList())[1]->id, 1u);
             EXPECT_TRUE(store()->Delete(1));
             EXPECT_STREQ((*store()->GetList())[0]->name, "A");
         }},
        {"names compare within the 64-byte field, never beyond",
         [](WayPointStore&) {
             StUserWayPoint full;
             std::memset(full.name, 'N', sizeof full.name); // no zero byte in the field
             full.after[0] = 'X';                           // would extend an unbounded compare
             ASSERT_TRUE(store()->Add(full));
             EXPECT_TRUE(store()->IsExists(std::string(64, 'N').c_str()));
             // 65 characters would match only if the comparison ran on past the field into the
             // byte after it.
             EXPECT_FALSE(store()->IsExists(std::string(64, 'N').append("X").c_str()));
             EXPECT_TRUE(store()->IsExists(QString(64, QLatin1Char('N'))));
         }},
        {"Update copies all 448 bytes over the listed record",
         [](WayPointStore& t) {
             ASSERT_TRUE(store()->Add(named("A")));
             StUserWayPoint value = named("Z");
             value.id = 77;
             EXPECT_TRUE(store()->Update((*store()->GetList())[0], value));
             // The id comes from the given value too: 77 replaces the 0 that Add assigned.
             EXPECT_EQ((*store()->GetList())[0]->id, 77u);
             EXPECT_EQ(recordName(decode(readFile(t.path())).records[0]), "Z");
             // A pointer that is not in the list is refused, even though its content equals the
             // listed record.
             EXPECT_FALSE(store()->Update(&value, value));
         }},
        {"ST_GEO_PTXY arithmetic through 32-bit floats",
         [](WayPointStore&) {
             // 3.5 and -3.5 become 3 and -3: results are cut toward zero, not rounded down.
             EXPECT_EQ((ST_GEO_PTXY{7, -7} * 0.5f), (ST_GEO_PTXY{3, -3}));
             EXPECT_EQ((ST_GEO_PTXY{10, 0} / 3.0f), (ST_GEO_PTXY{3, 0}));
             // A direct division would give 1. The expected 0 fits multiplying by the float
             // reciprocal of 41: the product falls just below 1 and is cut to 0.
             EXPECT_EQ((ST_GEO_PTXY{41, 0} / 41.0f), (ST_GEO_PTXY{0, 0}));
             EXPECT_EQ((ST_GEO_PTXY{1, 2} + ST_GEO_PTXY{3, 4} - ST_GEO_PTXY{1, 1}),
                       (ST_GEO_PTXY{3, 5}));
             EXPECT_DOUBLE_EQ((ST_GEO_PTXY{3, 4}.Len()), 5.0);
             stIconInfo icon;
             EXPECT_EQ(icon.GetInt(), -1);
             icon.SetInt(0x12345678);
             EXPECT_EQ(stIconInfo(icon).GetInt(), 0x12345678);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The order matters: the old instance goes first, then its file, and Init then finds an
        // empty folder. A file still present at Init would bring the previous case's records into
        // this one.
        CUserWayPointManager::ReleaseInstance();
        QFile::remove(path());
        store()->Init(folder);
        // A failed ASSERT inside a case leaves just that lambda, so the later cases still run.
        c.run(*this);
    }
}

TEST_F(WayPointStore, FailedWriteIsReportedAndKeepsTheFile)
{
    ASSERT_TRUE(store()->Add(named("A")));
    const QByteArray before = readFile(path());
    {
        // The limit lies above the 704 bytes of the one-record file, so growth is what fails. The
        // block ends it before the checks below.
        sondrix::test::FileSizeLimit limit(1000); // the two-record file needs 1152 bytes
        EXPECT_FALSE(store()->Add(named("B")));
    }
    EXPECT_EQ(readFile(path()), before);
    // The one file is the store's own, so a failed write must clear up whatever it created beside
    // it.
    EXPECT_EQ(QDir(folder).entryList(QDir::Files).size(), 1); // no temporary file left
}

} // namespace

} // namespace CUserWayPointManagerTest_cpp
