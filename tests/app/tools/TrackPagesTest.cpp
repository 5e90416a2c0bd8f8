// Track list and track data pages over a real track store in the page harness: the list, the
// temporary track with three slices in "Log.dat", saving whole and by slices, export and rename.

#include "app/tools/CPTrackDataFrm.h"
#include "app/tools/CPTrackListFrm.h"
#include "framework/core/CPDocument.h"
#include "framework/core/CPMainFrame.h"
#include "framework/core/frameGlobal.h"
#include "framework/mapview/record/CPGisRecordCtrl.h"
#include "framework/widgets/CPFileDialog.h"
#include "framework/widgets/CPInputDialog.h"
#include "framework/widgets/CPMyLineEdit.h"
#include "framework/widgets/CPfrmPopupMenu.h"
#include "framework/widgets/LeftElidedComboBox.h"
#include "platform/Text.h"
#include "tests/app/tools/ToolsTestSupport.h"
#include "tests/support/FileOpens.h"
#include "tests/support/PageHarness.h"
#include "tests/support/SmallCard.h"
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
#include <QRegularExpression>
#include <QStyle>
#include <QStyleOptionButton>
#include <QTest>

#include <gtest/gtest.h>

#include <functional>
#include <memory>

namespace TrackPagesTest_cpp {

using sondrix::test::BoxAnswers;
using sondrix::test::FileDialogDriver;
using sondrix::test::FileDialogUser;
using sondrix::test::FileOpens;
using sondrix::test::HarnessOptions;
using sondrix::test::PageHarness;
using sondrix::test::runTool;
using sondrix::test::ToolResult;

namespace {

// SetUp registers the two pages under these numbers. kListPage is also compared with the frame's
// current page type, to tell when a way back has reached the list.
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

// A track file as another program writes it: GPX 1.0 with its own point count, no extensions,
// and the first point of three (a latitude of 91) no place on the globe.
QByteArray otherProgramsTrack()
{
    // The stated count of 3 agrees with the trkpt elements but not with the usable ones, of which
    // there are two. A count taken over from the file (3) can thus be told from one made of the
    // points (2).
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
           "<gpx version=\"1.0\" creator=\"other\" xmlns=\"http://www.topografix.com/GPX/1/0\">\n"
           "<trk><name>Foreign</name><number>3</number><trkseg>\n"
           "<trkpt lat=\"91.000000\" lon=\"114.300000\"><time>2014-07-03T09:00:00Z</time></trkpt>\n"
           "<trkpt lat=\"30.500000\" lon=\"114.300000\"><ele>21.5</ele>"
           "<time>2014-07-03T09:05:07Z</time></trkpt>\n"
           "<trkpt lat=\"30.501000\" lon=\"114.302000\"><ele>22.5</ele>"
           "<time>2014-07-03T10:15:00Z</time></trkpt>\n"
           "</trkseg></trk>\n</gpx>\n";
}

// A GPX 1.0 track of another program that states no count, length, times or colour.
QByteArray headlessTrack()
{
    // The walk is about 550 m long on the sphere that sphereLength uses: 0.002 degrees north and
    // 0.001 east give about 242 m, then 0.001 north and 0.003 east about 308 m.
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
           "<gpx version=\"1.0\" creator=\"other\" xmlns=\"http://www.topografix.com/GPX/1/0\">\n"
           "<trk><name>Walk 2014</name><trkseg>\n"
           "<trkpt lat=\"30.500000\" lon=\"114.300000\"><ele>21.5</ele>"
           "<time>2014-07-03T01:02:03Z</time></trkpt>\n"
           "<trkpt lat=\"30.502000\" lon=\"114.301000\"><ele>22.0</ele>"
           "<time>2014-07-03T01:10:00Z</time></trkpt>\n"
           "<trkpt lat=\"30.503000\" lon=\"114.304000\"><ele>22.5</ele>"
           "<time>2014-07-03T02:30:45Z</time></trkpt>\n"
           "</trkseg></trk>\n</gpx>\n";
}

// The same walk as headlessTrack, its points without times.
QByteArray untimedTrack()
{
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
           "<gpx version=\"1.0\" creator=\"other\" xmlns=\"http://www.topografix.com/GPX/1/0\">\n"
           "<trk><name>Untimed</name><trkseg>\n"
           "<trkpt lat=\"30.500000\" lon=\"114.300000\"><ele>21.5</ele></trkpt>\n"
           "<trkpt lat=\"30.502000\" lon=\"114.301000\"><ele>22.0</ele></trkpt>\n"
           "<trkpt lat=\"30.503000\" lon=\"114.304000\"><ele>22.5</ele></trkpt>\n"
           "</trkseg></trk>\n</gpx>\n";
}

// The values of that attribute of every trkpt, as xmllint reads them.
QList<double> pointAttributes(const QString& xmllint, const QString& file, const char* name)
{
    // local-name() is compared because the elements lie in the GPX namespace, where a plain
    // //trkpt would match nothing. xmllint prints each attribute with its name, and the expression
    // below takes the quoted part, so lat="30.500000" becomes 30.5.
    const ToolResult read = runTool(
        xmllint, {"--xpath", QStringLiteral("//*[local-name()='trkpt']/@%1").arg(name), file});
    QList<double> values;
    const QRegularExpression value(QStringLiteral("%1=\"([^\"]+)\"").arg(name));
    for (auto it = value.globalMatch(QString::fromUtf8(read.out)); it.hasNext();)
        values << it.next().captured(1).toDouble();
    return values;
}

// The track's length on the program's sphere (a minute of arc is 1852 m), summed by GeodSolve
// over the points the file holds.
double sphereLength(const QString& xmllint, const QString& geodSolve, const QString& file)
{
    // Gives an expected length that owes nothing to the program's own arithmetic. Each leg between
    // neighbouring points becomes one input line of four numbers, the latitude and longitude of
    // both ends. GeodSolve answers with two azimuths and the distance, and the distances are
    // added. Fewer than two points, or a tool that prints nothing, give 0, which the callers rule
    // out by asking for more than 100 m.
    const QList<double> lats = pointAttributes(xmllint, file, "lat");
    const QList<double> lons = pointAttributes(xmllint, file, "lon");
    EXPECT_EQ(lats.size(), lons.size());
    QByteArray pairs;
    // The shorter list bounds the loop, so a point that lacks one attribute fails the check above
    // and does not lead past the end of the other list. With three points i takes 1 and 2, which
    // gives two legs.
    for (qsizetype i = 1; i < std::min(lats.size(), lons.size()); ++i) {
        for (const double degrees : {lats[i - 1], lons[i - 1], lats[i], lons[i]})
            pairs += QByteArray::number(degrees, 'f', 9) + ' ';
        pairs += '\n';
    }
    // -i asks for the inverse problem, from two positions to the distance between them. -e takes
    // the radius and the flattening; a flattening of 0 makes a sphere, and 1852 m times 60 times
    // 180 divided by pi is 6366707.0194937 m.
    const ToolResult geod =
        runTool(geodSolve, {"-i", "-p", "6", "-e", "6366707.0194937", "0"}, pairs);
    double metres = 0.0;
    for (const QByteArray& line : geod.out.split('\n')) {
        const QList<QByteArray> fields = line.simplified().split(' ');
        // The output ends in a newline, so the last piece of the split is empty and is passed
        // over. A result line has three fields, the distance last.
        if (fields.size() == 3)
            metres += fields[2].toDouble();
    }
    return metres;
}

// The text of every element of that name in a GPX file.
QStringList elementTexts(const QByteArray& gpx, const QByteArray& name)
{
    QStringList texts;
    // The search is for the bare tag: an element with attributes is not found, nor is a longer
    // name that begins the same way.
    const QByteArray open = "<" + name + ">";
    const QByteArray close = "</" + name + ">";
    // Starting one byte further on moves past the tag just found. An opening tag without a closing
    // one ends the search.
    for (qsizetype from = gpx.indexOf(open); from >= 0; from = gpx.indexOf(open, from + 1)) {
        const qsizetype end = gpx.indexOf(close, from);
        if (end < 0)
            break;
        texts << QString::fromUtf8(gpx.mid(from + open.size(), end - from - open.size()));
    }
    return texts;
}

// Each test runs once per screen size. The harness is made new each time while the store is
// reached through Instance() and outlives a test, so SetUp and TearDown both empty the store and
// its log. Tests fill the store with storeTrack, writeLog or scanOtherProgramsFile, open a page
// with openData or openList, and then compare the page's widgets with the files on the card.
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
        // Set before the first ASSERT, because GoogleTest runs TearDown even when SetUp stops
        // early, and TearDown uses this pointer.
        manager = CTrackMan::Instance();
        ASSERT_NE(harness->document().GetRecordCtrl()->GetTrackRecorder(), nullptr);
        // Loading has to be over before the store is emptied, or tracks still being loaded could
        // come in behind DelAllTrack.
        ASSERT_TRUE(PageHarness::waitFor([this] { return !manager->IsLoadingDataToMap(); }));
        manager->DelAllTrack();
        CTrackEx* log = manager->GetLogTrack();
        log->ClearAllSliceTrace();
        log->SaveSliceData();
        // The pages take the chosen track from these two variables, which keep their values from
        // one test to the next.
        CPTrackDataWords::g_selTrackNo = 0;
        CPTrackDataWords::g_selTrackName.clear();
    }

    // The loading thread is stopped before the tracks and the log are taken away from under it.
    // The harness goes last, once the store is done with.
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
        // Points within a slice are 10 s apart, while 3980 s lie between slices (4000 less the 20
        // s a slice lasts). The first slice runs from 08:00:00 to 08:00:20 UTC and the second
        // begins at 09:06:40. All nine points go to the log in one call: dividing them into slices
        // is the store's work, which the count of 3 confirms.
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

    // Adds a track through the store and returns the store's own proxy for it, found again by
    // name. Names are stored and looked up as GB bytes, so the same converted bytes serve for
    // both. The default of four points, one second apart, is the count that tests expect on the
    // page.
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

    // Opens the data page without going through the list. Number and name must be set before the
    // switch, since the page takes its track from them. 0 stands for the temporary track, 1 and up
    // for the stored tracks in the order of the list's rows. The result is null when another page
    // is showing afterwards.
    CPTrackDataFrm* openData(int no, const QString& name)
    {
        CPTrackDataWords::g_selTrackNo = no;
        CPTrackDataWords::g_selTrackName = name;
        harness->frame().SwitchToView(kDataPage, CPPageMgr::SwitchEffect(2), false);
        return qobject_cast<CPTrackDataFrm*>(harness->frame().GetCurrentView());
    }

    // Waits for the switch to end, so that the caller can use the rows and their rectangles at
    // once. The result is null when the list is not the current view.
    CPTrackListFrm* openList()
    {
        harness->frame().SwitchToView(kListPage, CPPageMgr::SwitchEffect(2), false);
        PageHarness::waitFor([this] { return !harness->frame().IsSwitching(); });
        return qobject_cast<CPTrackListFrm*>(harness->frame().GetCurrentView());
    }

    // Chooses the row of that text as the other cases here do: the list's activation, which a
    // tap gives under the program's touch style.
    void activateRow(CPTrackListFrm* list, const QString& text)
    {
        // The text must match exactly one row, so the tracks of a test need names that differ. A
        // failed ASSERT leaves only this helper and not the test, which is why callers look at the
        // current view themselves afterwards.
        const QList<QListWidgetItem*> rows = list->list()->findItems(text, Qt::MatchExactly);
        ASSERT_EQ(rows.size(), 1) << text.toStdString();
        emit list->list()->itemActivated(rows.first());
        ASSERT_TRUE(PageHarness::waitFor([this] {
            return !harness->frame().IsSwitching() &&
                   qobject_cast<CPTrackDataFrm*>(harness->frame().GetCurrentView());
        })) << text.toStdString();
    }

    // A file lying in the card's track folder, listed as the program's start lists it.
    QString scanOtherProgramsFile(const QString& fileName, const QByteArray& content)
    {
        // The file has to be complete and closed before LoadData reads the folder. Loading can go
        // on after that call returns, so the wait comes before the caller looks a track up. An
        // older file of the same name is overwritten.
        const QString path = QDir(cardTrackFolder()).filePath(fileName);
        QDir().mkpath(cardTrackFolder());
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(content);
        file.close();
        CTrackMan::LoadData();
        EXPECT_TRUE(PageHarness::waitFor([this] { return !manager->IsLoadingDataToMap(); }));
        return path;
    }

    // Takes the user's way, first the list and then the row, so the page gets its number and name
    // from the list and not from the test. The result is null when either page does not come up.
    CPTrackDataFrm* openFromList(const QString& row)
    {
        CPTrackListFrm* list = openList();
        EXPECT_NE(list, nullptr);
        if (!list)
            return nullptr;
        activateRow(list, row);
        return qobject_cast<CPTrackDataFrm*>(harness->frame().GetCurrentView());
    }

    // A finger on the box's square: the box spans the row, and only its square and text tick it.
    static void tapSquare(QCheckBox* box)
    {
        // The style is asked where the square lies, with an option filled from the box itself, so
        // the spot is right on both screens. The click goes to the window at the mapped position
        // and Qt finds the widget there; anything lying over the box would get the click instead.
        QStyleOptionButton option;
        option.initFrom(box);
        const QRect square =
            box->style()->subElementRect(QStyle::SE_CheckBoxIndicator, &option, box);
        QWidget* window = box->window();
        QTest::mouseClick(window->windowHandle(), Qt::LeftButton, {},
                          box->mapTo(window, square.center()));
    }

    // From the data page by its back button to the list, and from the list to the page before.
    void leaveTrackPages(CPTrackDataFrm* page)
    {
        // The list must be reached and the switch finished before GoBack, or the second step would
        // start while the first is still under way. Tests that loop over files use this so that
        // each round opens the list afresh.
        QTest::mouseClick(page->backButton(), Qt::LeftButton);
        ASSERT_TRUE(PageHarness::waitFor([this] {
            return !harness->frame().IsSwitching() &&
                   harness->frame().getPageMgr().GetCurrentPageType() == kListPage;
        }));
        harness->frame().GoBack(false);
        ASSERT_TRUE(PageHarness::waitFor([this] { return !harness->frame().IsSwitching(); }));
    }

    // xmllint's check of a track file against the GPX 1.0 schema, without the program's own
    // extensions (which that schema does not know).
    ToolResult lintAgainstGpx10(const QString& xmllint, const QString& file) const
    {
        // Works on a copy in the device root and leaves the track file as the program wrote it.
        // The part removed runs from the first "<extensions" to the end of the first
        // "</extensions>": with these at 100 and 150 it is 63 bytes, the 13 of the closing tag
        // included. The opening tag is searched without its ">", so that one with attributes is
        // found too.
        QByteArray bytes = sondrix::test::readFile(file);
        const qsizetype from = bytes.indexOf("<extensions");
        const qsizetype to = bytes.indexOf("</extensions>");
        EXPECT_GT(from, 0);
        EXPECT_GT(to, from);
        if (from > 0 && to > from)
            bytes.remove(from, to + qsizetype(sizeof("</extensions>") - 1) - from);
        const QString stripped = harness->root().path() + QStringLiteral("/stripped.gpx");
        QFile out(stripped);
        EXPECT_TRUE(out.open(QIODevice::WriteOnly));
        out.write(bytes);
        out.close();
        return runTool(xmllint, {"--noout", "--schema",
                                 sondrix::test::testDataPath("schemas/gpx10.xsd"), stripped});
    }

    // Types the name on the input page the save button opened and confirms it.
    void typeName(const QString& name)
    {
        // Must be called while the input page is showing. The text is set in one go and not key by
        // key, and CompleteInput then confirms it. A box that the name brings up needs a
        // BoxAnswers made beforehand.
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
    // The test does not rely on an order of the stored tracks. It asks the store which name it has
    // second (index 1) and expects that name in row 2, since row 0 is the temporary track and the
    // stored ones follow from row 1.
    const QString second = platform::fromGb(manager->GetTrack(1UL)->GetName());
    EXPECT_EQ(list->list()->item(2)->text(), second);
    EXPECT_TRUE(list->list()->item(1)->text() == QStringLiteral("航迹") ||
                list->list()->item(2)->text() == QStringLiteral("航迹"));
    harness->savePng(harness->grab(), QStringLiteral("track-list-") + sizeTag());

    // Row 2 must be handed over as number 2 with that row's name, whichever of the two tracks it
    // is. The view is read right after the activation, so the data page has to be current by then.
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
    // The least height grows with the screen: a height of 320 gives a factor of 1 and 30 pixels a
    // row, 640 gives 2 and 60.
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
    // The list has not been filled again since the deletion, so row 1 still stands for Alpha and
    // the data page is sent to a track the store no longer has. The answer to its box is made
    // ready first, because the box may come up during this call.
    emit list->list()->itemActivated(list->list()->item(1));
    ASSERT_TRUE(PageHarness::waitFor([this] {
        return !harness->frame().IsSwitching() &&
               harness->frame().getPageMgr().GetCurrentPageType() == kListPage;
    })) << "the track data page left by itself";
    EXPECT_EQ(boxes.texts(), QStringList{QStringLiteral("Load TrackData Falied!")});
    EXPECT_EQ(boxes.unexpected(), 0);
}

TEST_P(TrackPagesTest, TheTemporaryTrackIsChosenByNumberAloneAndShowsItsSlices)
{
    writeLog();
    // Two tracks now go by "Temp Track": the log with nine points and a stored one with five. The
    // name is the same in both calls below, so the point count tells which track the number led
    // to, 5 for number 1 and 9 for number 0.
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
    // Other tests choose entries by their index through MenuClicked and so depend on this order: 0
    // cleans the log and 2 saves by slices. For a stored track index 0 asks about deletion and
    // index 2 is the export.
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
        // The answers are ready before the click. The message box comes up within typeName and is
        // seen by the timer there, so its text can be checked as soon as typeName returns.
        BoxAnswers boxes(harness->frame(), {QStringLiteral("OK")});
        QTest::mouseClick(page->saveButton(), Qt::LeftButton);
        typeName(QStringLiteral("  Walk  "));
        ASSERT_EQ(boxes.texts().size(), 1);
        EXPECT_EQ(boxes.texts()[0], QStringLiteral("Temp Track Save As:\nWalk.gpx"));
    }
    // The page that was opened on the temporary track now stands for the saved one, without having
    // been opened again.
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
    // Four lines are a heading and three points. It is a lower bound, below the nine points of the
    // log.
    EXPECT_GE(babel.out.trimmed().split('\n').size(), 4) << babel.out.toStdString();

    SONDRIX_FIND_TOOL(xmllint, "xmllint");
    const ToolResult lint = lintAgainstGpx10(xmllint, file);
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
    // "walk" meets the stored "Walk", so names are compared without regard to case. Three blanks
    // are trimmed to nothing and count as no name. The slashes make "a/../b" a path, not a file
    // name.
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
        // Walk is the one stored track, so a count of 1 means that the refused name added nothing.
        EXPECT_EQ(manager->GetCnt(), 1u) << c.typed;
        EXPECT_TRUE(page->isTempTrack()) << c.typed;
        harness->frame().HideMyKeyboard();
    }
}

TEST_P(TrackPagesTest, SlicesAreSavedUnderNumberedNamesAndATakenNameIsReported)
{
    writeLog();
    // The names of the slices come from the clock: 10:11:12 on 1 May 2012 gives "2012-05-01
    // 101112-" followed by the slice's number. With the clock fixed, the test can take the name of
    // slice 2 beforehand, with a track of seven points, more than a slice of this log has.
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
    // One track was there and slices 1 and 3 joined it, which makes three. Slice 2 is left out and
    // gets no other number in its place.
    EXPECT_EQ(manager->GetCnt(), 3u);
    for (int slice : {1, 3}) {
        const std::string name = "2012-05-01 101112-" + std::to_string(slice);
        CTrackProxy* saved = manager->GetTrack(name);
        ASSERT_NE(saved, nullptr) << name;
        EXPECT_GE(saved->GetPtCount(), 2u) << name;
    }
    EXPECT_EQ(manager->GetTrack(std::string("2012-05-01 101112-2"))->GetPtCount(), 7u)
        << "the stored track of the taken name is untouched";
    // After saving by slices the data page gives way to another view, whereas after saving the
    // whole track it stays and shows the new one.
    EXPECT_TRUE(PageHarness::waitFor([this] {
        return harness->frame().GetCurrentView() != nullptr &&
               !qobject_cast<CPTrackDataFrm*>(harness->frame().GetCurrentView());
    }));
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
        // Both helpers go out of scope before the next export. FileDialogDriver serves a single
        // dialog, and two BoxAnswers alive at the same time would both act on the same box.
        FileDialogDriver dialog(card + QStringLiteral("/F"));
        BoxAnswers boxes(harness->frame(), {QStringLiteral("OK")});
        page->ExportTrack();
        ASSERT_TRUE(dialog.ran());
        ASSERT_EQ(boxes.texts().size(), 1);
        EXPECT_TRUE(boxes.texts()[0].startsWith(QStringLiteral("Track export to\n")));
    }
    SONDRIX_FIND_TOOL(cmp, "cmp");
    // cmp compares byte for byte: the export has to be a copy of the track's file, not a new
    // writing of its points.
    EXPECT_EQ(runTool(cmp, {source, target}).exitCode, 0);

    struct Case
    {
        const char* name;
        QStringList answers;
        bool replaced;
    };
    // The first answer goes to the question about the existing file. Only the third case needs a
    // second one, for the message after the export. After "Cancel" or a closed box no further box
    // may come, which unexpected() being 0 checks.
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
        // This path goes into F and back out to the track folder. Its text differs from the
        // folder's usual path, so the refusal shows that the place is compared and not the
        // spelling.
        FileDialogDriver dialog(card + QStringLiteral("/F/../") +
                                QFileInfo(cardTrackFolder()).fileName());
        BoxAnswers boxes(harness->frame(), {QStringLiteral("OK")});
        page->ExportTrack();
        ASSERT_EQ(boxes.texts().size(), 1);
        EXPECT_EQ(boxes.texts()[0], QStringLiteral("Can not save to this directory!"));
    }
    EXPECT_EQ(QDir(cardTrackFolder()).entryList(QDir::Files).size(), 1);
}

// An export the folder cannot take says why, pressed as the user presses it, and leaves the
// folder as it was.
TEST_P(TrackPagesTest, AnExportThatCannotBeWrittenSaysWhy)
{
    SONDRIX_RUN_ON_SMALL_CARD(1024 * 1024);
    storeTrack(QStringLiteral("Walk"), 50);
    const QString card = QFileInfo(cardTrackFolder()).absolutePath();
    struct Case
    {
        const char* what;
        const char* folder;
        std::function<bool(const QString&)> prepare;
        const char* reason;
    };
    // Each row gives a folder, a step that makes it useless as a target, and the reason the
    // message must name. Nothing undoes a step between the rows, so each has a folder of its own.
    const Case cases[] = {
        {"a folder of the track's file name", "InTheWay",
         [](const QString& folder) { return QDir().mkpath(folder + QStringLiteral("/Walk.gpx")); },
         "Walk.gpx: a file of that name is in the way"},
        {"a full card", "Full",
         [](const QString& folder) {
             // The card is mounted first and filled afterwards, so the filler takes up the room of
             // the mounted card and not of the one beneath it.
             return sondrix::test::mountCardOver(folder) &&
                    sondrix::test::fillUp(folder, QStringLiteral("filler"));
         },
         "Nothing was exported: there is no room left where that folder lies. Free some room, "
         "then export again."},
        {"a read-only card", "Locked",
         [](const QString& folder) { return sondrix::test::mountReadOnly(folder); },
         "Nothing was exported: the card or that folder cannot be written (read-only or locked). "
         "Choose another folder."},
    };
    CPTrackDataFrm* page = openData(1, QStringLiteral("Walk"));
    ASSERT_NE(page, nullptr);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const QString folder = card + QLatin1Char('/') + QLatin1String(c.folder);
        ASSERT_TRUE(QDir().mkpath(folder));
        ASSERT_TRUE(c.prepare(folder));
        // Taken after prepare, so the folder in the way or the filler counts as present already.
        // Anything a failed export leaves behind, hidden files included, makes the second listing
        // differ.
        const QStringList before = QDir(folder).entryList(QDir::AllEntries | QDir::Hidden |
                                                          QDir::System | QDir::NoDotAndDotDot);
        FileDialogDriver dialog(folder);
        BoxAnswers boxes(harness->frame(), {QStringLiteral("OK")});
        QTest::mouseClick(page->menuButton(), Qt::LeftButton);
        QListWidget* entries = page->popupMenu()->menuList();
        const QList<QListWidgetItem*> saveAs = entries->findItems("Save As", Qt::MatchExactly);
        ASSERT_EQ(saveAs.size(), 1);
        QTest::mouseClick(entries->viewport(), Qt::LeftButton, {},
                          entries->visualItemRect(saveAs.front()).center());
        ASSERT_TRUE(PageHarness::waitFor([&] { return !boxes.texts().isEmpty(); }));
        EXPECT_TRUE(dialog.ran());
        EXPECT_EQ(boxes.texts(),
                  QStringList{QStringLiteral("Track export failed!\n") + QLatin1String(c.reason)});
        EXPECT_EQ(QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::System |
                                         QDir::NoDotAndDotDot),
                  before);
    }
}

// Whether shown is whole, or whole but for a start given up to an ellipsis.
bool isWholeOrItsEnd(const QString& shown, const QString& whole)
{
    // For "/Storage Card/F" the text "…d/F" passes, since what follows the ellipsis is the end of
    // the whole, while "…x/F" fails. An ellipsis alone has to be ruled out by its size, because
    // any text ends in an empty one.
    if (shown == whole)
        return true;
    const QString ellipsis(QChar(0x2026));
    return shown.startsWith(ellipsis) && shown.size() > 1 &&
           whole.endsWith(shown.mid(ellipsis.size()));
}

// Whether shown ends in the whole of the folder's own name.
bool showsName(const QString& shown, const QString& name)
{
    // A slash or the ellipsis must stand right before the name, so a name that is itself cut
    // fails: for "North", "/card/North" and "…North" pass but "…orth" does not.
    return shown.endsWith(QLatin1Char('/') + name) || shown == QString(QChar(0x2026)) + name;
}

// Taps an entry of the file dialog's list as a finger does.
void tapEntry(CPFileDialog* dialog, const QString& name)
{
    auto* list = dialog->findChild<QListWidget*>();
    const QList<QListWidgetItem*> found = list->findItems(name, Qt::MatchExactly);
    ASSERT_EQ(found.size(), 1) << name.toStdString();
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {},
                      list->visualItemRect(found.first()).center());
    // Lets the dialog handle what the tap set off, so that the list shows the folder just entered
    // when the next entry is looked up.
    QCoreApplication::processEvents();
}

// What the user sees of the folder a track goes to, in both languages: the file dialog's folder
// box and its "Save As:" line name it from the device root, never the host folder the root lies
// in, and keep the chosen folder's own name in view; the export's message names the file so.
TEST_P(TrackPagesTest, TheFileDialogAndTheExportMessageShowTheDevicesOwnPath)
{
    ASSERT_NE(storeTrack(QStringLiteral("Walk")), nullptr);
    const QString card = harness->root().path() + QStringLiteral("/Storage Card");
    const QString outer = QStringLiteral("Exports for the year 2026");
    const QString inner = QStringLiteral("North field 北区");
    ASSERT_TRUE(QDir().mkpath(card + QLatin1Char('/') + outer + QLatin1Char('/') + inner));
    // shownFolder is the folder as the user may see it and written the exported file as the host
    // has it; only the second contains the path of the root.
    const QString shownFolder = QStringLiteral("/Storage Card/") + outer + QLatin1Char('/') + inner;
    const QString written =
        card + QLatin1Char('/') + outer + QLatin1Char('/') + inner + QStringLiteral("/Walk.gpx");
    struct Session
    {
        LanguageType language;
        const char* tag;
        QString saveAs;
        QString exported;
    };
    const Session sessions[] = {
        {LanguageEnglish, "en", QStringLiteral("Save As:"), QStringLiteral("Track export to\n")},
        {LanguageChinese, "zh", QStringLiteral("另存为:"), QStringLiteral("航迹导出到\n")},
    };
    CPTrackDataFrm* page = openData(1, QStringLiteral("Walk"));
    ASSERT_NE(page, nullptr);
    for (const Session& session : sessions) {
        SCOPED_TRACE(session.tag);
        harness->document().setLanguageType(session.language);
        // The first language leaves its export behind. Without the removal the second would meet
        // an existing file and first be asked about replacing it, which is not the box expected
        // below.
        QFile::remove(written);
        const QString grabTag = QLatin1String(session.tag) + QLatin1Char('-') + sizeTag();
        // These are filled while the dialog is open and checked once it has ended, when its
        // widgets may be gone. They are declared before user and boxes, whose functions refer to
        // them, and so outlive both.
        QStringList items;
        QString current;
        QString boxShows;
        bool boxElides = false;
        int boxWidth = 0;
        int boxTextWidth = 0;
        QString label;
        int labelWidth = 0;
        int labelTextWidth = 0;
        bool labelInside = false;
        // The steps must end with the click on btnExec: without it the dialog would stay open and
        // the export would not go on.
        FileDialogUser user([&](CPFileDialog* dialog) {
            tapEntry(dialog, outer);
            tapEntry(dialog, inner);
            auto* box = dialog->findChild<QComboBox*>(QStringLiteral("dirBox"));
            for (int i = 0; i < box->count(); ++i)
                items << box->itemText(i);
            current = box->currentText();
            // currentText() is the full path even when the box draws less of it, so shownText() is
            // asked for what is drawn. For a plain combo box the full text stands in, and
            // boxElides records the difference.
            const auto* eliding = qobject_cast<LeftElidedComboBox*>(box);
            boxElides = eliding != nullptr;
            boxShows = eliding ? eliding->shownText() : current;
            boxWidth = box->width();
            boxTextWidth = box->fontMetrics().horizontalAdvance(boxShows);
            const QLabel* line = dialog->findChild<QLabel*>();
            label = line->text();
            labelWidth = line->contentsRect().width();
            labelTextWidth = line->fontMetrics().horizontalAdvance(label);
            labelInside = dialog->rect().contains(line->geometry());
            harness->savePng(harness->grab(), QStringLiteral("path-file-dialog-") + grabTag);
            QTest::mouseClick(dialog->findChild<QPushButton*>(QStringLiteral("btnExec")),
                              Qt::LeftButton);
        });
        BoxAnswers boxes(harness->frame(), {QString()});
        boxes.onBox = [&](CPMsgDialog*) {
            harness->savePng(harness->grab(), QStringLiteral("path-track-export-") + grabTag);
        };
        // The page's menu, then its "Save As" entry (the third), as a finger presses them.
        QTest::mouseClick(page->menuButton(), Qt::LeftButton);
        QListWidget* entries = page->popupMenu()->menuList();
        ASSERT_GT(entries->count(), 2);
        QTest::mouseClick(entries->viewport(), Qt::LeftButton, {},
                          entries->visualItemRect(entries->item(2)).center());
        ASSERT_TRUE(PageHarness::waitFor([&] { return !boxes.texts().isEmpty(); }));
        ASSERT_TRUE(user.ran());

        // The box offers the card and the chosen folder, and not the folder that lies between
        // them.
        EXPECT_EQ(items, QStringList({QStringLiteral("/Storage Card"), shownFolder}));
        EXPECT_EQ(current, shownFolder);
        EXPECT_TRUE(boxElides) << "the folder box gives up the start of a long path, not its end";
        EXPECT_TRUE(isWholeOrItsEnd(boxShows, shownFolder)) << boxShows.toStdString();
        EXPECT_TRUE(showsName(boxShows, inner)) << boxShows.toStdString();
        // The box must have room to spare, since its width also takes in its frame and arrow. The
        // label is measured by its contents alone, so there an equal width still fits.
        EXPECT_LT(boxTextWidth, boxWidth) << boxShows.toStdString();
        EXPECT_TRUE(label.startsWith(session.saveAs)) << label.toStdString();
        EXPECT_TRUE(isWholeOrItsEnd(label.mid(session.saveAs.size()), shownFolder))
            << label.toStdString();
        EXPECT_TRUE(showsName(label, inner)) << label.toStdString();
        EXPECT_LE(labelTextWidth, labelWidth) << label.toStdString();
        EXPECT_TRUE(labelInside);
        EXPECT_EQ(boxes.texts(),
                  QStringList{session.exported + shownFolder + QStringLiteral("/Walk.gpx")});
        EXPECT_TRUE(QFileInfo::exists(written));
    }
    harness->document().setLanguageType(LanguageEnglish);
}

TEST_P(TrackPagesTest, ATrackInInternalMemoryExports)
{
    // The place is set before the track is stored, since it decides where the file goes. The check
    // on source below confirms that the file lies off the card.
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
    // The hashes cover the track folder, so a refused rename that had rewritten, moved or added a
    // file would show as a difference.
    const auto before = sondrix::test::hashTree(folder);
    CPTrackDataFrm* page = openData(1, QStringLiteral("Alpha"));
    ASSERT_NE(page, nullptr);
    struct Case
    {
        const char* typed;
        const char* message;
    };
    // "Alpha" is the name the track already has. "ALPHA" differs from it in case alone and is
    // still refused as taken, just as "beta" is because of Beta.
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
    // After five refusals the same page still takes a good name. The file moves from Alpha.gpx to
    // Gamma.gpx, Beta.gpx stays, and the chosen name changes along with the track's.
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
    // Noted while the track is still stored, since the file's path is needed after the deletion.
    const QString alphaFile = fileOf(alpha);
    CPTrackListFrm* list = openList();
    ASSERT_NE(list, nullptr);
    ASSERT_EQ(list->list()->count(), 3);
    // The search starts at 1 because row 0 is the temporary track; Alpha may be in row 1 or 2.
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
        [this] { return qobject_cast<CPTrackListFrm*>(harness->frame().GetCurrentView()); }));
    list = qobject_cast<CPTrackListFrm*>(harness->frame().GetCurrentView());
    // Three rows become two, the temporary track and Beta. The wait allows for a list that is
    // filled after its page has come up.
    ASSERT_TRUE(PageHarness::waitFor([list] { return list->list()->count() == 2; }));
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
    // T0 to T9 are made visible and T10 is not, which reaches the limit of ten and leaves one
    // track to try. T10 is the eleventh stored track, hence the number 11 for its page.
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
        // The click ticks the box, and the page has to take the tick back when it finds the limit
        // reached.
        page->showBox()->click();
        ASSERT_EQ(boxes.texts().size(), 1);
        EXPECT_EQ(boxes.texts()[0], QStringLiteral("Track can only load\n10 to map"));
    }
    EXPECT_FALSE(page->showBox()->isChecked());
    // With the tick taken back the page shows what is stored, so saving finds nothing to write.
    BoxAnswers boxes(harness->frame(), {QStringLiteral("OK")});
    QTest::mouseClick(page->saveButton(), Qt::LeftButton);
    ASSERT_EQ(boxes.texts().size(), 1);
    EXPECT_EQ(boxes.texts()[0], QStringLiteral("No Changed!"));
}

TEST_P(TrackPagesTest, StartAndEndTimesReadMonthDayYearInLocalTime)
{
    struct Case
    {
        const char* zone;
        const char* start; // UTC
        const char* end;
        const char* shownStart;
        const char* shownEnd;
    };
    // In Shanghai, eight hours ahead, 20:30:05 on 2 July is 04:30:05 on the 3rd. In Los Angeles,
    // seven hours behind in July, 03:59:59 on the 4th is 20:59:59 on the 3rd. All three rows
    // therefore show 07.03, and a page that converted the time but not the date would fail. Month
    // first also tells 3 July from 7 March.
    const Case cases[] = {
        {"UTC", "2014-07-03T09:05:07Z", "2014-07-03T10:15:00Z", "07.03.2014 09:05:07",
         "07.03.2014 10:15:00"},
        {"Asia/Shanghai", "2014-07-02T20:30:05Z", "2014-07-02T22:01:09Z", "07.03.2014 04:30:05",
         "07.03.2014 06:01:09"},
        {"America/Los_Angeles", "2014-07-03T22:00:00Z", "2014-07-04T03:59:59Z",
         "07.03.2014 15:00:00", "07.03.2014 20:59:59"},
    };
    for (const Case& c : cases) {
        harness->setTimeZone(c.zone);
        // The part behind the last slash goes into the name, as in "July Shanghai". Tracks of
        // earlier rounds stay in the store, so each zone needs a name of its own for activateRow
        // to find a single row.
        const QString name =
            QStringLiteral("July %1").arg(QString::fromLatin1(c.zone).section('/', -1));
        CTrack track;
        const std::string bytes = platform::toGbString(name);
        track.SetName(bytes.c_str());
        const auto seconds = [](const char* utc) {
            return static_cast<int32_t>(
                QDateTime::fromString(QString::fromLatin1(utc), Qt::ISODate).toSecsSinceEpoch());
        };
        track.AppendPt(logPoint(seconds(c.start), 30.5, 114.3), true);
        track.AppendPt(logPoint(seconds(c.start) + 60, 30.501, 114.301), true);
        track.AppendPt(logPoint(seconds(c.end), 30.502, 114.303), true);
        ASSERT_TRUE(manager->AddTrack(track)) << c.zone;

        CPTrackListFrm* list = openList();
        ASSERT_NE(list, nullptr);
        activateRow(list, name);
        auto* page = qobject_cast<CPTrackDataFrm*>(harness->frame().GetCurrentView());
        ASSERT_NE(page, nullptr);
        EXPECT_EQ(page->startTime()->text(), QString::fromLatin1(c.shownStart)) << c.zone;
        EXPECT_EQ(page->endTime()->text(), QString::fromLatin1(c.shownEnd)) << c.zone;
        for (const QLabel* shown : {page->startTime(), page->endTime()}) {
            // text() returns the full time even if the label has no room for it, so the width is
            // measured in the label's own font.
            EXPECT_LE(shown->fontMetrics().horizontalAdvance(shown->text()),
                      shown->contentsRect().width())
                << c.zone << ": the time is cut";
        }
        harness->savePng(harness->grab(), QStringLiteral("track-data-times-%1-%2")
                                              .arg(QString::fromLatin1(c.zone).replace('/', '-'))
                                              .arg(sizeTag()));
        QTest::mouseClick(page->backButton(), Qt::LeftButton);
        ASSERT_TRUE(PageHarness::waitFor([this] {
            return !harness->frame().IsSwitching() &&
                   harness->frame().getPageMgr().GetCurrentPageType() == kListPage;
        }));
        harness->frame().GoBack(false);
        ASSERT_TRUE(PageHarness::waitFor([this] { return !harness->frame().IsSwitching(); }));
    }
}

TEST_P(TrackPagesTest, ARewrittenFileOfAnotherProgramCountsThePointsItHolds)
{
    struct Case
    {
        const char* change;
        const char* fileAfter;
    };
    const Case cases[] = {{"rename", "Renamed.gpx"}, {"recolour", "Foreign.gpx"}};
    for (const Case& c : cases) {
        // Neither the track nor the file of the first round may be left for the second. The folder
        // goes with whatever it holds, and scanOtherProgramsFile makes it again.
        manager->DelAllTrack();
        QDir(cardTrackFolder()).removeRecursively();
        scanOtherProgramsFile(QStringLiteral("Foreign.gpx"), otherProgramsTrack());
        ASSERT_NE(manager->GetTrack(std::string("Foreign")), nullptr) << c.change;
        // The start's notice of the point left out has been read.
        harness->frame().HideLaterLabel();

        CPTrackListFrm* list = openList();
        ASSERT_NE(list, nullptr);
        activateRow(list, QStringLiteral("Foreign"));
        auto* page = qobject_cast<CPTrackDataFrm*>(harness->frame().GetCurrentView());
        ASSERT_NE(page, nullptr);
        if (std::string(c.change) == "rename") {
            PageHarness::tap(page->nameEdit());
            typeName(QStringLiteral("Renamed"));
            ASSERT_EQ(page->nameEdit()->text(), QStringLiteral("Renamed"));
        } else {
            // Moves three entries on and round at the end: of ten colours, index 8 would lead to
            // 1. The colour has to change, since a page without changes answers "No Changed!" and
            // writes nothing.
            page->colorBox()->setCurrentIndex((page->colorBox()->currentIndex() + 3) %
                                              page->colorBox()->count());
        }
        {
            BoxAnswers boxes(harness->frame(), {QStringLiteral("OK")});
            PageHarness::tap(page->saveButton());
            ASSERT_TRUE(PageHarness::waitFor([&boxes] { return !boxes.texts().isEmpty(); }))
                << c.change;
            EXPECT_EQ(boxes.texts(), QStringList{QStringLiteral("Save Succeed!")}) << c.change;
        }

        const QString file = QDir(cardTrackFolder()).filePath(QString::fromLatin1(c.fileAfter));
        const QByteArray gpx = sondrix::test::readFile(file);
        // The rewritten file must hold the two usable points and also state 2: the point at
        // latitude 91 is gone, and the 3 that the other program wrote has been replaced.
        EXPECT_EQ(gpx.count("<trkpt"), 2) << c.change;
        EXPECT_EQ(elementTexts(gpx, "number"), QStringList{QStringLiteral("2")})
            << c.change << "\n"
            << gpx.toStdString();

        SONDRIX_FIND_TOOL(gpsbabel, "gpsbabel");
        const ToolResult babel =
            runTool(gpsbabel, {"-t", "-i", "gpx", "-f", file, "-o", "unicsv,utc=0", "-F", "-"});
        ASSERT_EQ(babel.exitCode, 0) << babel.err.toStdString();
        // A header and one row a point.
        EXPECT_EQ(babel.out.trimmed().split('\n').size(), 3) << babel.out.toStdString();
        SONDRIX_FIND_TOOL(xmllint, "xmllint");
        const ToolResult lint = lintAgainstGpx10(xmllint, file);
        EXPECT_EQ(lint.exitCode, 0) << lint.err.toStdString();

        // The page shows the same count on the next visit.
        QTest::mouseClick(page->backButton(), Qt::LeftButton);
        ASSERT_TRUE(PageHarness::waitFor([this] {
            return !harness->frame().IsSwitching() &&
                   harness->frame().getPageMgr().GetCurrentPageType() == kListPage;
        }));
        list = qobject_cast<CPTrackListFrm*>(harness->frame().GetCurrentView());
        ASSERT_NE(list, nullptr);
        activateRow(list, std::string(c.change) == "rename" ? QStringLiteral("Renamed")
                                                            : QStringLiteral("Foreign"));
        page = qobject_cast<CPTrackDataFrm*>(harness->frame().GetCurrentView());
        ASSERT_NE(page, nullptr);
        EXPECT_EQ(page->pointCount()->text(), QStringLiteral("2")) << c.change;
        harness->savePng(harness->grab(),
                         QStringLiteral("track-data-%1-foreign-%2").arg(c.change).arg(sizeTag()));
        harness->frame().GoBack(true);
        ASSERT_TRUE(PageHarness::waitFor([this] { return !harness->frame().IsSwitching(); }));
        harness->frame().GoBack(false);
        ASSERT_TRUE(PageHarness::waitFor([this] { return !harness->frame().IsSwitching(); }));
    }
}

TEST_P(TrackPagesTest, AFileOfAnotherProgramShowsWhatItsPointsGiveBeforeAndAfterSave)
{
    SONDRIX_FIND_TOOL(xmllint, "xmllint");
    SONDRIX_FIND_TOOL(gpsbabel, "gpsbabel");
    SONDRIX_FIND_TOOL(geodSolve, "GeodSolve");
    struct Case
    {
        const char* file;
        QByteArray content;
        const char* row;
        const char* shownStart; // Asia/Shanghai
        const char* shownEnd;
        const char* savedStart; // UTC
        const char* savedEnd;
    };
    const Case cases[] = {
        {"Walk 2014.gpx", headlessTrack(), "Walk 2014", "07.03.2014 09:02:03",
         "07.03.2014 10:30:45", "2014-07-03T01:02:03Z", "2014-07-03T02:30:45Z"},
        // GPSBabel's reference track: 63 points, times with fractions of a second.
        {"dusky.gpx", sondrix::test::readFile(sondrix::test::testDataPath("gpx/dusky.gpx")),
         "dusky", "08.17.2004 11:07:30", "08.17.2004 13:38:58", "2004-08-17T03:07:30Z",
         "2004-08-17T05:38:58Z"},
    };
    harness->setTimeZone("Asia/Shanghai");
    for (const Case& c : cases) {
        manager->DelAllTrack();
        QDir(cardTrackFolder()).removeRecursively();
        const QString file = scanOtherProgramsFile(QString::fromUtf8(c.file), c.content);
        // Count and length are taken from the file by xmllint and GeodSolve before the program
        // rewrites it, so the page is measured against other tools and not against the program's
        // own reading.
        const QString count = QString::number(pointAttributes(xmllint, file, "lat").size());
        const double metres = sphereLength(xmllint, geodSolve, file);
        // Had a tool given nothing, the length would be 0 and a page showing 0 would agree with
        // it.
        ASSERT_GT(metres, 100.0) << c.file;
        // A track file holds its length as a float: half a unit in its last place more.
        const double fileTolerance = 0.01 + metres * 6e-8;
        // The caller chooses the tolerance: 0.01 m while the page works from the points,
        // fileTolerance once the length has been through the file. For 10000 m that is 0.01 +
        // 0.0006.
        const auto expectShown = [&](CPTrackDataFrm* page, double tolerance, const char* when) {
            EXPECT_EQ(page->pointCount()->text(), count) << c.file << ", " << when;
            EXPECT_EQ(page->startTime()->text(), QString::fromLatin1(c.shownStart))
                << c.file << ", " << when;
            EXPECT_EQ(page->endTime()->text(), QString::fromLatin1(c.shownEnd))
                << c.file << ", " << when;
            const QString length = page->lengthValue()->text();
            // The last letter is cut off and the rest read as a number. A text in km would pass
            // this check but leave something like "1.2k", which reads as 0 and fails the
            // comparison below.
            if (!length.endsWith('m')) {
                ADD_FAILURE() << c.file << ", " << when << ": " << length.toStdString();
                return;
            }
            EXPECT_NEAR(length.chopped(1).toDouble(), metres, tolerance)
                << c.file << ", " << when << ": " << length.toStdString();
            // Colour 0, as another program's file reads, is the table's first entry.
            EXPECT_EQ(page->colorBox()->currentText(), QStringLiteral("Blank"))
                << c.file << ", " << when;
        };

        CPTrackDataFrm* page = openFromList(QString::fromLatin1(c.row));
        ASSERT_NE(page, nullptr) << c.file;
        expectShown(page, 0.01, "as listed");
        EXPECT_FALSE(page->showBox()->isChecked()) << c.file;
        harness->savePng(harness->grab(), QStringLiteral("track-data-headless-%1-%2")
                                              .arg(QString::fromLatin1(c.row).replace(' ', '-'))
                                              .arg(sizeTag()));
        // A change is needed for the save to write the file. Ticking the box makes one that leaves
        // count, times and length alone, so these are written as the program worked them out.
        tapSquare(page->showBox());
        ASSERT_TRUE(page->showBox()->isChecked()) << c.file;
        {
            BoxAnswers boxes(harness->frame(), {QStringLiteral("OK")});
            PageHarness::tap(page->saveButton());
            ASSERT_TRUE(PageHarness::waitFor([&boxes] { return !boxes.texts().isEmpty(); }))
                << c.file;
            EXPECT_EQ(boxes.texts(), QStringList{QStringLiteral("Save Succeed!")}) << c.file;
        }
        expectShown(page, 0.01, "after Load to map and Save");

        const QByteArray gpx = sondrix::test::readFile(file);
        // Each comparison is with a list of one text, so an element written twice fails just as a
        // missing one does.
        EXPECT_EQ(elementTexts(gpx, "number"), QStringList{count}) << gpx.toStdString();
        EXPECT_EQ(elementTexts(gpx, "starttime"), QStringList{QString::fromLatin1(c.savedStart)})
            << c.file;
        EXPECT_EQ(elementTexts(gpx, "endtime"), QStringList{QString::fromLatin1(c.savedEnd)})
            << c.file;
        EXPECT_EQ(elementTexts(gpx, "color"), QStringList{QStringLiteral("0")}) << c.file;
        EXPECT_EQ(elementTexts(gpx, "visible"), QStringList{QStringLiteral("1")}) << c.file;
        const QStringList savedLength = elementTexts(gpx, "length");
        ASSERT_EQ(savedLength.size(), 1) << gpx.toStdString();
        EXPECT_NEAR(savedLength[0].toDouble(), metres, fileTolerance) << c.file;
        const ToolResult babel =
            runTool(gpsbabel, {"-t", "-i", "gpx", "-f", file, "-o", "unicsv,utc=0", "-F", "-"});
        ASSERT_EQ(babel.exitCode, 0) << babel.err.toStdString();
        EXPECT_EQ(babel.out.trimmed().split('\n').size(), count.toInt() + 1) << c.file;
        const ToolResult lint = lintAgainstGpx10(xmllint, file);
        EXPECT_EQ(lint.exitCode, 0) << lint.err.toStdString();

        // The next visit, and a start that reads the rewritten file, show what it holds.
        QTest::mouseClick(page->backButton(), Qt::LeftButton);
        ASSERT_TRUE(PageHarness::waitFor([this] {
            return !harness->frame().IsSwitching() &&
                   harness->frame().getPageMgr().GetCurrentPageType() == kListPage;
        }));
        auto* list = qobject_cast<CPTrackListFrm*>(harness->frame().GetCurrentView());
        ASSERT_NE(list, nullptr);
        activateRow(list, QString::fromLatin1(c.row));
        page = qobject_cast<CPTrackDataFrm*>(harness->frame().GetCurrentView());
        ASSERT_NE(page, nullptr);
        expectShown(page, 0.01, "on the next visit");
        leaveTrackPages(page);

        // The store reads the folder again, so the page now starts from the rewritten file. The
        // length has been through a float there, hence the wider tolerance, and the text shown
        // must be the one that the file's stated length gives.
        CTrackMan::LoadData();
        ASSERT_TRUE(PageHarness::waitFor([this] { return !manager->IsLoadingDataToMap(); }));
        page = openFromList(QString::fromLatin1(c.row));
        ASSERT_NE(page, nullptr) << c.file;
        expectShown(page, fileTolerance, "after a start");
        EXPECT_EQ(page->lengthValue()->text(),
                  frameGlobal::GetStrForLength(savedLength[0].toDouble()))
            << c.file;
        EXPECT_TRUE(page->showBox()->isChecked()) << c.file;
        harness->savePng(harness->grab(), QStringLiteral("track-data-headless-saved-%1-%2")
                                              .arg(QString::fromLatin1(c.row).replace(' ', '-'))
                                              .arg(sizeTag()));
        leaveTrackPages(page);
    }
}

// The page reads every point of the track anyway: what the file does not state comes from that
// one reading, on every visit.
TEST_P(TrackPagesTest, AFileOfAnotherProgramIsReadOncePerOpeningOfItsPage)
{
    SONDRIX_FIND_TOOL(xmllint, "xmllint");
    SONDRIX_FIND_TOOL(geodSolve, "GeodSolve");
    struct Case
    {
        const char* file;
        QByteArray content;
        const char* row;
        const char* shownStart; // Asia/Shanghai; null: the points have no times
        const char* shownEnd;
    };
    const Case cases[] = {
        {"Walk 2014.gpx", headlessTrack(), "Walk 2014", "07.03.2014 09:02:03",
         "07.03.2014 10:30:45"},
        {"Untimed.gpx", untimedTrack(), "Untimed", nullptr, nullptr},
        {"dusky.gpx", sondrix::test::readFile(sondrix::test::testDataPath("gpx/dusky.gpx")),
         "dusky", "08.17.2004 11:07:30", "08.17.2004 13:38:58"},
    };
    harness->setTimeZone("Asia/Shanghai");
    for (const Case& c : cases) {
        manager->DelAllTrack();
        QDir(cardTrackFolder()).removeRecursively();
        const QString file = scanOtherProgramsFile(QString::fromUtf8(c.file), c.content);
        const QString count = QString::number(pointAttributes(xmllint, file, "lat").size());
        const double metres = sphereLength(xmllint, geodSolve, file);
        ASSERT_GT(metres, 100.0) << c.file;
        harness->frame().HideLaterLabel();

        // The watch begins after xmllint has read the file for the expected values, so that its
        // opens are not counted with the program's.
        FileOpens opens(file);
        ASSERT_TRUE(opens.watching()) << c.file;
        CPTrackListFrm* list = openList();
        ASSERT_NE(list, nullptr) << c.file;
        // Opens made so far, such as the list's own, are taken out of the count. The take() after
        // the row is chosen then gives those of the data page alone, and the one at the end of
        // each visit does the same for the way back.
        opens.take();
        // The second visit shows whether the page relies on something kept from the first: each
        // opening must read the file once, neither twice nor not at all.
        for (const char* visit : {"first visit", "next visit"}) {
            activateRow(list, QString::fromLatin1(c.row));
            auto* page = qobject_cast<CPTrackDataFrm*>(harness->frame().GetCurrentView());
            ASSERT_NE(page, nullptr) << c.file << ", " << visit;
            EXPECT_EQ(opens.take(), 1) << c.file << ", " << visit;
            EXPECT_EQ(page->pointCount()->text(), count) << c.file << ", " << visit;
            const QString length = page->lengthValue()->text();
            ASSERT_TRUE(length.endsWith('m'))
                << c.file << ", " << visit << ": " << length.toStdString();
            EXPECT_NEAR(length.chopped(1).toDouble(), metres, 0.01) << c.file << ", " << visit;
            if (c.shownStart) {
                EXPECT_EQ(page->startTime()->text(), QString::fromLatin1(c.shownStart))
                    << c.file << ", " << visit;
                EXPECT_EQ(page->endTime()->text(), QString::fromLatin1(c.shownEnd))
                    << c.file << ", " << visit;
            }
            QTest::mouseClick(page->backButton(), Qt::LeftButton);
            ASSERT_TRUE(PageHarness::waitFor([this] {
                return !harness->frame().IsSwitching() &&
                       harness->frame().getPageMgr().GetCurrentPageType() == kListPage;
            }));
            list = qobject_cast<CPTrackListFrm*>(harness->frame().GetCurrentView());
            ASSERT_NE(list, nullptr) << c.file;
            opens.take();
        }
        // Leaves the list as well, so that the next file is looked for in a list opened after it
        // was scanned.
        harness->frame().GoBack(false);
        ASSERT_TRUE(PageHarness::waitFor([this] { return !harness->frame().IsSwitching(); }));
    }
}

// The tests run as "w240" and "w480". The name is made from the width alone and GoogleTest needs
// it to be unique, so a further screen must have a width of its own.
INSTANTIATE_TEST_SUITE_P(Screens, TrackPagesTest,
                         ::testing::Values(QSize(240, 320), QSize(480, 640)),
                         [](const ::testing::TestParamInfo<QSize>& info) {
                             return "w" + std::to_string(info.param.width());
                         });

} // namespace

} // namespace TrackPagesTest_cpp
