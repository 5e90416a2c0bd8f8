// The compass speed threshold page: shown in the distance unit's speed, stored in m/s.

#include "app/tools/FrmCompassSpeed.h"
#include "framework/core/CPAppSettings.h"
#include "framework/core/CPDocument.h"
#include "framework/core/CPMainFrame.h"
#include "framework/widgets/CPMyLineEdit.h"
#include "tests/support/PageHarness.h"

#include <QLabel>
#include <QPushButton>
#include <QSettings>
#include <QTest>

#include <gtest/gtest.h>

namespace CompassSpeedTest_cpp {

using sondrix::test::HarnessOptions;
using sondrix::test::PageHarness;

namespace {

constexpr int kSpeedPage = 248;

// Drives the threshold page by typing into its edits and pressing OK or Back, then compares the
// live settings with the ini file. Each test gets its own harness, so the values start afresh.
class CompassSpeedTest : public ::testing::TestWithParam<QSize>
{
protected:
    void SetUp() override
    {
        HarnessOptions options;
        options.screen = GetParam();
        harness = std::make_unique<PageHarness>(options);
        harness->registerPage(kSpeedPage, [] { return new FrmCompassSpeed(); });
        harness->start(101);
    }

    FrmCompassSpeed* open()
    {
        harness->frame().SwitchToView(kSpeedPage, CPPageMgr::SwitchEffect(2), false);
        return qobject_cast<FrmCompassSpeed*>(harness->frame().GetCurrentView());
    }

    CPAppSettings& settings() { return harness->document().GetSettings(); }

    QVariant stored(const char* key)
    {
        QSettings ini(harness->root().path() + QStringLiteral("/Program Files/app/app.ini"),
                      QSettings::IniFormat);
        return ini.value(QLatin1String(key));
    }

    std::unique_ptr<PageHarness> harness;
};

TEST_P(CompassSpeedTest, SpeedsAreShownInTheUnitAndStoredInMetresPerSecond)
{
    // One round of typing and pressing OK: speed and time are what must be stored, and shownNext
    // is the speed text when the page is opened again.
    struct Case
    {
        const char* name;
        enumDisUnit unit;
        const char* typedSpeed; // null: left as shown
        const char* typedTime;
        float speed;
        int time;
        const char* shownNext;
        const char* unitText;
    };
    // The speed is parsed back from its text even when untouched: 2.77778 m/s shows as 10.00 km/h,
    // and 10 / 3.6 stores 2.7777777. The other units work out to about 0.514774 m/s per NM/h and
    // 0.447032 per mile/h. The time loses its fraction, 7.9 giving 7, keeps its sign, and text
    // that is no number gives 0 in both fields.
    const Case cases[] = {
        {"default km/h", DisMetric, nullptr, nullptr, 2.7777777f, 5, "10.00", "km/h"},
        {"NM/h 5", DisMarine, "5", "7.9", 2.5738706f, 7, "5.000", "NM/h"},
        {"mile/h 10", DisEnglish, "10", "-3", 4.4703222f, -3, "10.00", "mile/h"},
        {"not a number", DisMetric, "abc", "x", 0.0f, 0, "0.00", "km/h"},
    };
    for (const Case& c : cases) {
        // Each round saves its own values, so all three settings are put back before the page
        // opens and fills its fields.
        settings().SetDisUnit(c.unit);
        settings().SetCompassSpeed(2.77778f);
        settings().SetCompassTime(5);
        FrmCompassSpeed* page = open();
        ASSERT_NE(page, nullptr) << c.name;
        // The std::string makes this a comparison of text; two const char pointers would compare
        // addresses.
        if (c.name == std::string("default km/h")) {
            EXPECT_EQ(page->speedEdit()->text(), QStringLiteral("10.00"));
            EXPECT_EQ(page->timeEdit()->text(), QStringLiteral("5"));
            harness->savePng(harness->grab(), QStringLiteral("compass-speed-%1x%2")
                                                  .arg(GetParam().width())
                                                  .arg(GetParam().height()));
        }
        EXPECT_EQ(page->unitLabel()->text(), QString::fromLatin1(c.unitText)) << c.name;
        if (c.typedSpeed)
            page->speedEdit()->setText(QString::fromLatin1(c.typedSpeed));
        if (c.typedTime)
            page->timeEdit()->setText(QString::fromLatin1(c.typedTime));
        QTest::mouseClick(page->okButton(), Qt::LeftButton);
        // OK must reach both places, the live settings and the file, without a separate
        // SaveConfig.
        EXPECT_FLOAT_EQ(settings().GetCompassSpeed(), c.speed) << c.name;
        EXPECT_EQ(settings().GetCompassTime(), c.time) << c.name;
        EXPECT_FLOAT_EQ(stored("compass/compassSpeed").toFloat(), c.speed) << c.name;
        EXPECT_EQ(stored("compass/compassTime").toInt(), c.time) << c.name;
        // The view changes through a switch that can still be running after the click, so it is
        // given time to end. The old page is then compared only as an address.
        PageHarness::waitFor([this] { return !harness->frame().IsSwitching(); });
        EXPECT_NE(harness->frame().GetCurrentView(), page) << c.name;

        // Checks the way back from m/s in the same unit: 2.5738706 shows as 5.000 NM/h. Leaving by
        // Back keeps the stored values untouched.
        FrmCompassSpeed* again = open();
        ASSERT_NE(again, nullptr) << c.name;
        EXPECT_EQ(again->speedEdit()->text(), QString::fromLatin1(c.shownNext)) << c.name;
        QTest::mouseClick(again->backButton(), Qt::LeftButton);
        PageHarness::waitFor([this] { return !harness->frame().IsSwitching(); });
    }
}

TEST_P(CompassSpeedTest, BackStoresNothing)
{
    FrmCompassSpeed* page = open();
    ASSERT_NE(page, nullptr);
    page->speedEdit()->setText(QStringLiteral("99"));
    page->timeEdit()->setText(QStringLiteral("42"));
    QTest::mouseClick(page->backButton(), Qt::LeftButton);
    // These are the values the harness's document starts with, as nothing in this test sets them;
    // 99 and 42 must have been dropped.
    EXPECT_FLOAT_EQ(settings().GetCompassSpeed(), 2.77778f);
    EXPECT_EQ(settings().GetCompassTime(), 5);
}

INSTANTIATE_TEST_SUITE_P(Screens, CompassSpeedTest,
                         ::testing::Values(QSize(240, 320), QSize(480, 640)),
                         [](const ::testing::TestParamInfo<QSize>& info) {
                             return "w" + std::to_string(info.param.width());
                         });

} // namespace

} // namespace CompassSpeedTest_cpp
