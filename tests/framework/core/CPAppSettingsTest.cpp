/*
 * Exercises how CPAppSettings fills in defaults, loads, changes and saves app.ini below a
 * temporary device root. A test prepares the file or leaves it missing, calls Load, looks at the
 * getters, and where needed saves and inspects the bytes on disk. Load gives 0 when it had to
 * create the file and 1 when it read one; Save gives 0 on success and -1 when the file could not
 * be written. crudini reads some results back, so the format is also judged by a program that does
 * not use Qt.
 */
#include "framework/core/CPAppSettings.h"

#include "common/CPSystemFunc.h"
#include "platform/Clock.h"
#include "tests/common/DeviceFiles.h"
#include "tests/framework/core/SlotCodec.h"
#include "tests/support/KeptAside.h"
#include "tests/support/ProgramLog.h"
#include "tests/support/TempDeviceRoot.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMap>
#include <QProcess>
#include <QStandardPaths>
#include <QtEndian>

#include <gtest/gtest.h>

#include <cstring>
#include <functional>

namespace CPAppSettingsTest_cpp {

namespace {

using sondrix::test::readFile;
using sondrix::test::TempDeviceRoot;

// Load and Save are given the bare name app.ini and must resolve it to this place below the device
// root.
const QString kAppIni = QStringLiteral("Program Files/app/app.ini");

// GoogleTest builds a new fixture object for each test, so every TEST_F starts with its own
// m_root.
class CPAppSettingsTest : public testing::Test
{
protected:
    QString iniPath() const { return m_root.filePath(kAppIni); }
    void writeIni(const QByteArray& text) const { m_root.writeFile(kAppIni, text); }

    // Every key of the file as crudini reads it: "section/key" to the value text.
    QMap<QString, QString> crudiniValues() const
    {
        QProcess crudini;
        crudini.start(QStringLiteral("crudini"),
                      {QStringLiteral("--get"), QStringLiteral("--format=lines"), iniPath()});
        // Waits without a time limit; a process that could not be started makes this fail instead
        // of quietly giving an empty map.
        EXPECT_TRUE(crudini.waitForFinished(-1));
        QMap<QString, QString> values;
        const QStringList lines = QString::fromUtf8(crudini.readAllStandardOutput()).split('\n');
        for (const QString& line : lines) {
            // "[ section ] key = value", or "[ section ] key" for an empty value
            const qsizetype close = line.indexOf(QStringLiteral(" ] "));
            // Passes over lines of another shape, such as the empty string that split() leaves
            // after the last newline.
            if (!line.startsWith(QStringLiteral("[ ")) || close < 0)
                continue;
            // For "[ map ] zoom = 250" close is 5, so the section is the three characters from 2,
            // "map", and rest starts at 8 as "zoom = 250". There equals is 4, which gives the key
            // "map/zoom" and the value "250".
            const QString section = line.mid(2, close - 2);
            const QString rest = line.mid(close + 3);
            const qsizetype equals = rest.indexOf(QStringLiteral(" = "));
            // A key without a value is still entered, so a caller can tell an empty value from an
            // absent key.
            if (equals < 0)
                values.insert(section + '/' + rest, QString());
            else
                values.insert(section + '/' + rest.left(equals), rest.mid(equals + 3));
        }
        return values;
    }

    TempDeviceRoot m_root;
};

TEST_F(CPAppSettingsTest, MissingFileIsWrittenWithEveryKeyAtItsDefault)
{
    if (QStandardPaths::findExecutable(QStringLiteral("crudini")).isEmpty())
        GTEST_SKIP() << "crudini is not installed (scripts/install-deps installs it)";
    CPAppSettings settings;
    // Load itself writes the defaults when there is no file, which is why crudini can read them
    // without a Save.
    EXPECT_EQ(settings.Load(QStringLiteral("app.ini")), 0);
    const QMap<QString, QString> values = crudiniValues();

    struct Expected
    {
        const char* key;
        const char* value;
    };
    // Numbers and flags as written; paths after undoing the doubled backslashes.
    const Expected numbers[] = {
        {"map/center_x", "103.60835"},
        {"map/center_y", "35.82073"},
        {"map/zoom", "1000"},
        {"map/infoPanelFirst", "4"},
        {"map/infoPanelSecond", "5"},
        {"map/curPosVisOfMap", "false"},
        {"compass/compassIdx1", "0"},
        {"compass/compassIdx2", "1"},
        {"compass/compassIdx3", "2"},
        {"compass/compassIdx4", "3"},
        {"compass/compassCalibX", "0"},
        {"compass/compassCalibY", "0"},
        {"compass/compassCalibZ", "0"},
        {"compass/compassTime", "5"},
        {"Language/language", "0"},
        {"gps/opened", "true"},
        {"gps/is_diskfile", "false"},
        {"gps/Machine", "1"},
        {"gps/RecordGps", "false"},
        {"Com/name", "COM6:"},
        {"Com/baudrate", "9600"},
        {"Set/SdPath", ""},
        {"DataBase/curproname", "Default Project"},
        {"UnitSet/Height", "0"},
        {"UnitSet/Distance", "0"},
        {"UnitSet/Angle", "0"},
        {"UnitSet/Area", "0"},
        {"COORD/CurDatum", "0"},
        {"GisModeSet/LineMode", "1"},
        {"GisModeSet/PolyMode", "1"},
        {"GisModeSet/DisPara", "2"},
        {"GisModeSet/TimePara", "1"},
        {"GisModeSet/PointIndex", "1"},
        {"GisModeSet/LineIndex", "1"},
        {"GisModeSet/PolygonIndex", "1"},
        {"TrackManager/IsRecord", "1"},
        {"TrackManager/ColorIndex", "1"},
        {"TrackManager/IsRecover", "0"},
        {"TrackManager/TrackMode", "1"},
        {"TrackManager/TrackDis", "5"},
        {"TrackManager/TmpTkSave", "false"},
        {"TrackManager/TmpTkPos", "0"},
        {"Barometer/AutoRecord", "false"},
        {"Barometer/Model", "0"},
        {"Barometer/GpsAuto", "false"},
        {"Barometer/ScaleX", "0"},
        {"Barometer/ScaleY", "0"},
        {"Navigation/PtNaviMinDis", "2"},
        {"Navigation/StopNaviOnArrivaed", "true"},
    };
    // These are kept apart from the numbers because the ini format doubles each backslash and
    // crudini shows the text as stored.
    const Expected paths[] = {
        {"map/filename", "\\storage card\\map.img"},
        {"gps/diskfile", "\\Program Files\\app\\nmea.txt"},
        {"gps/RecordGpsFilePath", "\\storage card\\RecGpsData.txt"},
        {"Set/NdUserData", "\\My Documents\\Tervalink"},
        {"Set/SdUserData", "\\storage card\\Tervalink"},
        {"DataBase/libpath", "\\My Documents\\Tervalink\\Lib\\Lib.dat"},
        {"DataBase/prjsdpath", "\\storage card\\Tervalink\\Projects"},
        {"DataBase/prjndpath", "\\My Documents\\Tervalink\\Projects"},
        {"DataBase/layoutpath", "\\My Documents\\Tervalink\\LayOut\\LayOut.lyOt"},
    };
    // The fallback text separates a key that is absent from one that is present and empty, as
    // Set/SdPath is.
    for (const Expected& e : numbers)
        EXPECT_EQ(values.value(e.key, QStringLiteral("<missing>")), QString::fromUtf8(e.value))
            << e.key;
    for (const Expected& e : paths)
        EXPECT_EQ(values.value(e.key).replace(QStringLiteral("\\\\"), QStringLiteral("\\")),
                  QString::fromUtf8(e.value))
            << e.key;
    // A float widened to double; it narrows back to the stored float.
    EXPECT_EQ(values.value(QStringLiteral("compass/compassSpeed")).toFloat(), 2.77778f);
    // A coordinate slot is stored as a serialized Qt variant that crudini cannot interpret, so the
    // check goes no further than its presence and its prefix.
    for (int n = 0; n < 4; ++n)
        EXPECT_TRUE(values.value(QStringLiteral("COORD/DATUM%1").arg(n)).startsWith("@Variant("));
    // 58 keys and the COORD group's five.
    EXPECT_EQ(values.size(), 58 + 5);
    // Ties the tables to the count: 49 numbers, 9 paths, compassSpeed and four slots make 63. A
    // key added to the settings fails the test until it is listed here with its default.
    EXPECT_EQ(std::size(numbers) + std::size(paths) + 1 + 4, 58u + 5u);

    // Read back: nothing changes, and saving again writes the same bytes.
    const QByteArray first = readFile(iniPath());
    // A second object is used so that the values can come from the file alone and not from the
    // state of the first one.
    CPAppSettings again;
    EXPECT_EQ(again.Load(QStringLiteral("app.ini")), 1);
    again.Save(QStringLiteral("app.ini"));
    EXPECT_EQ(readFile(iniPath()), first);
}

TEST_F(CPAppSettingsTest, NumbersUseDecimalPointsInACommaLocale)
{
    CPAppSettings settings;
    // 12.5 and 0.25 have exact binary forms, so both the written text and the values read back can
    // be compared without a tolerance.
    settings.SetMapCenterX(12.5);
    settings.SetGisDisPara(0.25);
    settings.Save(QStringLiteral("app.ini"));
    const QByteArray text = readFile(iniPath());
    EXPECT_TRUE(text.contains("center_x=12.5\n")) << text.constData();
    EXPECT_TRUE(text.contains("DisPara=0.25\n"));
    CPAppSettings read;
    read.Load(QStringLiteral("app.ini"));
    EXPECT_EQ(read.GetMapCenterX(), 12.5);
    EXPECT_EQ(read.GetGisDisPara(), 0.25);
}

TEST_F(CPAppSettingsTest, SaveKeepsKeysItDoesNotOwn)
{
    // zoom belongs to the settings while the Screen and KeyMap groups do not, so Save has to merge
    // its keys into the file and not start from an empty one.
    writeIni("[Screen]\nsize=240x320\n[KeyMap]\nF1=map\n[map]\nzoom=250\n");
    CPAppSettings settings;
    EXPECT_EQ(settings.Load(QStringLiteral("app.ini")), 1);
    settings.Save(QStringLiteral("app.ini"));
    const QByteArray text = readFile(iniPath());
    EXPECT_TRUE(text.contains("[Screen]\nsize=240x320\n")) << text.constData();
    EXPECT_TRUE(text.contains("[KeyMap]\nF1=map\n"));
}

TEST_F(CPAppSettingsTest, EdgeCases)
{
    // Each case names the file contents to load and a check that receives the loaded settings
    // together with the root they came from.
    struct Case
    {
        const char* name;
        QByteArray ini; // written before Load when not empty
        std::function<void(CPAppSettings&, const TempDeviceRoot&)> check;
    };
    const Case cases[] = {
        {"zoom alone", "[map]\nzoom=250\n",
         [](CPAppSettings& s, const TempDeviceRoot&) {
             EXPECT_EQ(s.GetMapZoom(), 250.0);
             // This object never loads a file, so it supplies the expected values for keys that
             // the file does not mention.
             CPAppSettings defaults;
             EXPECT_EQ(s.GetMapCenterX(), defaults.GetMapCenterX());
             EXPECT_EQ(s.GetComName(), defaults.GetComName());
             EXPECT_EQ(s.GetLibDbPath(), defaults.GetLibDbPath());
             EXPECT_EQ(s.GetCompassSpeed(), 2.77778f);
             EXPECT_EQ(s.GetCoordParam()->GetNationProj().type, ProjTransverseMercator);
         }},
        {"calibration and barometer model", "[compass]\ncompassCalibX=37\n[Barometer]\nModel=2\n",
         [](CPAppSettings& s, const TempDeviceRoot&) {
             EXPECT_EQ(s.GetCompassCalibX(), 37);
             EXPECT_EQ(s.GetBaroModel(), 2);
         }},
        {"scales out of range", "[Barometer]\nScaleX=8\nScaleY=-1\n",
         [](CPAppSettings& s, const TempDeviceRoot&) {
             // Start values that are neither in the file nor valid results, so the zeros below
             // must have been written by getScale.
             int x = -5, y = -5;
             s.getScale(x, y);
             // A scale out of range becomes 0 and is not moved to the nearest limit: 8 does not
             // turn into the highest allowed index.
             EXPECT_EQ(x, 0);
             EXPECT_EQ(y, 0);
             s.setScale(3, 9);
             s.getScale(x, y);
             // The two axes are judged separately: 3 is kept although the 9 passed with it is
             // replaced by 0.
             EXPECT_EQ(x, 3);
             EXPECT_EQ(y, 0);
         }},
        {"changed flag", "",
         [](CPAppSettings& s, const TempDeviceRoot&) {
             // The flag is already up after loading, so it has to be cleared before the setters
             // can be observed.
             EXPECT_TRUE(s.IsGpsSettingChanged());
             s.ClearGpsSettingChanged();
             s.SetComName(s.GetComName());
             s.SetComBaudrate(s.GetComBaudrate());
             // Setting a value equal to the current one does not raise the flag.
             EXPECT_FALSE(s.IsGpsSettingChanged());
             s.SetComBaudrate(115200);
             EXPECT_TRUE(s.IsGpsSettingChanged());
             s.ClearGpsSettingChanged();
             s.SetComName(QStringLiteral("COM9:"));
             EXPECT_TRUE(s.IsGpsSettingChanged());
             s.SetComName(QStringLiteral("COM9:")); // never lowered by a setter
             EXPECT_TRUE(s.IsGpsSettingChanged());
         }},
        {"card root remaps five keys",
         "[Set]\nSdPath=\\\\SD\nSdUserData=\\\\SD\\\\Other\n[map]\nfilename=\\\\SD\\\\x.img\n",
         [](CPAppSettings& s, const TempDeviceRoot&) {
             // The dependent paths are rebuilt from the new root and fixed endings, and what the
             // file held is dropped: the folder Other gives way to Tervalink and x.img to map.img.
             s.SetSdCardPath(QStringLiteral("\\Storage Card"));
             EXPECT_EQ(s.GetSdCardPath(), QStringLiteral("\\Storage Card"));
             EXPECT_EQ(s.GetSdUserDataPath(), QStringLiteral("\\Storage Card\\Tervalink"));
             EXPECT_EQ(s.GetPrjDbSdPath(), QStringLiteral("\\Storage Card\\Tervalink\\Projects"));
             EXPECT_EQ(s.GetRecordGpsFilePath(), QStringLiteral("\\Storage Card\\RecGpsData.txt"));
             EXPECT_EQ(s.GetMapFilename(), QStringLiteral("\\Storage Card\\map.img"));
         }},
        {"data folders without a card", "",
         [](CPAppSettings& s, const TempDeviceRoot& root) {
             // With false the folders on the device are created and the card is left alone; the
             // check below confirms that no card folder appears.
             EXPECT_TRUE(s.CreateDataDir(false));
             for (const char* folder :
                  {"My Documents/Tervalink", "My Documents/Tervalink/Projects",
                   "My Documents/Tervalink/Lib", "My Documents/Tervalink/LayOut"})
                 EXPECT_TRUE(QFileInfo(root.filePath(folder)).isDir()) << folder;
             EXPECT_FALSE(QFileInfo::exists(root.filePath(QStringLiteral("storage card"))));
             const QStringList top = QDir(root.path()).entryList(QDir::Dirs | QDir::NoDotAndDotDot);
             // Program Files is there because Load wrote the missing app.ini into it. The listing
             // is compared as a whole, so a stray folder at the top would fail the case.
             EXPECT_EQ(top, QStringList(
                                {QStringLiteral("My Documents"), QStringLiteral("Program Files")}));
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case has its own root, so an app.ini left by one cannot be read by the next.
        TempDeviceRoot root;
        // With empty text no file is made at all, which sends Load down the path for a missing
        // file.
        if (!c.ini.isEmpty())
            root.writeFile(kAppIni, c.ini);
        CPAppSettings settings;
        settings.Load(QStringLiteral("app.ini"));
        c.check(settings, root);
    }
}

TEST_F(CPAppSettingsTest, CompassSpeedOfBothQtGenerations)
{
    // Qt 4 wrote a float as a variant: type 135, then the 32-bit float, big-endian.
    const float speed = 2.77778f;
    uint32_t bits = 0;
    // Copies the bits of the float as they are; an ordinary conversion to an integer would give 2.
    std::memcpy(&bits, &speed, 4);
    // The length is given because the array starts with zero bytes, and a plain string constructor
    // would stop at the first one.
    QByteArray variant("\0\0\0\x87", 4);
    char floatBytes[4];
    qToBigEndian(bits, floatBytes);
    variant.append(floatBytes, 4);
    QByteArray escaped;
    // The cast to uchar keeps high bytes positive. Where char is signed, 0x87 would otherwise be
    // -121 and produce a wrong escape.
    for (char byte : variant)
        escaped += "\\x" + QByteArray::number(uchar(byte), 16);

    const QByteArray forms[] = {"@Variant(" + escaped + ")", "2.777780055999756"};
    for (const QByteArray& form : forms) {
        SCOPED_TRACE(form.constData());
        writeIni("[compass]\ncompassSpeed=" + form + "\n");
        CPAppSettings settings;
        // Moves the value away from its default, which is the same 2.77778; without this a load
        // that failed to read the key would still pass.
        settings.SetCompassSpeed(1.0f);
        ASSERT_EQ(settings.Load(QStringLiteral("app.ini")), 1);
        EXPECT_EQ(settings.GetCompassSpeed(), 2.77778f);
    }
}

// The fuzzer's reproducer: a datum whose stored variant names a list of 4294967280 entries.
// It is not read (no memory is asked for), the default datum takes its place, the other slot
// stays, and the file as it was is kept beside it.
TEST_F(CPAppSettingsTest, DatumNamingAHugeContainerFallsBackToTheDefault)
{
    // Slot 1 is given values that differ from the defaults, so the checks can tell a slot that was
    // read from one that was replaced.
    sondrix::test::SlotFields fields;
    fields.name = "Site grid";
    fields.magAngle = 3.5;
    const QByteArray slot = sondrix::test::iniVariantText(
        sondrix::test::userTypeHeader("ST_COORSYSPARA") + sondrix::test::encodeSlot(fields));
    const QByteArray original = "[COORD]\nDATUM0=@Variant(\\0\\0\\0\\t\\xff\\xff\\xff\\xf0)\n"
                                "DATUM1=" +
                                slot + "\nCurDatum=1\n[map]\nzoom=7\n";
    writeIni(original);
    // Has to exist before Load so that the message is caught.
    const sondrix::test::ProgramLog log;
    CPAppSettings settings;
    ASSERT_EQ(settings.Load(QStringLiteral("app.ini")), 1);
    EXPECT_TRUE(log.contains(QStringLiteral("DATUM0 names a type this program does not store")));
    const CSetCoord& coord = *settings.GetCoordParam();
    EXPECT_STREQ(coord.getDatum(0).name, defaultCoordSystem().name);
    EXPECT_EQ(coord.getDatum(0).magAngle, defaultCoordSystem().magAngle);
    EXPECT_STREQ(coord.getDatum(1).name, "Site grid");
    EXPECT_EQ(coord.getDatum(1).magAngle, 3.5);
    // The selected slot number is still taken from the file, although another slot fell back to
    // its default.
    EXPECT_EQ(coord.GetDatumNo(), 1);
    const QStringList kept =
        QFileInfo(iniPath()).dir().entryList({QStringLiteral("app.ini.*.bad")});
    // One copy with the original bytes is expected, and after it the live file no longer has
    // DATUM0. Load alone does both here; no Save is called.
    ASSERT_EQ(kept.size(), 1);
    EXPECT_EQ(readFile(QFileInfo(iniPath()).dir().filePath(kept.front())), original);
    EXPECT_FALSE(readFile(iniPath()).contains("DATUM0"));
}

// A value that cannot be kept aside (every dated name of this second is taken): the rest of the
// file is read, and a save drops only the values the load met; one put there since the load
// leaves the file unwritten, and once there is room again the save keeps a copy first.
enum class SinceLoad
{
    Nothing,
    AnotherUnreadableValue,
    RoomForACopy
};

TEST_F(CPAppSettingsTest, ValuesThatCannotBeKeptAsideGoOnlyWithTheSaveTheLoadMetThem)
{
    const QByteArray unreadable = "DATUM0=@Variant(\\0\\0\\0\\t\\xff\\xff\\xff\\xf0)";
    // Readable groups stand before and after the unreadable value, so the checks show that reading
    // goes on past it.
    const QByteArray original = "[Barometer]\nScaleX=3\n\n[COORD]\n" + unreadable +
                                "\n\n[KeyMap]\nF1=map\n\n[UnitSet]\nDistance=2\n\n[map]\nzoom=7\n";
    const struct
    {
        SinceLoad since;
        // The return value expected from Save: 0 when it writes, -1 when it leaves the file as it
        // is.
        int saved;
    } cases[] = {{SinceLoad::Nothing, 0},
                 {SinceLoad::AnotherUnreadableValue, -1},
                 {SinceLoad::RoomForACopy, 0}};
    // Static, so the lambda below can use it without a capture. The clock must stand still,
    // because the names in use belong to one second and a later second would offer free ones.
    static const QDateTime kNow(QDate(2026, 7, 3), QTime(10, 20, 30), Qt::UTC);
    // The destructor gives the clock its normal source back even when an ASSERT leaves the test
    // early, so later tests do not run at the fixed time.
    struct FixedClock
    {
        FixedClock()
        {
            platform::Clock::setSource([] { return kNow.toMSecsSinceEpoch(); });
        }
        ~FixedClock() { platform::Clock::setSource(nullptr); }
    } fixedClock;
    // Has to agree with kNow, because removing this one file is how the third case makes room for
    // a copy.
    const QString firstKeptName = iniPath() + QStringLiteral(".20260703-102030.bad");
    for (const auto& c : cases) {
        SCOPED_TRACE(int(c.since));
        // The file and the occupied names are set up again for each case, since the case before
        // may have saved over one or removed another.
        writeIni(original);
        sondrix::test::takeEveryKeptAsideName(iniPath(), kNow);
        CPAppSettings settings;
        ASSERT_EQ(settings.Load(QStringLiteral("app.ini")), 1);
        EXPECT_EQ(settings.GetMapZoom(), 7.0);
        EXPECT_EQ(settings.GetDisUnit(), DisEnglish);
        int scaleX = 0;
        int scaleY = 0;
        settings.getScale(scaleX, scaleY);
        EXPECT_EQ(scaleX, 3);
        // Unlike the load that could keep a copy, this one must not touch the file, because the
        // unreadable value would be lost for good.
        EXPECT_EQ(readFile(iniPath()), original) << "the load writes nothing";

        // Holds the bytes that a refused save has to leave in place, including the value added
        // after the load.
        QByteArray before = original;
        if (c.since == SinceLoad::AnotherUnreadableValue) {
            before += "\n[Other]\nlist=@Variant(\\0\\0\\0\\t\\xff\\xff\\xff\\xf0)\n";
            writeIni(before);
        } else if (c.since == SinceLoad::RoomForACopy) {
            QFile::remove(firstKeptName);
        }
        // A value different from the loaded 7 shows below whether the save really reached the
        // file.
        settings.SetMapZoom(9.0);
        EXPECT_EQ(settings.Save(QStringLiteral("app.ini")), c.saved);
        const QStringList kept =
            QFileInfo(iniPath()).dir().entryList({QStringLiteral("app.ini.*.bad")});
        // The count is the same in the three cases for different reasons: no copy is made in the
        // first two, and in the third the freed name is filled again.
        EXPECT_EQ(kept.size(), sondrix::test::kKeptAsideNamesPerSecond);
        if (c.saved != 0) {
            EXPECT_EQ(readFile(iniPath()), before);
            // What follows describes a successful save, so the refused one ends here.
            continue;
        }
        const QMap<QString, QString> values = crudiniValues();
        EXPECT_EQ(values.value(QStringLiteral("map/zoom")), QStringLiteral("9"));
        EXPECT_EQ(values.value(QStringLiteral("UnitSet/Distance")), QStringLiteral("2"));
        EXPECT_EQ(values.value(QStringLiteral("Barometer/ScaleX")), QStringLiteral("3"));
        EXPECT_EQ(values.value(QStringLiteral("KeyMap/F1")), QStringLiteral("map"));
        // Only the unreadable entry is gone; the values checked above, including the KeyMap key
        // that the settings do not own, came through the same save.
        EXPECT_FALSE(readFile(iniPath()).contains(unreadable));
        if (c.since == SinceLoad::RoomForACopy)
            EXPECT_EQ(readFile(firstKeptName), original);
        // The next save meets nothing it has to drop.
        EXPECT_EQ(settings.Save(QStringLiteral("app.ini")), 0);
    }
}

TEST_F(CPAppSettingsTest, ReceiverPortComesFromTheDevice)
{
    sondrix::test::DeviceInfoBlock block;
    block.gpsPort = 5;
    block.baudRate = 115200;
    sondrix::test::writeDeviceInfo(m_root, block.bytes());
    // The device information has to be read before the settings are constructed, because the
    // constructor takes port and baud rate from g_SysFunc.
    ASSERT_TRUE(g_SysFunc.InitParams());
    CPAppSettings settings;
    // Port number 5 becomes the device name "COM5:", colon included.
    EXPECT_EQ(settings.GetComName(), QStringLiteral("COM5:"));
    EXPECT_EQ(settings.GetComBaudrate(), 115200);

    QDir(m_root.filePath(QStringLiteral("devices"))).removeRecursively();
    // With the device files gone the call fails and must also discard what it read before, or Init
    // would bring back COM5 and 115200.
    EXPECT_FALSE(g_SysFunc.InitParams());
    // Runs the defaults again on the same object, which now falls back to the port and rate that a
    // missing file gets.
    settings.Init();
    EXPECT_EQ(settings.GetComName(), QStringLiteral("COM6:"));
    EXPECT_EQ(settings.GetComBaudrate(), 9600);
}

TEST_F(CPAppSettingsTest, FailedSaveIsLogged)
{
    // A folder where the file should be: the write cannot replace it.
    m_root.makeFolder(kAppIni);
    // Created before the save, as the message is logged during that call.
    const sondrix::test::ProgramLog log;
    CPAppSettings settings;
    EXPECT_EQ(settings.Save(QStringLiteral("app.ini")), -1);
    EXPECT_TRUE(log.contains(QStringLiteral("Failed to save settings file")));
    // The folder must still be there, so a failed save does not clear away what stands in its
    // place.
    EXPECT_TRUE(QFileInfo(iniPath()).isDir());
}

} // namespace

} // namespace CPAppSettingsTest_cpp
