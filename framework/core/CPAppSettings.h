/*
 * Keeps the settings in memory behind small inline accessors; the file is touched only by Load and
 * Save. Most setters just store, but the five for the receiver source compare first and raise a
 * flag. No signals are declared, so interested code has to poll that flag and clear it. The class
 * takes no lock, so threads sharing an instance must arrange their own access.
 */
#pragma once

#include "kelvane_export.h"

#include "framework/core/CSetCoord.h"
#include "framework/core/SettingsTypes.h"
#include "platform/SettingsFileScreen.h"

#include <QObject>
#include <QString>
#include <QStringList>

// Forward declarations are enough for QSettings and the writer, which appear here only as
// references; m_coord and m_screen are held by value and need their full headers.
class QSettings;

namespace platform {
class IniFileWriter;
}

// Every persistent setting of the application, kept in the Qt INI file "app.ini". Values start at
// their defaults (Init) and change only through the setters, SetSdCardPath and Load.
class KELVANE_EXPORT CPAppSettings : public QObject
{
    Q_OBJECT
public:
    // A parent, when given, deletes this object as Qt does with children, so such an instance
    // should live on the heap.
    explicit CPAppSettings(QObject* parent = nullptr);
    // Does not call Save, so changes made since the last one are lost.
    ~CPAppSettings() override;

    // Changes memory only; the file keeps its old values until the next Save.
    void Init();
    // 0 when the file did not exist and was written with the current values; 1 when it was read.
    // Values it would not read are kept aside; where they could not be, the rest is read and
    // the next save drops them.
    int Load(const QString& path);
    // What the last load set aside, and where the file as it was was kept.
    const platform::SettingsFileScreen& GetLoadScreen() const { return m_screen; }
    // Writes every key, keeping the file's other keys; 0, or -1 when the write failed (logged;
    // the old file stays).
    int Save(const QString& path);
    // withCard asks for the card's folders too, which are made only if the card root exists.
    bool CreateDataDir(bool withCard);
    // Call it before CreateDataDir when the card has a new root, so that the folders are made in
    // the right place.
    void SetSdCardPath(const QString& cardRoot);

    // Code that reopens the receiver should clear the flag before it reads the new values; a
    // change made meanwhile then raises it again instead of being lost.
    bool IsGpsSettingChanged() const { return m_gpsSettingChanged; }
    void ClearGpsSettingChanged() { m_gpsSettingChanged = false; }

    // Both axes are handed back together through the references, and any earlier contents of x and
    // y are overwritten.
    void getScale(int& x, int& y) const;
    void setScale(int x, int y);

    bool LoadInputMethod(QSettings& settings);
    bool SaveInputMethod(QSettings& settings);

    // Strings are returned by value, so a caller's copy stays as it was when the setting later
    // changes.
    QString GetMapFilename() const { return m_mapFilename; }
    void SetMapFilename(const QString& value) { m_mapFilename = value; }
    double GetMapCenterX() const { return m_mapCenterX; }
    void SetMapCenterX(double value) { m_mapCenterX = value; }
    double GetMapCenterY() const { return m_mapCenterY; }
    void SetMapCenterY(double value) { m_mapCenterY = value; }
    double GetMapZoom() const { return m_mapZoom; }
    void SetMapZoom(double value) { m_mapZoom = value; }
    int GetMapInfoPanelFirstIndex() const { return m_mapInfoPanelFirst; }
    void SetMapInfoPanelFirstIndex(int value) { m_mapInfoPanelFirst = value; }
    int GetMapInfoPanelSecondIndex() const { return m_mapInfoPanelSecond; }
    void SetMapInfoPanelSecondIndex(int value) { m_mapInfoPanelSecond = value; }
    bool GetCurPosVisInMap() const { return m_curPosVisInMap; }
    void SetCurPosVisInMap(bool value) { m_curPosVisInMap = value; }

    // Slots are numbered from 1 here and in the file but from 0 in the array: GetCompassIdx4 reads
    // m_compassIdx[3].
    int GetCompassIdx1() const { return m_compassIdx[0]; }
    void SetCompassIdx1(int value) { m_compassIdx[0] = value; }
    int GetCompassIdx2() const { return m_compassIdx[1]; }
    void SetCompassIdx2(int value) { m_compassIdx[1] = value; }
    int GetCompassIdx3() const { return m_compassIdx[2]; }
    void SetCompassIdx3(int value) { m_compassIdx[2] = value; }
    int GetCompassIdx4() const { return m_compassIdx[3]; }
    void SetCompassIdx4(int value) { m_compassIdx[3] = value; }
    int GetCompassCalibX() const { return m_compassCalibX; }
    void SetCompassCalibX(int value) { m_compassCalibX = value; }
    int GetCompassCalibY() const { return m_compassCalibY; }
    void SetCompassCalibY(int value) { m_compassCalibY = value; }
    int GetCompassCalibZ() const { return m_compassCalibZ; }
    void SetCompassCalibZ(int value) { m_compassCalibZ = value; }
    float GetCompassSpeed() const { return m_compassSpeed; }
    void SetCompassSpeed(float value) { m_compassSpeed = value; }
    int GetCompassTime() const { return m_compassTime; }
    void SetCompassTime(int value) { m_compassTime = value; }

    int GetLanguage() const { return m_language; }
    void SetLanguage(int value) { m_language = value; }

    bool GetGPSOpened() const { return m_gpsOpened; }
    void SetGPSOpened(bool value);
    bool GetGPSIsDiskFile() const { return m_gpsIsDiskFile; }
    void SetGPSIsDiskFile(bool value);
    QString GetGPSDiskFile() const { return m_gpsDiskFile; }
    void SetGPSDiskFile(const QString& value);
    enumMachineType GetMachineType() const { return m_machineType; }
    // Unlike the receiver setters around it, this one stores the value without raising
    // m_gpsSettingChanged.
    void SetMachineType(enumMachineType value) { m_machineType = value; }
    // Has no setter: the value comes from Init or the file.
    bool GetIsRecordGps() const { return m_recordGps; }
    QString GetRecordGpsFilePath() const { return m_recordGpsFilePath; }
    QString GetComName() const { return m_comName; }
    void SetComName(const QString& value);
    int GetComBaudrate() const { return m_comBaudrate; }
    void SetComBaudrate(int value);

    // These paths have no setters of their own. The card paths move together in SetSdCardPath,
    // which keeps them under one root; otherwise they come from Init or the file.
    QString GetNdUserDataPath() const { return m_ndUserDataPath; }
    QString GetSdUserDataPath() const { return m_sdUserDataPath; }
    QString GetSdCardPath() const { return m_sdCardPath; }
    QString GetLibDbPath() const { return m_libDbPath; }
    QString GetPrjDbSdPath() const { return m_prjDbSdPath; }
    QString GetPrjDbNdPath() const { return m_prjDbNdPath; }
    QString GetCurProName() const { return m_curProName; }
    void SetCurProName(const QString& value) { m_curProName = value; }
    QString GetLayOutDbPath() const { return m_layOutDbPath; }

    enumHeightUnit GetHeightUnit() const { return m_heightUnit; }
    void SetHeightUnit(enumHeightUnit value) { m_heightUnit = value; }
    enumDisUnit GetDisUnit() const { return m_disUnit; }
    void SetDisUnit(enumDisUnit value) { m_disUnit = value; }
    enumAreaFormat GetAreaUnit() const { return m_areaUnit; }
    void SetAreaUnit(enumAreaFormat value) { m_areaUnit = value; }

    // Points to the member itself, which this object owns: do not delete it or keep it beyond the
    // settings' lifetime. Changes made through it take effect at once and are written by the next
    // Save.
    CSetCoord* GetCoordParam() { return &m_coord; }

    GIS_MODE GetGisLineMode() const { return m_gisLineMode; }
    void SetGisLineMode(GIS_MODE value) { m_gisLineMode = value; }
    GIS_MODE GetGisPolyMode() const { return m_gisPolyMode; }
    void SetGisPolyMode(GIS_MODE value) { m_gisPolyMode = value; }
    double GetGisDisPara() const { return m_gisDisPara; }
    void SetGisDisPara(double value) { m_gisDisPara = value; }
    unsigned GetGisTimePara() const { return m_gisTimePara; }
    void SetGisTimePara(unsigned value) { m_gisTimePara = value; }
    unsigned GetptIndexPara() const { return m_ptIndexPara; }
    void SetptIndexPara(unsigned value) { m_ptIndexPara = value; }
    unsigned GetlineIndexPara() const { return m_lineIndexPara; }
    void SetlineIndexPara(unsigned value) { m_lineIndexPara = value; }
    unsigned GetpolyIndexPara() const { return m_polyIndexPara; }
    void SetpolyIndexPara(unsigned value) { m_polyIndexPara = value; }

    // The track accessors store what they are given without a range check. Their members are
    // public, so values can also change without a call to these setters.
    int GetIfTrackRecord() const { return m_trackIsRecord; }
    void SetIfTrackRecord(int value) { m_trackIsRecord = value; }
    int GetTrackColorIndex() const { return m_trackColorIndex; }
    void SetTrackColorIndex(int value) { m_trackColorIndex = value; }
    int GetIfRecoverTrack() const { return m_trackIsRecover; }
    void SetIfRecoverTrack(int value) { m_trackIsRecover = value; }
    int GetTrackMode() const { return m_trackMode; }
    void SetTrackMode(int value) { m_trackMode = value; }
    int GetTrackDis() const { return m_trackDis; }
    void SetTrackDis(int value) { m_trackDis = value; }
    bool GetTmpTrackIsSaveInFull() const { return m_tmpTrackSaveInFull; }
    void SetTmpTrackIsSaveInFull(bool value) { m_tmpTrackSaveInFull = value; }
    int GetTmpTrkStartPos() const { return m_tmpTrackStartPos; }
    void SetTmpTrkStartPos(int value) { m_tmpTrackStartPos = value; }

    bool GetAutoRecord() const { return m_baroAutoRecord; }
    void SetAutoRecord(bool value) { m_baroAutoRecord = value; }
    int GetBaroModel() const { return m_baroModel; }
    void SetBaroModel(int value) { m_baroModel = value; }
    // Reports the bool as 1 or 0, while the setter takes a bool.
    int GetGpsAuto() const { return m_baroGpsAuto ? 1 : 0; }
    void SetGpsAuto(bool value) { m_baroGpsAuto = value; }

    int GetPointNaviMinDis() const { return m_ptNaviMinDis; }
    void SetPointNaviMinDis(int value) { m_ptNaviMinDis = value; }
    bool GetIsStopNaviOnArravied() const { return m_stopNaviOnArrived; }
    void SetIsStopNaviOnArravied(bool value) { m_stopNaviOnArrived = value; }

private:
    // Both helpers belong to Init and only set members; they do not open the port or create
    // folders.
    void InitReceiverPort();
    void InitFolders();
    void LoadKeys(QSettings& settings);
    // Const because writing the settings out must not alter them.
    void SaveKeys(platform::IniFileWriter& settings) const;

    // Init overwrites these initialisers during construction, so a default has to be changed
    // there: m_mapZoom starts as 0.0 here but is 1000.0 once the object exists.
    enumMachineType m_machineType = MachineCommon;
    bool m_gpsSettingChanged = true;
    double m_mapCenterX = 0.0;
    double m_mapCenterY = 0.0;
    double m_mapZoom = 0.0;
    int m_mapInfoPanelFirst = 0;
    int m_mapInfoPanelSecond = 0;
    int m_compassIdx[4] = {};
    int m_compassCalibX = 0;
    int m_compassCalibY = 0;
    int m_compassCalibZ = 0;
    float m_compassSpeed = 0.0f;
    int m_compassTime = 0;
    int m_language = 0;
    bool m_gpsOpened = true;
    // Device name with its trailing colon, such as "COM6:", by default.
    QString m_comName;
    int m_comBaudrate = 0;
    bool m_gpsIsDiskFile = false;
    QString m_gpsDiskFile;
    bool m_recordGps = false;
    QString m_recordGpsFilePath;
    // Parent of the card's project folder; m_ndUserDataPath plays the same part for the internal
    // one. Changing either alone does not move the paths derived from it.
    QString m_sdUserDataPath;
    QString m_ndUserDataPath;
    // Empty means that no card root has been set or loaded yet, even though the other card paths
    // already have defaults.
    QString m_sdCardPath;
    QString m_libDbPath;
    QString m_prjDbNdPath;
    QString m_prjDbSdPath;
    QString m_curProName;
    QString m_layOutDbPath;
    QString m_mapFilename;
    enumHeightUnit m_heightUnit = HeightMetric;
    enumDisUnit m_disUnit = DisMetric;
    int m_angleUnit = 0;
    enumAreaFormat m_areaUnit = AreaMetric;
    GIS_MODE m_gisLineMode = GisModeTime;
    GIS_MODE m_gisPolyMode = GisModeTime;
    double m_gisDisPara = 0.0;
    unsigned m_gisTimePara = 0;
    unsigned m_ptIndexPara = 0;
    unsigned m_lineIndexPara = 0;
    unsigned m_polyIndexPara = 0;
    // Held by value, so the pointer from GetCoordParam stays the same for the object's whole life.
    // It reads and writes its own keys.
    CSetCoord m_coord;

public:
    // The track settings page and the barometer chart read and write these directly.
    int m_trackIsRecord = 1;
    int m_trackColorIndex = 1;
    int m_trackIsRecover = 0;
    int m_trackMode = 1;
    int m_trackDis = 5;
    bool m_tmpTrackSaveInFull = false;
    int m_tmpTrackStartPos = 0;
    bool m_baroAutoRecord = false;
    int m_baroModel = 0;
    bool m_baroGpsAuto = false;
    // Both indexes belong in 0 to 7. Load and setScale see to that, but code that writes these
    // members directly has to keep the range itself.
    int m_baroScaleX = 0;
    int m_baroScaleY = 0;

private:
    bool m_curPosVisInMap = false;
    int m_ptNaviMinDis = 2;
    bool m_stopNaviOnArrived = true;
    // The same object serves Load and Save, and GetLoadScreen returns a reference to it, which
    // must not outlive the settings.
    platform::SettingsFileScreen m_screen;
};
