/*
 * Drives the point input widget through its edits and checks both directions: a coordinate split
 * into the texts of two rows and a height, and those texts read back into m_point. Every test goes
 * through the fixture's show(), which loads type, format and point into the widget; the tests that
 * change the edits or check the way back then call saveData() and compare m_point. Plane lengths
 * and heights also depend on the units in the document's settings, so a test sets these before
 * show(). One test compares the angle split with the external GeoConvert tool and skips that part
 * where the tool is absent.
 */
#include "framework/core/CPAppSettings.h"
#include "framework/core/CPDocument.h"
#include "framework/widgets/CPMyLineEdit.h"
#include "framework/widgets/WidgetPointInput.h"
#include "tests/framework/core/ToolRun.h"
#include "tests/support/ChineseChild.h"
#include "tests/support/PageHarness.h"

#include <QFontMetrics>
#include <QLabel>

#include <gtest/gtest.h>

namespace PointInputTest_cpp {

namespace {

using sondrix::test::PageHarness;

// The settings' units come from the real document of a started frame.
class PointInputTest : public testing::Test
{
protected:
    void SetUp() override
    {
        harness = std::make_unique<PageHarness>();
        harness->start(101);
        input = std::make_unique<WidgetPointInput>();
    }
    void TearDown() override
    {
        // The widget goes before the harness, so it never outlives the started frame and document
        // it was created under.
        input.reset();
        harness.reset();
    }
    // A reference into the harness's document, valid only until TearDown resets the harness.
    CPAppSettings& settings() { return harness->document().GetSettings(); }
    QString text(int row, int index) const { return input->Edit(row, index)->text(); }
    // The fields are written first because initView() fills the edits from them; resizeEx() then
    // lays the row out for the chosen format. Changing a field or a unit later has no effect on
    // the texts until show() runs again.
    void show(int type, int format, ST_PT point)
    {
        input->m_coordType = type;
        input->m_poiFormat = format;
        input->m_point = point;
        input->initView();
        input->resizeEx();
    }

    std::unique_ptr<PageHarness> harness;
    std::unique_ptr<WidgetPointInput> input;
};

TEST_F(PointInputTest, DegreesMinutesSecondsShowAndComeBack)
{
    // 30.5125 has 0.5125 * 60 = 30.75 minutes, so 30 minutes and 0.75 * 60 = 45 seconds; 114.25
    // gives 15 minutes and 0 seconds.
    show(CoordGeographic, PoiDegreeMinuteSecond, {30.5125, 114.25, 10.0});
    EXPECT_EQ(input->NameLabel(0)->text(), QStringLiteral("B"));
    EXPECT_EQ(QStringList({text(0, 0), text(0, 1), text(0, 2)}), QStringList({"30", "30", "45"}));
    EXPECT_EQ(QStringList({text(1, 0), text(1, 1), text(1, 2)}), QStringList({"114", "15", "0"}));
    EXPECT_EQ(input->HeightEdit()->text(), QStringLiteral("10"));
    // Clearing the point first proves that saveData() rebuilds it from the edits; otherwise the
    // old values would satisfy the checks below.
    input->m_point = ST_PT();
    input->saveData();
    EXPECT_NEAR(input->m_point.x, 30.5125, 1e-12);
    EXPECT_NEAR(input->m_point.y, 114.25, 1e-12);
    EXPECT_DOUBLE_EQ(input->m_point.h, 10.0);
}

// South and west: the degrees carry the sign, minutes and seconds are shown unsigned, and the
// fields agree with GeographicLib's own conversion.
// A Chinese session names the angle's parts in Chinese, each within its square.
TEST_F(PointInputTest, AngleUnitsAreChineseInAChineseSession)
{
    // The string must match this test's suite and name exactly, so it has to change whenever the
    // test is renamed.
    if (sondrix::test::ranInChineseChild("PointInputTest.AngleUnitsAreChineseInAChineseSession"))
        return;
    show(CoordGeographic, PoiDegreeMinuteSecond, {30.5125, 114.25, 10.0});
    const QStringList units = {QStringLiteral("度"), QStringLiteral("分"), QStringLiteral("秒")};
    for (int row = 0; row < 2; ++row) {
        for (int i = 0; i < units.size(); ++i) {
            const QLabel* label = input->UnitLabel(row, i);
            EXPECT_EQ(label->text(), units[i]) << row;
            // The text's advance is measured in the label's own font, so a larger font or a
            // narrower label that would cut the character off fails here.
            EXPECT_LE(QFontMetrics(label->font()).horizontalAdvance(label->text()), label->width());
        }
    }
}

TEST_F(PointInputTest, SouthAndWestAnglesShowUnsignedParts)
{
    show(CoordGeographic, PoiDegreeMinuteSecond, {-30.5125, -114.25, 0});
    EXPECT_EQ(QStringList({text(0, 0), text(0, 1), text(0, 2)}), QStringList({"-30", "30", "45"}));
    EXPECT_EQ(QStringList({text(1, 0), text(1, 1), text(1, 2)}), QStringList({"-114", "15", "0"}));
    input->saveData();
    EXPECT_NEAR(input->m_point.x, -30.5125, 1e-12);
    EXPECT_NEAR(input->m_point.y, -114.25, 1e-12);

    // The skip leaves the test at this point, but the checks above have already run and still
    // count.
    if (!sondrix::test::hasTool(QStringLiteral("GeoConvert")))
        GTEST_SKIP() << "GeoConvert (geographiclib-tools) is not installed";
    QProcess run;
    run.start(QStringLiteral("GeoConvert"), {"-:", "-p", "1"});
    run.write("-30.5125 -114.25\n");
    // GeoConvert reads standard input until it ends. Without closing the channel it would keep
    // waiting for lines, and the wait below, which has no time limit, would not return.
    run.closeWriteChannel();
    ASSERT_TRUE(run.waitForFinished(-1));
    const QString dms = QString::fromUtf8(run.readAllStandardOutput()).trimmed();
    // "30:30:45.00S 114:15:00.00W": the hemisphere letter gives the sign of the degrees.
    const QStringList parts = dms.split(QLatin1Char(' '));
    ASSERT_EQ(parts.size(), 2) << qPrintable(dms);
    ASSERT_TRUE(parts[0].endsWith(QLatin1Char('S')) && parts[1].endsWith(QLatin1Char('W')));
    const QStringList lat = parts[0].chopped(1).split(QLatin1Char(':'));
    const QStringList lon = parts[1].chopped(1).split(QLatin1Char(':'));
    ASSERT_EQ(lat.size(), 3);
    ASSERT_EQ(lon.size(), 3);
    // The tool prints unsigned degrees and a letter, the widget a signed number: 30 with S must
    // equal "-30".
    EXPECT_EQ(-lat[0].toInt(), text(0, 0).toInt());
    EXPECT_EQ(lat[1].toInt(), text(0, 1).toInt());
    EXPECT_DOUBLE_EQ(lat[2].toDouble(), text(0, 2).toDouble());
    EXPECT_EQ(-lon[0].toInt(), text(1, 0).toInt());
    EXPECT_EQ(lon[1].toInt(), text(1, 1).toInt());
    EXPECT_DOUBLE_EQ(lon[2].toDouble(), text(1, 2).toDouble());
}

// An angle between -1 and 0 has no degrees to carry a sign as a number, so the text "-0" must.
// Reading it as a plain integer would give 0 and turn -0.5 into 0.5.
TEST_F(PointInputTest, MinusZeroDegreesGiveTheSign)
{
    show(CoordGeographic, PoiDegreeMinuteSecond, {-0.5, 0.25, 0});
    EXPECT_EQ(QStringList({text(0, 0), text(0, 1), text(0, 2)}), QStringList({"-0", "30", "0"}));
    input->Edit(0, 0)->setText(QStringLiteral("-0"));
    input->Edit(0, 1)->setText(QStringLiteral("30"));
    input->Edit(0, 2)->setText(QStringLiteral("0"));
    input->saveData();
    EXPECT_DOUBLE_EQ(input->m_point.x, -0.5);
    EXPECT_DOUBLE_EQ(input->m_point.y, 0.25);

    show(CoordGeographic, PoiDegreeMinute, {-30.5, 10, 0});
    EXPECT_EQ(text(0, 0), QStringLiteral("-30"));
    EXPECT_EQ(text(0, 1), QStringLiteral("30"));
    // The fixture never shows the widget itself, so isVisible() would be false for any edit;
    // isVisibleTo() tells whether this one was hidden explicitly.
    EXPECT_FALSE(input->Edit(0, 2)->isVisibleTo(input.get()));
    input->saveData();
    EXPECT_DOUBLE_EQ(input->m_point.x, -30.5);
}

TEST_F(PointInputTest, DecimalDegreesAndEmptyEdits)
{
    show(CoordGeographic, PoiDegree, {30.5, -120.25, 0});
    EXPECT_EQ(text(0, 0), QStringLiteral("30.5000000"));
    EXPECT_EQ(text(1, 0), QStringLiteral("-120.2500000"));
    // The point still holds x = 30.5 here, so the 0 expected after saveData() can only come from
    // the empty edit.
    input->Edit(0, 0)->clear();
    input->HeightEdit()->clear();
    input->saveData();
    EXPECT_EQ(input->m_point.x, 0.0);
    EXPECT_EQ(input->m_point.h, 0.0);
}

TEST_F(PointInputTest, PlaneUnitsShowAndComeBack)
{
    settings().SetDisUnit(DisMarine);
    show(CoordPlane, PoiDegree, {1852, 0, 0});
    EXPECT_EQ(input->NameLabel(0)->text(), QStringLiteral("x"));
    EXPECT_EQ(input->UnitLabel(0, 0)->text(), QStringLiteral("NM"));
    // The widget's NM is 1853.18683 m, as the way back below shows: 1852 / 1853.18683 = 0.99936.
    EXPECT_EQ(text(0, 0), QStringLiteral("0.99936"));
    input->Edit(0, 0)->setText(QStringLiteral("1"));
    input->saveData();
    EXPECT_NEAR(input->m_point.x, 1853.18683, 1e-5);

    settings().SetDisUnit(DisEnglish);
    settings().SetHeightUnit(HeightFoot);
    show(CoordPlane, PoiDegree, {10, 0, 10});
    // The fourth decimal pins the foot factor: 3.28083 feet a metre gives 32.8083, while 3.28084
    // would give 32.8084.
    EXPECT_EQ(text(0, 0), QStringLiteral("32.8083"));
    EXPECT_EQ(input->HeightEdit()->text(), QStringLiteral("32.8083"));
    EXPECT_EQ(input->HeightUnit()->text(), QStringLiteral("ft"));
    input->saveData();
    EXPECT_NEAR(input->m_point.x, 10.0, 1e-5);
    EXPECT_NEAR(input->m_point.h, 10.0, 1e-5);
}

TEST_F(PointInputTest, FullDegreesEmptyMinutesAndSeconds)
{
    show(CoordGeographic, PoiDegreeMinuteSecond, {30.5125, 114.25, 0});
    input->Edit(0, 0)->setText(QStringLiteral("90"));
    QString typed = QStringLiteral("90");
    input->Edit(0, 0)->ReceivedStr(typed);
    EXPECT_EQ(text(0, 1), QString());
    EXPECT_EQ(text(0, 2), QString());
    QString west = QStringLiteral("-180");
    // Row 1 has its limit at 180 rather than 90, and the minus sign does not matter. Its edit is
    // not given the new text, so the clearing follows from the string passed in.
    input->Edit(1, 0)->ReceivedStr(west);
    EXPECT_EQ(text(1, 1), QString());
    EXPECT_EQ(text(1, 2), QString());
}

TEST_F(PointInputTest, SizesFollowTheFormat)
{
    const float rx = harness->scaleX();
    show(CoordGeographic, PoiDegreeMinuteSecond, {});
    // Sizes are design units times the screen scale, cut to whole pixels and not rounded: at a
    // scale of 1.5, 39 units would give 58.
    EXPECT_EQ(input->Edit(0, 0)->width(), int(rx * 39));
    EXPECT_EQ(input->Edit(0, 2)->width(), int(rx * 55));
    EXPECT_EQ(input->HeightEdit()->width(), int(rx * 179));
    show(CoordGeographic, PoiDegreeMinute, {});
    EXPECT_EQ(input->Edit(0, 1)->width(), int(rx * 90));
    EXPECT_EQ(input->HeightEdit()->width(), int(rx * 163));
    EXPECT_EQ(input->size(), QSize(int(rx * 234), int(harness->scaleY() * 110)));
    // The third edit of each row is included although this format hides it, so it must accept
    // numbers only as well.
    for (int row = 0; row < 2; ++row) {
        for (int i = 0; i < 3; ++i)
            EXPECT_EQ(input->Edit(row, i)->GetInputType(), CPMyLineEdit::kNumberOnly);
    }
}

} // namespace

} // namespace PointInputTest_cpp
