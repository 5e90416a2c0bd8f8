// A feature not yet saved, running or paused, across every page that can end or move the current
// project or its library: the question each page asks, and what the project keeps after the
// user's answer. The recorders are the record controller's own, fed fixes through the receiver
// manager; the pages are the program's, pressed through the page harness.

#include "app/collect/CPLnRecorderFrm.h"
#include "app/collect/CPPgRecorderFrm.h"
#include "app/projects/CPCreateProFrm.h"
#include "app/projects/CPCurProSetFrm.h"
#include "app/projects/CPProjectListFrm.h"
#include "app/projects/CPSelectLibFrm.h"
#include "app/shell/CPMainPage.h"
#include "app/shell/PageRegistry.h"
#include "featurelib/FeatureStyles.h"
#include "framework/core/CPDocument.h"
#include "framework/core/CPMainFrame.h"
#include "framework/core/frameGlobal.h"
#include "framework/mapview/record/CPGisRecordCtrl.h"
#include "framework/mapview/record/CPLineRecorder.h"
#include "framework/mapview/record/CPPointRecorder.h"
#include "framework/mapview/record/CPPolygonRecorder.h"
#include "framework/widgets/CPImageItem.h"
#include "framework/widgets/CPMyLineEdit.h"
#include "framework/widgets/CPfrmPopupMenu.h"
#include "gnss/CGPSMan.h"
#include "projectdb/CPProject.h"
#include "projectdb/CPProjectMgr.h"
#include "projectdb/ListRecords.h"
#include "tests/app/projects/ProjectPagesFixture.h"
#include "tests/support/PositionRecordDecoder.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QFileInfo>
#include <QLabel>
#include <QPushButton>
#include <QRegularExpression>
#include <QTableWidget>
#include <QTest>
#include <QTreeWidget>

#include <cmath>
#include <ctime>
#include <tuple>

namespace UnsavedFeatureTest_cpp {

using namespace sondrix::test;

namespace {

// Where the user leaves or changes what the feature belongs to.
enum class Entry
{
    Exit,
    SwitchProject,
    NewProject,
    DeleteLibrary,
    UpdateLibrary,
    // The same two, answered Cancel.
    SwitchProjectCancelled,
    NewProjectCancelled
};

// What the recorders hold when the user gets there.
enum class Held
{
    Nothing,
    RunningLine,
    PausedPoint,
    PausedLine,
    PausedArea,
    PausedLineAndArea // an area paused, then a line: the line is the feature followed
};

// What the user does in the project the entry led to, before going back to the first one.
enum class There
{
    Nothing,
    Collects, // the same kind of feature, paused
    // Opens the line and area pages, records a line and an area on them and pauses both; back
    // in the first project it opens them again.
    RecordsOnPages
};

const char* const kExitPlain = "Are You Sure To Exit Collection Terminal?";
const char* const kExitCollecting =
    "The feature being collected stays in its project, paused.\n\nExit Application?";
// The questions say what becomes of the feature, and nothing that does not happen.
const char* const kChanging = "The feature being collected stays in this project, paused.\n\n"
                              "Change project?";
const char* const kCreating = "The feature being collected stays in this project, paused.\n\n"
                              "Create the new project?";
const char* const kChangingZh = "正在采集的要素将暂停并保留在本项目中。\n\n确定切换项目吗？";
const char* const kCreatingZh = "正在采集的要素将暂停并保留在本项目中。\n\n确定新建项目吗？";
const char* const kDeleteAsk = "Delete feature library will delete the associated data "
                               "acquisition, are you sure you want to delete?";
const char* const kDeleteRefused = "Recording,Can not delete lib!";
const char* const kUpdateAsk = "update feature library may delete the associated data "
                               "acquisition, are you sure you want to update?";
const char* const kUpdateRefused = "Recording,Can not update lib!";

// Vertices fed to a line or area; a point averages a few fixes into its one position.
constexpr int kVertices = 20;
// Vertices of the area paused before the line, fed first: two make a perimeter there and back.
constexpr int kAreaVertices = 2;
constexpr int kPointFixes = 5;
// Fixes taken in the project the entry led to start here, north of everything taken in A.
constexpr int kThereStep = 100;

// The boxes the page shows and the answer the user gives to the first (null: its first
// button).
struct Expected
{
    QStringList boxes;
    QString answer;
};

Expected expectedFor(Entry entry, Held held)
{
    const bool holds = held != Held::Nothing;
    switch (entry) {
    case Entry::Exit:
        return {{holds ? kExitCollecting : kExitPlain}, QStringLiteral("Cancel")};
    case Entry::SwitchProject:
        // Nothing unsaved: nothing to ask.
        return holds ? Expected{{kChanging}, QStringLiteral("OK")} : Expected{};
    case Entry::NewProject:
        return holds ? Expected{{kCreating}, QStringLiteral("OK")} : Expected{};
    case Entry::DeleteLibrary:
        if (holds)
            return {{kDeleteRefused}, QString()};
        return {{kDeleteAsk}, QStringLiteral("OK")};
    case Entry::UpdateLibrary:
        if (holds)
            return {{kUpdateRefused}, QString()};
        return {{kUpdateAsk, QStringLiteral("Update Success!")}, QStringLiteral("OK")};
    case Entry::SwitchProjectCancelled:
        return holds ? Expected{{kChanging}, QStringLiteral("Cancel")} : Expected{};
    case Entry::NewProjectCancelled:
        return holds ? Expected{{kCreating}, QStringLiteral("Cancel")} : Expected{};
    }
    return {};
}

// Metres along a meridian between two latitudes: one arc minute is 1852 m on the program's
// sphere.
double meridianMetres(double fromLat, double toLat)
{
    return std::abs(toLat - fromLat) * 60.0 * 1852.0;
}

// The number a length or area text begins with.
double shownNumber(const QLabel* text)
{
    static const QRegularExpression number(QStringLiteral("^-?[0-9]+(\\.[0-9]+)?"));
    return number.match(text->text()).captured(0).toDouble();
}

// A valid 3D fix, about 11 m north of the previous one for each step.
CPGpsInfo fixAt(int step)
{
    CPGpsInfo fix;
    fix.nQuality = 1;
    fix.nFixMode = 3;
    fix.dLat = 30.5 + step * 1e-4;
    fix.dLon = 114.3;
    fix.dAltitude = 40;
    fix.dHeight = 40;
    fix.dPdop = 1.5;
    fix.tmUtc.tm_year = 126;
    fix.tmUtc.tm_mon = 4;
    fix.tmUtc.tm_mday = 1;
    fix.tmUtc.tm_hour = 8;
    fix.tmUtc.tm_sec = step;
    timegm(&fix.tmUtc);
    return fix;
}

using Cell = std::tuple<Entry, Held, There>;

// Projects "B" and "A" with the library "Roads", "A" current, on a screen of that size.
class ProjectsWithRoads : public testing::Test
{
protected:
    void StartOn(QSize screen)
    {
        HarnessOptions options;
        options.screen = screen;
        m_harness = std::make_unique<PageHarness>(options);
        m_harness->registerPage(101, [] { return new CPMainPage(); });
        m_harness->registerPage(104, [] { return new CPLnRecorderFrm(); });
        m_harness->registerPage(105, [] { return new CPPgRecorderFrm(); });
        for (int id : {186, 187, 188, 262})
            m_harness->registerPage(id, factoryOf(id));
        m_harness->registerTestPage(189);
        m_harness->registerTestPage(232);
        m_harness->start(101);
        waitIdle();
        doc().setLanguageType(LanguageEnglish);
        PageRegistry::ConnectRecordController();
        CPMainPage::SetExitFun([](int) {});
        m_user = std::make_unique<UserAtTheDevice>(m_harness->frame());

        CPAppSettings& settings = doc().GetSettings();
        settings.SetGisLineMode(GisModeDistance);
        settings.SetGisPolyMode(GisModeDistance);
        settings.SetGisDisPara(2.0);
        MakeProjectsWithRoads();
    }

    void TearDown() override
    {
        m_user.reset();
        CPMainPage::SetExitFun(nullptr);
        PageRegistry::SetRecordingQuery(nullptr);
        CPGisRecorder::SetSendPicToShowCallFun(nullptr);
        CPGisRecorder::threadBelong = ThreadBelongNone;
        m_harness.reset();
    }

    CPDocument& doc() { return m_harness->document(); }
    CPGisRecordCtrl& ctrl() { return *doc().GetRecordCtrl(); }
    CPMainFrame& frame() { return m_harness->frame(); }
    void waitIdle()
    {
        PageHarness::waitFor([this] { return !frame().IsSwitching(); });
    }
    CPFormBase* open(int id)
    {
        frame().SwitchToView(id, CPPageMgr::NoEffect, false);
        waitIdle();
        return frame().GetCurrentView();
    }
    QString currentProjectName() { return ctrl().GetCurrentProject()->GetName(); }

    // "B" and then "A", both with the library "Roads" (a point, a line and an area type); "A"
    // is current with Roads as its current library.
    void MakeProjectsWithRoads()
    {
        cpFeatureLibMgr& database = doc().GetFeatureLibMgr();
        int roads = 0;
        ASSERT_TRUE(database.createLib(QStringLiteral("Roads"), roads));
        int featureId = 0;
        FeaturePoint well;
        ASSERT_TRUE(database.insertPtFeature(well, QStringLiteral("Well"), roads, featureId));
        FeatureLine road;
        ASSERT_TRUE(database.insertLineFeature(road, QStringLiteral("Road"), roads, featureId));
        FeatureArea field;
        ASSERT_TRUE(database.insertPolygnFeature(field, QStringLiteral("Field"), roads, featureId));
        QVector<FeatureLibList> libs{database.GetAllFeatureLib().last()};
        for (const QString& name : {QStringLiteral("B"), QStringLiteral("A")}) {
            CPProject* project = ctrl().CreateProject(name, QString(), {}, false);
            ASSERT_NE(project, nullptr);
            ASSERT_TRUE(project->ImportLib(libs));
        }
        m_projectA = ctrl().GetCurrentProject();
        m_dbA = m_projectA->GetDbFullPath();
        int roadsInA = 0;
        ASSERT_TRUE(m_projectA->GetLibMgr().GetLibIdByName(roadsInA, QStringLiteral("Roads")));
        ctrl().SetCurLibID(roadsInA);
    }

    void feed(int from, int count)
    {
        for (int step = from; step < from + count; ++step)
            doc().GetGpsMain()->OnGpsRefresh(fixAt(step));
        QCoreApplication::processEvents();
    }

    // A line or area named so, collected from the fixes of count steps from the first (none of
    // them written yet), paused or left running.
    CPGisRecorder* HoldVertices(CPVertexRecorder* recorder, CPGpsLine& object, const QString& name,
                                bool pause, int first = 1, int count = kVertices)
    {
        object.m_name = name;
        EXPECT_EQ(recorder->Start(), ERR_THREAD_OK);
        feed(first, count);
        EXPECT_EQ(object.m_count, count);
        EXPECT_EQ(recorder->PendingVertices(), count) << "no block of 50 written yet";
        if (pause) {
            EXPECT_TRUE(recorder->Stop());
        }
        m_name = name;
        m_object = &object;
        m_dataId = object.m_id;
        m_lastLat = fixAt(first + count - 1).dLat;
        m_kept = count;
        return recorder;
    }

    // Brings the recorders into the column's state; the recorder that holds the feature, or
    // null.
    CPGisRecorder* Hold(Held held)
    {
        feed(0, 1);
        switch (held) {
        case Held::Nothing:
            return nullptr;
        case Held::PausedPoint: {
            CPPointRecorder* point = ctrl().GetPointRecorder();
            point->GetPoint().m_name = QStringLiteral("Well9");
            EXPECT_EQ(point->Start(), ERR_THREAD_OK);
            feed(1, kPointFixes);
            EXPECT_TRUE(point->Stop());
            QCoreApplication::processEvents();
            m_name = QStringLiteral("Well9");
            m_dataId = point->GetPoint().m_id;
            m_lastLat = point->GetPoint().m_pos.dLat;
            m_kept = 1;
            return point;
        }
        case Held::RunningLine:
            return HoldVertices(ctrl().GetLineRecorder(), ctrl().GetLineRecorder()->GetLine(),
                                QStringLiteral("Road7"), false);
        case Held::PausedLine:
            return HoldVertices(ctrl().GetLineRecorder(), ctrl().GetLineRecorder()->GetLine(),
                                QStringLiteral("Road7"), true);
        case Held::PausedArea:
            return HoldVertices(ctrl().GetPolygonRecorder(),
                                ctrl().GetPolygonRecorder()->GetPolygon(), QStringLiteral("Field3"),
                                true);
        case Held::PausedLineAndArea:
            HoldVertices(ctrl().GetPolygonRecorder(), ctrl().GetPolygonRecorder()->GetPolygon(),
                         QStringLiteral("Field3"), true, 1, kAreaVertices);
            m_areaId = m_dataId;
            return HoldVertices(ctrl().GetLineRecorder(), ctrl().GetLineRecorder()->GetLine(),
                                QStringLiteral("Road7"), true, kAreaVertices + 1, kVertices);
        }
        return nullptr;
    }

    // Presses through the entry's page what the user presses; the answers come from m_user.
    void Enter(Entry entry)
    {
        switch (entry) {
        case Entry::Exit: {
            CPFormBase* home = open(101);
            ASSERT_NE(home, nullptr);
            auto* exit = home->findChild<CPImageItem*>(QStringLiteral("exitBtn"));
            ASSERT_NE(exit, nullptr);
            QTest::mouseClick(exit, Qt::LeftButton);
            break;
        }
        case Entry::SwitchProject:
        case Entry::SwitchProjectCancelled:
            OpenProjectFromList(QStringLiteral("B"));
            break;
        case Entry::NewProject:
        case Entry::NewProjectCancelled: {
            auto* page = qobject_cast<CPCreateProFrm*>(open(188));
            ASSERT_NE(page, nullptr);
            page->nameEdit()->setText(QStringLiteral("C"));
            QTest::mouseClick(page->createButton(), Qt::LeftButton);
            break;
        }
        case Entry::DeleteLibrary:
        case Entry::UpdateLibrary:
            ActOnRoads(entry == Entry::DeleteLibrary ? CPSelectLibFrm::ActionDelete
                                                     : CPSelectLibFrm::ActionUpdate);
            break;
        }
        waitIdle();
    }

    void OpenProjectFromList(const QString& name)
    {
        auto* current = qobject_cast<CPCurProSetFrm*>(open(186));
        ASSERT_NE(current, nullptr);
        QTest::mouseClick(current->menuButton(), Qt::LeftButton);
        emit current->popupMenu()->MenuClicked(0);
        waitIdle();
        auto* list = qobject_cast<CPProjectListFrm*>(frame().GetCurrentView());
        ASSERT_NE(list, nullptr);
        const QList<QTreeWidgetItem*> rows = list->tree()->findItems(name, Qt::MatchExactly);
        ASSERT_EQ(rows.size(), 1);
        list->tree()->setCurrentItem(rows.first());
        QTest::mouseClick(list->openButton(), Qt::LeftButton);
    }

    void ActOnRoads(int action)
    {
        auto* current = qobject_cast<CPCurProSetFrm*>(open(186));
        ASSERT_NE(current, nullptr);
        QTest::mouseClick(current->editLibButton(), Qt::LeftButton);
        waitIdle();
        auto* select = qobject_cast<CPSelectLibFrm*>(frame().GetCurrentView());
        ASSERT_NE(select, nullptr);
        select->actionCombo()->setCurrentIndex(action);
        const QVector<FeatureLibList>& candidates =
            action == CPSelectLibFrm::ActionDelete ? select->deleteLibs() : select->updateLibs();
        ASSERT_EQ(candidates.size(), 1);
        ASSERT_EQ(candidates.first().name, QStringLiteral("Roads"));
        QTableWidget* table = select->table();
        QTableWidgetItem* roads = table->item(0, 0);
        ASSERT_NE(roads, nullptr);
        roads->setCheckState(Qt::Checked);
        emit table->clicked(table->model()->index(0, 0));
        QTest::mouseClick(select->okButton(), Qt::LeftButton);
    }

    // Vertices stored for the row in a project's database (A's unless named), read by sqlite3.
    int storedVertices(int dataId, const QString& database = QString())
    {
        return sqlite(database.isEmpty() ? m_dbA : database,
                      QStringLiteral("select coalesce(sum(PT_COUNT), 0) from Geometry "
                                     "where Gis_Data_ID = %1;")
                          .arg(dataId))
            .toInt();
    }

    // In the project the entry led to, the user starts a feature of the kind held, takes a few
    // fixes and pauses; its row there and the vertices it holds.
    std::pair<int, int> CollectThere(CPGisRecorder* recorder)
    {
        EXPECT_EQ(recorder->Start(), ERR_THREAD_OK);
        if (auto* point = dynamic_cast<CPPointRecorder*>(recorder)) {
            feed(kThereStep, kPointFixes);
            EXPECT_TRUE(recorder->Stop());
            QCoreApplication::processEvents();
            return {point->GetPoint().m_id, 1};
        }
        constexpr int kThere = 7;
        feed(kThereStep, kThere);
        EXPECT_TRUE(recorder->Stop());
        EXPECT_EQ(m_object->m_count, kThere) << "a new feature, not the one left behind";
        // Written as it stands when the user leaves the project.
        return {m_object->m_id, kThere};
    }

    // Latitude of the row's last stored position in project A (0 without one).
    double lastStoredLat(int dataId)
    {
        const QStringList blocks =
            sqlite(m_dbA, QStringLiteral("select hex(Geometry) from Geometry where "
                                         "Gis_Data_ID = %1 order by ID;")
                              .arg(dataId))
                .split(QLatin1Char('\n'), Qt::SkipEmptyParts);
        if (blocks.isEmpty())
            return 0;
        const auto positions = decodePositions(QByteArray::fromHex(blocks.last().toLatin1()));
        return positions && !positions->isEmpty() ? positions->last().lat : 0;
    }

    // Latitudes of every stored position at or north of the latitude, in row order.
    QList<double> storedLatitudes(const QString& database, double from)
    {
        const QStringList blocks =
            sqlite(database, QStringLiteral("select hex(Geometry) from Geometry order by ID;"))
                .split(QLatin1Char('\n'), Qt::SkipEmptyParts);
        QList<double> latitudes;
        for (const QString& block : blocks) {
            const auto positions = decodePositions(QByteArray::fromHex(block.toLatin1()));
            if (!positions)
                continue;
            for (const DecodedPosition& position : *positions) {
                if (position.lat >= from - 1e-9)
                    latitudes << position.lat;
            }
        }
        return latitudes;
    }

    // Latitudes of a row's stored positions in a project's database, in row order.
    QList<double> rowLatitudes(const QString& database, int dataId)
    {
        const QStringList blocks =
            sqlite(database, QStringLiteral("select hex(Geometry) from Geometry where "
                                            "Gis_Data_ID = %1 order by ID;")
                                 .arg(dataId))
                .split(QLatin1Char('\n'), Qt::SkipEmptyParts);
        QList<double> latitudes;
        for (const QString& block : blocks) {
            const auto positions = decodePositions(QByteArray::fromHex(block.toLatin1()));
            if (!positions)
                continue;
            for (const DecodedPosition& position : *positions)
                latitudes << position.lat;
        }
        return latitudes;
    }

    // The line and area pages, opened as the user opens them, show what the line and area being
    // collected hold in the project's database: their vertex count, the line's length and the
    // area's perimeter (each a run north along one meridian, the area closed back to its
    // first vertex). Each page's grab is kept under the stage's name.
    void ExpectPagesShowStored(const QString& database, const QString& stage)
    {
        const QList<double> line = rowLatitudes(database, ctrl().GetLineRecorder()->GetLine().m_id);
        auto* linePage = qobject_cast<CPLnRecorderFrm*>(open(104));
        ASSERT_NE(linePage, nullptr);
        EXPECT_EQ(linePage->countText()->text(), QString::number(line.size()));
        const double length = line.isEmpty() ? 0 : meridianMetres(line.first(), line.last());
        EXPECT_NEAR(shownNumber(linePage->lengthText()), length, 0.002)
            << linePage->lengthText()->text().toStdString();
        m_harness->savePng(m_harness->grab(), QStringLiteral("switch-line-") + stage);

        const QList<double> area =
            rowLatitudes(database, ctrl().GetPolygonRecorder()->GetPolygon().m_id);
        auto* areaPage = qobject_cast<CPPgRecorderFrm*>(open(105));
        ASSERT_NE(areaPage, nullptr);
        EXPECT_EQ(areaPage->countText()->text(), QString::number(area.size()));
        const double perimeter = area.isEmpty() ? 0 : 2 * meridianMetres(area.first(), area.last());
        EXPECT_NEAR(shownNumber(areaPage->perimeterText()), perimeter, 0.002)
            << areaPage->perimeterText()->text().toStdString();
        if (area.isEmpty()) {
            EXPECT_EQ(areaPage->areaText()->text(), frameGlobal::GetStrForArea(0));
        }
        m_harness->savePng(m_harness->grab(), QStringLiteral("switch-area-") + stage);
    }

    // In the project the entry led to, the user records an area and then a line with the start
    // button of their pages and pauses each; the line's row there and its vertices.
    std::pair<int, int> RecordOnPages()
    {
        constexpr int kAreaThere = 4;
        constexpr int kLineThere = 7;
        auto* areaPage = qobject_cast<CPPgRecorderFrm*>(open(105));
        EXPECT_NE(areaPage, nullptr);
        if (!areaPage)
            return {0, 0};
        QTest::mouseClick(areaPage->startButton(), Qt::LeftButton);
        feed(kThereStep, kAreaThere);
        QTest::mouseClick(areaPage->startButton(), Qt::LeftButton);
        EXPECT_EQ(areaPage->countText()->text(), QString::number(kAreaThere));
        auto* linePage = qobject_cast<CPLnRecorderFrm*>(open(104));
        EXPECT_NE(linePage, nullptr);
        if (!linePage)
            return {0, 0};
        QTest::mouseClick(linePage->startButton(), Qt::LeftButton);
        feed(kThereStep + kAreaThere, kLineThere);
        QTest::mouseClick(linePage->startButton(), Qt::LeftButton);
        EXPECT_EQ(linePage->countText()->text(), QString::number(kLineThere));
        EXPECT_FALSE(linePage->IsCollecting());
        return {ctrl().GetLineRecorder()->GetLine().m_id, kLineThere};
    }

    // Everything a project keeps, as sqlite3 dumps it.
    static QString dump(const QString& database)
    {
        return sqlite(database, QStringLiteral(".dump"));
    }

    bool roadsInProjectA()
    {
        return sqlite(m_dbA, QStringLiteral("select count(*) from LIB where NAME = 'Roads';")) ==
               QStringLiteral("1");
    }

    std::unique_ptr<PageHarness> m_harness;
    std::unique_ptr<UserAtTheDevice> m_user;
    CPProject* m_projectA = nullptr;
    QString m_dbA;
    QString m_name;
    int m_dataId = 0;
    int m_kept = 0;
    double m_lastLat = 0;
    // The line or area held (its recorder's own object).
    CPGpsLine* m_object = nullptr;
    // The area paused before the line, when both are held.
    int m_areaId = 0;
};

class UnsavedFeatureTest : public ProjectsWithRoads, public testing::WithParamInterface<Cell>
{
protected:
    void SetUp() override { StartOn(QSize(240, 320)); }
};

TEST_P(UnsavedFeatureTest, AsksAndKeepsWhatTheUserDidNotDrop)
{
    ASSERT_TRUE(toolPresent(QStringLiteral("sqlite3")));
    const auto [entry, held, there] = GetParam();
    const Expected expected = expectedFor(entry, held);
    ASSERT_TRUE(roadsInProjectA());
    CPGisRecorder* recorder = Hold(held);

    const bool cancelled =
        entry == Entry::SwitchProjectCancelled || entry == Entry::NewProjectCancelled;
    CPProject* projectB = CPProjectMgr::Instance()->GetSinglePro(QStringLiteral("B"));
    ASSERT_NE(projectB, nullptr);
    const QString dbB = projectB->GetDbFullPath();
    const QString dumpA = dump(m_dbA);
    const QString dumpB = dump(dbB);
    const int projects = CPProjectMgr::Instance()->GetProjectCount();
    if (!expected.answer.isNull())
        m_user->answers.append(expected.answer);
    Enter(entry);
    EXPECT_EQ(m_user->boxes, expected.boxes);
    if (cancelled) {
        // Nothing was written, moved or made, and what ran runs on.
        EXPECT_EQ(dump(m_dbA), dumpA);
        EXPECT_EQ(dump(dbB), dumpB);
        EXPECT_EQ(CPProjectMgr::Instance()->GetProjectCount(), projects);
        EXPECT_EQ(CPProjectMgr::Instance()->GetSinglePro(QStringLiteral("C")), nullptr);
        EXPECT_EQ(recorder->isStart(), held == Held::RunningLine);
        if (held == Held::RunningLine) {
            feed(m_kept + 1, 3);
            m_kept += 3;
            m_lastLat = fixAt(m_kept).dLat;
        }
    }

    const bool leftProject = entry == Entry::SwitchProject || entry == Entry::NewProject;
    const char* const expectedProject =
        leftProject ? (entry == Entry::NewProject ? "C" : "B") : "A";
    EXPECT_EQ(currentProjectName(), QString::fromLatin1(expectedProject));
    const bool libraryGone = entry == Entry::DeleteLibrary && !recorder;
    EXPECT_EQ(roadsInProjectA(), !libraryGone);
    if (!recorder)
        return;

    if (leftProject) {
        // Everything collected lies in A before the user comes back, and no recorder holds it.
        EXPECT_EQ(storedVertices(m_dataId), m_kept);
        EXPECT_NEAR(lastStoredLat(m_dataId), m_lastLat, 1e-9);
        EXPECT_FALSE(ctrl().RecordersHoldFeature());
        const QString dbThere = ctrl().GetCurrentProject()->GetDbFullPath();
        std::pair<int, int> collected{0, 0};
        if (there == There::Collects) {
            collected = CollectThere(recorder);
            m_user->answers.append(QStringLiteral("OK"));
        }
        if (there == There::RecordsOnPages) {
            // A new project's line and area, not those left in A.
            const QString to = currentProjectName();
            ExpectPagesShowStored(dbThere, to + QStringLiteral("-arrived"));
            collected = RecordOnPages();
            ExpectPagesShowStored(dbThere, to + QStringLiteral("-recorded"));
            m_user->answers.append(QStringLiteral("OK"));
        }
        m_user->boxes.clear();
        OpenProjectFromList(QStringLiteral("A"));
        waitIdle();
        ASSERT_EQ(currentProjectName(), QStringLiteral("A"));
        EXPECT_EQ(m_user->boxes, collected.first ? QStringList{kChanging} : QStringList())
            << "asked only when the project left holds a feature";
        if (collected.first) {
            EXPECT_EQ(storedVertices(collected.first, dbThere), collected.second);
        }
        // Each project holds the positions taken while it was current, and only those.
        const double thereFrom = fixAt(kThereStep).dLat;
        EXPECT_EQ(storedLatitudes(m_dbA, thereFrom), QList<double>());
        EXPECT_EQ(storedLatitudes(dbThere, 0), storedLatitudes(dbThere, thereFrom));
        if (there == There::RecordsOnPages) {
            // The paused line and area of A, as A holds them.
            ExpectPagesShowStored(m_dbA, QStringLiteral("back-from-") +
                                             QFileInfo(dbThere).completeBaseName());
            EXPECT_EQ(ctrl().GetPolygonRecorder()->GetPolygon().m_id, m_areaId);
            EXPECT_EQ(rowLatitudes(m_dbA, m_areaId).size(), kAreaVertices);
        }
    }
    // The feature is still the recorder's, whole, and the user saves it.
    if (auto* vertices = dynamic_cast<CPVertexRecorder*>(recorder)) {
        EXPECT_TRUE(vertices->IsRecording());
        EXPECT_EQ(m_object->m_count, m_kept);
    } else {
        EXPECT_TRUE(static_cast<CPPointRecorder*>(recorder)->IsRecording());
    }
    recorder->Stop();
    ASSERT_TRUE(recorder->Save(true));
    const QString saved = sqlite(
        m_dbA,
        QStringLiteral("select ID from Gis_Data where NAME = '%1' and STATE <> 1;").arg(m_name));
    ASSERT_FALSE(saved.isEmpty()) << m_name.toStdString() << " was not saved";
    EXPECT_EQ(storedVertices(saved.toInt()), m_kept);
    EXPECT_NEAR(lastStoredLat(saved.toInt()), m_lastLat, 1e-9);
}

std::string cellName(const testing::TestParamInfo<Cell>& info)
{
    static const char* const entries[] = {
        "Exit",          "SwitchProject",          "NewProject",         "DeleteLibrary",
        "UpdateLibrary", "SwitchProjectCancelled", "NewProjectCancelled"};
    static const char* const held[] = {"Idle",       "RunningLine", "PausedPoint",
                                       "PausedLine", "PausedArea",  "PausedLineAndArea"};
    static const char* const there[] = {"", "_CollectsThere", "_RecordsOnPagesThere"};
    return std::string(entries[static_cast<int>(std::get<0>(info.param))]) + "_" +
           held[static_cast<int>(std::get<1>(info.param))] +
           there[static_cast<int>(std::get<2>(info.param))];
}

INSTANTIATE_TEST_SUITE_P(
    EntriesByRecorderState, UnsavedFeatureTest,
    testing::Combine(testing::Values(Entry::Exit, Entry::SwitchProject, Entry::NewProject,
                                     Entry::DeleteLibrary, Entry::UpdateLibrary),
                     testing::Values(Held::Nothing, Held::RunningLine, Held::PausedPoint,
                                     Held::PausedLine, Held::PausedArea),
                     testing::Values(There::Nothing)),
    cellName);

// Back from a project in which the user began a feature of their own: the question comes, and
// each project keeps its own feature.
INSTANTIATE_TEST_SUITE_P(LeftAndCollectedThere, UnsavedFeatureTest,
                         testing::Combine(testing::Values(Entry::SwitchProject, Entry::NewProject),
                                          testing::Values(Held::RunningLine, Held::PausedPoint,
                                                          Held::PausedLine, Held::PausedArea),
                                          testing::Values(There::Collects)),
                         cellName);

// Answered Cancel, the question changes nothing: no project is left or made, nothing stops.
INSTANTIATE_TEST_SUITE_P(Cancelled, UnsavedFeatureTest,
                         testing::Combine(testing::Values(Entry::SwitchProjectCancelled,
                                                          Entry::NewProjectCancelled),
                                          testing::Values(Held::RunningLine, Held::PausedPoint,
                                                          Held::PausedLine, Held::PausedArea),
                                          testing::Values(There::Nothing)),
                         cellName);

// The recording pages after a switch show the features of the project now current: a paused
// line and area left in A, a new line and area recorded in the other project, and A's again.
INSTANTIATE_TEST_SUITE_P(PagesAfterTheSwitch, UnsavedFeatureTest,
                         testing::Combine(testing::Values(Entry::SwitchProject, Entry::NewProject),
                                          testing::Values(Held::PausedLineAndArea),
                                          testing::Values(There::RecordsOnPages)),
                         cellName);

class LeavingQuestionsTest : public ProjectsWithRoads, public testing::WithParamInterface<QSize>
{
protected:
    void SetUp() override { StartOn(GetParam()); }
};

// Leaving a project that holds a paused line, each question says whole what happens, in each
// language: the feature stays there, paused; nothing is cancelled. Answered Cancel, nothing
// changes.
TEST_P(LeavingQuestionsTest, SayWhatHappensInBothLanguages)
{
    struct Language
    {
        LanguageType type;
        const char* name;
        const char* cancel;
        const char* changing;
        const char* creating;
    };
    const Language languages[] = {{LanguageEnglish, "en", "Cancel", kChanging, kCreating},
                                  {LanguageChinese, "zh", "取消", kChangingZh, kCreatingZh}};
    ASSERT_NE(Hold(Held::PausedLine), nullptr);
    for (const Language& language : languages) {
        SCOPED_TRACE(language.name);
        doc().setLanguageType(language.type);
        m_user->boxes.clear();
        m_user->answers = {QString::fromUtf8(language.cancel), QString::fromUtf8(language.cancel)};
        int shown = 0;
        m_user->onBox = [&](CPMsgDialog*) {
            m_harness->savePng(m_harness->grab(), QStringLiteral("leaving-question-%1-%2-%3")
                                                      .arg(QLatin1String(language.name))
                                                      .arg(GetParam().width())
                                                      .arg(++shown));
        };
        Enter(Entry::SwitchProjectCancelled);
        Enter(Entry::NewProjectCancelled);
        EXPECT_EQ(m_user->boxes, QStringList({QString::fromUtf8(language.changing),
                                              QString::fromUtf8(language.creating)}));
        EXPECT_EQ(currentProjectName(), QStringLiteral("A"));
        EXPECT_TRUE(ctrl().GetLineRecorder()->IsRecording());
    }
    m_user->onBox = nullptr;
}

INSTANTIATE_TEST_SUITE_P(BothScreens, LeavingQuestionsTest,
                         testing::Values(QSize(240, 320), QSize(480, 640)), screenName);

} // namespace

} // namespace UnsavedFeatureTest_cpp
