// Writing into photos of real cameras (goexif samples): the other tags, exiv2's reading and the
// image data survive, and the position reads back.

#include "camera/exif/CExifLIB.h"
#include "tests/camera/ExifFixtures.h"
#include "tests/support/TempDeviceRoot.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <memory>

namespace ExifRealFilesTest_cpp {

using namespace exiftest;

namespace {

struct ExifDeleter
{
    void operator()(CExifLIB* lib) const { ReleaseExifLib(lib); }
};
using ExifPtr = std::unique_ptr<CExifLIB, ExifDeleter>;

struct RealFile
{
    const char* name;
    qint64 growth; // bytes the first write adds
};

class ExifRealFileTest : public ::testing::TestWithParam<RealFile>
{};

// exiv2's complaints, less those the file had before the write.
QStringList newExiv2Complaints(const QString& before, const QString& after)
{
    QStringList added;
    const QStringList old = before.split('\n', Qt::SkipEmptyParts);
    for (const QString& line : after.split('\n', Qt::SkipEmptyParts)) {
        if (!old.contains(line))
            added << line;
    }
    return added;
}

// The JPEG thumbnail as the library reads it; empty without one.
QByteArray thumbnailOf(CExifLIB& exif, const QString& path)
{
    tag_ThumbInfo info;
    if (!exif.ReadThumbInfo(wide(path), &info) || info.Compression != 6)
        return {};
    QByteArray bytes(info.JPEGInterchangeFormatLength, '\0');
    exif.GetThumbnail(wide(path), reinterpret_cast<unsigned char*>(bytes.data()),
                      size_t(bytes.size()));
    return bytes;
}

TEST_P(ExifRealFileTest, WritesAndKeepsEverythingElse)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("photo.jpg");
    ASSERT_TRUE(QFile::copy(
        sondrix::test::testDataPath(QStringLiteral("exif/") + QLatin1String(GetParam().name)),
        path));
    const QByteArray input = sondrix::test::readFile(path);
    const bool tools = haveTool("exiftool") && haveTool("exiv2");
    const QStringList tagsBefore = tools ? tagsBesidesGps(path) : QStringList();
    const QString exiv2Before = tools ? runTool("exiv2", {"-pa", path}).err : QString();

    ExifPtr exif(CreateExifLib());
    const QByteArray thumbnail = thumbnailOf(*exif, path);
    const float latitudes[] = {39.9042f, -33.8688f};
    const float longitudes[] = {116.4074f, -151.2093f};
    for (int i = 0; i < 2; ++i) {
        ASSERT_TRUE(exif->WriteGPSInfo(wide(path).c_str(), longitudes[i], latitudes[i]))
            << "write " << i;
        const QByteArray written = sondrix::test::readFile(path);
        EXPECT_EQ(written.size(), input.size() + GetParam().growth) << "write " << i;
        EXPECT_EQ(imageData(written), imageData(input));
        EXPECT_EQ(exifSegmentCount(written), 1);
        EXPECT_EQ(thumbnailOf(*exif, path), thumbnail);

        GPSDATAINFO info;
        ASSERT_TRUE(exif->ReadGPSInfo(wide(path), &info));
        EXPECT_NEAR(info.latitude, latitudes[i], 1e-5);
        EXPECT_NEAR(info.longitude, longitudes[i], 1e-5);
        if (!tools)
            continue;
        EXPECT_EQ(tagsBesidesGps(path), tagsBefore);
        double latitude = 0;
        double longitude = 0;
        ASSERT_TRUE(exiftoolPosition(path, latitude, longitude));
        EXPECT_NEAR(latitude, latitudes[i], 1e-5);
        EXPECT_NEAR(longitude, longitudes[i], 1e-5);
        const ToolRun exiv2 = runTool("exiv2", {"-pa", path});
        EXPECT_EQ(exiv2.exitCode, 0);
        EXPECT_EQ(newExiv2Complaints(exiv2Before, exiv2.err), QStringList());
    }
    if (!tools)
        GTEST_SKIP() << "exiftool or exiv2 missing (scripts/install-deps installs them)";
}

// Nikon and iPhone: GPS directories past byte 512, replaced in place. HTC: degrees as text, so a
// new GPS directory goes behind the block. f1-f8 and the Nikon without GPS and maker note: a
// 12-byte IFD0 entry and a 102-byte GPS directory, the Nikon's thumbnail moving 12 bytes on.
// iPhone without GPS: its maker note may hold offsets of its own, so nothing moves; a copy of
// IFD0 with the GPS entry and the GPS directory go behind the block.
INSTANTIATE_TEST_SUITE_P(
    Goexif, ExifRealFileTest,
    ::testing::Values(RealFile{"sample1.jpg", 0}, RealFile{"has-lens-info.jpg", 0},
                      RealFile{"geodegrees_as_string.jpg", 151}, RealFile{"f1-exif.jpg", 114},
                      RealFile{"f2-exif.jpg", 114}, RealFile{"f3-exif.jpg", 114},
                      RealFile{"f4-exif.jpg", 114}, RealFile{"f5-exif.jpg", 114},
                      RealFile{"f6-exif.jpg", 114}, RealFile{"f7-exif.jpg", 114},
                      RealFile{"f8-exif.jpg", 114}, RealFile{"has-lens-info-nogps.jpg", 240},
                      RealFile{"sample1-nogps.jpg", 114}),
    [](const auto& info) {
        std::string name = info.param.name;
        for (char& c : name) {
            if (!std::isalnum(static_cast<unsigned char>(c)))
                c = '_';
        }
        return name;
    });

} // namespace

} // namespace ExifRealFilesTest_cpp
