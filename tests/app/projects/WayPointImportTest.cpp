// GPX waypoints imported through the current project page.

#include "app/projects/CPCurProSetFrm.h"
#include "app/projects/CPWayPointImporter.h"
#include "framework/mapview/record/CPGisRecordCtrl.h"
#include "framework/widgets/CPfrmPopupMenu.h"
#include "platform/Text.h"
#include "projectdb/CPProject.h"
#include "projectdb/ListRecords.h"
#include "tests/app/projects/ProjectPagesFixture.h"
#include "tests/support/ImpossibleCoordinates.h"

#include <QDirIterator>
#include <QFile>
#include <QHash>
#include <QPushButton>
#include <QRegularExpression>
#include <QTest>

#include <algorithm>
#include <cmath>
#include <cstring>

namespace WayPointImportTest_cpp {

using namespace sondrix::test;

namespace {

// Imports GPX waypoints by driving the project page as a user would, then checks the message box,
// the project's point list and the database behind it. The page tests put a file into the card's
// gpx folder, call import() and compare what was stored with the output of an outside tool or with
// literal values. Message boxes gather in user().boxes, so a test that imports more than once
// clears them in between. The last test skips the page and hands raw byte fields straight to the
// decoder.
class WayPointImportTest : public ProjectPagesTest
{
protected:
    void SetUp() override
    {
        ProjectPagesTest::SetUp();
        m_project = makeProject(QStringLiteral("A"));
        // Neither QFile::copy() nor opening a file for writing creates a missing directory, so the
        // folder has to exist before the helpers below run.
        QDir().mkpath(cardFolder("gpx"));
    }
    // QFile::copy() refuses to overwrite, so a name can be copied only once into the same folder.
    // A failed ASSERT leaves this helper but not the calling test, which goes on with the failure
    // recorded.
    void copyToCard(const QString& name)
    {
        ASSERT_TRUE(QFile::copy(testDataPath("gpx/" + name), cardFolder("gpx/" + name)))
            << name.toStdString();
    }
    // Writes the bytes without any text conversion, so a test controls the encoding exactly. The
    // local QFile is flushed and closed when the helper returns, before import() reads the file.
    void writeToCard(const QString& name, const QByteArray& bytes)
    {
        QFile file(cardFolder("gpx/" + name));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
    }
    void import(const QString& name)
    {
        auto* page = openAs<CPCurProSetFrm>(186);
        ASSERT_NE(page, nullptr);
        // The answer to the file question is queued before the menu signal goes out, because
        // directly connected slots run inside the emit and the tests look at the result as soon as
        // import() returns.
        user().files.append({cardFolder("gpx"), name});
        QTest::mouseClick(page->menuButton(), Qt::LeftButton);
        // Emits the menu's signal directly instead of clicking an entry. Entry 3 is the import;
        // the export further down uses entry 2.
        emit page->popupMenu()->MenuClicked(3);
    }
    // The file name has to match the project name given to makeProject() in SetUp(). The SQL
    // checks read this file itself, not the project object's view of it.
    QString db() const { return m_project->GetDirPath() + "/A.kzx2"; }

    // Set anew by SetUp() for each test; the fixture itself never deletes it.
    CPProject* m_project = nullptr;
};

// Row i of gpsbabel's table is compared with entry i of the stored list, so this checks the order
// of import as well as the positions.
TEST_P(WayPointImportTest, GeocachingPointsMatchGpsbabel)
{
    ASSERT_TRUE(toolPresent("gpsbabel")) << "gpsbabel is installed by scripts/install-deps";
    copyToCard("geocaching.gpx");
    import("geocaching.gpx");
    ASSERT_EQ(user().boxes, QStringList{QStringLiteral("9 WayPoints imported.")});
    const QString csv = runTool("gpsbabel", {"-i", "gpx", "-f", cardFolder("gpx/geocaching.gpx"),
                                             "-o", "unicsv", "-F", "-"});
    // Skipping empty parts drops the piece after the final newline, so the count is the header
    // plus the data rows: 1 + 9 = 10.
    QStringList lines = csv.split('\n', Qt::SkipEmptyParts);
    ASSERT_GE(lines.size(), 10) << csv.toStdString();
    // Taking the header out of the list makes row 0 the first waypoint, which lines up with
    // stored.at(0).
    const QStringList header = lines.takeFirst().trimmed().split(',');
    // Columns are looked up by title, so their order in the table does not matter. A missing title
    // gives -1, and the assertions below stop the test before that is used as an index.
    const int latColumn = header.indexOf("Latitude");
    const int lonColumn = header.indexOf("Longitude");
    ASSERT_GE(latColumn, 0);
    ASSERT_GE(lonColumn, 0);
    QList<GisDataBaseInfo> stored;
    ASSERT_TRUE(m_project->GetNameList(READ_POINT, stored));
    ASSERT_EQ(stored.size(), 9);
    for (int i = 0; i < lines.size(); ++i) {
        const QStringList fields = lines.at(i).trimmed().split(',');
        CPGpsPoint point;
        ASSERT_TRUE(m_project->GetPoint(point, stored.at(i).id, true));
        // A tolerance of 1e-6 degree is about 0.11 m of latitude, enough to absorb the rounding of
        // a position printed as text.
        EXPECT_NEAR(point.m_pos.dLat, fields.at(latColumn).toDouble(), 1e-6) << i;
        EXPECT_NEAR(point.m_pos.dLon, fields.at(lonColumn).toDouble(), 1e-6) << i;
    }
    // With the default library current they go to the library and type "WayPt", icon 103.
    EXPECT_EQ(sqlite(db(), "select L.NAME || ':' || F.Name || ':' || F.Styles from Feature_TYPE F "
                           "join LIB L on L.ID = F.Lib_Id where F.Name = 'WayPt'"),
              QStringLiteral("WayPt:WayPt:103"));
}

// Rows and points are matched by name here, not by position, so a mismatch names the waypoint
// concerned.
TEST_P(WayPointImportTest, ElevationsAreKeptAsGpsbabelReadsThem)
{
    ASSERT_TRUE(toolPresent("gpsbabel")) << "gpsbabel is installed by scripts/install-deps";
    const QString file = QStringLiteral("NegElev.~tpo.gpx");
    copyToCard(file);
    import(file);
    ASSERT_EQ(user().boxes, QStringList{QStringLiteral("5 WayPoints imported.")});
    const QString csv = runTool(
        "gpsbabel", {"-i", "gpx", "-f", cardFolder("gpx/" + file), "-o", "unicsv", "-F", "-"});
    QStringList lines = csv.split('\n', Qt::SkipEmptyParts);
    ASSERT_EQ(lines.size(), 6) << csv.toStdString();
    const QStringList header = lines.takeFirst().trimmed().split(',');
    const int nameColumn = header.indexOf("Name");
    const int altColumn = header.indexOf("Altitude");
    ASSERT_GE(nameColumn, 0);
    ASSERT_GE(altColumn, 0) << csv.toStdString();
    QList<GisDataBaseInfo> stored;
    ASSERT_TRUE(m_project->GetNameList(READ_POINT, stored));
    // Insert replaces an existing key, so this lookup relies on the names in the project being
    // distinct.
    QHash<QString, int> idOf;
    for (const GisDataBaseInfo& info : stored)
        idOf.insert(info.name, info.id);
    for (const QString& line : lines) {
        const QStringList fields = line.trimmed().split(',');
        // Names may stand in double quotes in the table; they are stripped so that the bare name
        // is looked up.
        const QString name = QString(fields.at(nameColumn)).remove(QLatin1Char('"'));
        CPGpsPoint point;
        // An unknown name gives the id -1, and the failure text then lists the names that were
        // stored.
        ASSERT_TRUE(m_project->GetPoint(point, idOf.value(name, -1), true))
            << name.toStdString() << " among " << QStringList(idOf.keys()).join(",").toStdString();
        // A waypoint without <ele> has no altitude in gpsbabel's table and 0 here.
        const double expected = fields.value(altColumn).toDouble();
        EXPECT_EQ(point.m_pos.dHeight, expected) << name.toStdString();
    }
}

TEST_P(WayPointImportTest, RemarksAreDecodedByTheFileEncoding)
{
    copyToCard("grapheme.gpx");
    import("grapheme.gpx");
    // The file spells the u and its diaeresis as two code points; the remark keeps them.
    const QString remark =
        sqlite(db(), "select REMARK from gis_data where STATE = 0 order by ID limit 1");
    // Form C joins the u and the combining diaeresis into one character, as in the literal.
    // Without it, nine stored code points would be compared with eight.
    EXPECT_EQ(remark.normalized(QString::NormalizationForm_C), QString::fromUtf8("Würzburg"))
        << sqlite(db(), "select group_concat(NAME || '=' || REMARK, '|') from gis_data")
               .toStdString();
}

// A taken name gets "-1" appended, and the result is tested again: the third P finds P and P-1
// taken and becomes P-1-1, not P-2. Q is free and stays as it is.
TEST_P(WayPointImportTest, DuplicateNamesGetSuffixes)
{
    const QByteArray gpx = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<gpx version=\"1.1\">"
                           "<wpt lat=\"30\" lon=\"114\"><name>P</name></wpt>"
                           "<wpt lat=\"30.1\" lon=\"114\"><name>P</name></wpt>"
                           "<wpt lat=\"30.2\" lon=\"114\"><name>P</name></wpt>"
                           "<wpt lat=\"30.3\" lon=\"114\"><name>Q</name></wpt></gpx>";
    writeToCard("dups.gpx", gpx);
    import("dups.gpx");
    // The inner select fixes the order by ID before the names are joined; group_concat alone
    // promises no order.
    EXPECT_EQ(sqlite(db(), "select group_concat(NAME, ',') from (select NAME from gis_data where "
                           "STATE = 0 order by ID)"),
              QStringLiteral("P,P-1,P-1-1,Q"));
    // Importing again never stores a name twice.
    user().boxes.clear();
    import("dups.gpx");
    // The difference is the number of surplus names: 0 means that all rows have different names.
    EXPECT_EQ(sqlite(db(), "select count(*) - count(distinct NAME) from gis_data where STATE = 0"),
              QStringLiteral("0"));
    // Four rows from each import: the second run renames its waypoints and neither drops them nor
    // overwrites the first four.
    EXPECT_EQ(sqlite(db(), "select count(*) from gis_data where STATE = 0"), QStringLiteral("8"));
}

TEST_P(WayPointImportTest, ChineseNamesFromAnEightBitFile)
{
    // The declaration names no encoding, which XML takes as UTF-8. The name can only be read if
    // the importer also tries the local 8-bit encoding.
    QByteArray gpx =
        "<?xml version=\"1.0\"?>\n<gpx version=\"1.1\"><wpt lat=\"30\" lon=\"114\"><name>";
    gpx += platform::toGb(QString::fromUtf8("测点"));
    gpx += "</name></wpt></gpx>";
    writeToCard("gb.gpx", gpx);
    import("gb.gpx");
    CPGpsPoint point;
    EXPECT_TRUE(m_project->GetPoint(point, QString::fromUtf8("测点"), true));
}

// Three kinds of input without a result: a file with no waypoints, XML with a name element closed
// by the wrong tag, and well-formed XML whose root is not gpx. The first has a message of its own.
TEST_P(WayPointImportTest, EmptyAndMalformedFilesSaySoAndStoreNothing)
{
    struct Case
    {
        const char* name;
        QByteArray bytes; // empty: the file from tests/data
        const char* message;
    } const cases[] = {
        {"empty.gpx", QByteArray(), "Has No WayPoint in File!"},
        {"broken.gpx", "<?xml version=\"1.0\"?><gpx><wpt lat=\"1\" lon=\"2\"><name>x</wpt>",
         "Import WayPoint Failed!"},
        {"notgpx.gpx", "<?xml version=\"1.0\"?><kml></kml>", "Import WayPoint Failed!"},
    };
    for (const Case& c : cases) {
        if (c.bytes.isEmpty())
            copyToCard(c.name);
        else
            writeToCard(c.name, c.bytes);
        user().boxes.clear();
        import(c.name);
        EXPECT_EQ(user().boxes, QStringList{QString::fromUtf8(c.message)}) << c.name;
        // The cases share one project, so a row left by an earlier case would show here too.
        EXPECT_EQ(sqlite(db(), "select count(*) from gis_data where STATE = 0"),
                  QStringLiteral("0"))
            << c.name;
    }
}

// Waypoints that are no place on the globe are refused and counted; the sound one is stored and
// the project exports as before.
TEST_P(WayPointImportTest, ImpossibleCoordinatesAreRefusedAndCounted)
{
    ASSERT_TRUE(toolPresent("sqlite3")) << "sqlite3 is installed by scripts/install-deps";
    writeToCard("other.gpx", impossibleCoordinatesGpx());
    import("other.gpx");
    EXPECT_EQ(user().boxes,
              QStringList{QStringLiteral("1 WayPoint imported.\n%1 WayPoints refused: no possible "
                                         "latitude and longitude.")
                              .arg(kImpossibleCount)});
    // The sound waypoint lies at longitude 114.25 and latitude 30.5. As doubles these are
    // 405C900000000000 and 403E800000000000; the hex text checked next shows them with the lowest
    // byte first.
    EXPECT_EQ(sqlite(db(), "select group_concat(NAME, ',') from gis_data where STATE = 0"),
              QStringLiteral("sound"));
    // The stored position: longitude and latitude, the first two doubles of its record.
    EXPECT_EQ(sqlite(db(), "select hex(substr(g.GEOMETRY, 1, 16)) from Geometry g join gis_data d "
                           "on d.ID = g.Gis_Data_ID where d.NAME = 'sound'"),
              QStringLiteral("0000000000905C400000000000803E40"));

    // A file of nothing but such waypoints says so and stores nothing.
    QByteArray onlyBad = impossibleCoordinatesGpx();
    // Latitude -91 lies outside -90 to 90, so the one sound waypoint becomes impossible as well
    // and the refused count rises by one.
    onlyBad.replace("<wpt lat=\"30.5\"", "<wpt lat=\"-91\"");
    writeToCard("bad.gpx", onlyBad);
    user().boxes.clear();
    import("bad.gpx");
    // The file does hold waypoints, so the answer is a count of 0 with the refusals, not the
    // message for a file without any.
    EXPECT_EQ(user().boxes,
              QStringList{QStringLiteral("0 WayPoints imported.\n%1 WayPoints refused: no possible "
                                         "latitude and longitude.")
                              .arg(kImpossibleCount + 1)});
    // The one row is "sound" from the first import.
    EXPECT_EQ(sqlite(db(), "select count(*) from gis_data where STATE = 0"), QStringLiteral("1"));
}

// Elevations that no stored height can be (NaN, infinite, beyond a float) are left out and
// counted, their waypoints kept without one; the project then exports, every height finite.
TEST_P(WayPointImportTest, ImpossibleElevationsAreLeftOutAndTheProjectExports)
{
    ASSERT_TRUE(toolPresent("ogrinfo")) << "ogrinfo is installed by scripts/install-deps";
    writeToCard("climb.gpx", impossibleElevationsGpx());
    import("climb.gpx");
    const int total = kImpossibleElevationCount + kSoundElevationCount;
    EXPECT_EQ(user().boxes, QStringList{QStringLiteral("%1 WayPoints imported.\n%2 elevations left "
                                                       "out: not a number or beyond what can be "
                                                       "stored.")
                                            .arg(total)
                                            .arg(kImpossibleElevationCount)});
    QList<double> heights;
    for (int i = 1; i <= total; ++i) {
        // The impossible elevations come first, then the sound ones, each group numbered from 1.
        // So i = kImpossibleElevationCount + 1 gives row 1, the name "sound1" and
        // kSoundElevations[0].
        const bool sound = i > kImpossibleElevationCount;
        const int row = sound ? i - kImpossibleElevationCount : i;
        const QString name =
            QStringLiteral("%1%2").arg(QLatin1String(sound ? "sound" : "ele")).arg(row);
        CPGpsPoint point;
        ASSERT_TRUE(m_project->GetPoint(point, name, true)) << name.toStdString();
        // A waypoint whose elevation was left out reads back with height 0, the same as one that
        // never had an elevation.
        EXPECT_EQ(point.m_pos.dHeight, sound ? kSoundElevations[row - 1].height : 0.0)
            << name.toStdString();
        heights << point.m_pos.dHeight;
    }

    QDir().mkpath(cardFolder("out"));
    auto* page = openAs<CPCurProSetFrm>(186);
    ASSERT_NE(page, nullptr);
    user().boxes.clear();
    // The export is answered with a folder and an empty file name.
    user().files.append({cardFolder("out"), QString()});
    QTest::mouseClick(page->menuButton(), Qt::LeftButton);
    emit page->popupMenu()->MenuClicked(2);
    // A successful export shows no box, so any text here is an error and is printed.
    EXPECT_TRUE(user().boxes.isEmpty()) << user().boxes.join('|').toStdString();
    QStringList files;
    // The search goes through subfolders, so the test does not depend on where below the chosen
    // folder the export puts its files. Exactly one shapefile must carry the type name WayPt.
    for (QDirIterator it(cardFolder("out"), {QStringLiteral("WayPt.shp")}, QDir::Files,
                         QDirIterator::Subdirectories);
         it.hasNext();)
        files << it.next();
    ASSERT_EQ(files.size(), 1) << files.join(' ').toStdString();
    const QString info = runTool(QStringLiteral("ogrinfo"), {QStringLiteral("-al"), files.front()});
    QList<double> exported;
    // The position is fixed and only the height is captured. The pattern takes any text up to the
    // bracket, so "nan" or "inf" is caught too and fails the check below instead of going
    // unnoticed.
    static const QRegularExpression pointZ(QStringLiteral("POINT Z \\(114\\.25 30\\.5 ([^)]+)\\)"));
    for (auto it = pointZ.globalMatch(info); it.hasNext();) {
        bool ok = false;
        exported << it.next().captured(1).toDouble(&ok);
        EXPECT_TRUE(ok && std::isfinite(exported.back())) << info.toStdString();
    }
    // Both lists are sorted because the order of features in the shapefile is not what is tested.
    // Comparing whole lists also catches a point that is lost or written twice.
    std::sort(heights.begin(), heights.end());
    std::sort(exported.begin(), exported.end());
    EXPECT_EQ(exported, heights) << info.toStdString();
}

// Without an instantiation the TEST_P bodies would not run; this one runs each of them once, at
// 240 x 320.
INSTANTIATE_TEST_SUITE_P(SmallScreen, WayPointImportTest, testing::Values(QSize(240, 320)),
                         screenName);

TEST(WayPointFieldTest, FieldsAreCutAtTheirSizeAndDecodedByEncoding)
{
    char name[8];
    std::memcpy(name, "ABCDEFGH", 8); // no terminating zero inside the field
    // The size is the only bound here: decoding must stop after 8 bytes, since no zero marks the
    // end.
    EXPECT_EQ(CPWayPointImporter::decodeField(name, sizeof name, FILETYPE_UTF8), "ABCDEFGH");
    const QByteArray utf8 = QString::fromUtf8("Würzburg").toUtf8();
    // The size includes the terminating zero that QByteArray keeps after its data, so 9 bytes of
    // text are passed as 10. The zero must end the text and not become part of it.
    EXPECT_EQ(CPWayPointImporter::decodeField(utf8.constData(), utf8.size() + 1, FILETYPE_UTF8),
              QString::fromUtf8("Würzburg"));
    const QByteArray gb = platform::toGb(QString::fromUtf8("测点"));
    EXPECT_EQ(CPWayPointImporter::decodeField(gb.constData(), gb.size() + 1, FILETYPE_LOCAL8BIT),
              QString::fromUtf8("测点"));
}

} // namespace

} // namespace WayPointImportTest_cpp
