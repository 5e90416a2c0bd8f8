// Saves one file the program replaces through a temporary beside it, in a process of its own that
// a test kills inside the save: "save <file> <device root>" with file one of app.ini, travel.ini,
// registry.ini, mahtype.xml, attach.jpg (the photo's stamp), p01.jpg (the stamp of a photo in the
// project Survey's images), or a file saved in a folder of the card a person chose:
// waypoints.dat (in "Storage Card/Waypoints"), Roads.kzw2 (a library, "Storage Card/Libs"),
// Datum1.xml (a datum, "Storage Card/Datum"), calibrationpts1.csv ("Storage Card/Calib"),
// Walk.gpx (a track exported into "Storage Card/F" over the file there); "start <device root>"
// removes what killed saves left, as a start does; "open <device root>" opens Survey as the program
// opens a project; "export <device root>" saves Survey as the folder Export. All log into the
// program folder's log.txt as the program does. Exit status 0 when the step ended and the save said
// it wrote the file. SONDRIX_CALL_FAULT, when set, fails or kills one call of the step
// (tests/support/CallFault.h).
#include "app/coords/CalibPtFile.h"
#include "app/coords/DatumFile.h"
#include "app/libedit/LibExportPath.h"
#include "app/tools/TrackFiles.h"
#include "common/CPDebug.h"
#include "featurelib/FeatureLibFiles.h"
#include "framework/core/CPAppSettings.h"
#include "framework/core/CPMachTypeConfig.h"
#include "framework/core/CPTravelSettings.h"
#include "framework/mapview/CUserWayPointManager.h"
#include "framework/mapview/QDrawTexts2Image.h"
#include "gnss/CPGpsInfo.h"
#include "platform/CompassDriver.h"
#include "platform/CutShortSaves.h"
#include "platform/DevicePaths.h"
#include "platform/Registry.h"
#include "platform/SaveFolders.h"
#include "projectdb/CPProject.h"
#include "tests/support/CallFault.h"

#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QStringList>
#include <QTemporaryFile>

#include <cstring>
#include <functional>
#include <map>
#include <memory>

namespace {

bool saveTravel()
{
    CPTravelSettings travel;
    travel.Load(QStringLiteral("travel.ini"));
    travel.SetDbJourney(23456.75);
    return travel.Save(QStringLiteral("travel.ini")) == 0;
}

bool saveApp()
{
    CPAppSettings settings;
    settings.Load(QStringLiteral("app.ini"));
    settings.SetMapZoom(1234.5);
    return settings.Save(QStringLiteral("app.ini")) == 0;
}

bool saveRegistry()
{
    return platform::writeRegistryDword(platform::RegistryRoot::LocalMachine,
                                        platform::CompassDriver::registryKey(),
                                        QStringLiteral("Calibration_Y"), 4096);
}

// A file it cannot read is written again with the built-in machines. The machine types say
// nothing of the save: the test sees it in the file.
bool saveMachines()
{
    CPMachTypeConfig::Instance();
    CPMachTypeConfig::Release();
    return true;
}

bool stamp(const QString& path)
{
    CPGpsInfo fix;
    fix.nFixMode = 3;
    fix.dLat = 44.07;
    fix.dLon = -121.31;
    fix.dAltitude = 1100.5;
    fix.tmUtc.tm_year = 126;
    fix.tmUtc.tm_mon = 6;
    fix.tmUtc.tm_mday = 3;
    QDrawTexts2Image stamp;
    return stamp.WritingStavrin(&fix, path, QStringLiteral("Pole 7"));
}

bool stampPhoto()
{
    return stamp(platform::programFolder() + QStringLiteral("/camera/attach.jpg"));
}

QString surveyFolder()
{
    return platform::deviceRoot() + QStringLiteral("/Survey");
}

bool stampProjectPhoto()
{
    return stamp(surveyFolder() + QStringLiteral("/images/p01.jpg"));
}

bool loadSurvey(CPProject& project)
{
    project.SetDirPath(surveyFolder());
    project.SetFileName(QStringLiteral("Survey.kzx2"));
    project.SetName(QStringLiteral("Survey"));
    return project.Load();
}

bool openSurvey()
{
    CPProject project;
    return loadSurvey(project);
}

bool exportSurvey()
{
    CPProject project;
    QString target = platform::deviceRoot() + QStringLiteral("/Export");
    return loadSurvey(project) && project.ExportProject(target);
}

QString cardFolder(const char* name)
{
    const QString folder =
        platform::deviceRoot() + QStringLiteral("/Storage Card/") + QLatin1String(name);
    QDir().mkpath(folder);
    return folder;
}

bool saveWaypoint()
{
    CUserWayPointManager* store = CUserWayPointManager::GetInstance();
    StUserWayPoint point;
    std::strcpy(point.name, "Gate");
    const bool saved = store->Init(cardFolder("Waypoints")) && store->Add(point);
    CUserWayPointManager::ReleaseInstance();
    return saved;
}

// As the library page exports: into a temporary beside the target, then in its place.
bool saveLibrary()
{
    const uint8_t uuid[16] = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16};
    const QString target = libedit::exportTargetPath(cardFolder("Libs"), QStringLiteral("Roads"));
    QTemporaryFile part(platform::saveTemporaryTemplate(target));
    if (!part.open())
        return false;
    part.close();
    const bool saved = SaveFeatureToFile(QFile::encodeName(part.fileName()).constData(), "Roads",
                                         uuid, {}, 0, nullptr, nullptr) &&
                       libedit::replaceWith(part.fileName(), target);
    if (saved)
        part.setAutoRemove(false);
    return saved;
}

bool saveDatum()
{
    const ST_CTRLPT point(44.07, -121.31, 1100.0, 5000.0, 6000.0, 1100.0);
    return DatumFile::write(DatumFile::pathFor(cardFolder("Datum"), QStringLiteral("Datum1")),
                            {point, point, point}, ST_BURSA_PARA{}, {});
}

bool saveCalibration()
{
    CalibPtPair pair;
    pair.B = 44.07;
    pair.L = -121.31;
    return CalibPtFile::writeFile(cardFolder("Calib") + QStringLiteral("/calibrationpts1.csv"),
                                  {pair});
}

bool exportTrack()
{
    const QString source = platform::deviceRoot() + QStringLiteral("/Walk-source.gpx");
    QFile file(source);
    if (!file.open(QIODevice::WriteOnly) || file.write("<gpx/>\n") != 7)
        return false;
    file.close();
    TrackFiles::ExportRequest request;
    request.sourceFile = source;
    request.targetDir = cardFolder("F");
    request.trackName = QStringLiteral("Walk");
    request.confirmReplace = [] { return true; };
    return TrackFiles::Export(request) == TrackFiles::ExportResult::Exported;
}

} // namespace

int main(int argc, char** argv)
{
    QGuiApplication app(argc, argv);
    const QStringList arguments = QCoreApplication::arguments();
    if (arguments.size() < 3)
        return 2;
    // Read by the libraries' own path helpers.
    qputenv("SONDRIX_ROOT", QFile::encodeName(arguments.last()));
    CPDebug::Install();
    const std::unique_ptr<sondrix::test::CallFault> fault(
        sondrix::test::CallFault::fromText(qEnvironmentVariable("SONDRIX_CALL_FAULT")));
    if (arguments.at(1) == QLatin1String("start") && arguments.size() == 3) {
        platform::removeCutShortSaves();
        return 0;
    }
    if (arguments.at(1) == QLatin1String("open") && arguments.size() == 3)
        return openSurvey() ? 0 : 1;
    if (arguments.at(1) == QLatin1String("export") && arguments.size() == 3)
        return exportSurvey() ? 0 : 1;
    const std::map<QString, std::function<bool()>> saves{
        {QStringLiteral("app.ini"), saveApp},
        {QStringLiteral("travel.ini"), saveTravel},
        {QStringLiteral("registry.ini"), saveRegistry},
        {QStringLiteral("mahtype.xml"), saveMachines},
        {QStringLiteral("attach.jpg"), stampPhoto},
        {QStringLiteral("p01.jpg"), stampProjectPhoto},
        {QStringLiteral("waypoints.dat"), saveWaypoint},
        {QStringLiteral("Roads.kzw2"), saveLibrary},
        {QStringLiteral("Datum1.xml"), saveDatum},
        {QStringLiteral("calibrationpts1.csv"), saveCalibration},
        {QStringLiteral("Walk.gpx"), exportTrack}};
    if (arguments.at(1) != QLatin1String("save") || arguments.size() != 4 ||
        saves.count(arguments.at(2)) == 0)
        return 2;
    return saves.at(arguments.at(2))() ? 0 : 1;
}
