/*
 * Checks the services behind the pages: the steps of loading, the GPS reader following the
 * settings, the choice and loading of translations, the watchdog on free storage and the closing
 * of database connections. The harness tests start a PageHarness, change settings or files below
 * its device root, call the document and then look at its state, the program's log or the files on
 * disk. Where sqlite3 or crudini is installed, it reads a result back apart from the program's own
 * code. Translators, the barometer and database connections are shared by the whole process, not
 * owned by one test.
 */
#include "framework/core/CPDocument.h"

#include "barometer/Barometer.h"
#include "framework/core/CPMainFrame.h"
#include "framework/core/frameGlobal.h"
#include "platform/DevicePaths.h"
#include "platform/DiskSpace.h"
#include "tests/support/PageHarness.h"

#include <QDir>
#include <QElapsedTimer>
#include <QLabel>
#include <QProcess>
#include <QResource>
#include <QSqlDatabase>
#include <QStandardPaths>
#include <QTimer>

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace CPDocumentServicesTest_cpp {

namespace {

using sondrix::test::PageHarness;

// Gives the index of the first line at or after from that contains text, or -1. Passing the
// previous hit + 1 as from turns a chain of searches into a check of the order; after a miss that
// sum is 0 again, so the first index has to be asserted as well.
qsizetype indexOf(const QStringList& lines, const QString& text, qsizetype from = 0)
{
    for (qsizetype i = from; i < lines.size(); ++i)
        if (lines[i].contains(text))
            return i;
    return -1;
}

TEST(CPDocumentServicesTest, LoadLogsItsStepsInOrderAndOpensTheLibrary)
{
    PageHarness harness;
    harness.start();
    CPDocument& doc = harness.document();
    const QStringList lines = harness.logLines();
    const qsizetype map = indexOf(lines, QStringLiteral("InitMap: "));
    const qsizetype lib = indexOf(lines, QStringLiteral(" InitLib: "), map + 1);
    const qsizetype layout = indexOf(lines, QStringLiteral("init layout db "), lib + 1);
    ASSERT_GE(map, 0) << lines.join('\n').toStdString();
    ASSERT_GT(lib, map);
    ASSERT_GT(layout, lib);
    EXPECT_TRUE(lines[layout].endsWith(QStringLiteral(" success!"))) << lines[layout].toStdString();
    // No map file on the fresh root: the flag is up all the same, without "succeed".
    EXPECT_TRUE(doc.HasInitedMap());
    // contains() on a list compares whole lines, unlike indexOf() above, which finds parts of a
    // line.
    EXPECT_FALSE(lines.contains(QStringLiteral("succeed")));
    EXPECT_TRUE(doc.InitMap());

    const QString libDb = platform::resolvePath(doc.GetSettings().GetLibDbPath());
    // An outside reader shows that the row is really in the file at that path, and -readonly keeps
    // it from changing the database.
    const QString sqlite3 = QStandardPaths::findExecutable(QStringLiteral("sqlite3"));
    if (sqlite3.isEmpty())
        GTEST_SKIP() << "sqlite3 is not installed (scripts/install-deps installs it)";
    QProcess query;
    query.start(sqlite3, {QStringLiteral("-readonly"), libDb,
                          QStringLiteral("SELECT NAME FROM LIB WHERE ID = 1;")});
    ASSERT_TRUE(query.waitForFinished(-1));
    // Tests run without a compiled translation of the document's texts: the source text.
    EXPECT_EQ(query.readAllStandardOutput().trimmed(), QByteArray("Default"))
        << libDb.toStdString() << query.readAllStandardError().toStdString();
}

// One start state and the outcome of InitGPS() for it. opened and changed describe the settings,
// missingFile leaves out the replay file, and an empty logLine means that the log is not looked
// at.
struct InitGpsCase
{
    const char* name;
    bool opened;
    bool changed;
    bool missingFile;
    bool result;
    const char* logLine;
};

class InitGpsTest : public ::testing::TestWithParam<InitGpsCase>
{};

TEST_P(InitGpsTest, BringsTheReaderIntoTheStateOfTheSettings)
{
    const InitGpsCase& c = GetParam();
    PageHarness harness;
    harness.start();
    CPDocument& doc = harness.document();
    // Stops whatever the harness started, so that each case begins with a closed reader.
    doc.StopServices();
    CPAppSettings& settings = doc.GetSettings();
    settings.SetGPSIsDiskFile(true);
    settings.SetGPSDiskFile(harness.root().filePath(c.missingFile ? "nothing.nmea" : "walk.nmea"));
    if (!c.missingFile)
        harness.root().writeFile("walk.nmea", "$GPGGA,,,,,,0,,,,,,,,*66\r\n");
    settings.SetGPSOpened(c.opened);
    // Comes after the setters, because writing the settings can raise the flag again.
    if (!c.changed)
        settings.ClearGpsSettingChanged();
    EXPECT_EQ(doc.InitGPS(), c.result);
    // The flag has to be down when a change was applied with success. After a failure, as in the
    // case "missing", or without a change, this check passes whatever the flag says.
    EXPECT_FALSE(settings.IsGpsSettingChanged() && c.changed && c.result);
    if (c.logLine[0]) {
        EXPECT_GE(indexOf(harness.logLines(), QString::fromLatin1(c.logLine)), 0);
    }
    doc.StopServices();
}

INSTANTIATE_TEST_SUITE_P(
    Cases, InitGpsTest,
    ::testing::Values(
        // Nothing changed and the reader already matches (closed): nothing touched.
        InitGpsCase{"unchanged", false, false, false, true, ""},
        // Opened onto a missing replay file: false and the failure in the log.
        InitGpsCase{"missing", true, true, true, false, "Gps Init Failed"},
        InitGpsCase{"replay", true, true, false, true, "Init Virtual GPS: "},
        // Closed with nothing running: true and the changed flag lowered.
        InitGpsCase{"closed", false, true, false, true, ""}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(CPDocumentServicesTest, OpenedFalseLowersTheChangedFlag)
{
    PageHarness harness;
    harness.start();
    CPAppSettings& settings = harness.document().GetSettings();
    harness.document().StopServices();
    settings.SetGPSOpened(false);
    // Makes sure the flag was up beforehand, as finding it down afterwards would otherwise prove
    // nothing.
    ASSERT_TRUE(settings.IsGpsSettingChanged());
    EXPECT_TRUE(harness.document().InitGPS());
    EXPECT_FALSE(settings.IsGpsSettingChanged());
}

TEST(CPDocumentServicesTest, LanguageFollowsANonChineseSystemAsEnglish)
{
    // Tests run under de_DE: not Chinese, so English whatever the setting held.
    PageHarness harness;
    harness.start();
    CPDocument& doc = harness.document();
    // 0 is the Chinese setting, so the 1 found below must have been written by InitLanguage().
    doc.GetSettings().SetLanguage(0);
    EXPECT_TRUE(doc.InitLanguage());
    EXPECT_EQ(doc.getLanguageType(), LanguageEnglish);
    EXPECT_EQ(doc.GetSettings().GetLanguage(), 1);
    // The choice has to reach app.ini here, where crudini reads it from the file and not from the
    // settings in memory.
    doc.SaveConfig();
    const QString crudini = QStandardPaths::findExecutable(QStringLiteral("crudini"));
    if (crudini.isEmpty())
        GTEST_SKIP() << "crudini is not installed (scripts/install-deps installs it)";
    QProcess get;
    get.start(crudini, {QStringLiteral("--get"), platform::programFolder() + "/app.ini",
                        QStringLiteral("Language"), QStringLiteral("language")});
    ASSERT_TRUE(get.waitForFinished(-1));
    EXPECT_EQ(get.readAllStandardOutput().trimmed(), QByteArray("1"));
}

TEST(CPDocumentServicesTest, MissingTranslationLeavesTheOthersAndTheLibraryName)
{
    PageHarness harness;
    harness.start();
    CPDocument& doc = harness.document();
    // The application's own translation is not part of these libraries: without the program's
    // resource file it fails to load.
    QResource::unregisterResource(QDir(QStringLiteral(SONDRIX_ASSET_DIR_LITERAL))
                                      .filePath(QStringLiteral("app_Sondrix_Q426.rcc")));
    // Loads the Chinese texts while one translation file is missing: its failure is logged, and
    // the other translators still have to answer.
    doc.setLanguageType(LanguageChinese);
    const QStringList lines = harness.logLines();
    EXPECT_GE(indexOf(lines, QStringLiteral("Load Res :/TranslationFiles/app_zh.qm failed")), 0);
    EXPECT_EQ(indexOf(lines, QStringLiteral("Kelvane_zh.qm failed")), -1);
    EXPECT_EQ(indexOf(lines, QStringLiteral("morvask_zh.qm failed")), -1);
    EXPECT_EQ(CPDocument::tr("Target reached!"), QStringLiteral("已到达目标点!"));
    EXPECT_EQ(QCoreApplication::translate("cpFeatureLibMgr", "Point"), QStringLiteral("点"));
    // The recorders' messages and the live information titles.
    EXPECT_EQ(QCoreApplication::translate("CPGisRecorder", "Line Is Collecting Now,\nClose First!"),
              QStringLiteral("正在采集线，\n请先关闭！"));
    EXPECT_EQ(QCoreApplication::translate("CPRlTimeParamCalc", "Total mileage:"),
              QStringLiteral("总里程:"));
    EXPECT_EQ(QCoreApplication::translate("CPTrackRecorder", "Temp Track Slice "),
              QStringLiteral("临时航迹段 "));
    QString name;
    // The library keeps the name "Default" although the texts around it are now Chinese.
    ASSERT_TRUE(doc.GetFeatureLibMgr().GetLibNameByLibID(1, name));
    EXPECT_EQ(name, QStringLiteral("Default"));
}

// The callback is a plain function without arguments, so its count lives outside the test and is
// set to 0 before use.
int s_noSpaceCalls = 0;
void countNoSpace()
{
    ++s_noSpaceCalls;
}

TEST(CPDocumentServicesTest, WatchdogCallsBackOnEveryTickWithoutBlocking)
{
    PageHarness harness;
    harness.start();
    CPDocument& doc = harness.document();
    // The override file holds a path, a tab and the free bytes to report for it. 1048576 bytes (1
    // MiB) count as too little and 104857600 (100 MiB), used in the last step, as enough, so the
    // limit lies between the two.
    const QString projects = platform::resolvePath(doc.GetSettings().GetPrjDbNdPath());
    harness.root().writeFile("devices/" + platform::freeSpaceOverrideFile(),
                             (projects + "\t1048576\n").toUtf8());
    EXPECT_FALSE(frameGlobal::isHasEnoughSpace(false));
    s_noSpaceCalls = 0;
    doc.SetNoEnoughtSpaceCallFun(countNoSpace);

    // The ticker shows that the event loop is alive: it can count up only while this thread
    // handles events, as the waits below do. At 100 ms a tick, three ticks take about 0.3 s.
    int ticks = 0;
    QTimer ticker;
    QObject::connect(&ticker, &QTimer::timeout, [&ticks] { ++ticks; });
    ticker.start(100);
    QElapsedTimer clock;
    clock.start();
    doc.OnStoreSpaceTimer();
    doc.OnStoreSpaceTimer();
    EXPECT_LT(clock.elapsed(), 1000); // on purpose: the GUI thread does not wait for the check
    // Two ticks of the watchdog give two calls: a warning already given does not silence the next
    // one.
    EXPECT_EQ(s_noSpaceCalls, 2);
    EXPECT_TRUE(PageHarness::waitFor([&ticks] { return ticks >= 3; }));
    doc.SetNoEnoughtSpaceCallFun(nullptr);

    // A recording barometer is switched off, the setting saved and the message shown while
    // the GUI thread runs on.
    Barometer_SetIsSaveData(1);
    doc.GetSettings().SetAutoRecord(true);
    clock.restart();
    doc.OnStoreSpaceTimer();
    EXPECT_LT(clock.elapsed(), 1000); // on purpose: the GUI thread does not wait for the check
    EXPECT_EQ(Barometer_GetGatherState(), 0);
    EXPECT_FALSE(doc.GetSettings().GetAutoRecord());
    // The test does not call SaveConfig() itself, so the tick has to leave the new value in the
    // file.
    EXPECT_TRUE(sondrix::test::readFile(platform::programFolder() + "/app.ini")
                    .contains("AutoRecord=false"));
    const QLabel* notice = harness.frame().LaterLabel();
    ASSERT_NE(notice, nullptr);
    EXPECT_TRUE(notice->isVisible());
    EXPECT_EQ(notice->text(),
              QStringLiteral("Machine has not enough space!\nBarometer recording switched off."));
    const int ticksBefore = ticks;
    EXPECT_TRUE(PageHarness::waitFor([&] { return ticks >= ticksBefore + 2; }));

    // Enough space again: no callback.
    harness.root().writeFile("devices/" + platform::freeSpaceOverrideFile(),
                             (projects + "\t104857600\n").toUtf8());
    doc.OnStoreSpaceTimer();
    EXPECT_EQ(s_noSpaceCalls, 2);
}

// The last harness option is false here, and the card is reported as absent; with true in the next
// test there is a card folder to replace.
TEST(CPDocumentServicesTest, CheckSpaceTexts)
{
    PageHarness harness(sondrix::test::HarnessOptions{{480, 640}, 1, false});
    harness.start();
    EXPECT_FALSE(frameGlobal::isHasEnoughSpace(true));
    EXPECT_EQ(frameGlobal::noSpaceMessage(true), QStringLiteral("Sd Card does not exist!"));
    EXPECT_EQ(frameGlobal::noSpaceMessage(false), QStringLiteral("Machine no enough space!"));
}

// A card whose projects folder cannot be read is not called full. As root every folder can be
// read, so a file stands where the folder should be: asking for its space fails as for an
// unreadable card.
TEST(CPDocumentServicesTest, UnreadableCardIsNotCalledFull)
{
    PageHarness harness(sondrix::test::HarnessOptions{{480, 640}, 1, true});
    harness.start();
    const QString projects =
        platform::resolvePath(harness.document().GetSettings().GetPrjDbSdPath());
    // The folder has to go first, since a file cannot take the name of an existing folder.
    // writeFile() is given a path below the root, so the absolute one is made relative.
    ASSERT_TRUE(QDir(projects).removeRecursively());
    harness.root().writeFile(QDir(harness.root().path()).relativeFilePath(projects),
                             "not a folder");
    EXPECT_FALSE(frameGlobal::isHasEnoughSpace(true));
    EXPECT_EQ(frameGlobal::noSpaceMessage(true), QStringLiteral("Sd Card cannot be read!"));
}

// Connections are registered by name for the whole process. CloseDataBases() has to drop the names
// other than Feature, and the test removes that one itself so that later tests start without it.
TEST(CPDocumentServicesTest, CloseDataBasesKeepsFeature)
{
    QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("Feature"));
    QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("one"));
    QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("two"));
    CPDocument::CloseDataBases();
    EXPECT_EQ(QSqlDatabase::connectionNames(), QStringList{QStringLiteral("Feature")});
    QSqlDatabase::removeDatabase(QStringLiteral("Feature"));
}

// Both calls have to give the same result, so the document holds on to it instead of making a new
// one per call; no Load() is needed for that.
TEST(CPDocumentServicesTest, CoorsTransIsKept)
{
    CPDocument doc;
    EXPECT_EQ(doc.GetCoorsTrans(), doc.GetCoorsTrans());
}

} // namespace

} // namespace CPDocumentServicesTest_cpp
