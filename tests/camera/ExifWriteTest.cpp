// Writing the GPS position: the new segment field by field, replacement in place, checks by
// exiftool and exiv2, and the photo left as it was whenever the writer says false.

#include "camera/exif/CExifLIB.h"
#include "tests/camera/ExifFixtures.h"
#include "tests/support/TempDeviceRoot.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cmath>
#include <csignal>
#include <limits>
#include <memory>
#include <sys/resource.h>
#include <unistd.h>

namespace ExifWriteTest_cpp {

using namespace exiftest;

namespace {

struct ExifDeleter
{
    void operator()(CExifLIB* lib) const { ReleaseExifLib(lib); }
};
using ExifPtr = std::unique_ptr<CExifLIB, ExifDeleter>;

// The expected seconds further down follow from the float, not from the decimal literal. The float
// nearest 39.9042 is about 39.9042015, which is 39 degrees, 54 minutes and 15.1254 seconds, hence
// 15125/1000; the decimal itself would give 15.120.
constexpr float kBeijingLatitude = 39.9042f;
constexpr float kBeijingLongitude = 116.4074f;
// Both values are negative, so that a write after the Beijing position has to change both
// reference letters, to S and W.
constexpr float kSydneyLatitude = -33.8688f;
constexpr float kSydneyLongitude = -151.2093f;

// Each test gets a new folder and a new library object. The folder holds nothing but what the test
// and the writer put there, which lets folderEntries show a temporary file left behind.
class ExifWriteTest : public ::testing::Test
{
protected:
    QString photo(const QByteArray& bytes, const QString& name = QStringLiteral("photo.jpg"))
    {
        const QString path = m_dir.filePath(name);
        // EXPECT and not ASSERT: a fatal assertion returns without a value, which a function
        // returning QString can't do.
        EXPECT_TRUE(writeFile(path, bytes));
        return path;
    }
    bool write(const QString& path, float longitude, float latitude)
    {
        // Longitude comes before latitude, as in WriteGPSInfo. Both are floats, so swapped
        // arguments would compile.
        return m_exif->WriteGPSInfo(wide(path).c_str(), longitude, latitude);
    }
    QStringList folderEntries() const
    {
        // QDir leaves out hidden files unless asked, and a leftover temporary file could be one.
        return QDir(m_dir.path()).entryList(QDir::Files | QDir::Hidden | QDir::NoDotAndDotDot);
    }

    QTemporaryDir m_dir;
    ExifPtr m_exif{CreateExifLib()};
};

// Three rationals at the offset, Intel order: expected numerators and denominators.
void expectRationals(const QByteArray& tiff, qint64 at, const uint32_t (&expected)[6])
{
    // Numerators and denominators alternate in 4-byte steps, so three rationals take 24 bytes:
    // those at 80 end where those at 104 begin.
    for (int i = 0; i < 6; ++i)
        EXPECT_EQ(le32(tiff, at + 4 * i), expected[i]) << "value " << i << " at " << at;
}

TEST_F(ExifWriteTest, NewSegmentOnCameraJpegHasTheTableLayoutWithNextOffsets)
{
    const QByteArray input = cameraJpeg();
    // The APP0 length 0x0010 counts itself but not the two marker bytes. The segment thus takes 18
    // bytes and, behind the 2-byte start of image, ends at 20, where the new segment is expected.
    ASSERT_EQ(input.left(6), QByteArray("\xff\xd8\xff\xe0\x00\x10", 6));
    const QString path = photo(input);
    const auto permissions =
        QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadGroup;
    ASSERT_TRUE(QFile::setPermissions(path, permissions));
    // The permissions are read back instead of compared with the constant, since Qt may also
    // report flags for the current user that were not set here.
    const auto before = QFile::permissions(path);
    ASSERT_TRUE(write(path, kBeijingLongitude, kBeijingLatitude));
    EXPECT_EQ(QFile::permissions(path), before);

    const QByteArray written = sondrix::test::readFile(path);
    // 138 bytes are 2 for the marker, 2 for the length, 6 for the Exif signature and 128 of TIFF
    // data. The length field says 0x88, or 136, because it leaves out the marker.
    ASSERT_EQ(written.size(), input.size() + 138);
    EXPECT_EQ(written.left(20), input.left(20));
    EXPECT_EQ(written.mid(20 + 138), input.mid(20));

    const QByteArray segment = written.mid(20, 138);
    // The literal is split because a hex escape takes in all hex digits that follow: the E of Exif
    // would become part of \x88. The explicit length is needed for the embedded zero bytes.
    EXPECT_EQ(segment.left(10), QByteArray("\xff\xe1\x00\x88"
                                           "Exif\0\0",
                                           10));
    const QByteArray tiff = segment.mid(10);
    EXPECT_EQ(tiff.left(8), QByteArray("II\x2a\x00\x08\x00\x00\x00", 8));
    // Offsets count from the TIFF header. IFD0 at 8 takes 2 bytes of count, one 12-byte entry and
    // 4 bytes of next offset, which puts the GPS directory at 26. That one takes 2 + 4 * 12 + 4
    // bytes and ends at 80, where the rationals start.
    EXPECT_EQ(le16(tiff, 8), 1);      // IFD0 entry count
    EXPECT_EQ(le16(tiff, 10), 34853); // GPS pointer
    EXPECT_EQ(le16(tiff, 12), 4);     // LONG
    EXPECT_EQ(le32(tiff, 14), 1u);    // count
    EXPECT_EQ(le32(tiff, 18), 26u);   // GPS directory offset
    EXPECT_EQ(le32(tiff, 22), 0u);    // IFD0 next
    EXPECT_EQ(le16(tiff, 26), 4);     // GPS entry count
    const struct
    {
        uint16_t tag, type;
        // A value of up to 4 bytes stands in the entry itself: the letter with its terminating
        // zero, padded with zeros. Three rationals need 24 bytes, so their entries hold an offset
        // instead.
        uint32_t count, value;
    } entries[] = {{1, 2, 2, 'N'}, {2, 5, 3, 80}, {3, 2, 2, 'E'}, {4, 5, 3, 104}};
    for (int i = 0; i < 4; ++i) {
        const qint64 at = 28 + 12 * i;
        EXPECT_EQ(le16(tiff, at), entries[i].tag);
        EXPECT_EQ(le16(tiff, at + 2), entries[i].type);
        EXPECT_EQ(le32(tiff, at + 4), entries[i].count);
        EXPECT_EQ(le32(tiff, at + 8), entries[i].value) << "tag " << entries[i].tag;
    }
    EXPECT_EQ(le32(tiff, 76), 0u); // GPS next-directory offset
    expectRationals(tiff, 80, {39, 1, 54, 1, 15125, 1000});
    expectRationals(tiff, 104, {116, 1, 24, 1, 26647, 1000});
    EXPECT_EQ(tiff.size(), 128);
    EXPECT_EQ(folderEntries(), QStringList{"photo.jpg"});
}

TEST_F(ExifWriteTest, ToolsReadTheWrittenFloatPositionWithinAThousandthOfASecond)
{
    if (!haveTool("exiftool") || !haveTool("exiv2"))
        GTEST_SKIP() << "exiftool or exiv2 missing (scripts/install-deps installs them)";
    const QString path = photo(cameraJpeg());
    ASSERT_TRUE(write(path, kBeijingLongitude, kBeijingLatitude));

    double latitude = 0;
    double longitude = 0;
    ASSERT_TRUE(exiftoolPosition(path, latitude, longitude));
    // Times 3600 turns degrees into seconds of arc. The bound 0.001 is one step of the denominator
    // 1000 used for the seconds.
    EXPECT_LE(std::fabs(latitude - double(kBeijingLatitude)) * 3600.0, 0.001);
    EXPECT_LE(std::fabs(longitude - double(kBeijingLongitude)) * 3600.0, 0.001);

    const ToolRun exiv2 = runTool("exiv2", {"-pa", path});
    EXPECT_EQ(exiv2.exitCode, 0) << exiv2.err.toStdString();
    EXPECT_TRUE(exiv2.err.isEmpty()) << exiv2.err.toStdString();
    EXPECT_TRUE(exiv2.out.contains("Exif.GPSInfo.GPSLatitude")) << exiv2.out.toStdString();
    // The $ ends the pattern, so that GPSLatitudeRef and GPSLongitudeRef don't match as well.
    const ToolRun exiv2Values =
        runTool("exiv2", {"-Pkv", "-g", "GPSLatitude$", "-g", "GPSLongitude$", path});
    EXPECT_TRUE(exiv2Values.out.contains("39/1 54/1 15125/1000")) << exiv2Values.out.toStdString();
    EXPECT_TRUE(exiv2Values.out.contains("116/1 24/1 26647/1000")) << exiv2Values.out.toStdString();

    GPSDATAINFO info;
    ASSERT_TRUE(m_exif->ReadGPSInfo(wide(path), &info));
    EXPECT_NEAR(info.latitude, kBeijingLatitude, 1e-5);
    EXPECT_NEAR(info.longitude, kBeijingLongitude, 1e-5);
}

TEST_F(ExifWriteTest, ValidatorWarnsOnlyOfTagsTheWriterNeverWrites)
{
    if (!haveTool("exiftool"))
        GTEST_SKIP() << "exiftool missing (scripts/install-deps installs it)";
    const QString path = photo(cameraJpeg());
    ASSERT_TRUE(write(path, kBeijingLongitude, kBeijingLatitude));
    const ToolRun run = runTool("exiftool", {"-validate", "-warning", "-a", "-s", path});
    for (const QString& line : run.out.split('\n', Qt::SkipEmptyParts)) {
        if (!line.startsWith("Warning"))
            continue;
        // Complaints about absent tags are accepted, unless they name one of the four GPS tags or
        // the GPS pointer 0x8825 (34853), all of which the writer puts in.
        EXPECT_TRUE(line.contains("Missing required")) << line.toStdString();
        for (const char* written : {"0x0001", "0x0002", "0x0003", "0x0004", "0x8825"})
            EXPECT_FALSE(line.contains(written)) << line.toStdString();
    }
}

TEST_F(ExifWriteTest, SecondWriteReplacesInPlaceWithSouthAndWest)
{
    const QString path = photo(cameraJpeg());
    ASSERT_TRUE(write(path, kBeijingLongitude, kBeijingLatitude));
    const QByteArray first = sondrix::test::readFile(path);
    ASSERT_TRUE(write(path, kSydneyLongitude, kSydneyLatitude));
    const QByteArray second = sondrix::test::readFile(path);

    ASSERT_EQ(second.size(), first.size());
    // The TIFF data starts at 20 + 10. The first GPS entry is at 28 and the third at 52; their
    // values lie 8 bytes further on, at 36 and 60.
    const QByteArray tiff = second.mid(30, 128);
    EXPECT_EQ(tiff.at(36), 'S');
    EXPECT_EQ(tiff.at(60), 'W');
    expectRationals(tiff, 80, {33, 1, 52, 1, 7684, 1000});
    expectRationals(tiff, 104, {151, 1, 12, 1, 33497, 1000});
    EXPECT_EQ(second.mid(158), first.mid(158));

    GPSDATAINFO info;
    ASSERT_TRUE(m_exif->ReadGPSInfo(wide(path), &info));
    EXPECT_NEAR(info.latitude, kSydneyLatitude, 1e-5);
    EXPECT_NEAR(info.longitude, kSydneyLongitude, 1e-5);
}

TEST_F(ExifWriteTest, GpsDirectoryWithoutNextOffsetIsRebuilt)
{
    // The 134-byte segment of a writer that left out the GPS directory's next-directory offset:
    // its rationals at 76 and 100 stand where that offset belongs.
    const QByteArray jpeg = cameraJpeg();
    QString path = photo(jpeg, "new.jpg");
    ASSERT_TRUE(write(path, kBeijingLongitude, kBeijingLatitude));
    QByteArray segment = sondrix::test::readFile(path).mid(20, 138);
    // Removing the 4 bytes at TIFF offset 76 moves the rationals from 80 and 104 to 76 and 100, so
    // the second and fourth entries must point there. The segment length drops from 136 to 132, or
    // 0x84. One byte per offset is enough, as the order is little-endian and the values stay below
    // 256.
    segment.remove(10 + 76, 4);
    segment[3] = char(0x84);
    segment[10 + 28 + 12 + 8] = 76;
    segment[10 + 28 + 36 + 8] = 100;
    const QByteArray input = jpeg.left(20) + segment + jpeg.mid(20);
    path = photo(input);
    GPSDATAINFO info;
    ASSERT_TRUE(m_exif->ReadGPSInfo(wide(path), &info));

    ASSERT_TRUE(write(path, kSydneyLongitude, kSydneyLatitude));
    const QByteArray written = sondrix::test::readFile(path);
    EXPECT_EQ(imageData(written), imageData(input));
    ASSERT_TRUE(m_exif->ReadGPSInfo(wide(path), &info));
    EXPECT_NEAR(info.latitude, kSydneyLatitude, 1e-5);
    EXPECT_NEAR(info.longitude, kSydneyLongitude, 1e-5);
    if (haveTool("exiv2")) {
        // photo.jpg has been rewritten by now, so the old form is stored again under the other
        // name. Its complaint proves that exiv2 notices the layout: where the next offset belongs
        // it finds 39, the first numerator.
        writeFile(m_dir.filePath("new.jpg"), input);
        const ToolRun old = runTool("exiv2", {"-pa", m_dir.filePath("new.jpg")});
        EXPECT_TRUE(old.err.contains("unexpected next pointer")) << old.err.toStdString();
        const ToolRun run = runTool("exiv2", {"-pa", path});
        EXPECT_EQ(run.exitCode, 0);
        EXPECT_TRUE(run.err.isEmpty()) << run.err.toStdString();
    }
}

TEST_F(ExifWriteTest, ExifBehindOtherSegmentsIsUpdatedNotDoubled)
{
    // The EXIF of a goexif sample behind the APP0 and a 60-byte comment, out of reach of a
    // fixed-position search.
    const QByteArray exif =
        exifSegmentOf(sondrix::test::readFile(sondrix::test::testDataPath("exif/f1-exif.jpg")));
    ASSERT_FALSE(exif.isEmpty());
    const QByteArray jpeg = cameraJpeg();
    const QByteArray input =
        jpeg.left(20) + commentSegment(QByteArray(56, 'c')) + exif + jpeg.mid(20);
    const QString path = photo(input);
    ASSERT_TRUE(write(path, kBeijingLongitude, kBeijingLatitude));

    const QByteArray written = sondrix::test::readFile(path);
    EXPECT_EQ(exifSegmentCount(written), 1);
    // The existing block grows by a 12-byte IFD0 entry and a GPS directory of 2 + 48 + 4 + 48 =
    // 102 bytes. A second segment would have added 138.
    EXPECT_EQ(written.size(), input.size() + 114);
    EXPECT_EQ(imageData(written), imageData(input));
    EXPECT_TRUE(m_exif->HasGPSInfo(wide(path)));
    if (haveTool("exiftool")) {
        const ToolRun make = runTool("exiftool", {"-s3", "-Make", "-Orientation", "-n", path});
        EXPECT_FALSE(make.out.trimmed().isEmpty());
    }
}

TEST_F(ExifWriteTest, JpegWithoutApp0GetsTheSegmentBehindStartOfImage)
{
    const QByteArray jpeg = cameraJpeg();
    // Bytes 2 to 19 are the whole APP0, so the next segment now follows the start of image
    // directly.
    const QByteArray input = jpeg.left(2) + jpeg.mid(20); // no APP0
    const QString path = photo(input);
    ASSERT_TRUE(write(path, kBeijingLongitude, kBeijingLatitude));
    const QByteArray written = sondrix::test::readFile(path);
    ASSERT_EQ(written.size(), input.size() + 138);
    EXPECT_EQ(written.mid(2, 4), QByteArray("\xff\xe1\x00\x88", 4));
    EXPECT_EQ(written.mid(140), input.mid(2));
    if (haveTool("exiv2")) {
        const ToolRun run = runTool("exiv2", {"-pa", path});
        EXPECT_EQ(run.exitCode, 0);
        EXPECT_TRUE(run.err.isEmpty()) << run.err.toStdString();
    }
}

// The name becomes part of the test's name, where GoogleTest takes only letters, digits and
// underscores.
struct BadPosition
{
    const char* name;
    float longitude;
    float latitude;
};

// ExifWriteTest already derives from testing::Test, so only the parameter interface is added;
// TestWithParam would bring in a second Test base.
class ExifRefusedPositionTest : public ExifWriteTest,
                                public ::testing::WithParamInterface<BadPosition>
{};

TEST_P(ExifRefusedPositionTest, LeavesThePhotoAsItWas)
{
    const QByteArray input = cameraJpeg();
    const QString path = photo(input);
    EXPECT_FALSE(write(path, GetParam().longitude, GetParam().latitude));
    EXPECT_EQ(sondrix::test::readFile(path), input);
    EXPECT_EQ(folderEntries(), QStringList{"photo.jpg"});
}

// Comparisons with NaN are false, so a check that only asks whether a value is above 90 or below
// -90 would let it through. The infinities and 5e9, which exceeds 32 bits, could not be stored as
// whole degrees either.
constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();
constexpr float kInf = std::numeric_limits<float>::infinity();
INSTANTIATE_TEST_SUITE_P(Positions, ExifRefusedPositionTest,
                         ::testing::Values(BadPosition{"NaNLatitude", 116.0f, kNaN},
                                           BadPosition{"NaNLongitude", kNaN, 39.0f},
                                           BadPosition{"InfiniteLatitude", 116.0f, -kInf},
                                           BadPosition{"InfiniteLongitude", kInf, 39.0f},
                                           BadPosition{"LatitudePastPole", 116.0f, 90.5f},
                                           BadPosition{"LongitudePast180", -180.5f, 39.0f},
                                           BadPosition{"HugeLongitude", 5e9f, 39.0f}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(ExifWriteTest, NullAndMissingPathsAreRefused)
{
    EXPECT_FALSE(m_exif->WriteGPSInfo(nullptr, 1.0f, 1.0f));
    EXPECT_FALSE(write(m_dir.filePath("missing.jpg"), 1.0f, 1.0f));
    EXPECT_TRUE(folderEntries().isEmpty());
}

// Runs a call with the effective user nobody when the test runs as root, whom permissions do
// not stop.
template <typename Call>
bool asUnprivileged(Call call)
{
    // Only the effective user changes. The saved user ID stays root, which is what lets seteuid(0)
    // undo the switch after the call. If the switch fails, the call runs as the current user.
    const bool root = geteuid() == 0;
    if (root && seteuid(65534) != 0)
        return call();
    const bool result = call();
    if (root) {
        EXPECT_EQ(seteuid(0), 0);
    }
    return result;
}

TEST_F(ExifWriteTest, FolderRefusingTheTemporaryFileLeavesThePhoto)
{
    const QByteArray input = cameraJpeg();
    const QString path = photo(input);
    // Creating a file needs write permission on the folder, which nobody has here. The photo stays
    // writable for owner and others, so a refusal must come from the folder. The rights for others
    // matter when the call runs as user 65534, who does not own the folder.
    QFile::setPermissions(m_dir.path(), QFileDevice::ReadOwner | QFileDevice::ExeOwner |
                                            QFileDevice::ReadOther | QFileDevice::ExeOther);
    QFile::setPermissions(path, QFileDevice::ReadOwner | QFileDevice::WriteOwner |
                                    QFileDevice::ReadOther | QFileDevice::WriteOther);
    const bool written =
        asUnprivileged([&] { return write(path, kBeijingLongitude, kBeijingLatitude); });
    // Write permission must return before the test ends, or the temporary folder could not remove
    // its contents.
    QFile::setPermissions(m_dir.path(),
                          QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    EXPECT_FALSE(written);
    EXPECT_EQ(sondrix::test::readFile(path), input);
    EXPECT_EQ(folderEntries(), QStringList{"photo.jpg"});
}

TEST_F(ExifWriteTest, FailureMidwayLeavesThePhotoAndNoTemporaryFile)
{
    // A file-size limit below the photo's size: the temporary file's write fails midway, as on
    // a full card.
    const QByteArray input = cameraJpeg(400, 300);
    const QString path = photo(input);
    rlimit saved{};
    ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &saved), 0);
    // By default SIGXFSZ ends the process when a write passes the limit. Once ignored, it lets the
    // write fail with an error that the writer can handle. This has to happen before the limit is
    // set.
    const auto previousHandler = std::signal(SIGXFSZ, SIG_IGN);
    rlimit limited = saved;
    // Only the soft limit is lowered; with the hard limit unchanged, an unprivileged process may
    // raise it again.
    limited.rlim_cur = rlim_t(input.size() / 2);
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &limited), 0);
    const bool written = write(path, kBeijingLongitude, kBeijingLatitude);
    // The limit goes back first, so that the default signal action is never active together with
    // the low limit. Both are restored before the checks, whose own file output would otherwise
    // fall under the limit.
    setrlimit(RLIMIT_FSIZE, &saved);
    std::signal(SIGXFSZ, previousHandler);

    EXPECT_FALSE(written);
    EXPECT_EQ(sondrix::test::readFile(path), input);
    EXPECT_EQ(folderEntries(), QStringList{"photo.jpg"});
}

} // namespace

} // namespace ExifWriteTest_cpp
