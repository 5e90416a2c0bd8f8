/*
 * Pins down the bytes of the binary track file, the point record and the log file's size rule. The
 * track tests save through a FILE handle, inspect or damage the bytes read back from disk, and
 * load them into a fresh track. Offsets in the tests follow one layout: a head of 96 bytes, a
 * count of 4 bytes, then 48 bytes for each point. The last two tests need no file and call the
 * record functions directly.
 */
#include "featurelib/Crc16.h"
#include "tests/tracks/HarnexTestSupport.h"
#include "tracks/Track.h"
#include "tracks/TrackRecords.h"

#include <QTemporaryDir>

#include <cstdio>
#include <cstring>

namespace RecordsTest_cpp {

using namespace sondrix::test;

namespace {

// Exposes the binary members of a track.
class BinaryTrack : public CTrack
{
public:
    using CTrack::Load;
    using CTrack::Save;
    // Writes the members directly, so a test can save values that no points in the track would
    // give, such as a negative area.
    void setStats(double length, double area, int32_t start, int32_t end)
    {
        m_dLength = length;
        m_dArea = area;
        m_lStartTime = start;
        m_lEndTime = end;
    }
    double area() const { return m_dArea; }
    double length() const { return m_dLength; }
    int32_t start() const { return m_lStartTime; }
    int32_t end() const { return m_lEndTime; }
};

// Reads four bytes, lowest first, by starting at the highest: 01 02 00 00 gives 0x0201, or 513.
// The cast to unsigned char keeps bytes from 0x80 up from being sign-extended into the bits above.
uint32_t u32(const QByteArray& b, int at)
{
    uint32_t v = 0;
    for (int i = 3; i >= 0; --i)
        v = (v << 8) | static_cast<unsigned char>(b[at + i]);
    return v;
}

double f64(const QByteArray& b, int at)
{
    uint64_t v = 0;
    for (int i = 7; i >= 0; --i)
        v = (v << 8) | static_cast<unsigned char>(b[at + i]);
    double d;
    // Copies the bit pattern; reading the integer through a double pointer would break the
    // aliasing rules.
    std::memcpy(&d, &v, sizeof d);
    return d;
}

QByteArray saveToFile(BinaryTrack& track, const QString& path, bool* ok)
{
    std::FILE* file = std::fopen(path.toLocal8Bit().constData(), "wb+");
    *ok = track.Save(static_cast<void*>(file));
    // Closing flushes the buffer, so it has to come before the file is read back by its path.
    std::fclose(file);
    return readFile(path);
}

bool loadFromBytes(BinaryTrack& track, const QString& path, const QByteArray& bytes)
{
    std::FILE* file = std::fopen(path.toLocal8Bit().constData(), "wb+");
    std::fwrite(bytes.constData(), 1, static_cast<std::size_t>(bytes.size()), file);
    // Moves back to the first byte for Load. C also asks for a positioning call or a flush between
    // writing and reading on one stream.
    std::rewind(file);
    const bool ok = track.Load(static_cast<void*>(file));
    std::fclose(file);
    return ok;
}

} // namespace

// The head is 20 bytes of text, 12 zero bytes, 32 bytes of name padded with zeros, four 32-bit
// values from offset 64 and two doubles from offset 80. That makes 96, and the count brings it to
// 100.
TEST(Records, HeadRecordBytesFollowTheLayout)
{
    QTemporaryDir dir;
    BinaryTrack track;
    track.SetName("abc");
    track.SetColor(255);
    track.SetVisible(true);
    // The area goes in as -3.0 and is expected as 3.0 in the file: the sign is dropped on saving
    // and cannot come back on loading.
    track.setStats(12.5, -3.0, 1000, 2000);
    bool ok = false;
    const QByteArray bytes = saveToFile(track, dir.filePath("t.bin"), &ok);
    ASSERT_TRUE(ok);
    ASSERT_EQ(bytes.size(), 100); // head record and a count of 0
    EXPECT_EQ(bytes.left(20), QByteArray("Dravonelk Trace H1.0"));
    EXPECT_EQ(bytes.mid(20, 12), QByteArray(12, '\0'));
    EXPECT_EQ(bytes.mid(32, 3), QByteArray("abc"));
    EXPECT_EQ(bytes.mid(35, 29), QByteArray(29, '\0'));
    EXPECT_EQ(u32(bytes, 64), 1u);
    EXPECT_EQ(u32(bytes, 68), 255u);
    EXPECT_EQ(u32(bytes, 72), 1000u);
    EXPECT_EQ(u32(bytes, 76), 2000u);
    EXPECT_EQ(f64(bytes, 80), 12.5);
    EXPECT_EQ(f64(bytes, 88), 3.0);
    EXPECT_EQ(u32(bytes, 96), 0u);

    BinaryTrack back;
    ASSERT_TRUE(loadFromBytes(back, dir.filePath("u.bin"), bytes));
    EXPECT_EQ(back.GetName(), "abc");
    EXPECT_EQ(back.GetColor(), 255u);
    EXPECT_EQ(back.area(), 3.0);
    EXPECT_EQ(back.length(), 12.5);
    EXPECT_EQ(back.start(), 1000);
    EXPECT_EQ(back.end(), 2000);
}

TEST(Records, BinaryTrackFileLimits)
{
    QTemporaryDir dir;
    BinaryTrack full;
    // 10000 points is the largest track that can be saved, giving 480100 bytes; the point added
    // further down goes one over.
    for (int i = 0; i < 10000; ++i)
        full.AppendPt(makePoint(1, 1e-4 * i, i + 1), false);
    bool ok = false;
    QByteArray bytes = saveToFile(full, dir.filePath("full.bin"), &ok);
    EXPECT_TRUE(ok);
    EXPECT_EQ(bytes.size(), 96 + 4 + 48 * 10000);
    BinaryTrack back;
    ASSERT_TRUE(loadFromBytes(back, dir.filePath("b.bin"), bytes));
    EXPECT_EQ(back.GetPtCount(), 10000u);
    EXPECT_EQ(back.GetPtList().back().lTime, 10000);

    // One point too many: refused whole, not written as a bare head reported as saved.
    full.AppendPt(makePoint(2, 2, 20000), false);
    bytes = saveToFile(full, dir.filePath("over.bin"), &ok);
    EXPECT_FALSE(ok);
    EXPECT_TRUE(bytes.isEmpty());
}

TEST(Records, MalformedBinaryTrackFiles)
{
    QTemporaryDir dir;
    BinaryTrack source;
    source.SetName("x");
    for (int i = 0; i < 3; ++i)
        source.AppendPt(makePoint(1, i, i + 1), false);
    bool ok = false;
    const QByteArray good = saveToFile(source, dir.filePath("g.bin"), &ok);
    ASSERT_TRUE(ok);
    // Overwrites the count at offset 96, lowest byte first. 10001 becomes 11 27 00 00 in
    // hexadecimal and -1 becomes four bytes of FF.
    const auto withCount = [&](int32_t count) {
        QByteArray b = good;
        for (int i = 0; i < 4; ++i)
            b[96 + i] = static_cast<char>(static_cast<uint32_t>(count) >> (8 * i));
        return b;
    };
    // Offset 20 is the first of the zero bytes behind the text, so the text itself still matches
    // and the head must be refused all the same.
    QByteArray badMagic = good;
    badMagic[20] = 'X';
    struct Case
    {
        const char* what;
        QByteArray bytes;
        bool loads;
        // Points expected after loading. A count out of range or absent still loads the head, with
        // no points; a file cut 20 bytes into its second record keeps the first.
        uint32_t points;
    } cases[] = {
        {"good", good, true, 3},
        {"count 10001", withCount(10001), true, 0},
        {"negative count", withCount(-1), true, 0},
        {"cut in a record", good.left(96 + 4 + 48 + 20), true, 1},
        {"no count", good.left(96), true, 0},
        {"head cut short", good.left(60), false, 0},
        {"magic followed by a byte", badMagic, false, 0},
        {"empty", QByteArray(), false, 0},
    };
    for (Case& c : cases) {
        BinaryTrack track;
        // A refused head must leave the track as it was, which this name shows; a failed load that
        // cleared it first would be caught.
        track.SetName("before");
        EXPECT_EQ(loadFromBytes(track, dir.filePath("m.bin"), c.bytes), c.loads) << c.what;
        EXPECT_EQ(track.GetPtCount(), c.points) << c.what;
        if (!c.loads) {
            EXPECT_EQ(track.GetName(), "before") << c.what;
        }
    }
}

TEST(Records, PointRecordCrcCoversTheFirst40Bytes)
{
    TckPt point = makePoint(30.5, 120.25, 1406195937, 12.5, 1.5, 270.0f);
    // Stamped before encoding, because the record carries the checksum in bytes 40 and 41, low
    // byte first.
    StampTckPtCrc(point);
    unsigned char bytes[48];
    EncodeTckPt(point, bytes);
    EXPECT_EQ(bytes[40] | (bytes[41] << 8), GetCrc16(bytes, 40));
    EXPECT_TRUE(IsTckPtRecordOk(bytes));
    // The register over the 42 bytes ends at the X.25 residue.
    EXPECT_TRUE(IsCrc16_OK(bytes, 42));
    // One flipped bit in any of the 40 covered bytes or in the two checksum bytes has to be
    // noticed.
    for (int i = 0; i < 42; ++i) {
        unsigned char copy[48];
        std::memcpy(copy, bytes, sizeof copy);
        copy[i] ^= 0x01;
        EXPECT_FALSE(IsTckPtRecordOk(copy)) << i;
    }
    // The last six bytes lie outside the checksum, so even inverting one of them leaves the record
    // valid.
    for (int i = 42; i < 48; ++i) {
        unsigned char copy[48];
        std::memcpy(copy, bytes, sizeof copy);
        copy[i] ^= 0xFF;
        EXPECT_TRUE(IsTckPtRecordOk(copy)) << i;
    }
    const TckPt back = DecodeTckPt(bytes);
    EXPECT_EQ(back.dLat, 30.5);
    EXPECT_EQ(back.lTime, 1406195937);
    EXPECT_EQ(back.fCourse, 270.0f);
    EXPECT_EQ(back.usCrc, point.usCrc);
}

// The cases ask for a length of exactly 4 + 48 * count, a start below the count unless both are 0,
// and a count of at most 10000. Three records make 148 bytes; 149 is refused. A file of length 0
// passes whatever the header says.
TEST(Records, LogFileConsistency)
{
    struct Case
    {
        uint64_t length;
        uint16_t start, count;
        bool consistent;
    } cases[] = {
        {0, 7, 9, true},
        {4 + 48 * 3, 0, 3, true},
        {4 + 48 * 3, 4, 3, false},
        {4 + 48 * 3 + 1, 0, 3, false},
        {4 + 48ull * 10001, 0, 10001, false},
        {4 + 48ull * 10000, 9999, 10000, true},
        {4, 0, 0, true},
        {3, 0, 0, false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(IsLogFileConsistent(c.length, LogHeader{c.start, c.count}, 10000), c.consistent)
            << c.length << " " << c.start << " " << c.count;
}

} // namespace RecordsTest_cpp
