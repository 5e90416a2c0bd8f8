// Reading: the GPS block of real camera files, image size, thumbnail directory and bytes.

#include "camera/exif/CExifLIB.h"
#include "tests/camera/ExifFixtures.h"
#include "tests/support/ProgramLog.h"
#include "tests/support/TempDeviceRoot.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace ExifReadTest_cpp {

using namespace exiftest;
using sondrix::test::testDataPath;

namespace {

// Objects from CreateExifLib go back through ReleaseExifLib, so the pointer carries its own
// deleter. It also runs when a failed ASSERT leaves a test early.
struct ExifDeleter
{
    void operator()(CExifLIB* lib) const { ReleaseExifLib(lib); }
};
using ExifPtr = std::unique_ptr<CExifLIB, ExifDeleter>;

std::wstring sample(const char* name)
{
    return wide(testDataPath(QStringLiteral("exif/") + QLatin1String(name)));
}

TEST(ExifRead, GpsBlocksOfRealCameras)
{
    ExifPtr exif(CreateExifLib());
    GPSDATAINFO nikon;
    ASSERT_TRUE(exif->ReadGPSInfo(sample("sample1.jpg"), &nikon));
    // Degrees, minutes and seconds become decimal degrees: 39 + 54/60 + 56/3600 is about 39.91556.
    // The tolerance of 1e-5 leaves room for single precision, where neighbouring values near 116
    // lie about 7.6e-6 apart.
    EXPECT_NEAR(nikon.latitude, 39 + 54 / 60.0 + 56 / 3600.0, 1e-5);
    EXPECT_NEAR(nikon.longitude, 116 + 23 / 60.0 + 27 / 3600.0, 1e-5);
    EXPECT_EQ(nikon.time.wYear, 2003);
    EXPECT_EQ(nikon.time.wMonth, 11);
    EXPECT_EQ(nikon.time.wDay, 23);
    EXPECT_EQ(nikon.time.wHour, 18);
    EXPECT_EQ(nikon.time.wMinute, 7);
    EXPECT_EQ(nikon.time.wSecond, 37);

    GPSDATAINFO iphone;
    ASSERT_TRUE(exif->ReadGPSInfo(sample("has-lens-info.jpg"), &iphone));
    EXPECT_NEAR(iphone.latitude, 59 + 19 / 60.0 + 57.17 / 3600.0, 1e-5);
    EXPECT_NEAR(iphone.longitude, 18 + 3 / 60.0 + 53.79 / 3600.0, 1e-5);
    EXPECT_EQ(iphone.altitude, 29);
    EXPECT_EQ(iphone.time.wHour, 13);
    EXPECT_EQ(iphone.time.wSecond, 42);
    EXPECT_TRUE(exif->HasGPSInfo(sample("has-lens-info.jpg")));

    // Degrees as text are no rationals: no position, and no garbage either.
    GPSDATAINFO untouched;
    // The value set beforehand shows that a failed read leaves the caller's structure alone.
    // HasGPSInfo still says true below: it reports that a GPS block is there, not that a position
    // can be read from it.
    untouched.latitude = 1.5f;
    EXPECT_FALSE(exif->ReadGPSInfo(sample("geodegrees_as_string.jpg"), &untouched));
    EXPECT_EQ(untouched.latitude, 1.5f);
    EXPECT_TRUE(exif->HasGPSInfo(sample("geodegrees_as_string.jpg")));

    GPSDATAINFO none;
    EXPECT_FALSE(exif->ReadGPSInfo(sample("f1-exif.jpg"), &none));
    EXPECT_FALSE(exif->HasGPSInfo(sample("f1-exif.jpg")));
    // A null result pointer gives false even for a file whose position reads well above.
    EXPECT_FALSE(exif->ReadGPSInfo(sample("sample1.jpg"), nullptr));
}

TEST(ExifRead, ImageSizeFromBaselineFrame)
{
    ExifPtr exif(CreateExifLib());
    QTemporaryDir dir;
    const QString baseline = dir.filePath("baseline.jpg");
    const QString progressive = dir.filePath("progressive.jpg");
    ASSERT_TRUE(writeFile(baseline, cameraJpeg(64, 48)));
    ASSERT_TRUE(writeFile(progressive, cameraJpeg(64, 48, true)));

    int width = -1;
    int height = -1;
    EXPECT_TRUE(exif->GetImageSize(wide(baseline), &width, &height));
    EXPECT_EQ(width, 64);
    EXPECT_EQ(height, 48);
    // The frame of the Nikon file lies far behind its first 512 bytes.
    EXPECT_TRUE(exif->GetImageSize(sample("sample1.jpg"), &width, &height));
    EXPECT_EQ(width, 500);
    EXPECT_EQ(height, 375);

    // A progressive frame gives no size. The variables still hold 500 and 375 at this point, so
    // the zeros show that the failing call itself resets them.
    EXPECT_FALSE(exif->GetImageSize(wide(progressive), &width, &height));
    EXPECT_EQ(width, 0);
    EXPECT_EQ(height, 0);
}

TEST(ExifRead, SegmentPastTheFileIsLogged)
{
    ExifPtr exif(CreateExifLib());
    QTemporaryDir dir;
    const QString path = dir.filePath("cut.jpg");
    const QByteArray jpeg = cameraJpeg();
    // The cut falls inside the frame segment, so the size that segment declares reaches past the
    // end of the file.
    ASSERT_TRUE(writeFile(path, jpeg.left(findSegment(jpeg, 0xC0) + 6)));
    const sondrix::test::TempDeviceRoot root;
    const sondrix::test::ProgramLog log;
    int width = 0;
    int height = 0;
    EXPECT_FALSE(exif->GetImageSize(wide(path), &width, &height));
    EXPECT_EQ(log.lines(), QStringList{"Warning: IOException processing Jpeg file: segment size "
                                       "would extend beyond file stream length"});
}

TEST(ExifRead, JpegThumbnailOfTheNikonFile)
{
    ExifPtr exif(CreateExifLib());
    EXPECT_EQ(exif->HasThumbInfo(), 0);
    tag_ThumbInfo info;
    EXPECT_FALSE(exif->ReadThumbInfo(sample("f1-exif.jpg"), &info)); // 992 bytes
    EXPECT_EQ(exif->HasThumbInfo(), 0);
    unsigned char probe[4] = {1, 2, 3, 4};
    // No thumbnail directory has been read successfully yet. The call returns 0 here and also
    // after the full copy below, so only the buffer's bytes tell whether anything was copied.
    EXPECT_EQ(exif->GetThumbnail(sample("sample1.jpg"), probe, sizeof probe), 0);
    EXPECT_EQ(probe[0], 1);

    ASSERT_TRUE(exif->ReadThumbInfo(sample("sample1.jpg"), &info));
    EXPECT_EQ(exif->HasThumbInfo(), 1);
    EXPECT_EQ(info.Compression, 6);
    EXPECT_EQ(info.JPEGInterchangeFormat, 1118 - 30); // exiftool's file offset less the header
    EXPECT_EQ(info.JPEGInterchangeFormatLength, 4034);

    std::vector<unsigned char> small(4033, 0xAA);
    exif->GetThumbnail(sample("sample1.jpg"), small.data(), small.size());
    EXPECT_EQ(small.front(), 0xAA) << "a buffer too small stays untouched";

    // 4034 bytes, exactly the length the directory gives, are enough where 4033 were not. The JPEG
    // start and end markers in the first and last two bytes show that offset and length both fit.
    std::vector<unsigned char> thumb(4034);
    EXPECT_EQ(exif->GetThumbnail(sample("sample1.jpg"), thumb.data(), thumb.size()), 0);
    EXPECT_EQ(thumb[0], 0xFF);
    EXPECT_EQ(thumb[1], 0xD8);
    EXPECT_EQ(thumb[4032], 0xFF);
    EXPECT_EQ(thumb[4033], 0xD9);
}

} // namespace

} // namespace ExifReadTest_cpp
