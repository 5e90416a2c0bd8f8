/*
 * Checks the text stamp written into a photo: the wording of its four lines, their font size and
 * place, the GPS tags and the stamp's serialised form. The wording tests call createTexts through
 * the probe and need no picture. The file tests make a plain grey JPEG, let WritingStavrin rewrite
 * it under the same path and then inspect the fitted lines, the pixels or both. Lines come in a
 * fixed order: name, position, altitude, time. Local time is pinned to UTC+8 where the time line
 * is compared with a fixed text.
 */
#include "framework/mapview/QDrawTexts2Image.h"

#include "FileSizeLimit.h"
#include "framework/core/frameGlobal.h"
#include "gnss/CPGpsInfo.h"
#include "tests/support/ChineseChild.h"
#include "tests/support/PageHarness.h"
#include "tests/support/TempDeviceRoot.h"

#include <QDir>
#include <QFile>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QImage>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <ctime>
#include <functional>

// The tests' view of a stamp's private steps and fitted lines.
struct QDrawTexts2ImageProbe
{
    static const QVector<TextInfo>& texts(const QDrawTexts2Image& stamp) { return stamp.m_texts; }
    static QStringList lines(const QDrawTexts2Image& stamp, const CPGpsInfo& fix,
                             const QString& name)
    {
        QStringList result;
        stamp.createTexts(result, &fix, name);
        return result;
    }
    static bool writeToBuffer(const QDrawTexts2Image& stamp, QByteArray& buffer)
    {
        return stamp.WriteToBuffer(buffer);
    }
    static bool loadFromBuffer(QDrawTexts2Image& stamp, const QByteArray& buffer)
    {
        return stamp.LoadFromBuffer(buffer);
    }
};

namespace QDrawTexts2ImageTest_cpp {

using sondrix::test::readFile;

namespace {

using Probe = QDrawTexts2ImageProbe;

// Midway between black and white, so both colours of the lettering stand out in the pixel scan.
constexpr int kGrey = 128;

// Local time of Asia/Shanghai (UTC+8) while it lives.
class ShanghaiTime
{
public:
    // The old value is read in the initialisers, before the body overwrites it. m_had is kept as
    // well because qgetenv returns an empty array for an unset variable, and the destructor must
    // tell unset from empty.
    ShanghaiTime() : m_old(qgetenv("TZ")), m_had(qEnvironmentVariableIsSet("TZ"))
    {
        qputenv("TZ", "Asia/Shanghai");
        tzset();
    }
    ~ShanghaiTime()
    {
        if (m_had)
            qputenv("TZ", m_old);
        else
            qunsetenv("TZ");
        // The C library keeps the zone it has read, so the restored TZ is applied with tzset.
        tzset();
    }

private:
    QByteArray m_old;
    bool m_had;
};

CPGpsInfo fixAt(double lat, double lon, double altitude)
{
    CPGpsInfo fix;
    fix.nFixMode = 3;
    fix.dLat = lat;
    fix.dLon = lon;
    fix.dAltitude = altitude;
    // struct tm counts years from 1900 and months from 0, so 113 and 4 mean May 2013.
    fix.tmUtc.tm_year = 113;
    fix.tmUtc.tm_mon = 4;
    fix.tmUtc.tm_mday = 4;
    fix.tmUtc.tm_hour = 5;
    fix.tmUtc.tm_min = 8;
    fix.tmUtc.tm_sec = 9;
    return fix;
}

QString greyPhoto(const QTemporaryDir& dir, int width, int height)
{
    QImage image(width, height, QImage::Format_RGB32);
    image.fill(QColor(kGrey, kGrey, kGrey));
    const QString path = dir.filePath(QString("photo%1.jpg").arg(width));
    EXPECT_TRUE(image.save(path, "JPG", 95));
    return path;
}

int widthAt(const TextInfo& text)
{
    return QFontMetrics(text.font).horizontalAdvance(text.text);
}

bool hasTool(const char* name)
{
    return !QStandardPaths::findExecutable(QString::fromLatin1(name)).isEmpty();
}

TEST(PhotoStamp, LineTextsTable)
{
    // Must live until the last line is built, since the time line is converted to local time:
    // 05:08:09 UTC plus 8 hours is 13-08-09.
    const ShanghaiTime shanghai;
    const QDrawTexts2Image stamp;
    struct Case
    {
        const char* what;
        CPGpsInfo fix;
        int line;
        QString expected;
    };
    // Zero falls on the south and west side, as just values above zero count as north and east.
    // For coordinates the word carries the sign, while altitudes keep it in the number and are
    // rounded to one decimal: 1234.56 gives 1234.6.
    const Case cases[] = {
        {"name line", fixAt(0, 0, 0), 0, "Name: Well 7"},
        {"latitude 0 is south, longitude 0 west", fixAt(0, 0, 0), 1,
         "South: 0.0000000DD2West: 0.0000000DD2"},
        {"north and east with 7 decimals", fixAt(31.25, 121.5, 0), 1,
         "North: 31.2500000DD2East: 121.5000000DD2"},
        {"south and west as absolute values", fixAt(-33.8568, -70.25, 0), 1,
         "South: 33.8568000DD2West: 70.2500000DD2"},
        {"an altitude below the sea keeps its sign", fixAt(0, 0, -12.34), 2, "Alt: -12.3"},
        {"altitude with one decimal", fixAt(0, 0, 1234.56), 2, "Alt: 1234.6"},
        {"UTC 05:08:09 shows in local time UTC+8", fixAt(0, 0, 0), 3, "time:2013-05-04 13-08-09"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // value() gives an empty string when there are fewer lines than expected, so the
        // comparison fails instead of the index running past the end.
        EXPECT_EQ(Probe::lines(stamp, c.fix, "Well 7").value(c.line), c.expected);
    }
}

// A Chinese session stamps Chinese words; the numbers are as in English, the degrees apart.
TEST(PhotoStampChinese, LineTextsTable)
{
    // In the parent process this runs the test named here in a child with a Chinese session and
    // returns; the rest of the body is for the child. The string has to match the suite and test
    // name.
    if (sondrix::test::ranInChineseChild("PhotoStampChinese.LineTextsTable"))
        return;
    sondrix::test::PageHarness harness; // the session's translations
    harness.start(101);
    const ShanghaiTime shanghai;
    const QDrawTexts2Image stamp;
    struct Case
    {
        CPGpsInfo fix;
        int line;
        const char* expected;
    };
    const Case cases[] = {
        {fixAt(0, 0, 0), 0, "名称: 井7"},
        {fixAt(31.25, 121.5, 0), 1, "北纬: 31.2500000° 东经: 121.5000000° "},
        {fixAt(-33.8568, -70.25, 0), 1, "南纬: 33.8568000° 西经: 70.2500000° "},
        {fixAt(0, 0, -12.34), 2, "高程: -12.3"},
        {fixAt(0, 0, 0), 3, "时间:2013-05-04 13-08-09"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.expected);
        EXPECT_EQ(Probe::lines(stamp, c.fix, QStringLiteral("井7")).value(c.line),
                  QString::fromUtf8(c.expected));
    }
}

class PhotoStampFile : public ::testing::Test
{
protected:
    // The factor is process-wide and the fitting table leaves it at 2, so it goes back to 1 for
    // the tests that follow.
    void TearDown() override { frameGlobal::SetResizeX(1.0f); }
    QTemporaryDir dir;
};

TEST_F(PhotoStampFile, StampsTheBandOfFourLinesAndTheGpsTags)
{
    const ShanghaiTime shanghai;
    const QString path = greyPhoto(dir, 1600, 1200);
    CPGpsInfo fix = fixAt(-33.8568, -70.6693, -12.34);
    QDrawTexts2Image stamp;
    ASSERT_TRUE(stamp.WritingStavrin(&fix, path, "Well 7"));

    const QVector<TextInfo>& texts = Probe::texts(stamp);
    ASSERT_EQ(texts.size(), 4);
    int widest = 0;
    for (int i = 0; i < 4; ++i) {
        // Baselines at 24, 54, 84 and 114: a margin of 4 plus the size 20, then a step of the size
        // plus 10.
        EXPECT_EQ(texts[i].position.y(), 24 + 30 * i);
        EXPECT_EQ(texts[i].font.pixelSize(), 20);
        EXPECT_EQ(texts[i].position.x(), texts[0].position.x());
        widest = std::max(widest, widthAt(texts[i]));
    }
    EXPECT_EQ(texts[0].position.x() + widest, 1600); // the widest line ends at x = 1599

    QImage result(path);
    ASSERT_EQ(result.size(), QSize(1600, 1200));
    const int left = texts[0].position.x();
    int white = 0, black = 0, rightmost = 0;
    for (int y = 0; y < 1200; ++y) {
        for (int x = 0; x < 1600; ++x) {
            const QRgb p = result.pixel(x, y);
            // White needs its darkest channel above 225 and black its brightest below 30, so
            // strongly tinted pixels count as neither. Grey allows 117 to 139 for JPEG rounding.
            const int lo = std::min({qRed(p), qGreen(p), qBlue(p)});
            const int hi = std::max({qRed(p), qGreen(p), qBlue(p)});
            const bool isGrey = lo > kGrey - 12 && hi < kGrey + 12;
            // JPEG blocks of 8 pixels around the band may ring; beyond them only grey.
            const bool inBand = y < 136 && x >= (left / 8) * 8 - 8;
            // The band is widened to whole blocks: with left = 1301 it begins at 1296 - 8 = 1288,
            // and it ends below at 136 = 17 * 8. FAIL leaves the test at the first stray pixel.
            if (!inBand) {
                if (!isGrey)
                    FAIL() << "not grey outside the band at " << x << "," << y;
                continue;
            }
            white += lo > 225;
            black += hi < 30;
            if (!isGrey)
                rightmost = std::max(rightmost, x);
        }
    }
    EXPECT_GT(white, 500);
    EXPECT_GT(black, 500);
    // Ink may stop a little short of 1599 because a glyph's advance can include space to its
    // right.
    EXPECT_GE(rightmost, 1590);

    // djpeg decodes the whole file and exits with a non-zero code for warnings as well as errors.
    if (hasTool("djpeg")) {
        QProcess djpeg;
        djpeg.start("djpeg", {"-outfile", QProcess::nullDevice(), path});
        ASSERT_TRUE(djpeg.waitForFinished(-1));
        EXPECT_EQ(djpeg.exitCode(), 0) << djpeg.readAllStandardError().toStdString();
    } else {
        ADD_FAILURE() << "djpeg missing (scripts/install-deps installs libjpeg-turbo-progs)";
    }
    if (hasTool("exiftool")) {
        QProcess exiftool;
        // -n prints plain signed numbers and -s3 the bare values, one per line in the order asked
        // for, so south and west come out negative.
        exiftool.start("exiftool", {"-n", "-s3", "-GPSLatitude", "-GPSLongitude", path});
        ASSERT_TRUE(exiftool.waitForFinished(-1));
        const QList<QByteArray> values = exiftool.readAllStandardOutput().trimmed().split('\n');
        ASSERT_EQ(values.size(), 2);
        EXPECT_NEAR(QLocale::c().toDouble(QString::fromLatin1(values[0].trimmed())), -33.8568,
                    1e-5);
        EXPECT_NEAR(QLocale::c().toDouble(QString::fromLatin1(values[1].trimmed())), -70.6693,
                    1e-5);
    } else {
        ADD_FAILURE() << "exiftool missing (scripts/install-deps installs libimage-exiftool-perl)";
    }
}

TEST_F(PhotoStampFile, FittingTable)
{
    struct Case
    {
        const char* what;
        int width;
        float resizeX;
        std::function<void(const QVector<TextInfo>&, int width)> check;
    };
    // The long name makes a wide line. At 1600 it fits at size 20, at 640 the size has to shrink,
    // and at 60 even size 5 is too wide, so the text starts at x = 10 * 2 = 20 instead of being
    // set against the right edge; its first baseline is 4 + 5 = 9.
    const Case cases[] = {
        {"1600 wide keeps size 20 and ends the widest line at the edge", 1600, 1.0f,
         [](const QVector<TextInfo>& t, int width) {
             EXPECT_EQ(t[0].font.pixelSize(), 20);
             int widest = 0;
             for (const TextInfo& text : t)
                 widest = std::max(widest, widthAt(text));
             EXPECT_EQ(t[0].position.x(), width - widest);
         }},
        {"640 wide is fitted to a smaller size", 640, 1.0f,
         [](const QVector<TextInfo>& t, int width) {
             EXPECT_LT(t[0].font.pixelSize(), 20);
             EXPECT_GT(t[0].font.pixelSize(), 5);
             int widest = 0;
             for (const TextInfo& text : t)
                 widest = std::max(widest, widthAt(text));
             EXPECT_EQ(t[0].position.x() + widest, width);
             EXPECT_EQ(t[3].position.y(),
                       4 + t[0].font.pixelSize() + 3 * (t[0].font.pixelSize() + 10));
         }},
        {"too narrow for size 5: size 5 from x = 10r", 60, 2.0f,
         [](const QVector<TextInfo>& t, int) {
             EXPECT_EQ(t[0].font.pixelSize(), 5);
             EXPECT_EQ(t[0].position.x(), 20);
             EXPECT_EQ(t[0].position.y(), 9);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        frameGlobal::SetResizeX(c.resizeX);
        const QString path = greyPhoto(dir, c.width, 480);
        CPGpsInfo fix = fixAt(39.9, 116.4, 50);
        QDrawTexts2Image stamp;
        EXPECT_TRUE(stamp.WritingStavrin(
            &fix, path, "Boundary stone by the north gate of the old water tower, east side"));
        ASSERT_EQ(Probe::texts(stamp).size(), 4);
        c.check(Probe::texts(stamp), c.width);
        EXPECT_EQ(QImage(path).size(), QSize(c.width, 480));
    }
}

TEST_F(PhotoStampFile, FailuresLeaveThePhotoAsItWas)
{
    CPGpsInfo fix = fixAt(39.9, 116.4, 50);
    {
        SCOPED_TRACE("a file that is not a picture");
        const QString path = dir.filePath("broken.jpg");
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("not a picture at all");
        file.close();
        QDrawTexts2Image stamp;
        EXPECT_FALSE(stamp.WritingStavrin(&fix, path, "x"));
        EXPECT_EQ(readFile(path), QByteArray("not a picture at all"));
    }
    {
        SCOPED_TRACE("a folder that refuses the temporary file's bytes");
        const QString path = greyPhoto(dir, 1600, 1200);
        const QByteArray before = readFile(path);
        QDrawTexts2Image stamp;
        {
            // Makes the write of the new picture fail partway, as it needs more than 4096 bytes.
            // The inner braces lift the limit before the photo and the folder are examined.
            sondrix::test::FileSizeLimit limit(4096);
            EXPECT_FALSE(stamp.WritingStavrin(&fix, path, "x"));
        }
        EXPECT_EQ(readFile(path), before);
        // The two files are broken.jpg from the block above and photo1600.jpg.
        EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files).size(), 2); // no temporary file left
    }
}

TEST(PhotoStamp, SerialisedFormRoundTripsAndRefusesOtherVersions)
{
    QTemporaryDir dir;
    const QString path = greyPhoto(dir, 320, 240);
    CPGpsInfo fix = fixAt(1, 2, 3);
    QDrawTexts2Image stamp;
    stamp.WritingStavrin(&fix, path, "n");
    QByteArray bytes;
    ASSERT_TRUE(Probe::writeToBuffer(stamp, bytes));

    QDrawTexts2Image copy;
    ASSERT_TRUE(Probe::loadFromBuffer(copy, bytes));
    ASSERT_EQ(Probe::texts(copy).size(), 4);
    // The last line is compared because it is read after the others: a field lost on the way would
    // shift it.
    EXPECT_EQ(Probe::texts(copy)[3].text, Probe::texts(stamp)[3].text);
    EXPECT_EQ(Probe::texts(copy)[3].position, Probe::texts(stamp)[3].position);

    QByteArray otherVersion = bytes;
    // Just the lowest byte of the version changes and the texts behind it stay intact, so the
    // refusal comes from the version alone.
    otherVersion[3] = 2; // big-endian int32 version
    QDrawTexts2Image untouched;
    EXPECT_FALSE(Probe::loadFromBuffer(untouched, otherVersion));
    EXPECT_TRUE(Probe::texts(untouched).isEmpty());
    // A stream cut in half ends partway through, and texts read up to there must not be left in
    // the object.
    EXPECT_FALSE(Probe::loadFromBuffer(untouched, bytes.left(bytes.size() / 2)));
    EXPECT_TRUE(Probe::texts(untouched).isEmpty());
}

} // namespace

} // namespace QDrawTexts2ImageTest_cpp
