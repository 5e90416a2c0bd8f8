/*
 * Checks which fields of a CPGpsInfo the sentence parsers of CNmeaParse write and which they leave
 * alone. In a table case the fix starts from seededFix(), the frames go through parseInto() in
 * order, and a lambda inspects the result. parseInto() makes a new parser per frame, so what
 * carries over from one sentence to the next lives in the fix. Frames reach the parsers without a
 * checksum check, which lets a cut-off sentence be tested. The remaining tests cover the locale,
 * the time key and the limits on field length.
 */
#include "gnss/CNmeaParse.h"
#include "gnss/CNmeaBuffer.h"
#include "gnss/CPGpsInfo.h"
#include "tests/gnss/NmeaText.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>

namespace CNmeaParseTest_cpp {

namespace {

using sondrix::test::nmea;

// Parses one frame into the fix with the parser its address selects.
void parseInto(const QByteArray& frame, CPGpsInfo& info)
{
    const auto len = static_cast<int32_t>(frame.size());
    int32_t type = 0;
    CNmeaBuffer::GetFrameType(frame.constData(), len, type);
    // A fresh parser per frame means that the satellites of a GSV group must collect in info, not
    // in the parser.
    CNmeaParse parse;
    switch (type) {
    case kFrameGGA:
        parse.ParseGGA(frame.constData(), len, info);
        break;
    case kFrameGSA:
        parse.ParseGSA(frame.constData(), len, info);
        break;
    case kFrameGSV:
        parse.ParseGSV(frame.constData(), len, info);
        break;
    case kFrameGST:
        parse.ParseGST(frame.constData(), len, info);
        break;
    case kFrameRMC:
        parse.ParseRMC(frame.constData(), len, info);
        break;
    case kFrameRRE:
        parse.ParseRRE(frame.constData(), len, info);
        break;
    case kFrameZDA:
        parse.ParseZDA(frame.constData(), len, info);
        break;
    default:
        // FAIL() returns from this function alone and needs its void return type; the caller still
        // goes on to its own checks.
        FAIL() << "no parser for " << frame.constData();
    }
}

// A fix that already holds values, so a test sees what a sentence leaves alone.
CPGpsInfo seededFix()
{
    CPGpsInfo info;
    // Mode 2 differs from the 1 that quality 0 stores and from the 3 that quality 1 stores, so a
    // write of either shows.
    info.nFixMode = 2;
    info.dLat = 11;
    info.dLon = 22;
    info.dAltitude = 33;
    info.dGeoidSep = 4;
    info.dHdop = 5;
    info.dSpeed = 6;
    info.tmUtc.tm_mday = 9;
    // Years count from 1900, so this is 2020. The time of day is not seeded.
    info.tmUtc.tm_year = 120;
    return info;
}

struct ParseCase
{
    const char* name;
    // Parsed in this order into one fix, so a later frame sees what an earlier one stored.
    std::vector<QByteArray> frames;
    // Runs once, after the last frame, and so sees the final state and not the steps between.
    std::function<void(const CPGpsInfo&)> check;
};

class SentenceParseTest : public ::testing::TestWithParam<ParseCase>
{};

TEST_P(SentenceParseTest, WritesOnlyItsFields)
{
    CPGpsInfo info = seededFix();
    for (const QByteArray& frame : GetParam().frames)
        parseInto(frame, info);
    GetParam().check(info);
}

// Turns the minutes part of a coordinate into degrees.
const double kMinutes = 1.0 / 60.0;

INSTANTIATE_TEST_SUITE_P(
    Sentences, SentenceParseTest,
    ::testing::Values(
        ParseCase{"gga_full",
                  {nmea("GPGGA,123519,4807.038,S,01131.000,W,1,08,0.9,545.4,M,46.9,M,,")},
                  [](const CPGpsInfo& i) {
                      // 4807.038 is 48 degrees and 7.038 minutes, about 48.1173; the letter S
                      // makes it negative.
                      EXPECT_NEAR(i.dLat, -(48 + 7.038 * kMinutes), 1e-12);
                      EXPECT_NEAR(i.dLon, -(11 + 31.0 * kMinutes), 1e-12);
                      EXPECT_EQ(i.nQuality, 1);
                      // Quality 1 raises the seeded mode 2 to 3.
                      EXPECT_EQ(i.nFixMode, 3);
                      EXPECT_EQ(i.nSatUsed, 8);
                      EXPECT_DOUBLE_EQ(i.dHdop, 0.9);
                      EXPECT_DOUBLE_EQ(i.dAltitude, 545.4);
                      EXPECT_DOUBLE_EQ(i.dGeoidSep, 46.9);
                  }},
        // A lost fix clears the fix mode; its position fields stay as they were.
        ParseCase{"gga_quality_0",
                  {nmea("GPGGA,123519,4807.038,N,01131.000,E,0,03,9.9,1.0,M,2.0,M,,")},
                  [](const CPGpsInfo& i) {
                      EXPECT_EQ(i.nQuality, 0);
                      EXPECT_EQ(i.nFixMode, 1);
                      // The satellite count is stored even without a fix, unlike the position
                      // fields, which keep their seeds.
                      EXPECT_EQ(i.nSatUsed, 3);
                      EXPECT_EQ(i.dLat, 11);
                      EXPECT_EQ(i.dLon, 22);
                      EXPECT_EQ(i.dHdop, 5);
                      EXPECT_EQ(i.dAltitude, 33);
                      EXPECT_EQ(i.dGeoidSep, 4);
                  }},
        ParseCase{"gga_empty_position_stores_zero",
                  {nmea("GPGGA,123519,,,,,1,05,1.0,10.0,M,1.0,M,,")},
                  [](const CPGpsInfo& i) {
                      // Empty fields overwrite the seeded 11 and 22, so with a nonzero quality a
                      // missing position becomes 0 and does not keep the old one.
                      EXPECT_EQ(i.dLat, 0);
                      EXPECT_EQ(i.dLon, 0);
                  }},
        // A number has one sign: "+-5" is no altitude, "+5" is.
        ParseCase{"gga_doubled_sign_is_no_number",
                  {nmea("GPGGA,123519,4807.038,N,01131.000,E,1,+-8,+-0.9,+-545.4,M,+46.9,M,,")},
                  [](const CPGpsInfo& i) {
                      // A field that is no number is stored as 0 and does not end the sentence,
                      // since the geoid separation behind it is still read.
                      EXPECT_EQ(i.nSatUsed, 0);
                      EXPECT_EQ(i.dHdop, 0);
                      EXPECT_EQ(i.dAltitude, 0);
                      EXPECT_DOUBLE_EQ(i.dGeoidSep, 46.9);
                  }},
        ParseCase{"gga_quality_4_keeps_mode",
                  {nmea("GPGGA,123519,4807.038,N,01131.000,E,4,08,0.9,545.4,M,46.9,M,,")},
                  [](const CPGpsInfo& i) { EXPECT_EQ(i.nFixMode, 2); }},
        ParseCase{"gga_bad_hemisphere_ends",
                  {nmea("GPGGA,123519,4807.038,X,01131.000,E,1,08,0.9,545.4,M,46.9,M,,")},
                  [](const CPGpsInfo& i) {
                      // The latitude was read before the bad letter and is stored without a sign.
                      // The longitude is 0, not the seeded 22, while mode and altitude keep their
                      // seeds because parsing ended before them.
                      EXPECT_NEAR(i.dLat, 48 + 7.038 * kMinutes, 1e-12);
                      EXPECT_EQ(i.dLon, 0);
                      EXPECT_EQ(i.nFixMode, 2);
                      EXPECT_EQ(i.dAltitude, 33);
                  }},
        ParseCase{"rmc_full",
                  {nmea("GPRMC,123519,A,4807.038,N,01131.000,E,010.0,084.4,230314,003.1,W")},
                  [](const CPGpsInfo& i) {
                      EXPECT_EQ(i.tmUtc.tm_hour, 12);
                      EXPECT_EQ(i.tmUtc.tm_min, 35);
                      EXPECT_EQ(i.tmUtc.tm_sec, 19);
                      EXPECT_EQ(i.tmUtc.tm_mday, 23);
                      // The date 230314 is day, month, year. Months count from 0 and years from
                      // 1900, so March 2014 is 2 and 114.
                      EXPECT_EQ(i.tmUtc.tm_mon, 2);
                      EXPECT_EQ(i.tmUtc.tm_year, 114);
                      EXPECT_TRUE(i.bRmcValid);
                      // 10 knots become 18.5 km/h and then about 5.139 m/s.
                      EXPECT_DOUBLE_EQ(i.dSpeed, 10 * 1.85 / 3.6); // the factor 1.85, not 1.852
                      EXPECT_DOUBLE_EQ(i.dCourse, 84.4);
                      EXPECT_DOUBLE_EQ(i.dMagVar, -3.1); // direction W in the last field
                  }},
        ParseCase{"rmc_void_stores_nothing_else",
                  {nmea("GPRMC,123519,V,4807.038,N,01131.000,E,010.0,084.4,230314,,")},
                  [](const CPGpsInfo& i) {
                      // Status V is itself recorded; position, speed and date in the same sentence
                      // are ignored.
                      EXPECT_FALSE(i.bRmcValid);
                      EXPECT_EQ(i.dLat, 11);
                      EXPECT_EQ(i.dSpeed, 6);
                      EXPECT_EQ(i.tmUtc.tm_mday, 9);
                  }},
        ParseCase{"rmc_without_date_keeps_time",
                  {nmea("GPRMC,123519,A,4807.038,N,01131.000,E,0,0,,,")},
                  [](const CPGpsInfo& i) {
                      EXPECT_EQ(i.tmUtc.tm_mday, 9);
                      // The sentence says 12 o'clock, but without a date its time is not stored
                      // either. A stored time would show here as 12.
                      EXPECT_EQ(i.tmUtc.tm_hour, 0);
                  }},
        ParseCase{"rmc_date_without_time_and_leap_second",
                  {nmea("GPRMC,,A,4807.038,N,01131.000,E,0,0,010120,,"),
                   nmea("GPRMC,235960,A,4807.038,N,01131.000,E,0,0,020120,,")},
                  [](const CPGpsInfo& i) {
                      // The second sentence replaces the day that the first one set.
                      EXPECT_EQ(i.tmUtc.tm_mday, 2);
                      EXPECT_EQ(i.tmUtc.tm_hour, 23);
                      // Second 60 is stored as 59, so a leap second stays within the ordinary
                      // range of a minute.
                      EXPECT_EQ(i.tmUtc.tm_sec, 59);
                  }},
        ParseCase{"gsa_satellites_and_dops",
                  {nmea("GPGSA,A,3,04,5,123,,,,,,,,,,2.5,1.3,2.1")},
                  [](const CPGpsInfo& i) {
                      EXPECT_EQ(i.nFixMode, 3);
                      EXPECT_EQ(i.ucUsedSat[0], 4);
                      // Satellite numbers must have two digits: "04" gives 4, while "5" and "123"
                      // give 0 and still occupy their places in the array.
                      EXPECT_EQ(i.ucUsedSat[1], 0);
                      EXPECT_EQ(i.ucUsedSat[2], 0);
                      EXPECT_DOUBLE_EQ(i.dPdop, 2.5);
                      EXPECT_DOUBLE_EQ(i.dHdop, 1.3);
                      EXPECT_DOUBLE_EQ(i.dVdop, 2.1);
                  }},
        ParseCase{"gsa_long_mode_ends",
                  {nmea("GPGSA,A,33,04,,,,,,,,,,,,2.5,1.3,2.1")},
                  [](const CPGpsInfo& i) {
                      // The mode must be one character. "33" ends the sentence at that field, so
                      // neither the mode nor the satellites behind it are written.
                      EXPECT_EQ(i.nFixMode, 2);
                      EXPECT_EQ(i.ucUsedSat[0], 0);
                  }},
        ParseCase{"gsv_group_of_three_for_ten",
                  {nmea("GPGSV,3,1,10,01,10,100,40,02,20,200,41,03,30,300,42,04,40,040,43"),
                   nmea("GPGSV,3,2,10,05,50,050,44,06,60,060,45,07,70,070,46,08,80,080,47"),
                   nmea("GPGSV,3,3,10,09,15,150,30,10,25,250,,11,35,350,31,12,45,045,32")},
                  [](const CPGpsInfo& i) {
                      // The three sentences carry twelve groups of four fields, but the announced
                      // total is 10, so satellites 11 and 12 are dropped.
                      ASSERT_EQ(i.lstPlanet.size(), 10);
                      EXPECT_EQ(i.lstPlanet[9].nSatNum, 10);
                      // Satellite 10 has an empty signal field, which is stored as 0 and does not
                      // remove the satellite.
                      EXPECT_EQ(i.lstPlanet[9].nSnr, 0);
                      EXPECT_EQ(i.lstPlanet[0].nSystem, 1);
                      EXPECT_DOUBLE_EQ(i.lstPlanet[4].dElevation, 50);
                      EXPECT_DOUBLE_EQ(i.lstPlanet[4].dAzimuth, 50);
                  }},
        ParseCase{"gsv_glonass_and_mixed_talkers",
                  {nmea("GLGSV,1,1,01,70,10,100,40"), nmea("GNGSV,1,1,02,80,10,100,40,12,1,2,3")},
                  [](const CPGpsInfo& i) {
                      // The GN sentence adds to the list although it is numbered 1 of 1, so a new
                      // group does not clear what another talker stored.
                      ASSERT_EQ(i.lstPlanet.size(), 3);
                      EXPECT_EQ(i.lstPlanet[0].nSystem, 2);
                      // Under the mixed talker GN the number decides the system: 80 goes to system
                      // 2 and 12 to system 1. Under GL the satellite 70 is in system 2 as well.
                      EXPECT_EQ(i.lstPlanet[1].nSystem, 2);
                      EXPECT_EQ(i.lstPlanet[2].nSystem, 1);
                  }},
        ParseCase{"gst_errors",
                  {nmea("GPGST,123519,1.0,0,0,0,3,4,5")},
                  [](const CPGpsInfo& i) {
                      // The horizontal error combines the first two deviations, sqrt(3*3 + 4*4) =
                      // 5; the vertical error is the third one, also 5.
                      EXPECT_DOUBLE_EQ(i.dHError, 5);
                      EXPECT_DOUBLE_EQ(i.dVError, 5);
                  }},
        ParseCase{"gst_empty_deviations_store_zero",
                  {nmea("GPGST,123519,1.0,0,0,0,,,")},
                  [](const CPGpsInfo& i) {
                      // Missing deviations count as 0 and do not end the sentence.
                      EXPECT_EQ(i.dHError, 0);
                      EXPECT_EQ(i.dVError, 0);
                  }},
        ParseCase{"rre_two_satellites",
                  {nmea("GPRRE,2,05,0.1,12,0.2,1.5,2.5")},
                  [](const CPGpsInfo& i) {
                      // The leading count of 2 says how many pairs to step over, here 05,0.1 and
                      // 12,0.2, before the two error values are reached.
                      EXPECT_DOUBLE_EQ(i.dHError, 1.5);
                      EXPECT_DOUBLE_EQ(i.dVError, 2.5);
                  }},
        ParseCase{"zda_full",
                  {nmea("GPZDA,201530.00,04,07,2002,00,00")},
                  [](const CPGpsInfo& i) {
                      EXPECT_EQ(i.tmUtc.tm_hour, 20);
                      // Day, month and year are separate fields here, with a four-digit year: 2002
                      // is stored as 102 and July as 6.
                      EXPECT_EQ(i.tmUtc.tm_mday, 4);
                      EXPECT_EQ(i.tmUtc.tm_mon, 6);
                      EXPECT_EQ(i.tmUtc.tm_year, 102);
                  }},
        ParseCase{"zda_empty_date",
                  {nmea("GPZDA,201530.00,,,,00,00")},
                  [](const CPGpsInfo& i) {
                      EXPECT_EQ(i.tmUtc.tm_hour, 20);
                      // Unlike an RMC without a date, a ZDA without one stores its time and clears
                      // the seeded day and year to 0.
                      EXPECT_EQ(i.tmUtc.tm_mday, 0);
                      EXPECT_EQ(i.tmUtc.tm_mon, 0);
                      EXPECT_EQ(i.tmUtc.tm_year, 0);
                  }},
        // A field of 64 characters or more ends the sentence where it stands.
        ParseCase{"field_of_64_ends",
                  {nmea("GPGGA,123519,4807.038,N," + QByteArray(64, '1') +
                        ",E,1,08,0.9,545.4,M,46.9,M,,")},
                  [](const CPGpsInfo& i) {
                      EXPECT_NEAR(i.dLat, 48 + 7.038 * kMinutes, 1e-12);
                      // The overlong longitude is not converted; it leaves 0 in place of the
                      // seeded 22, and the later fields keep their seeds.
                      EXPECT_EQ(i.dLon, 0);
                      EXPECT_EQ(i.dAltitude, 33);
                  }},
        // A sentence cut short changes only the fields it got to.
        ParseCase{"truncated_gga",
                  {"$GPGGA,123519,4807.038,N,01131.000,E,1,08"},
                  [](const CPGpsInfo& i) {
                      EXPECT_EQ(i.nFixMode, 3);
                      // The last field counts even though no comma or line ending closes it.
                      EXPECT_EQ(i.nSatUsed, 8);
                      EXPECT_NEAR(i.dLon, 11 + 31.0 * kMinutes, 1e-12);
                      EXPECT_EQ(i.dHdop, 5);
                      EXPECT_EQ(i.dAltitude, 33);
                  }}),
    [](const ::testing::TestParamInfo<ParseCase>& info) { return std::string(info.param.name); });

TEST(SentenceParseTest, NumbersIgnoreTheProcessLocale)
{
    // The suite runs under a comma-decimal locale; sentences always use a point.
    CPGpsInfo info;
    parseInto(nmea("GPGGA,123519,4807.038,N,01131.000,E,1,08,0.9,545.4,M,46.9,M,,"), info);
    // A conversion that followed the locale would stop at the point and give 545.
    EXPECT_DOUBLE_EQ(info.dAltitude, 545.4);
}

// The key is the time field read as the number HHMMSS without its fraction, so 000001.00 gives 1
// and 201530.00 gives 201530. GST also carries a time but yields no key, and "1235" is too short
// for one.
TEST(SentenceParseTest, TimeKeyOfTimeBearingSentences)
{
    struct Case
    {
        QByteArray frame;
        bool found;
        int32_t key;
    };
    const Case cases[] = {
        {nmea("GPGGA,123519,4807.038,N,01131.000,E,1,08,0.9,545.4,M,46.9,M,,"), true, 123519},
        {nmea("GNRMC,000001.00,A,4807.038,N,01131.000,E,0,0,010120,,"), true, 1},
        {nmea("GPZDA,201530.00,04,07,2002,00,00"), true, 201530},
        {nmea("GPGST,000000,1.0,0,0,0,3,4,5"), false, 0},
        {nmea("GPGSA,A,3,04,05,,,,,,,,,,,2.5,1.3,2.1"), false, 0},
        {"$GPGGA,1235\r\n", false, 0},
    };
    for (const Case& c : cases) {
        CNmeaParse parse;
        // Starts at -1 so that the expected 0 proves that a failed call resets the key.
        int32_t key = -1;
        EXPECT_EQ(parse.GetTimeKey(c.frame.constData(), static_cast<int32_t>(c.frame.size()), key),
                  c.found)
            << c.frame.constData();
        EXPECT_EQ(key, c.key) << c.frame.constData();
    }
}

TEST(SentenceParseTest, CoordinateFieldLengths)
{
    // A latitude needs two digits of degrees and two of minutes: "4830" is 48 + 30/60 = 48.5. A
    // longitude takes three digits of degrees, and anything shorter gives 0.
    EXPECT_DOUBLE_EQ(CNmeaParse::ParseLatitude("4830"), 48.5);
    EXPECT_DOUBLE_EQ(CNmeaParse::ParseLatitude("48"), 0);
    EXPECT_DOUBLE_EQ(CNmeaParse::ParseLongitude("01130"), 11.5);
    EXPECT_DOUBLE_EQ(CNmeaParse::ParseLongitude("011"), 0);
    // 31 characters are too many for a coordinate and give 0, not a shortened number. The
    // temporary array lives until the call has returned.
    EXPECT_DOUBLE_EQ(CNmeaParse::ParseLatitude(QByteArray(31, '1').constData()), 0);
    // The length limits what is read, so two characters of "12345" give 12; a length of 33 is
    // refused with 0.
    EXPECT_EQ(CNmeaParse::ParseInt("12345", 2), 12);
    EXPECT_EQ(CNmeaParse::ParseInt(QByteArray(40, '1').constData(), 33), 0);
}

} // namespace

} // namespace CNmeaParseTest_cpp
