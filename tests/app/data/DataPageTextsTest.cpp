// Texts of the data pages: durations, lengths and areas in the units of the settings.

#include "app/projects/DataPageKit.h"
#include "framework/core/CPDocument.h"
#include "framework/core/frameGlobal.h"
#include "tests/app/data/DataPagesFixture.h"

namespace DataPageTextsTest_cpp {

using namespace sondrix::test;

namespace {

// The hours field never rolls over into days: 90061 s is 25 * 3600 + 60 + 1, so it reads 25:01:01,
// and 360000 s needs three digits for its 100 hours.
TEST(DataPageTexts, DurationsKeepHoursPast24)
{
    struct Case
    {
        qint64 seconds;
        const char* text;
    } const cases[] = {
        {0, "00:00:00"},    {59, "00:00:59"},    {3600, "01:00:00"},
        {3725, "01:02:05"}, {90061, "25:01:01"}, {360000, "100:00:00"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(datapages::durationText(c.seconds), QString::fromLatin1(c.text)) << c.seconds;
}

TEST(DataPageTexts, StyleTextsWithTooFewFieldsGiveNoStyle)
{
    datapages::LineStyle line;
    datapages::AreaStyle area;
    int symbol = 0;
    // The fields are colour, pen style and width. The colour keeps red in its low byte, so 255 is
    // pure red; style 2 is the value of Qt::DashLine.
    EXPECT_TRUE(datapages::parseLineStyle(QStringLiteral("255;2;3"), line));
    EXPECT_EQ(line.penColor, QColor(255, 0, 0));
    EXPECT_EQ(line.penStyle, Qt::DashLine);
    EXPECT_EQ(line.penWidth, 3);
    // The fill colour comes first and the outline takes the last three fields: 65280 is 0x00FF00,
    // green, and 16711680 is 0xFF0000, which is blue in this byte order.
    EXPECT_TRUE(datapages::parseAreaStyle(QStringLiteral("65280;0;16711680;1;2"), area));
    EXPECT_EQ(area.fillColor, QColor(0, 255, 0));
    EXPECT_EQ(area.outline.penColor, QColor(0, 0, 255));
    EXPECT_EQ(area.outline.penWidth, 2);
    // Besides missing fields, a field that is not a number or is empty between two separators must
    // also refuse the whole text.
    for (const char* bad : {"255", "", "255;1", "a;b;c", "255;;3"})
        EXPECT_FALSE(datapages::parseLineStyle(QString::fromLatin1(bad), line)) << bad;
    for (const char* bad : {"255", "255;0;0;1", "1;2;x;4;5"})
        EXPECT_FALSE(datapages::parseAreaStyle(QString::fromLatin1(bad), area)) << bad;
    EXPECT_FALSE(datapages::parsePointSymbol(QStringLiteral("x"), symbol));
    EXPECT_TRUE(datapages::parsePointSymbol(QStringLiteral("12"), symbol));
    EXPECT_EQ(symbol, 12);
}

class DataUnitTexts : public DataPagesTest
{};

TEST_P(DataUnitTexts, LengthsAndAreasFollowTheUnitSettings)
{
    CPAppSettings& settings = harness().document().GetSettings();
    struct LengthCase
    {
        enumDisUnit unit;
        // Each unit has its own precision: three decimals for metres and feet, four for sea miles.
        // The feet text fixes the factor at about 3.28083 feet to the metre.
        const char* text;
    } const lengths[] = {
        {DisMetric, "1609.344m"}, {DisMarine, "0.8684NM"}, {DisEnglish, "5279.984ft"}};
    for (const LengthCase& c : lengths) {
        settings.SetDisUnit(c.unit);
        EXPECT_EQ(frameGlobal::GetStrForLength(1609.344), QString::fromLatin1(c.text));
    }
    struct AreaCase
    {
        enumAreaFormat unit;
        double squareMetres;
        // One mu is 2000 / 3 square metres, so a million square metres make 1500. The two metric
        // rows show a whole number without decimals and a fraction with one.
        const char* text;
    } const areas[] = {{AreaMetric, 1000000.0, "1000000m2"},
                       {AreaChinese, 1000000.0, "1500.0mu"},
                       {AreaMetric, 999999.9, "999999.9m2"}};
    for (const AreaCase& c : areas) {
        settings.SetAreaUnit(c.unit);
        EXPECT_EQ(frameGlobal::GetStrForArea(c.squareMetres), QString::fromLatin1(c.text));
    }
    // The length loop ends on feet, so metric has to be set again here; the area loop already ends
    // on it.
    settings.SetDisUnit(DisMetric);
    settings.SetAreaUnit(AreaMetric);
}

INSTANTIATE_TEST_SUITE_P(Screen, DataUnitTexts, testing::Values(QSize(240, 320)), screenName);

} // namespace

} // namespace DataPageTextsTest_cpp
