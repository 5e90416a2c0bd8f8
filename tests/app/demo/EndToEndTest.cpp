// What a new user does on the demo device root, through the shown widgets of the running
// program: looks at the map, creates a project, records an averaged point with typed
// attributes and a photo, records a line by time, exports the project as Shapefiles and the
// track as GPX. The outputs are read back by independent tools.
//
// Environment (set by run-e2e): SONDRIX_ROOT, the copy of the small demo root the program runs
// on; SONDRIX_E2E_PARENT, the folder that holds it and nothing else; SONDRIX_E2E_OUT, a scratch
// folder of the test's own outside it.

#include "app/collect/CPFrmPhotoShow.h"
#include "app/collect/CPFrmPropertyMenu.h"
#include "app/collect/CPGisCollection.h"
#include "app/collect/CPLnRecorderFrm.h"
#include "app/collect/CPPtRecorderFrm.h"
#include "app/collect/CPfrmProperty.h"
#include "app/projects/CPCreateProFrm.h"
#include "app/projects/CPCurProSetFrm.h"
#include "app/projects/CPSelectLibFrm.h"
#include "app/shell/CPMainPage.h"
#include "app/shell/CPMapPage.h"
#include "app/shell/CPSettingListModel.h"
#include "app/shell/CPSondrixTool.h"
#include "app/shell/CPfrmSet.h"
#include "app/shell/CPfrmSetGpsCom.h"
#include "app/tools/CPTrackDataFrm.h"
#include "app/tools/CPTrackListFrm.h"
#include "app/tools/CtrlBarometer.h"
#include "app/tools/frmAltimeter.h"
#include "framework/core/CPAppSettings.h"
#include "framework/core/CPDocument.h"
#include "framework/core/CPMainFrame.h"
#include "framework/mapview/CPMapView.h"
#include "framework/mapview/record/CPGisRecordCtrl.h"
#include "framework/widgets/BarometerImp.h"
#include "framework/widgets/CPImageItem.h"
#include "framework/widgets/CPMapControlsPanel.h"
#include "framework/widgets/CPMyLineEdit.h"
#include "framework/widgets/CPfrmPopupMenu.h"
#include "gnss/CGPSMan.h"
#include "gnss/CPGpsInfo.h"
#include "mapengine/DispEnv.h"
#include "mapengine/MapDrawer.h"
#include "platform/Text.h"
#include "projectdb/CPProject.h"
#include "tests/app/demo/E2eUser.h"

#include <QComboBox>
#include <QDir>
#include <QDirIterator>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QLabel>
#include <QListView>
#include <QListWidget>
#include <QProcess>
#include <QPushButton>
#include <QRegularExpression>
#include <QScopeGuard>
#include <QStandardPaths>
#include <QTableWidget>
#include <QTest>
#include <QTimer>
#include <QtEndian>

#include <gtest/gtest.h>

#include <fcntl.h>
#include <unistd.h>

#include <cmath>
#include <map>

namespace sondrix::e2e::EndToEndTest_cpp {
namespace {

constexpr int kHomePage = 101;
constexpr int kMapPage = 100;
constexpr int kCollectPage = 102;
constexpr int kPointPage = 103;
constexpr int kLinePage = 104;
constexpr int kSettingsPage = 180;
constexpr int kGnssPage = 182;
constexpr int kCurrentProjectPage = 186;
constexpr int kNewProjectPage = 188;
constexpr int kSelectLibPage = 262;
constexpr int kToolsPage = 240;
constexpr int kTrackListPage = 215;
constexpr int kTrackDataPage = 217;
constexpr int kAttributePage = 255;
constexpr int kMenuValuePage = 256;
constexpr int kPhotoPage = 140;
constexpr int kFixesAveraged = 30;
constexpr int kLineSeconds = 12;
constexpr int kCaptureFixes = 72;
constexpr int kWalkFixes = 15;
constexpr int kAltimeterPage = 243;
// Places of the tools on the tools page.
constexpr int kTrackTool = 3;
constexpr int kAltimeterTool = 4;
constexpr int kBarometerSamples = 40;

const QString kProjectName = QStringLiteral("E2E测试");

QString env(const char* name)
{
    return qEnvironmentVariable(name);
}

bool hasTool(const char* program)
{
    return !QStandardPaths::findExecutable(QString::fromLatin1(program)).isEmpty();
}

// A tool's standard output; the exit code through code.
QString run(const QString& program, const QStringList& arguments, int* code = nullptr)
{
    QProcess process;
    process.setWorkingDirectory(env("SONDRIX_E2E_OUT"));
    process.start(program, arguments);
    if (!process.waitForFinished(-1)) {
        if (code)
            *code = -1;
        return QString();
    }
    if (code)
        *code = process.exitCode();
    return QString::fromUtf8(process.readAllStandardOutput() + process.readAllStandardError());
}

QString sqlite(const QString& db, const QString& sql)
{
    return run(QStringLiteral("sqlite3"), {db, sql}).trimmed();
}

// One replayed fix as the receiver delivered it to the program.
struct Fix
{
    double lat = 0;
    double lon = 0;
};

// The row tapped, as a finger does: a list that scrolls by flicking replays the tap as a click,
// and the program's style opens a row on one click.
void activateRow(QAbstractItemView* view, const QModelIndex& index)
{
    view->scrollTo(index);
    QCoreApplication::processEvents();
    QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, view->visualRect(index).center());
    QCoreApplication::processEvents();
}

class EndToEnd : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_NE(g_MainFrm, nullptr) << "the program did not start";
        ASSERT_TRUE(User::waitForPage(kHomePage)) << "home page not shown";
        doc = g_MainFrm->GetDoc();
        // Watching, not driving: which fixes reached the program, and when a page collected.
        QObject::connect(doc->GetGpsMain(), &CGPSMan::GPSUpdated, doc->GetGpsMain(),
                         [this](const CPGpsInfo& fix) { onFix(fix); });
    }

    void onFix(const CPGpsInfo& fix)
    {
        if (fix.nFixMode != 2 && fix.nFixMode != 3)
            return;
        const Fix f{fix.dLat, fix.dLon};
        seen.append(f);
        auto* point = qobject_cast<CPPtRecorderFrm*>(User::page());
        if (point && point->IsCollecting())
            averaged.append(f);
    }

    // Back, page by page, with each page's own back button.
    void goHome()
    {
        static const char* const names[] = {"returnBtn", "backBtn", "returnpushBtn", "backpushBtn"};
        for (int guard = 0; guard < 8 && User::pageId() != kHomePage; ++guard) {
            CPFormBase* page = User::page();
            QWidget* back = nullptr;
            if (auto* settings = qobject_cast<CPfrmSet*>(page))
                back = settings->backButton();
            else if (auto* collect = qobject_cast<CPGisCollection*>(page))
                back = collect->backButton();
            else if (auto* tools = qobject_cast<CPSondrixTool*>(page))
                back = tools->backButton();
            for (const char* name : names) {
                if (!back)
                    back = User::find<QPushButton>(page, QLatin1String(name));
                if (!back)
                    back = User::find<CPImageItem>(page, QLatin1String(name));
            }
            ASSERT_NE(back, nullptr) << "no back button on page " << User::pageId();
            User::tap(back);
            User::idle(300);
        }
        ASSERT_EQ(User::pageId(), kHomePage);
    }

    void openSettingsRow(int pageIdOfRow)
    {
        ASSERT_EQ(User::pageId(), kHomePage);
        ASSERT_TRUE(User::tap(User::find<CPImageItem>(User::page(), QStringLiteral("settingBtn"))));
        ASSERT_TRUE(User::waitForPage(kSettingsPage));
        auto* settings = qobject_cast<CPfrmSet*>(User::page());
        QListView* view = settings->listView();
        int row = -1;
        for (int r = 0; r < settings->model()->rowCount(); ++r)
            if (settings->model()->PageId(r) == pageIdOfRow)
                row = r;
        ASSERT_GE(row, 0);
        activateRow(view, settings->model()->index(row, 0));
    }

    // From the home page, the tool of that place on the tools page, in the group the page shows
    // or a later one.
    static void openTool(int tool, int pageId)
    {
        ASSERT_TRUE(User::tap(User::find<CPImageItem>(User::page(), QStringLiteral("toolBtn"))));
        ASSERT_TRUE(User::waitForPage(kToolsPage));
        auto* toolPage = qobject_cast<CPSondrixTool*>(User::page());
        CPImageItem* button = toolPage->toolButtons().at(tool);
        for (int guard = 0; guard < 4 && !button->isVisible(); ++guard)
            User::tap(toolPage->upDownButton());
        ASSERT_TRUE(User::tap(button));
        ASSERT_TRUE(User::waitForPage(pageId));
    }

    CPDocument* doc = nullptr;
    User user;
    QList<Fix> seen;
    QList<Fix> averaged;
};

// The annotations of the last map drawing that are text, with what they say.
std::map<QString, MAP_RECT> drawnNames()
{
    std::map<QString, MAP_RECT> names;
    for (int i = 0; i < CMapDrawer::GetAnnoCount(); ++i) {
        const tagAnno& a = *CMapDrawer::GetAnno(i);
        if (a.kind == tagAnno::Text && a.text && a.textLength > 1)
            names[platform::fromGb(QByteArray(a.text, a.textLength - 1))] = a.box;
    }
    return names;
}

// Place names in the map view at its scale: each a box of white halo and darker letters.
void checkNamesDrawn(CPMapView* view, double scale, const QString& grabName)
{
    const QImage grab = view->grab().toImage().convertToFormat(QImage::Format_RGB32);
    grab.save(env("SONDRIX_E2E_OUT") + QLatin1Char('/') + grabName);
    EXPECT_NEAR(view->GetMapEnv()->GetScale(), scale, 1.0);
    const std::map<QString, MAP_RECT> names = drawnNames();
    ASSERT_FALSE(names.empty()) << "no place names on the map at " << scale << " m";
    int shown = 0;
    const QPoint origin = view->paintOrigin();
    for (const auto& [name, box] : names) {
        const QRect r = QRect(QPoint(box.left, box.top), QPoint(box.right, box.bottom))
                            .translated(-origin)
                            .intersected(grab.rect());
        int white = 0, dark = 0;
        for (int y = r.top(); y <= r.bottom(); ++y)
            for (int x = r.left(); x <= r.right(); ++x) {
                const QColor c = grab.pixelColor(x, y);
                white += c.lightness() > 250;
                dark += c.lightness() < 140;
            }
        shown += white > 0 && dark > 0;
    }
    EXPECT_GT(shown, 0) << names.size() << " names, none with letters in the grab";
}

// After some fixes have moved the position, as a user looks at it: names at the opening scale
// and one step closer in.
void checkMapShowsPlaceNames(const std::function<bool()>& fixesArrived)
{
    ASSERT_TRUE(User::tap(qobject_cast<CPMainPage*>(User::page())->mapButton()));
    ASSERT_TRUE(User::waitForPage(kMapPage));
    auto* map = qobject_cast<CPMapPage*>(User::page());
    ASSERT_NE(map, nullptr);
    ASSERT_TRUE(User::waitFor(fixesArrived)) << "no fixes";
    User::idle(1500);
    CPMapView* view = map->mapView();
    ASSERT_NO_FATAL_FAILURE(checkNamesDrawn(view, 20000, QStringLiteral("map-20km.png")));
    ASSERT_TRUE(User::tap(view->controlPanel()->GetZoomInButton()));
    User::idle(1500);
    ASSERT_NO_FATAL_FAILURE(checkNamesDrawn(view, 10000, QStringLiteral("map-10km.png")));
    ASSERT_TRUE(User::tap(map->backButton()));
    ASSERT_TRUE(User::waitForPage(kHomePage));
}

// The latitude and longitude columns of gpsbabel's unicsv output.
QList<Fix> unicsvFixes(const QString& csv)
{
    QList<Fix> fixes;
    const QStringList lines = csv.split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    if (lines.isEmpty())
        return fixes;
    const QStringList head = lines.first().split(QLatin1Char(','));
    const int lat = head.indexOf(QStringLiteral("Latitude"));
    const int lon = head.indexOf(QStringLiteral("Longitude"));
    if (lat < 0 || lon < 0)
        return fixes;
    for (int i = 1; i < lines.size(); ++i) {
        const QStringList f = lines[i].split(QLatin1Char(','));
        fixes.append({f.value(lat).toDouble(), f.value(lon).toDouble()});
    }
    return fixes;
}

// A capture of tests/data/nmea.
QByteArray readCapture(const QString& name)
{
    QFile file(QStringLiteral(SONDRIX_NMEA_DIR "/") + name);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// The positions gpsd reported for a capture (its TPV reports).
QList<Fix> captureReports(const QString& checkName)
{
    static const QRegularExpression tpv(
        QStringLiteral("\"class\":\"TPV\".*\"lat\":(-?[0-9.]+),\"lon\":(-?[0-9.]+)"));
    QList<Fix> fixes;
    for (const QByteArray& line : readCapture(checkName).split('\n')) {
        const auto m = tpv.match(QString::fromUtf8(line));
        if (m.hasMatch())
            fixes.append({m.captured(1).toDouble(), m.captured(2).toDouble()});
    }
    return fixes;
}

// The replayed fixes as gpsbabel reads the replay file (its GPX keeps nine decimals), and those
// of the capture at its start as gpsd reported them.
QList<Fix> replayedFixes(const QString& root)
{
    const QString replay = root + QStringLiteral("/Program Files/app/demo-walk.nmea");
    const QString gpx = run(QStringLiteral("gpsbabel"),
                            {QStringLiteral("-t"), QStringLiteral("-i"), QStringLiteral("nmea"),
                             QStringLiteral("-f"), replay, QStringLiteral("-o"),
                             QStringLiteral("gpx"), QStringLiteral("-F"), QStringLiteral("-")});
    static const QRegularExpression trkpt(
        QStringLiteral("<trkpt lat=\"([-0-9.]+)\" lon=\"([-0-9.]+)\""));
    QList<Fix> fixes;
    for (auto it = trkpt.globalMatch(gpx); it.hasNext();) {
        const auto m = it.next();
        fixes.append({m.captured(1).toDouble(), m.captured(2).toDouble()});
    }
    // gpsbabel passes over the capture's last fix, which its truncated RMC follows: the
    // capture's TPV reports of gpsd list every one.
    fixes += captureReports(QStringLiteral("ublox-8.log.chk"));
    return fixes;
}

// The replayed fix nearest to a position, and how far it lies in degrees.
double nearestReplayed(const QList<Fix>& replayed, double lat, double lon, Fix* nearest = nullptr)
{
    double best = 1e9;
    for (const Fix& f : replayed) {
        const double d = std::max(std::abs(f.lat - lat), std::abs(f.lon - lon));
        if (d < best) {
            best = d;
            if (nearest)
                *nearest = f;
        }
    }
    return best;
}

QStringList filesUnder(const QString& folder, const QString& pattern)
{
    QStringList files;
    QDirIterator it(folder, {pattern}, QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext())
        files.append(it.next());
    files.sort();
    return files;
}

// Every coordinate pair of the WKT geometries ogrinfo lists.
QList<Fix> wktPositions(const QString& ogrinfo, const QString& kind)
{
    QList<Fix> positions;
    static const QRegularExpression pair(QStringLiteral("(-?[0-9.]+) (-?[0-9.]+)"));
    for (const QString& line : ogrinfo.split(QLatin1Char('\n'))) {
        const QString t = line.trimmed();
        if (!t.startsWith(kind))
            continue;
        for (auto it = pair.globalMatch(t); it.hasNext();) {
            const auto m = it.next();
            positions.append({m.captured(2).toDouble(), m.captured(1).toDouble()});
        }
    }
    return positions;
}

TEST_F(EndToEnd, NewUserRecordsAndExports)
{
    QElapsedTimer clock;
    clock.start();
    const QString root = env("SONDRIX_ROOT");
    const QString parent = env("SONDRIX_E2E_PARENT");
    const QString out = env("SONDRIX_E2E_OUT");
    ASSERT_FALSE(root.isEmpty() || parent.isEmpty() || out.isEmpty());
    for (const char* tool : {"ogrinfo", "xmllint", "gpsbabel", "exiftool", "sqlite3"})
        ASSERT_TRUE(hasTool(tool)) << tool << " is installed by scripts/install-deps";

    // The base map: land, the position and place names at the opening scale.
    ASSERT_NO_FATAL_FAILURE(checkMapShowsPlaceNames([this] { return seen.size() >= 8; }));

    // A new project, its name typed on the input page.
    ASSERT_NO_FATAL_FAILURE(openSettingsRow(kCurrentProjectPage));
    if (User::pageId() == kCurrentProjectPage) {
        ASSERT_TRUE(User::tap(qobject_cast<CPCurProSetFrm*>(User::page())->newButton()));
    }
    ASSERT_TRUE(User::waitForPage(kNewProjectPage));
    auto* create = qobject_cast<CPCreateProFrm*>(User::page());
    ASSERT_TRUE(User::tap(create->nameEdit()));
    ASSERT_TRUE(user.typeOnInputPage(
        {QStringLiteral("E2E"), QStringLiteral("ce:测"), QStringLiteral("shi:试")}))
        << user.lastError.toStdString();
    ASSERT_TRUE(User::waitForPage(kNewProjectPage));
    EXPECT_EQ(create->nameEdit()->text(), kProjectName);
    // The demo library taken into the project from the library selection page.
    ASSERT_TRUE(User::tap(create->importLibButton()));
    ASSERT_TRUE(User::waitForPage(kSelectLibPage));
    auto* select = qobject_cast<CPSelectLibFrm*>(User::page());
    QTableWidget* table = select->table();
    int demoRow = -1;
    for (int row = 0; row < table->rowCount(); ++row)
        if (table->item(row, 1) && table->item(row, 1)->text().contains(QStringLiteral("Demo")))
            demoRow = row;
    ASSERT_GE(demoRow, 0);
    const QRect checkCell = table->visualRect(table->model()->index(demoRow, 0));
    QTest::mouseClick(table->viewport(), Qt::LeftButton, {}, checkCell.center());
    if (table->item(demoRow, 0)->checkState() != Qt::Checked) {
        table->setFocus(Qt::MouseFocusReason);
        QTest::keyClick(table, Qt::Key_Space);
    }
    ASSERT_EQ(table->item(demoRow, 0)->checkState(), Qt::Checked);
    ASSERT_TRUE(User::tap(select->okButton()));
    ASSERT_TRUE(User::waitForPage(kNewProjectPage));
    QComboBox* libs = create->libCombo();
    libs->setFocus(Qt::MouseFocusReason);
    for (int guard = 0; guard < libs->count() && !libs->currentText().contains("Demo"); ++guard)
        QTest::keyClick(libs, Qt::Key_Down);
    ASSERT_TRUE(libs->currentText().contains("Demo")) << libs->currentText().toStdString();
    ASSERT_TRUE(User::tap(create->createButton()));
    User::idle(500);
    ASSERT_NO_FATAL_FAILURE(goHome());
    CPProject* project = doc->GetRecordCtrl()->GetCurrentProject();
    ASSERT_NE(project, nullptr);
    ASSERT_EQ(project->GetName(), kProjectName) << user.boxes.join('|').toStdString();

    // A point averaged over the replayed fixes.
    ASSERT_TRUE(User::tap(qobject_cast<CPMainPage*>(User::page())->gisButton()));
    ASSERT_TRUE(User::waitForPage(kCollectPage));
    ASSERT_TRUE(User::tap(qobject_cast<CPGisCollection*>(User::page())->pointButton()));
    ASSERT_TRUE(User::waitForPage(kPointPage));
    auto* point = qobject_cast<CPPtRecorderFrm*>(User::page());
    ASSERT_TRUE(User::waitFor([this] { return !seen.isEmpty(); })) << "no fix";
    ASSERT_TRUE(User::tap(point->startButton()));
    ASSERT_TRUE(point->IsCollecting()) << user.boxes.join('|').toStdString();
    ASSERT_TRUE(User::waitFor([this] { return averaged.size() >= kFixesAveraged; }));
    ASSERT_TRUE(User::tap(point->startButton())); // pause
    ASSERT_FALSE(point->IsCollecting());
    const QList<Fix> meanOf = averaged;

    // Its attributes: a number, Chinese text and a menu value.
    ASSERT_TRUE(User::tap(point->menuButton()));
    ASSERT_TRUE(User::tapMenuEntry(point->popupMenu(),
                                   QCoreApplication::translate("CPPtRecorderFrm", "Property Set")));
    ASSERT_TRUE(User::waitForPage(kAttributePage));
    auto* attributes = qobject_cast<CPfrmProperty*>(User::page());
    auto cellOf = [attributes](const QString& title) -> QWidget* {
        QTableWidget* table = attributes->table();
        for (int row = 0; row < table->rowCount(); ++row)
            if (table->item(row, 0) && table->item(row, 0)->text() == title)
                return table->cellWidget(row, 1);
        return nullptr;
    };
    ASSERT_TRUE(User::tap(cellOf(QStringLiteral("高度 Height"))));
    ASSERT_TRUE(user.typeOnInputPage({QStringLiteral("3.5")})) << user.lastError.toStdString();
    ASSERT_TRUE(User::waitForPage(kAttributePage));
    ASSERT_TRUE(User::tap(cellOf(QStringLiteral("备注 Note"))));
    ASSERT_TRUE(user.typeOnInputPage({QStringLiteral("bei:北"), QStringLiteral("jing:京")}))
        << user.lastError.toStdString();
    ASSERT_TRUE(User::waitForPage(kAttributePage));
    ASSERT_TRUE(User::tap(cellOf(QStringLiteral("材质 Material"))));
    ASSERT_TRUE(User::waitForPage(kMenuValuePage));
    auto* menu = qobject_cast<CPFrmPropertyMenu*>(User::page());
    QComboBox* level = menu->levelCombo(0);
    level->setFocus(Qt::MouseFocusReason);
    for (int guard = 0; guard < level->count() && !level->currentText().contains("Concrete");
         ++guard)
        QTest::keyClick(level, Qt::Key_Down);
    ASSERT_TRUE(User::tap(menu->okButton()));
    ASSERT_TRUE(User::waitForPage(kAttributePage));
    ASSERT_TRUE(User::tap(attributes->returnButton()));
    ASSERT_TRUE(User::waitForPage(kPointPage));

    // A photo from the simulated camera program, then the point saved.
    const int seenBeforePhoto = seen.size();
    ASSERT_TRUE(User::tap(point->photoButton()));
    ASSERT_TRUE(User::waitForPage(kPhotoPage));
    auto* photo = qobject_cast<CPFrmPhotoShow*>(User::page());
    // The camera program under the sanitizers may take long to start on a busy machine.
    ASSERT_TRUE(User::waitFor([photo] {
        return photo->countLabel()->text().startsWith(QLatin1Char('1'));
    })) << photo->photoView()->text().toStdString();
    const QList<Fix> duringPhoto = seen.mid(std::max(seenBeforePhoto - 1, 0));
    ASSERT_TRUE(User::tap(photo->backButton()));
    ASSERT_TRUE(User::waitForPage(kPointPage));
    ASSERT_TRUE(User::tap(point->saveButton()));
    User::idle(500);

    // A line by time.
    ASSERT_EQ(doc->GetSettings().GetGisLineMode(), GisModeTime);
    ASSERT_TRUE(User::tap(point->returnButton()));
    ASSERT_TRUE(User::waitForPage(kCollectPage));
    ASSERT_TRUE(User::tap(qobject_cast<CPGisCollection*>(User::page())->lineButton()));
    ASSERT_TRUE(User::waitForPage(kLinePage));
    auto* line = qobject_cast<CPLnRecorderFrm*>(User::page());
    ASSERT_TRUE(User::tap(line->startButton()));
    ASSERT_TRUE(line->IsCollecting()) << user.boxes.join('|').toStdString();
    User::idle(kLineSeconds * 1000);
    ASSERT_TRUE(User::tap(line->startButton())); // pause
    ASSERT_TRUE(User::tap(line->saveButton()));
    User::idle(500);
    ASSERT_NO_FATAL_FAILURE(goHome());

    // Shapefiles to the card.
    ASSERT_NO_FATAL_FAILURE(openSettingsRow(kCurrentProjectPage));
    ASSERT_TRUE(User::waitForPage(kCurrentProjectPage));
    auto* current = qobject_cast<CPCurProSetFrm*>(User::page());
    ASSERT_TRUE(User::tap(current->menuButton()));
    const int dialogsBefore = user.fileDialogs;
    ASSERT_TRUE(User::tapMenuEntry(current->popupMenu(), CPCurProSetFrm::tr("Export As SHP")));
    ASSERT_TRUE(User::waitFor([&] { return user.fileDialogs > dialogsBefore; }));
    User::idle(2000);
    ASSERT_NO_FATAL_FAILURE(goHome());

    // The track of the walk as GPX. The capture's fixes barely move; the track takes its points
    // from the walk that follows them, which the replay reaches at the capture's own pace.
    ASSERT_TRUE(User::waitFor([this] { return seen.size() >= kCaptureFixes + kWalkFixes; }))
        << seen.size() << " fixes";
    User::idle(2000);
    ASSERT_NO_FATAL_FAILURE(openTool(kTrackTool, kTrackListPage));
    auto* tracks = qobject_cast<CPTrackListFrm*>(User::page());
    ASSERT_GT(tracks->list()->count(), 0);
    activateRow(tracks->list(), tracks->list()->model()->index(0, 0));
    ASSERT_TRUE(User::waitForPage(kTrackDataPage))
        << User::pageId() << " " << user.boxes.join('|').toStdString();
    auto* temp = qobject_cast<CPTrackDataFrm*>(User::page());
    ASSERT_TRUE(temp->isTempTrack());
    ASSERT_TRUE(User::tap(temp->menuButton()));
    ASSERT_TRUE(User::tapMenuEntry(temp->popupMenu(), CPTrackDataFrm::tr("Save As Slice")));
    ASSERT_TRUE(User::waitForPage(kTrackListPage));
    auto* list = tracks->list();
    int slice = -1;
    for (int i = 0; i < list->count(); ++i)
        if (list->item(i)->text().contains(QStringLiteral("-1")))
            slice = i;
    ASSERT_GE(slice, 0);
    activateRow(list, list->model()->index(slice, 0));
    ASSERT_TRUE(User::waitForPage(kTrackDataPage));
    auto* track = qobject_cast<CPTrackDataFrm*>(User::page());
    ASSERT_FALSE(track->isTempTrack());
    ASSERT_TRUE(User::tap(track->menuButton()));
    const int gpxDialogs = user.fileDialogs;
    ASSERT_TRUE(User::tapMenuEntry(track->popupMenu(), CPTrackDataFrm::tr("Save As")));
    ASSERT_TRUE(User::waitFor([&] { return user.fileDialogs > gpxDialogs; }));
    User::idle(1000);
    ASSERT_NO_FATAL_FAILURE(goHome());
    std::printf("e2e: driving took %lld s\n", static_cast<long long>(clock.elapsed() / 1000));

    const QList<Fix> replayed = replayedFixes(root);
    ASSERT_GT(replayed.size(), 100);

    // Shapefiles: a point and a line layer in WGS 84 with .prj and .cpg.
    const QString card = root + QStringLiteral("/Storage Card/") + kProjectName;
    const QStringList shapes = filesUnder(card, QStringLiteral("*.shp"));
    QString pointInfo, lineInfo;
    for (const QString& shp : shapes) {
        const QString base = shp.chopped(4);
        EXPECT_TRUE(QFile::exists(base + QStringLiteral(".prj"))) << base.toStdString();
        EXPECT_TRUE(QFile::exists(base + QStringLiteral(".cpg"))) << base.toStdString();
        int code = 0;
        const QString info = run(QStringLiteral("ogrinfo"), {QStringLiteral("-al"), shp}, &code);
        EXPECT_EQ(code, 0) << info.toStdString();
        if (!info.contains(QStringLiteral("Feature Count: 1")))
            continue;
        EXPECT_TRUE(info.contains(QStringLiteral("WGS 84")) ||
                    info.contains(QStringLiteral("WGS_1984")))
            << info.toStdString();
        if (info.contains(QStringLiteral("Geometry: Point")) ||
            info.contains(QStringLiteral("Geometry: 3D Point")))
            pointInfo = info;
        else if (info.contains(QStringLiteral("Line String")))
            lineInfo = info;
    }
    ASSERT_FALSE(pointInfo.isEmpty()) << shapes.join('|').toStdString();
    ASSERT_FALSE(lineInfo.isEmpty()) << shapes.join('|').toStdString();

    // The point lies at the mean of the fixes it averaged, as gpsbabel reads them.
    ASSERT_GE(meanOf.size(), kFixesAveraged);
    double lat = 0, lon = 0;
    for (const Fix& f : meanOf) {
        Fix r;
        ASSERT_LT(nearestReplayed(replayed, f.lat, f.lon, &r), 1e-7);
        lat += r.lat / meanOf.size();
        lon += r.lon / meanOf.size();
    }
    const QList<Fix> stored = wktPositions(pointInfo, QStringLiteral("POINT"));
    ASSERT_EQ(stored.size(), 1) << pointInfo.toStdString();
    EXPECT_NEAR(stored[0].lat, lat, 1e-6);
    EXPECT_NEAR(stored[0].lon, lon, 1e-6);
    for (const char* value : {"3.5", "北京", "水泥 Concrete"})
        EXPECT_TRUE(pointInfo.contains(QString::fromUtf8(value))) << value << "\n"
                                                                  << pointInfo.toStdString();
    const QList<Fix> vertices = wktPositions(lineInfo, QStringLiteral("LINESTRING"));
    EXPECT_GE(vertices.size(), 2) << lineInfo.toStdString();
    for (const Fix& v : vertices)
        EXPECT_LT(nearestReplayed(replayed, v.lat, v.lon), 1e-7) << v.lat << " " << v.lon;

    // The photo: in the project's image folder, attached to the point, tagged with the fix.
    const QString projectDir = project->GetDirPath();
    const QStringList photos =
        filesUnder(projectDir + QStringLiteral("/images"), QStringLiteral("*.jpg"));
    ASSERT_EQ(photos.size(), 1) << projectDir.toStdString();
    const QString tags =
        run(QStringLiteral("exiftool"),
            {QStringLiteral("-n"), QStringLiteral("-s3"), QStringLiteral("-GPSLatitude"),
             QStringLiteral("-GPSLongitude"), photos[0]});
    const QStringList latLon = tags.split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    ASSERT_EQ(latLon.size(), 2) << tags.toStdString();
    double photoOff = 1e9;
    for (const Fix& f : duringPhoto)
        photoOff = std::min(photoOff, std::max(std::abs(latLon[0].toDouble() - f.lat),
                                               std::abs(latLon[1].toDouble() - f.lon)));
    EXPECT_LT(photoOff, 1e-5) << tags.toStdString();
    const QString db = projectDir + QLatin1Char('/') + project->GetFileName();
    const QString attached = sqlite(
        db, QStringLiteral("select count(*) from Attachment a join Gis_Data g on a.dataId = g.ID "
                           "where g.TYPE = 1 and a.name = '%1'")
                .arg(QFileInfo(photos[0]).fileName()));
    EXPECT_EQ(attached, QStringLiteral("1"));

    // The track as GPX: valid GPX 1.0 whose points are replayed fixes.
    // Exported where the file dialog opened: the card's own folder.
    QStringList gpxFiles = QDir(root + QStringLiteral("/Storage Card"))
                               .entryList({QStringLiteral("*.gpx")}, QDir::Files);
    ASSERT_EQ(gpxFiles.size(), 1);
    gpxFiles[0] = root + QStringLiteral("/Storage Card/") + gpxFiles[0];
    QFile gpx(gpxFiles[0]);
    ASSERT_TRUE(gpx.open(QIODevice::ReadOnly));
    QString text = QString::fromUtf8(gpx.readAll());
    text.remove(QRegularExpression(QStringLiteral("<extensions[^>]*>.*?</extensions>"),
                                   QRegularExpression::DotMatchesEverythingOption));
    const QString stripped = out + QStringLiteral("/stripped.gpx");
    QFile strippedFile(stripped);
    ASSERT_TRUE(strippedFile.open(QIODevice::WriteOnly));
    strippedFile.write(text.toUtf8());
    strippedFile.close();
    int lint = 0;
    const QString lintOut = run(QStringLiteral("xmllint"),
                                {QStringLiteral("--noout"), QStringLiteral("--schema"),
                                 QStringLiteral(SONDRIX_SCHEMA_DIR "/gpx10.xsd"), stripped},
                                &lint);
    EXPECT_EQ(lint, 0) << lintOut.toStdString();
    const QList<Fix> trackPoints = unicsvFixes(
        run(QStringLiteral("gpsbabel"),
            {QStringLiteral("-i"), QStringLiteral("gpx"), QStringLiteral("-f"), gpxFiles[0],
             QStringLiteral("-x"), QStringLiteral("transform,wpt=trk,del"), QStringLiteral("-o"),
             QStringLiteral("unicsv"), QStringLiteral("-F"), QStringLiteral("-")}));
    ASSERT_GE(trackPoints.size(), 2);
    for (const Fix& p : trackPoints)
        EXPECT_LT(nearestReplayed(replayed, p.lat, p.lon), 1e-6) << p.lat << " " << p.lon;

    // Nothing was written beside the device root but fontconfig's cache of the program's fonts,
    // which its fonts.conf keeps in the user's cache folder.
    const QString fontCache = parent + QStringLiteral("/home/.cache/sondrix-fontconfig");
    const QString outside =
        run(QStringLiteral("find"),
            {parent, QStringLiteral("("), QStringLiteral("-path"), root, QStringLiteral("-o"),
             QStringLiteral("-path"), fontCache, QStringLiteral(")"), QStringLiteral("-prune"),
             QStringLiteral("-o"), QStringLiteral("-type"), QStringLiteral("f"),
             QStringLiteral("-print")});
    EXPECT_TRUE(outside.trimmed().isEmpty()) << outside.toStdString();
    std::printf("e2e: whole run %lld s\n", static_cast<long long>(clock.elapsed() / 1000));
}

// The far end of a pseudo-terminal receiver: writes a capture's sentences epoch by epoch at the
// pace of the capture's own times, as the receiver sent them.
class PacedReceiver
{
public:
    PacedReceiver(const QString& farEnd, const QByteArray& capture)
        : m_fd(::open(QFile::encodeName(farEnd).constData(), O_RDWR | O_NOCTTY | O_NONBLOCK))
    {
        for (const QByteArray& raw : capture.split('\n')) {
            const QByteArray line = raw.trimmed();
            if (!line.startsWith('$'))
                continue;
            const int second = timeOf(line);
            if (m_epochs.isEmpty() || (second >= 0 && second != m_epochs.last().second))
                m_epochs.append(Epoch{second < 0 ? 0 : second, {}});
            m_epochs.last().bytes += line + "\r\n";
        }
        QObject::connect(&m_timer, &QTimer::timeout, [this] { writeDue(); });
    }
    ~PacedReceiver()
    {
        if (m_fd >= 0)
            ::close(m_fd);
    }
    PacedReceiver(const PacedReceiver&) = delete;
    PacedReceiver& operator=(const PacedReceiver&) = delete;

    bool isOpen() const { return m_fd >= 0; }
    int epochs() const { return static_cast<int>(m_epochs.size()); }
    void start()
    {
        m_clock.start();
        m_timer.start(50);
    }
    bool done() const { return m_next >= m_epochs.size(); }

private:
    struct Epoch
    {
        int second = 0;
        QByteArray bytes;
    };
    // Seconds of the day of a timed sentence ("$..GGA,hhmmss..."), or -1.
    static int timeOf(const QByteArray& line)
    {
        if (line.size() < 13 || (line.mid(3, 3) != "GGA" && line.mid(3, 3) != "RMC"))
            return -1;
        const QByteArray t = line.mid(7, 6);
        return t.left(2).toInt() * 3600 + t.mid(2, 2).toInt() * 60 + t.mid(4, 2).toInt();
    }
    void writeDue()
    {
        while (!done() &&
               (m_epochs[m_next].second - m_epochs.first().second) * 1000LL <= m_clock.elapsed()) {
            const QByteArray& bytes = m_epochs[m_next++].bytes;
            qsizetype written = 0;
            while (written < bytes.size()) {
                const ssize_t n =
                    ::write(m_fd, bytes.constData() + written, size_t(bytes.size() - written));
                if (n <= 0)
                    break;
                written += n;
            }
        }
        if (done())
            m_timer.stop();
    }

    int m_fd;
    QList<Epoch> m_epochs;
    qsizetype m_next = 0;
    QTimer m_timer;
    QElapsedTimer m_clock;
};

// A position record's longitude and latitude: the first two little-endian doubles.
Fix storedPosition(const QString& hex)
{
    const QByteArray bytes = QByteArray::fromHex(hex.toLatin1());
    if (bytes.size() < 16)
        return {};
    return {qFromLittleEndian<double>(bytes.constData() + 8),
            qFromLittleEndian<double>(bytes.constData())};
}

// A surveyor plugs a receiver in while the demo replays its walk: the receiver (a pseudo-terminal
// fed with a real capture at the capture's own pace) appears in the GNSS page's port list without
// leaving the page, is chosen there, and the point recorded next is made of its fixes.
TEST_F(EndToEnd, ReceiverOnASerialPortReplacesTheReplay)
{
    const QString root = env("SONDRIX_ROOT");
    const QString out = env("SONDRIX_E2E_OUT");
    ASSERT_FALSE(root.isEmpty() || out.isEmpty());
    for (const char* tool : {"socat", "sqlite3"})
        ASSERT_TRUE(hasTool(tool)) << tool << " is installed by scripts/install-deps";
    const QString devices = root + QStringLiteral("/devices");
    QProcess socat;
    socat.start(QStringLiteral("socat"),
                {QStringLiteral("pty,raw,echo=0,link=") + devices + QStringLiteral("/usb-gnss"),
                 QStringLiteral("pty,raw,echo=0,link=") + out + QStringLiteral("/far-end")});
    ASSERT_TRUE(socat.waitForStarted(-1));
    const auto stopSocat = qScopeGuard([&socat] {
        socat.terminate();
        if (!socat.waitForFinished(3000))
            socat.kill();
    });
    ASSERT_TRUE(User::waitFor([&] {
        return QFileInfo::exists(devices + QStringLiteral("/usb-gnss")) &&
               QFileInfo::exists(out + QStringLiteral("/far-end"));
    }));
    ASSERT_TRUE(User::waitFor([this] { return seen.size() >= 3; })) << "no replayed fix";

    ASSERT_NO_FATAL_FAILURE(openSettingsRow(kGnssPage));
    ASSERT_TRUE(User::waitForPage(kGnssPage));
    auto* ports = User::find<QComboBox>(User::page(), QStringLiteral("portName"));
    auto* prompt = User::find<QLabel>(User::page(), QStringLiteral("promptLabel"));
    ASSERT_NE(ports, nullptr);
    ASSERT_NE(prompt, nullptr);
    // The replay's entry: the word, and as much of the file's name as the field holds.
    const QString replayWord = CPfrmSetGpsCom::tr("Replay %1").arg(QString()).trimmed();
    EXPECT_TRUE(ports->currentText().startsWith(replayWord) &&
                ports->currentText().endsWith(QStringLiteral(".nmea")))
        << ports->currentText().toStdString();

    // Plugged in while the page shows.
    QFile list(devices + QStringLiteral("/serial-ports"));
    ASSERT_TRUE(list.open(QIODevice::WriteOnly));
    list.write("COM31: usb-gnss\n");
    list.close();
    ASSERT_TRUE(User::waitFor([&] { return ports->findText(QStringLiteral("COM31:")) >= 0; }))
        << "the port list did not follow";
    PacedReceiver receiver(out + QStringLiteral("/far-end"),
                           readCapture(QStringLiteral("bu353s4.log")));
    ASSERT_TRUE(receiver.isOpen());
    ports->setFocus(Qt::MouseFocusReason);
    const int wanted = ports->findText(QStringLiteral("COM31:"));
    for (int guard = 0; guard < ports->count() && ports->currentIndex() != wanted; ++guard)
        QTest::keyClick(ports, ports->currentIndex() < wanted ? Qt::Key_Down : Qt::Key_Up);
    ASSERT_EQ(ports->currentText(), QStringLiteral("COM31:"));
    EXPECT_EQ(prompt->text(), CPfrmSetGpsCom::tr("Already opened GPS"));
    EXPECT_FALSE(doc->GetSettings().GetGPSIsDiskFile());
    seen.clear();
    receiver.start();
    ASSERT_TRUE(User::waitFor([this] { return !seen.isEmpty(); }))
        << "no fix from the serial receiver";
    ASSERT_NO_FATAL_FAILURE(goHome());

    // A point averaged over the receiver's fixes.
    ASSERT_TRUE(User::tap(qobject_cast<CPMainPage*>(User::page())->gisButton()));
    ASSERT_TRUE(User::waitForPage(kCollectPage));
    ASSERT_TRUE(User::tap(qobject_cast<CPGisCollection*>(User::page())->pointButton()));
    ASSERT_TRUE(User::waitForPage(kPointPage));
    auto* point = qobject_cast<CPPtRecorderFrm*>(User::page());
    averaged.clear();
    ASSERT_TRUE(User::waitFor([this] { return doc->GetGpsMain()->IsGPSNormal(); }))
        << "the receiver has no fix";
    ASSERT_TRUE(User::tap(point->startButton()));
    ASSERT_TRUE(point->IsCollecting()) << user.boxes.join('|').toStdString();
    constexpr int kSerialFixes = 5;
    ASSERT_TRUE(User::waitFor([this] { return averaged.size() >= kSerialFixes; }))
        << averaged.size() << " fixes averaged of " << receiver.epochs();
    ASSERT_TRUE(User::tap(point->startButton())); // pause
    const QList<Fix> meanOf = averaged;
    ASSERT_TRUE(User::tap(point->saveButton()));
    User::idle(500);
    ASSERT_NO_FATAL_FAILURE(goHome());

    // The fixes are the capture's as gpsd decodes them, far from the replay's walk, and the
    // stored point lies at their mean.
    const QList<Fix> capture = captureReports(QStringLiteral("bu353s4.log.chk"));
    ASSERT_FALSE(capture.isEmpty());
    double lat = 0;
    double lon = 0;
    for (const Fix& f : meanOf) {
        EXPECT_LT(nearestReplayed(capture, f.lat, f.lon), 1e-6) << f.lat << " " << f.lon;
        lat += f.lat / meanOf.size();
        lon += f.lon / meanOf.size();
    }
    CPProject* project = doc->GetRecordCtrl()->GetCurrentProject();
    ASSERT_NE(project, nullptr);
    const QString db = project->GetDirPath() + QLatin1Char('/') + project->GetFileName();
    const Fix stored = storedPosition(
        sqlite(db, QStringLiteral("select hex(GEOMETRY) from Geometry where Gis_Data_ID = "
                                  "(select max(ID) from Gis_Data where TYPE = 1 and STATE = 0)")));
    EXPECT_NEAR(stored.lat, lat, 1e-6) << meanOf.size() << " fixes";
    EXPECT_NEAR(stored.lon, lon, 1e-6);
}

// The demo's barometer records from the start: the altimeter opened from the tools page a little
// later draws the stored samples as its curve.
TEST_F(EndToEnd, AltimeterDrawsTheRecordedSamples)
{
    ASSERT_TRUE(hasTool("sqlite3")) << "sqlite3 is installed by scripts/install-deps";
    const QString store = env("SONDRIX_ROOT") + QStringLiteral("/Program Files/app/barometer.db");
    const auto stored = [&store] {
        return sqlite(store, QStringLiteral("select count(*) from barometer")).toInt();
    };
    ASSERT_TRUE(User::waitFor([&] { return stored() >= kBarometerSamples; }))
        << stored() << " samples stored";

    ASSERT_NO_FATAL_FAILURE(openTool(kAltimeterTool, kAltimeterPage));
    User::idle(1500);
    auto* altimeter = qobject_cast<frmAltimeter*>(User::page());
    ASSERT_NE(altimeter, nullptr);
    EXPECT_GE(altimeter->chartHost()->chart()->loadedCount(), kBarometerSamples / 2);
    const QImage chart =
        altimeter->chartHost()->grab().toImage().convertToFormat(QImage::Format_RGB32);
    chart.save(env("SONDRIX_E2E_OUT") + QStringLiteral("/altimeter.png"));
    // The curve's green, as the 16-bit screen keeps it.
    int curve = 0;
    for (int y = 0; y < chart.height(); ++y)
        for (int x = 0; x < chart.width(); ++x) {
            const QColor c = chart.pixelColor(x, y);
            curve += c.red() < 16 && c.blue() < 16 && std::abs(c.green() - 128) < 8;
        }
    EXPECT_GT(curve, kBarometerSamples) << "no curve drawn";
}

} // namespace
} // namespace sondrix::e2e::EndToEndTest_cpp
