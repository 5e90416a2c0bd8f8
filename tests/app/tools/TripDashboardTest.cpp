// The trip dashboard: first-start panels, the title button, panel rows kept in "travel.ini" and
// the reset of the trip statistics.

#include "app/tools/frmTrackRecorder.h"
#include "framework/core/CPDocument.h"
#include "framework/core/CPMainFrame.h"
#include "framework/core/CPTravelSettings.h"
#include "framework/mapview/record/CPGisRecordCtrl.h"
#include "framework/mapview/record/CPTrackRecorder.h"
#include "framework/widgets/CPMapInfoWidget.h"
#include "gnss/CGPSMan.h"
#include "tests/app/tools/ToolsTestSupport.h"
#include "tests/support/NmeaWalk.h"
#include "tests/support/PageHarness.h"

#include <QDir>
#include <QFile>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QSettings>
#include <QTest>

#include <gtest/gtest.h>

namespace TripDashboardTest_cpp {

using sondrix::test::BoxAnswers;
using sondrix::test::chooseInfoRow;
using sondrix::test::HarnessOptions;
using sondrix::test::PageHarness;

namespace {

constexpr int kTripPage = 216;
const CGpsAnaThread::Pacing kFast{0, 2, 0};

// tripValuesInFile() returns its values in this order, and the reset test reads DbJourney at
// position 5, so the mileage key has to stay last.
const char* const kTripKeys[] = {
    "TrackRecorder/MoveAverageSpeed", "TrackRecorder/TotalAverageSpeed", "TrackRecorder/MaxSpeed",
    "TrackRecorder/StillTime",        "TrackRecorder/MoveTime",          "TrackRecorder/DbJourney"};

// Names the same file that makeHarness() fills through a path relative to the root, so the two
// paths must be changed together.
QString travelIni(PageHarness& harness)
{
    return harness.root().path() + QStringLiteral("/Program Files/app/travel.ini");
}

// Each test runs once per screen size. A test may drop the harness and build another to play a
// restart; the page, document and recorder pointers taken from the old one must then be fetched
// again.
class TripDashboardTest : public ::testing::TestWithParam<QSize>
{
protected:
    // A default-constructed QByteArray is null, so no travel.ini is written and the program starts
    // on its defaults.
    void SetUp() override { harness = makeHarness(QByteArray()); }

    // A fresh start of the program; with travel.ini's text when one is given.
    std::unique_ptr<PageHarness> makeHarness(const QByteArray& travel)
    {
        HarnessOptions options;
        options.screen = GetParam();
        auto made = std::make_unique<PageHarness>(options);
        // Tests for null and not for empty: an empty but non-null text still creates a file, which
        // is a different start from having none.
        if (!travel.isNull())
            made->root().writeFile(QStringLiteral("Program Files/app/travel.ini"), travel);
        // The page factory, like the file above, has to be in place before start() runs the
        // program.
        made->registerPage(kTripPage, [] { return new frmTrackRecorder(); });
        made->start(101);
        return made;
    }

    // Gives null when the view shown after the switch is not the trip page, which is why the tests
    // assert on the result before using it.
    frmTrackRecorder* open()
    {
        harness->frame().SwitchToView(kTripPage, CPPageMgr::SwitchEffect(2), false);
        return qobject_cast<frmTrackRecorder*>(harness->frame().GetCurrentView());
    }

    CPDocument& doc() { return harness->document(); }
    CPTrackRecorder* recorder() { return doc().GetRecordCtrl()->GetTrackRecorder(); }

    QStringList titles(frmTrackRecorder* page)
    {
        QStringList shown;
        for (int i = 0; i < frmTrackRecorder::kPanelCount; ++i)
            shown << page->infoPanel(i)->GetTitle();
        return shown;
    }

    QStringList tripValuesInFile()
    {
        QSettings ini(travelIni(*harness), QSettings::IniFormat);
        QStringList values;
        for (const char* key : kTripKeys)
            values << ini.value(QLatin1String(key)).toString();
        return values;
    }

    std::unique_ptr<PageHarness> harness;
};

TEST_P(TripDashboardTest, FirstStartShowsTheTripPanelsAndTheTitleButtonToggles)
{
    frmTrackRecorder* page = open();
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(page->GetTitleName(), QStringLiteral("TrackRecorder"));
    EXPECT_EQ(titles(page),
              (QStringList{QStringLiteral("Longitude:"), QStringLiteral("Latitude:"),
                           QStringLiteral("Cur Speed:"), QStringLiteral("Avg Speed:"),
                           QStringLiteral("AllAvg Speed:"), QStringLiteral("Total mileage:")}));
    // One entry per panel, in the order of the titles above. Panel 3, for example, starts on row 1
    // of a list of 4, and panels 4 and 5 on the last row of a list of 5.
    const int firstRows[] = {0, 0, 0, 1, 4, 4};
    const int listSizes[] = {2, 2, 4, 4, 5, 5};
    for (int i = 0; i < frmTrackRecorder::kPanelCount; ++i) {
        CPMapInfoWidget* panel = page->infoPanel(i);
        EXPECT_EQ(panel->GetCurrentIndex(), firstRows[i]) << i;
        EXPECT_EQ(panel->typeList()->count(), listSizes[i]) << i;
        // Compared with the document's own text for the type the panel has chosen, so the check
        // needs no fixed position or speed and still catches a panel bound to the wrong type.
        EXPECT_EQ(panel->GetValue(),
                  doc().GetInfo(static_cast<CPInfoType>(panel->GetCurrentType())))
            << i;
    }
    // Design rectangles scaled to the screen.
    EXPECT_EQ(page->infoPanel(3)->geometry(),
              QRect(harness->sx(125), harness->sy(140), harness->sx(105), harness->sy(45)));
    EXPECT_EQ(page->resetButton()->text(), QStringLiteral("Reset Record"));

    EXPECT_EQ(page->titleLabel()->text(), QStringLiteral("Total mileage:"));
    EXPECT_EQ(page->valueLabel()->text(), doc().GetInfo(InfoJourney));
    harness->savePng(
        harness->grab(),
        QStringLiteral("trip-first-start-%1x%2").arg(GetParam().width()).arg(GetParam().height()));
    // Two clicks cover the whole cycle, from mileage to speed and back. The label has its own
    // wording for the speed, "Current Speed:", where a panel says "Cur Speed:".
    QTest::mouseClick(page->titleButton(), Qt::LeftButton);
    EXPECT_EQ(page->titleLabel()->text(), QStringLiteral("Current Speed:"));
    EXPECT_EQ(page->valueLabel()->text(), doc().GetInfo(InfoSpeed));
    QTest::mouseClick(page->titleButton(), Qt::LeftButton);
    EXPECT_EQ(page->titleLabel()->text(), QStringLiteral("Total mileage:"));
}

TEST_P(TripDashboardTest, PlaneCoordinatesTitleTheFirstTwoPanels)
{
    // Set before the page is opened, so that the page finds plane coordinates when it picks its
    // titles. Y stands first because panel 0 still shows InfoLongitude, as the last check
    // confirms.
    doc().GetSettings().GetCoordParam()->SetCoordType(CoordPlane);
    frmTrackRecorder* page = open();
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(page->infoPanel(0)->GetTitle(), QStringLiteral("Y:"));
    EXPECT_EQ(page->infoPanel(1)->GetTitle(), QStringLiteral("X:"));
    EXPECT_EQ(page->infoPanel(0)->GetValue(), doc().GetInfo(InfoLongitude));
}

TEST_P(TripDashboardTest, PdopChosenInPanelFourSurvivesBackAndARestart)
{
    frmTrackRecorder* page = open();
    ASSERT_NE(page, nullptr);
    // Panels are counted from 0 here but from 1 in the settings: infoPanel(3) belongs to
    // GetInfoPanelIndex_4() and to the key infoPanel_4.
    CPMapInfoWidget* fourth = page->infoPanel(3);
    chooseInfoRow(fourth, 2);
    EXPECT_EQ(fourth->GetTitle(), QStringLiteral("PDOP:"));
    EXPECT_EQ(doc().GetTravelSettings().GetInfoPanelIndex_4(), 2);
    // The choice is already 2 in memory while the file still holds the first-start row 1. Leaving
    // the page below is what brings the file to 2.
    EXPECT_EQ(QSettings(travelIni(*harness), QSettings::IniFormat)
                  .value(QStringLiteral("frmTrackRecorder/infoPanel_4"))
                  .toInt(),
              1)
        << "written when the page is left";

    // While shown, every fix of the receiver refreshes the panels.
    ASSERT_TRUE(harness->replayWalk(sondrix::test::straightWalk(30.5, 114.3, 3, 1e-5),
                                    QDateTime(QDate(2026, 5, 1), QTime(8, 0), Qt::UTC), kFast));
    // The text is polled, since the return of replayWalk() is not taken as a sign that the panel
    // has been refreshed.
    ASSERT_TRUE(PageHarness::waitFor([&] {
        return fourth->GetValue().contains(QStringLiteral("1.6"));
    })) << fourth->GetValue().toStdString();
    // With the receiver stopped, no further fix can change the value between the two reads
    // compared next.
    harness->stopReceiver();
    EXPECT_EQ(fourth->GetValue(), doc().GetInfo(InfoPdop));
    harness->savePng(
        harness->grab(),
        QStringLiteral("trip-pdop-%1x%2").arg(GetParam().width()).arg(GetParam().height()));

    QTest::mouseClick(page->backButton(), Qt::LeftButton);
    EXPECT_NE(harness->frame().GetCurrentView(), page);
    // Carries out any pending deleteLater() now. A page deleted on leaving would otherwise still
    // be found by the next check and pass as kept.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(harness->frame().getPageMgr().GetPageFromType(kTripPage), page) << "kept when left";
    QFile file(travelIni(*harness));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray travel = file.readAll();
    file.close();
    EXPECT_EQ(QSettings(travelIni(*harness), QSettings::IniFormat)
                  .value(QStringLiteral("frmTrackRecorder/infoPanel_4"))
                  .toInt(),
              2);

    // Assigning alone would build the new harness while the old one still exists, because
    // makeHarness() runs before the old pointer is released. The file's bytes were copied out
    // above for the same restart.
    harness.reset();
    harness = makeHarness(travel);
    page = open();
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(page->infoPanel(3)->GetCurrentIndex(), 2);
    EXPECT_EQ(page->infoPanel(3)->GetTitle(), QStringLiteral("PDOP:"));
    EXPECT_EQ(page->infoPanel(4)->GetCurrentIndex(), 4) << "the others as they were";
}

TEST_P(TripDashboardTest, ResetZeroesTheTripOnlyOnOk)
{
    struct Case
    {
        const char* name;
        QString answer; // "" closes the box without a button
        bool resets;
    };
    // The resetting case must stay last: it ends with the title button switched to the speed, and
    // a case after it would fail on the expected mileage text.
    const Case cases[] = {
        {"cancel", QStringLiteral("Cancel"), false},
        {"closed", QString(), false},
        {"ok", QStringLiteral("OK"), true},
    };
    frmTrackRecorder* page = open();
    ASSERT_NE(page, nullptr);
    for (const Case& c : cases) {
        CPTrackRecorder* trip = recorder();
        // These getters return references, so the assignments change the recorder itself; Save()
        // then brings the values to travel.ini.
        trip->GetMoveAverageSpeed() = 1.25;
        trip->GetTotalSpeed() = 0.75;
        trip->GetMaxSpeed() = 3.5;
        trip->GetDbJourney() = 1234.5;
        trip->Save(false);
        const QStringList before = tripValuesInFile();
        // Makes sure the file really holds a trip, as comparing it before and after a refused
        // reset would otherwise prove nothing.
        ASSERT_EQ(before.value(5), QStringLiteral("1234.5")) << c.name;
        // Called directly to refresh the label without a fix. The 1234.5 m of the trip appear in
        // kilometres with two decimals, as 1.23 km.
        page->OnGpsUpdated();
        const QString shownBefore = page->valueLabel()->text();
        ASSERT_EQ(shownBefore, QStringLiteral("    1.23 km")) << c.name;

        // Has to exist before the click, because the question is asked and answered while
        // mouseClick() runs. The texts are compared as a whole list, so a second box would fail
        // too.
        BoxAnswers answers(harness->frame(), {c.answer});
        QTest::mouseClick(page->resetButton(), Qt::LeftButton);
        EXPECT_EQ(answers.texts(), QStringList{QStringLiteral("Are you sure to Reset Record?")})
            << c.name;
        if (!c.resets) {
            EXPECT_EQ(tripValuesInFile(), before) << c.name;
            EXPECT_DOUBLE_EQ(trip->GetDbJourney(), 1234.5) << c.name;
            EXPECT_DOUBLE_EQ(trip->GetMaxSpeed(), 3.5) << c.name;
            continue;
        }
        // Compared as numbers, so that "0" and "0.0" both count as zeroed.
        for (const QString& value : tripValuesInFile())
            EXPECT_EQ(value.toDouble(), 0.0) << c.name << " " << value.toStdString();
        const CPTravelSettings& travel = doc().GetTravelSettings();
        EXPECT_EQ(travel.GetDbJourney(), 0.0);
        EXPECT_EQ(travel.GetMaxSpeed(), 0.0);
        EXPECT_EQ(travel.GetMoveAverageSpeed(), 0.0);
        EXPECT_EQ(travel.GetTotalAverageSpeed(), 0.0);
        EXPECT_EQ(page->valueLabel()->text(), shownBefore) << "the panels wait for the next fix";
        // The next fix of the receiver (standing still) shows the zeroed trip.
        CPGpsInfo fix;
        fix.nQuality = 1;
        fix.nFixMode = 3;
        fix.bRmcValid = true;
        fix.dLat = 30.5;
        fix.dLon = 114.3;
        // Handed straight to the GPS object, with no receiver running. The fix carries a position
        // but no speed is set, hence 0.00 km/h below; a zero mileage is shown in metres.
        doc().GetGpsMain()->OnGpsRefresh(fix);
        EXPECT_EQ(page->valueLabel()->text(), QStringLiteral("    0.0 m"));
        QTest::mouseClick(page->titleButton(), Qt::LeftButton);
        EXPECT_EQ(page->valueLabel()->text(), QStringLiteral("  0.00 km/h"));
    }
}

INSTANTIATE_TEST_SUITE_P(Screens, TripDashboardTest,
                         ::testing::Values(QSize(240, 320), QSize(480, 640)),
                         [](const ::testing::TestParamInfo<QSize>& info) {
                             // GoogleTest allows only letters, digits and underscores here and
                             // needs unique names, so the width alone is enough only while no two
                             // sizes share it.
                             return "w" + std::to_string(info.param.width());
                         });

} // namespace

} // namespace TripDashboardTest_cpp
