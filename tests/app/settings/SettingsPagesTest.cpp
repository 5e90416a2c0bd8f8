// The acquisition, view, track, navigation, calibration and about pages, driven through the
// page harness; app.ini is set up and read back with crudini.

#include "app/shell/CPFrmAbout.h"
#include "app/shell/CPfrmNaviSet.h"
#include "app/shell/CPfrmRecordSet.h"
#include "app/shell/CPfrmSetView.h"
#include "app/shell/CPfrmTrackSet.h"
#include "app/shell/FrmSetCalib.h"
#include "framework/core/CPAppSettings.h"
#include "framework/core/CPDocument.h"
#include "framework/core/CPMainFrame.h"
#include "framework/core/SystemLanguage.h"
#include "framework/mapview/record/CPGisRecordCtrl.h"
#include "framework/mapview/record/CPLineRecorder.h"
#include "framework/mapview/record/CPPointRecorder.h"
#include "framework/mapview/record/CPPolygonRecorder.h"
#include "framework/widgets/CPImageItem.h"
#include "framework/widgets/CPTitleBar.h"
#include "framework/widgets/CPTitleItem.h"
#include "tests/app/settings/SettingsTestSupport.h"
#include "tests/support/ChineseChild.h"
#include "tracks/TrackMan.h"
#include "tracks/TrackMangSet.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QLabel>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

namespace SettingsPagesTest_cpp {

using namespace sondrix::test;
using namespace sondrix::test::settings;

namespace {

// A macro and not a function, because GTEST_SKIP returns from the function it stands in and has to
// leave the test body itself. The caller supplies the closing semicolon.
#define SKIP_WITHOUT_CRUDINI()                                                                     \
    if (!haveCrudini())                                                                            \
    GTEST_SKIP() << "crudini is not installed (scripts/install-deps installs it)"

// Seeds app.ini keys, starts on the home test page and opens the page.
template <typename Page>
Page* open(PageHarness& harness, int id,
           std::initializer_list<std::tuple<const char*, const char*, const char*>> keys = {})
{
    // Keys are written between registration and start(), so the application already starts with
    // them. The result is null when the view on show is not a Page; callers assert on that before
    // they touch it.
    registerSettingsPages(harness);
    for (const auto& [section, key, value] : keys) {
        EXPECT_TRUE(crudiniSet(appIni(harness), QLatin1String(section), QLatin1String(key),
                               QString::fromUtf8(value)));
    }
    harness.start(101);
    EXPECT_TRUE(harness.frame().SwitchToView(id, CPPageMgr::SlideRight, false));
    return currentPage<Page>(harness);
}

// Reads the file itself, not the settings object, so a value that has only changed in memory still
// shows its old text here.
QString ini(PageHarness& harness, const char* section, const char* key)
{
    return crudiniGet(appIni(harness), QLatin1String(section), QLatin1String(key));
}

QString titleText(PageHarness& harness)
{
    return harness.frame().GetTitlebar()->GetTitleItem(QStringLiteral("capture"))->ShownString();
}

// Clicks the page's own button, the way that stores the fields. The page may be left and deleted
// by this, so afterwards tests compare its pointer or fetch the page anew.
void leave(QWidget* page, const char* backButton)
{
    clickOn(child<QPushButton>(page, backButton));
}

} // namespace

// Acquisition -------------------------------------------------------------------------------------

TEST(AcquisitionPageTest, DistanceModeIsStoredOnBack)
{
    SKIP_WITHOUT_CRUDINI();
    PageHarness harness(screen(240, 320));
    auto* page = open<CPfrmRecordSet>(harness, 212);
    ASSERT_NE(page, nullptr);
    choose(child<QComboBox>(page, "lineModeCombo"), QStringLiteral("Distance Mode"));
    typeInto(child<QComboBox>(page, "disParaCombo"), QStringLiteral("5"));
    harness.savePng(harness.grab(), QStringLiteral("acquisition-s240x320"));
    leave(page, "backBtn");
    EXPECT_EQ(ini(harness, "GisModeSet", "LineMode"), QStringLiteral("2"));
    // Compared as a number, since the file may hold 5 with decimals.
    EXPECT_EQ(ini(harness, "GisModeSet", "DisPara").toDouble(), 5.0);
    // The area mode was not touched: choosing distance for lines must leave areas on time, which
    // is stored as 1.
    EXPECT_EQ(ini(harness, "GisModeSet", "PolyMode"), QStringLiteral("1"));
}

// One field per case: key is seeded with stored, combo names the field, shown is its text before
// Back and saved the value in the file afterwards. In a refused case saved repeats stored, because
// nothing may be written.
struct LoadCase
{
    const char* name;
    const char* key;
    const char* stored;
    const char* combo;
    const char* typed; // null: leave the field as loaded
    const char* shown;
    const char* saved;
    bool refused = false; // Back shows the field's limits and stores nothing
};

class AcquisitionLoadTest : public testing::TestWithParam<LoadCase>
{};

TEST_P(AcquisitionLoadTest, FieldShowsAndStores)
{
    SKIP_WITHOUT_CRUDINI();
    const LoadCase& c = GetParam();
    PageHarness harness(screen(480, 640));
    auto* page = open<CPfrmRecordSet>(harness, 212, {{"GisModeSet", c.key, c.stored}});
    ASSERT_NE(page, nullptr);
    auto* combo = child<QComboBox>(page, c.combo);
    // Null and "" differ: null leaves the loaded text alone, while "" empties the field, which is
    // a case of its own.
    if (c.typed)
        typeKeys(combo, QString::fromLatin1(c.typed));
    EXPECT_EQ(combo->currentText(), QString::fromLatin1(c.shown)) << c.name;
    // The answer is arranged before the click because the box opens while the click is being
    // handled; the test gets control back only after it has closed.
    if (c.refused)
        harness.answerNextBox(QStringLiteral("Close"));
    leave(page, "backBtn");
    if (c.refused) {
        EXPECT_TRUE(harness.boxAnswered()) << c.name;
        // Only the start of the message is compared, so one check serves fields with different
        // upper limits.
        EXPECT_TRUE(harness.seenBox().text.startsWith(
            QStringLiteral("Not accepted: enter a number from 1 to ")))
            << harness.seenBox().text.toStdString();
        EXPECT_EQ(harness.frame().GetCurrentView(), page) << "the page stays open";
        EXPECT_EQ(combo->currentText(), QString::fromLatin1(c.shown)) << "the field keeps its text";
        EXPECT_TRUE(harness.logLines().contains(QStringLiteral("Debug: typed number refused: ") +
                                                QString::fromLatin1(c.shown)))
            << harness.logLines().join(QLatin1Char('\n')).toStdString();
    }
    // Both sides are turned into numbers, so "2" and "2.0" count as equal.
    EXPECT_EQ(ini(harness, "GisModeSet", c.key).toDouble(), QByteArray(c.saved).toDouble())
        << c.name;
}

// Stored and typed values are treated differently. A stored one that does not fit is corrected on
// loading and written by Back: 2.5 becomes 2, time 0 becomes 1, and line mode 3 falls back to time
// mode, 1. A typed one is refused and the file keeps what it had: 601 over a stored 5 leaves 5.
INSTANTIATE_TEST_SUITE_P(
    Cases, AcquisitionLoadTest,
    testing::Values(
        LoadCase{"DistanceTruncated", "DisPara", "2.5", "disParaCombo", nullptr, "2", "2"},
        LoadCase{"StoredZeroTimeShowsTheLimit", "TimePara", "0", "timeParaCombo", nullptr, "1",
                 "1"},
        LoadCase{"EmptyDistanceRefused", "DisPara", "2", "disParaCombo", "", "", "2", true},
        LoadCase{"ZeroTimeRefused", "TimePara", "5", "timeParaCombo", "0", "0", "5", true},
        LoadCase{"TimeAboveLimitRefused", "TimePara", "5", "timeParaCombo", "601", "601", "5",
                 true},
        LoadCase{"EmptyPointIndexRefused", "PointIndex", "4", "ptIndexCombo", "", "", "4", true},
        LoadCase{"TypedDistance", "DisPara", "2", "disParaCombo", "25", "25", "25"},
        LoadCase{"UnknownLineMode", "LineMode", "3", "lineModeCombo", nullptr, "Time Mode", "1"}),
    [](const testing::TestParamInfo<LoadCase>& info) { return std::string(info.param.name); });

TEST(AcquisitionPageTest, LineStartNumberAloneRenamesTheNextLineOnly)
{
    PageHarness harness(screen(240, 320));
    auto* page = open<CPfrmRecordSet>(harness, 212);
    ASSERT_NE(page, nullptr);
    CPGisRecordCtrl* records = harness.document().GetRecordCtrl();
    ASSERT_NE(records, nullptr);
    // The three names are copied before anything is typed, so later changes inside the recorders
    // do not alter what is compared.
    const QString point = records->GetPointRecorder()->GetPoint().m_name;
    const QString area = records->GetPolygonRecorder()->GetPolygon().m_name;
    const QString lineBefore = records->GetLineRecorder()->GetLine().m_name;
    typeInto(child<QComboBox>(page, "lineIndexCombo"), QStringLiteral("57"));
    leave(page, "backBtn");
    const QString line = records->GetLineRecorder()->GetLine().m_name;
    // The line recorder was told (its next name moved on); the others were not.
    EXPECT_NE(line, lineBefore);
    EXPECT_EQ(records->GetPointRecorder()->GetPoint().m_name, point);
    EXPECT_EQ(records->GetPolygonRecorder()->GetPolygon().m_name, area);
    // Read from the settings in memory, so this test can do without crudini.
    EXPECT_EQ(harness.document().GetSettings().GetlineIndexPara(), 57u);

    // An unchanged number leaves the recorder alone.
    ASSERT_TRUE(harness.frame().SwitchToView(212, CPPageMgr::SlideRight, false));
    // Takes the view now on show instead of the pointer from the first visit. Nothing is typed
    // this time, so Back finds 57 both in the field and in the settings.
    leave(harness.frame().GetCurrentView(), "backBtn");
    EXPECT_EQ(records->GetLineRecorder()->GetLine().m_name, line);
}

TEST(AcquisitionPageTest, LeavingAnyOtherWayWritesNothing)
{
    PageHarness harness(screen(240, 320));
    auto* page = open<CPfrmRecordSet>(harness, 212);
    ASSERT_NE(page, nullptr);
    // Saves first so that the file already holds the complete settings. Without this, a later save
    // with unchanged values could add keys and make the comparison below fail for the wrong
    // reason.
    harness.document().SaveConfig();
    const QByteArray before = readFile(appIni(harness));
    choose(child<QComboBox>(page, "polyModeCombo"), QStringLiteral("Distance Mode"));
    typeInto(child<QComboBox>(page, "timeParaCombo"), QStringLiteral("30"));
    typeInto(child<QComboBox>(page, "ptIndexCombo"), QStringLiteral("200"));
    // Leaves by switching to another page and returns from there, so the acquisition page's own
    // Back button is never pressed.
    ASSERT_TRUE(harness.frame().SwitchToView(186, CPPageMgr::SlideRight, false));
    ASSERT_TRUE(harness.frame().GoBack(false));
    // The whole file is compared byte by byte, which also catches a write to a key the test does
    // not name.
    EXPECT_EQ(readFile(appIni(harness)), before);
    // The settings in memory must be untouched too; otherwise the next save for some other reason
    // would store the abandoned choice.
    EXPECT_EQ(harness.document().GetSettings().GetGisPolyMode(), GisModeTime);
}

// View ------------------------------------------------------------------------------------------

TEST(ViewPageTest, NonChineseSystemListsEnglishOnlyAndStoresIt)
{
    SKIP_WITHOUT_CRUDINI();
    // The expected list holds English alone, which is true only where the system's default
    // language is not Chinese.
    if (SystemLanguage::defaultLangId() == SystemLanguage::kChinesePrc)
        GTEST_SKIP() << "runs on a system that is not Chinese";
    PageHarness harness(screen(240, 320));
    // Both seeds are values the page cannot show here: language 0 is Chinese, and height unit 5
    // has no entry, so it falls back to the first, Meter.
    auto* page = open<CPfrmSetView>(harness, 213,
                                    {{"Language", "language", "0"}, {"UnitSet", "Height", "5"}});
    ASSERT_NE(page, nullptr);
    auto* languages = child<QComboBox>(page, "langSelCombo");
    ASSERT_EQ(languages->count(), 1);
    EXPECT_EQ(languages->itemText(0), QStringLiteral("En"));
    // The document already runs in English while the file still says 0; the correction stays in
    // memory until Back stores it as 1.
    EXPECT_EQ(harness.document().getLanguageType(), LanguageEnglish);
    EXPECT_EQ(ini(harness, "Language", "language"), QStringLiteral("0")); // not yet written
    EXPECT_EQ(child<QComboBox>(page, "heightComboBox")->currentText(), QStringLiteral("Meter"));
    harness.savePng(harness.grab(), QStringLiteral("view-s240x320"));
    leave(page, "backpushBtn");
    EXPECT_EQ(ini(harness, "Language", "language"), QStringLiteral("1"));
    EXPECT_EQ(ini(harness, "UnitSet", "Height"), QStringLiteral("0"));
}

// The Chinese case runs in a child of this program unless the system is Chinese.
TEST(ViewPageTest, ChineseSystemSwitchesToEnglishAtOnce)
{
    SKIP_WITHOUT_CRUDINI();
    // True means that a child process has run this test, so the parent has nothing left to do. In
    // the child, or on a Chinese system, the call returns false and the body below runs. The
    // string must match this suite and test name, since it selects what the child runs.
    if (ranInChineseChild("ViewPageTest.ChineseSystemSwitchesToEnglishAtOnce"))
        return;
    PageHarness harness(screen(240, 320));
    auto* page = open<CPfrmSetView>(harness, 213,
                                    {{"Language", "language", "0"}, {"UnitSet", "Distance", "1"}});
    ASSERT_NE(page, nullptr);
    auto* languages = child<QComboBox>(page, "langSelCombo");
    ASSERT_EQ(languages->count(), 2);
    EXPECT_EQ(languages->itemText(0), QString::fromUtf8("简体中文"));
    EXPECT_EQ(languages->currentIndex(), 0);
    EXPECT_EQ(harness.document().getLanguageType(), LanguageChinese);
    // Kept as a plain copy: the title has to differ from the English text now and equal it after
    // the switch.
    const QString chineseTitle = titleText(harness);
    EXPECT_NE(chineseTitle, QStringLiteral("View Setting"));
    // A unit chosen before the language goes into the file with it.
    child<QComboBox>(page, "areaComboBox")->setCurrentIndex(1);
    // Selecting the entry is enough. Back is not pressed before the file is read below, so the
    // language and the units must have been written by the selection itself.
    languages->setCurrentIndex(1);
    EXPECT_EQ(harness.document().getLanguageType(), LanguageEnglish);
    EXPECT_EQ(titleText(harness), QStringLiteral("View Setting"));
    EXPECT_EQ(ini(harness, "Language", "language"), QStringLiteral("1"));
    // The distance unit was seeded and not touched; it must survive the write that the language
    // change sets off.
    EXPECT_EQ(ini(harness, "UnitSet", "Distance"), QStringLiteral("1"));
    EXPECT_EQ(ini(harness, "UnitSet", "Area"), QStringLiteral("1"));
}

// Track -----------------------------------------------------------------------------------------

class TrackPageTest : public testing::Test
{
protected:
    // The track settings and the track manager are single instances shared by the whole process.
    // Their state is noted here because the tests change it directly and through the page.
    void SetUp() override
    {
        m_saved = *CTrackMangSet::Instance();
        m_wasStarted = CTrackMan::Instance()->isStart();
    }
    void TearDown() override
    {
        // The manager is stopped before the settings are put back, so it does not run while they
        // are replaced. It starts again only if it ran before the test, and then with the restored
        // values.
        CTrackMan::Instance()->Stop();
        *CTrackMangSet::Instance() = m_saved;
        if (m_wasStarted)
            CTrackMan::Instance()->Start();
    }

    // Built as a copy of the instance, so no default constructor of CTrackMangSet is needed; SetUp
    // takes the copy again.
    CTrackMangSet m_saved = *CTrackMangSet::Instance();
    bool m_wasStarted = false;
};

TEST_F(TrackPageTest, ColourIndexOutOfRangeIsBroughtBackAndStoredOnBack)
{
    SKIP_WITHOUT_CRUDINI();
    PageHarness harness(screen(480, 640));
    auto* page = open<CPfrmTrackSet>(harness, 214, {{"TrackManager", "ColorIndex", "20"}});
    ASSERT_NE(page, nullptr);
    // Index 20 lies past the end of the list, so the page selects the last colour, 15.
    EXPECT_EQ(child<QComboBox>(page, "ColorSelBox")->currentIndex(), 15);
    EXPECT_EQ(CTrackMangSet::Instance()->GetTrackDefaultColor(), 0x00FF00FFu);
    // Correcting the index on loading changes the field and the colour in memory, but the file
    // keeps 20 until Back.
    EXPECT_EQ(ini(harness, "TrackManager", "ColorIndex"), QStringLiteral("20"));
    harness.savePng(harness.grab(), QStringLiteral("track-s480x640"));
    leave(page, "returnBtn");
    EXPECT_EQ(ini(harness, "TrackManager", "ColorIndex"), QStringLiteral("15"));
}

TEST_F(TrackPageTest, DistanceModeRestartsTheRecordingManager)
{
    PageHarness harness(screen(240, 320));
    auto* page = open<CPfrmTrackSet>(harness, 214,
                                     {{"TrackManager", "IsRecord", "1"},
                                      {"TrackManager", "TrackMode", "0"},
                                      {"TrackManager", "TrackDis", "3"}});
    ASSERT_NE(page, nullptr);
    // Recording must be on and the manager running before the mode changes; only then does
    // isStart() after the change say something about the restart.
    CTrackMangSet::Instance()->SetTrackRecordState(true);
    CTrackMan::Instance()->Start();
    ASSERT_TRUE(CTrackMan::Instance()->isStart());
    auto* label = child<QLabel>(page, "signLabel");
    // The label shows the unit of the interval: seconds in mode 0, metres once distance is chosen.
    EXPECT_EQ(label->text(), QStringLiteral("s"));

    child<QComboBox>(page, "trackModeBox")->setCurrentIndex(1);
    EXPECT_EQ(label->text(), QStringLiteral("m"));
    EXPECT_TRUE(CTrackMan::Instance()->isStart());
    // The three start values differ from those expected below, so the checks pass only if
    // GetTrackRecordMode fills them in.
    EnumRecTrack mode = RecTrackAuto;
    int distance = 0;
    int time = 0;
    CTrackMangSet::Instance()->GetTrackRecordMode(mode, distance, time);
    EXPECT_EQ(mode, RecTrackByDistance);
    // The seeded interval of 3 is kept when the mode changes and now counts as metres.
    EXPECT_EQ(distance, 3);

    // An empty interval becomes "1", in the field and in the store.
    typeInto(child<QComboBox>(page, "trackDisBox"), QString());
    EXPECT_EQ(child<QComboBox>(page, "trackDisBox")->currentText(), QStringLiteral("1"));
    // Asks the settings again, since the variables are copies from before the field was emptied.
    // Distance and time both come back as 1.
    CTrackMangSet::Instance()->GetTrackRecordMode(mode, distance, time);
    EXPECT_EQ(distance, 1);
    EXPECT_EQ(time, 1);

    // Recording off stops the manager.
    child<QComboBox>(page, "IfRecordBox")->setCurrentIndex(1);
    // In this box index 1 means no, so selecting it turns recording off at once, without Back.
    EXPECT_FALSE(CTrackMan::Instance()->isStart());
}

TEST_F(TrackPageTest, BackWritesAllSevenKeysAndNothingBefore)
{
    SKIP_WITHOUT_CRUDINI();
    PageHarness harness(screen(240, 320));
    auto* page = open<CPfrmTrackSet>(harness, 214);
    ASSERT_NE(page, nullptr);
    harness.document().SaveConfig();
    const QByteArray before = readFile(appIni(harness));
    // The yes/no boxes list yes first: index 0 turns an option on, index 1 turns it off.
    child<QComboBox>(page, "IfRecoverBox")->setCurrentIndex(0);
    child<QComboBox>(page, "ColorSelBox")->setCurrentIndex(5);
    child<QComboBox>(page, "trackModeBox")->setCurrentIndex(0);
    typeInto(child<QComboBox>(page, "trackDisBox"), QStringLiteral("40"));
    child<QComboBox>(page, "IfAutoSaveBox")->setCurrentIndex(0);
    child<QComboBox>(page, "IfRecordBox")->setCurrentIndex(1);
    // Every change so far may live in memory only; the file has to stay the same to the last byte
    // until Back.
    EXPECT_EQ(readFile(appIni(harness)), before);
    leave(page, "returnBtn");
    // The options are not stored alike: recover becomes "1" and recording "0", while saving the
    // temporary track becomes "true". TmpTkPos is not set by any step above and must be written
    // all the same.
    const struct
    {
        const char* key;
        const char* value;
    } expected[] = {{"IsRecord", "0"},  {"ColorIndex", "5"}, {"IsRecover", "1"},
                    {"TrackMode", "0"}, {"TrackDis", "40"},  {"TmpTkSave", "true"},
                    {"TmpTkPos", "0"}};
    for (const auto& key : expected)
        EXPECT_EQ(ini(harness, "TrackManager", key.key), QLatin1String(key.value)) << key.key;
}

// Navigation ------------------------------------------------------------------------------------

// A distance typed outside 2 to 1000, or none, is refused on Back with the limits and nothing is
// stored; a stored one outside is shown on the nearer limit.
TEST(NaviPageTest, DistanceOutsideTwoToThousandIsRefused)
{
    SKIP_WITHOUT_CRUDINI();
    PageHarness harness(screen(240, 320));
    // The stored 1 lies below the lower limit and is shown as 2. The language is fixed to English
    // because the text of the box is compared word for word.
    auto* page = open<CPfrmNaviSet>(
        harness, 184, {{"Navigation", "PtNaviMinDis", "1"}, {"Language", "language", "1"}});
    ASSERT_NE(page, nullptr);
    auto* distance = child<QComboBox>(page, "disParaCombo");
    EXPECT_EQ(distance->currentText(), QStringLiteral("2"));
    // All three attempts use the same page, so each one also shows that the refusal before it left
    // the page usable. The values lie below the range, above it and outside numbers altogether.
    for (const char* typed : {"0", "1500", ""}) {
        SCOPED_TRACE(typed);
        typeKeys(distance, QString::fromLatin1(typed));
        // The field accepts the text as typed; the limits are applied only when Back is pressed.
        EXPECT_EQ(distance->currentText(), QLatin1String(typed));
        harness.answerNextBox(QStringLiteral("Close"));
        leave(page, "backBtn");
        EXPECT_TRUE(harness.boxAnswered());
        EXPECT_EQ(harness.seenBox().text,
                  QStringLiteral("Not accepted: enter a number from 2 to 1000."));
        // An ASSERT, because the next round types into this page and it must still be the one on
        // show.
        ASSERT_EQ(harness.frame().GetCurrentView(), page) << "the page stays open";
        EXPECT_EQ(distance->currentText(), QLatin1String(typed)) << "the field keeps its text";
        // Still the seeded 1, not the 2 that was shown on loading: a refused Back does not store
        // the corrected value either.
        EXPECT_EQ(ini(harness, "Navigation", "PtNaviMinDis"), QStringLiteral("1"));
    }
    // The English label gets 160 units, scaled to the screen by sx(); the Chinese one in the next
    // test gets 105.
    EXPECT_EQ(child<QLabel>(page, "IsStopNavilabel")->width(), harness.sx(160));
    harness.savePng(harness.grab(), QStringLiteral("navi-s240x320"));
    // After the refusals a number inside the range goes through, and Back now stores it and leaves
    // the page.
    typeKeys(distance, QStringLiteral("37"));
    child<QComboBox>(page, "curPosVisCombo")->setCurrentIndex(0);
    leave(page, "backBtn");
    // The pointer is only compared, never followed, since leaving may have deleted the page.
    EXPECT_NE(harness.frame().GetCurrentView(), page);
    EXPECT_EQ(ini(harness, "Navigation", "PtNaviMinDis"), QStringLiteral("37"));
    EXPECT_EQ(ini(harness, "Navigation", "StopNaviOnArrivaed"), QStringLiteral("true"));
    EXPECT_EQ(ini(harness, "map", "curPosVisOfMap"), QStringLiteral("true"));
}

// Chinese runs only on a Chinese system; here the document's Chinese translators are loaded after
// start-up, whatever the system locale, so the label's Chinese text meets its narrower cell.
TEST(NaviPageTest, ChineseLabelIsNarrowerAndItsTextFits)
{
    for (const QSize size : {QSize(240, 320), QSize(480, 640)}) {
        SCOPED_TRACE(size.width());
        PageHarness harness(screen(size.width(), size.height()));
        registerSettingsPages(harness);
        harness.start(101);
        CPDocument& doc = harness.document();
        // Both calls come before the switch to page 184, so the page is built with the language in
        // place and picks the label's width and text to match.
        doc.GetSettings().SetLanguage(SystemLanguage::kChinesePrc);
        doc.setLanguageType(LanguageChinese);
        ASSERT_TRUE(harness.frame().SwitchToView(184, CPPageMgr::SlideRight, false));
        auto* page = currentPage<CPfrmNaviSet>(harness);
        ASSERT_NE(page, nullptr);
        const QLabel* label = child<QLabel>(page, "IsStopNavilabel");
        ASSERT_NE(label, nullptr);
        EXPECT_EQ(label->width(), harness.sx(105));
        EXPECT_EQ(label->text(), QStringLiteral("到达后停止导航"));
        // text() returns the full string even when the cell cuts it off, so the width is measured
        // in the label's own font and compared with the cell.
        EXPECT_LE(label->fontMetrics().horizontalAdvance(label->text()), label->width());
        harness.savePng(harness.grab(), QStringLiteral("navi-zh-s%1").arg(size.width()));
    }
}

// Calibration menu and about page ---------------------------------------------------------------

TEST(CalibrationMenuTest, EntriesOpenTheirPagesAndBlankCellsNothing)
{
    PageHarness harness(screen(240, 320));
    auto* page = open<FrmSetCalib>(harness, 183);
    ASSERT_NE(page, nullptr);
    harness.savePng(harness.grab(), QStringLiteral("calibration-s240x320"));
    // The order of findChildren decides what the indices mean: 0 and 1 are the entries, 2 to 5 the
    // blank cells. The back button is of the same class and has to be left out.
    QList<CPImageItem*> buttons;
    for (CPImageItem* item : page->findChildren<CPImageItem*>()) {
        if (item->objectName() != QStringLiteral("backBtn"))
            buttons.append(item);
    }
    ASSERT_EQ(buttons.size(), 6);
    // Blank cells: no picture, nothing happens.
    for (int i = 2; i < 6; ++i) {
        // The missing picture marks a cell as blank; the check makes sure the click below does not
        // hit a real entry.
        ASSERT_TRUE(buttons[i]->normalPixmap().isNull());
        clickOn(buttons[i]);
        EXPECT_EQ(harness.frame().GetCurrentView(), page);
    }
    // Entry 0 opens page 247 and entry 1 page 244.
    const int expected[] = {247, 244};
    for (int i = 0; i < 2; ++i) {
        clickOn(buttons[i]);
        EXPECT_EQ(harness.frame().getPageMgr().GetTypeFromPage(harness.frame().GetCurrentView()),
                  expected[i]);
        ASSERT_TRUE(harness.frame().GoBack(false));
        // The same page object must be back on show, because the button pointers collected above
        // belong to it and the next round clicks one of them.
        ASSERT_EQ(harness.frame().GetCurrentView(), page);
    }
}

// The two entries' pictures fit their cells and end above the caption drawn under them, so the
// words "Compass" and "Barometer" are read whole.
TEST(CalibrationMenuTest, PicturesFitTheirCellsAboveTheirCaptions)
{
    for (const QSize size : {QSize(240, 320), QSize(480, 640)}) {
        SCOPED_TRACE(size.width());
        PageHarness harness(screen(size.width(), size.height()));
        auto* page = open<FrmSetCalib>(harness, 183);
        ASSERT_NE(page, nullptr);
        int entries = 0;
        for (CPImageItem* item : page->findChildren<CPImageItem*>()) {
            // Leaves out the back button and the blank cells; only cells with a picture have a
            // caption to keep clear.
            if (item->objectName() == QStringLiteral("backBtn") || item->normalPixmap().isNull())
                continue;
            ++entries;
            const QSize picture = item->normalPixmap().size();
            // Works out where a picture centred in its cell ends. As an example, in a cell 80 high
            // at scale 1 a picture of 32 starts at 24 and ends at 56, while the caption begins at
            // 57, so it fits; one of 40 would end at 60 and run into the words.
            const int top = (item->height() - picture.height()) / 2;
            // The cast cuts off the fraction, 57.5 becoming 57, which makes the check stricter by
            // less than a pixel.
            const int captionTop = static_cast<int>(item->height() - harness.scaleY() * 22.5);
            EXPECT_LE(picture.width(), item->width());
            EXPECT_LE(top + picture.height(), captionTop)
                << "picture " << picture.height() << " px high in a cell of " << item->height();
        }
        // Without this count the test would pass with nothing checked if no picture were loaded.
        EXPECT_EQ(entries, 2);
    }
}

TEST(AboutPageTest, ShowsNameAndVersionAndAPressGoesBack)
{
    const QString version = QCoreApplication::applicationVersion();
    // Set before the page is built, so its label shows a known version; the old one is put back at
    // the end because it is shared by the whole process.
    QCoreApplication::setApplicationVersion(QStringLiteral("2.2.0.11"));
    PageHarness harness(screen(480, 640));
    auto* page = open<CPFrmAbout>(harness, 261);
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(page->appNameLabel()->text(), QStringLiteral("Sondrix"));
    EXPECT_EQ(page->versionLabel()->text(), QStringLiteral("Version 2.2.0.11"));
    // The wording of the notice is left open; it only must not be empty.
    EXPECT_FALSE(page->noticeLabel()->text().isEmpty());
    harness.savePng(harness.grab(), QStringLiteral("about-s480x640"));
    // The click goes to the page itself, in the middle and 10 px above its lower edge, not to a
    // button: a press on the page is enough to go back.
    QTest::mouseClick(page, Qt::LeftButton, Qt::NoModifier,
                      QPoint(page->width() / 2, page->height() - 10));
    EXPECT_NE(harness.frame().GetCurrentView(), page);
    QCoreApplication::setApplicationVersion(version);
}

// GNSS page ---------------------------------------------------------------------------------------

TEST(GnssPortListTest, StoredNameThatIsNotListedStaysStored)
{
    SKIP_WITHOUT_CRUDINI();
    PageHarness harness(screen(240, 320));
    // Written before the page opens, so that the port is there when the list is filled. The node
    // does not exist, which shows that a listed port is offered without its device being present.
    harness.root().writeFile(QStringLiteral("devices/serial-ports"), "COM31: /nonexistent/node\n");
    auto* page =
        open<QWidget>(harness, 182, {{"Com", "name", "COM9:"}, {"gps", "opened", "false"}});
    ASSERT_NE(page, nullptr);
    auto* ports = child<QComboBox>(page, "portName");
    // Ports of the machine itself may be in the list too, so no exact count is expected, only that
    // the listed one is there.
    ASSERT_GE(ports->count(), 1);
    // COM9 is not among the entries, so the field shows the first one.
    EXPECT_EQ(ports->currentText(), ports->itemText(0));
    EXPECT_EQ(ports->findText(QStringLiteral("COM31:")), ports->count() - 1);
    // Showing another entry must not count as a choice: the name stays COM9 both in memory and in
    // the file, ready for when that port is listed again.
    EXPECT_EQ(harness.document().GetSettings().GetComName(), QStringLiteral("COM9:"));
    EXPECT_EQ(ini(harness, "Com", "name"), QStringLiteral("COM9:"));
}

} // namespace SettingsPagesTest_cpp
