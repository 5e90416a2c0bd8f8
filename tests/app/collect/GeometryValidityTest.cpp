// What the recording pages store exports as valid geometry: an area of too few vertices is
// refused at Save, and every exported geometry passes GDAL's validity check.

#include "app/collect/CPLnRecorderFrm.h"
#include "app/collect/CPPgRecorderFrm.h"
#include "app/collect/CPPtRecorderFrm.h"
#include "framework/core/CPAppSettings.h"
#include "framework/mapview/record/CPPolygonRecorder.h"
#include "projectdb/CPProgressEvent.h"
#include "projectdb/featurelibdb/cpExportKzx2AsShp.h"
#include "tests/app/collect/CollectPages.h"

#include <QDirIterator>
#include <QPushButton>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace sondrix::test::GeometryValidityTest_cpp {
namespace {

// Records a point, a line and an area on the real pages, exports the project as shapefiles and has
// ogrinfo judge each geometry. The features go into one project in turn, and the area grows over
// three record() calls, with a refused Save after the first and the second. The export comes last,
// when exactly one feature of each kind is finished, and validity() turns the tool's output into
// one entry per feature.
class Progress : public CPProgressEvent
{
public:
    // The rate is ignored; the test judges the export by its return value and files.
    void OnSaveRate(int) override {}
};

// Fixes differ in position only, so two calls with the same arguments stand for a receiver that
// has not moved.
WalkFix fixAt(double lat, double lon)
{
    WalkFix fix;
    fix.lat = lat;
    fix.lon = lon;
    fix.altitude = 40;
    fix.minuteDecimals = 7;
    return fix;
}

// Start, the fixes, pause: what a surveyor does on a recording page.
void record(CollectPages& pages, CPRecorderPage* page, const QList<WalkFix>& fixes)
{
    // The page must not be collecting on entry, as the same button starts, pauses and resumes.
    // Called again before a successful Save, this adds to the feature in progress.
    CollectPages::tap(page->startButton());
    ASSERT_EQ(pages.feedWalk(fixes), fixes.size());
    CollectPages::tap(page->startButton());
}

// One ST_IsValid value per feature of every shapefile under the folder, by file name.
QStringList validity(const QString& folder)
{
    QStringList results;
    QDirIterator files(folder, {QStringLiteral("*.shp")}, QDir::Files,
                       QDirIterator::Subdirectories);
    while (files.hasNext()) {
        const QString file = files.next();
        // A shapefile's layer is named after its file, which gives the table name for the query.
        // It is quoted there, so blanks in it do no harm.
        const QString layer = files.fileInfo().completeBaseName();
        const QByteArray out = runTool(
            QStringLiteral("ogrinfo"),
            {QStringLiteral("-q"), QStringLiteral("-dialect"), QStringLiteral("sqlite"),
             QStringLiteral("-sql"),
             QStringLiteral("SELECT ST_IsValid(geometry) AS valid FROM \"%1\"").arg(layer), file});
        // Matches a line such as "valid (Integer) = 1". The minus sign is allowed so that a
        // negative result is listed and fails later, not silently dropped.
        const QRegularExpression value(QStringLiteral("valid \\(Integer\\) = (-?\\d+)"));
        for (auto match = value.globalMatch(QString::fromUtf8(out)); match.hasNext();)
            results << layer + QLatin1Char('=') + match.next().captured(1);
    }
    // QDirIterator promises no order; sorting makes the list repeatable.
    results.sort();
    return results;
}

TEST(GeometryValidityTest, PagesStoreOnlyGeometryThatExportsValid)
{
    for (const char* tool : {"ogrinfo", "sqlite3"}) {
        if (!hasTool(QString::fromLatin1(tool)))
            GTEST_SKIP() << tool << " missing (scripts/install-deps installs it)";
    }
    CollectPages pages;
    CPAppSettings& settings = pages.doc().GetSettings();
    settings.SetGisLineMode(GisModeDistance);
    settings.SetGisPolyMode(GisModeDistance);
    settings.SetGisDisPara(10);
    // Well above the distance parameter of 10, so that neighbouring fixes are far enough apart to
    // become separate vertices.
    const double lat = 30.5, lon = 114.3, step = 0.0003; // about 33 m
    ASSERT_EQ(pages.feedWalk({fixAt(lat, lon)}), 1);

    pages.open(103);
    auto* point = pages.page<CPPtRecorderFrm>(103);
    ASSERT_NE(point, nullptr);
    record(pages, point, {fixAt(lat, lon), fixAt(lat, lon)});
    CollectPages::tap(point->saveButton());

    pages.open(104);
    auto* line = pages.page<CPLnRecorderFrm>(104);
    ASSERT_NE(line, nullptr);
    record(pages, line, {fixAt(lat, lon), fixAt(lat + step, lon), fixAt(lat + 2 * step, lon)});
    CollectPages::tap(line->saveButton());

    // An area of one vertex, then of two: each Save is refused, the area stays in progress.
    pages.open(105);
    auto* area = pages.page<CPPgRecorderFrm>(105);
    ASSERT_NE(area, nullptr);
    CPPolygonRecorder* areas = pages.ctrl().GetPolygonRecorder();
    record(pages, area, {fixAt(lat, lon + step)});
    // The first round has the single vertex recorded above. After its refusal one more is added,
    // so the second round tests two.
    for (int vertices : {1, 2}) {
        // In the second round this also proves that the refused Save dropped nothing: the count is
        // the old vertex plus the new one.
        ASSERT_EQ(static_cast<int>(areas->GetPolygon().m_count), vertices);
        pages.harness().answerNextBox(QStringLiteral("Close"));
        CollectPages::tap(area->saveButton());
        // The box may appear after the tap has returned, so this waits for it.
        ASSERT_TRUE(PageHarness::waitFor([&] { return pages.harness().boxAnswered(); }))
            << vertices;
        EXPECT_EQ(pages.harness().seenBox().text,
                  QStringLiteral("An area needs at least three different vertices."));
        EXPECT_EQ(pages.sqlite(QStringLiteral("select count(*) from Gis_Data where TYPE=3 and "
                                              "STATE=0")),
                  QStringList{QStringLiteral("0")})
            << "nothing finished with " << vertices << " vertices";
        if (vertices == 1)
            record(pages, area, {fixAt(lat + step, lon + step)});
    }
    // The third vertex completes a right-angled triangle: (30.5, 114.3003), (30.5003, 114.3003),
    // (30.5003, 114.3006). The three are different and not in one line, so Save accepts them.
    record(pages, area, {fixAt(lat + step, lon + 2 * step)});
    CollectPages::tap(area->saveButton());
    // One finished row for each TYPE: 1 is the point, 2 the line and 3 the area.
    EXPECT_EQ(pages.sqlite(
                  QStringLiteral("select TYPE, count(*) from Gis_Data where STATE=0 group by 1")),
              (QStringList{QStringLiteral("1|1"), QStringLiteral("2|1"), QStringLiteral("3|1")}));

    QTemporaryDir out;
    Progress progress;
    cpExportKzx2AsShp exporter;
    exporter.SetProject(&pages.project());
    exporter.SetProgressEventListener(&progress);
    ASSERT_EQ(exporter.SaveDataToSHP(pages.project().GetID(), out.path()), 1);
    const QStringList valid = validity(out.path());
    // The count matters as much as the values. When ogrinfo fails on a file, runTool returns
    // nothing and that feature has no entry, so the loop below alone would pass over it.
    ASSERT_EQ(valid.size(), 3) << valid.join(QLatin1Char(' ')).toStdString();
    for (const QString& result : valid)
        EXPECT_TRUE(result.endsWith(QStringLiteral("=1"))) << result.toStdString();
}

} // namespace
} // namespace sondrix::test::GeometryValidityTest_cpp
