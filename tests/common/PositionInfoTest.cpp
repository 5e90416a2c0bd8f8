/*
 * Checks the 109-byte packed form of PositionInfo against a table of offsets kept apart from the
 * class's own reading and writing code. The table drives both directions: one helper fills a
 * record field by field and another builds the matching raw bytes, and both number the fields from
 * 1 in table order so that their values agree. The tests then write, read, copy and convert such
 * records and compare them with those bytes or with each other. A row added to the table changes
 * the values of the rows after it.
 */
#include "common/PositionInfo.h"

#include "platform/JeMalloc.h"
#include "tracks/TckPt.h"

#include <QByteArray>

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <vector>

namespace PositionInfoTest_cpp {

namespace {

static_assert(Q_BYTE_ORDER == Q_LITTLE_ENDIAN, "the table decodes with the host's byte order");

// One row of the packed layout: where the field sits, and how to give it a distinctive value,
// decode it from raw bytes and encode it into raw bytes, independently of the class's own code.
struct Field
{
    const char* name;
    int offset;
    int size;
    // The int is the seed; encode must produce the same value from the same seed, or the two
    // builders drift apart.
    std::function<void(PositionInfo&, int)> fill;
    std::function<bool(const PositionInfo&, const char*)> decodesTo;
    std::function<void(char*, int)> encode;
};

// Makes a recognisable value for a seed. Floating types get eighths, such as 1110.625 for seed 1,
// which float and double both hold exactly. Integers keep the low bits of a product: seed 8 in 16
// bits gives 0xCDC8, whose bytes differ, so swapped or missing bytes show up.
template <class T>
T distinctive(int seed)
{
    if constexpr (std::is_floating_point_v<T>)
        return static_cast<T>(seed * 1111.125 - 0.5);
    else
        return static_cast<T>(0x9E3779B9u * static_cast<unsigned>(seed));
}

// Ties an offset written by hand to a member of the class. The size follows from the member's
// type, so a changed type shows up as a gap or overlap in the coverage test.
template <class T>
Field field(const char* name, int offset, T PositionInfo::*member)
{
    return Field{
        name,
        offset,
        static_cast<int>(sizeof(T)),
        [member](PositionInfo& record, int seed) { record.*member = distinctive<T>(seed); },
        [member, offset](const PositionInfo& record, const char* bytes) {
            T value;
            // Copied out and not read through a pointer, because offsets such as 85 are not
            // aligned for a double. Comparing bytes also tells 0.0 from -0.0.
            std::memcpy(&value, bytes + offset, sizeof(T));
            return std::memcmp(&value, &(record.*member), sizeof(T)) == 0;
        },
        [offset](char* bytes, int seed) {
            const T value = distinctive<T>(seed);
            std::memcpy(bytes + offset, &value, sizeof(T));
        }};
}

// Rows must stay in ascending offset order: the coverage test walks them as one continuous run,
// and a row's position decides its seed.
const std::vector<Field>& fieldTable()
{
    static const std::vector<Field> table = {
        field("longitude", 0, &PositionInfo::dLon),
        field("latitude", 8, &PositionInfo::dLat),
        field("height", 16, &PositionInfo::dHeight),
        field("utc time", 24, &PositionInfo::uUtcTime),
        field("pdop", 28, &PositionInfo::dPdop),
        field("second dop", 36, &PositionInfo::dDop2),
        field("speed", 44, &PositionInfo::dSpeed),
        field("satellites", 52, &PositionInfo::usSatNum),
        field("hdop", 56, &PositionInfo::dHdop),
        field("reserved 1", 64, &PositionInfo::dReserved1),
        field("reserved 2", 72, &PositionInfo::dReserved2),
        field("geoid separation", 80, &PositionInfo::fGeoidSep),
        field("reserved flag", 84, &PositionInfo::ucReserved),
        field("reserved 3", 85, &PositionInfo::dReserved3),
        field("reserved 4", 93, &PositionInfo::dReserved4),
        field("reserved 5", 101, &PositionInfo::dReserved5),
    };
    return table;
}

PositionInfo distinctiveRecord()
{
    PositionInfo record;
    int seed = 1;
    for (const Field& f : fieldTable())
        f.fill(record, seed++);
    return record;
}

QByteArray recordBytesFromTable(char spareFill)
{
    QByteArray bytes(PositionInfo::dataSize, '\0');
    int seed = 1;
    for (const Field& f : fieldTable())
        f.encode(bytes.data(), seed++);
    // The satellite count takes bytes 52 and 53, and the next field starts at 56. These two bytes
    // belong to no field, so the caller chooses what they hold.
    bytes[54] = spareFill;
    bytes[55] = spareFill;
    return bytes;
}

// Compares through the written form, so padding in memory plays no part and equal NaN bit patterns
// count as equal.
bool sameFields(const PositionInfo& a, const PositionInfo& b)
{
    QByteArray left;
    QByteArray right;
    a.writeToBuffer(left);
    b.writeToBuffer(right);
    return left == right;
}

TEST(PositionInfoTest, TableCoversTheWholeRecord)
{
    int next = 0;
    for (const Field& f : fieldTable()) {
        EXPECT_EQ(f.offset, next) << f.name;
        // For the satellites this is 52 + 2 + 2 = 56; the last row ends at 101 + 8 = 109.
        next = f.offset + f.size + (f.offset == 52 ? 2 : 0); // two spare bytes after satellites
    }
    EXPECT_EQ(next, 109);
    EXPECT_EQ(PositionInfo::dataSize, 109);
}

TEST(PositionInfoTest, WrittenRecordDecodesFieldByField)
{
    const PositionInfo record = distinctiveRecord();
    QByteArray bytes;
    ASSERT_EQ(record.writeToBuffer(bytes), 109);
    ASSERT_EQ(bytes.size(), 109);
    for (const Field& f : fieldTable())
        EXPECT_TRUE(f.decodesTo(record, bytes.constData())) << f.name;
    EXPECT_EQ(bytes[54], '\0');
    EXPECT_EQ(bytes[55], '\0');
}

TEST(PositionInfoTest, ReadsRecordsBuiltFromTheTable)
{
    // Non-zero spare bytes would spoil the count if it were read as 32 bits.
    const QByteArray bytes = recordBytesFromTable('\x7F');
    PositionInfo record;
    ASSERT_EQ(record.readFromBuffer(bytes), 109);
    for (const Field& f : fieldTable())
        EXPECT_TRUE(f.decodesTo(record, bytes.constData())) << f.name;
    EXPECT_EQ(record.usSatNum, distinctive<uint16_t>(8)); // bytes 54-55 not part of the count

    QByteArray rewritten;
    record.writeToBuffer(rewritten);
    // The spare bytes are not remembered: a record read with 7F there is written back with zeros,
    // so a file need not survive a round trip byte for byte.
    EXPECT_EQ(rewritten, recordBytesFromTable('\0'));
}

TEST(PositionInfoTest, DefaultRecordIsAllZeroBytes)
{
    // Longer than a record and already filled, to show that writing sets the array to exactly 109
    // bytes and leaves no old tail.
    QByteArray bytes(500, 'x');
    EXPECT_EQ(PositionInfo().writeToBuffer(bytes), 109);
    EXPECT_EQ(bytes, QByteArray(109, '\0'));
}

TEST(PositionInfoTest, UnalignedBuffersAndRuns)
{
    // A run of three records starting at an odd address, as a geometry blob cut at any offset.
    std::vector<char> storage(1 + 3 * 109);
    char* run = storage.data() + 1;
    for (int i = 0; i < 3; ++i) {
        PositionInfo record = distinctiveRecord();
        // Gives the three records different longitudes, so that reading from the wrong place in
        // the run is noticed.
        record.dLon += i;
        EXPECT_EQ(record.writeToBuffer(run + i * 109), 109);
    }
    for (int i = 0; i < 3; ++i) {
        PositionInfo back;
        ASSERT_EQ(back.readFromBuffer(run + i * 109), 109);
        PositionInfo expected = distinctiveRecord();
        expected.dLon += i;
        EXPECT_TRUE(sameFields(back, expected)) << i;
    }
}

TEST(PositionInfoTest, RefusedReadsLeaveTheRecordAlone)
{
    const PositionInfo original = distinctiveRecord();
    PositionInfo record = original;
    EXPECT_EQ(record.readFromBuffer(static_cast<const char*>(nullptr)), 0);
    // One byte short of a record. The size has to be checked before the first field is stored, or
    // the record would be left half changed.
    EXPECT_EQ(record.readFromBuffer(QByteArray(108, '\1')), 0);
    EXPECT_EQ(record.readFromBuffer(QByteArray()), 0);
    EXPECT_TRUE(sameFields(record, original));
}

TEST(PositionInfoTest, CopiesCarryReservedFields)
{
    const PositionInfo original = distinctiveRecord();
    const PositionInfo copy(original);
    EXPECT_TRUE(sameFields(copy, original));
    PositionInfo assigned;
    assigned = original;
    EXPECT_TRUE(sameFields(assigned, original));
    PositionInfo& self = assigned;
    assigned = self;
    EXPECT_TRUE(sameFields(assigned, original));
}

TEST(PositionInfoTest, TrackPointGetsFiveFieldsOnly)
{
    PositionInfo record = distinctiveRecord();
    record.uUtcTime = 0x80000001u; // after 2038: the 32 bits are kept as they are
    TckPt point;
    // Values set before the conversion show that it writes its five fields into the point and does
    // not clear the rest, so a caller has to set the others itself.
    point.fCourse = 12.5f;
    point.usCrc = 0xBEEF;
    std::memset(point.reserved, 0xAB, sizeof(point.reserved));
    record.toTckPt(&point);
    EXPECT_EQ(point.dLat, record.dLat);
    EXPECT_EQ(point.dLon, record.dLon);
    EXPECT_EQ(point.dEle, record.dHeight);
    EXPECT_EQ(point.dSpeed, record.dSpeed);
    EXPECT_EQ(static_cast<uint32_t>(point.lTime), 0x80000001u);
    EXPECT_EQ(point.fCourse, 12.5f);
    EXPECT_EQ(point.usCrc, 0xBEEF);
    for (uint8_t byte : point.reserved)
        EXPECT_EQ(byte, 0xAB);
}

TEST(PositionInfoTest, AllocatedRecordsTakeAssignment)
{
    PositionInfo* record = PositionInfo::AllocPosInfo();
    ASSERT_NE(record, nullptr);
    *record = distinctiveRecord();
    EXPECT_TRUE(sameFields(*record, distinctiveRecord()));
    // The caller owns the allocated record and gives it back through jeFree, not delete.
    platform::jeFree(record);
}

} // namespace

} // namespace PositionInfoTest_cpp
