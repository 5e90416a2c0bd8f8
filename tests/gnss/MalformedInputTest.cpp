// Hostile receiver bytes: each case goes through the reader and is followed by good epochs,
// which must still be published with sane values.

#include "gnss/CGpsAnaThread.h"
#include "gnss/CNmeaParse.h"
#include "tests/gnss/NmeaText.h"

#include <gtest/gtest.h>

#include <cmath>

namespace MalformedInputTest_cpp {

namespace {

using sondrix::test::nmea;

struct MalformedCase
{
    const char* name;
    // May contain zero bytes, so its size counts and not a terminator.
    QByteArray bytes;
};

class MalformedInputTest : public ::testing::TestWithParam<MalformedCase>
{};

// Tells whether a fix is free of infinite and NaN values and has a satellite list of bounded
// length.
bool isSane(const CPGpsInfo& fix)
{
    const double values[] = {fix.dLat,  fix.dLon,  fix.dAltitude, fix.dSpeed,  fix.dCourse,
                             fix.dHdop, fix.dPdop, fix.dHError,   fix.dVError, fix.dMagVar};
    for (double value : values) {
        if (!std::isfinite(value))
            return false;
    }
    // The cap catches a parser that believes an announced satellite count such as 2147483647.
    return fix.lstPlanet.size() <= 4096;
}

TEST_P(MalformedInputTest, ReaderSurvivesAndRecovers)
{
    CGpsAnaThread reader;
    reader.SetPacing({0, 0, 0});
    QVector<CPGpsInfo> fixes;
    QObject::connect(&reader, &CGpsAnaThread::GPSUpdated,
                     [&fixes](const CPGpsInfo& info) { fixes.append(info); });
    const QByteArray good1 = nmea("GPRMC,120001,A,4807.038,N,01131.000,E,0.5,84.4,230314,,");
    const QByteArray good2 = nmea("GPRMC,120002,A,4807.038,N,01131.000,E,0.5,84.4,230314,,");
    const QByteArray good3 = nmea("GPRMC,120003,A,4807.038,N,01131.000,E,0.5,84.4,230314,,");
    // The added line ending closes an unfinished case, so that it cannot run on into the first
    // good sentence.
    const QByteArray all = GetParam().bytes + "\r\n" + good1 + good2 + good3;
    reader.FeedBytes(all.constData(), static_cast<int>(all.size()));

    ASSERT_FALSE(fixes.isEmpty());
    for (const CPGpsInfo& fix : fixes)
        EXPECT_TRUE(isSane(fix));
    const CPGpsInfo& last = fixes.back();
    // The sentence of 120003 was fed too but is not yet published, as nothing with a later time
    // follows it. That is why three good sentences are needed.
    EXPECT_EQ(last.nTimeKey, 120002);
    EXPECT_NEAR(last.dLat, 48 + 7.038 / 60, 1e-9);
}

// Skips the buffer and the checksum, so the parsers also get frames of foreign types and frames
// that a check would have refused.
TEST_P(MalformedInputTest, EveryParserSurvivesTheFrame)
{
    const QByteArray& frame = GetParam().bytes;
    const char* text = frame.constData();
    const auto len = static_cast<int32_t>(frame.size());
    // One fix is shared by the calls, so the check at the end covers whatever any of them stored.
    CPGpsInfo info;
    CNmeaParse parse;
    parse.ParseGGA(text, len, info);
    parse.ParseGSA(text, len, info);
    parse.ParseGSV(text, len, info);
    parse.ParseGST(text, len, info);
    parse.ParseRMC(text, len, info);
    parse.ParseRRE(text, len, info);
    parse.ParseZDA(text, len, info);
    int32_t key = 0;
    parse.GetTimeKey(text, len, key);
    EXPECT_TRUE(isSane(info));
}

// Several values sit at the edge of a type. 1e308 is finite, but multiplied by 1.85 for the speed
// it exceeds the range of a double. 1073741824 pairs make 2147483648 fields, one more than int32_t
// holds. The literal with the embedded zero byte is split because "\03519" would be read as the
// octal escape \035, and its length of 24 is given because a zero byte would end the text early;
// the binary case passes 12 for the same reason.
INSTANTIATE_TEST_SUITE_P(
    Hostile, MalformedInputTest,
    ::testing::Values(
        MalformedCase{"empty", ""}, MalformedCase{"lone_dollar", "$"},
        MalformedCase{"star_only", "$*\r\n"}, MalformedCase{"address_only", nmea("GPGGA")},
        MalformedCase{"only_commas", nmea(QByteArray(60, ','))},
        MalformedCase{"embedded_nul", nmea(QByteArray("GPGGA,12\0"
                                                      "3519,4807.038,N",
                                                      24))},
        MalformedCase{"gsv_huge_count", nmea("GPGSV,3,3,2147483647,01,10,100,40,02,1,1,1")},
        MalformedCase{"gsv_negative_numbers", nmea("GPGSV,-2147483648,-2147483648,-5,01,1,1,1")},
        MalformedCase{"rre_huge_count", nmea("GPRRE,1073741824,1,2,3,4")},
        MalformedCase{"rre_negative_count", nmea("GPRRE,-2,1,2,3,4")},
        MalformedCase{"numbers_out_of_range",
                      nmea("GPRMC,999999,A,9999.99,S,99999.99,W,1e308,nan,999999,inf,W")},
        MalformedCase{"gga_overflowing_counts",
                      nmea("GPGGA,000001,4807.038,N,01131.000,E,1,1e300,-inf,1e999,M,nan,M,,")},
        MalformedCase{"gsa_long_fields", nmea("GPGSA,A,3," + QByteArray(63, '9') + ",999,-1")},
        MalformedCase{"field_of_64", nmea("GPGGA," + QByteArray(64, '7'))},
        MalformedCase{"frame_of_1100", nmea("GPTXT," + QByteArray(1100, 'a'))},
        MalformedCase{"binary_lying_length", QByteArray("$BIN\x01\x00\xff\xff\x00\x00\r\n", 12)},
        MalformedCase{"zda_extreme_year", nmea("GPZDA,115960,99,99,-999,99,99")}),
    [](const ::testing::TestParamInfo<MalformedCase>& info) {
        // The test framework accepts letters, digits and underscores here, and the names must be
        // unique.
        return std::string(info.param.name);
    });

} // namespace

} // namespace MalformedInputTest_cpp
