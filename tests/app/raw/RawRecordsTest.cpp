// The records of our own in a ".raw" file and the reader that splits a file into records and
// board messages.

#include "app/tools/RawRecords.h"
#include "tests/app/raw/RawTestStreams.h"

#include <QtEndian>

#include <gtest/gtest.h>

namespace RawRecordsTest_cpp {

using namespace sondrix::test::raw;

namespace {

// Checks the records byte by byte at fixed offsets and then feeds them to the parser together with
// board messages. The common head of a record is 10 bytes: 4 of sync, a 16-bit type and a 32-bit
// length, both little-endian. The length counts the whole record, head included. The parser tests
// join such records with UBX frames, first whole and then damaged in one place each.
struct Header
{
    QByteArray sync;
    uint16_t type = 0;
    uint32_t length = 0;
};

// The record must have at least 10 bytes; the fields are read without a check of its size.
Header header(const QByteArray& record)
{
    return {record.left(4), qFromLittleEndian<uint16_t>(record.constData() + 4),
            qFromLittleEndian<uint32_t>(record.constData() + 6)};
}

TEST(RawRecords, ConfigurationRecordLayout)
{
    struct Case
    {
        QByteArray deviceText;
        QByteArray stored; // the text the record carries
    };
    // The text is cut at 32 bytes and at its first zero. The last case needs the explicit length
    // 5, or the array itself would already end at the zero.
    const Case cases[] = {{"", ""},
                          {"PX307K-0042", "PX307K-0042"},
                          {QByteArray(32, 'N'), QByteArray(32, 'N')},
                          {QByteArray(40, 'L'), QByteArray(32, 'L')},
                          {QByteArray("AB\0CD", 5), "AB"}};
    for (const Case& c : cases) {
        const QByteArray record = RawRecords::configRecord(c.deviceText, "UBLOX-5T");
        const int n = int(c.stored.size());
        const Header h = header(record);
        EXPECT_EQ(h.sync, QByteArray("\xAC\xE4\x9A\x54"));
        EXPECT_EQ(h.type, 3200);
        // The fixed part is the head of 10, two names of 50, 52 zero bytes, the text length and
        // the constant: 10 + 50 + 50 + 52 + 1 + 1 = 164.
        EXPECT_EQ(h.length, uint32_t(164 + n));
        ASSERT_EQ(record.size(), 164 + n);
        EXPECT_EQ(record.mid(10, 50), QByteArray("gnss config") + QByteArray(39, '\0'));
        EXPECT_EQ(record.mid(60, 50), QByteArray("UBLOX-5T") + QByteArray(42, '\0'));
        EXPECT_EQ(record.mid(110, 52), QByteArray(52, '\0'));
        EXPECT_EQ(uint8_t(record[162]), n);
        const uint8_t constant = uint8_t(record[163]);
        // Decoded here by the stored step: byte i XOR (constant + 37 i).
        QByteArray text = record.mid(164);
        // The sum wraps at 256: for i = 7, 37 * 7 = 259 adds 3 to the constant. XOR is its own
        // inverse, so the same step scrambles and restores.
        for (int i = 0; i < text.size(); ++i)
            text[i] = char(uint8_t(text[i]) ^ uint8_t(constant + 37 * i));
        EXPECT_EQ(text, c.stored);
        // An empty text has no bytes that could differ, so only longer ones are compared. As 37 is
        // odd, the XOR value is zero for at most one of the 32 positions, and a longer text cannot
        // come out unchanged.
        if (n > 3) {
            EXPECT_NE(record.mid(164), c.stored) << "the text is stored scrambled";
        }
    }
}

TEST(RawRecords, PointRecords)
{
    const QByteArray start = RawRecords::pointStartRecord(
        RawRecords::pointLabel(QStringLiteral("ABCDEFGHIJKLMNOPQRST")));
    // The head of 10, a label field of 30 and 2 closing bytes. The 20 letters are cut to 17, which
    // leaves 13 zero bytes in the field.
    ASSERT_EQ(start.size(), 42);
    EXPECT_EQ(header(start).type, 3100);
    EXPECT_EQ(header(start).length, 42u);
    EXPECT_EQ(start.mid(10, 17), QByteArray("ABCDEFGHIJKLMNOPQ")) << "no terminating zero";
    EXPECT_EQ(start.mid(27, 13), QByteArray(13, '\0'));
    EXPECT_EQ(start.right(2), QByteArray("\xF1\xD8"));

    const QByteArray stop = RawRecords::pointStopRecord();
    // A stop record is the head alone, so its length field holds 10.
    ASSERT_EQ(stop.size(), 10);
    EXPECT_EQ(header(stop).type, 3101);
    EXPECT_EQ(header(stop).length, 10u);
}

TEST(RawRecords, PointLabelsKeepWholeCharacters)
{
    struct Case
    {
        QString label;
        int bytes;
        QString kept;
    };
    const Case cases[] = {
        {QStringLiteral("Short1"), 6, QStringLiteral("Short1")},
        // Eight Chinese characters are 16 bytes; the ninth would split at 17.
        {QString::fromUtf8("测量项目测量项目测量1"), 16, QString::fromUtf8("测量项目测量项目")},
        {QStringLiteral("A") + QString::fromUtf8("测量项目测量项目测"), 17,
         QStringLiteral("A") + QString::fromUtf8("测量项目测量项目")},
        {QString(), 0, QString()},
    };
    for (const Case& c : cases) {
        const QByteArray label = RawRecords::pointLabel(c.label);
        EXPECT_EQ(label.size(), c.bytes) << c.label.toStdString();
        // The label goes through a record and back, which shows that the parser removes the zero
        // padding, also for an empty label.
        const QByteArray record = RawRecords::pointStartRecord(label);
        RawRecords::Parse parsed = RawRecords::parse(record);
        ASSERT_TRUE(parsed.ok) << parsed.error.toStdString();
        EXPECT_EQ(parsed.items.at(0).label, label);
    }
}

TEST(RawRecords, ParseSplitsAFile)
{
    const QByteArray a = ubx(0x02, 0x10, filler(40));
    const QByteArray b = ubx(0x01, 0x06, filler(52));
    // Board messages stand between the records without a wrapper of their own, so the parser has
    // to find their ends from the UBX length.
    const QByteArray file = RawRecords::configRecord("dev", "UBLOX-5T") + a +
                            RawRecords::pointStartRecord("P1") + b + RawRecords::pointStopRecord();
    const RawRecords::Parse parsed = RawRecords::parse(file);
    ASSERT_TRUE(parsed.ok) << parsed.error.toStdString();
    ASSERT_EQ(parsed.items.size(), 5);
    EXPECT_EQ(parsed.items[0].kind, RawRecords::Item::Config);
    EXPECT_EQ(parsed.items[0].boardName, QByteArray("UBLOX-5T"));
    EXPECT_EQ(parsed.items[0].deviceText, QByteArray("dev"));
    EXPECT_EQ(parsed.items[1].kind, RawRecords::Item::Message);
    EXPECT_EQ(parsed.items[2].label, QByteArray("P1"));
    EXPECT_EQ(parsed.items[4].kind, RawRecords::Item::PointStop);
}

TEST(RawRecords, MalformedFilesAreRefusedAtTheirFirstBadByte)
{
    const QByteArray config = RawRecords::configRecord("dev", "UBLOX-5T");
    const QByteArray a = ubx(0x02, 0x10, filler(40));
    QByteArray badChecksum = a;
    // The cast wraps at 256, so the byte differs from the right checksum whatever its value was.
    badChecksum[badChecksum.size() - 1] = char(badChecksum.back() + 1);
    QByteArray hugeLength = RawRecords::pointStopRecord();
    // The largest 32-bit length, on a record of 10 bytes: the parser has to refuse it and not read
    // or step beyond the data.
    qToLittleEndian<uint32_t>(0xFFFFFFFFu, hugeLength.data() + 6);
    QByteArray longText = config;
    // Offset 162 holds the length of the device text, where 32 is the most that a record carries.
    longText[162] = char(200);
    QByteArray unknownType = RawRecords::pointStopRecord();
    // Changes the low byte of the type: 3101 is 0x0C1D and becomes 0x0C07, or 3079, which is none
    // of the types used here.
    unknownType[4] = 7;
    struct Case
    {
        const char* name;
        QByteArray bytes;
        // What was read before the bad byte stays in the result, even though the parse as a whole
        // fails.
        int itemsBefore;
    };
    // The first case ends inside the type field, after the sync and one byte of it. Its two items
    // are the configuration and the whole message in front.
    const Case cases[] = {
        {"cut header", config + a + QByteArray("\xAC\xE4\x9A\x54\x1C", 5), 2},
        {"cut frame", config + a.chopped(3), 1},
        {"bad checksum", config + badChecksum, 1},
        {"huge record length", config + hugeLength, 1},
        {"device text over 32", longText, 0},
        {"unknown type", config + unknownType, 1},
        {"cut configuration", config.left(100), 0},
        {"noise", config + "garbage", 1},
        {"cut point start", config + RawRecords::pointStartRecord("X").left(30), 1},
    };
    for (const Case& c : cases) {
        const RawRecords::Parse parsed = RawRecords::parse(c.bytes);
        EXPECT_FALSE(parsed.ok) << c.name;
        EXPECT_FALSE(parsed.error.isEmpty()) << c.name;
        EXPECT_EQ(parsed.items.size(), c.itemsBefore) << c.name;
    }
}

} // namespace

} // namespace RawRecordsTest_cpp
