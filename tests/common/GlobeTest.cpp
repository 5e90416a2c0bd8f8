/*
 * Checks the Globe helpers for distance and bearing, time, colour, text, file size, copying and
 * deleting. The distance test sends its table of point pairs to the GeodSolve tool as a child
 * process and compares the answers by index, and it skips itself where the tool is not installed.
 * The file tests create a TempDeviceRoot first and then name files by device paths with
 * backslashes, which Globe resolves inside that root. Several output arguments start from wrong
 * values, so a call that leaves them unwritten fails.
 */
#include "common/Globe.h"
#include "platform/ScreenSize.h"

#include "platform/SystemTime.h"
#include "tests/support/TempDeviceRoot.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QStorageInfo>
#include <QTextStream>

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace GlobeTest_cpp {

namespace {

using sondrix::test::TempDeviceRoot;

// Two points in degrees, latitude before longitude, which is also the order GeodSolve reads.
struct Pair
{
    double lat1, lon1, lat2, lon2;
};

// Short hops, long arcs, both hemispheres, the date line and near-polar routes (no exact
// antipodes or poles, where the bearing has no single answer).
const std::vector<Pair> kPairs = {
    {0, 0, 0, 1},
    {0, 0, 1, 0},
    {0, 0, 0, -1},
    {0, 0, -1, 0},
    {39.9042, 116.4074, 31.2304, 121.4737},
    {51.4779, -0.0015, 40.7128, -74.0060},
    {-33.8688, 151.2093, -41.2865, 174.7762},
    {22.5431, 114.0579, 22.5432, 114.0580},
    {10, 179.5, 10.5, -179.5},
    {-60, -70, 65, 30},
    {89.5, 0, 89.5, 180 - 1e-3},
    {-89, 45, -88, -135},
    {35.6762, 139.6503, 37.7749, -122.4194},
    {1e-6, 2e-6, -1e-6, -2e-6},
    {45, 90, 45, 91},
    {-12.0464, -77.0428, 64.1466, -21.9426},
    {30, 60, 30.00001, 60},
    {0, 0, 10, 100},
    {-5, 170, 5, -170},
    {70, -150, -70, 30.5},
};

// Azimuth in degrees, which the tool gives from -180 to 180 and not from 0 to 360, and distance in
// metres.
struct GeodResult
{
    double azimuth;
    double distance;
};

// Inverse problems on the sphere of radius 180*60*1852/pi metres, solved by GeographicLib.
std::vector<GeodResult> solveWithGeographicLib(const QString& tool)
{
    QString input;
    QTextStream stream(&input);
    stream.setRealNumberNotation(QTextStream::FixedNotation); // "e" would read as east
    // Twelve digits after the point, so that coordinates as small as 1e-6 reach the tool
    // unrounded.
    stream.setRealNumberPrecision(12);
    for (const Pair& p : kPairs)
        stream << p.lat1 << ' ' << p.lon1 << ' ' << p.lat2 << ' ' << p.lon2 << '\n';
    QProcess process;
    // The options ask for the inverse problem on an ellipsoid given by radius and flattening.
    // Flattening 0 makes it a sphere, and the radius is 20001600 / pi = 6366707.0195 m.
    process.start(tool, {QStringLiteral("-i"), QStringLiteral("-e"), QStringLiteral("6366707.0195"),
                         QStringLiteral("0"), QStringLiteral("-p"), QStringLiteral("9")});
    process.write(input.toLatin1());
    // The tool reads until its input ends, so without this the unlimited wait below would not
    // return.
    process.closeWriteChannel();
    EXPECT_TRUE(process.waitForFinished(-1));
    std::vector<GeodResult> results;
    const QList<QByteArray> lines = process.readAllStandardOutput().split('\n');
    for (const QByteArray& line : lines) {
        const QList<QByteArray> parts = line.simplified().split(' ');
        // An answer holds the azimuth at the first point, the azimuth at the second and the
        // distance; the middle one is not needed. The empty piece after the last newline is
        // dropped here.
        if (parts.size() == 3)
            results.push_back({parts[0].toDouble(), parts[2].toDouble()});
    }
    return results;
}

// Brings an angle into the range above -180 up to and including 180, so that two directions can be
// compared across north. A bearing of 270 against an azimuth of -90 differs by 360, which becomes
// 0; 359.5 becomes -0.5.
double wrapTo180(double degrees)
{
    double wrapped = std::fmod(degrees, 360.0);
    if (wrapped > 180.0)
        wrapped -= 360.0;
    if (wrapped <= -180.0)
        wrapped += 360.0;
    return wrapped;
}

TEST(GlobeTest, DistanceAndBearingAgreeWithGeographicLib)
{
    const QString tool = QStandardPaths::findExecutable(QStringLiteral("GeodSolve"));
    if (tool.isEmpty())
        GTEST_SKIP() << "GeodSolve not installed";
    const std::vector<GeodResult> expected = solveWithGeographicLib(tool);
    // Must stop the test on a mismatch, because the loop indexes both vectors with the same i.
    ASSERT_EQ(expected.size(), kPairs.size());
    for (std::size_t i = 0; i < kPairs.size(); ++i) {
        const Pair& p = kPairs[i];
        double distance = -1.0;
        double bearing = -1.0;
        Globe::CalDistance(p.lat1, p.lon1, p.lat2, p.lon2, 0.0, distance, bearing);
        EXPECT_NEAR(distance, expected[i].distance, 1e-3) << "pair " << i;
        EXPECT_GE(bearing, 0.0) << "pair " << i;
        EXPECT_LT(bearing, 360.0) << "pair " << i;
        // The raw difference can be near 360 for the same direction, since the two sides use
        // different ranges; wrapping removes that turn before the comparison.
        EXPECT_NEAR(wrapTo180(bearing - expected[i].azimuth), 0.0, 1e-6) << "pair " << i;
    }
}

TEST(GlobeTest, DistanceEdgeCases)
{
    double distance = -1.0;
    double bearing = -1.0;
    // Identical points have no direction between them, so the bearing is just the offset passed as
    // the fifth argument.
    Globe::CalDistance(12.5, 34.5, 12.5, 34.5, 7.0, distance, bearing);
    EXPECT_EQ(distance, 0.0);
    EXPECT_EQ(bearing, 7.0); // offset added, nothing else
    Globe::CalDistance(0, 0, 0, 1, 0, distance, bearing);
    // One degree of arc is 60 nautical miles of 1852 m, which makes 111120 m.
    EXPECT_NEAR(distance, 111120.0, 1e-6);
    EXPECT_NEAR(bearing, 90.0, 1e-9);
    // Due west is 270, and the offset of 200 makes 470.
    Globe::CalDistance(0, 0, 0, -1, 200.0, distance, bearing);
    EXPECT_NEAR(bearing, 470.0, 1e-9); // not brought back into 0-360
}

TEST(GlobeTest, SmallConversions)
{
    EXPECT_EQ(Globe::SecsToQTime(0), QStringLiteral("00:00:00"));
    // 3725 is 3600 + 2 * 60 + 5. Hours do not roll over at 24: 90000 seconds read 25:00:00, a
    // duration and not a time of day.
    EXPECT_EQ(Globe::SecsToQTime(3725), QStringLiteral("01:02:05"));
    EXPECT_EQ(Globe::SecsToQTime(90000), QStringLiteral("25:00:00"));

    // Red sits in the lowest byte and blue in the third, the reverse of the usual RRGGBB reading.
    // The top byte is 0 and is not taken as alpha, so the colour comes out opaque.
    const QColor colour = Globe::RGBToQColor(0x00336699u);
    EXPECT_EQ(colour.red(), 0x99);
    EXPECT_EQ(colour.green(), 0x66);
    EXPECT_EQ(colour.blue(), 0x33);
    EXPECT_EQ(colour.alpha(), 255);
    EXPECT_EQ(Globe::QColorToRGB(colour), 0x00336699u);

    // The points are (1, 2, 3) and (4, 6, 15). Their differences 3, 4 and 12 give the square root
    // of 9 + 16 + 144 = 169, which is 13.
    EXPECT_FLOAT_EQ(Globe::CalLens3D(1, 2, 3, 4, 6, 15), 13.0);

    QPixmap source(100, 50);
    source.fill(Qt::red);
    QPixmap target;
    // The width is the tighter limit: 100 to 40 is a factor of 0.4, which takes the height from 50
    // to 20.
    EXPECT_TRUE(Globe::ZoomForQPixmap(target, source, QSize(40, 40)));
    EXPECT_EQ(target.size(), QSize(40, 20)); // the aspect ratio is kept
    EXPECT_EQ(Globe::IsScreen320240(), Globe::m_bScreen320240);
    // The device's screen is the program's window, chosen by the option or the setting.
    for (const char* size : {"240x320", "480x640"}) {
        ASSERT_TRUE(platform::setScreenOverride(QLatin1String(size)));
        EXPECT_EQ(Globe::IsScreen320240(), std::string(size) == "240x320") << size;
    }
    platform::setScreenOverride(QString());

    // Months count from 0, so 1 is February, and the 29th exists because 2040 is a leap year.
    struct tm utc = {};
    utc.tm_year = 140; // 2040
    utc.tm_mon = 1;
    utc.tm_mday = 29;
    utc.tm_hour = 23;
    utc.tm_min = 59;
    utc.tm_sec = 58;
    EXPECT_EQ(Globe::UTCTmToQDateTime(utc),
              QDateTime(QDate(2040, 2, 29), QTime(23, 59, 58), Qt::UTC));
}

TEST(GlobeTest, SystemTimeAfter2038)
{
    // Seconds since 1970 in UTC. The cases sit on both sides of the signed 32-bit limit, at the
    // end of a day in 2100, and one day before the epoch, where the count is negative.
    struct Case
    {
        int64_t secs;
        QDateTime expected;
    };
    const std::vector<Case> cases = {
        {0, QDateTime(QDate(1970, 1, 1), QTime(0, 0), Qt::UTC)},
        {0x7FFFFFFF, QDateTime(QDate(2038, 1, 19), QTime(3, 14, 7), Qt::UTC)},
        {0x80000000LL, QDateTime(QDate(2038, 1, 19), QTime(3, 14, 8), Qt::UTC)},
        {4102444800LL + 86399, QDateTime(QDate(2100, 1, 1), QTime(23, 59, 59), Qt::UTC)},
        {-86400, QDateTime(QDate(1969, 12, 31), QTime(0, 0), Qt::UTC)},
    };
    for (const Case& c : cases) {
        // Left uninitialised, so the fields compared below have to come from the call.
        SYSTEMTIME time;
        Globe::TimetToSystemTime(c.secs, time);
        const QDateTime got(QDate(time.wYear, time.wMonth, time.wDay),
                            QTime(time.wHour, time.wMinute, time.wSecond), Qt::UTC);
        EXPECT_EQ(got, c.expected) << c.secs;
        // Qt numbers Monday to Sunday 1 to 7, while SYSTEMTIME has Sunday as 0. The remainder
        // turns 7 into 0 and leaves the other days as they are.
        EXPECT_EQ(time.wDayOfWeek, c.expected.date().dayOfWeek() % 7) << c.secs;
        EXPECT_EQ(time.wMilliseconds, 0);
    }
}

TEST(GlobeTest, EightBitTextHelpers)
{
    // Whatever the name GetLeftStr suggests, the result is the end of the source: its longest tail
    // of whole characters that takes no more than n bytes. For a two-byte character followed by
    // "ab" and n = 3, the cut would fall inside the character, so just "ab" is left.
    struct Case
    {
        std::string source;
        int n;
        std::string expected;
    };
    const std::string twoByte = "\xD6\xD0";          // one GB2312 character
    // The second and fourth bytes are the ASCII digits 2 and 6, so a badly placed cut would leave
    // something that looks like ordinary text.
    const std::string fourByte = "\x95\x32\x82\x36"; // one four-byte GB18030 character
    const std::vector<Case> cases = {
        {"abcdefgh", 3, "fgh"},
        {"ab", 3, "ab"},
        {"abc", 3, "abc"},
        {twoByte + "ab", 3, "ab"},     // n + 1 bytes: the character goes whole
        {"a" + twoByte + "b", 2, "b"}, // never split: n - 1 bytes remain
        {"x" + twoByte + twoByte, 4, twoByte + twoByte},
        {"abc", 0, ""},
        {"ab\xD6", 1, "\xD6"}, // a lone lead byte at the end
        // A GB18030 four-byte character (U+1F600) goes whole too, never leaving its tail.
        {"a" + fourByte + "b", 4, "b"},
        {"a" + fourByte + "b", 5, fourByte + "b"},
        {"a" + fourByte + twoByte, 3, twoByte},
    };
    for (const Case& c : cases) {
        // Filled beforehand to show that the result replaces the old text and is not appended to
        // it.
        std::string target = "old";
        Globe::GetLeftStr(c.source, target, c.n);
        EXPECT_EQ(target, c.expected) << c.source << " n=" << c.n;
    }

    // Spaces go from both ends, but inner spaces and tabs stay.
    const std::vector<std::pair<std::string, std::string>> trims = {
        {"  a b  ", "a b"}, {"    ", ""}, {"", ""}, {"\ta ", "\ta"}, {"x", "x"}};
    for (const auto& [text, expected] : trims) {
        std::string value = text;
        Globe::Trim(value);
        EXPECT_EQ(value, expected) << '[' << text << ']';
    }
}

TEST(GlobeTest, FileSizeAndFreeSpace)
{
    TempDeviceRoot root;
    root.writeFile(QStringLiteral("Storage Card/a.bin"), QByteArray(3072, 'a'));
    // The size comes in units of 1024 bytes, so 3072 gives 3.0. The folder was created as "Storage
    // Card" and is found in lower case, so device paths ignore case. A full host path inside the
    // root works too, and a missing file counts as 0.
    EXPECT_DOUBLE_EQ(Globe::getfilesize(QStringLiteral("\\storage card\\a.bin")), 3.0);
    EXPECT_DOUBLE_EQ(Globe::getfilesize(root.filePath(QStringLiteral("Storage Card/a.bin"))), 3.0);
    EXPECT_EQ(Globe::getfilesize(QStringLiteral("\\storage card\\missing.bin")), 0.0);

    const double megabytes = Globe::GetFreeSpace(QStringLiteral("\\Storage Card"));
    // Free space is in units of 1048576 bytes, unlike the file size above.
    const double expected =
        static_cast<double>(QStorageInfo(root.path()).bytesAvailable()) / 1048576.0;
    EXPECT_GT(megabytes, 0.0);
    EXPECT_NEAR(megabytes, expected, 64.0); // other programs write to the same disk meanwhile
    EXPECT_EQ(Globe::GetFreeSpace(QStringLiteral("\\no such folder\\x")), 0.0);
}

TEST(GlobeTest, CopyDirectoryOverwritesOnlyAtTheTop)
{
    TempDeviceRoot root;
    root.writeFile(QStringLiteral("src/top.txt"), "new top");
    root.writeFile(QStringLiteral("src/sub/inner.txt"), "new inner");
    const QDir source(root.filePath(QStringLiteral("src")));

    // The target does not exist yet, so the copy has to create it along with its subfolder.
    EXPECT_TRUE(Globe::qCopyDirectory(source, QDir(root.filePath(QStringLiteral("fresh"))), false));
    EXPECT_EQ(sondrix::test::readFile(root.filePath(QStringLiteral("fresh/sub/inner.txt"))),
              "new inner");

    root.writeFile(QStringLiteral("dst/top.txt"), "old top");
    EXPECT_TRUE(Globe::qCopyDirectory(source, QDir(root.filePath(QStringLiteral("dst"))), true));
    EXPECT_EQ(sondrix::test::readFile(root.filePath(QStringLiteral("dst/top.txt"))), "new top");

    root.writeFile(QStringLiteral("deep/sub/inner.txt"), "old inner");
    // Overwriting is switched on here as well, yet it does not reach into subfolders: the existing
    // inner file keeps its content and the whole copy reports false.
    EXPECT_FALSE(Globe::qCopyDirectory(source, QDir(root.filePath(QStringLiteral("deep"))), true));
    EXPECT_EQ(sondrix::test::readFile(root.filePath(QStringLiteral("deep/sub/inner.txt"))),
              "old inner");
}

TEST(GlobeTest, DeletionStaysInsideTheDeviceRoot)
{
    // A folder beyond the device root, whose file must survive both the recursive delete through
    // the link and the direct request further down.
    QTemporaryDir outside;
    const QString outsideFile = outside.filePath(QStringLiteral("keep.txt"));
    {
        QFile file(outsideFile);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    }
    TempDeviceRoot root;
    root.writeFile(QStringLiteral("My Documents/p/a.txt"), "a");
    root.writeFile(QStringLiteral("My Documents/p/sub/b.txt"), "b");
    ASSERT_TRUE(QFile::link(outside.path(), root.filePath(QStringLiteral("My Documents/p/link"))));

    EXPECT_TRUE(Globe::DeleteDirOrFile(QStringLiteral("\\My Documents\\p")));
    EXPECT_FALSE(QFileInfo::exists(root.filePath(QStringLiteral("My Documents/p"))));
    EXPECT_TRUE(QFileInfo::exists(outsideFile)); // the link went, not what it pointed at
    // The folder is already gone, and deleting something that does not exist reports false.
    EXPECT_FALSE(Globe::DeleteDirOrFile(QStringLiteral("\\My Documents\\p")));

    EXPECT_FALSE(Globe::DelFile(outsideFile));
    EXPECT_TRUE(QFileInfo::exists(outsideFile));
    root.writeFile(QStringLiteral("Storage Card/x/y.txt"), "y");
    // Despite its name, DelFile also takes a folder together with its contents.
    EXPECT_TRUE(Globe::DelFile(QStringLiteral("\\Storage Card\\x")));
    EXPECT_FALSE(QFileInfo::exists(root.filePath(QStringLiteral("Storage Card/x"))));
}

} // namespace

} // namespace GlobeTest_cpp
