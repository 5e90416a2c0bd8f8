/*
 * Tests the line recorder from incoming fix to stored geometry: which fixes become vertices, when
 * blocks of 50 reach the database, and how saving, stopping, deleting and switching projects
 * change the collecting row. A fixture places fixes on a straight path north and moves the clock
 * with them, so that vertex counts, lengths and times follow from the fix number. Results are read
 * both from the recorder and with the sqlite3 tool from the database file, which shows what has
 * really been written. The final pair of tests kills a helper process and restores its line from a
 * copy of its device root.
 */
#include "framework/mapview/record/CPLineRecorder.h"

#include "common/Globe.h"
#include "framework/core/CPDocument.h"
#include "framework/mapview/record/CPGisRecordCtrl.h"
#include "framework/mapview/record/CPPolygonRecorder.h"
#include "framework/widgets/CPMsgDialog.h"
#include "gnss/CGPSMan.h"
#include "projectdb/Attachment.h"
#include "projectdb/CPGpsPoint.h"
#include "projectdb/CPProject.h"
#include "projectdb/CPProjectMgr.h"
#include "tests/framework/recorders/RecorderTestSupport.h"
#include "tests/support/PageHarness.h"
#include "tests/support/PositionRecordDecoder.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QSignalSpy>

#include <gtest/gtest.h>

#include <csignal>
#include <functional>

namespace LineRecorderTest_cpp {

namespace {

using sondrix::test::makeFix;
using sondrix::test::PageHarness;
using sondrix::test::runTool;

const CGpsAnaThread::Pacing kFast{0, 2, 0};

// 1.01 m north on the sphere the recorders measure on, in degrees.
const double kStep = 1.01 / (sondrix::test::kNauticalSphere * M_PI / 180.0);

// Geometry rows of one object, in the order written: each row's record count and records.
struct GeometryRow
{
    int count = 0;
    QList<sondrix::test::DecodedPosition> positions;
};

// Reads lines of the form count|hex as the sqlite3 tool prints them. A blob that cannot be decoded
// leaves positions empty while count keeps the stored number, which is why callers that need both
// compare both.
QList<GeometryRow> geometryRows(const QString& db, int dataId)
{
    const QString out = runTool(
        QStringLiteral("sqlite3"),
        {db, QStringLiteral("select PT_COUNT, hex(Geometry) from Geometry where gis_data_id = %1 "
                            "order by rowid;")
                 .arg(dataId)});
    QList<GeometryRow> rows;
    for (const QString& line : out.split(QLatin1Char('\n'), Qt::SkipEmptyParts)) {
        const QStringList fields = line.split(QLatin1Char('|'));
        GeometryRow row;
        row.count = fields.value(0).toInt();
        const auto decoded =
            sondrix::test::decodePositions(QByteArray::fromHex(fields.value(1).toLatin1()));
        if (decoded)
            row.positions = *decoded;
        rows << row;
    }
    return rows;
}

PositionInfo positionAt(double lat, double lon)
{
    PositionInfo position;
    position.dLat = lat;
    position.dLon = lon;
    return position;
}

// The tool runs as a process of its own, so it sees only what has been committed to the file, not
// what a recorder still holds in memory.
QString sqlValue(const QString& db, const QString& query)
{
    return runTool(QStringLiteral("sqlite3"), {db, query}).trimmed();
}

// A harness with a project, the line mode by distance of 2 m and the line recorder made.
class LineFixture
{
public:
    explicit LineFixture(GIS_MODE mode = GisModeDistance)
    {
        // The harness starts first, because the settings, the controller and the project used
        // below belong to the running document.
        harness.start(101);
        doc().GetSettings().SetGisLineMode(mode);
        doc().GetSettings().SetGisPolyMode(mode);
        // With fixes 1.01 m apart, one step stays under the 2 m and two steps, 2.02 m, pass it. On
        // an unbroken walk every second fix therefore becomes a vertex.
        doc().GetSettings().SetGisDisPara(2.0);
        doc().GetSettings().SetGisTimePara(0);
        control = doc().GetRecordCtrl();
        line = control->GetLineRecorder();
        project = control->GetCurrentProject();
    }

    CPDocument& doc() { return harness.document(); }
    QString db() const { return project->GetDbFullPath(); }
    // One number drives both time and place: fix(4) is 08:00:04 and 4.04 m north of the start.
    // Clock and fix must move together, since the cases check observation times as well as
    // distances.
    void fix(int i, double speed = 1.0)
    {
        harness.setClock(
            QDateTime(QDate(2026, 5, 1), QTime(8, 0), Qt::UTC).addSecs(i).toMSecsSinceEpoch());
        doc().GetGpsMain()->OnGpsRefresh(makeFix(30.5 + kStep * i, 114.3, speed, i));
    }
    // A fix held, then Start.
    ERR_THREAD start()
    {
        fix(0);
        return line->Start();
    }

    PageHarness harness;
    // These pointers are borrowed from the document and the project manager. They are read once,
    // so a case that changes the current project has to set project again.
    CPGisRecordCtrl* control = nullptr;
    CPLineRecorder* line = nullptr;
    CPProject* project = nullptr;
};

TEST(LineRecorderTest, ReplayedWalkGivesSixtyVerticesInBlocksOfFiftyAndTen)
{
    LineFixture f;
    ASSERT_NE(f.line, nullptr);
    f.fix(0);
    ASSERT_EQ(f.line->Start(), ERR_THREAD_OK);
    // The first fix after Start becomes a vertex, then every second one: positions 0, 2, 4 up to
    // 118 of the 120 make 60 vertices.
    QList<sondrix::test::WalkFix> walk = sondrix::test::straightWalk(30.5, 114.3, 120, kStep);
    // Two steps clear the 2 m by only 2 cm. Seven decimals of a minute resolve about 0.2 mm; with
    // four, about 19 cm, rounding could push a pair of steps below the limit.
    for (sondrix::test::WalkFix& fix : walk)
        fix.minuteDecimals = 7;
    ASSERT_TRUE(
        f.harness.replayWalk(walk, QDateTime(QDate(2026, 5, 1), QTime(9, 0), Qt::UTC), kFast));
    ASSERT_TRUE(PageHarness::waitFor([&] { return f.line->GetLine().m_count >= 60; }));
    // The wait ends as soon as 60 is reached. Stopping the receiver and running the queued events
    // lets any surplus vertex arrive before the exact count is checked.
    f.harness.stopReceiver();
    QCoreApplication::processEvents();
    const int id = f.line->GetLine().m_id;
    EXPECT_EQ(f.line->GetLine().m_count, 60);
    // The first 50 vertices have gone to the database as a block, which leaves 60 - 50 = 10 in
    // memory until the save.
    EXPECT_EQ(f.line->PendingVertices(), 10);
    // Id and length are read before saving, because a successful final save moves the recorder on
    // to a new line.
    const double recorded = f.line->GetCurLineLength();
    f.line->Stop();
    f.line->GetLine().m_name = QStringLiteral("Walk1");
    ASSERT_TRUE(f.line->Save(true));

    const QList<GeometryRow> rows = geometryRows(f.db(), id);
    ASSERT_EQ(rows.size(), 2);
    EXPECT_EQ(rows[0].count, 50);
    EXPECT_EQ(rows[0].positions.size(), 50);
    EXPECT_EQ(rows[1].count, 10);
    EXPECT_EQ(rows[1].positions.size(), 10);

    QVector<sondrix::test::Leg> legs;
    // The rows are joined before the legs are formed, so the leg from vertex 50 to vertex 51
    // across the block border is measured too: 60 positions give 59 legs.
    QList<sondrix::test::DecodedPosition> all = rows[0].positions + rows[1].positions;
    for (int i = 1; i < all.size(); ++i)
        legs.append({all[i - 1].lat, all[i - 1].lon, all[i].lat, all[i].lon});
    const QVector<double> distances = sondrix::test::geodSolveDistances(legs);
    ASSERT_EQ(distances.size(), legs.size()) << "GeodSolve is installed by scripts/install-deps";
    double length = 0;
    for (double d : distances)
        length += d;
    // The length is about 59 * 2.02 m = 119.18 m, and the recorder's sum may differ from the
    // separately computed one by a millimetre.
    EXPECT_NEAR(recorded, length, 1e-3);
    // State 0 marks a finished object, while a row still being collected has state 1.
    EXPECT_EQ(sqlValue(f.db(), QStringLiteral("select state from Gis_Data where id = %1").arg(id)),
              QStringLiteral("0"));
}

// The line cases: each row runs on a fresh device.
TEST(LineRecorderTest, Cases)
{
    // One case of the table: the text for the trace, the line mode for the fixture and the steps
    // to run. A failed ASSERT leaves only that case's function, so the following rows still run.
    struct Row
    {
        const char* name;
        GIS_MODE mode;
        std::function<void(LineFixture&)> run;
    };
    const Row rows[] = {
        {"neither time nor distance: no vertex, a debug line per fix", static_cast<GIS_MODE>(0),
         [](LineFixture& f) {
             ASSERT_EQ(f.start(), ERR_THREAD_OK);
             // Counted after Start, so that only the messages caused by the three fixes enter the
             // difference.
             const int before = f.harness.logLines().filter("GisSaveLineData() failed").size();
             for (int i = 1; i <= 3; ++i)
                 f.fix(i * 3);
             EXPECT_EQ(f.line->GetLine().m_count, 0);
             EXPECT_EQ(f.harness.logLines().filter("GisSaveLineData() failed").size(), before + 3);
         }},
        {"the 50th vertex writes one block of 50 and the row", GisModeDistance,
         [](LineFixture& f) {
             ASSERT_EQ(f.start(), ERR_THREAD_OK);
             // Fixes 2, 4 up to 98 are 49 vertices, one short of a block, so nothing may be in the
             // Geometry table yet.
             for (int i = 2; i <= 98; i += 2)
                 f.fix(i);
             EXPECT_EQ(f.line->GetLine().m_count, 49);
             EXPECT_TRUE(geometryRows(f.db(), f.line->GetLine().m_id).isEmpty());
             f.fix(100);
             const QList<GeometryRow> rows = geometryRows(f.db(), f.line->GetLine().m_id);
             ASSERT_EQ(rows.size(), 1);
             EXPECT_EQ(rows[0].count, 50);
             // The 50th vertex comes with fix 100, which is 100 s after the fix held at Start.
             // Finding 100 in the row shows that it is updated together with the block.
             EXPECT_EQ(
                 sqlValue(f.db(), QStringLiteral("select observer_time from Gis_Data where id = %1")
                                      .arg(f.line->GetLine().m_id)),
                 QStringLiteral("100"));
         }},
        {"a final save of a line without two different vertices is refused and keeps it",
         GisModeDistance,
         [](LineFixture& f) {
             // No Start is needed to have a row: the recorder already holds a collecting one, and
             // its id stays valid through the refused saves below.
             const int id = f.line->GetLine().m_id;
             f.line->GetLine().m_name = QStringLiteral("Empty1");
             // The answer is set up before the call that opens the box, because Save returns only
             // after the box has been dealt with.
             f.harness.answerNextBox(QStringLiteral("Close"));
             EXPECT_FALSE(f.line->Save(true));
             EXPECT_EQ(f.harness.seenBox().text,
                       QStringLiteral("A line needs at least two different vertices."));
             EXPECT_TRUE(geometryRows(f.db(), id).isEmpty());
             EXPECT_EQ(sqlValue(f.db(),
                                QStringLiteral("select state from Gis_Data where id = %1").arg(id)),
                       QStringLiteral("1"))
                 << "still collecting";
             ASSERT_EQ(f.start(), ERR_THREAD_OK);
             // Fix 3 is the first after Start and gives the single vertex. Fix 6 lies 3.03 m
             // further on and gives the second, different one that a final save requires.
             f.fix(3);
             f.harness.answerNextBox(QStringLiteral("Close"));
             EXPECT_FALSE(f.line->Save(true)) << "one vertex";
             f.fix(6);
             EXPECT_TRUE(f.line->Save(true));
             EXPECT_EQ(sqlValue(f.db(),
                                QStringLiteral("select state from Gis_Data where id = %1").arg(id)),
                       QStringLiteral("0"));
         }},
        {"after saving Road7 the next name is Road8 on a new collecting row", GisModeDistance,
         [](LineFixture& f) {
             ASSERT_EQ(f.start(), ERR_THREAD_OK);
             f.fix(3);
             f.fix(6);
             // The old id has to be kept here, since GetLine describes the next collecting row
             // once Save has succeeded.
             const int id = f.line->GetLine().m_id;
             f.line->GetLine().m_name = QStringLiteral("Road7");
             ASSERT_TRUE(f.line->Save(true));
             EXPECT_FALSE(f.line->IsRecording());
             EXPECT_EQ(f.line->GetLine().m_name, QStringLiteral("Road8"));
             EXPECT_GT(f.line->GetLine().m_id, id);
             EXPECT_EQ(f.project->GetCollectingLineID(), f.line->GetLine().m_id);
             EXPECT_EQ(CPGisRecorder::threadBelong, ThreadBelongNone);
         }},
        {"a taken name fails with the message and keeps the feed; renamed it saves",
         GisModeDistance,
         [](LineFixture& f) {
             ASSERT_EQ(f.start(), ERR_THREAD_OK);
             f.fix(3);
             f.fix(6);
             f.line->GetLine().m_name = QStringLiteral("Road1");
             ASSERT_TRUE(f.line->Save(true));
             ASSERT_EQ(f.start(), ERR_THREAD_OK);
             f.line->GetLine().m_name = QStringLiteral("Road1");
             f.harness.answerNextBox(QStringLiteral("Close"));
             EXPECT_FALSE(f.line->Save(true));
             EXPECT_EQ(f.harness.seenBox().text,
                       QStringLiteral("The same named data has already exists!"));
             // The count is taken after the refused save and compared with one fix later, which
             // shows that the recorder is still receiving.
             const int count = f.line->GetLine().m_count;
             f.fix(10);
             EXPECT_EQ(f.line->GetLine().m_count, count + 1)
                 << "the feed stays after a failed save";
             // Together with fix 10 this gives the renamed line two different vertices, without
             // which the final save would be refused for another reason.
             f.fix(13);
             f.line->GetLine().m_name = QStringLiteral("Road2");
             EXPECT_TRUE(f.line->Save(true));
         }},
        {"stop, then start 30 s later: the observation time goes on", GisModeDistance,
         [](LineFixture& f) {
             ASSERT_EQ(f.start(), ERR_THREAD_OK);
             f.fix(20);
             const int observed = f.line->GetLine().m_observeTime;
             EXPECT_EQ(observed, 20);
             ASSERT_TRUE(f.line->Stop());
             // This fix arrives while the recorder is stopped and becomes the one held at the next
             // Start. Time goes on from second 50, so fix 52 adds 2 s to the 20 s and the pause is
             // not counted.
             f.fix(50);
             ASSERT_EQ(f.line->Start(), ERR_THREAD_OK);
             f.fix(52);
             EXPECT_EQ(f.line->GetLine().m_observeTime, observed + 2);
         }},
        {"an area being collected refuses the line", GisModeDistance,
         [](LineFixture& f) {
             f.fix(0);
             // Both recorders share the static threadBelong. Once the area holds it the line must
             // be refused, and the refusal must leave the owner as it was.
             ASSERT_EQ(f.control->GetPolygonRecorder()->Start(), ERR_THREAD_OK);
             f.harness.answerNextBox(QStringLiteral("Close"));
             EXPECT_EQ(f.line->Start(), ERR_THREAD_REFUSED);
             EXPECT_EQ(f.harness.seenBox().text,
                       QStringLiteral("Area Is Collecting Now,\nClose First!"));
             EXPECT_EQ(CPGisRecorder::threadBelong, ThreadBelongPolygon);
         }},
        {"insertPtDataToLine adds a vertex and rewrites the row while stopped", GisModeDistance,
         [](LineFixture& f) {
             PositionInfo vertex;
             vertex.dLat = 30.6;
             vertex.dLon = 114.4;
             // The value 77 serves as a marker: one vertex is far from a full block, so finding 77
             // in the database shows that the row was rewritten at once.
             f.line->GetLine().m_observeTime = 77;
             ASSERT_TRUE(f.line->insertPtDataToLine(vertex));
             EXPECT_EQ(f.line->GetLine().m_count, 1);
             EXPECT_EQ(
                 sqlValue(f.db(), QStringLiteral("select observer_time from Gis_Data where id = %1")
                                      .arg(f.line->GetLine().m_id)),
                 QStringLiteral("77"));
         }},
        {"Delete while collecting: HasStop, TimeUpdated 0, DataDeleted, one new row",
         GisModeDistance,
         [](LineFixture& f) {
             ASSERT_EQ(f.start(), ERR_THREAD_OK);
             f.fix(4);
             QStringList order;
             QObject::connect(f.line, &CPGisRecorder::HasStop,
                              [&](int k) { order << QStringLiteral("stop %1").arg(k); });
             QObject::connect(f.line, &CPGisRecorder::TimeUpdated,
                              [&](int s) { order << QStringLiteral("time %1").arg(s); });
             QObject::connect(f.line, &CPGisRecorder::DataDeleted,
                              [&](int k) { order << QStringLiteral("deleted %1").arg(k); });
             const int old = f.line->GetLine().m_id;
             EXPECT_TRUE(f.line->Delete());
             // The signals carry 2, the same number that the queries below use as the type of a
             // line. Listeners hear of the stop first, then of the time going back to 0, and last
             // of the deletion.
             EXPECT_EQ(order, QStringList({"stop 2", "time 0", "deleted 2"}));
             EXPECT_EQ(
                 sqlValue(f.db(), QStringLiteral("select count(*) from Gis_Data where type = 2 "
                                                 "and state = 1 and observer_time > 0")),
                 QStringLiteral("0"))
                 << "the collecting row of line " << old << " is gone";
             // Exactly one collecting line remains, and the next check ties its id to the one the
             // recorder now holds.
             EXPECT_EQ(
                 sqlValue(f.db(), QStringLiteral("select count(*) from Gis_Data where type = 2 "
                                                 "and state = 1")),
                 QStringLiteral("1"));
             EXPECT_EQ(f.project->GetCollectingLineID(), f.line->GetLine().m_id);
         }},
        {"SetFeatureType: an unknown title gives the default, the current one changes nothing",
         GisModeDistance,
         [](LineFixture& f) {
             f.line->SetFeatureType(QStringLiteral("no such type"));
             EXPECT_EQ(f.line->GetCurFeatureTypeID(), f.control->GetDefaultLineFeatureID());
             const QString name = f.line->GetLine().m_name;
             QSignalSpy styled(f.line, &CPGisRecorder::StyleHasUpdate);
             // The list maps titles to ids, so key() turns the current id back into its title and
             // the call selects the type that is already set.
             f.line->SetFeatureType(
                 f.line->GetFeatureTypeList().key(f.line->GetCurFeatureTypeID()));
             EXPECT_EQ(styled.count(), 0);
             EXPECT_EQ(f.line->GetLine().m_name, name);
         }},
        {"UpdataFeatureTypeList renames an unsaved Road7 to Road8", GisModeDistance,
         [](LineFixture& f) {
             f.line->GetLine().m_name = QStringLiteral("Road7");
             // Refreshing the list picks the name anew even though Road7 was never saved. The
             // language case that follows expects the opposite, that the name stays.
             f.line->UpdataFeatureTypeList();
             EXPECT_EQ(f.line->GetLine().m_name, QStringLiteral("Road8"));
         }},
        {"a language switch retitles the types, the line keeps its name, type and style",
         GisModeDistance,
         [](LineFixture& f) {
             CPGpsLine& line = f.line->GetLine();
             line.m_name = QStringLiteral("Road7");
             line.m_color = 0x123456;
             line.m_lineWidth = 4;
             const int type = f.line->GetCurFeatureTypeID();
             f.doc().setLanguageType(LanguageChinese);
             // The title is looked up by id under both languages, because the id is the part that
             // must survive the switch.
             const QString chinese = f.line->GetFeatureTypeList().key(type);
             f.doc().setLanguageType(LanguageEnglish);
             EXPECT_NE(f.line->GetFeatureTypeList().key(type), chinese) << "the titles changed";
             EXPECT_EQ(line.m_name, QStringLiteral("Road7"));
             EXPECT_EQ(f.line->GetCurFeatureTypeID(), type);
             EXPECT_EQ(line.m_color, 0x123456u);
             EXPECT_EQ(line.m_lineWidth, 4);
         }},
        {"two Starts: one fix, one vertex", GisModeTime,
         [](LineFixture& f) {
             ASSERT_EQ(f.start(), ERR_THREAD_OK);
             // With the time mode and an interval of 0 each fix gives a vertex. If the second
             // Start connected the feed again, one fix would add two.
             ASSERT_EQ(f.line->Start(), ERR_THREAD_OK);
             const int count = f.line->GetLine().m_count;
             f.fix(1);
             EXPECT_EQ(f.line->GetLine().m_count, count + 1);
         }},
        {"photos under -2 move to the new row; Delete removes those still under -2",
         GisModeDistance,
         [](LineFixture& f) {
             auto photo = [&f](const QString& name) {
                 Attachment item;
                 // The id -2 stands for a line that has no row yet, and photos taken meanwhile are
                 // stored under it.
                 item.dataId = -2;
                 item.name = name;
                 // A photo counts when its file lies in the project's image folder.
                 QDir().mkpath(f.project->imagesFolder());
                 QFile file(f.project->imagesFolder() + QLatin1Char('/') + name);
                 ASSERT_TRUE(file.open(QIODevice::WriteOnly));
                 file.write("jpeg");
                 file.close();
                 ASSERT_TRUE(f.project->InsertAttachment(item));
             };
             // No row yet: reset, and the collecting row gone.
             f.line->ResetStatus();
             ASSERT_TRUE(f.project->CancelCollectLine());
             photo(QStringLiteral("before.jpg"));
             ASSERT_TRUE(f.line->InitRecorder());
             const int id = f.line->GetLine().m_id;
             ASSERT_GT(id, 0);
             // InitRecorder has moved before.jpg from -2 to the new id, which is why the row
             // already counts one photo.
             EXPECT_EQ(f.project->GetAttachmentCount(id, false), 1);
             EXPECT_TRUE(f.line->HasPicAttach());
             // This photo is stored under -2 when a row already exists, so nothing moves it and
             // Delete has to remove it.
             photo(QStringLiteral("later.jpg"));
             QSignalSpy status(f.line, &CPVertexRecorder::PictureStatus);
             f.line->Delete();
             EXPECT_EQ(sqlValue(f.db(), QStringLiteral(
                                            "select count(*) from Attachment where dataId = -2")),
                       QStringLiteral("0"));
             ASSERT_EQ(status.count(), 1);
             EXPECT_FALSE(status.at(0).at(0).toBool());
         }},
        {"a recorder's end writes its pending vertices", GisModeDistance,
         [](LineFixture& f) {
             int id = 0;
             {
                 // A second recorder restores the same collecting row.
                 CPLineRecorder other(f.doc().GetGpsMain());
                 ASSERT_TRUE(other.InitRecorder());
                 id = other.GetLine().m_id;
                 ASSERT_EQ(id, f.line->GetLine().m_id);
                 for (int i = 0; i < 3; ++i)
                     ASSERT_TRUE(other.insertPtDataToLine(positionAt(31.0 + 0.001 * i, 114.0)));
                 // Three vertices are too few for a block and still exist only in memory. The end
                 // of this scope destroys the recorder, and that is what must write them.
                 EXPECT_TRUE(geometryRows(f.db(), id).isEmpty());
             }
             const QList<GeometryRow> rows = geometryRows(f.db(), id);
             ASSERT_EQ(rows.size(), 1);
             EXPECT_EQ(rows[0].count, 3);
         }},
        {"the current project deleted: its pending vertices go, the line follows the next one",
         GisModeDistance,
         [](LineFixture& f) {
             ASSERT_NE(f.control->CreateProject(QStringLiteral("Spare"), QString(), {}, false),
                       nullptr);
             // Creating Spare also made it current, so the first project is selected again, and
             // both the fixture's pointer and the recorder are set to it before collecting.
             ASSERT_TRUE(f.control->SetCurrentProject(QStringLiteral("Default Project")));
             f.project = f.control->GetCurrentProject();
             f.line->SetProject(f.project);
             ASSERT_EQ(f.start(), ERR_THREAD_OK);
             for (int i = 2; i <= 6; i += 2)
                 f.fix(i);
             ASSERT_EQ(f.line->PendingVertices(), 3);
             CPProjectMgr* projects = f.control->GetProjectManager();
             int index = -1;
             // DelProject takes an index, so the project is found by its address; -1 remains if
             // the manager does not hold it.
             for (int i = 0; i < projects->GetProjectCount(); ++i) {
                 if (projects->GetSinglePro(i) == f.project)
                     index = i;
             }
             ASSERT_GE(index, 0);
             ASSERT_TRUE(f.control->DelProject(index));
             // The pending vertices are dropped and not carried over to Spare, since they belonged
             // to the deleted project. From here on the checks ask the controller for the project
             // and leave f.project alone.
             EXPECT_EQ(f.line->PendingVertices(), 0);
             EXPECT_EQ(f.line->GetLine().m_id, -2);
             EXPECT_EQ(f.line->GetProject(), f.control->GetCurrentProject());
             EXPECT_EQ(f.control->GetCurrentProject()->GetName(), QStringLiteral("Spare"));
         }},
        {"an unreadable stored point adds nothing", GisModeDistance,
         [](LineFixture& f) {
             EXPECT_FALSE(f.line->insertSqlPtDataToLine(987654));
             EXPECT_EQ(f.line->GetLine().m_count, 0);
         }},
        {"ResetStatus with 37 pending vertices keeps them all", GisModeDistance,
         [](LineFixture& f) {
             ASSERT_EQ(f.start(), ERR_THREAD_OK);
             // Fixes 2, 4 up to 74 give 37 vertices, less than a block, so none of them has been
             // written when ResetStatus is called.
             for (int i = 2; i <= 74; i += 2)
                 f.fix(i);
             ASSERT_EQ(f.line->PendingVertices(), 37);
             const int id = f.line->GetLine().m_id;
             f.line->ResetStatus();
             const QList<GeometryRow> rows = geometryRows(f.db(), id);
             ASSERT_EQ(rows.size(), 1);
             EXPECT_EQ(rows[0].count, 37);
             EXPECT_EQ(f.project->GetCollectingLineID(), id) << "the row stays";
         }},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        // Each row gets its own device root and document, so names, rows and settings from one
        // case cannot reach the next.
        LineFixture f(row.mode);
        ASSERT_NE(f.line, nullptr);
        row.run(f);
        // threadBelong is static and outlives the fixture. A case that ends while collecting would
        // otherwise leave its owner set, and a Start in the next row could be refused.
        CPGisRecorder::threadBelong = ThreadBelongNone;
    }
}

TEST(LineRecorderTest, PhotosTakeTheNewestVertexOrTheFix)
{
    // The callback captures nothing, so it hands the coordinates out through static variables.
    static double s_lat = 0;
    static double s_lon = 0;
    CPGisRecorder::SetSendPicToShowCallFun([](int, const QString&, double lat, double lon) {
        s_lat = lat;
        s_lon = lon;
    });
    LineFixture f;
    f.fix(3);
    f.line->SendPicAttachToShow();
    EXPECT_DOUBLE_EQ(s_lat, 30.5 + 3 * kStep) << "no vertex: the current fix";
    EXPECT_DOUBLE_EQ(s_lon, 114.3);
    PositionInfo vertex;
    vertex.dLat = 31.0;
    vertex.dLon = 115.0;
    // The vertex is placed well away from the held fix, so the second call shows clearly which of
    // the two positions is sent.
    ASSERT_TRUE(f.line->insertPtDataToLine(vertex));
    f.line->SendPicAttachToShow();
    EXPECT_DOUBLE_EQ(s_lat, 31.0);
    EXPECT_DOUBLE_EQ(s_lon, 115.0);
    // The callback is registered for all recorders and would stay in place after this test, so it
    // is taken out again.
    CPGisRecorder::SetSendPicToShowCallFun(nullptr);
}

// The helper collects 73 vertices and waits to be killed; its device root survives the kill.
// Disabled, so only LineRecorderTest.KilledHelperRestores runs it.
TEST(DISABLED_LineRecorderHelper, CollectUntilKilled)
{
    const QByteArray target = qgetenv("SONDRIX_LINE_HELPER");
    ASSERT_FALSE(target.isEmpty()) << "run by LineRecorderTest.KilledHelperRestores";
    LineFixture f;
    ASSERT_EQ(f.start(), ERR_THREAD_OK);
    // Fixes 2 up to 146 give 73 vertices: one written block of 50, and 23 that exist only in
    // memory when the helper is killed.
    for (int i = 2; i <= 146; i += 2)
        f.fix(i);
    ASSERT_EQ(f.line->GetLine().m_count, 73);
    QDir().mkpath(QString::fromLocal8Bit(target));
    // The device root to restore from, then the signal to kill.
    const QString copy = QString::fromLocal8Bit(target);
    // The trailing /. copies the contents of the root, hidden entries included, and not the folder
    // itself. An empty output from the tool is taken as success.
    ASSERT_EQ(
        runTool(QStringLiteral("cp"), {QStringLiteral("-a"), f.harness.root().path() + "/.", copy}),
        QString());
    // Printed only after the copy is complete, because the parent kills the helper on seeing it.
    // Output to a pipe is buffered, so without the flush the text would not get out.
    printf("COLLECTED %d %d\n", f.line->GetLine().m_observeTime, f.line->GetLine().m_id);
    fflush(stdout);
    for (;;)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 100);
}

TEST(LineRecorderTest, KilledHelperRestores)
{
    QTemporaryDir saved;
    QProcess helper;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("SONDRIX_LINE_HELPER"), saved.path());
    helper.setProcessEnvironment(env);
    helper.start(QCoreApplication::applicationFilePath(),
                 {QStringLiteral("--gtest_also_run_disabled_tests"),
                  QStringLiteral("--gtest_filter=DISABLED_LineRecorderHelper.CollectUntilKilled")});
    ASSERT_TRUE(helper.waitForStarted(-1));
    QByteArray out;
    // The text may arrive in pieces, so it is gathered until the word appears. When the helper
    // ends early, waitForReadyRead returns false and the loop stops instead of waiting for ever.
    while (!out.contains("COLLECTED") && helper.waitForReadyRead(-1))
        out += helper.readAllStandardOutput();
    ASSERT_TRUE(out.contains("COLLECTED")) << out.toStdString();
    ::kill(static_cast<pid_t>(helper.processId()), SIGKILL);
    ASSERT_TRUE(helper.waitForFinished(-1));

    PageHarness harness;
    // The saved root has to be in place before start, which opens the project and lets the
    // recorder look for an unfinished line.
    ASSERT_EQ(runTool(QStringLiteral("cp"),
                      {QStringLiteral("-a"), saved.path() + "/.", harness.root().path()}),
              QString());
    harness.start(101);
    CPLineRecorder* line = harness.document().GetRecordCtrl()->GetLineRecorder();
    ASSERT_NE(line, nullptr);
    // Only the written block comes back. The 23 later vertices were never stored, and length and
    // time must match vertex 50 as well, not vertex 73.
    EXPECT_EQ(line->GetLine().m_count, 50);
    EXPECT_TRUE(line->IsRecording());
    // Vertex 50 came with fix 100: 49 steps of 2.02 m, and 100 s of observation.
    EXPECT_NEAR(line->GetCurLineLength(), 49 * 2 * 1.01, 1e-6);
    EXPECT_EQ(line->GetLine().m_observeTime, 100);
}

} // namespace

} // namespace LineRecorderTest_cpp
