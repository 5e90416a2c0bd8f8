/*
 * Exports the objects of a project to shapefiles, one layer per feature type in a folder per
 * library, and checks the files by name, by hash and through ogrinfo. The fixture loads a project
 * with one library; each test adds objects by SQL, runs SaveDataToSHP and looks at its result: 1
 * for written, 0 for failed with a text in GetFailure, -1 for cancelled or no project. The tests
 * of cancelling and failing share one rule: the target folder ends up either holding the whole new
 * export or exactly as it was before.
 */
#include "projectdb/featurelibdb/cpExportKzx2AsShp.h"
#include "projectdb/featurelibdb/cpFeatureLibMgr.h"

#include "common/PositionInfo.h"
#include "featurelib/AttributeGroup.h"
#include "featurelib/AttributeItem.h"
#include "featurelib/AttributeNumber.h"
#include "featurelib/FeatureItem.h"
#include "featurelib/FeatureLib.h"
#include "featurelib/Kinds.h"
#include "platform/Text.h"
#include "projectdb/CPProgressEvent.h"
#include "projectdb/CPProject.h"
#include "tests/support/CardFiles.h"
#include "tests/support/ProgramLog.h"
#include "tests/support/SmallCard.h"
#include "tests/support/TempDeviceRoot.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QStandardPaths>
#include <QVariant>
#include <QVector3D>

#include <gtest/gtest.h>

#include <array>
#include <memory>

namespace ShapefileExportTest_cpp {

namespace {

using sondrix::test::FolderHashes;
using sondrix::test::hashFiles;
using sondrix::test::ProgramLog;

class Listener : public CPProgressEvent
{
public:
    void OnSaveRate(int percent) override
    {
        // Stored before the comparison below, so the size already counts this report: with
        // cancelAtReport 6 the cancel comes during the sixth one.
        percents.push_back(percent);
        // The user presses Cancel while this report is on screen.
        if (static_cast<int>(percents.size()) == cancelAtReport)
            OnStatusChange(PROGRESS_CANCEL_REQUESTED);
    }
    std::vector<int> percents;
    // Zero means no cancel, because the count is at least 1 when it is compared.
    int cancelAtReport = 0;
};

// Returns a bare pointer, which the callers put into a feature type or a group. The title goes
// through QString because it is stored in the encoding that toGbString produces, not in UTF-8.
AttributeItem* attribute(unsigned kind, const char* utf8Title)
{
    auto* item = new AttributeItem(kind);
    item->SetTitle(platform::toGbString(QString::fromUtf8(utf8Title)));
    return item;
}

// Unlike attribute(), this sets the title without converting it, so the titles passed in are plain
// ASCII.
FeatureItem* featureType(unsigned kind, const char* title,
                         std::initializer_list<AttributeItem*> templates = {})
{
    auto* item = new FeatureItem(kind);
    item->SetTitle(title);
    for (AttributeItem* t : templates)
        item->AddAttributeItem(t);
    return item;
}

// The seed fills all sixteen bytes of the UUID, so libraries that live in the same project need
// different seeds: Survey has 1, the one with the hostile name 7.
std::unique_ptr<FeatureLib> library(const char* name, uint8_t seed,
                                    std::initializer_list<FeatureItem*> types)
{
    auto lib = std::make_unique<FeatureLib>();
    lib->SetLibName(name);
    std::array<uint8_t, 16> uuid{};
    uuid.fill(seed);
    lib->SetLibUUId(uuid.data(), 16);
    for (FeatureItem* t : types)
        lib->GetFeatureList().push_back(t);
    return lib;
}

// Builds the content of a GEOMETRY column: the records of the positions end to end, with x as
// longitude, y as latitude and z as height. QVector3D holds floats, so coordinates that are
// compared as text later must be exact in binary, such as 114.25 and 30.5.
QByteArray packed(const std::vector<QVector3D>& positions)
{
    QByteArray blob;
    for (const QVector3D& p : positions) {
        PositionInfo info;
        info.dLon = p.x();
        info.dLat = p.y();
        info.dHeight = p.z();
        QByteArray record;
        info.writeToBuffer(record);
        blob += record;
    }
    return blob;
}

// Gives an empty string when the program is not found, which the tests use to skip or to leave out
// the ogrinfo checks.
QString tool(const char* name)
{
    return QStandardPaths::findExecutable(QLatin1String(name));
}

// Run in folder, when given, so that a layer deeper than ogrinfo's own names reach is named
// from there.
QString ogrinfo(const QStringList& arguments, const QString& folder = QString())
{
    QProcess process;
    process.setWorkingDirectory(folder);
    process.start(tool("ogrinfo"), arguments);
    // Waits without a time limit. Only standard output is returned, so an error of ogrinfo shows
    // up as expected text that is missing.
    EXPECT_TRUE(process.waitForFinished(-1));
    return QString::fromUtf8(process.readAllStandardOutput());
}

class ShapefileExport : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // Has to come first: exec and idOf below work on the database that this opens.
        ASSERT_TRUE(project.Load(root.filePath(QStringLiteral("proj/p.kzx2"))));
        exec(QStringLiteral("INSERT INTO Project (ID, NAME) VALUES (1, 'P')"));
        // The attribute titles are chosen for the field names of a dBASE table, which hold ten
        // bytes. LongTitle123456 and LongTitle123457 become equal when cut to ten, and the Chinese
        // title has six characters, one more than ten bytes hold at two bytes each.
        auto survey = library(
            "Survey", 1,
            {featureType(featurekind::Point, "Well",
                         {attribute(attrkind::Number, "Depth"), attribute(attrkind::Group, "Owner"),
                          attribute(attrkind::Text, "LongTitle123456"),
                          attribute(attrkind::Menu, "LongTitle123457"),
                          attribute(attrkind::Text, "测量深度甲乙")}),
             featureType(featurekind::Line, "Pipe"), featureType(featurekind::Area, "Lake"),
             featureType(featurekind::Grid, "Grid")});
        // The casts here and below rely on the order of the list above: item 0 is the number, item
        // 1 the group. Both changes must be made before InsertLib, which stores the library in the
        // database.
        static_cast<AttributeNumber*>(
            survey->GetFeatureItem(0)->GetAttributeItem(0)->GetAttributeData())
            ->m_precision = 2;
        static_cast<AttributeGroup*>(
            survey->GetFeatureItem(0)->GetAttributeItem(1)->GetAttributeData())
            ->m_members.push_back(attribute(attrkind::Text, "Member"));
        ASSERT_GT(project.GetLibMgr().InsertLib(survey.get()), 0);
        // The database ids exist only after InsertLib, so they are looked up by name.
        well = idOf(QStringLiteral("Feature_TYPE"), QStringLiteral("Well"));
        pipe = idOf(QStringLiteral("Feature_TYPE"), QStringLiteral("Pipe"));
        lake = idOf(QStringLiteral("Feature_TYPE"), QStringLiteral("Lake"));
        exporter.SetProject(&project);
        exporter.SetProgressEventListener(&listener);
        // Only a path; the folder is not made here, so a test can tell whether the export made it.
        out = root.filePath(QStringLiteral("out"));
    }

    void exec(const QString& statement, const QVariantList& values = {})
    {
        QSqlQuery query(*project.GetDabaBase());
        query.prepare(statement);
        for (const QVariant& value : values)
            query.addBindValue(value);
        // A failed statement marks the test as failed but does not end it.
        EXPECT_TRUE(query.exec()) << query.lastError().text().toStdString();
    }

    int idOf(const QString& table, const QString& name)
    {
        QSqlQuery query(*project.GetDabaBase());
        // A table name cannot be bound as a value, so it is put into the text, while the name
        // searched for is bound.
        query.prepare(QStringLiteral("SELECT ID FROM %1 WHERE Name = ?").arg(table));
        query.addBindValue(name);
        EXPECT_TRUE(query.exec() && query.next());
        return query.value(0).toInt();
    }

    // An object with its positions in geometry rows of the given sizes.
    int addObject(int kind, int featureId, const QString& name, const QString& remark,
                  const std::vector<QVector3D>& positions, std::vector<size_t> rows = {},
                  int state = 0)
    {
        exec(QStringLiteral("INSERT INTO Gis_Data (STATE, TYPE, NAME, REMARK, PROJECT_ID, "
                            "FEATURE_TYPE_ID) VALUES (?, ?, ?, ?, 1, ?)"),
             {state, kind, name, remark, featureId});
        QSqlQuery last(*project.GetDabaBase());
        // Takes the highest ID as that of the row just inserted, which relies on IDs that rise
        // with each insert.
        EXPECT_TRUE(last.exec(QStringLiteral("SELECT MAX(ID) FROM Gis_Data")) && last.next());
        const int id = last.value(0).toInt();
        // Without given sizes all positions go into one row. An object without positions gets no
        // geometry row at all.
        if (rows.empty() && !positions.empty())
            rows = {positions.size()};
        size_t start = 0;
        // Cuts the positions into consecutive slices. The sizes must not add up to more than there
        // are positions, or the iterators run past the end: for 60 positions, 50 and then ten
        // times 1 fits exactly.
        for (const size_t count : rows) {
            const std::vector<QVector3D> part(positions.begin() + start,
                                              positions.begin() + start + count);
            exec(QStringLiteral("INSERT INTO Geometry (Gis_Data_ID, TYPE, PT_COUNT, GEOMETRY) "
                                "VALUES (?, 0, ?, ?)"),
                 {id, static_cast<int>(count), packed(part)});
            start += count;
        }
        return id;
    }

    // Finds the attribute by its title alone, so titles must be unique among all attributes in the
    // project for the value to land on the intended one.
    void addValue(int objectId, const char* templateName, const QString& value)
    {
        exec(QStringLiteral("INSERT INTO ATTR_VALUE (VALUE, ATTR_TYPE_ID, Gis_Data_ID, idx) "
                            "VALUES (?, ?, ?, 0)"),
             {value, idOf(QStringLiteral("ATTR_TYPE"), QString::fromUtf8(templateName)), objectId});
    }

    QStringList filesUnder(const QString& folder)
    {
        QStringList files;
        QDirIterator it(folder, QDir::Files | QDir::Hidden | QDir::AllDirs | QDir::NoDotAndDotDot,
                        QDirIterator::Subdirectories);
        while (it.hasNext()) {
            const QString path = it.next();
            // Folders come out of the iterator too and are dropped here. Hidden files stay in, so
            // a leftover working file would show up in a comparison.
            if (it.fileInfo().isFile())
                files << QDir(root.path()).relativeFilePath(path);
        }
        // Sorted because the iterator promises no order; expected lists must be in the same order.
        files.sort();
        return files;
    }

    // Hidden entries an export left beside its folder.
    QStringList leftBeside() const
    {
        // The working folder is named after the target, with a dot in front and a suffix behind,
        // so this pattern fits only while the target is called "out".
        return QDir(root.path())
            .entryList({QStringLiteral(".out.*")}, QDir::AllEntries | QDir::Hidden);
    }

    // Members are destroyed in reverse order: the project, whose database lies under this root,
    // goes before it, and the exporter goes before the listener and the project it was given.
    sondrix::test::TempDeviceRoot root;
    CPProject project;
    Listener listener;
    cpExportKzx2AsShp exporter;
    QString out;
    int well = 0;
    int pipe = 0;
    int lake = 0;
};

TEST_F(ShapefileExport, WritesOneLayerPerTypeWithFieldsAndValues)
{
    if (tool("ogrinfo").isEmpty())
        GTEST_SKIP() << "ogrinfo is not installed";
    const int w1 = addObject(1, well, QString::fromUtf8("井一"), QString::fromUtf8("备注"),
                             {{114.25f, 30.5f, 12.0f}});
    addValue(w1, "Depth", QStringLiteral("2.50"));
    // Owner is a group, which gets no field of its own; its value must not bring one in.
    addValue(w1, "Owner", QString());
    addValue(w1, "LongTitle123456", QStringLiteral("steel"));
    addValue(w1, "LongTitle123457", QStringLiteral("Red"));
    addValue(w1, "测量深度甲乙", QString::fromUtf8("中文值"));
    // Finished but without a position: it takes part in the progress and is the one object counted
    // as skipped. The next one has state 1, is left out from the start and appears in neither
    // number.
    addObject(1, well, QStringLiteral("empty"), QString(), {});
    addObject(1, well, QStringLiteral("open"), QString(), {{1, 2, 3}}, {}, 1);
    std::vector<QVector3D> line;
    for (int i = 0; i < 60; ++i)
        line.emplace_back(100.0f + i, 20.0f, static_cast<float>(i));
    // One row of 50 points and ten rows of one point each, 60 in all. The layer must join them in
    // order into a single line.
    std::vector<size_t> rows{50};
    rows.resize(11, 1);
    addObject(2, pipe, QStringLiteral("p"), QString(), line, rows);
    // Three corners without the closing point, and then the same ring closed. Both must come out
    // as the same polygon.
    addObject(3, lake, QStringLiteral("open ring"), QString(), {{0, 0, 1}, {1, 0, 1}, {1, 1, 1}});
    addObject(3, lake, QStringLiteral("closed ring"), QString(),
              {{0, 0, 1}, {1, 0, 1}, {1, 1, 1}, {0, 0, 1}});

    EXPECT_EQ(exporter.SaveDataToSHP(1, out), 1);
    EXPECT_EQ(exporter.GetSkippedCount(), 1);
    // Five objects count: one well with a position, one without, the pipe and two lakes. That
    // makes 20 percent for each, and a last 100 when the export ends.
    EXPECT_EQ(listener.percents, (std::vector<int>{20, 40, 60, 80, 100, 100}));
    EXPECT_EQ(listener.GetProgressStatus(), PROGRESS_FINISHED);
    // Built in the sorted order that filesUnder returns. The type Grid is in the library but gets
    // no layer.
    QStringList expected;
    for (const char* name : {"Lake", "Pipe", "Well"})
        for (const char* ext : {"cpg", "dbf", "prj", "shp", "shx"})
            expected
                << QStringLiteral("out/Survey/%1.%2").arg(QLatin1String(name), QLatin1String(ext));
    EXPECT_EQ(filesUnder(out), expected);
    // Written beside it and moved in whole, the folder is as open as one made in its place.
    const QString made = root.makeFolder(QStringLiteral("made"));
    EXPECT_EQ(QFileInfo(out).permissions(), QFileInfo(made).permissions());

    const QString wellInfo = ogrinfo(
        {QStringLiteral("-al"), QStringLiteral("-so"), out + QStringLiteral("/Survey/Well.shp")});
    // LongTitle123456 is cut to LongTitle1. LongTitle123457 would give the same name, so it keeps
    // eight characters and gets "_1", again ten in all. The Chinese title loses its sixth
    // character.
    for (const char* line :
         {"Geometry: 3D Point", "Feature Count: 1", "WGS 84", "_Name_: String (128.0)",
          "Depth: Real", "LongTitle1: String (128.0)", "LongTitl_1: String (128.0)",
          "测量深度甲: String (128.0)", "_Note_: String (128.0)"})
        EXPECT_TRUE(wellInfo.contains(QString::fromUtf8(line))) << line << "\n"
                                                                << wellInfo.toStdString();
    EXPECT_FALSE(wellInfo.contains(QStringLiteral("Owner")));
    const QString wellData =
        ogrinfo({QStringLiteral("-al"), out + QStringLiteral("/Survey/Well.shp")});
    // "Red" must arrive in the renamed field LongTitl_1 and "steel" in LongTitle1, which shows
    // that values follow their attribute even where the names clash. Depth is a real number, so
    // "2.50" reads back as 2.5.
    for (const char* line :
         {"_Name_ (String) = 井一", "Depth (Real) = 2.5", "LongTitle1 (String) = steel",
          "LongTitl_1 (String) = Red", "测量深度甲 (String) = 中文值", "_Note_ (String) = 备注",
          "POINT Z (114.25 30.5 12)"})
        EXPECT_TRUE(wellData.contains(QString::fromUtf8(line))) << line << "\n"
                                                                << wellData.toStdString();

    const QString pipeInfo =
        ogrinfo({QStringLiteral("-al"), out + QStringLiteral("/Survey/Pipe.shp")});
    EXPECT_TRUE(pipeInfo.contains(QStringLiteral("Geometry: 3D Line String")));
    EXPECT_TRUE(pipeInfo.contains(QStringLiteral("LINESTRING Z (100 20 0,101 20 1,")));
    // The last two points come from the last two single-point rows: 100 + 58 and 100 + 59, with
    // the index as height.
    EXPECT_TRUE(pipeInfo.contains(QStringLiteral("158 20 58,159 20 59)")));
    const QString lakeInfo =
        ogrinfo({QStringLiteral("-al"), out + QStringLiteral("/Survey/Lake.shp")});
    EXPECT_TRUE(lakeInfo.contains(QStringLiteral("Geometry: 3D Polygon")));
    EXPECT_TRUE(lakeInfo.contains(QStringLiteral("Feature Count: 2")));
    // Found twice, once for each lake. The corners were given counterclockwise and come out
    // clockwise, the direction a shapefile uses for outer rings.
    EXPECT_EQ(lakeInfo.count(QStringLiteral("POLYGON Z ((0 0 1,1 1 1,1 0 1,0 0 1))")), 2)
        << lakeInfo.toStdString();
}

TEST_F(ShapefileExport, ReplacesOldFilesAndReportsCancellation)
{
    addObject(1, well, QStringLiteral("w"), QString(), {{1, 2, 3}});
    ASSERT_EQ(exporter.SaveDataToSHP(1, out), 1);
    // The cancel is requested before the second export starts, so it has to be noticed without a
    // progress report that triggers it.
    listener.OnStatusChange(PROGRESS_CANCEL_REQUESTED);
    cpExportKzx2AsShp again;
    again.SetProject(&project);
    again.SetProgressEventListener(&listener);
    EXPECT_EQ(again.SaveDataToSHP(1, out), -1);
    EXPECT_EQ(listener.GetProgressStatus(), PROGRESS_CANCELED);
    if (!tool("ogrinfo").isEmpty()) {
        EXPECT_TRUE(ogrinfo({QStringLiteral("-al"), QStringLiteral("-so"),
                             out + QStringLiteral("/Survey/Well.shp")})
                        .contains(QStringLiteral("Feature Count: 1")));
    }
}

TEST_F(ShapefileExport, CancelLeavesTheFolderAsItWas)
{
    // An earlier export left Well and Pipe files; this one is cancelled while Pipe is written,
    // after Well was complete.
    for (int i = 0; i < 3; ++i)
        addObject(1, well, QStringLiteral("w%1").arg(i), QString(), {{1, 2, 3}});
    addObject(2, pipe, QStringLiteral("old pipe"), QString(), {{1, 2, 3}, {2, 3, 4}});
    ASSERT_EQ(exporter.SaveDataToSHP(1, out), 1);
    // The state to which the cancelled export must return, taken before the new objects are added.
    const FolderHashes previous = hashFiles(out);
    addObject(1, well, QStringLiteral("new well"), QString(), {{1, 2, 3}});
    for (int i = 0; i < 4; ++i)
        addObject(2, pipe, QStringLiteral("p%1").arg(i), QString(), {{1, 2, 3}, {2, 3, 4}});
    addObject(3, lake, QStringLiteral("l"), QString(), {{0, 0, 1}, {1, 0, 1}, {1, 1, 1}});

    Listener cancelling;
    cancelling.cancelAtReport = 6; // 4 wells, then the second pipe object
    cpExportKzx2AsShp again;
    again.SetProject(&project);
    again.SetProgressEventListener(&cancelling);
    // Made just before the run, so that the lines it collects belong to this export.
    const ProgramLog log;
    EXPECT_EQ(again.SaveDataToSHP(1, out), -1);
    EXPECT_EQ(cancelling.GetProgressStatus(), PROGRESS_CANCELED);
    const QRegularExpression cancelled(
        QStringLiteral("^Debug: Shapefile export to .+ cancelled; the folder is as it was$"));
    EXPECT_EQ(log.lines().filter(cancelled).size(), 1) << log.text().toStdString();
    // The report during which the cancel came must be the last. A full run would have had ten
    // objects to report: four wells, five pipes and a lake.
    EXPECT_EQ(cancelling.percents.size(), 6u) << "the export went on after the cancel";

    // Not even the complete Well of this export: the folder holds the earlier export, whole,
    // and nothing of this one is left beside it.
    EXPECT_EQ(hashFiles(out), previous);
    EXPECT_EQ(leftBeside(), QStringList());
    if (!tool("ogrinfo").isEmpty()) {
        const QString wellInfo = ogrinfo({QStringLiteral("-al"), QStringLiteral("-so"),
                                          out + QStringLiteral("/Survey/Well.shp")});
        // Three wells are the earlier export; the cancelled one would have brought the count to
        // four.
        EXPECT_TRUE(wellInfo.contains(QStringLiteral("Feature Count: 3")))
            << wellInfo.toStdString();
    }
}

// A layer that cannot be put in place, after one that was: every layer is as before, the
// failure names the layer, and once the way is clear the export writes them all.
TEST_F(ShapefileExport, ALayerThatFailsLeavesEveryLayerAsItWas)
{
    addObject(1, well, QStringLiteral("w"), QString(), {{1, 2, 3}});
    addObject(2, pipe, QStringLiteral("p"), QString(), {{1, 2, 3}, {2, 3, 4}});
    addObject(3, lake, QStringLiteral("l"), QString(), {{0, 0, 1}, {1, 0, 1}, {1, 1, 1}});
    ASSERT_EQ(exporter.SaveDataToSHP(1, out), 1);
    for (const char* ext : {"shp", "shx", "dbf", "prj", "cpg"})
        ASSERT_TRUE(QFile::remove(out + QStringLiteral("/Survey/Pipe.") + QLatin1String(ext)));
    // Lake goes in before Pipe, Well after it.
    root.writeFile(QStringLiteral("out/Survey/Pipe.shp/mine.txt"), "the user's");
    // New objects for the layers on both sides of Pipe, so that a new Lake or Well left in place
    // would change the hashes.
    addObject(1, well, QStringLiteral("w2"), QString(), {{1, 2, 3}});
    addObject(3, lake, QStringLiteral("l2"), QString(), {{0, 0, 1}, {1, 0, 1}, {1, 1, 1}});
    const FolderHashes before = hashFiles(out);

    const ProgramLog log;
    EXPECT_EQ(exporter.SaveDataToSHP(1, out), 0);
    // The failure names the layer relative to the export folder.
    EXPECT_EQ(exporter.GetFailure(),
              QStringLiteral("Survey/Pipe.shp: a folder of that name is in the way"));
    EXPECT_TRUE(log.contains("Shapefile export")) << log.text().toStdString();
    EXPECT_EQ(listener.GetProgressStatus(), PROGRESS_FINISHED);
    EXPECT_EQ(hashFiles(out), before);
    EXPECT_EQ(leftBeside(), QStringList());

    ASSERT_TRUE(QDir(out + QStringLiteral("/Survey/Pipe.shp")).removeRecursively());
    EXPECT_EQ(exporter.SaveDataToSHP(1, out), 1);
    // The same exporter is used again, so a successful run must clear the text of the failure
    // before it.
    EXPECT_TRUE(exporter.GetFailure().isEmpty());
    if (tool("ogrinfo").isEmpty())
        GTEST_SKIP() << "ogrinfo is not installed";
    for (const char* name : {"Well", "Pipe", "Lake"}) {
        const QString info = ogrinfo({QStringLiteral("-al"), QStringLiteral("-so"),
                                      out + QStringLiteral("/Survey/%1.shp").arg(name)});
        // Well and Lake each got a second object after the first export, Pipe did not.
        EXPECT_TRUE(info.contains(QStringLiteral("Feature Count: %1")
                                      .arg(QLatin1String(name) == QLatin1String("Pipe") ? 1 : 2)))
            << name << "\n"
            << info.toStdString();
    }
}

TEST_F(ShapefileExport, NothingToWriteIsAFailureAndMakesNoFolder)
{
    // An unfinished object and one without a position: the layers would be empty.
    addObject(1, well, QStringLiteral("open"), QString(), {{1, 2, 3}}, {}, 1);
    addObject(1, well, QStringLiteral("nowhere"), QString(), {});
    // The result is 0, a failure with a text, and not the -1 of a cancel.
    EXPECT_EQ(exporter.SaveDataToSHP(1, out), 0);
    EXPECT_EQ(exporter.GetFailure(),
              QStringLiteral(
                  "Nothing was written: the project holds no finished object with a position."));
    EXPECT_FALSE(QFileInfo::exists(out));
}

TEST_F(ShapefileExport, FullCardKeepsThePreviousFilesOfEveryType)
{
    SONDRIX_RUN_ON_SMALL_CARD(2 * 1024 * 1024);
    // Only the export goes to the card. The project database stays elsewhere, so adding objects
    // takes no room there and leaves the hashes of the card alone.
    out = sondrix::test::smallCardPath() + QStringLiteral("/out");
    addObject(1, well, QStringLiteral("w"), QString(), {{1, 2, 3}});
    std::vector<QVector3D> walk;
    // At 24 bytes for x, y and z, 2000 points take at least 48,000 bytes. Four such lines fit
    // easily into the 2,097,152 bytes of the card, but the 60 of the second export need at least
    // 2,880,000.
    for (int i = 0; i < 2000; ++i)
        walk.emplace_back(100.0f + i * 0.001f, 20.0f, 1.0f);
    for (int i = 0; i < 4; ++i)
        addObject(2, pipe, QStringLiteral("p%1").arg(i), QString(), walk);
    ASSERT_EQ(exporter.SaveDataToSHP(1, out), 1);
    const FolderHashes before = hashFiles(sondrix::test::smallCardPath());

    // The new lines need more than the card holds.
    ASSERT_TRUE(project.GetDabaBase()->transaction());
    for (int i = 4; i < 60; ++i)
        addObject(2, pipe, QStringLiteral("p%1").arg(i), QString(), walk);
    // Well, written before Pipe, would change too.
    addObject(1, well, QStringLiteral("w2"), QString(), {{1, 2, 3}});
    ASSERT_TRUE(project.GetDabaBase()->commit());
    const ProgramLog log;
    EXPECT_EQ(exporter.SaveDataToSHP(1, out), 0);
    EXPECT_TRUE(log.contains("Shapefile export")) << log.text().toStdString();
    EXPECT_EQ(exporter.GetFailure(),
              QStringLiteral("Nothing was exported: there is no room left where that folder "
                             "lies. Free some room, then export again."));
    // Hashes the whole card and not just the export folder, so working files left behind would be
    // noticed too.
    EXPECT_EQ(hashFiles(sondrix::test::smallCardPath()), before);
}

TEST_F(ShapefileExport, ShortGeometryRowsAreReadOnlyToTheirWholeRecords)
{
    if (tool("ogrinfo").isEmpty())
        GTEST_SKIP() << "ogrinfo is not installed";
    // A point whose first row is cut short, a line whose rows end in partial records.
    const int point = addObject(1, well, QStringLiteral("cut"), QString(), {});
    exec(QStringLiteral("INSERT INTO Geometry (Gis_Data_ID, TYPE, PT_COUNT, GEOMETRY) "
                        "VALUES (?, 1, 1, ?)"),
         {point, packed({{9, 9, 9}}).left(20)});
    // The whole record is in the second row, so the point must come from there once the first row
    // has yielded none.
    exec(QStringLiteral("INSERT INTO Geometry (Gis_Data_ID, TYPE, PT_COUNT, GEOMETRY) "
                        "VALUES (?, 1, 1, ?)"),
         {point, packed({{5, 6, 7}})});
    const int line = addObject(2, pipe, QStringLiteral("cut line"), QString(), {});
    // Each row holds two whole records followed by 50 bytes of filling. Reading on into the
    // filling, or not starting afresh at the next row, would spoil the four points expected below.
    for (const QVector3D& start : {QVector3D(1, 1, 1), QVector3D(3, 3, 3)})
        exec(QStringLiteral("INSERT INTO Geometry (Gis_Data_ID, TYPE, PT_COUNT, GEOMETRY) "
                            "VALUES (?, 0, 2, ?)"),
             {line, packed({start, start + QVector3D(1, 1, 1)}) + QByteArray(50, '\x7f')});

    ASSERT_EQ(exporter.SaveDataToSHP(1, out), 1);
    EXPECT_TRUE(ogrinfo({QStringLiteral("-al"), out + QStringLiteral("/Survey/Well.shp")})
                    .contains(QStringLiteral("POINT Z (5 6 7)")));
    const QString lines =
        ogrinfo({QStringLiteral("-al"), out + QStringLiteral("/Survey/Pipe.shp")});
    EXPECT_TRUE(lines.contains(QStringLiteral("LINESTRING Z (1 1 1,2 2 2,3 3 3,4 4 4)")))
        << lines.toStdString();
}

TEST_F(ShapefileExport, HostileNamesStayInsideTheExportFolder)
{
    auto evil = library("../evil", 7, {featureType(featurekind::Point, "../../escape")});
    ASSERT_GT(project.GetLibMgr().InsertLib(evil.get()), 0);
    const int escape = idOf(QStringLiteral("Feature_TYPE"), QStringLiteral("../../escape"));
    addObject(1, escape, QStringLiteral("x"), QString(), {{1, 2, 3}});
    // If "../evil" were followed from the export folder, it would lead to exactly this folder. It
    // exists beforehand with one file, which must remain the only one.
    const QString outside = root.writeFile(QStringLiteral("evil/keep.txt"), "keep");

    EXPECT_EQ(exporter.SaveDataToSHP(1, out), 1);
    EXPECT_EQ(filesUnder(root.filePath(QStringLiteral("evil"))),
              QStringList{QStringLiteral("evil/keep.txt")});
    const QStringList written = filesUnder(out);
    ASSERT_FALSE(written.isEmpty());
    // Slashes in names become underscores while the dots stay, so "../evil" turns into the plain
    // name ".._evil". Survey has no object in this test, and no file of it may appear.
    for (const QString& file : written)
        EXPECT_TRUE(file.startsWith(QStringLiteral("out/.._evil/.._.._escape.")))
            << file.toStdString();
}

// A folder of bytes bytes under base: folders of at most 200 bytes on the way, made, and "out",
// not yet.
QString folderOfLength(const QString& base, int bytes)
{
    QString folder = base;
    // Counts encoded bytes, not characters, and sets aside 4 for the "/out" added at the end.
    int left = bytes - static_cast<int>(QFile::encodeName(base).size()) - 4;
    // The size includes the slash in front, so 201 means a name of 200 letters.
    const auto addName = [&](int size) {
        folder += QLatin1Char('/') + QString(size - 1, QLatin1Char('d'));
        left -= size;
    };
    // Stops while up to 402 bytes are left, enough for two names of 201. Taking 201 for as long as
    // possible could leave a single byte, a slash without a name; this way at least 202 remain
    // after a round and halve into names of usable length.
    while (left > 402)
        addName(201);
    if (left > 0) {
        // Needs a copy, since addName reduces left; the second call then takes whatever remains,
        // including the odd byte.
        const int half = left / 2;
        addName(half);
        addName(left);
    }
    EXPECT_TRUE(QDir().mkpath(folder));
    return folder + QStringLiteral("/out");
}

// The export writes each layer as .<type>.part.* in a folder beside its target
// (.<target>.part-XXXXXX): the longest such path here is the target's and 35 bytes
// ("/Survey/.Well.part.shp" and the folder's 13). GDAL names those files in a buffer of 2 048
// bytes, behind "/vsiwriteback/" (14 bytes); the system takes 4 095. At each limit the longest
// folder it takes is exported, and one byte more: past the system's it is refused as too long,
// with nothing written.
TEST_F(ShapefileExport, AFolderAsDeepAsTheSystemTakesIsExported)
{
    ASSERT_FALSE(tool("ogrinfo").isEmpty()) << "ogrinfo is installed by scripts/install-deps";
    addObject(1, well, QStringLiteral("w"), QString(), {{114.25f, 30.5f, 12.0f}});
    constexpr int kDeepestBeyondTarget = 35;
    // One byte of the 2,048 goes to the closing zero, which gives 2047 - 14 - 35 = 1998 bytes for
    // the target. The system limit below gives 4095 - 35 = 4060.
    constexpr int kGdalLongest = 2047 - 14 - kDeepestBeyondTarget;
    constexpr int kSystemLongest = 4095 - kDeepestBeyondTarget;
    struct Case
    {
        const char* what;
        int bytes;
        bool exported;
    };
    // The lengths tried are 1998, 1999, 4060 and 4061. The second shows that the buffer of GDAL is
    // no limit for the export; only the last is refused.
    const Case cases[] = {{"the longest GDAL names itself", kGdalLongest, true},
                          {"a byte longer", kGdalLongest + 1, true},
                          {"the longest the system takes", kSystemLongest, true},
                          {"a byte longer", kSystemLongest + 1, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.what) + ": " + std::to_string(c.bytes));
        // A folder of its own for each case, so the listing of the parent below shows only what
        // this case left.
        const QString base = root.makeFolder(QStringLiteral("deep-%1").arg(c.bytes));
        const QString target = folderOfLength(base, c.bytes);
        // Checks the helper first: a path one byte off would test the wrong side of a limit.
        ASSERT_EQ(QFile::encodeName(target).size(), c.bytes);
        const QString parent = QFileInfo(target).path();
        const ProgramLog log;
        EXPECT_EQ(exporter.SaveDataToSHP(1, target), c.exported ? 1 : 0);
        if (!c.exported) {
            EXPECT_EQ(exporter.GetFailure(),
                      QStringLiteral("Nothing was exported: a name on the way to that folder, or "
                                     "the whole path, is too long. Choose a shorter name or a "
                                     "folder nearer the top."));
            EXPECT_TRUE(log.contains("is too long")) << log.text().toStdString();
            // The parent was made by folderOfLength and must still be empty: neither the target
            // nor a hidden working folder.
            EXPECT_EQ(
                QDir(parent).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
                QStringList());
            continue;
        }
        const QStringList layers =
            QDir(target + QStringLiteral("/Survey"))
                .entryList({QStringLiteral("*")}, QDir::Files | QDir::Hidden);
        // Three layers of five files. Only Well has an object, yet Pipe and Lake get their layers
        // as well. Hidden files are listed too, so a part file left behind would raise the number.
        EXPECT_EQ(layers.size(), 15) << layers.join(' ').toStdString();
        EXPECT_EQ(QDir(parent).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
                  QStringList{QStringLiteral("out")});
        // Hides the feature id of the same name from the fixture for the rest of the loop body.
        const QString well = ogrinfo({QStringLiteral("-al"), QStringLiteral("Well.shp")},
                                     target + QStringLiteral("/Survey"));
        EXPECT_TRUE(well.contains(QStringLiteral("POINT Z (114.25 30.5 12)")))
            << well.toStdString();
        // These layers are empty, so there is no geometry to look for. Without -al ogrinfo only
        // lists the layers it could open, and "1: " begins that list.
        for (const char* layer : {"Pipe.shp", "Lake.shp"})
            EXPECT_TRUE(ogrinfo({QStringLiteral("-so"), QLatin1String(layer)},
                                target + QStringLiteral("/Survey"))
                            .contains(QStringLiteral("1: ")))
                << layer;
    }
}

// Stands outside the fixture, whose SetUp would load a project. Without SetProject the export must
// return before it reports progress or makes the folder.
TEST(ShapefileExportClosed, NoProjectMeansNoExport)
{
    sondrix::test::TempDeviceRoot root;
    cpExportKzx2AsShp exporter;
    Listener listener;
    exporter.SetProgressEventListener(&listener);
    EXPECT_EQ(exporter.SaveDataToSHP(1, root.filePath(QStringLiteral("out"))), -1);
    EXPECT_FALSE(QDir(root.filePath(QStringLiteral("out"))).exists());
    EXPECT_TRUE(listener.percents.empty());
}

} // namespace

} // namespace ShapefileExportTest_cpp
