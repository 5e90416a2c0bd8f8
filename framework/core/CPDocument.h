#pragma once

#include "kelvane_export.h"

#include "common/CPPowerManager.h"
#include "framework/core/CPAppSettings.h"
#include "framework/core/CPTravelSettings.h"
#include "framework/core/SaveFailureNotice.h"
#include "framework/mapview/record/CPRlTimeParamCalc.h"
#include "gnss/CGPSMan.h"
#include "projectdb/CPLayOut.h"
#include "projectdb/featurelibdb/cpFeatureLibMgr.h"

#include <QDateTime>
#include <QObject>
#include <QProcess>
#include <QTimer>

#include <cstdint>

class CFormatUnit;
class CPGisRecordCtrl;
class QTranslator;

enum LanguageType : int32_t
{
    LanguageChinese = 0,
    LanguageEnglish = 1
};

// The application's one document: the persistent settings and the services behind the pages.
// The main frame creates it, loads it once, starts its services on every show, saves it and
// destroys it.
class KELVANE_EXPORT CPDocument : public QObject
{
    Q_OBJECT

public:
    using NoEnoughSpaceFun = void (*)();

    explicit CPDocument(QObject* parent = nullptr);
    ~CPDocument() override;

    // Start-up: machine types, settings, card, map, library, language, callbacks, stake-out
    // database, then the free-space watchdog. No step stops the others.
    void Load();
    // Receiver, raw recording and power monitor; safe to repeat on every show.
    void StartServices();
    // Asks the receiver reader and the power manager to end and waits for both.
    void StopServices();
    // What a start-up step that ends after the window is up (the stored-track scan) found
    // wrong: logged, and shown with the start's other notices, joining them while they show.
    void ShowLateStartNotice(const QString& text);
    // Writes the settings to "app.ini" at the program's end, when no page is left to tell.
    void Save();
    // Write "app.ini" and "travel.ini"; a failure is told on the frame (SaveFailureNotice), a
    // repeated one once. False when the file could not be written.
    bool SaveConfig(SaveFailureNotice::Origin origin = SaveFailureNotice::Origin::UserStep);
    bool SaveTravelConfig(SaveFailureNotice::Origin origin = SaveFailureNotice::Origin::UserStep);
    // The compass driver's write of its calibration results into registry.ini, said like a
    // failed save of the settings.
    void ReportCalibrationSaved(bool saved);

    CPAppSettings& GetSettings() { return m_settings; }
    const CPAppSettings& GetSettings() const { return m_settings; }
    CPTravelSettings& GetTravelSettings() { return m_travelSettings; }
    cpFeatureLibMgr& GetFeatureLibMgr() { return m_featureLibMgr; }
    CPLayOut& GetLayOutDbMgr() { return m_layOut; }
    CGPSMan* GetGpsMain() { return &m_gpsMan; }
    CPPowerManager* GetPowerManager() { return &m_powerManager; }
    CFormatUnit* GetCoorsTrans();
    // Null before Load.
    CPGisRecordCtrl* GetRecordCtrl() const { return m_recordCtrl; }
    bool HasInitedMap() const { return m_mapInited; }
    LanguageType getLanguageType() const { return m_language; }

    // Registers the receiver callbacks and brings the reader into the state the settings ask
    // for; false when the source could not be opened.
    bool InitGPS();
    void CheckSdCard();
    bool InitMap();
    bool InitLib();
    bool InitLayOutDb();
    bool InitLanguage();
    // Loads the three translators of the language; renames the default library only when all
    // three loaded.
    void setLanguageType(LanguageType language);
    void SetNoEnoughtSpaceCallFun(NoEnoughSpaceFun fun) { m_noSpaceFun = fun; }

    // Starts the camera program with the photo path; true when it started.
    bool RunCamera(const QString& photoPath);
    // Folder the camera programs are started from: the program's own folder unless set (an
    // install that keeps them elsewhere, tests).
    void SetCameraFolder(const QString& folder) { m_cameraFolder = folder; }
    // Whether a process of this user named "Camera" or "camera" runs.
    static bool IsCameraRuning();
    const QDateTime& GetCurrentTime();
    // The text of one live value of the info boxes.
    QString GetInfo(CPInfoType type);

    // How long the watchdog shows its message; the label timer hides it.
    static constexpr int kNoSpaceMessageMs = 3000;

    // Closes every database connection Qt knows except "Feature".
    static void CloseDataBases();

signals:
    // A photo was taken (the camera exited normally with code 1 and wrote a JPEG).
    void CameraFinished(bool taken);

public slots:
    void OnNaviArrivedDest();
    void OnStopNavi();
    void OnCameraProcFinish(int exitCode, QProcess::ExitStatus exitStatus);
    void OnStoreSpaceTimer();

private:
    // What the free-space check found and did, for its message.
    struct NoSpaceOutcome
    {
        bool machineFull = false;
        bool cardFull = false;
        bool collecting = false; // a feature or a static recording, before the check
        bool featurePaused = false;
        bool rawStopped = false;
        bool barometerOff = false;
    };

    // Switches the barometer's recording off for good (the setting too); false when it was off.
    bool StopBarometerRecording();
    // Has the shell stop what collects into the full store; fills in what it stopped.
    void StopCollection(NoSpaceOutcome& outcome);
    static QString NoSpaceMessage(const NoSpaceOutcome& outcome);
    QString cameraProgram() const;
    bool cameraWrotePhoto() const;

    bool m_mapInited = false;
    CPAppSettings m_settings;
    CPTravelSettings m_travelSettings;
    SaveFailureNotice m_saveFailures;
    cpFeatureLibMgr m_featureLibMgr;
    CGPSMan m_gpsMan;
    CPLayOut m_layOut;
    CPPowerManager m_powerManager;
    CFormatUnit* m_formatUnit = nullptr;
    CPGisRecordCtrl* m_recordCtrl = nullptr;
    QTranslator* m_appTranslator = nullptr;
    QTranslator* m_frameTranslator = nullptr;
    QTranslator* m_dbTranslator = nullptr;
    LanguageType m_language = LanguageChinese;
    QProcess m_cameraProcess;
    QString m_photoPath;
    QString m_cameraFolder;
    QTimer m_storeSpaceTimer;
    QDateTime m_currentTime;
    NoEnoughSpaceFun m_noSpaceFun = nullptr;
};
