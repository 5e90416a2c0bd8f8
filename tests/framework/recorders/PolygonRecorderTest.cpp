/*
 * Checks the area recorder: perimeter and area as vertices are added, and its rules for starting,
 * resetting, saving and taking on a feature type. The geometry test feeds a triangle vertex by
 * vertex and compares the results with a local shoelace sum and with the GeodSolve and Planimeter
 * tools. The other cases are rows of a table, each run on a new PolygonFixture, whose harness
 * holds the document the recorders come from. The recorders' static threadBelong outlives a
 * fixture, so the loop resets it after each row.
 */
#include "framework/mapview/record/CPPolygonRecorder.h"

#include "featurelib/FeatureItem.h"
#include "featurelib/Kinds.h"
#include "framework/core/CPDocument.h"
#include "framework/mapview/record/CPGisRecordCtrl.h"
#include "framework/mapview/record/CPLineRecorder.h"
#include "gnss/CGPSMan.h"
#include "projectdb/CPProject.h"
#include "tests/framework/recorders/RecorderTestSupport.h"
#include "tests/support/PageHarness.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>

namespace PolygonRecorderTest_cpp {

namespace {

using sondrix::test::makeFix;
using sondrix::test::PageHarness;
using sondrix::test::runTool;

// A plain class rather than a gtest fixture, so one test can build a new one for each table row.
// control and area are borrowed from the document and are good only while harness lives.
class PolygonFixture
{
public:
    PolygonFixture()
    {
        // Starting comes first, since the lines below use the document.
        harness.start(101);
        harness.document().GetSettings().SetGisPolyMode(GisModeDistance);
        harness.document().GetSettings().SetGisDisPara(2.0);
        control = harness.document().GetRecordCtrl();
        // A constructor cannot hold a fatal gtest assertion, so the null check is left to the
        // tests.
        area = control->GetPolygonRecorder();
    }

    void holdFix() { harness.document().GetGpsMain()->OnGpsRefresh(makeFix(45.0, 7.0, 1.0)); }

    PageHarness harness;
    CPGisRecordCtrl* control = nullptr;
    CPPolygonRecorder* area = nullptr;
};

PositionInfo vertexAt(double lat, double lon)
{
    PositionInfo position;
    position.dLat = lat;
    position.dLon = lon;
    return position;
}

// The area of a ring by the shoelace sum over longitude and latitude in degrees, scaled by the
// length of an equatorial degree and the cosine of the first vertex's latitude.
double shoelaceArea(const QVector<PositionInfo>& ring)
{
    // Needs at least one vertex, because first() is read below. The test triangle has a 0.001
    // degree base and a 0.0015 degree height, so the sum is -1.5e-6 and the result about 6572
    // square metres.
    double sum = 0;
    for (int i = 0; i < ring.size(); ++i) {
        const PositionInfo& a = ring[i];
        // The modulo joins the last vertex back to the first, closing the ring.
        const PositionInfo& b = ring[(i + 1) % ring.size()];
        sum += a.dLon * b.dLat - b.dLon * a.dLat;
    }
    // Metres per arc second times 3600, about 111319.49 m per degree.
    const double metresPerDegree = 30.9220807759 * 3600;
    // The sign of the sum only tells the direction of travel, so it is dropped.
    return std::abs(sum) / 2 * metresPerDegree * metresPerDegree *
           std::cos(ring.first().dLat * M_PI / 180.0);
}

TEST(PolygonRecorderTest, PerimeterAndAreaVertexByVertex)
{
    PolygonFixture f;
    ASSERT_NE(f.area, nullptr);
    const QVector<PositionInfo> ring = {vertexAt(45.0, 7.0), vertexAt(45.001, 7.0),
                                        vertexAt(45.0005, 7.0015)};
    QVector<sondrix::test::Leg> legs;
    // The third leg runs from the last vertex back to the first.
    for (int i = 0; i < 3; ++i)
        legs.append({ring[i].dLat, ring[i].dLon, ring[(i + 1) % 3].dLat, ring[(i + 1) % 3].dLon});
    const QVector<double> sides = sondrix::test::geodSolveDistances(legs);
    // The helper returns an empty list on failure, so this stops the test before sides is indexed.
    ASSERT_EQ(sides.size(), 3) << "GeodSolve is installed by scripts/install-deps";

    ASSERT_TRUE(f.area->insertPtDataToPolygon(ring[0]));
    EXPECT_EQ(f.area->GetCurCirLength(), 0.0);
    EXPECT_EQ(f.area->GetCurArea(), 0.0);
    ASSERT_TRUE(f.area->insertPtDataToPolygon(ring[1]));
    // The ring is closed even with two vertices, so the one side counts out and back while the
    // area stays zero.
    EXPECT_NEAR(f.area->GetCurCirLength(), 2 * sides[0], 1e-3);
    EXPECT_EQ(f.area->GetCurArea(), 0.0);
    ASSERT_TRUE(f.area->insertPtDataToPolygon(ring[2]));
    EXPECT_NEAR(f.area->GetCurCirLength(), sides[0] + sides[1] + sides[2], 1e-3);
    const double expected = shoelaceArea(ring);
    // The tolerance is tight because the recorder is expected to use this very formula.
    EXPECT_NEAR(f.area->GetCurArea(), expected, expected * 1e-9);

    QByteArray lines;
    for (const PositionInfo& p : ring)
        lines +=
            QByteArray::number(p.dLat, 'f', 9) + ' ' + QByteArray::number(p.dLon, 'f', 9) + '\n';
    const QString planimeter = runTool(QStringLiteral("Planimeter"), {}, lines);
    ASSERT_FALSE(planimeter.isEmpty()) << "Planimeter is installed by scripts/install-deps";
    // Planimeter prints the vertex count, the perimeter and the area, so index 2 is the area. Its
    // sign depends on the direction of travel.
    const double ellipsoidal =
        std::abs(planimeter.simplified().split(QLatin1Char(' ')).value(2).toDouble());
    // Half a percent, about 33 square metres here, leaves room for the gap between the flat
    // formula and the ellipsoid.
    EXPECT_NEAR(f.area->GetCurArea(), ellipsoidal, ellipsoidal * 0.005);
}

TEST(PolygonRecorderTest, Cases)
{
    struct Row
    {
        const char* name;
        std::function<void(PolygonFixture&)> run;
    };
    const Row rows[] = {
        {"a line being collected refuses the area",
         [](PolygonFixture& f) {
             // With no fix the refusal could come from the missing position instead of the running
             // line.
             f.holdFix();
             ASSERT_EQ(f.control->GetLineRecorder()->Start(), ERR_THREAD_OK);
             // The answer is set up before Start, which raises the box while it runs.
             f.harness.answerNextBox(QStringLiteral("Close"));
             EXPECT_EQ(f.area->Start(), ERR_THREAD_REFUSED);
             EXPECT_EQ(f.harness.seenBox().text,
                       QStringLiteral("Line Is Collecting Now,\nClose First!"));
         }},
        {"after ResetStatus the data id is -3",
         [](PolygonFixture& f) {
             // The recorder already has a row with a positive id before anything is reset.
             EXPECT_GT(f.area->GetPolygon().m_id, 0);
             f.area->ResetStatus();
             EXPECT_EQ(f.area->GetPolygon().m_id, -3);
             EXPECT_EQ(f.area->GetCurArea(), 0.0);
         }},
        {"Area7 saved, Area8 next",
         [](PolygonFixture& f) {
             ASSERT_TRUE(f.area->insertPtDataToPolygon(vertexAt(45.0, 7.0)));
             ASSERT_TRUE(f.area->insertPtDataToPolygon(vertexAt(45.001, 7.0)));
             f.area->GetPolygon().m_name = QStringLiteral("Area7");
             f.harness.answerNextBox(QStringLiteral("Close"));
             // The refused save must keep both vertices, as the third one added below completes
             // the same area.
             EXPECT_FALSE(f.area->Save(true)) << "two vertices are no area";
             EXPECT_EQ(f.harness.seenBox().text,
                       QStringLiteral("An area needs at least three different vertices."));
             ASSERT_TRUE(f.area->insertPtDataToPolygon(vertexAt(45.0, 7.001)));
             ASSERT_TRUE(f.area->Save(true));
             // A successful save raises the number at the end of the name for the next area.
             EXPECT_EQ(f.area->GetPolygon().m_name, QStringLiteral("Area8"));
             EXPECT_GT(f.area->GetPolygon().m_id, 0) << "the next row is begun at once";
         }},
        {"a type's fill colour reaches the area, its fill style does not",
         [](PolygonFixture& f) {
             CPProject* project = f.area->GetProject();
             ASSERT_NE(project, nullptr);
             auto* pond = new FeatureItem(featurekind::Area);
             pond->SetId(900);
             pond->SetTitle("Pond");
             // The cast holds because the item was built with the Area kind.
             auto* fill = static_cast<FeatureArea*>(pond->GetFeatureData());
             fill->m_fillStyle = 7;
             fill->m_fillColor = 0x336699;
             // The project's list owns its items and releases them with the project.
             project->GetCurFeatureList().push_back(pond);
             // Read before the type is applied, so the later check can tell that the style was
             // left alone.
             const uint8_t ownStyle = f.area->GetPolygon().m_fillStyle;
             // Refreshed after the new type is added and before it is chosen by name.
             f.area->UpdataFeatureTypeList();
             f.area->SetFeatureType(QStringLiteral("Pond"));
             EXPECT_EQ(f.area->GetCurFeatureTypeID(), 900);
             EXPECT_EQ(f.area->GetPolygon().m_fillColor, 0x336699u);
             EXPECT_EQ(f.area->GetPolygon().m_fillStyle, ownStyle);
         }},
        {"no fix: the area's own text",
         [](PolygonFixture& f) {
             // This row never calls holdFix, so Start has no position to work from.
             f.harness.answerNextBox(QStringLiteral("Cancel"));
             EXPECT_EQ(f.area->Start(), ERR_THREAD_REFUSED);
             EXPECT_EQ(f.harness.seenBox().text, QStringLiteral("GPS Unplaced!"));
         }},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        PolygonFixture f;
        // Fatal here ends the whole loop, while a fatal failure inside a row leaves only its
        // lambda and the reset below still runs.
        ASSERT_NE(f.area, nullptr);
        row.run(f);
        // Without this, the line started in the first row could still count as running in the
        // next.
        CPGisRecorder::threadBelong = ThreadBelongNone;
    }
}

} // namespace

} // namespace PolygonRecorderTest_cpp
