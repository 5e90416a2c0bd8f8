// Files found damaged, unreadable, locked by another program or on a full store at start: each
// says so on screen (or is used as usual where nothing failed), and none that existed is deleted
// or replaced without its bytes kept. The tests run as root, which ignores file modes, so
// "unreadable" is a folder standing where the file should be: every open fails on it as it fails
// on a file without read permission. The barometer record's rows (damaged, unreadable, locked,
// full, read-only) are in tests/app/tools/AltimeterTest.cpp, where its page says so, and
// tests/barometer/DatabaseTest.cpp; the camera program's camera.ini rows are in
// tests/camera/CameraProgramTest.cpp, where its window says so; registry.ini and the compass
// driver's calibration.ini, read when the compass calibration page opens, are in
// tests/app/tools/CompassCalibrateTest.cpp, where that page says so.

#include "framework/core/CPAppSettings.h"
#include "framework/core/CPDocument.h"
#include "framework/core/CPMainFrame.h"
#include "framework/mapview/record/CPGisRecordCtrl.h"
#include "framework/mapview/record/CPPointRecorder.h"
#include "framework/widgets/QHandFrame.h"
#include "mapengine/MapMgr.h"
#include "platform/Clock.h"
#include "platform/DevicePaths.h"
#include "projectdb/CPProjectMgr.h"
#include "projectdb/featurelibdb/cpFeatureLibMgr.h"
#include "tests/handwriting/TestDictionary.h"
#include "tests/mapengine/MapImageFixture.h"
#include "tests/support/CardFiles.h"
#include "tests/support/ChineseChild.h"
#include "tests/support/ImpossibleCoordinates.h"
#include "tests/support/KeptAside.h"
#include "tests/support/OtherProgramLock.h"
#include "tests/support/PageHarness.h"
#include "tests/support/SmallCard.h"
#include "tracks/TrackMan.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QProcess>
#include <QRandomGenerator>
#include <QRegularExpression>
#include <QStorageInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <optional>
#include <vector>

namespace DamagedFilesTest_cpp {
namespace {

using sondrix::test::EveryKeptAsideNameTaken;
using sondrix::test::PageHarness;
using sondrix::test::readFile;
using sondrix::test::takeEveryKeptAsideName;
using sondrix::test::writeBytes;

// A manager of its own (the process-wide one belongs to the document).
class ProjectMaker : public CPProjectMgr
{};

QByteArray noise(int size)
{
    QRandomGenerator random(65);
    QByteArray bytes(size, '\0');
    for (char& byte : bytes)
        byte = static_cast<char>(random.bounded(256));
    return bytes;
}

// A project "Field" made as an earlier run made it, grown past four pages and named current in
// app.ini; its path.
QString makeFieldProject(PageHarness& harness)
{
    const QString projects =
        platform::resolvePath(QStringLiteral("\\My Documents\\Tervalink\\Projects"));
    {
        ProjectMaker maker;
        maker.Init(QString(), projects);
        EXPECT_NE(maker.CreateProject(QStringLiteral("Field"), QString(), false), nullptr);
    }
    const QString path = projects + QStringLiteral("/Field/Field.kzx2");
    EXPECT_EQ(QProcess::execute(
                  QStringLiteral("sqlite3"),
                  {path, QStringLiteral("create table filler(x); with recursive n(i) as (select 1 "
                                        "union all select i + 1 from n where i < "
                                        "400) insert into filler select "
                                        "randomblob(200) from n;")}),
              0);
    const QString ini = harness.root().filePath(QStringLiteral("Program Files/app/app.ini"));
    writeBytes(ini, readFile(ini) + "\n[DataBase]\ncurproname=Field\n");
    return path;
}

// The same, then damaged past its header (4096 bytes at 12288).
QByteArray damageFieldProject(PageHarness& harness)
{
    const QString path = makeFieldProject(harness);
    sondrix::test::damagePastHeader(path);
    return readFile(path);
}

// A dictionary the recogniser accepts, as the install leaves it; its bytes.
QByteArray writeDictionary(const QString& path)
{
    wrenlo::test::TestDictionary dictionary(300, 64);
    dictionary.Add(100, 0, wrenlo::test::PenInput({{{10, 50}, {90, 50}}}));
    const std::vector<uint8_t> image = dictionary.Image();
    const QByteArray bytes(reinterpret_cast<const char*>(image.data()),
                           static_cast<qsizetype>(image.size()));
    writeBytes(path, bytes);
    return bytes;
}

// A library database as an earlier run left it.
void makeLibrary(const QString& path)
{
    QDir().mkpath(QFileInfo(path).path());
    cpFeatureLibMgr libraries;
    EXPECT_TRUE(libraries.InitDataBase(path));
    EXPECT_TRUE(libraries.CreateDefaultLib(QStringLiteral("Default")));
}

// Places a folder where the program's settings file name should be.
std::function<QByteArray(PageHarness&, QString& path)> settingsFolderInPlace(const QString& name)
{
    return [name](PageHarness& h, QString& path) {
        path = h.root().filePath(QStringLiteral("Program Files/app/") + name);
        QFile::remove(path);
        QDir().mkpath(path + QStringLiteral("/sections"));
        return QByteArray();
    };
}

// A GPX file in the internal track folder, as another program or a damaged card left it.
std::function<QByteArray(PageHarness&, QString& path)> trackFile(const QString& name,
                                                                 const QByteArray& bytes)
{
    return [name, bytes](PageHarness&, QString& path) {
        path = platform::resolvePath(QStringLiteral("\\My Documents\\Tervalink\\Track\\") + name);
        writeBytes(path, bytes);
        return bytes;
    };
}

QByteArray entityBomb()
{
    QByteArray bytes = "<?xml version=\"1.0\"?>\n<!DOCTYPE gpx [\n<!ENTITY e0 \"bomb\">\n";
    for (int i = 1; i <= 9; ++i)
        bytes += "<!ENTITY e" + QByteArray::number(i) + " \"" +
                 QByteArray("&e" + QByteArray::number(i - 1) + ";").repeated(10) + "\">\n";
    return bytes + "]>\n<gpx version=\"1.0\"><trk><name>&e9;</name><trkseg><trkpt lat=\"1\" "
                   "lon=\"2\"/></trkseg></trk></gpx>\n";
}

QByteArray deepTrack()
{
    return "<gpx version=\"1.0\"><trk><name>deep</name>" + QByteArray("<a>").repeated(2000) +
           QByteArray("</a>").repeated(2000) +
           "<trkseg><trkpt lat=\"1\" lon=\"2\"/></trkseg></trk></gpx>\n";
}

QByteArray controlCharacterTrack()
{
    return "<gpx version=\"1.0\"><trk><name>walk\x01\x02</name><trkseg><trkpt lat=\"1\" "
           "lon=\"2\"/></trkseg></trk></gpx>\n";
}

// The stored track of that name is listed with the one sound point of the file.
bool listedWithSoundPoint(const char* name)
{
    CTrackProxy* track = CTrackMan::Instance()->GetTrack(name);
    if (!track)
        return false;
    TckPtList points;
    track->GetPtList(points);
    return points.size() == 1 && points[0].dLat == 30.5 && points[0].dLon == 114.25;
}

// Until every notice of the start is due: the track scan ended, and what it and the start
// posted delivered. A notice not shown then is never shown.
void settleStart()
{
    EXPECT_TRUE(PageHarness::waitFor([] { return !CTrackMan::Instance()->IsLoadingDataToMap(); }));
    PageHarness::settle();
}

// A file placed before a start, and what the start shows of it.
struct DamagedFile
{
    const char* what;
    // Places the file before the start; returns the path and the bytes to find afterwards
    // (at the path, or at keptAs when the file is moved aside).
    std::function<QByteArray(PageHarness&, QString& path)> place;
    QString message;     // a part of the text on screen; empty: no notice at all
    QString keptPattern; // the dated name it is kept under; empty: it stays in place
    std::function<bool(PageHarness&)> opened =
        nullptr; // what shows that the file was used as usual
};

// Each file placed in turn before a start of its own: the start says so on screen, or uses the
// file as usual, and the file stays or is kept aside with its bytes. A table per kind of file,
// each a suite of its own, so that they run side by side.
class DamagedFileAtStart : public ::testing::Test
{
protected:
    using Kind = sondrix::test::OtherProgramLock::Kind;

    // Another program's lock, held from placing the file to the row's end.
    void lockedBy(const QString& path, Kind kind)
    {
        m_lock = std::make_unique<sondrix::test::OtherProgramLock>(path, kind);
        EXPECT_TRUE(m_lock->held());
    }

    void expectEachSaysSoAndNothingIsLost(const char* group, const std::vector<DamagedFile>& cases)
    {
        for (const DamagedFile& c : cases) {
            SCOPED_TRACE(c.what);
            auto harness = std::make_unique<PageHarness>();
            QString path;
            const QByteArray before = c.place(*harness, path);
            harness->start();
            const QLabel* label = harness->frame().LaterLabel();
            ASSERT_NE(label, nullptr);
            if (c.message.isEmpty()) {
                settleStart();
                EXPECT_FALSE(label->isVisible()) << label->text().toStdString();
            } else {
                EXPECT_TRUE(PageHarness::waitFor([&] {
                    return label->isVisible() && label->text().contains(c.message);
                })) << label->text().toStdString();
            }
            if (c.opened) {
                EXPECT_TRUE(c.opened(*harness));
            }
            if (c.keptPattern.isEmpty()) {
                EXPECT_TRUE(QFileInfo(path)
                                .dir()
                                .entryList({QFileInfo(path).fileName() + QStringLiteral("*.bad*")})
                                .isEmpty());
                if (before.isEmpty())
                    EXPECT_TRUE(QFileInfo(path).isDir()) << "the folder in its place stays";
                else
                    EXPECT_EQ(readFile(path), before);
            } else {
                const QStringList kept = QFileInfo(path).dir().entryList(
                    {c.keptPattern}, QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot);
                ASSERT_EQ(kept.size(), 1);
                const QString keptPath = QFileInfo(path).dir().filePath(kept.front());
                if (label->text().contains(QStringLiteral(".bad"))) {
                    // Named from the device root, not the host folder the root lies in.
                    const QString shown =
                        QLatin1Char('/') + QDir(harness->root().path()).relativeFilePath(keptPath);
                    EXPECT_TRUE(label->text().contains(shown)) << label->text().toStdString();
                    EXPECT_FALSE(label->text().contains(harness->root().path()))
                        << label->text().toStdString();
                }
                if (before.isEmpty())
                    EXPECT_TRUE(QFileInfo(keptPath).isDir()) << "the folder in its place is kept";
                else
                    EXPECT_EQ(readFile(keptPath), before);
            }
            harness->savePng(
                harness->grab(),
                QStringLiteral("damaged-%1-%2").arg(QLatin1String(group)).arg(&c - cases.data()));
            m_lock.reset();
        }
    }

    std::unique_ptr<sondrix::test::OtherProgramLock> m_lock;
};

class DamagedSettingsFileTest : public DamagedFileAtStart
{};

TEST_F(DamagedSettingsFileTest, EachSaysSoAndNothingIsLost)
{
    expectEachSaysSoAndNothingIsLost(
        "settings",
        {
            {"app.ini with a datum naming a list of 4294967280 entries",
             [](PageHarness& h, QString& path) {
                 path = h.root().filePath(QStringLiteral("Program Files/app/app.ini"));
                 const QByteArray bytes =
                     readFile(path) +
                     "\n[COORD]\nDATUM0=@Variant(\\0\\0\\0\\t\\xff\\xff\\xff\\xf0)\n";
                 writeBytes(path, bytes);
                 return bytes;
             },
             QStringLiteral("app.ini: COORD/DATUM0 could not be read"),
             QStringLiteral("app.ini.*.bad")},
            {"app.ini unreadable (a folder in its place)",
             settingsFolderInPlace(QStringLiteral("app.ini")),
             QStringLiteral(
                 "app.ini could not be read and the defaults are used. The file was kept "
                 "as"),
             QStringLiteral("app.ini.*.bad")},
            {"travel.ini with a value naming a list of 4294967280 entries",
             [](PageHarness& h, QString& path) {
                 path = h.root().filePath(QStringLiteral("Program Files/app/travel.ini"));
                 const QByteArray bytes = "[TrackRecorder]\nMaxSpeed=12.5\n"
                                          "MoveTime=@Variant(\\0\\0\\0\\t\\xff\\xff\\xff\\xf0)\n";
                 writeBytes(path, bytes);
                 return bytes;
             },
             QStringLiteral(
                 "travel.ini: TrackRecorder/MoveTime could not be read, so the trip starts again"),
             QStringLiteral("travel.ini.*.bad"),
             // The maximum speed bounds the distance worked out with the move time: it starts
             // again.
             [](PageHarness& h) { return h.document().GetTravelSettings().GetMaxSpeed() == 0.0; }},
            {"travel.ini unreadable (a folder in its place)",
             settingsFolderInPlace(QStringLiteral("travel.ini")),
             QStringLiteral("travel.ini could not be read and the defaults are used. The file was "
                            "kept as"),
             QStringLiteral("travel.ini.*.bad")},
            // Settings are read past another program's lock too: its values are used.
            {"app.ini locked by another program",
             [&](PageHarness& h, QString& path) {
                 path = h.root().filePath(QStringLiteral("Program Files/app/app.ini"));
                 writeBytes(path, readFile(path) + "\n[compass]\ncompassTime=17\n");
                 lockedBy(path, Kind::File);
                 return readFile(path);
             },
             QString(), QString(),
             [](PageHarness& h) { return h.document().GetSettings().GetCompassTime() == 17; }},
        });
}

class DamagedMapOrLibraryTest : public DamagedFileAtStart
{};

TEST_F(DamagedMapOrLibraryTest, EachSaysSoAndNothingIsLost)
{
    expectEachSaysSoAndNothingIsLost(
        "map-library",
        {
            {"map.img damaged",
             [](PageHarness&, QString& path) {
                 path = platform::resolvePath(QStringLiteral("\\storage card\\map.img"));
                 writeBytes(path, noise(65536));
                 return noise(65536);
             },
             QStringLiteral("could not be opened: it is damaged or unreadable"), QString()},
            {"map.img unreadable",
             [](PageHarness&, QString& path) {
                 path = platform::resolvePath(QStringLiteral("\\storage card\\map.img"));
                 QDir().mkpath(path + QStringLiteral("/tiles"));
                 return QByteArray();
             },
             QStringLiteral("could not be opened: it is damaged or unreadable"), QString()},
            {"Lib.dat damaged",
             [](PageHarness&, QString& path) {
                 path = platform::resolvePath(
                     QStringLiteral("\\My Documents\\Tervalink\\Lib\\Lib.dat"));
                 writeBytes(path, noise(8192));
                 return noise(8192);
             },
             QStringLiteral("The feature library"), QString()},
            {"Lib.dat unreadable",
             [](PageHarness&, QString& path) {
                 path = platform::resolvePath(
                     QStringLiteral("\\My Documents\\Tervalink\\Lib\\Lib.dat"));
                 QDir().mkpath(path + QStringLiteral("/entries"));
                 return QByteArray();
             },
             QStringLiteral("The feature library"), QString()},
            {"Lib.dat locked by another program",
             [&](PageHarness&, QString& path) {
                 path = platform::resolvePath(
                     QStringLiteral("\\My Documents\\Tervalink\\Lib\\Lib.dat"));
                 makeLibrary(path);
                 lockedBy(path, Kind::Database);
                 return readFile(path);
             },
             QStringLiteral("The feature library /My Documents/Tervalink/Lib/Lib.dat is locked by "
                            "another program."),
             QString()},
            // A reader ignores another program's lock on the map: it opens as usual.
            {"map.img locked by another program",
             [&](PageHarness&, QString& path) {
                 path = platform::resolvePath(QStringLiteral("\\storage card\\map.img"));
                 QString why;
                 const auto written =
                     mapwriter::writeMapImage(sondrix::test::cityMapDescription(2), &why);
                 EXPECT_TRUE(written.has_value()) << why.toStdString();
                 writeBytes(path, written ? written->image : QByteArray());
                 lockedBy(path, Kind::File);
                 return readFile(path);
             },
             QString(), QString(), [](PageHarness&) { return CMapMgr::GetMapMgr()->Count() == 1; }},
        });
}

class DamagedProjectTest : public DamagedFileAtStart
{};

TEST_F(DamagedProjectTest, EachSaysSoAndNothingIsLost)
{
    expectEachSaysSoAndNothingIsLost(
        "project",
        {
            {"current project damaged past its header",
             [](PageHarness& h, QString& path) {
                 path = platform::resolvePath(
                     QStringLiteral("\\My Documents\\Tervalink\\Projects\\Field\\Field.kzx2"));
                 return damageFieldProject(h);
             },
             QStringLiteral("The project \"Field\" could not be opened: the database is damaged"),
             QStringLiteral("Field.kzx2.bad")},
            {"current project unreadable",
             [](PageHarness& h, QString& path) {
                 path = makeFieldProject(h);
                 QFile::remove(path);
                 QDir().mkpath(path + QStringLiteral("/pages"));
                 return QByteArray();
             },
             QStringLiteral("The project \"Field\" could not be opened"), QString()},
            {"current project locked by another program",
             [&](PageHarness& h, QString& path) {
                 path = makeFieldProject(h);
                 lockedBy(path, Kind::Database);
                 return readFile(path);
             },
             QStringLiteral("The project \"Field\" could not be opened: the database is locked by "
                            "another program. The file stays where it is."),
             QString()},
        });
}

// A library database and the current project whose version rows hold 7, as files from the field
// do: the start uses both, says nothing, sets neither aside, and their rows read 3.
TEST(StoredVersionTest, LibraryAndProjectOfVersionSevenAreUsedAtStart)
{
    PageHarness harness;
    const QString library =
        platform::resolvePath(QStringLiteral("\\My Documents\\Tervalink\\Lib\\Lib.dat"));
    makeLibrary(library);
    const QString project = makeFieldProject(harness);
    for (const QString& path : {library, project})
        ASSERT_EQ(QProcess::execute(QStringLiteral("sqlite3"),
                                    {path, QStringLiteral("update GisDBVer set VER=7")}),
                  0);

    harness.start();
    settleStart();
    const QLabel* label = harness.frame().LaterLabel();
    ASSERT_NE(label, nullptr);
    EXPECT_FALSE(label->isVisible()) << label->text().toStdString();
    QString name;
    EXPECT_TRUE(harness.document().GetFeatureLibMgr().GetLibNameByLibID(1, name));
    EXPECT_NE(CPProjectMgr::Instance()->GetSinglePro(QStringLiteral("Field")), nullptr);
    for (const QString& path : {library, project}) {
        SCOPED_TRACE(path.toStdString());
        EXPECT_TRUE(QFileInfo(path)
                        .dir()
                        .entryList({QFileInfo(path).fileName() + QStringLiteral("*.bad*")})
                        .isEmpty());
        QProcess sqlite;
        sqlite.start(QStringLiteral("sqlite3"), {path, QStringLiteral("select VER from GisDBVer")});
        ASSERT_TRUE(sqlite.waitForFinished(-1));
        EXPECT_EQ(sqlite.readAllStandardOutput().trimmed(), QByteArray("3"));
    }
}

class DamagedTrackFileTest : public DamagedFileAtStart
{};

TEST_F(DamagedTrackFileTest, EachSaysSoAndNothingIsLost)
{
    expectEachSaysSoAndNothingIsLost(
        "track",
        {
            // Track files that do not read are not listed; the start names them and they stay.
            {"a track file that is an entity bomb",
             trackFile(QStringLiteral("bomb.gpx"), entityBomb()),
             QStringLiteral("The track file /My Documents/Tervalink/Track/bomb.gpx could not be "
                            "read and is not listed. The file stays where it is."),
             QString(), [](PageHarness&) { return CTrackMan::Instance()->GetCnt() == 0; }},
            {"a track file nested 2000 elements deep",
             trackFile(QStringLiteral("deep.gpx"), deepTrack()),
             QStringLiteral("The track file /My Documents/Tervalink/Track/deep.gpx could not be "
                            "read"),
             QString(), [](PageHarness&) { return CTrackMan::Instance()->GetCnt() == 0; }},
            {"a track file with control characters",
             trackFile(QStringLiteral("control.gpx"), controlCharacterTrack()),
             QStringLiteral("The track file /My Documents/Tervalink/Track/control.gpx could not "
                            "be read"),
             QString(), [](PageHarness&) { return CTrackMan::Instance()->GetCnt() == 0; }},
            // A track whose points are partly no place on the globe is listed without them.
            {"a track file with impossible coordinates",
             trackFile(QStringLiteral("walk.gpx"), sondrix::test::impossibleCoordinatesGpx()),
             QStringLiteral("The track file /My Documents/Tervalink/Track/walk.gpx: %1 points "
                            "without a possible latitude and longitude left out.")
                 .arg(sondrix::test::kImpossibleCount),
             QString(), [](PageHarness&) { return listedWithSoundPoint("walk"); }},
        });
}

// A settings file whose rejected values cannot be set aside (every dated name of that second is
// taken) stays as it was at the start, and the start notice says so rather than that it was
// kept: the file is read without them, the user's values in it are the session's and outlive
// its save, which drops only them (the track recorder's saves of travel.ini as the clock runs on
// are followed in tests/app/settings). The log names the file in each line of the screen and says
// what the session does with it.
struct UnkeptCase
{
    const char* file;
    const char* section;
    const char* usersValues; // appended to the file, each read back after the save
    const char* sentence;
    std::vector<const char*> logLines; // each follows "Warning: settings: <path>"
};

TEST(DamagedSettingsKeptAsideTest, ASettingsFileThatCannotBeKeptAsideIsSaidSo)
{
    const UnkeptCase cases[] = {
        {"app.ini",
         "COORD",
         "\n[Barometer]\nScaleX=3\n\n[UnitSet]\nDistance=2\n\n[map]\ncenter_x=116.391\nzoom=7\n",
         "app.ini: COORD/DATUM0 could not be read and the defaults are used. The file could not "
         "be kept aside; it stays as it was until a save writes it without COORD/DATUM0.",
         {": the value of DATUM0 names a type this program does not store; it is not read",
          " cannot be kept aside: every name for this second is taken; the file is left as it is",
          " is read without DATUM0 and stays as it is until a save writes it without them",
          " rewritten without DATUM0, with no copy kept"}},
        {"travel.ini",
         "TrackRecorder",
         "",
         "travel.ini: TrackRecorder/DATUM0 could not be read and the defaults are used. The file "
         "could not be kept aside; it stays as it was until a save writes it without "
         "TrackRecorder/DATUM0.",
         {": the value of DATUM0 names a type this program does not store; it is not read",
          " cannot be kept aside: every name for this second is taken; the file is left as it is",
          " is read without DATUM0 and stays as it is until a save writes it without them"}},
    };
    for (const UnkeptCase& c : cases) {
        SCOPED_TRACE(c.file);
        PageHarness harness;
        const QDateTime now(QDate(2026, 7, 3), QTime(10, 20, 30), Qt::UTC);
        harness.setClock(now.toMSecsSinceEpoch());
        const QString path =
            harness.root().filePath(QStringLiteral("Program Files/app/") + QLatin1String(c.file));
        const QByteArray bytes =
            (QFileInfo::exists(path) ? readFile(path) : QByteArray()) + "\n[" + c.section +
            "]\nDATUM0=@Variant(\\0\\0\\0\\t\\xff\\xff\\xff\\xf0)\n" + c.usersValues;
        writeBytes(path, bytes);
        takeEveryKeptAsideName(path, now);
        // The values of the user's sections, as crudini reads them: "[ map ] zoom = 7".
        const auto usersValues = [&path] {
            QProcess crudini;
            crudini.start(QStringLiteral("crudini"),
                          {QStringLiteral("--get"), QStringLiteral("--format=lines"), path});
            EXPECT_TRUE(crudini.waitForFinished(-1) && crudini.exitCode() == 0)
                << "crudini is installed by scripts/install-deps";
            QStringList lines = QString::fromUtf8(crudini.readAllStandardOutput())
                                    .split(u'\n', Qt::SkipEmptyParts)
                                    .filter(QRegularExpression(QStringLiteral("^\\[ (Barometer|"
                                                                              "UnitSet|map) \\]")));
            return lines;
        };
        const QStringList before = usersValues();
        harness.start();
        const QLabel* label = harness.frame().LaterLabel();
        ASSERT_NE(label, nullptr);
        EXPECT_TRUE(PageHarness::waitFor([&] {
            return label->isVisible() && label->text().contains(QString::fromUtf8(c.sentence));
        })) << label->text().toStdString();
        EXPECT_FALSE(label->text().contains(QStringLiteral("kept beside")))
            << label->text().toStdString();
        EXPECT_EQ(readFile(path), bytes);

        // The save at the end writes app.ini without the rejected line, with every value of the
        // user's.
        harness.endProgram();
        if (QLatin1String(c.file) == QLatin1String("app.ini")) {
            EXPECT_FALSE(readFile(path).contains("\\xff\\xff\\xff\\xf0"));
            ASSERT_EQ(before.size(), 4) << before.join(u'\n').toStdString();
            const QStringList after = usersValues();
            for (const QString& value : before)
                EXPECT_TRUE(after.contains(value)) << value.toStdString();
        }
        const QFileInfo info(path);
        EXPECT_EQ(
            info.dir().entryList({info.fileName() + QStringLiteral(".*.bad")}, QDir::Files).size(),
            100);

        QStringList screenLines;
        for (const QString& line : harness.logLines()) {
            if (line.contains(QStringLiteral("settings: ")))
                screenLines << line;
        }
        for (const char* expected : c.logLines) {
            EXPECT_TRUE(screenLines.contains(QStringLiteral("Warning: settings: ") + path +
                                             QLatin1String(expected)))
                << expected << "\n"
                << screenLines.join(u'\n').toStdString();
        }
        for (const QString& line : screenLines) {
            EXPECT_TRUE(line.contains(path)) << line.toStdString();
            EXPECT_FALSE(line.contains(QStringLiteral(" as ;"))) << line.toStdString();
            // The session reads the file without the rejected line.
            EXPECT_FALSE(line.contains(QStringLiteral("and not read"))) << line.toStdString();
        }
    }
}

// A settings file is kept aside by its load alone, once per start, and the start notice tells of
// that one try: another try a moment later could fare otherwise (in a second whose names are
// free), and the notice would then say what had not happened. Every dated name of the seconds the
// test runs in is taken, or none is.
TEST(DamagedSettingsKeptAsideTest, ASettingsFileIsKeptAsideOncePerStartAsTheNoticeSays)
{
    struct Case
    {
        const char* file;
        const char* section;
        bool namesTaken;
        const char* notice;
        const char* tried; // the log line of the try, after "Warning: settings: <path>"
    };
    const char* const notKept =
        " cannot be kept aside: every name for this second is taken; the file is left as it is";
    const Case cases[] = {
        {"app.ini", "COORD", true,
         "app.ini: COORD/DATUM0 could not be read and the defaults are used. The file could not "
         "be kept aside; it stays as it was until a save writes it without COORD/DATUM0.",
         notKept},
        {"travel.ini", "Other", true,
         "travel.ini: Other/DATUM0 could not be read and the defaults are used. The file could not "
         "be kept aside; it stays as it was until a save writes it without Other/DATUM0.",
         notKept},
        {"app.ini", "COORD", false,
         "app.ini: COORD/DATUM0 could not be read and the defaults are used. The file as it was is "
         "kept beside it.",
         " kept as it was in "},
        {"travel.ini", "Other", false,
         "travel.ini: Other/DATUM0 could not be read and the defaults are used. The file as it "
         "was is kept beside it.",
         " kept as it was in "},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.file) + (c.namesTaken ? ", names taken" : ", names free"));
        PageHarness harness;
        const QString path =
            harness.root().filePath(QStringLiteral("Program Files/app/") + QLatin1String(c.file));
        writeBytes(path, (QFileInfo::exists(path) ? readFile(path) : QByteArray()) + "\n[" +
                             c.section + "]\nDATUM0=@Variant(\\0\\0\\0\\t\\xff\\xff\\xff\\xf0)\n");
        std::optional<EveryKeptAsideNameTaken> taken;
        if (c.namesTaken)
            taken.emplace(path);
        harness.start();
        // Before any save of the session tries again.
        const QString tried = QStringLiteral("Warning: settings: ") + path + QLatin1String(c.tried);
        const QStringList tries = harness.logLines().filter(tried);
        EXPECT_EQ(tries.size(), 1) << harness.logLines().join(u'\n').toStdString();

        const QLabel* label = harness.frame().LaterLabel();
        ASSERT_NE(label, nullptr);
        EXPECT_TRUE(PageHarness::waitFor([&] {
            return label->isVisible() && label->text().contains(QString::fromUtf8(c.notice));
        })) << label->text().toStdString();
        const QFileInfo info(path);
        EXPECT_EQ(
            info.dir().entryList({info.fileName() + QStringLiteral(".*.bad")}, QDir::Files).size(),
            c.namesTaken ? taken->names().size() : 1);
    }
}

// However many track files do not read, or lose points, the start notice names the first few of
// each and says how many more: it stays a few lines long, and every file stays.
TEST(DamagedFilesTest, ManyDamagedTrackFilesMakeAShortNotice)
{
    constexpr int kUnreadable = 450;
    constexpr int kPartial = 5;
    PageHarness harness;
    const QString folder =
        platform::resolvePath(QStringLiteral("\\My Documents\\Tervalink\\Track"));
    for (int i = 0; i < kUnreadable; ++i)
        writeBytes(folder + QStringLiteral("/bad%1.gpx").arg(i, 3, 10, QLatin1Char('0')),
                   controlCharacterTrack());
    for (int i = 0; i < kPartial; ++i)
        writeBytes(folder + QStringLiteral("/walk%1.gpx").arg(i),
                   sondrix::test::impossibleCoordinatesGpx());
    harness.start();
    const QLabel* label = harness.frame().LaterLabel();
    ASSERT_NE(label, nullptr);
    const QString track = QStringLiteral("/My Documents/Tervalink/Track/");
    const QString expected =
        QStringLiteral("450 track files could not be read and are not listed. The files stay "
                       "where they are:\n%1bad000.gpx\n%1bad001.gpx\n%1bad002.gpx\nand 447 more.\n"
                       "The track file %1walk0.gpx: %2 points without a possible latitude and "
                       "longitude left out.\n")
            .arg(track)
            .arg(sondrix::test::kImpossibleCount);
    EXPECT_TRUE(PageHarness::waitFor([&] {
        return label->isVisible() && label->text().contains(expected);
    })) << label->text().toStdString();
    EXPECT_TRUE(label->text().endsWith(QStringLiteral("walk2.gpx: %1 points without a possible "
                                                      "latitude and longitude left out.\nand 2 "
                                                      "more.")
                                           .arg(sondrix::test::kImpossibleCount)))
        << label->text().toStdString();
    EXPECT_LT(label->text().size(), 1000) << label->text().toStdString();
    EXPECT_EQ(CTrackMan::Instance()->GetCnt(), static_cast<unsigned long>(kPartial));
    EXPECT_EQ(QDir(folder).entryList({QStringLiteral("*.gpx")}, QDir::Files).size(),
              kUnreadable + kPartial);
    harness.savePng(harness.grab(), QStringLiteral("damaged-many-tracks"));
}

// Appends lines to the program's settings file as an earlier run left it.
void appendToSettings(PageHarness& h, const char* file, const QByteArray& lines)
{
    const QString path =
        h.root().filePath(QStringLiteral("Program Files/app/") + QLatin1String(file));
    writeBytes(path, (QFileInfo::exists(path) ? readFile(path) : QByteArray()) + '\n' + lines);
}

// Values of the settings file that name a list of 4294967280 entries, with every name the file
// could be kept aside under in this second taken.
void unkeptValues(PageHarness& h, const char* file, const char* section)
{
    const QDateTime now(QDate(2026, 7, 3), QTime(10, 20, 30), Qt::UTC);
    h.setClock(now.toMSecsSinceEpoch());
    appendToSettings(h, file,
                     "[" + QByteArray(section) +
                         "]\nDATUM0=@Variant(\\0\\0\\0\\t\\xff\\xff\\xff\\xf0)\n");
    takeEveryKeptAsideName(
        h.root().filePath(QStringLiteral("Program Files/app/") + QLatin1String(file)), now);
}

// Every notice of a file found damaged at start is in the session's language, also those found
// before the language is read from app.ini (settings, map, feature library). Runs in a child with
// a Chinese locale unless the system is Chinese; app.ini names Chinese where it can be read.
TEST(DamagedFilesChineseTest, EachStartNoticeIsChinese)
{
    if (sondrix::test::ranInChineseChild("DamagedFilesChineseTest.EachStartNoticeIsChinese"))
        return;
    struct Case
    {
        const char* what;
        std::function<void(PageHarness&)> place;
        QString said; // a part of the notice
    };
    std::unique_ptr<sondrix::test::OtherProgramLock> lock;
    const QString library = QStringLiteral("\\My Documents\\Tervalink\\Lib\\Lib.dat");
    const QString shownLibrary = QStringLiteral("/My Documents/Tervalink/Lib/Lib.dat");
    const Case cases[] = {
        {"app.ini unreadable",
         [](PageHarness& h) {
             QString path;
             settingsFolderInPlace(QStringLiteral("app.ini"))(h, path);
         },
         QStringLiteral("app.ini 无法读取，已使用默认值。文件已保留为 ")},
        {"travel.ini unreadable",
         [](PageHarness& h) {
             QString path;
             settingsFolderInPlace(QStringLiteral("travel.ini"))(h, path);
         },
         QStringLiteral("travel.ini 无法读取，已使用默认值。文件已保留为 ")},
        {"app.ini with values that cannot be kept aside",
         [](PageHarness& h) { unkeptValues(h, "app.ini", "COORD"); },
         QStringLiteral(
             "app.ini：COORD/DATUM0 无法读取，已使用默认值。原文件无法另存，在保存时去掉 "
             "COORD/DATUM0 之前保持原样。")},
        {"travel.ini with values that cannot be kept aside",
         [](PageHarness& h) { unkeptValues(h, "travel.ini", "TrackRecorder"); },
         QStringLiteral("travel.ini：TrackRecorder/DATUM0 无法读取，已使用默认值。")},
        {"map.img damaged",
         [](PageHarness&) {
             writeBytes(platform::resolvePath(QStringLiteral("\\storage card\\map.img")),
                        noise(65536));
         },
         QStringLiteral("地图 /Storage Card/map.img 无法打开：文件已损坏或无法读取。")},
        {"Lib.dat damaged",
         [](PageHarness&) {
             writeBytes(
                 platform::resolvePath(QStringLiteral("\\My Documents\\Tervalink\\Lib\\Lib.dat")),
                 noise(8192));
         },
         QStringLiteral("要素库 %1 ").arg(shownLibrary)},
        {"Lib.dat locked by another program",
         [&](PageHarness&) {
             const QString path = platform::resolvePath(library);
             makeLibrary(path);
             lock = std::make_unique<sondrix::test::OtherProgramLock>(
                 path, sondrix::test::OtherProgramLock::Kind::Database);
             EXPECT_TRUE(lock->held());
         },
         QStringLiteral("要素库 %1 正被其他程序锁定。").arg(shownLibrary)},
    };
    const QRegularExpression english(QStringLiteral("\\b(could|the|is|are|not)\\b"),
                                     QRegularExpression::CaseInsensitiveOption);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        PageHarness harness;
        appendToSettings(harness, "app.ini", "[Language]\nlanguage=0\n");
        c.place(harness);
        harness.start();
        EXPECT_EQ(harness.document().getLanguageType(), LanguageChinese);
        const QLabel* label = harness.frame().LaterLabel();
        ASSERT_NE(label, nullptr);
        const auto shown = [&] { return label->text().remove(u'\n'); };
        EXPECT_TRUE(PageHarness::waitFor([&] {
            return label->isVisible() && shown().contains(c.said);
        })) << shown().toStdString();
        EXPECT_FALSE(shown().contains(english)) << shown().toStdString();
        lock.reset();
    }
}

// Copies a device root's files, as an earlier run left them, into another.
bool copyTree(const QString& from, const QString& to)
{
    return QProcess::execute(QStringLiteral("cp"),
                             {QStringLiteral("-a"), from + QStringLiteral("/."), to}) == 0;
}

// What the sqlite3 tool reads from the database; empty when it reads nothing.
QString sqliteReads(const QString& database, const QString& sql)
{
    QProcess tool;
    tool.start(QStringLiteral("sqlite3"), {QStringLiteral("-readonly"), database, sql});
    if (!tool.waitForFinished(-1) || tool.exitCode() != 0)
        return QString();
    return QString::fromUtf8(tool.readAllStandardOutput()).trimmed();
}

// A store with no byte free, holding every file an earlier run left: the project with a point,
// the library, the map, the handwriting dictionary and the settings. The start opens each as
// usual and changes none (nothing is due to be said: nothing was written); a settings save and a
// point save that need room say on screen that they failed; the files keep their bytes and the
// databases read back as they were. The barometer record's full row is in
// tests/app/tools/AltimeterTest.cpp, where its page says so.
TEST(DamagedFilesTest, FullStoreKeepsEveryFileAndSaysWhatFailed)
{
    SONDRIX_RUN_ON_SMALL_CARD(24 * 1024 * 1024);
    qputenv("TMPDIR", QFile::encodeName(sondrix::test::smallCardPath()));
    QTemporaryDir earlier;
    ASSERT_TRUE(earlier.isValid());
    const QString project = QStringLiteral("My Documents/Tervalink/Projects/Default "
                                           "Project/Default Project.kzx2");
    const QString library = QStringLiteral("My Documents/Tervalink/Lib/Lib.dat");
    const QString dictionary = QStringLiteral("handwriting/Big_GBOnly_mQDLDic.dat");
    const auto readsBack = [](const QString& root, const QString& database) {
        const QString path = root + u'/' + database;
        return sqliteReads(path, QStringLiteral("PRAGMA integrity_check")) + QStringLiteral(" / ") +
               sqliteReads(path, QStringLiteral("SELECT group_concat(name) FROM (SELECT name "
                                                "FROM sqlite_master ORDER BY name)"));
    };
    QString projectPoints;
    QString mapFile;
    {
        PageHarness first;
        first.start();
        CPPointRecorder* recorder = first.document().GetRecordCtrl()->GetPointRecorder();
        recorder->OnInputPoint(114.3, 30.5, 20);
        ASSERT_TRUE(recorder->Save(true));
        QString why;
        const auto map = mapwriter::writeMapImage(sondrix::test::cityMapDescription(2), &why);
        ASSERT_TRUE(map.has_value()) << why.toStdString();
        const QString mapPath = platform::resolvePath(QStringLiteral("\\storage card\\map.img"));
        writeBytes(mapPath, map->image);
        mapFile = QDir(first.root().path()).relativeFilePath(mapPath);
        writeDictionary(first.root().filePath(dictionary));
        projectPoints = sqliteReads(first.root().filePath(project),
                                    QStringLiteral("SELECT count(*) FROM Gis_Data"));
        ASSERT_GE(projectPoints.toInt(), 1);
        ASSERT_TRUE(copyTree(first.root().path(), earlier.path()));
    }
    const QString projectBefore = readsBack(earlier.path(), project);
    const QString libraryBefore = readsBack(earlier.path(), library);
    ASSERT_TRUE(projectBefore.startsWith(QStringLiteral("ok / "))) << projectBefore.toStdString();
    ASSERT_TRUE(libraryBefore.startsWith(QStringLiteral("ok / "))) << libraryBefore.toStdString();
    PageHarness harness;
    ASSERT_TRUE(copyTree(earlier.path(), harness.root().path()));
    ASSERT_TRUE(sondrix::test::fillUp(earlier.path(), QStringLiteral("filler.bin")));
    ASSERT_EQ(QStorageInfo(earlier.path()).bytesAvailable(), 0);
    // The program's own log is the one file that may change.
    const auto kept = [&] {
        sondrix::test::FolderHashes files = sondrix::test::hashFiles(harness.root().path());
        files.remove(QStringLiteral("Program Files/app/log.txt"));
        return files;
    };
    const sondrix::test::FolderHashes before = kept();
    for (const QString& file :
         {project, library, dictionary, mapFile, QStringLiteral("Program Files/app/app.ini")})
        ASSERT_TRUE(before.contains(file)) << file.toStdString();

    harness.start();
    const QLabel* label = harness.frame().LaterLabel();
    settleStart();
    EXPECT_FALSE(label->isVisible()) << label->text().toStdString();
    EXPECT_EQ(CMapMgr::GetMapMgr()->Count(), 1) << "the map opens as usual";
    QHandFrame::SetDictionaryFolder(harness.root().filePath(QStringLiteral("handwriting")));
    {
        QHandFrame pad;
        EXPECT_TRUE(QHandFrame::HasDictionary()) << "the dictionary opens as usual";
        EXPECT_FALSE(label->isVisible()) << label->text().toStdString();
    }
    QHandFrame::SetDictionaryFolder(QString());
    EXPECT_EQ(kept(), before);

    // The start renews the program's log, which frees its old blocks: none stays free.
    ASSERT_TRUE(sondrix::test::fillUp(earlier.path(), QStringLiteral("filler-after-start.bin")));
    harness.document().GetSettings().SetGisDisPara(25);
    harness.document().SaveConfig();
    EXPECT_TRUE(label->isVisible());
    // The trip statistics' save, due every 5 s, may have failed by now and say so beside it.
    EXPECT_TRUE(
        label->text().split(u'\n').contains(QStringLiteral("The settings could not be saved!")))
        << label->text().toStdString();

    CPPointRecorder* recorder = harness.document().GetRecordCtrl()->GetPointRecorder();
    recorder->OnInputPoint(114.3, 30.5, 20);
    harness.answerNextBox(QStringLiteral("Close"));
    EXPECT_FALSE(recorder->Save(true));
    ASSERT_TRUE(harness.boxAnswered());
    EXPECT_EQ(harness.seenBox().text, QStringLiteral("Save Point Data Failed!"));
    EXPECT_EQ(kept(), before);
    EXPECT_EQ(readsBack(harness.root().path(), project), projectBefore);
    EXPECT_EQ(readsBack(harness.root().path(), library), libraryBefore);
    EXPECT_EQ(sqliteReads(harness.root().filePath(project),
                          QStringLiteral("SELECT count(*) FROM Gis_Data")),
              projectPoints);
}

// The handwriting dictionary is opened with the input page's writing pad. It is only ever read:
// another program's lock does not stop a reader on Linux, so a locked one is used as usual.
TEST(DamagedFilesTest, DictionaryThatDoesNotOpenSaysSoAndIsKept)
{
    enum class State
    {
        Damaged,
        Unreadable,
        Locked
    };
    for (const State state : {State::Damaged, State::Unreadable, State::Locked}) {
        SCOPED_TRACE(state == State::Damaged      ? "damaged"
                     : state == State::Unreadable ? "unreadable (a folder in its place)"
                                                  : "locked by another program");
        PageHarness harness;
        harness.start();
        const QString folder = harness.root().makeFolder(QStringLiteral("handwriting"));
        QHandFrame::SetDictionaryFolder(folder);
        const QString path = QHandFrame::DictionaryPath();
        QByteArray before;
        std::unique_ptr<sondrix::test::OtherProgramLock> lock;
        if (state == State::Unreadable) {
            QDir().mkpath(path + QStringLiteral("/pages"));
        } else if (state == State::Damaged) {
            before = noise(4096);
            writeBytes(path, before);
        } else {
            before = writeDictionary(path);
            lock = std::make_unique<sondrix::test::OtherProgramLock>(
                path, sondrix::test::OtherProgramLock::Kind::File);
            ASSERT_TRUE(lock->held());
        }
        {
            QHandFrame pad;
            const QLabel* label = harness.frame().LaterLabel();
            if (state == State::Locked) {
                EXPECT_TRUE(QHandFrame::HasDictionary());
                EXPECT_FALSE(label->isVisible()) << label->text().toStdString();
            } else {
                EXPECT_FALSE(QHandFrame::HasDictionary());
                EXPECT_TRUE(label->isVisible());
                EXPECT_TRUE(label->text().contains(QStringLiteral("The handwriting dictionary")));
            }
        }
        if (state == State::Unreadable)
            EXPECT_TRUE(QFileInfo(path).isDir());
        else
            EXPECT_EQ(readFile(path), before);
        QHandFrame::SetDictionaryFolder(QString());
    }
}

} // namespace
} // namespace DamagedFilesTest_cpp
