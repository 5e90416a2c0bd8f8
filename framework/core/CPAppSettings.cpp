/*
 * Fills the settings with defaults, overlays them from an INI file, writes them back and creates
 * the data folders they name. Construction runs Init, so the values are usable before Load. Load
 * hands the file to m_screen, which calls back into LoadKeys; Save lets m_screen look at the file
 * first, then passes a writer to SaveKeys and commits it. LoadKeys and SaveKeys share their key
 * strings, so a setting added to one belongs in the other. Changes to the receiver source are
 * gathered in a single flag that stays up until a caller clears it.
 */
#include "framework/core/CPAppSettings.h"

#include "common/CPSystemFunc.h"
#include "framework/core/SettingsFile.h"
#include "platform/DevicePaths.h"
#include "platform/IniFileWriter.h"

#include <QDir>
#include <QFileInfo>
#include <QSettings>

namespace {

using kelvane::readSetting;
using kelvane::readSettingEnum;

// Paths are kept in the device's backslash form and go through platform::resolvePath before Qt
// touches the file system. Each part starts with a backslash and ends without one, so parts can
// simply be joined.
const QString kCardRoot = QStringLiteral("\\storage card");
// Worked out during static initialisation, so userDataFolderName must not depend on globals of
// other source files that may not be set up yet.
const QString kUserDataFolder = QLatin1Char('\\') + platform::userDataFolderName();
const QString kProjectsFolder = QStringLiteral("\\Projects");
const QString kLibFolder = QStringLiteral("\\Lib");
const QString kLayOutFolder = QStringLiteral("\\LayOut");
const QString kMapFile = QStringLiteral("\\map.img");
const QString kRecordFile = QStringLiteral("\\RecGpsData.txt");
// The port and baud rate used when g_SysFunc leaves the values handed to it unchanged.
constexpr uint32_t kDefaultPort = 6;
constexpr uint32_t kDefaultBaudRate = 9600;
// Valid scale indexes run from 0 to 7; Load and setScale both check against this count.
constexpr int kScaleCount = 8;

// A plain file of the same name counts as missing, since isDir is false for it.
bool folderExists(const QString& cePath)
{
    return QFileInfo(platform::resolvePath(cePath)).isDir();
}

// mkpath creates missing parent folders as well and succeeds when the folder is already there.
bool makeFolder(const QString& cePath)
{
    return QDir().mkpath(platform::resolvePath(cePath));
}

// Creates the folder when it is missing, but only while nothing before it has failed.
void makeFolderWhileOk(const QString& cePath, bool& ok)
{
    // An existing folder leaves ok as it is, so it cannot hide an earlier failure.
    if (folderExists(cePath))
        return;
    if (ok)
        ok = makeFolder(cePath);
}

} // namespace

CPAppSettings::CPAppSettings(QObject* parent) : QObject(parent)
{
    // Only the defaults are set here; the settings file is not read until the owner calls Load.
    Init();
}

CPAppSettings::~CPAppSettings() = default;

// Can be called again later to return to the defaults. The coordinate settings in m_coord and the
// load record in m_screen are not reset by it.
void CPAppSettings::Init()
{
    m_mapCenterX = 103.60835;
    m_mapCenterY = 35.82073;
    m_mapZoom = 1000.0;
    m_mapInfoPanelFirst = 4;
    m_mapInfoPanelSecond = 5;
    m_curPosVisInMap = false;
    // The four compass slots start with different indexes, 0 to 3.
    for (int i = 0; i < 4; ++i)
        m_compassIdx[i] = i;
    m_compassCalibX = m_compassCalibY = m_compassCalibZ = 0;
    m_compassSpeed = 2.77778f;
    m_compassTime = 5;
    m_language = 0;
    m_gpsOpened = true;
    m_gpsIsDiskFile = false;
    m_gpsDiskFile = QStringLiteral("\\Program Files\\app\\nmea.txt");
    m_machineType = MachineCommon;
    m_recordGps = false;
    // The port and the folders come from helpers because their values are derived, not fixed
    // constants.
    InitReceiverPort();
    InitFolders();
    m_curProName = QStringLiteral("Default Project");
    m_heightUnit = HeightMetric;
    m_disUnit = DisMetric;
    m_angleUnit = 0;
    m_areaUnit = AreaMetric;
    m_gisLineMode = GisModeTime;
    m_gisPolyMode = GisModeTime;
    m_gisDisPara = 2.0;
    m_gisTimePara = 1;
    m_ptIndexPara = m_lineIndexPara = m_polyIndexPara = 1;
    m_trackIsRecord = 1;
    m_trackColorIndex = 1;
    m_trackIsRecover = 0;
    m_trackMode = 1;
    m_trackDis = 5;
    m_tmpTrackSaveInFull = false;
    m_tmpTrackStartPos = 0;
    m_baroAutoRecord = false;
    m_baroModel = 0;
    m_baroGpsAuto = false;
    m_baroScaleX = m_baroScaleY = 0;
    m_ptNaviMinDis = 2;
    m_stopNaviOnArrived = true;
    // Raised so that the first check of the flag reports a change even if no setter has run.
    m_gpsSettingChanged = true;
}

// Asks g_SysFunc for the receiver's port and speed, passing variables that already hold the
// defaults. Port 6 becomes the name "COM6:", with the trailing colon that Windows CE device names
// carry. Values in the settings file replace both when Load runs later.
void CPAppSettings::InitReceiverPort()
{
    uint32_t port = kDefaultPort;
    uint32_t baudRate = kDefaultBaudRate;
    g_SysFunc.GetGpsPort(port);
    g_SysFunc.GetGpsBuandRate(baudRate);
    m_comName = QStringLiteral("COM%1:").arg(port);
    m_comBaudrate = static_cast<int>(baudRate);
}

// Builds the default paths from two roots, the storage card and "\\My Documents". The two user
// data paths must be set before the paths below them, which are joined onto their current values.
// The library and layout files lie under "\\My Documents", while projects have a folder under each
// root.
void CPAppSettings::InitFolders()
{
    m_mapFilename = kCardRoot + kMapFile;
    m_recordGpsFilePath = kCardRoot + kRecordFile;
    m_sdUserDataPath = kCardRoot + kUserDataFolder;
    m_ndUserDataPath = QStringLiteral("\\My Documents") + kUserDataFolder;
    // Stays empty until SetSdCardPath or the settings file supplies a root; the card paths above
    // use kCardRoot meanwhile.
    m_sdCardPath.clear();
    m_libDbPath = m_ndUserDataPath + kLibFolder + QStringLiteral("\\Lib.dat");
    m_prjDbSdPath = m_sdUserDataPath + kProjectsFolder;
    m_prjDbNdPath = m_ndUserDataPath + kProjectsFolder;
    m_layOutDbPath = m_ndUserDataPath + kLayOutFolder + QStringLiteral("\\LayOut.lyOt");
}

// Reads the file over the current values. A load that m_screen reports as failed also returns 0,
// so 0 alone does not tell a newly written file from one that could not be loaded.
int CPAppSettings::Load(const QString& path)
{
    const QString file = kelvane::settingsFilePath(path);
    // On a first start the file is created from the values in memory, which leaves the user a
    // complete file with every key.
    if (!QFileInfo::exists(file)) {
        Save(path);
        return 0;
    }
    // The values go straight into the members and not through the setters, so m_gpsSettingChanged
    // keeps the state it had before the load.
    if (!m_screen.load(file, [this](QSettings& settings) { LoadKeys(settings); }))
        return 0;
    // The file can hold any number, so an index outside 0 to 7 falls back to 0: a stored 7 is
    // kept, an 8 becomes 0. Each axis is checked by itself.
    if (m_baroScaleX < 0 || m_baroScaleX >= kScaleCount)
        m_baroScaleX = 0;
    if (m_baroScaleY < 0 || m_baroScaleY >= kScaleCount)
        m_baroScaleY = 0;
    return 1;
}

// Runs inside m_screen.load, on the QSettings that the screen supplies. The key strings are the
// file format: changing one, even an odd spelling such as "StopNaviOnArrivaed", means values in
// existing files are no longer found.
void CPAppSettings::LoadKeys(QSettings& s)
{
    readSetting(s, QStringLiteral("map/filename"), m_mapFilename);
    readSetting(s, QStringLiteral("map/center_x"), m_mapCenterX);
    readSetting(s, QStringLiteral("map/center_y"), m_mapCenterY);
    readSetting(s, QStringLiteral("map/zoom"), m_mapZoom);
    readSetting(s, QStringLiteral("map/infoPanelFirst"), m_mapInfoPanelFirst);
    readSetting(s, QStringLiteral("map/infoPanelSecond"), m_mapInfoPanelSecond);
    readSetting(s, QStringLiteral("map/curPosVisOfMap"), m_curPosVisInMap);
    readSetting(s, QStringLiteral("compass/compassIdx1"), m_compassIdx[0]);
    readSetting(s, QStringLiteral("compass/compassIdx2"), m_compassIdx[1]);
    readSetting(s, QStringLiteral("compass/compassIdx3"), m_compassIdx[2]);
    readSetting(s, QStringLiteral("compass/compassIdx4"), m_compassIdx[3]);
    readSetting(s, QStringLiteral("compass/compassCalibX"), m_compassCalibX);
    readSetting(s, QStringLiteral("compass/compassCalibY"), m_compassCalibY);
    readSetting(s, QStringLiteral("compass/compassCalibZ"), m_compassCalibZ);
    readSetting(s, QStringLiteral("compass/compassSpeed"), m_compassSpeed);
    readSetting(s, QStringLiteral("compass/compassTime"), m_compassTime);
    readSetting(s, QStringLiteral("Language/language"), m_language);
    readSetting(s, QStringLiteral("gps/opened"), m_gpsOpened);
    readSetting(s, QStringLiteral("gps/is_diskfile"), m_gpsIsDiskFile);
    readSetting(s, QStringLiteral("gps/diskfile"), m_gpsDiskFile);
    // Enumerations use their own reader; SaveKeys stores them as plain integers, so renumbering an
    // enumerator changes the meaning of existing files.
    readSettingEnum(s, QStringLiteral("gps/Machine"), m_machineType);
    readSetting(s, QStringLiteral("gps/RecordGps"), m_recordGps);
    readSetting(s, QStringLiteral("gps/RecordGpsFilePath"), m_recordGpsFilePath);
    readSetting(s, QStringLiteral("Com/name"), m_comName);
    readSetting(s, QStringLiteral("Com/baudrate"), m_comBaudrate);
    readSetting(s, QStringLiteral("Set/NdUserData"), m_ndUserDataPath);
    readSetting(s, QStringLiteral("Set/SdUserData"), m_sdUserDataPath);
    readSetting(s, QStringLiteral("Set/SdPath"), m_sdCardPath);
    readSetting(s, QStringLiteral("DataBase/libpath"), m_libDbPath);
    readSetting(s, QStringLiteral("DataBase/prjsdpath"), m_prjDbSdPath);
    readSetting(s, QStringLiteral("DataBase/prjndpath"), m_prjDbNdPath);
    readSetting(s, QStringLiteral("DataBase/layoutpath"), m_layOutDbPath);
    readSetting(s, QStringLiteral("DataBase/curproname"), m_curProName);
    readSettingEnum(s, QStringLiteral("UnitSet/Height"), m_heightUnit);
    readSettingEnum(s, QStringLiteral("UnitSet/Distance"), m_disUnit);
    readSetting(s, QStringLiteral("UnitSet/Angle"), m_angleUnit);
    readSettingEnum(s, QStringLiteral("UnitSet/Area"), m_areaUnit);
    // The coordinate settings read their own keys from the same open file, so those names must not
    // clash with the ones here.
    m_coord.LoadCoordProjectFromFile(s);
    readSettingEnum(s, QStringLiteral("GisModeSet/LineMode"), m_gisLineMode);
    readSettingEnum(s, QStringLiteral("GisModeSet/PolyMode"), m_gisPolyMode);
    readSetting(s, QStringLiteral("GisModeSet/DisPara"), m_gisDisPara);
    readSetting(s, QStringLiteral("GisModeSet/TimePara"), m_gisTimePara);
    readSetting(s, QStringLiteral("GisModeSet/PointIndex"), m_ptIndexPara);
    readSetting(s, QStringLiteral("GisModeSet/LineIndex"), m_lineIndexPara);
    readSetting(s, QStringLiteral("GisModeSet/PolygonIndex"), m_polyIndexPara);
    readSetting(s, QStringLiteral("TrackManager/IsRecord"), m_trackIsRecord);
    readSetting(s, QStringLiteral("TrackManager/ColorIndex"), m_trackColorIndex);
    readSetting(s, QStringLiteral("TrackManager/IsRecover"), m_trackIsRecover);
    readSetting(s, QStringLiteral("TrackManager/TrackMode"), m_trackMode);
    readSetting(s, QStringLiteral("TrackManager/TrackDis"), m_trackDis);
    readSetting(s, QStringLiteral("TrackManager/TmpTkSave"), m_tmpTrackSaveInFull);
    readSetting(s, QStringLiteral("TrackManager/TmpTkPos"), m_tmpTrackStartPos);
    readSetting(s, QStringLiteral("Barometer/AutoRecord"), m_baroAutoRecord);
    readSetting(s, QStringLiteral("Barometer/Model"), m_baroModel);
    readSetting(s, QStringLiteral("Barometer/GpsAuto"), m_baroGpsAuto);
    readSetting(s, QStringLiteral("Barometer/ScaleX"), m_baroScaleX);
    readSetting(s, QStringLiteral("Barometer/ScaleY"), m_baroScaleY);
    readSetting(s, QStringLiteral("Navigation/PtNaviMinDis"), m_ptNaviMinDis);
    readSetting(s, QStringLiteral("Navigation/StopNaviOnArrivaed"), m_stopNaviOnArrived);
}

// Returns -1 in two cases: when the screen refuses the file, before a writer exists, and when the
// commit fails.
int CPAppSettings::Save(const QString& path)
{
    const QString file = kelvane::settingsFilePath(path);
    // The writer reads the file first, which may have changed since the load.
    if (!m_screen.screenForSave(file))
        return -1;
    platform::IniFileWriter writer(file);
    SaveKeys(writer);
    // Success is judged by the commit alone; the setValue calls before it report nothing that is
    // checked.
    return writer.commit() ? 0 : -1;
}

// Writes the counterpart of each key read by LoadKeys. The order differs slightly for the database
// paths, which does no harm because values are found by name.
void CPAppSettings::SaveKeys(platform::IniFileWriter& s) const
{
    s.setValue(QStringLiteral("map/filename"), m_mapFilename);
    s.setValue(QStringLiteral("map/center_x"), m_mapCenterX);
    s.setValue(QStringLiteral("map/center_y"), m_mapCenterY);
    s.setValue(QStringLiteral("map/zoom"), m_mapZoom);
    s.setValue(QStringLiteral("map/infoPanelFirst"), m_mapInfoPanelFirst);
    s.setValue(QStringLiteral("map/infoPanelSecond"), m_mapInfoPanelSecond);
    s.setValue(QStringLiteral("map/curPosVisOfMap"), m_curPosVisInMap);
    s.setValue(QStringLiteral("compass/compassIdx1"), m_compassIdx[0]);
    s.setValue(QStringLiteral("compass/compassIdx2"), m_compassIdx[1]);
    s.setValue(QStringLiteral("compass/compassIdx3"), m_compassIdx[2]);
    s.setValue(QStringLiteral("compass/compassIdx4"), m_compassIdx[3]);
    s.setValue(QStringLiteral("compass/compassCalibX"), m_compassCalibX);
    s.setValue(QStringLiteral("compass/compassCalibY"), m_compassCalibY);
    s.setValue(QStringLiteral("compass/compassCalibZ"), m_compassCalibZ);
    s.setValue(QStringLiteral("compass/compassSpeed"), m_compassSpeed);
    s.setValue(QStringLiteral("compass/compassTime"), m_compassTime);
    s.setValue(QStringLiteral("Language/language"), m_language);
    s.setValue(QStringLiteral("gps/opened"), m_gpsOpened);
    s.setValue(QStringLiteral("gps/is_diskfile"), m_gpsIsDiskFile);
    s.setValue(QStringLiteral("gps/diskfile"), m_gpsDiskFile);
    // Cast to int so that the file holds the enumerator's number, the form used for the other
    // enumerations below as well.
    s.setValue(QStringLiteral("gps/Machine"), static_cast<int>(m_machineType));
    s.setValue(QStringLiteral("gps/RecordGps"), m_recordGps);
    s.setValue(QStringLiteral("gps/RecordGpsFilePath"), m_recordGpsFilePath);
    s.setValue(QStringLiteral("Com/name"), m_comName);
    s.setValue(QStringLiteral("Com/baudrate"), m_comBaudrate);
    s.setValue(QStringLiteral("Set/NdUserData"), m_ndUserDataPath);
    s.setValue(QStringLiteral("Set/SdUserData"), m_sdUserDataPath);
    s.setValue(QStringLiteral("Set/SdPath"), m_sdCardPath);
    s.setValue(QStringLiteral("DataBase/libpath"), m_libDbPath);
    s.setValue(QStringLiteral("DataBase/prjsdpath"), m_prjDbSdPath);
    s.setValue(QStringLiteral("DataBase/prjndpath"), m_prjDbNdPath);
    s.setValue(QStringLiteral("DataBase/curproname"), m_curProName);
    s.setValue(QStringLiteral("DataBase/layoutpath"), m_layOutDbPath);
    s.setValue(QStringLiteral("UnitSet/Height"), static_cast<int>(m_heightUnit));
    s.setValue(QStringLiteral("UnitSet/Distance"), static_cast<int>(m_disUnit));
    s.setValue(QStringLiteral("UnitSet/Angle"), m_angleUnit);
    s.setValue(QStringLiteral("UnitSet/Area"), static_cast<int>(m_areaUnit));
    // m_coord adds its own keys to the same writer, so they are committed together with the rest.
    m_coord.SaveCoordProjectToFile(s);
    s.setValue(QStringLiteral("GisModeSet/LineMode"), static_cast<int>(m_gisLineMode));
    s.setValue(QStringLiteral("GisModeSet/PolyMode"), static_cast<int>(m_gisPolyMode));
    s.setValue(QStringLiteral("GisModeSet/DisPara"), m_gisDisPara);
    s.setValue(QStringLiteral("GisModeSet/TimePara"), m_gisTimePara);
    s.setValue(QStringLiteral("GisModeSet/PointIndex"), m_ptIndexPara);
    s.setValue(QStringLiteral("GisModeSet/LineIndex"), m_lineIndexPara);
    s.setValue(QStringLiteral("GisModeSet/PolygonIndex"), m_polyIndexPara);
    s.setValue(QStringLiteral("TrackManager/IsRecord"), m_trackIsRecord);
    s.setValue(QStringLiteral("TrackManager/ColorIndex"), m_trackColorIndex);
    s.setValue(QStringLiteral("TrackManager/IsRecover"), m_trackIsRecover);
    s.setValue(QStringLiteral("TrackManager/TrackMode"), m_trackMode);
    s.setValue(QStringLiteral("TrackManager/TrackDis"), m_trackDis);
    s.setValue(QStringLiteral("TrackManager/TmpTkSave"), m_tmpTrackSaveInFull);
    s.setValue(QStringLiteral("TrackManager/TmpTkPos"), m_tmpTrackStartPos);
    s.setValue(QStringLiteral("Barometer/AutoRecord"), m_baroAutoRecord);
    s.setValue(QStringLiteral("Barometer/Model"), m_baroModel);
    s.setValue(QStringLiteral("Barometer/GpsAuto"), m_baroGpsAuto);
    s.setValue(QStringLiteral("Barometer/ScaleX"), m_baroScaleX);
    s.setValue(QStringLiteral("Barometer/ScaleY"), m_baroScaleY);
    s.setValue(QStringLiteral("Navigation/PtNaviMinDis"), m_ptNaviMinDis);
    s.setValue(QStringLiteral("Navigation/StopNaviOnArrivaed"), m_stopNaviOnArrived);
}

// Creates the missing folders from the current paths, so Load or SetSdCardPath has to come first
// if it is to change them. The user data folder is made before the folders inside it, and once a
// step fails the subfolders after it are skipped.
bool CPAppSettings::CreateDataDir(bool withCard)
{
    bool ok = true;
    if (!folderExists(m_ndUserDataPath))
        ok = makeFolder(m_ndUserDataPath);
    makeFolderWhileOk(m_prjDbNdPath, ok);
    makeFolderWhileOk(m_ndUserDataPath + kLibFolder, ok);
    makeFolderWhileOk(m_ndUserDataPath + kLayOutFolder, ok);
    // A missing card is not an error: its folders are skipped and the result is that of the
    // internal ones. The test asks g_SysFunc for the card root, while the folders created come
    // from m_sdUserDataPath.
    if (withCard && folderExists(g_SysFunc.GetSdCardPth())) {
        if (!folderExists(m_sdUserDataPath))
            ok = makeFolder(m_sdUserDataPath);
        makeFolderWhileOk(m_prjDbSdPath, ok);
    }
    return ok;
}

// Moves the card-based paths to a new root, given without a trailing backslash: "\\Card" puts the
// map at "\\Card\\map.img". A map file or recording path set earlier is replaced, while the
// internal folders stay where they are. Nothing is created on disk; CreateDataDir does that.
void CPAppSettings::SetSdCardPath(const QString& cardRoot)
{
    m_sdCardPath = cardRoot;
    m_sdUserDataPath = cardRoot + kUserDataFolder;
    m_prjDbSdPath = m_sdUserDataPath + kProjectsFolder;
    m_recordGpsFilePath = cardRoot + kRecordFile;
    m_mapFilename = cardRoot + kMapFile;
}

void CPAppSettings::getScale(int& x, int& y) const
{
    x = m_baroScaleX;
    y = m_baroScaleY;
}

// Applies the same range rule as Load, to each axis separately: setScale(9, 3) stores 0 and 3. The
// caller is not told about the replacement.
void CPAppSettings::setScale(int x, int y)
{
    m_baroScaleX = (x >= 0 && x < kScaleCount) ? x : 0;
    m_baroScaleY = (y >= 0 && y < kScaleCount) ? y : 0;
}

bool CPAppSettings::LoadInputMethod(QSettings&)
{
    return true;
}

bool CPAppSettings::SaveInputMethod(QSettings&)
{
    return true;
}

// Compares before storing, so setting the same value again raises nothing. The flag is not lowered
// when a value returns to what it was: true, false, true still counts as a change.
void CPAppSettings::SetGPSOpened(bool value)
{
    if (value != m_gpsOpened)
        m_gpsSettingChanged = true;
    m_gpsOpened = value;
}

// Switching between the port and a recorded file changes the receiver source, so it raises the
// flag as well.
void CPAppSettings::SetGPSIsDiskFile(bool value)
{
    if (value != m_gpsIsDiskFile)
        m_gpsSettingChanged = true;
    m_gpsIsDiskFile = value;
}

// The comparison is exact and case-sensitive, so the same file spelled differently counts as a
// change.
void CPAppSettings::SetGPSDiskFile(const QString& value)
{
    if (value != m_gpsDiskFile)
        m_gpsSettingChanged = true;
    m_gpsDiskFile = value;
}

// Names are compared as text and stored as given: "COM6" and "COM6:" are different values.
void CPAppSettings::SetComName(const QString& value)
{
    if (value != m_comName)
        m_gpsSettingChanged = true;
    m_comName = value;
}

// Any number is accepted; whether the port supports the speed is not checked here.
void CPAppSettings::SetComBaudrate(int value)
{
    if (value != m_comBaudrate)
        m_gpsSettingChanged = true;
    m_comBaudrate = value;
}
