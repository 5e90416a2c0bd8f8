#include "framework/core/CPDocument.h"

#include "barometer/Barometer.h"
#include "common/CPSystemFunc.h"
#include "common/Globe.h"
#include "framework/core/BaroStoreNotice.h"
#include "framework/core/CFormatUnit.h"
#include "framework/core/CPMachTypeConfig.h"
#include "framework/core/CPMainFrame.h"
#include "framework/core/SettingsFile.h"
#include "framework/core/SystemLanguage.h"
#include "framework/core/frameGlobal.h"
#include "framework/mapview/CPMapUserDataMgr.h"
#include "framework/mapview/record/CPGisRecordCtrl.h"
#include "framework/mapview/record/CPRlTimeParamCalc.h"
#include "framework/widgets/CImgMan.h"
#include "mapengine/DispEnv.h"
#include "mapengine/Gcj02.h"
#include "mapengine/MapMgr.h"
#include "mapengine/VectorMap.h"
#include "platform/CutShortSaves.h"
#include "platform/DevicePaths.h"
#include "platform/DiskSpace.h"
#include "platform/ProcessList.h"
#include "platform/SettingsFileScreen.h"
#include "platform/ShownPaths.h"
#include "platform/StoredVariantScreen.h"
#include "projectdb/CPProject.h"
#include "projectdb/CPProjectMgr.h"
#include "projectdb/KZX2_Global.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QImageReader>
#include <QSqlDatabase>
#include <QTimer>
#include <QTranslator>
#include <QtDebug>

#include <climits>
#include <functional>
#include <unistd.h>
#include <utility>
#include <vector>

namespace {

// The map manager taken by InitMap; released with the document.
CMapMgr* s_mapMgr = nullptr;
// The map as the settings name it, for what the user is told about it.
QString s_mapName;
constexpr int kDamagedMapNoticeMs = 5000;

// The camera program's exit code when Take brought no whole still.
constexpr int kCameraNoStill = 2;
// Below this much room a folder is full for a photo, as every store is for the program.
constexpr quint64 kPhotoRoomBytes = 5 * 1024 * 1024;

// Resolved in the program folder by the settings.
const QString kAppIni = QStringLiteral("app.ini");
const QString kTravelIni = QStringLiteral("travel.ini");
// What the user hears when one of them could not be written.
const char* const kAppIniUnsaved =
    QT_TRANSLATE_NOOP("CPDocument", "The settings could not be saved!");
const char* const kTravelIniUnsaved =
    QT_TRANSLATE_NOOP("CPDocument", "The trip record could not be saved!");
const QString kRegistryIni = QStringLiteral("registry.ini");
const char* const kCalibrationUnsaved =
    QT_TRANSLATE_NOOP("CPDocument", "The calibration results could not be saved!");

// The folder the camera writes the photo at path to has too little room left for one.
bool folderFullFor(const QString& path)
{
    quint64 bytes = 0;
    return platform::freeBytes(QFileInfo(path).absolutePath(), bytes) && bytes < kPhotoRoomBytes;
}

CPDocument* mainDocument()
{
    return g_MainFrm ? g_MainFrm->GetDoc() : nullptr;
}

void compassTimeDifAndSpeed(int& seconds, double& metresPerSecond)
{
    if (CPDocument* doc = mainDocument()) {
        seconds = doc->GetSettings().GetCompassTime();
        metresPerSecond = doc->GetSettings().GetCompassSpeed();
    }
}

bool barometerHeight(float& height)
{
    BAROMETER_DATA sample = {};
    if (!Barometer_HasCalib() || !Barometer_GetCurrentData(&sample))
        return false;
    height = sample.altitude;
    return true;
}

bool useElevationType()
{
    CPDocument* doc = mainDocument();
    return doc && doc->GetSettings().GetCoordParam()->GetElevationType() == 1;
}

bool setSystemTime(const std::tm& utc)
{
    return g_SysFunc.SetSystemTimeByGPSTime(utc);
}

double antennaHeight()
{
    CPDocument* doc = mainDocument();
    return doc ? doc->GetSettings().GetCoordParam()->GetTxHeight() : 0.0;
}

// Machine types 2 and 3 take a fix only with a valid RMC status.
bool needCheckValid()
{
    CPDocument* doc = mainDocument();
    if (!doc)
        return false;
    const int type = doc->GetSettings().GetMachineType();
    return type == 2 || type == 3;
}

bool coordOffset(double& lat, double& lon)
{
    if (CDispEnv::UsedOffset == 1)
        ConvertWgs84ToGcj02(&lat, &lon, &lat, &lon);
    return true;
}

int currentLanguage()
{
    CPDocument* doc = mainDocument();
    return doc ? doc->GetSettings().GetLanguage() : 0;
}

struct TranslationFiles
{
    const char* chinese;
    const char* english;
};

// Application, framework and database translators, in the order they are loaded.
const TranslationFiles kTranslations[] = {
    {":/TranslationFiles/app_zh.qm", ":/TranslationFiles/app_EN.qm"},
    {":/TranslationFiles/Kelvane_zh.qm", ":/TranslationFiles/Kelvane_en.qm"},
    {":/TranslationFiles/morvask_zh.qm", ":/TranslationFiles/morvask_en.qm"},
};

// Loads one translator with the language's file and installs it; false when the file does not
// load.
bool loadTranslator(QTranslator*& translator, const char* file)
{
    if (translator)
        QCoreApplication::removeTranslator(translator);
    else
        translator = new QTranslator(QCoreApplication::instance());
    const QString name = QString::fromLatin1(file);
    if (!translator->load(name)) {
        qWarning().noquote() << "Load Res " + name + " failed";
        return false;
    }
    QCoreApplication::installTranslator(translator);
    return true;
}

// Long enough to be read once the window is up.
constexpr int kStartNoticeMs = 15000;

// A start notice's text, built when it is shown: the translators come after the settings that
// name the language, so what fails before them is still said in the session's language.
using NoticeText = std::function<QString()>;

// What failed while the document loaded, shown together once the window is up.
std::vector<NoticeText>& pendingStartNotices()
{
    static std::vector<NoticeText> notices;
    return notices;
}

void showStartNotice(NoticeText text)
{
    qWarning().noquote() << text();
    pendingStartNotices().push_back(std::move(text));
}

// The start notices last given to the frame: a later one joins them while they show or wait.
QString& shownStartNotices()
{
    static QString shown;
    return shown;
}

void flushStartNotices()
{
    QStringList texts;
    for (const NoticeText& text : std::exchange(pendingStartNotices(), {}))
        texts << text();
    if (!g_MainFrm || texts.isEmpty())
        return;
    QString& shown = shownStartNotices();
    const QString joined = shown + u'\n' + texts.join(u'\n');
    if (!shown.isEmpty() && g_MainFrm->ReplaceNotice(shown, joined, kStartNoticeMs)) {
        shown = joined;
        return;
    }
    shown = texts.join(u'\n');
    g_MainFrm->ShowNotice(shown, kStartNoticeMs);
}

// Units of the map that do not read are left out of the drawing, which goes on with the rest; the
// user hears of it once per map, after the drawing that found it.
void reportDamagedMap(const QString& path)
{
    static const char* const kDamaged =
        QT_TRANSLATE_NOOP("CPDocument", "The map %1 is damaged: only the parts that can be read "
                                        "are drawn.");
    const QString name = s_mapName.isEmpty() ? QDir::toNativeSeparators(path) : s_mapName;
    qWarning().noquote() << QCoreApplication::translate("CPDocument", kDamaged).arg(name);
    const QString text =
        QCoreApplication::translate("CPDocument", kDamaged).arg(platform::shownPath(name));
    if (g_MainFrm)
        QTimer::singleShot(0, g_MainFrm, [text] {
            if (g_MainFrm)
                g_MainFrm->ShowNotice(text, kDamagedMapNoticeMs);
        });
}

// Values of a settings file that name a type the program does not store, or trip statistics that
// are no number, were dropped by its load (a coordinate system falls back to the default datum);
// the user learns which (each as the file holds it, with its section: a key of the same name in
// another section is another line), which trip statistics start again with them, and whether the
// file as it was could be kept beside it or stays as it was until a save writes it without them.
// The load's own try at keeping it aside is the one the notice speaks of: a second try could fare
// otherwise.
void reportRejectedSettings(const QString& name, const QStringList& notRead, const QString& keptAs,
                            const QStringList& restarted = QStringList())
{
    if (notRead.isEmpty())
        return;
    const QString file = QFileInfo(kelvane::settingsFilePath(name)).fileName();
    const QString keys = notRead.join(QStringLiteral(", "));
    const QString others = restarted.join(QStringLiteral(", "));
    const bool keptAside = !keptAs.isEmpty();
    showStartNotice([=] {
        if (!others.isEmpty() && keptAside)
            return QCoreApplication::translate(
                       "CPDocument", "%1: %2 could not be read, so the trip starts again: %3 start "
                                     "again from 0 as well. The file as it was is kept beside it.")
                .arg(file, keys, others);
        if (!others.isEmpty())
            return QCoreApplication::translate(
                       "CPDocument",
                       "%1: %2 could not be read, so the trip starts again: %3 start again from 0 "
                       "as well. The file could not be kept aside; it stays as it was until a save "
                       "writes it without %2.")
                .arg(file, keys, others);
        if (keptAside)
            return QCoreApplication::translate("CPDocument",
                                               "%1: %2 could not be read and the defaults are "
                                               "used. The file as it was is kept beside it.")
                .arg(file, keys);
        return QCoreApplication::translate("CPDocument",
                                           "%1: %2 could not be read and the defaults are "
                                           "used. The file could not be kept aside; it stays "
                                           "as it was until a save writes it without %2.")
            .arg(file, keys);
    });
}

// Where a file that did not open was kept: under keptAs, or in place when that is empty.
QString keptSentence(const QString& keptAs)
{
    return keptAs.isEmpty()
               ? QCoreApplication::translate("CPDocument", "The file stays where it is.")
               : QCoreApplication::translate("CPDocument", "The file was kept as %1.")
                     .arg(platform::shownPath(keptAs));
}

// A settings file that cannot be read leaves the defaults in use; the user hears so, and where
// the file was kept, before its load or a save writes the defaults in its place.
void reportUnreadableSettings(const QString& name)
{
    const QString iniFile = kelvane::settingsFilePath(name);
    const platform::UnreadableSettings unreadable = platform::setAsideUnreadable(iniFile);
    if (!unreadable.unreadable)
        return;
    showStartNotice([file = QFileInfo(iniFile).fileName(), keptAs = unreadable.keptAs] {
        return QCoreApplication::translate("CPDocument",
                                           "%1 could not be read and the defaults are used. %2")
            .arg(file, keptSentence(keptAs));
    });
}

// Loads a settings file. One that is missing is written with the defaults as it loads: when that
// fails the user hears so with the start's notices (the translators are not loaded yet). True
// when it failed.
template <typename Settings>
bool loadSettings(Settings& settings, const QString& name, const char* unsaved)
{
    const QString file = kelvane::settingsFilePath(name);
    const bool missing = !QFileInfo::exists(file);
    settings.Load(name);
    if (!missing || QFileInfo::exists(file))
        return false;
    qWarning().noquote() << "save failed: " + file;
    showStartNotice([unsaved] { return QCoreApplication::translate("CPDocument", unsaved); });
    return true;
}

// The current project of the settings did not open at the scan: the user hears which and why
// before anything is recorded in another one.
void reportUnopenedProject(const QString& name)
{
    for (const CPProjectMgr::UnopenedProject& unopened :
         CPProjectMgr::Instance()->GetUnopenedProjects()) {
        if (unopened.folderName != name)
            continue;
        showStartNotice([name, unopened] {
            return QCoreApplication::translate("CPDocument",
                                               "The project \"%1\" could not be opened: %2. %3")
                .arg(name, unopened.reason, keptSentence(unopened.keptAs));
        });
        return;
    }
}

} // namespace

CPDocument::CPDocument(QObject* parent) : QObject(parent), m_travelSettings(nullptr)
{
    g_ImgMan.Init();
    m_currentTime.setTimeSpec(Qt::UTC);
    connect(&m_storeSpaceTimer, &QTimer::timeout, this, &CPDocument::OnStoreSpaceTimer);
    CPRlTimeParamCalc::InitInstance();
    BaroStoreNotice::Install();
}

CPDocument::~CPDocument()
{
    BaroStoreNotice::Uninstall();
    StopServices();
    g_ImgMan.UninstallIcon();
    delete m_formatUnit;
    m_formatUnit = nullptr;
    m_cameraProcess.close();
    delete m_recordCtrl;
    m_recordCtrl = nullptr;
    if (s_mapMgr) {
        CVectorMap::SetDamageNotify(nullptr);
        CMapMgr::RelRef();
        s_mapMgr = nullptr;
        s_mapName.clear();
    }
    for (QTranslator** translator : {&m_appTranslator, &m_frameTranslator, &m_dbTranslator}) {
        delete *translator;
        *translator = nullptr;
    }
    CPRlTimeParamCalc::ReleaseInstance();
    CPMachTypeConfig::Release();
    m_featureLibMgr.RemoveDbConnect();
    m_layOut.Release();
    CloseDataBases();
}

void CPDocument::Load()
{
    CPMachTypeConfig::Instance();
    reportUnreadableSettings(kAppIni);
    if (loadSettings(m_settings, kAppIni, kAppIniUnsaved))
        m_saveFailures.markFailing(kAppIni);
    reportRejectedSettings(kAppIni, m_settings.GetLoadScreen().rejectedPaths(),
                           m_settings.GetLoadScreen().keptAs());
    reportUnreadableSettings(kTravelIni);
    if (loadSettings(m_travelSettings, kTravelIni, kTravelIniUnsaved))
        m_saveFailures.markFailing(kTravelIni);
    reportRejectedSettings(kTravelIni, m_travelSettings.GetUnreadKeys(),
                           m_travelSettings.GetKeptAs(), m_travelSettings.GetRestartedKeys());
    CheckSdCard();
    platform::removeCutShortSaves();
    CPProjectMgr::RecoverInterruptedExports();
    InitMap();
    InitLib();
    InitLanguage();
    KZX2_Global::SetCoordOffsetCallFun(coordOffset);
    CPProject::SetCurLanguageCallFun(currentLanguage);
    m_recordCtrl = new CPGisRecordCtrl(this);
    const QString wantedProject = m_settings.GetCurProName();
    m_recordCtrl->Init();
    reportUnopenedProject(wantedProject);
    InitLayOutDb();
    m_storeSpaceTimer.start(10000);
}

void CPDocument::StartServices()
{
    // Once the first page is up, so that the notice lies over it and not under it.
    if (!pendingStartNotices().empty())
        QTimer::singleShot(0, this, flushStartNotices);
    InitGPS();
    m_gpsMan.SetRecordGpsConfig(m_settings.GetIsRecordGps(), m_settings.GetRecordGpsFilePath());
    if (!m_powerManager.isRunning())
        m_powerManager.start();
    if (m_recordCtrl)
        m_recordCtrl->GetTrackRecorder();
}

void CPDocument::ShowLateStartNotice(const QString& text)
{
    showStartNotice([text] { return text; });
    QTimer::singleShot(0, this, flushStartNotices);
}

void CPDocument::StopServices()
{
    m_gpsMan.RequestExit();
    m_powerManager.NeedExit();
    if (m_gpsMan.isRunning())
        m_gpsMan.wait(ULONG_MAX);
    m_powerManager.wait();
}

void CPDocument::Save()
{
    if (CPProject* project = m_recordCtrl ? m_recordCtrl->GetCurrentProject() : nullptr)
        m_settings.SetCurProName(project->GetName());
    m_settings.Save(kAppIni);
}

bool CPDocument::SaveConfig(SaveFailureNotice::Origin origin)
{
    const bool saved = m_settings.Save(kAppIni) == 0;
    m_saveFailures.saved(kAppIni, saved, origin, tr(kAppIniUnsaved));
    return saved;
}

bool CPDocument::SaveTravelConfig(SaveFailureNotice::Origin origin)
{
    const bool saved = m_travelSettings.Save(kTravelIni) == 0;
    m_saveFailures.saved(kTravelIni, saved, origin, tr(kTravelIniUnsaved));
    return saved;
}

void CPDocument::ReportCalibrationSaved(bool saved)
{
    m_saveFailures.saved(kRegistryIni, saved, SaveFailureNotice::Origin::UserStep,
                         tr(kCalibrationUnsaved));
}

CFormatUnit* CPDocument::GetCoorsTrans()
{
    if (!m_formatUnit)
        m_formatUnit = new CFormatUnit;
    return m_formatUnit;
}

bool CPDocument::InitGPS()
{
    m_gpsMan.SetCompassTimeDifAndSpdCallFun(compassTimeDifAndSpeed);
    m_gpsMan.SetCompassAzimuthCallFun(&CPRlTimeParamCalc::GetCompassData);
    m_gpsMan.SetBaroMeterDataCallFun(barometerHeight);
    m_gpsMan.SetUseEleTypeCallFun(useElevationType);
    m_gpsMan.SetSysCurTimeCallFun(setSystemTime);
    m_gpsMan.SetTxHeightCallFun(antennaHeight);
    CPGpsInfo::SetNeedCheckValidCallFun(needCheckValid);

    const bool opened = m_settings.GetGPSOpened();
    if (!m_settings.IsGpsSettingChanged() && opened == m_gpsMan.isRunning())
        return true;

    if (m_gpsMan.isRunning()) {
        m_gpsMan.RequestExit();
        m_gpsMan.wait(1000);
    }
    bool result = true;
    if (opened) {
        const bool replay = m_settings.GetGPSIsDiskFile();
        const QString source = replay ? m_settings.GetGPSDiskFile() : m_settings.GetComName();
        if (replay)
            qDebug().noquote() << "Init Virtual GPS: " + source;
        else
            qDebug().noquote() << "Init gps: " + source + "," +
                                      QString::number(m_settings.GetComBaudrate());
        result = m_gpsMan.InitGPS(source, m_settings.GetComBaudrate(), replay);
        qDebug().noquote() << (result ? "Gps Init succeed" : "Gps Init Failed");
    }
    m_settings.ClearGpsSettingChanged();
    return result;
}

void CPDocument::CheckSdCard()
{
    const bool hasCard = g_SysFunc.hasSdCard();
    if (hasCard)
        m_settings.SetSdCardPath(g_SysFunc.GetSdCardPth());
    m_settings.CreateDataDir(hasCard);
}

bool CPDocument::InitMap()
{
    if (m_mapInited)
        return true;
    const QString fileName = m_settings.GetMapFilename();
    qDebug().noquote() << "InitMap: " + fileName;
    s_mapMgr = CMapMgr::GetMapMgr();
    s_mapName = QDir::toNativeSeparators(fileName);
    CVectorMap::SetDamageNotify(&reportDamagedMap);
    const QString path = platform::resolvePath(fileName);
    if (s_mapMgr->AddMap(QFile::encodeName(path).constData()) > 0)
        qDebug().noquote() << "succeed";
    else if (QFileInfo::exists(path))
        showStartNotice([name = platform::shownPath(fileName)] {
            return tr("The map %1 could not be opened: it is damaged or unreadable.").arg(name);
        });
    m_mapInited = true;
    return true;
}

bool CPDocument::InitLib()
{
    const QString path = m_settings.GetLibDbPath();
    qDebug().noquote() << " InitLib: " + path;
    const bool ok = m_featureLibMgr.InitDataBase(platform::resolvePath(path));
    const QString shown = platform::shownPath(path);
    if (!ok && CPProjectMgr::LockedByAnotherProgram(platform::resolvePath(path)))
        showStartNotice([shown] {
            return tr("The feature library %1 is locked by another program.").arg(shown);
        });
    else if (!ok)
        showStartNotice([shown] {
            return tr("The feature library %1 could not be opened: it is damaged, unreadable or "
                      "the memory is full.")
                .arg(shown);
        });
    const QString damage = ok ? CPProjectMgr::DamageOf(m_featureLibMgr.GetDataBase()) : QString();
    if (!damage.isEmpty())
        showStartNotice([shown, damage] {
            return tr("The feature library %1 is damaged: %2").arg(shown, damage);
        });
    if (ok) {
        m_featureLibMgr.CreateDefaultLib(tr("Default"));
        CPProjectMgr::m_pLibMgr = &m_featureLibMgr;
    }
    return ok;
}

bool CPDocument::InitLayOutDb()
{
    const QString path = m_settings.GetLayOutDbPath();
    const bool ok = m_layOut.Load(platform::resolvePath(path));
    qDebug().noquote() << "init layout db " + path + (ok ? " success!" : " fail!");
    return ok;
}

bool CPDocument::InitLanguage()
{
    LanguageType language = LanguageEnglish;
    if (SystemLanguage::defaultLangId() == SystemLanguage::kChinesePrc) {
        language = m_settings.GetLanguage() == 1 ? LanguageEnglish : LanguageChinese;
    } else {
        m_settings.SetLanguage(1);
    }
    setLanguageType(language);
    return true;
}

void CPDocument::setLanguageType(LanguageType language)
{
    m_language = language;
    QTranslator** translators[] = {&m_appTranslator, &m_frameTranslator, &m_dbTranslator};
    bool allLoaded = true;
    for (std::size_t i = 0; i < std::size(kTranslations); ++i) {
        const TranslationFiles& files = kTranslations[i];
        const char* file = language == LanguageEnglish ? files.english : files.chinese;
        allLoaded = loadTranslator(*translators[i], file) && allLoaded;
    }
    if (!allLoaded)
        return;
    m_featureLibMgr.UpdateDefaultLibByLanguage(language);
    if (m_recordCtrl)
        m_recordCtrl->UpdateDefaultLibByLanguage(language);
}

void CPDocument::OnStoreSpaceTimer()
{
    CPProject* project = m_recordCtrl ? m_recordCtrl->GetCurrentProject() : nullptr;
    const bool onCard = project && project->GetIsStoredInSd();
    const bool machineShort = !frameGlobal::checkSpace(false, false);
    NoSpaceOutcome outcome;
    outcome.barometerOff = machineShort && StopBarometerRecording();
    const bool projectShort = onCard ? !frameGlobal::checkSpace(true, false) : machineShort;
    if (projectShort)
        StopCollection(outcome);
    if (!outcome.barometerOff && !outcome.collecting)
        return;
    outcome.machineFull = outcome.barometerOff || (outcome.collecting && !onCard);
    outcome.cardFull = outcome.collecting && onCard;
    const QString message = NoSpaceMessage(outcome);
    // Shown for a while by the label's own timer: the GUI thread keeps taking fixes meanwhile.
    if (g_MainFrm)
        g_MainFrm->ShowLaterLabel(message, kNoSpaceMessageMs);
    qWarning().noquote() << message;
}

bool CPDocument::StopBarometerRecording()
{
    if (Barometer_GetGatherState() == 0)
        return false;
    Barometer_SetIsSaveData(0);
    m_settings.SetAutoRecord(false);
    SaveConfig();
    return true;
}

// Asked before the shell's handler runs: afterwards nothing records any more.
void CPDocument::StopCollection(NoSpaceOutcome& outcome)
{
    const auto featureRecording = [this] {
        return m_recordCtrl && m_recordCtrl->RecordersStarted();
    };
    const auto rawRecording = [] { return g_MainFrm && g_MainFrm->getRawRecorderState(); };
    const bool featureBefore = featureRecording();
    const bool rawBefore = rawRecording();
    if (m_noSpaceFun)
        m_noSpaceFun();
    outcome.collecting = featureBefore || rawBefore;
    outcome.featurePaused = featureBefore && !featureRecording();
    outcome.rawStopped = rawBefore && !rawRecording();
}

QString CPDocument::NoSpaceMessage(const NoSpaceOutcome& outcome)
{
    // The first line names the store that is really full, in the watchdog's own words.
    QString full = outcome.cardFull && !outcome.machineFull ? tr("SdCard") : tr("Machine");
    if (outcome.machineFull && outcome.cardFull)
        full += tr(" and SdCard ");
    QStringList lines{full + tr(" has not enough space!")};
    if (outcome.featurePaused)
        lines << tr("Recording paused; what was collected is kept.");
    if (outcome.rawStopped)
        lines << tr("Static recording stopped.");
    if (outcome.barometerOff)
        lines << tr("Barometer recording switched off.");
    return lines.join(QLatin1Char('\n'));
}

QString CPDocument::cameraProgram() const
{
    return IsPX523KHardWare() ? QStringLiteral("Fotrand") : QStringLiteral("Camera");
}

bool CPDocument::RunCamera(const QString& photoPath)
{
    QGuiApplication::setOverrideCursor(Qt::WaitCursor);
    m_photoPath = photoPath;
    // The camera keeps its files beside the program; a fresh root has no such folder yet.
    const QString workingFolder = platform::programFolder();
    QDir().mkpath(workingFolder);
    m_cameraProcess.setWorkingDirectory(workingFolder);
    const QString folder =
        m_cameraFolder.isEmpty() ? QCoreApplication::applicationDirPath() : m_cameraFolder;
    const QString program = folder + QLatin1Char('/') + cameraProgram();
    const QStringList arguments{photoPath, QString::number(static_cast<int>(m_language))};
    m_cameraProcess.start(program, arguments, QIODevice::ReadWrite);
    QGuiApplication::restoreOverrideCursor();
    if (!m_cameraProcess.waitForStarted(20000)) {
        qWarning().noquote() << "start camera exe error" << m_cameraProcess.error();
        return false;
    }
    connect(&m_cameraProcess, &QProcess::finished, this, &CPDocument::OnCameraProcFinish);
    return true;
}

bool CPDocument::cameraWrotePhoto() const
{
    if (!QFileInfo(m_photoPath).isFile())
        return false;
    QImageReader reader(m_photoPath, "jpeg");
    return reader.canRead() && !reader.read().isNull();
}

void CPDocument::OnCameraProcFinish(int exitCode, QProcess::ExitStatus exitStatus)
{
    bool taken = exitCode == 1 && exitStatus == QProcess::NormalExit;
    // The camera program ends with 2 when Take brought no whole still; why, it wrote to its
    // standard error, which would otherwise be lost.
    if (exitCode == kCameraNoStill && exitStatus == QProcess::NormalExit) {
        const QByteArray said = m_cameraProcess.readAllStandardError().trimmed();
        for (const QByteArray& line : said.split('\n'))
            qWarning().noquote() << QString::fromUtf8(line);
        const QString why = folderFullFor(m_photoPath)
                                ? tr("The camera's folder is full: no photo was taken.")
                                : tr("The camera brought no whole photo: no photo was taken.");
        if (g_MainFrm)
            g_MainFrm->ShowLaterLabel(why, kNoSpaceMessageMs);
    }
    if (taken && !cameraWrotePhoto()) {
        qWarning().noquote() << "camera reported a photo but wrote no JPEG: " + m_photoPath;
        if (g_MainFrm)
            g_MainFrm->ShowLaterLabel(tr("The camera's photo cannot be decoded; it was not kept."),
                                      kNoSpaceMessageMs);
        taken = false;
    }
    emit CameraFinished(taken);
    disconnect(&m_cameraProcess, &QProcess::finished, this, &CPDocument::OnCameraProcFinish);
    m_cameraProcess.close();
}

bool CPDocument::IsCameraRuning()
{
    const uid_t user = ::getuid();
    for (const platform::ProcessEntry& entry : platform::ProcessList().processes()) {
        if (entry.owner != user)
            continue;
        if (entry.name == QLatin1String("Camera") || entry.name == QLatin1String("camera"))
            return true;
    }
    return false;
}

QString CPDocument::GetInfo(CPInfoType type)
{
    return CPRlTimeParamCalc::GetInfo(type);
}

const QDateTime& CPDocument::GetCurrentTime()
{
    m_currentTime = Globe::GetCurrentUTCTime();
    return m_currentTime;
}

void CPDocument::OnNaviArrivedDest()
{
    if (g_MainFrm)
        g_MainFrm->ShowLaterLabel(tr("Target reached!"), 2000);
}

void CPDocument::OnStopNavi()
{
    if (m_recordCtrl)
        m_recordCtrl->GetMapUserDatMgr()->GetDefaultNaviLayer()->RemoveObject(
            CPGisRecordCtrl::kNaviLineId);
}

void CPDocument::CloseDataBases()
{
    for (const QString& name : QSqlDatabase::connectionNames()) {
        if (name != QLatin1String("Feature"))
            QSqlDatabase::removeDatabase(name);
    }
}
