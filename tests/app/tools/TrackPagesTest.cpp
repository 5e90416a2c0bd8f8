// Track list and track data pages over a real track store in the page harness: the list, the
// temporary track with three slices in "Log.dat", saving whole and by slices, export and rename.

#include "app/tools/CPTrackDataFrm.h"
#include "app/tools/CPTrackListFrm.h"
#include "framework/core/CPDocument.h"
#include "framework/core/CPMainFrame.h"
#include "framework/mapview/record/CPGisRecordCtrl.h"
#include "framework/widgets/CPInputDialog.h"
#include "framework/widgets/CPMyLineEdit.h"
#include "framework/widgets/CPfrmPopupMenu.h"
#include "platform/Text.h"
#include "tests/app/tools/ToolsTestSupport.h"
#include "tests/support/PageHarness.h"
#include "tests/tracks/HarnexTestSupport.h"
#include "tracks/TrackHelpers.h"
#include "tracks/TrackMan.h"
#include "tracks/TrackMangSet.h"

#include <QCheckBox>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

#include <memory>

namespace TrackPagesTest_cpp {

using sondrix::test::BoxAnswers;
using sondrix::test::FileDialogDriver;
using sondrix::test::HarnessOptions;
using sondrix::test::PageHarness;
using sondrix::test::runTool;
using sondrix::test::ToolResult;

namespace {

constexpr int kListPage = 215;
constexpr int kDataPage = 217;
// 2012-05-01 08:00:00 UTC, the first logged point.
constexpr int32_t kLogStart = 1335859200;

TckPt logPoint(int32_t time, double lat, double lon)
{
    TckPt point;
    point.dLat = lat;
    point.dLon = lon;
    point.dEle = 40.0;
    point.lTime = time;
    return point;
}

class TrackPagesTest : public ::testing::TestWithParam<QSize>
{
protected:
    void SetUp() override
    {
        HarnessOptions options;
        options.screen = GetParam();
        harness = std::make_unique<PageHarness>(options);
        harness->setTimeZone("UTC");
        harness->registerPage(kListPage, [] { return new CPTrackListFrm(); });
        harness->registerPage(kDataPage, [] { return new CPTrackDataFrm(); });
        harness->start(101);
        manager = CTrackMan::Instance();
        ASSERT_NE(harness->document().GetRecordCtrl()->GetTrackRecorder(), nullptr);
        ASSERT_TRUE(PageHarness::waitFor([this] { return !manager->IsLoadingDataToMap(); }, 5000));
        manager->DelAllTrack();
        CTrackEx* log = manager->GetLogTrack();
        log->ClearAllSliceTrace();
        log->SaveSliceData();
        CPTrackDataWords::g_selTrackNo = 0;
        CPTrackDataWords::g_selTrackName.clear();
    }

    void TearDown() override
    {
        manager->StopLoadDataToMapThread();
        manager->Stop();
        manager->DelAllTrack();
        manager->GetLogTrack()->ClearAllSliceTrace();
        manager->GetLogTrack()->CloseEx();
        harness.reset();
    }

    // Three slices of three points each, 4000 s apart, through the store's own log writer.
    void writeLog()
    {
        TckPtList points;
        for (int slice = 0; slice < 3; ++slice) {
            for (int i = 0; i < 3; ++i) {
                const double lat = 30.5 + 0.01 * slice + 0.001 * i;
                const double lon = 114.3 + 0.002 * i * i;
                points.push_back(logPoint(kLogStart + 4000 * slice + 10 * i, lat, lon));
            }
        }
        ASSERT_TRUE(manager->GetLogTrack()->AppendEx(points));
        ASSERT_EQ(manager->GetLogTrack()->GetSliceNum(), 3);
    }

    CTrackProxy* storeTrack(const QString& name, int points = 4)
    {
        CTrack track;
        const std::string bytes = platform::toGbString(name);
        track.SetName(bytes.c_str());
        for (int i = 0; i < points; ++i)
            track.AppendPt(logPoint(kLogStart + i, 31.0 + 0.001 * i, 115.0 + 0.0005 * i * i), true);
        EXPECT_TRUE(manager->AddTrack(track)) << name.toStdString();
        return manager->GetTrack(bytes);
    }

    QString cardTrackFolder() const
    {
        return HarnexNativePath(std::string(CTrackMangSet::Instance()->GetExtTrackPath(true)));
    }

    QString fileOf(CTrackProxy* proxy) const { return HarnexNativePath(proxy->GetTrackPath()); }

    CPTrackDataFrm* openData(int no, const QString& name)
    {
        CPTrackDataWords::g_selTrackNo = no;
        CPTrackDataWords::g_selTrackName = name;
        harness->frame().SwitchToView(kDataPage, CPPageMgr::SwitchEffect(2), false);
        return qobject_cast<CPTrackDataFrm*>(harness->frame().GetCurrentView());
    }

    CPTrackListFrm* openList()
    {
        harness->frame().SwitchToView(kListPage, CPPageMgr::SwitchEffect(2), false);
        PageHarness::waitFor([this] { return !harness->frame().IsSwitching(); }, 3000);
        return qobject_cast<CPTrackListFrm*>(harness->frame().GetCurrentView());
    }

    // Types the name on the input page the save button opened and confirms it.
    void typeName(const QString& name)
    {
        CPInputDialog* keyboard = harness->frame().GetMyKeyBoard();
        ASSERT_TRUE(keyboard->isVisible());
        keyboard->LineEdit()->setText(name);
        keyboard->CompleteInput();
    }

    QString sizeTag() const
    {
        return QStringLiteral("%1x%2").arg(GetParam().width()).arg(GetParam().height());
    }

    std::unique_ptr<PageHarness> harness;
    CTrackMan* manager = nullptr;
};

TEST_P(TrackPagesTest, ListShowsTheTemporaryTrackThenStoredTracksAndHandsOverTheChoice)
{
    storeTrack(QStringLiteral("Alpha"));
    storeTrack(QStringLiteral("航迹"));
    CPTrackListFrm* list = openList();
    ASSERT_NE(list, nullptr);
    ASSERT_EQ(list->list()->count(), 3);
    EXPECT_EQ(list->list()->item(0)->text(), QStringLiteral("Temp Track"));
    const QString second = platform::fromGb(manager->GetTrack(1UL)->GetName());
    EXPECT_EQ(list->list()->item(2)->text(), second);
    EXPECT_TRUE(list->list()->item(1)->text() == QStringLiteral("航迹") ||
                list->list()->item(2)->text() == QStringLiteral("航迹"));
    harness->savePng(harness->grab(), QStringLiteral("track-list-") + sizeTag());

    emit list->list()->itemActivated(list->list()->item(2));
    EXPECT_EQ(CPTrackDataWords::g_selTrackNo, 2);
    EXPECT_EQ(CPTrackDataWords::g_selTrackName, second);
    auto* data = qobject_cast<CPTrackDataFrm*>(harness->frame().GetCurrentView());
    ASSERT_NE(data, nullptr);
    EXPECT_FALSE(data->isTempTrack());
    EXPECT_TRUE(data->nameEdit()->isEnabled());
    EXPECT_EQ(data->nameEdit()->text(), second);
    EXPECT_EQ(data->areaTitle()->text(), QStringLiteral("Area:"));
    EXPECT_EQ(data->pointCount()->text(), QStringLiteral("4"));
    harness->savePng(harness->grab(), QStringLiteral("track-data-stored-") + sizeTag());
}

TEST_P(TrackPagesTest, ListRowsAreAFingerHighOnEitherScreen)
{
    storeTrack(QStringLiteral("Alpha"));
    CPTrackListFrm* list = openList();
    ASSERT_NE(list, nullptr);
    ASSERT_EQ(list->list()->count(), 2);
    const double factor = GetParam().height() / 320.0;
    for (int row = 0; row < list->list()->count(); ++row) {
        EXPECT_GE(list->list()->visualItemRect(list->list()->item(row)).height(), int(30 * factor))
            << list->list()->item(row)->text().toStdString();
    }
}

TEST_P(TrackPagesTest, ATrackGoneFromTheStoreSaysSoAndTheUserIsBackOnTheList)
{
    storeTrack(QStringLiteral("Alpha"));
    CPTrackListFrm* list = openList();
    ASSERT_NE(list, nullptr);
    ASSERT_EQ(list->list()->count(), 2);
    // The file goes while the list shows it.
    manager->DelTrack(platform::toGbString(QStringLiteral("Alpha")));
    BoxAnswers boxes(harness->frame(), {QStringLiteral("OK")});
    emit list->list()->itemActivated(list->list()->item(1));
    ASSERT_TRUE(PageHarness::waitFor(
        [this] {
            return !harness->frame().IsSwitching() &&
                   harness->frame().getPageMgr().GetCurrentPageType() == kListPage;
        },
        3000))
        << "the track data page left by itself";
    EXPECT_EQ(boxes.texts(), QStringList{QStringLiteral("Load TrackData Falied!")});
    EXPECT_EQ(boxes.unexpected(), 0);
}

TEST_P(TrackPagesTest, TheTemporaryTrackIsChosenByNumberAloneAndShowsItsSlices)
{
    writeLog();
    storeTrack(QStringLiteral("Temp Track"), 5);
    CPTrackDataFrm* stored = openData(1, QStringLiteral("Temp Track"));
    ASSERT_NE(stored, nullptr);
    EXPECT_FALSE(stored->isTempTrack()) << "a stored track of that name stays a stored track";
    EXPECT_EQ(stored->pointCount()->text(), QStringLiteral("5"));
    // Its positions carry the point's place and zeros elsewhere.
    ASSERT_EQ(stored->trackObject().m_posList.size(), 5u);
    const PositionInfo* first = stored->trackObject().m_posList.front();
    EXPECT_DOUBLE_EQ(first->dLat, 31.0);
    EXPECT_DOUBLE_EQ(first->dLon, 115.0);
    EXPECT_EQ(first->dHeight, 0.0);
    harness->frame().GoBack(true);

    CPTrackDataFrm* temp = openData(0, QStringLiteral("Temp Track"));
    ASSERT_NE(temp, nullptr);
    EXPECT_TRUE(temp->isTempTrack());
    EXPECT_FALSE(temp->nameEdit()->isEnabled());
    EXPECT_EQ(temp->areaTitle()->text(), QStringLiteral("Slice Count:"));
    EXPECT_EQ(temp->areaValue()->text(), QStringLiteral("3"));
    EXPECT_EQ(temp->pointCount()->text(), QStringLiteral("9"));
    QTest::mouseClick(temp->menuButton(), Qt::LeftButton);
    QListWidget* entries = temp->popupMenu()->menuList();
    ASSERT_EQ(entries->count(), 3);
    EXPECT_EQ(entries->item(0)->text(), QStringLiteral("Clean"));
    EXPECT_EQ(entries->item(1)->text(), QStringLiteral("Show On Map"));
    EXPECT_EQ(entries->item(2)->text(), QStringLiteral("Save As Slice"));
    harness->savePng(harness->grab(), QStringLiteral("track-data-temp-menu-") + sizeTag());
}

TEST_P(TrackPagesTest, SavingTheWholeTemporaryTrackTrimsTheNameAndWritesValidGpx)
{
    writeLog();
    CPTrackDataFrm* page = openData(0, QStringLiteral("Temp Track"));
    ASSERT_NE(page, nullptr);
    {
        BoxAnswers boxes(harness->frame(), {QStringLiteral("OK")});
        QTest::mouseClick(page->saveButton(), Qt::LeftButton);
        typeName(QStringLiteral("  Walk  "));
        ASSERT_EQ(boxes.texts().size(), 1);
        EXPECT_EQ(boxes.texts()[0], QStringLiteral("Temp Track Save As:\nWalk.gpx"));
    }
    EXPECT_FALSE(page->isTempTrack());
    EXPECT_TRUE(page->nameEdit()->isEnabled());
    EXPECT_EQ(page->areaTitle()->text(), QStringLiteral("Area:"));
    EXPECT_EQ(CPTrackDataWords::g_selTrackNo, 2011);
    const QString file = QDir(cardTrackFolder()).filePath(QStringLiteral("Walk.gpx"));
    ASSERT_TRUE(QFile::exists(file)) << file.toStdString();

    SONDRIX_FIND_TOOL(gpsbabel, "gpsbabel");
    const ToolResult babel =
        runTool(gpsbabel, {"-t", "-i", "gpx", "-f", file, "-o", "unicsv,utc=0", "-F", "-"});
    ASSERT_EQ(babel.exitCode, 0) << babel.err.toStdString();
    EXPECT_GE(babel.out.trimmed().split('\n').size(), 4) << babel.out.toStdString();

    SONDRIX_FIND_TOOL(xmllint, "xmllint");
    QByteArray bytes = sondrix::test::readFile(file);
    const qsizetype from = bytes.indexOf("<extensions");
    const qsizetype to = bytes.indexOf("</extensions>");
    ASSERT_GT(from, 0);
    ASSERT_GT(to, from);
    bytes.remove(from, to + qsizetype(sizeof("</extensions>") - 1) - from);
    const QString stripped = harness->root().path() + QStringLiteral("/stripped.gpx");
    QFile out(stripped);
    ASSERT_TRUE(out.open(QIODevice::WriteOnly));
    out.write(bytes);
    out.close();
    const ToolResult lint =
        runTool(xmllint, {"--noout", "--schema", sondrix::test::testDataPath("schemas/gpx10.xsd"),
                          stripped});
    EXPECT_EQ(lint.exitCode, 0) << lint.err.toStdString();
}

TEST_P(TrackPagesTest, BadNamesForTheWholeTemporaryTrackAreRefused)
{
    writeLog();
    storeTrack(QStringLiteral("Walk"));
    CPTrackDataFrm* page = openData(0, QStringLiteral("Temp Track"));
    ASSERT_NE(page, nullptr);
    struct Case
    {
        const char* typed;
        const char* message;
    };
    const Case cases[] = {
        {"walk", "Exist Same Name Track !"},
        {"   ", "Track name is null!"},
        {"a/../b", "Track name can not be a file name!"},
    };
    for (const Case& c : cases) {
        BoxAnswers boxes(harness->frame(), {QStringLiteral("OK")});
        QTest::mouseClick(page->saveButton(), Qt::LeftButton);
        typeName(QString::fromUtf8(c.typed));
        ASSERT_EQ(boxes.texts().size(), 1) << c.typed;
        EXPECT_EQ(boxes.texts()[0], QString::fromUtf8(c.message)) << c.typed;
        EXPECT_EQ(manager->GetCnt(), 1u) << c.typed;
        EXPECT_TRUE(page->isTempTrack()) << c.typed;
        harness->frame().HideMyKeyboard();
    }
}

TEST_P(TrackPagesTest, SlicesAreSavedUnderNumberedNamesAndATakenNameIsReported)
{
    writeLog();
    harness->setClock(QDateTime(QDate(2012, 5, 1), QTime(10, 11, 12), Qt::UTC).toMSecsSinceEpoch());
    storeTrack(QStringLiteral("2012-05-01 101112-2"), 7);
    CPTrackDataFrm* page = openData(0, QStringLiteral("Temp Track"));
    ASSERT_NE(page, nullptr);
    BoxAnswers boxes(harness->frame(), {QStringLiteral("OK")});
    QTest::mouseClick(page->menuButton(), Qt::LeftButton);
    emit page->popupMenu()->MenuClicked(2);
    ASSERT_EQ(boxes.texts().size(), 1);
    EXPECT_EQ(boxes.texts()[0], QStringLiteral("Temp Track Save As:\n\t2012-05-01 101112-*\n"
                                               "Not saved: 2012-05-01 101112-2"));
    EXPECT_EQ(manager->GetCnt(), 3u);
    for (int slice : {1, 3}) {
        const std::string name = "2012-05-01 101112-" + std::to_string(slice);
        CTrackProxy* saved = manager->GetTrack(name);
        ASSERT_NE(saved, nullptr) << name;
        EXPECT_GE(saved->GetPtCount(), 2u) << name;
    }
    EXPECT_EQ(manager->GetTrack(std::string("2012-05-01 101112-2"))->GetPtCount(), 7u)
        << "the stored track of the taken name is untouched";
    EXPECT_TRUE(PageHarness::waitFor(
        [this] {
            return harness->frame().GetCurrentView() != nullptr &&
                   !qobject_cast<CPTrackDataFrm*>(harness->frame().GetCurrentView());
        },
        3000));
}

TEST_P(TrackPagesTest, ExportCopiesTheTracksOwnFileAndKeepsAnOldTargetUnlessConfirmed)
{
    CTrackProxy* walk = storeTrack(QStringLiteral("Walk"));
    ASSERT_NE(walk, nullptr);
    const QString source = fileOf(walk);
    const QString folder = harness->root().path() + QStringLiteral("/card/F");
    const QString card = QFileInfo(cardTrackFolder()).absolutePath();
    const QString target = card + QStringLiteral("/F/Walk.gpx");
    ASSERT_TRUE(QDir().mkpath(card + QStringLiteral("/F")));
    CPTrackDataFrm* page = openData(1, QStringLiteral("Walk"));
    ASSERT_NE(page, nullptr);
    {
        FileDialogDriver dialog(card + QStringLiteral("/F"));
        BoxAnswers boxes(harness->frame(), {QStringLiteral("OK")});
        page->ExportTrack();
        ASSERT_TRUE(dialog.ran());
        ASSERT_EQ(boxes.texts().size(), 1);
        EXPECT_TRUE(boxes.texts()[0].startsWith(QStringLiteral("Track export to\n")));
    }
    SONDRIX_FIND_TOOL(cmp, "cmp");
    EXPECT_EQ(runTool(cmp, {source, target}).exitCode, 0);

    struct Case
    {
        const char* name;
        QStringList answers;
        bool replaced;
    };
    const Case cases[] = {
        {"Cancel keeps it", {QStringLiteral("Cancel")}, false},
        {"a closed box keeps it", {QString()}, false},
        {"OK replaces it", {QStringLiteral("OK"), QStringLiteral("OK")}, true},
    };
    for (const Case& c : cases) {
        QFile old(target);
        ASSERT_TRUE(old.open(QIODevice::WriteOnly | QIODevice::Truncate));
        old.write("old");
        old.close();
        FileDialogDriver dialog(card + QStringLiteral("/F"));
        BoxAnswers boxes(harness->frame(), c.answers);
        page->ExportTrack();
        ASSERT_FALSE(boxes.texts().isEmpty()) << c.name;
        EXPECT_EQ(boxes.texts()[0], QStringLiteral("File Exists, Cover it?")) << c.name;
        EXPECT_EQ(boxes.unexpected(), 0) << c.name;
        if (c.replaced)
            EXPECT_EQ(runTool(cmp, {source, target}).exitCode, 0) << c.name;
        else
            EXPECT_EQ(sondrix::test::readFile(target), QByteArray("old")) << c.name;
    }
    EXPECT_EQ(QDir(card + QStringLiteral("/F")).entryList(QDir::Files).size(), 1)
        << "no temporary file is left";

    // The track folder reached by another spelling.
    {
        FileDialogDriver dialog(card + QStringLiteral("/F/../") +
                                QFileInfo(cardTrackFolder()).fileName());
        BoxAnswers boxes(harness->frame(), {QStringLiteral("OK")});
        page->ExportTrack();
        ASSERT_EQ(boxes.texts().size(), 1);
        EXPECT_EQ(boxes.texts()[0], QStringLiteral("Can not save to this directory!"));
    }
    EXPECT_EQ(QDir(cardTrackFolder()).entryList(QDir::Files).size(), 1);
}

TEST_P(TrackPagesTest, ATrackInInternalMemoryExports)
{
    CTrackMangSet::Instance()->SetStoreTrkPlace(StoreTrackInternal);
    CTrackProxy* inner = storeTrack(QStringLiteral("Inner"));
    ASSERT_NE(inner, nullptr);
    const QString source = fileOf(inner);
    ASSERT_FALSE(source.startsWith(QFileInfo(cardTrackFolder()).absolutePath()));
    const QString card = QFileInfo(cardTrackFolder()).absolutePath();
    ASSERT_TRUE(QDir().mkpath(card + QStringLiteral("/F")));
    CPTrackDataFrm* page = openData(1, QStringLiteral("Inner"));
    ASSERT_NE(page, nullptr);
    FileDialogDriver dialog(card + QStringLiteral("/F"));
    BoxAnswers boxes(harness->frame(), {QStringLiteral("OK")});
    page->ExportTrack();
    ASSERT_EQ(boxes.texts().size(), 1);
    EXPECT_TRUE(boxes.texts()[0].startsWith(QStringLiteral("Track export to\n")))
        << boxes.texts()[0].toStdString();
    EXPECT_EQ(sondrix::test::readFile(card + QStringLiteral("/F/Inner.gpx")),
              sondrix::test::readFile(source));
}

TEST_P(TrackPagesTest, RenamesThatAreNoFileNameOrTakeAnotherTracksFileAreRefused)
{
    storeTrack(QStringLiteral("Alpha"));
    storeTrack(QStringLiteral("Beta"));
    const QString folder = cardTrackFolder();
    const auto before = sondrix::test::hashTree(folder);
    CPTrackDataFrm* page = openData(1, QStringLiteral("Alpha"));
    ASSERT_NE(page, nullptr);
    struct Case
    {
        const char* typed;
        const char* message;
    };
    const Case cases[] = {
        {"Alpha", "No Changed!"},
        {"a/../b", "Track name can not be a file name!"},
        {"beta", "Exist Same Name Track !"},
        {"ALPHA", "Exist Same Name Track !"},
        {"", "Track name is null!"},
    };
    for (const Case& c : cases) {
        page->nameEdit()->setText(QString::fromUtf8(c.typed));
        BoxAnswers boxes(harness->frame(), {QStringLiteral("OK")});
        QTest::mouseClick(page->saveButton(), Qt::LeftButton);
        ASSERT_EQ(boxes.texts().size(), 1) << c.typed;
        EXPECT_EQ(boxes.texts()[0], QString::fromUtf8(c.message)) << c.typed;
        EXPECT_EQ(sondrix::test::hashTree(folder), before) << c.typed;
    }
    page->nameEdit()->setText(QStringLiteral("Gamma"));
    BoxAnswers boxes(harness->frame(), {QStringLiteral("OK")});
    QTest::mouseClick(page->saveButton(), Qt::LeftButton);
    ASSERT_EQ(boxes.texts().size(), 1);
    EXPECT_EQ(boxes.texts()[0], QStringLiteral("Save Succeed!"));
    EXPECT_TRUE(QFile::exists(QDir(folder).filePath(QStringLiteral("Gamma.gpx"))));
    EXPECT_FALSE(QFile::exists(QDir(folder).filePath(QStringLiteral("Alpha.gpx"))));
    EXPECT_TRUE(QFile::exists(QDir(folder).filePath(QStringLiteral("Beta.gpx"))));
    EXPECT_EQ(CPTrackDataWords::g_selTrackName, QStringLiteral("Gamma"));
}

TEST_P(TrackPagesTest, DeletingAStoredTrackRemovesItsFileAndItsRowAndCleaningEmptiesTheLog)
{
    writeLog();
    CTrackProxy* alpha = storeTrack(QStringLiteral("Alpha"));
    storeTrack(QStringLiteral("Beta"));
    const QString alphaFile = fileOf(alpha);
    CPTrackListFrm* list = openList();
    ASSERT_NE(list, nullptr);
    ASSERT_EQ(list->list()->count(), 3);
    int row = 1;
    while (row < list->list()->count() && list->list()->item(row)->text() != "Alpha")
        ++row;
    emit list->list()->itemActivated(list->list()->item(row));
    auto* data = qobject_cast<CPTrackDataFrm*>(harness->frame().GetCurrentView());
    ASSERT_NE(data, nullptr);
    {
        BoxAnswers boxes(harness->frame(), {QStringLiteral("Cancel")});
        emit data->popupMenu()->MenuClicked(0);
        ASSERT_EQ(boxes.texts().size(), 1);
        EXPECT_EQ(boxes.texts()[0], QStringLiteral("Make sure Delete Track Data?"));
        EXPECT_TRUE(QFile::exists(alphaFile));
    }
    {
        BoxAnswers boxes(harness->frame(), {QStringLiteral("OK")});
        emit data->popupMenu()->MenuClicked(0);
    }
    EXPECT_FALSE(QFile::exists(alphaFile));
    EXPECT_EQ(manager->GetTrack(std::string("Alpha")), nullptr);
    ASSERT_TRUE(PageHarness::waitFor(
        [this] { return qobject_cast<CPTrackListFrm*>(harness->frame().GetCurrentView()); }, 3000));
    list = qobject_cast<CPTrackListFrm*>(harness->frame().GetCurrentView());
    ASSERT_TRUE(PageHarness::waitFor([list] { return list->list()->count() == 2; }, 3000));
    EXPECT_EQ(list->list()->item(1)->text(), QStringLiteral("Beta"));

    emit list->list()->itemActivated(list->list()->item(0));
    data = qobject_cast<CPTrackDataFrm*>(harness->frame().GetCurrentView());
    ASSERT_NE(data, nullptr);
    ASSERT_TRUE(data->isTempTrack());
    {
        BoxAnswers boxes(harness->frame(), {QStringLiteral("OK")});
        emit data->popupMenu()->MenuClicked(0);
        ASSERT_EQ(boxes.texts().size(), 1);
        EXPECT_EQ(boxes.texts()[0], QStringLiteral("Make sure Clean Track Points?"));
    }
    EXPECT_EQ(manager->GetLogTrack()->GetSliceNum(), 0);
    EXPECT_EQ(manager->GetLogTrack()->GetPtCount(), 0u);
}

TEST_P(TrackPagesTest, AnEleventhVisibleTrackIsRefusedAndUnchangedValuesAreNotSaved)
{
    for (int i = 0; i < 11; ++i)
        storeTrack(QStringLiteral("T%1").arg(i))->SetVisible(i < 10);
    CTrackProxy* last = manager->GetTrack(std::string("T10"));
    ASSERT_NE(last, nullptr);
    ASSERT_EQ(manager->GetVisibleTrkCnt(), 10);
    CPTrackDataFrm* page = openData(11, QStringLiteral("T10"));
    ASSERT_NE(page, nullptr);
    EXPECT_FALSE(page->showBox()->isChecked());
    {
        BoxAnswers boxes(harness->frame(), {QStringLiteral("OK")});
        page->showBox()->click();
        ASSERT_EQ(boxes.texts().size(), 1);
        EXPECT_EQ(boxes.texts()[0], QStringLiteral("Track can only load\n10 to map"));
    }
    EXPECT_FALSE(page->showBox()->isChecked());
    BoxAnswers boxes(harness->frame(), {QStringLiteral("OK")});
    QTest::mouseClick(page->saveButton(), Qt::LeftButton);
    ASSERT_EQ(boxes.texts().size(), 1);
    EXPECT_EQ(boxes.texts()[0], QStringLiteral("No Changed!"));
}

INSTANTIATE_TEST_SUITE_P(Screens, TrackPagesTest,
                         ::testing::Values(QSize(240, 320), QSize(480, 640)),
                         [](const ::testing::TestParamInfo<QSize>& info) {
                             return "w" + std::to_string(info.param.width());
                         });

} // namespace

} // namespace TrackPagesTest_cpp
