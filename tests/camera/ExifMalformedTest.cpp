// Damaged and hostile files through every operation: no crash, the documented failure values,
// and a photo the writer refuses stays byte for byte as it was.

#include "camera/exif/CExifLIB.h"
#include "tests/camera/ExifFixtures.h"
#include "tests/support/TempDeviceRoot.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <vector>

namespace ExifMalformedTest_cpp {

using namespace exiftest;

namespace {

// Objects from CreateExifLib go back through ReleaseExifLib, not delete.
struct ExifDeleter
{
    void operator()(CExifLIB* lib) const { ReleaseExifLib(lib); }
};
using ExifPtr = std::unique_ptr<CExifLIB, ExifDeleter>;

// Lowest byte first, matching the "II" byte order of the TIFF data being patched: 0xfffffff0 is
// stored as f0 ff ff ff.
void put32(QByteArray& bytes, qint64 at, uint32_t value)
{
    for (int i = 0; i < 4; ++i)
        bytes[at + i] = char((value >> (8 * i)) & 0xff);
}

void put16(QByteArray& bytes, qint64 at, uint16_t value)
{
    bytes[at] = char(value & 0xff);
    bytes[at + 1] = char(value >> 8);
}

// A camera JPEG after a first write: TIFF header at 30, GPS directory at TIFF offset 26,
// latitude rationals at 80, longitude at 104 (all Intel order).
QByteArray geotagged()
{
    // Built on first use and then kept, so the many cases based on it pay for one write only.
    // Callers get a copy they may change freely.
    static const QByteArray bytes = [] {
        QTemporaryDir dir;
        const QString path = dir.filePath("p.jpg");
        writeFile(path, cameraJpeg());
        ExifPtr exif(CreateExifLib());
        // Longitude comes first and latitude second, the reverse of the usual spoken order.
        exif->WriteGPSInfo(wide(path).c_str(), 116.4074f, 39.9042f);
        return sondrix::test::readFile(path);
    }();
    return bytes;
}

// 30 is the sum of 2 bytes start of image, 18 bytes APP0 with its marker, 2 bytes APP1 marker, 2
// bytes length and 6 bytes "Exif" signature. The EXIF segment thus starts at 20 and its length
// sits at 22 and 23.
constexpr qint64 kTiff = 30;

QByteArray patched(const std::function<void(QByteArray&)>& change)
{
    QByteArray bytes = geotagged();
    change(bytes);
    return bytes;
}

// A file of exactly totalSize bytes whose EXIF has an empty IFD0 and a thumbnail directory:
// either a 16-byte JPEG thumbnail or a 2 x 2 RGB strip (rows padded to 8 bytes).
QByteArray thumbnailFile(qint64 totalSize, bool uncompressed = false)
{
    QByteArray tiff("II\x2a\x00\x08\x00\x00\x00", 8);
    // IFD0 starts at offset 8: two bytes of count and four bytes of link end at 14, which is the
    // value of the link.
    tiff += QByteArray("\x00\x00\x0e\x00\x00\x00", 6); // IFD0: no entries, IFD1 at 14
    const QByteArray thumb = uncompressed ? QByteArray("\x01\x02\x03\x04\x05\x06\x00\x00"
                                                       "\x07\x08\x09\x0a\x0b\x0c\x00\x00",
                                                       16)
                                          : QByteArray("\xff\xd8\xff\xfe\x00\x0a"
                                                       "thumb!\xff\xd9",
                                                       14);
    struct Entry
    {
        uint16_t tag, type;
        uint32_t value;
    };
    std::vector<Entry> entries;
    // Tags stand in ascending order, as TIFF asks. Type 3 is a 16-bit value and 4 a 32-bit one.
    // The zeros at 273 and 513 are only placeholders for the thumbnail's offset, filled in by the
    // loop below.
    if (uncompressed)
        entries = {{256, 3, 2}, {257, 3, 2}, {259, 3, 1}, {262, 3, 2}, {273, 4, 0}, {279, 4, 16}};
    else
        entries = {{259, 3, 6}, {513, 4, 0}, {514, 4, uint32_t(thumb.size())}};
    // The thumbnail follows directly after IFD1. Three entries give 14 + 2 + 36 + 4 = 56, six give
    // 92, both counted from the TIFF header.
    const qint64 thumbAt = 14 + 2 + 12 * qint64(entries.size()) + 4;
    // The last four bytes stay zero, which marks IFD1 as the final directory.
    QByteArray ifd1(2 + 12 * int(entries.size()) + 4, '\0');
    put16(ifd1, 0, uint16_t(entries.size()));
    for (size_t i = 0; i < entries.size(); ++i) {
        const qint64 at = 2 + 12 * qint64(i);
        const bool offset = entries[i].tag == 273 || entries[i].tag == 513;
        put16(ifd1, at, entries[i].tag);
        put16(ifd1, at + 2, entries[i].type);
        put32(ifd1, at + 4, 1);
        // A 16-bit value may be written as 32 bits here because in Intel order its low half comes
        // first in the field.
        put32(ifd1, at + 8, offset ? uint32_t(thumbAt) : entries[i].value);
    }
    tiff += ifd1 + thumb;
    // The segment length covers its own 2 bytes, the 6-byte signature and the TIFF data, and is
    // stored high byte first, unlike the TIFF fields.
    const qint64 app1Length = 2 + 6 + tiff.size();
    QByteArray file("\xff\xd8\xff\xe1", 4);
    file += char(app1Length >> 8);
    file += char(app1Length & 0xff);
    file += QByteArray("Exif\0\0", 6) + tiff;
    const QByteArray tail("\xff\xda\x00\x02\xff\xd9", 6);
    // The 4 stands for the comment's marker and length. For 1023 bytes with the JPEG thumbnail:
    // 1023 - 82 - 6 - 4 = 931 bytes of filler. totalSize must be large enough to keep this from
    // going negative.
    const qint64 padding = totalSize - file.size() - tail.size() - 4;
    return file + commentSegment(QByteArray(padding, ' ')) + tail;
}

// A goexif photo without GPS whose EXIF segment is padded to the largest length: a GPS
// directory no longer fits.
QByteArray largestExif()
{
    const QByteArray jpeg =
        sondrix::test::readFile(sondrix::test::testDataPath("exif/f1-exif.jpg"));
    const QByteArray exif = exifSegmentOf(jpeg);
    const qint64 at = jpeg.indexOf(exif);
    // 65537 is the 2-byte marker plus the largest length a 16-bit field holds, 65535, which is why
    // both length bytes become 0xff.
    QByteArray padded = exif + QByteArray(65537 - exif.size(), '\0');
    padded[2] = padded[3] = char(0xff);
    return jpeg.left(at) + padded + jpeg.mid(at + exif.size());
}

// bytes is a function, so the input is built when its test runs, not while the suite is being
// registered.
struct Malformed
{
    const char* name;
    std::function<QByteArray()> bytes;
    bool reads;  // ReadGPSInfo finds a position
    bool writes; // WriteGPSInfo succeeds (and leaves a readable position)
};

QByteArray dataFile(const char* name)
{
    return sondrix::test::readFile(sondrix::test::testDataPath(QLatin1String(name)));
}

// The two flags are independent. Damage confined to the GPS part, such as a zero denominator or a
// wild latitude offset, spoils reading but is replaced by a write. Damage to the segment chain or
// to IFD0 makes the writer refuse. A break behind the EXIF segment, at byte 158, still lets the
// position be read.
std::vector<Malformed> malformedCases()
{
    // Offsets after kTiff: 8 is IFD0's count, 12 the type and 18 the value of its GPS pointer
    // entry. The GPS entries start at 28 with 12 bytes each, so 28 + 12 is the latitude entry,
    // with its type at + 2 and its data offset at + 8. 84 is the denominator of the latitude
    // degrees; 124 is that of the longitude seconds, 104 + 16 + 4.
    return {
        {"Empty", [] { return QByteArray(); }, false, false},
        {"NotAJpeg", [] { return QByteArray(2000, 'x'); }, false, false},
        {"CutInsideTheExifSegment", [] { return geotagged().left(100); }, false, false},
        {"SegmentLongerThanTheFile",
         [] { return patched([](QByteArray& b) { b[22] = b[23] = char(0xff); }); }, false, false},
        {"ZeroLengthSegment", [] { return patched([](QByteArray& b) { b[22] = b[23] = 0; }); },
         false, false},
        {"NoMarkerWhereOneBelongs", [] { return patched([](QByteArray& b) { b[158] = 0; }); }, true,
         false},
        {"BadTiffMagic", [] { return patched([](QByteArray& b) { b[kTiff + 2] = 43; }); }, false,
         false},
        {"UnknownByteOrder", [] { return patched([](QByteArray& b) { b[kTiff] = 'X'; }); }, false,
         false},
        {"Ifd0PastTheEnd",
         [] { return patched([](QByteArray& b) { put32(b, kTiff + 4, 0xfffffff0u); }); }, false,
         false},
        {"Ifd0CountPastTheEnd",
         [] { return patched([](QByteArray& b) { put16(b, kTiff + 8, 0xffff); }); }, false, false},
        {"GpsPointerPastTheEnd",
         [] { return patched([](QByteArray& b) { put32(b, kTiff + 18, 0xffff0000u); }); }, false,
         true},
        {"GpsPointerLoopsToIfd0",
         [] { return patched([](QByteArray& b) { put32(b, kTiff + 18, 8); }); }, false, true},
        {"GpsPointerOfWrongType",
         [] { return patched([](QByteArray& b) { put16(b, kTiff + 12, 2); }); }, false, false},
        {"LatitudeOffsetPastTheEnd",
         [] { return patched([](QByteArray& b) { put32(b, kTiff + 28 + 12 + 8, 0xfffffff8u); }); },
         false, true},
        {"LatitudeOverlapsTheDirectory",
         [] { return patched([](QByteArray& b) { put32(b, kTiff + 28 + 12 + 8, 30); }); }, true,
         true},
        {"LatitudeOverlapsIfd0",
         [] { return patched([](QByteArray& b) { put32(b, kTiff + 28 + 12 + 8, 8); }); }, false,
         true},
        {"ZeroDenominatorDegrees",
         [] { return patched([](QByteArray& b) { put32(b, kTiff + 84, 0); }); }, false, true},
        {"ZeroDenominatorSeconds",
         [] { return patched([](QByteArray& b) { put32(b, kTiff + 124, 0); }); }, false, true},
        {"InvalidEntryType",
         [] { return patched([](QByteArray& b) { put16(b, kTiff + 28 + 12 + 2, 200); }); }, false,
         true},
        {"ExifSegmentAtItsLargest", [] { return largestExif(); }, false, false},
        {"TruncatedCameraHeader", [] { return dataFile("exif/truncated/2004-01-11.jpg"); }, false,
         false},
        {"TruncatedCameraHeader2", [] { return dataFile("exif/truncated/2008-09-02.jpg"); }, false,
         false},
        {"TruncatedJfifHeader", [] { return dataFile("exif/truncated/remembory.jpg"); }, false,
         false},
        {"HugeTagCount", [] { return dataFile("exif/corrupt/huge_tag_exif.jpg"); }, true, false},
        {"MaxUint32Count", [] { return dataFile("exif/corrupt/max_uint32_exif.jpg"); }, true,
         false},
        {"InfiniteLoop", [] { return dataFile("exif/corrupt/infinite_loop_exif.jpg"); }, false,
         true},
    };
}

class ExifMalformedTest : public ::testing::TestWithParam<Malformed>
{};

// Reads run first, on the untouched file, and the write comes last, because a successful write
// replaces the damage that the reads are meant to meet.
TEST_P(ExifMalformedTest, EveryOperationFailsCleanly)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("photo.jpg");
    const QByteArray input = GetParam().bytes();
    ASSERT_TRUE(writeFile(path, input));
    ExifPtr exif(CreateExifLib());

    GPSDATAINFO info;
    const bool readable = exif->ReadGPSInfo(wide(path), &info);
    // The result is ignored because it may rightly differ from ReadGPSInfo; the call only has to
    // return. The same holds for GetImageSize below.
    exif->HasGPSInfo(wide(path));
    int width = 0;
    int height = 0;
    exif->GetImageSize(wide(path), &width, &height);
    tag_ThumbInfo thumb;
    if (exif->ReadThumbInfo(wide(path), &thumb)) {
        // Larger than any thumbnail that fits in one APP1 segment, whose length field ends at
        // 65535.
        std::vector<unsigned char> buffer(65536);
        exif->GetThumbnail(wide(path), buffer.data(), buffer.size());
    }
    EXPECT_EQ(sondrix::test::readFile(path), input) << "reads change nothing";
    EXPECT_EQ(readable, GetParam().reads);

    const bool written = exif->WriteGPSInfo(wide(path).c_str(), 116.4074f, 39.9042f);
    EXPECT_EQ(written, GetParam().writes);
    if (!written) {
        // A refusal must leave the photo untouched, so there is nothing further to read back.
        EXPECT_EQ(sondrix::test::readFile(path), input);
        return;
    }
    // Everything from start of scan on must survive the write; only the segments in front of it
    // may change.
    EXPECT_EQ(imageData(sondrix::test::readFile(path)), imageData(input));
    ASSERT_TRUE(exif->ReadGPSInfo(wide(path), &info));
    EXPECT_NEAR(info.latitude, 39.9042f, 1e-5);
    // Neighbouring float values near 116 are about 0.0000076 apart, so the tolerance allows
    // roughly one step of rounding.
    EXPECT_NEAR(info.longitude, 116.4074f, 1e-5);
}

// The case name becomes part of the test name, so it must be unique and limited to letters, digits
// and underscores.
INSTANTIATE_TEST_SUITE_P(Files, ExifMalformedTest, ::testing::ValuesIn(malformedCases()),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(ExifMalformedReads, ZeroDenominatorIsNoPosition)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("photo.jpg");
    ASSERT_TRUE(writeFile(path, patched([](QByteArray& b) { put32(b, kTiff + 84, 0); })));
    ExifPtr exif(CreateExifLib());
    GPSDATAINFO info;
    EXPECT_FALSE(exif->ReadGPSInfo(wide(path), &info));
    // HasGPSInfo answers whether GPS data is present, not whether it yields a usable position.
    EXPECT_TRUE(exif->HasGPSInfo(wide(path)));
}

TEST(ExifThumbnail, FilesOf1023BytesOrLessHaveNone)
{
    QTemporaryDir dir;
    ExifPtr exif(CreateExifLib());
    tag_ThumbInfo info;
    const QString small = dir.filePath("small.jpg");
    const QString large = dir.filePath("large.jpg");
    // The two files differ only in the length of the filler comment, so the size alone decides the
    // outcome.
    ASSERT_TRUE(writeFile(small, thumbnailFile(1023)));
    ASSERT_TRUE(writeFile(large, thumbnailFile(1024)));
    EXPECT_FALSE(exif->ReadThumbInfo(wide(small), &info));
    // HasThumbInfo takes no path and reports on the preceding ReadThumbInfo, so it has to be asked
    // before the large file is read.
    EXPECT_EQ(exif->HasThumbInfo(), 0);
    ASSERT_TRUE(exif->ReadThumbInfo(wide(large), &info));
    EXPECT_EQ(info.Compression, 6);
    EXPECT_EQ(info.JPEGInterchangeFormatLength, 14);

    // Exactly the length reported above, with no spare room.
    std::vector<unsigned char> buffer(14);
    exif->GetThumbnail(wide(large), buffer.data(), buffer.size());
    EXPECT_EQ(QByteArray(reinterpret_cast<const char*>(buffer.data()), 14),
              QByteArray("\xff\xd8\xff\xfe\x00\x0athumb!\xff\xd9", 14));
}

TEST(ExifThumbnail, UncompressedRowsBecomeBgr)
{
    QTemporaryDir dir;
    ExifPtr exif(CreateExifLib());
    const QString path = dir.filePath("rgb.jpg");
    // 2048 bytes keeps the file clear of the 1023-byte limit, so that only the row conversion is
    // tested.
    ASSERT_TRUE(writeFile(path, thumbnailFile(2048, true)));
    tag_ThumbInfo info;
    ASSERT_TRUE(exif->ReadThumbInfo(wide(path), &info));
    EXPECT_EQ(info.ImageWidth, 2);
    EXPECT_EQ(info.StripByteCounts, 16);
    std::vector<unsigned char> buffer(16);
    exif->GetThumbnail(wide(path), buffer.data(), buffer.size());
    // Each pixel is reversed on its own, 1 2 3 becoming 3 2 1, and the two padding bytes per row
    // stay in place, so the second row starts at byte 8 with 9 8 7.
    const std::vector<unsigned char> bgr = {3, 2, 1, 6, 5, 4, 0, 0, 9, 8, 7, 12, 11, 10, 0, 0};
    EXPECT_EQ(buffer, bgr);
}

} // namespace

} // namespace ExifMalformedTest_cpp
