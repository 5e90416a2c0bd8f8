/*
 * Checks the free functions under the tracks module: distance and area on a sphere, cutting of
 * double-byte text, time conversion, character sets and device paths. Distances are compared with
 * GeodSolve where it is installed, the rest with fixed values. The tests are independent of each
 * other, and only the folder test needs a device root.
 */
#include "tests/tracks/HarnexTestSupport.h"
#include "tracks/TrackHelpers.h"

#include <QFileInfo>

#include <cmath>
#include <cstring>

namespace HelpersTest_cpp {

using namespace sondrix::test;

namespace {

struct Pair
{
    double lat1, lon1, lat2, lon2;
};

// The pairs include east and west along the equator, a path over the pole, a crossing of the 180
// degree meridian, nearly opposite points and two points about a centimetre apart.
const Pair kPairs[] = {
    {0, 0, 0, 1},
    {0, 1, 0, 0},
    {10, 20, -30, 40},
    {39.9, 116.4, 31.2, 121.5},
    {-33.9, 151.2, 51.5, -0.1},
    {89.5, 0, 89.5, 180},
    {45, -179.9, 45, 179.9},
    {0, 0, 0.5, 179.5},
    {60.1, 24.9, 60.1000001, 24.9000001},
};

} // namespace

TEST(TrackHelpers, DistanceAndAzimuthAgreeWithGeodSolveOnTheSphere)
{
    SONDRIX_FIND_TOOL(geod, "GeodSolve");
    QByteArray input;
    for (const Pair& p : kPairs)
        input += QByteArray::number(p.lat1, 'g', 17) + ' ' + QByteArray::number(p.lon1, 'g', 17) +
                 ' ' + QByteArray::number(p.lat2, 'g', 17) + ' ' +
                 QByteArray::number(p.lon2, 'g', 17) + '\n';
    // In inverse mode the tool prints azimuth, azimuth at the far end and distance. Flattening 0
    // makes the ellipsoid a sphere, and this radius gives 111120 m for one degree of arc, the
    // value DistanceEdgeCases expects.
    const ToolResult tool = runTool(geod, {"-i", "-e", "6366707.0194937", "0", "-p", "9"}, input);
    ASSERT_TRUE(tool.ran);
    const QList<QByteArray> lines = tool.out.trimmed().split('\n');
    ASSERT_EQ(lines.size(), static_cast<qsizetype>(std::size(kPairs)));
    for (std::size_t i = 0; i < std::size(kPairs); ++i) {
        const QList<QByteArray> fields = lines[static_cast<qsizetype>(i)].simplified().split(' ');
        ASSERT_EQ(fields.size(), 3);
        const double expectedAzimuth = fields[0].toDouble();
        const double expectedDistance = fields[2].toDouble();
        const Pair& p = kPairs[i];
        double distance = -1.0;
        double azimuth = -1.0;
        CalDistance(p.lat1, p.lon1, p.lat2, p.lon2, 0.0, &distance, &azimuth);
        EXPECT_NEAR(distance, expectedDistance, 1e-6 * expectedDistance + 1e-3) << "pair " << i;
        // Over a centimetre the direction hangs on the last digits of the coordinates, so the
        // azimuth of the closest pair is not compared.
        if (expectedDistance > 1.0) {
            // The tool gives westward azimuths as negative numbers, CalDistance counts from 0 to
            // 360: -90 becomes 270.
            const double wrapped = std::fmod(expectedAzimuth + 360.0, 360.0);
            EXPECT_NEAR(azimuth, wrapped, 1e-6) << "pair " << i;
        }
    }
}

TEST(TrackHelpers, DistanceEdgeCases)
{
    double d = -1, az = -1;
    CalDistance(12.5, 34.5, 12.5, 34.5, 7.0, &d, &az);
    EXPECT_EQ(d, 0.0);
    EXPECT_EQ(az, 7.0); // the offset is added to an azimuth of 0
    CalDistance(0, 0, 0, 1, 0.0, &d, &az);
    EXPECT_NEAR(d, 111120.0, 1e-6);
    EXPECT_NEAR(az, 90.0, 1e-9);
    CalDistance(0, 1, 0, 0, 0.0, &d, &az);
    EXPECT_NEAR(az, 270.0, 1e-9);
}

TEST(TrackHelpers, LengthAndSignedArea)
{
    // Points are latitude, longitude, so this order runs counter-clockwise with north up and gives
    // a positive area. The expected value is a square of about 111319.49 m a side, a slightly
    // larger degree than the 111120 m of the length below.
    TckPtList square{makePoint(0, 0), makePoint(0, 1), makePoint(1, 1), makePoint(1, 0)};
    EXPECT_DOUBLE_EQ(AidCalArea(square), 12392029030.466246);
    TckPtList reversed(square.rbegin(), square.rend());
    // Reversed, the sign flips; the scale follows the latitude of the new first point (1 deg).
    EXPECT_DOUBLE_EQ(AidCalArea(reversed), -12392029030.466246 * std::cos(1.0 * M_PI / 180.0));
    EXPECT_EQ(AidCalArea(TckPtList(square.begin(), square.begin() + 2)), 0.0);
    EXPECT_EQ(AidCalLength(TckPtList(square.begin(), square.begin() + 1)), 0.0);
    // Three points make two sides; the length is not closed back to the first point.
    EXPECT_NEAR(AidCalLength(TckPtList(square.begin(), square.begin() + 3)), 2 * 111120.0, 1e-6);
}

// The limit counts bytes: at 3 the cut would fall inside the first double-byte character, so that
// character is left out whole and "ab" remains.
TEST(TrackHelpers, CutNeverSplitsADoubleByteCharacter)
{
    const char text[] = "ab\xD6\xD0\xCE\xC4"; // "ab" and two GB2312 characters
    struct Case
    {
        const char* input;
        int limit;
        bool replace;
        const char* expected;
    } cases[] = {
        {text, 3, false, "ab"},
        {text, 4, false, "ab\xD6\xD0"},
        {text, 6, false, text},
        {"a/b:c", 10, true, "a_b_c"},
        {"a\\b*c?d\"e<f>g|h", 32, true, "a_b_c_d_e_f_g_h"},
        {"a/b", 10, false, "a/b"},
        {"ab\xD6", 10, false, "ab"}, // a lead byte at the end has no second byte
    };
    for (const Case& c : cases) {
        // Old content shows whether the function replaces the string or appends to it.
        std::string out = "stale";
        GetString_1(c.input, out, c.limit, c.replace);
        EXPECT_EQ(out, c.expected) << c.input << " / " << c.limit;
    }
}

TEST(TrackHelpers, TimeTextAndSeconds)
{
    SYSTEMTIME st;
    DTSTR2SYS("2014-07-24T09:58:57Z", st);
    EXPECT_EQ(st.wYear, 2014);
    EXPECT_EQ(st.wMonth, 7);
    EXPECT_EQ(st.wDay, 24);
    EXPECT_EQ(st.wHour, 9);
    EXPECT_EQ(st.wMinute, 58);
    EXPECT_EQ(st.wSecond, 57);
    EXPECT_EQ(ChangeSYSTIMEToTime_T(st), 1406195937u);

    // A text without a time part leaves the structure as it was, so the year set here must
    // survive.
    SYSTEMTIME unchanged;
    unchanged.wYear = 1999;
    DTSTR2SYS("2014-07-24", unchanged);
    EXPECT_EQ(unchanged.wYear, 1999);

    SYSTEMTIME epoch;
    epoch.wYear = 1970;
    epoch.wMonth = 1;
    epoch.wDay = 1;
    // The epoch itself gives 0, the same value as a date that does not exist; a caller cannot tell
    // the two apart by the result.
    EXPECT_EQ(ChangeSYSTIMEToTime_T(epoch), 0u);
    SYSTEMTIME back;
    TimetToSystemTime(0, &back);
    EXPECT_EQ(back.wYear, 1970);
    EXPECT_EQ(back.wMonth, 1);
    EXPECT_EQ(back.wDay, 1);
    // The first of January 1970 was a Thursday, counted from Sunday as 0.
    EXPECT_EQ(back.wDayOfWeek, 4);

    // The values take in the last second of a day, a leap day, a time before 1970 (-86400 is
    // 1969-12-31) and the largest 32-bit time.
    for (int32_t seconds : {1, 86399, 951782400 /* 2000-02-29 */, 1406195937, -86400, 2147483647}) {
        SYSTEMTIME roundTrip;
        TimetToSystemTime(seconds, &roundTrip);
        EXPECT_EQ(static_cast<int32_t>(ChangeSYSTIMEToTime_T(roundTrip)), seconds);
    }
    EXPECT_EQ(FormatGpxTime(1406195937), "2014-07-24T09:58:57Z");

    // Dates that do not exist and absurd numbers give 0 rather than a made-up time.
    for (const char* bad : {"2014-13-01T00:00:00Z", "2014-02-30T00:00:00Z",
                            "99999999999-1-1T0:0:0Z", "2014-07-24T25:00:00Z", "T", "xTy"}) {
        SYSTEMTIME st2;
        DTSTR2SYS(bad, st2);
        EXPECT_EQ(ChangeSYSTIMEToTime_T(st2), 0u) << bad;
    }
}

TEST(TrackHelpers, WideToNarrowCutsWholeCharacters)
{
    char out[5];
    // Filled with a letter so that a missing terminator would show in the string comparison.
    std::memset(out, 'x', sizeof out);
    // Three characters need six bytes; the limit of 4 holds two, and the terminator goes into the
    // fifth byte, so the buffer must be one larger than the limit.
    WcharToChar(out, u"\u4E2D\u6587\u5B57", 4);
    EXPECT_STREQ(out, "\xD6\xD0\xCE\xC4");

    char utf8[16];
    // The result is 2 although three UTF-8 bytes are written; here and in the reverse call below
    // it equals the length of the GB2312 text.
    EXPECT_EQ(AnsicToUTF_8("\xD6\xD0", utf8, sizeof utf8), 2);
    EXPECT_STREQ(utf8, "\xE4\xB8\xAD");
    char ansi[33];
    // The literal is split because a hex escape takes in every hex digit that follows, and "a" is
    // one.
    EXPECT_EQ(UTF_8ToAnsic("\xE4\xB8\xAD"
                           "a",
                           ansi, 32),
              3);
    EXPECT_STREQ(ansi, "\xD6\xD0"
                       "a");
}

TEST(TrackHelpers, PathsAndFolders)
{
    HarnexRoot root;
    EXPECT_EQ(GetInitGlobalPath(), u"\\Program Files\\app");
    char out[64] = {};
    FileAbsolutPath(out, "Log.dat", sizeof out, true);
    EXPECT_STREQ(out, "\\SDMMC\\Log.dat");
    char tooSmall[8] = "keep";
    // A path that does not fit leaves the buffer untouched instead of being cut.
    FileAbsolutPath(tooSmall, "Log.dat", sizeof tooSmall, false);
    EXPECT_STREQ(tooSmall, "keep");

    std::u16string suffix;
    EXPECT_TRUE(GetFileSuffixName(u"\\a\\walk.GPX", suffix));
    // The suffix comes without its dot and keeps its case.
    EXPECT_EQ(suffix, u"GPX");
    EXPECT_FALSE(GetFileSuffixName(u"\\a\\walk", suffix));

    EXPECT_TRUE(CreateDir("\\Data"));
    EXPECT_TRUE(QFileInfo(root.path() + "/Data").isDir());
    EXPECT_TRUE(CreateDir("\\Data"));            // exists already
    EXPECT_FALSE(CreateDir("\\Missing\\Child")); // never creates parents
    EXPECT_FALSE(QFileInfo(root.path() + "/Missing").exists());
    EXPECT_TRUE(CheckDirectoryExist(u"\\Data"));
    root.root().writeFile("Data/file.txt", "x");
    EXPECT_FALSE(CheckDirectoryExist(u"\\Data\\file.txt"));
    EXPECT_FALSE(CheckDirectoryExist(std::u16string(260, u'a')));
}

} // namespace HelpersTest_cpp
