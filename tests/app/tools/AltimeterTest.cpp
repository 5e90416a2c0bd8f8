// The altimeter page over "barometer.db" of the simulated "BMT1:" sampler, and its calibration
// page: menu texts, the chart kind kept, clearing, drags and edge taps, typed heights.

#include "app/tools/CtrlBarometer.h"
#include "app/tools/frmAltimeter.h"
#include "app/tools/frmAltimeterJz.h"
#include "barometer/Barometer.h"
#include "framework/core/CPAppSettings.h"
#include "framework/core/CPDocument.h"
#include "framework/core/CPMainFrame.h"
#include "framework/widgets/BarometerImp.h"
#include "framework/widgets/CPMyLineEdit.h"
#include "framework/widgets/CPfrmPopupMenu.h"
#include "platform/DevicePaths.h"
#include "tests/app/tools/ToolsTestSupport.h"
#include "tests/support/OtherProgramLock.h"
#include "tests/support/PageHarness.h"
#include "tests/support/SmallCard.h"

#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QListWidget>
#include <QPointer>
#include <QPushButton>
#include <QSettings>
#include <QTest>
#include <QtEndian>

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <memory>

namespace AltimeterTest_cpp {

using sondrix::test::BoxAnswers;
using sondrix::test::HarnessOptions;
using sondrix::test::PageHarness;
using sondrix::test::readFile;

namespace {

// SwitchToView is called with these ids and SetUp registers the pages under them. The altimeter
// page's Setting entry also has to reach the calibration page, so the registered numbers must
// agree with the ones the pages use themselves.
constexpr int kAltimeterPage = 243;
constexpr int kCalibrationPage = 244;
constexpr int64_t kTicks = 10000000;               // file-time units per second
constexpr qint64 kDayStartMSecs = 1395532800000LL; // 2014-03-23 00:00:00 UTC
constexpr int kDaySeconds = 86400;

QString databasePath()
{
    return platform::programFolder() + QStringLiteral("/barometer.db");
}

// Gives -1 when the file does not open, the table is missing or the database is busy, so a caller
// comparing with 0 can tell an emptied table from one that could not be read. The table name is
// joined into the text because SQLite binds values, not names.
int64_t countRows(const char* table)
{
    sqlite3* db = nullptr;
    if (sqlite3_open(QFile::encodeName(databasePath()).constData(), &db) != SQLITE_OK)
        return -1;
    sqlite3_stmt* statement = nullptr;
    const std::string sql = std::string("SELECT count(*) FROM ") + table;
    int64_t count = -1;
    if (sqlite3_prepare_v2(db, sql.c_str(), -1, &statement, nullptr) == SQLITE_OK &&
        sqlite3_step(statement) == SQLITE_ROW)
        count = sqlite3_column_int64(statement, 0);
    sqlite3_finalize(statement);
    sqlite3_close(db);
    return count;
}

// A day of samples at each stored level ending at endMSecs, 1000 hPa and 100 m with a small wave.
void fillDay(qint64 endMSecs)
{
    // Milliseconds since 1970 become 100 ns units since 1601. For the first test in a process
    // endMSecs is 1395619300000, so the day starts at 1395532900000, which gives
    // 130400065000000000.
    const int64_t firstFileTime = (endMSecs - kDaySeconds * 1000LL) * 10000 + 116444736000000000LL;
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(QFile::encodeName(databasePath()).constData(), &db), SQLITE_OK);
    const std::pair<const char*, int> levels[] = {
        {"barometer", 1}, {"tenbarometer", 10}, {"minbarometer", 60}, {"tenminbarometer", 600}};
    for (const auto& [table, step] : levels) {
        // The recursive part counts s from 0 in strides of step while it stays below 86400, giving
        // 86400, 8640, 1440 and 144 rows; the last one lies one step before the end. The wave
        // depends on the stride: one-second pressures run 100000, 100030, 100060, 100090, while at
        // 60 and 600 s the remainder of s by 4 is 0 and the pressure is flat.
        const std::string sql = std::string("INSERT INTO ") + table +
                                "(time,pressure,barometerheight,longitude,latitude,altitude) "
                                "WITH RECURSIVE n(s) AS (SELECT 0 UNION ALL SELECT s + ?1 FROM "
                                "n WHERE s + ?1 < ?2) "
                                "SELECT ?3 + s * ?4, 100000 + 30 * (s % 4), 100.0 + (s % 8), "
                                "11.25, 48.5, 512.25 FROM n";
        sqlite3_stmt* insert = nullptr;
        ASSERT_EQ(sqlite3_prepare_v2(db, sql.c_str(), -1, &insert, nullptr), SQLITE_OK)
            << sqlite3_errmsg(db);
        sqlite3_bind_int(insert, 1, step);
        sqlite3_bind_int(insert, 2, kDaySeconds);
        sqlite3_bind_int64(insert, 3, firstFileTime);
        sqlite3_bind_int64(insert, 4, kTicks);
        // One step runs the whole insert, since the statement returns no rows, and SQLite commits
        // it as a single transaction. That keeps a fill of 86400 rows quick.
        EXPECT_EQ(sqlite3_step(insert), SQLITE_DONE) << sqlite3_errmsg(db);
        sqlite3_finalize(insert);
    }
    sqlite3_close(db);
}

// Write-ahead-log mode is recorded in the database file itself, so it outlasts this connection and
// the sampler finds it on its next start. The callers stop the sampler first, because leaving that
// mode needs the database to itself.
void setJournalMode(const char* mode)
{
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(QFile::encodeName(databasePath()).constData(), &db), SQLITE_OK);
    EXPECT_EQ(sqlite3_exec(db, (std::string("PRAGMA journal_mode=") + mode).c_str(), nullptr,
                           nullptr, nullptr),
              SQLITE_OK);
    sqlite3_close(db);
}

// Runs each test on a harness of the given screen size, with simulated device files and a clock
// that moves when a test moves it. The sampler behind the Barometer_ functions belongs to the
// process, not to the harness, so its storing switch, calibration and last second outlive a test;
// SetUp, TearDown and laterStart keep one test from disturbing the next.
class AltimeterTest : public ::testing::TestWithParam<QSize>
{
protected:
    void SetUp() override
    {
        // A test run on a small card keeps its device root there.
        if (!sondrix::test::smallCardPath().isEmpty())
            qputenv("TMPDIR", QFile::encodeName(sondrix::test::smallCardPath()));
        HarnessOptions options;
        options.screen = GetParam();
        harness = std::make_unique<PageHarness>(options);
        harness->registerPage(kAltimeterPage, [] { return new frmAltimeter(); });
        harness->registerPage(kCalibrationPage, [] { return new frmAltimeterJz(); });
        // The raw pressure reading. The calibration page shows it unchanged as "100000", and the
        // height test reckons with it as 1000 hPa, so a change here changes both expectations.
        writeDevice("01014E28.bin", 100000);
        writeDevice("01014E24.bin", 0);
        harness->setClock(now);
        // Storing starts switched off. The tests on damaged, full and read-only records switch it
        // on and do not switch it back, so without this line a later test would inherit it and add
        // rows of its own.
        Barometer_SetIsSaveData(0);
        harness->start(101);
    }

    void TearDown() override
    {
        // The sampler is stopped while the harness and its device root still exist, because its
        // record lies under that root. This also runs after tests that did not call startSampler.
        // The calibration is put back to 0 because a height accepted in one test would otherwise
        // shift the heights of the next.
        Barometer_Stop();
        Barometer_SetCalibration(0);
        harness.reset();
    }

    // With withDay the sampler is started once so that the database and its tables exist, stopped
    // while fillDay writes to them, and started again over the filled record. It returns once a
    // current sample can be read, so the pages opened afterwards have a pressure to show.
    void startSampler(bool withDay)
    {
        ASSERT_GT(Barometer_Start(), 0);
        if (withDay) {
            Barometer_Stop();
            fillDay(now);
            ASSERT_GT(Barometer_Start(), 0);
        }
        BAROMETER_DATA sample{};
        ASSERT_TRUE(PageHarness::waitFor([&sample] { return Barometer_GetCurrentData(&sample); }));
    }

    // Moves the fixed clock on by a second and waits for the sampler's pass over it.
    BAROMETER_DATA nextSample()
    {
        // Stays zeroed when there is no sample yet, so the first one with a time other than 0 then
        // counts as new. A timeout is reported with EXPECT, since ASSERT cannot be used in a
        // function that returns a value.
        BAROMETER_DATA before{};
        Barometer_GetCurrentData(&before);
        now += 1000;
        harness->setClock(now);
        BAROMETER_DATA sample{};
        EXPECT_TRUE(PageHarness::waitFor(
            [&] { return Barometer_GetCurrentData(&sample) && sample.time != before.time; }));
        return sample;
    }

    // The device file holds a four-byte little-endian integer: 100000 is 0x000186A0 and is written
    // as A0 86 01 00.
    void writeDevice(const char* name, int32_t value)
    {
        QByteArray bytes(4, '\0');
        qToLittleEndian<qint32>(value, bytes.data());
        harness->root().writeFile(QStringLiteral("devices/BMT1/") + name, bytes);
    }

    // Waits for the switch to end before asking for the current view, which might otherwise still
    // be the old page. The result is null when another kind of page is showing, so callers check
    // it before use. The pointer is good only while that page lives; tests that expect the page to
    // go hold it in a QPointer.
    template <class Page>
    Page* open(int id)
    {
        harness->frame().SwitchToView(id, CPPageMgr::SwitchEffect(2), false);
        PageHarness::waitFor([this] { return !harness->frame().IsSwitching(); });
        return qobject_cast<Page*>(harness->frame().GetCurrentView());
    }

    // The click opens the menu, whose texts follow the state of the page at that moment, so they
    // are read after it. The menu is left open; a caller that wants a picture of the page hides it
    // first.
    QStringList menuTexts(frmAltimeter* page)
    {
        QTest::mouseClick(page->menuButton(), Qt::LeftButton);
        QStringList texts;
        QListWidget* list = page->popupMenu()->menuList();
        for (int i = 0; i < list->count(); ++i)
            texts << list->item(i)->text();
        return texts;
    }

    // Gives for example "240x320", which keeps the pictures of the two screen sizes from
    // overwriting each other.
    QString tag() const
    {
        return QStringLiteral("%1x%2").arg(GetParam().width()).arg(GetParam().height());
    }

    std::unique_ptr<PageHarness> harness;
    // Each test starts later than the one before: the sampler takes one sample a second and
    // remembers the last second it took across restarts.
    qint64 now = laterStart();

    // The counter is shared by the tests in one process: the first starts at 2014-03-24 00:01:40
    // UTC and each later one 100 s after the one before. A test must therefore move its clock on
    // by less than 100 s in all, or it would reach seconds the next test means to use. It runs
    // when the test object is built, before SetUp reads now.
    static qint64 laterStart()
    {
        static qint64 next = kDayStartMSecs + kDaySeconds * 1000LL;
        next += 100 * 1000;
        return next;
    }
};

TEST_P(AltimeterTest, MenuFollowsTheStateAndTheChartKindSurvivesANewPage)
{
    startSampler(true);
    frmAltimeter* page = open<frmAltimeter>(kAltimeterPage);
    ASSERT_NE(page, nullptr);
    BarometerImp* chart = page->chartHost()->chart();
    // The first two entries name what a click would do, not the present state: a chart that is not
    // collecting offers "Start Collect", and the height chart, model 0, offers the pressure one.
    // The position in this list is the number given to MenuClicked below: 0 collect, 1 chart kind,
    // 2 clear, 3 setting.
    EXPECT_EQ(menuTexts(page),
              QStringList({"Start Collect", "Time-Press Model", "Clear Data", "Setting"}));
    emit page->popupMenu()->MenuClicked(0);
    EXPECT_EQ(chart->bCollect(), 1);
    emit page->popupMenu()->MenuClicked(1);
    EXPECT_EQ(chart->model(), 1);
    EXPECT_EQ(harness->document().GetSettings().GetBaroModel(), 1);
    EXPECT_EQ(menuTexts(page),
              QStringList({"Stop Collect", "Time-Hight Model", "Clear Data", "Setting"}));
    page->popupMenu()->hide();
    harness->savePng(harness->grab(), QStringLiteral("altimeter-pressure-") + tag());
    emit page->popupMenu()->MenuClicked(0);
    EXPECT_EQ(chart->bCollect(), 0);

    QTest::mouseClick(page->backButton(), Qt::LeftButton);
    PageHarness::waitFor([this] { return !harness->frame().IsSwitching(); });
    // A QSettings of its own reads the file, so this checks that the choice was written to disk
    // and not merely kept in the document's settings.
    QSettings ini(harness->root().path() + QStringLiteral("/Program Files/app/app.ini"),
                  QSettings::IniFormat);
    EXPECT_EQ(ini.value(QStringLiteral("Barometer/Model")).toInt(), 1);
    frmAltimeter* again = open<frmAltimeter>(kAltimeterPage);
    ASSERT_NE(again, nullptr);
    EXPECT_NE(again, page);
    EXPECT_EQ(again->chartHost()->chart()->model(), 1);

    emit again->popupMenu()->MenuClicked(3);
    EXPECT_NE(qobject_cast<frmAltimeterJz*>(harness->frame().GetCurrentView()), nullptr);
}

TEST_P(AltimeterTest, ClearDataEmptiesEveryLevelAtOnce)
{
    startSampler(true);
    // Shows that there was something to clear; otherwise the zero counts below would prove
    // nothing.
    ASSERT_GT(countRows("barometer"), 0);
    frmAltimeter* page = open<frmAltimeter>(kAltimeterPage);
    ASSERT_NE(page, nullptr);
    // Watches for message boxes and has no answer ready, since none is expected. It has to exist
    // before the menu entry is chosen, or a question asked at once would go unseen.
    BoxAnswers boxes(harness->frame(), {});
    emit page->popupMenu()->MenuClicked(2);
    // The sampler clears on its next pass.
    nextSample();
    // The sampler does the clearing in its own time, so each table is polled. A count of -1 from a
    // database that is busy for a moment is not 0 and simply leads to another try. Storing is off
    // here, so the second that passes adds no row to the emptied tables.
    for (const char* table : {"barometer", "tenbarometer", "minbarometer", "tenminbarometer"})
        EXPECT_TRUE(PageHarness::waitFor([table] { return countRows(table) == 0; }))
            << table << " still has " << countRows(table);
    EXPECT_TRUE(boxes.texts().isEmpty()) << "no question";
}

TEST_P(AltimeterTest, DragsScrollOnlyBeyondFiveDesignPixelsAndEdgeTapsChangeTheScales)
{
    startSampler(true);
    frmAltimeter* page = open<frmAltimeter>(kAltimeterPage);
    ASSERT_NE(page, nullptr);
    CtrlBarometer* host = page->chartHost();
    BarometerImp* chart = host->chart();
    const float rx = harness->scaleX();
    const float ry = harness->scaleY();
    // A point clear of the left and bottom strips, so that a drag from it scrolls and a tap on it
    // selects a sample instead of changing a scale.
    const QPoint middle(host->width() / 2, host->height() / 3);
    const int64_t end = chart->windowEnd();

    // The limit is in design pixels but the mouse moves in screen pixels: at a scale of 2 the
    // first drag covers 10 screen pixels and must not scroll, and the second covers 20 and must.
    const int small = static_cast<int>(5 * rx);
    QTest::mousePress(host, Qt::LeftButton, Qt::NoModifier, middle);
    QTest::mouseMove(host, middle + QPoint(small, 0));
    QTest::mouseRelease(host, Qt::LeftButton, Qt::NoModifier, middle + QPoint(small, 0));
    EXPECT_EQ(chart->windowEnd(), end) << "a drag of 5 design pixels does not scroll";

    QTest::mousePress(host, Qt::LeftButton, Qt::NoModifier, middle);
    QTest::mouseMove(host, middle + QPoint(small + 10, 0));
    QTest::mouseRelease(host, Qt::LeftButton, Qt::NoModifier, middle + QPoint(small + 10, 0));
    EXPECT_LT(chart->windowEnd(), end) << "a longer drag to the right shows older samples";

    // The expected changes are differences of the scale index, so the table does not depend on
    // which scales the chart starts with. Each raising tap is followed by its lowering one, +1
    // then -1, which brings both scales back to where they were before the last tap and the
    // picture.
    struct Tap
    {
        const char* name;
        QPoint at;
        int timeScaleChange;
        int valueScaleChange;
    };
    const int left = static_cast<int>(10 * rx);
    const int bottom = host->height() - static_cast<int>(10 * ry);
    const Tap taps[] = {
        {"left strip above the middle raises the value scale", {left, host->height() / 4}, 0, 1},
        {"left strip below the middle lowers it", {left, host->height() * 3 / 5}, 0, -1},
        {"bottom strip right of the middle: larger time scale",
         {host->width() * 3 / 4, bottom},
         1,
         0},
        {"bottom strip left of the middle: smaller time scale", {host->width() / 3, bottom}, -1, 0},
    };
    for (const Tap& tap : taps) {
        const int time = chart->timeScaleIndex();
        const int value = chart->valueScaleIndex();
        QTest::mouseClick(host, Qt::LeftButton, Qt::NoModifier, tap.at);
        EXPECT_EQ(chart->timeScaleIndex() - time, tap.timeScaleChange) << tap.name;
        EXPECT_EQ(chart->valueScaleIndex() - value, tap.valueScaleChange) << tap.name;
    }
    QTest::mouseClick(host, Qt::LeftButton, Qt::NoModifier, middle);
    EXPECT_TRUE(chart->selectionShown());
    harness->savePng(harness->grab(), QStringLiteral("altimeter-height-") + tag());
}

TEST_P(AltimeterTest, CalibrationTakesTypedHeightsInTheUnitAndRefusesBadInput)
{
    startSampler(false);
    CPAppSettings& settings = harness->document().GetSettings();
    // Set before the page is opened, because the unit label is expected to show "ft" from the
    // start and the typed 100 is to be taken as feet.
    settings.SetHeightUnit(HeightFoot);
    const QString iniPath = harness->root().path() + QStringLiteral("/Program Files/app/app.ini");
    BAROMETER_DATA before{};
    ASSERT_TRUE(Barometer_GetCurrentData(&before));

    // A height that is no number is not calibrated to; the switches are stored all the same.
    for (const char* bad : {"", "abc"}) {
        SCOPED_TRACE(bad);
        // Both switches are turned on again each round, since the round before stored the
        // recording switch as off. The click below then turns off just that one, so the checks can
        // tell a stored change from a value left alone.
        settings.SetGpsAuto(true);
        settings.SetAutoRecord(true);
        QPointer<frmAltimeterJz> page = open<frmAltimeterJz>(kCalibrationPage);
        ASSERT_NE(page, nullptr);
        EXPECT_EQ(page->unitLabel()->text(), QStringLiteral("ft"));
        EXPECT_EQ(page->pressureLabel()->text(), QStringLiteral("100000"));
        EXPECT_TRUE(page->autoCalibBox()->isChecked());
        ASSERT_TRUE(page->autoStartBox()->isChecked());
        if (*bad == '\0')
            harness->savePng(harness->grab(), QStringLiteral("altimeter-calibration-") + tag());
        page->heightEdit()->setText(QString::fromLatin1(bad));
        page->autoStartBox()->click();
        // The answer is made ready before the click because the box appears, and is closed, while
        // the click is handled; its text is checked right after without waiting.
        BoxAnswers boxes(harness->frame(), {QStringLiteral("OK")});
        QTest::mouseClick(page->okButton(), Qt::LeftButton);
        ASSERT_EQ(boxes.texts().size(), 1);
        EXPECT_EQ(boxes.texts()[0],
                  QStringLiteral("Not a valid height, the height is not calibrated!"));
        EXPECT_TRUE(PageHarness::waitFor([&page] { return page.isNull(); }))
            << "OK leaves the page";
        EXPECT_FALSE(settings.GetAutoRecord());
        EXPECT_TRUE(settings.GetGpsAuto());
        QSettings ini(iniPath, QSettings::IniFormat);
        EXPECT_FALSE(ini.value(QStringLiteral("Barometer/AutoRecord")).toBool());
        EXPECT_TRUE(ini.value(QStringLiteral("Barometer/GpsAuto")).toBool());
        // The device reading does not change, so an equal height on a fresh sample shows that the
        // refused input left the calibration alone.
        EXPECT_FLOAT_EQ(nextSample().barometerheight, before.barometerheight);
    }

    frmAltimeterJz* page = open<frmAltimeterJz>(kCalibrationPage);
    ASSERT_NE(page, nullptr);
    page->heightEdit()->setText(QStringLiteral("100"));
    page->autoCalibBox()->setChecked(false);
    BoxAnswers none(harness->frame(), {});
    QTest::mouseClick(page->okButton(), Qt::LeftButton);
    EXPECT_TRUE(none.texts().isEmpty());
    // 100 ft in metres, set against the whole metres of the height from 1000 hPa (its band's
    // curve: about 110.7 m, so 110).
    const float typed = static_cast<float>(100 * 0.30480091927957254);
    const float hpa = 1000.0f;
    const float raw = (0.0032536f * hpa + -14.906f) * hpa + 11763.12f;
    EXPECT_FLOAT_EQ(nextSample().barometerheight, typed - 110.0f + raw);
    EXPECT_EQ(settings.GetGpsAuto(), 0);
    QSettings ini(iniPath, QSettings::IniFormat);
    EXPECT_FALSE(ini.value(QStringLiteral("Barometer/GpsAuto")).toBool());
}

TEST_P(AltimeterTest, WithoutASampleTheCalibrationIsRefusedAndTheSwitchesStored)
{
    QPointer<frmAltimeterJz> page = open<frmAltimeterJz>(kCalibrationPage);
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(page->pressureLabel()->text(), QStringLiteral("- -"));
    EXPECT_EQ(page->heightEdit()->text(), QString());
    // The switches are read rather than assumed, and each is clicked once, so the expected result
    // is the opposite of whatever was there.
    const bool autoCalib = harness->document().GetSettings().GetGpsAuto() != 0;
    const bool autoStart = harness->document().GetSettings().GetAutoRecord();
    page->autoCalibBox()->click();
    page->autoStartBox()->click();
    // A valid number, so the refusal can come only from the missing sample and not from the input.
    page->heightEdit()->setText(QStringLiteral("12"));
    BoxAnswers boxes(harness->frame(), {QStringLiteral("OK")});
    QTest::mouseClick(page->okButton(), Qt::LeftButton);
    ASSERT_EQ(boxes.texts().size(), 1);
    EXPECT_EQ(boxes.texts()[0], QStringLiteral("No barometer data, the height is not calibrated!"));
    EXPECT_TRUE(PageHarness::waitFor([&page] { return page.isNull(); })) << "OK leaves the page";
    EXPECT_EQ(harness->document().GetSettings().GetGpsAuto() != 0, !autoCalib);
    EXPECT_EQ(harness->document().GetSettings().GetAutoRecord(), !autoStart);
    QSettings ini(harness->root().path() + QStringLiteral("/Program Files/app/app.ini"),
                  QSettings::IniFormat);
    EXPECT_EQ(ini.value(QStringLiteral("Barometer/GpsAuto")).toBool(), !autoCalib);
    EXPECT_EQ(ini.value(QStringLiteral("Barometer/AutoRecord")).toBool(), !autoStart);
}

TEST_P(AltimeterTest, CancelStoresNothing)
{
    startSampler(false);
    frmAltimeterJz* page = open<frmAltimeterJz>(kCalibrationPage);
    ASSERT_NE(page, nullptr);
    // Taken before Cancel, so that the sample after it shows whether the typed 500 had any effect.
    const float height = nextSample().barometerheight;
    page->heightEdit()->setText(QStringLiteral("500"));
    page->autoStartBox()->setChecked(true);
    QTest::mouseClick(page->cancelButton(), Qt::LeftButton);
    EXPECT_FALSE(harness->document().GetSettings().GetAutoRecord());
    EXPECT_FLOAT_EQ(nextSample().barometerheight, height);
}

// A record that does not open is never deleted: a damaged or unreadable one is kept under a dated
// name and the page says where it went; one another program holds stays as it is and the page says
// so. The tests run as root, which ignores file modes: "unreadable" is a folder in its place.
TEST_P(AltimeterTest, ARecordThatDoesNotOpenIsKeptAndThePageSaysSo)
{
    startSampler(true);
    Barometer_Stop();
    const int64_t rows = countRows("barometer");
    // Read after the sampler has stopped, when closing the database has folded the write-ahead log
    // into the main file. These bytes alone are then enough to put back the whole record for the
    // locked rounds.
    const QByteArray healthy = readFile(databasePath());
    // SQLite's header is this text followed by a zero byte. Here the sixteenth byte is 0x5a, so
    // the file looks familiar at the start but is refused as not being a database.
    const QByteArray damaged = QByteArray("SQLite format 3") + QByteArray(8192, '\x5a');
    enum class State
    {
        Damaged,
        Unreadable,
        LockedWhileOpening,
        LockedWhileWriting
    };
    for (const State state : {State::Damaged, State::Unreadable, State::LockedWhileOpening,
                              State::LockedWhileWriting}) {
        const bool locked =
            state == State::LockedWhileOpening || state == State::LockedWhileWriting;
        // The program keeps its record in write-ahead-log mode, where another program's write
        // lock stops only writers; a record in rollback-journal mode cannot even be read then.
        SCOPED_TRACE(state == State::Damaged      ? "damaged"
                     : state == State::Unreadable ? "unreadable (a folder in its place)"
                     : locked && state == State::LockedWhileOpening
                         ? "locked by another program, rollback journal: does not open"
                         : "locked by another program, write-ahead log: opens, writes wait");
        QFile::remove(databasePath());
        std::unique_ptr<sondrix::test::OtherProgramLock> lock;
        if (state == State::Damaged) {
            harness->root().writeFile(QStringLiteral("Program Files/app/barometer.db"), damaged);
        } else if (state == State::Unreadable) {
            harness->root().makeFolder(QStringLiteral("Program Files/app/barometer.db/history"));
        } else {
            harness->root().writeFile(QStringLiteral("Program Files/app/barometer.db"), healthy);
            // Done before the lock is taken, because changing the mode writes to the file and
            // would itself be held up by the lock.
            if (state == State::LockedWhileOpening)
                setJournalMode("delete");
            lock = std::make_unique<sondrix::test::OtherProgramLock>(
                databasePath(), sondrix::test::OtherProgramLock::Kind::Database);
            ASSERT_TRUE(lock->held());
        }
        // The sampler remembers the last second it took, so without a later time it would have no
        // new sample to store after the restart.
        now += 1000;
        harness->setClock(now);
        Barometer_SetIsSaveData(1);
        ASSERT_GT(Barometer_Start(), 0);
        // A write waits a while for the other program before it gives up.
        if (state == State::LockedWhileWriting)
            EXPECT_TRUE(
                PageHarness::waitFor([] { return Barometer_GetDatabaseState(nullptr, 0) == 2; }));
        // Going by way of the calibration page makes the altimeter page open anew in each round,
        // instead of staying the current view from the round before with its old notice.
        open<frmAltimeterJz>(kCalibrationPage);
        frmAltimeter* page = open<frmAltimeter>(kAltimeterPage);
        ASSERT_NE(page, nullptr);
        EXPECT_TRUE(page->noticeLabel()->isVisible());
        const QString text = page->noticeLabel()->text();
        // Folders are listed as well, because in the unreadable round the thing set aside is
        // itself a folder.
        const QStringList aside = QDir(platform::programFolder())
                                      .entryList({QStringLiteral("barometer.db.*.bad")},
                                                 QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot);
        if (locked) {
            EXPECT_EQ(text, QStringLiteral("The barometer record is in use by another program. "
                                           "Samples are stored once it is free."));
            EXPECT_TRUE(aside.isEmpty());
            // The lock goes before the rows are counted, since a rollback-journal record cannot be
            // read under it and the count would be -1. In that round the clock does not move
            // again, so the count must be unchanged; in the write-ahead-log round one more sample
            // is awaited and the count must grow.
            lock.reset();
            // Once the other program lets go, the samples go into the same record.
            if (state == State::LockedWhileWriting) {
                nextSample();
                EXPECT_TRUE(PageHarness::waitFor(
                    [] { return Barometer_GetDatabaseState(nullptr, 0) == 0; }));
            }
            Barometer_Stop();
            if (state == State::LockedWhileWriting)
                EXPECT_GT(countRows("barometer"), rows);
            else
                EXPECT_EQ(countRows("barometer"), rows);
        } else {
            EXPECT_TRUE(text.startsWith(QStringLiteral("The barometer record could not be read")))
                << text.toStdString();
            ASSERT_EQ(aside.size(), 1);
            const QString asidePath = platform::programFolder() + u'/' + aside.front();
            // Named from the device root, not the host folder the root lies in.
            EXPECT_TRUE(text.contains(QStringLiteral("/Program Files/app/") + aside.front()))
                << text.toStdString();
            EXPECT_FALSE(text.contains(harness->root().path())) << text.toStdString();
            if (state == State::Damaged)
                EXPECT_EQ(readFile(asidePath), damaged);
            else
                EXPECT_TRUE(QFileInfo::exists(asidePath + QStringLiteral("/history")));
            harness->savePng(harness->grab(),
                             QStringLiteral("altimeter-record-aside-%1").arg(tag()));
            Barometer_Stop();
            // The first call removes a folder set aside, the second a file. A leftover would break
            // the next rounds, which expect exactly one such entry or none.
            QDir(asidePath).removeRecursively();
            QFile::remove(asidePath);
        }
    }
}

// A store with no byte free: the record keeps every sample it held and is not taken for damage,
// new samples cannot be added and the page says so; once there is room they are stored again.
// The program leaves its record in write-ahead-log mode, which cannot even be opened without room
// for its shared index; a record in rollback-journal mode (from elsewhere) opens, and its writes
// fail.
TEST_P(AltimeterTest, AFullStoreKeepsTheRecordAndThePageSaysSamplesAreNotStored)
{
    SONDRIX_RUN_ON_SMALL_CARD(24 * 1024 * 1024);
    startSampler(true);
    Barometer_Stop();
    const QString filler = QFileInfo(databasePath()).path() + QStringLiteral("/filler");
    // A second later than the sampler's last, storing, and two samples on.
    const auto restart = [this] {
        now += 1000;
        harness->setClock(now);
        Barometer_SetIsSaveData(1);
        startSampler(false);
        nextSample();
        nextSample();
    };
    // The second round goes on with the record the first one left, including the samples added
    // once there was room, so the bytes and the row count are taken afresh in each round.
    for (const char* mode : {"wal", "delete"}) {
        SCOPED_TRACE(mode);
        setJournalMode(mode);
        const QByteArray before = readFile(databasePath());
        const int64_t rows = countRows("barometer");
        // The filled day brings 86400 one-second rows; the lower bound shows that the large record
        // is really there before its survival is tested. The count is made before the store is
        // filled, because reading in write-ahead-log mode needs room too.
        ASSERT_GT(rows, 80000);
        ASSERT_TRUE(sondrix::test::fillUp(QFileInfo(filler).path(), QFileInfo(filler).fileName()));
        restart();
        // The sampler publishes a sample before it stores it: the fault is known once the write
        // has failed.
        ASSERT_TRUE(
            PageHarness::waitFor([] { return Barometer_GetDatabaseState(nullptr, 0) == 4; }));
        open<frmAltimeterJz>(kCalibrationPage);
        frmAltimeter* page = open<frmAltimeter>(kAltimeterPage);
        ASSERT_NE(page, nullptr);
        EXPECT_TRUE(page->noticeLabel()->isVisible());
        EXPECT_EQ(page->noticeLabel()->text(),
                  QStringLiteral("The store is full: barometer samples are not stored until "
                                 "there is room again."));
        harness->savePng(harness->grab(),
                         QStringLiteral("altimeter-store-full-%1-%2").arg(mode, tag()));
        Barometer_Stop();
        // The pattern has no dot after "db", so it also catches a journal or log file set aside
        // under its own suffix.
        EXPECT_TRUE(QDir(platform::programFolder())
                        .entryList({QStringLiteral("barometer.db*.bad")},
                                   QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot)
                        .isEmpty());
        EXPECT_EQ(readFile(databasePath()), before);
        // Even a reader needs room for the shared index of a write-ahead log.
        QFile::remove(filler);
        EXPECT_EQ(countRows("barometer"), rows);
        restart();
        EXPECT_TRUE(
            PageHarness::waitFor([] { return Barometer_GetDatabaseState(nullptr, 0) == 0; }));
        Barometer_Stop();
        EXPECT_GT(countRows("barometer"), rows);
    }
}

// A record that can only be read (a write-protected card, a store the system made read-only)
// keeps every sample it held, and the page says new samples are not stored; a whole record still
// feeds the chart, one whose tables cannot be completed is left closed and kept as it is. The file
// is mounted read-only over itself, which binds root as well.
TEST_P(AltimeterTest, ARecordThatCanOnlyBeReadIsKeptAndThePageSaysSo)
{
    SONDRIX_RUN_ON_SMALL_CARD(24 * 1024 * 1024);
    startSampler(true);
    Barometer_Stop();
    // The cases share one record and their order matters: the whole record is tried first, because
    // the dropped table is not put back.
    struct Case
    {
        const char* what;
        const char* change; // made before the file becomes read-only
        bool charted; // the chart reads the record (the other case may be served from its cache)
    };
    const Case cases[] = {{"whole record", nullptr, true},
                          {"a table missing", "DROP TABLE tenminbarometer", false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The table is dropped while the sampler is stopped and the file can still be written;
        // after the mount below the change would fail.
        if (c.change) {
            sqlite3* db = nullptr;
            ASSERT_EQ(sqlite3_open(QFile::encodeName(databasePath()).constData(), &db), SQLITE_OK);
            EXPECT_EQ(sqlite3_exec(db, c.change, nullptr, nullptr, nullptr), SQLITE_OK);
            sqlite3_close(db);
        }
        const QByteArray before = readFile(databasePath());
        const int64_t rows = countRows("barometer");
        ASSERT_GT(rows, 80000);
        ASSERT_TRUE(sondrix::test::mountReadOnly(databasePath()));
        now += 1000;
        harness->setClock(now);
        Barometer_SetIsSaveData(1);
        startSampler(false);
        nextSample();
        nextSample();
        open<frmAltimeterJz>(kCalibrationPage);
        frmAltimeter* page = open<frmAltimeter>(kAltimeterPage);
        ASSERT_NE(page, nullptr);
        EXPECT_TRUE(page->noticeLabel()->isVisible());
        EXPECT_EQ(page->noticeLabel()->text(),
                  QStringLiteral("The barometer record can only be read. Samples are not stored."));
        if (c.charted) {
            // The day stored earlier reaches the chart even though nothing can be written, so the
            // notice does not stand in for the history.
            EXPECT_GT(page->chartHost()->chart()->loadedCount(), 0);
            harness->savePng(harness->grab(),
                             QStringLiteral("altimeter-record-read-only-") + tag());
        }
        Barometer_Stop();
        EXPECT_EQ(readFile(databasePath()), before);
        EXPECT_EQ(countRows("barometer"), rows);
        EXPECT_TRUE(QDir(platform::programFolder())
                        .entryList({QStringLiteral("barometer.db*.bad")},
                                   QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot)
                        .isEmpty());
        // Makes the file writable again so that the next case can change it and the device root
        // can be removed at the end.
        ASSERT_TRUE(sondrix::test::unmount(databasePath()));
    }
}

INSTANTIATE_TEST_SUITE_P(Screens, AltimeterTest,
                         ::testing::Values(QSize(240, 320), QSize(480, 640)),
                         [](const ::testing::TestParamInfo<QSize>& info) {
                             // The width alone tells the two sizes apart, giving w240 and w480.
                             // googletest needs these names to be unique and allows no punctuation
                             // such as a dash in them.
                             return "w" + std::to_string(info.param.width());
                         });

} // namespace

} // namespace AltimeterTest_cpp
