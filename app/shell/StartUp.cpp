#include "app/shell/StartUp.h"

#include "app/shell/CPApplication.h"
#include "app/shell/CPKeyHook.h"
#include "app/shell/PageRegistry.h"
#include "barometer/Barometer.h"
#include "common/CPDebug.h"
#include "common/CPSystemFunc.h"
#include "common/Globe.h"
#include "framework/core/CFormatUnit.h"
#include "framework/core/CPAppSettings.h"
#include "framework/core/CPDocument.h"
#include "framework/core/CPMainFrame.h"
#include "framework/core/GdalTransform.h"
#include "framework/core/frameGlobal.h"
#include "framework/widgets/CPRawRecorderTitleItem.h"
#include "framework/widgets/CPTitleBar.h"
#include "gnss/CGPSMan.h"
#include "gnss/CPGpsInfo.h"
#include "mapengine/MapDrawer.h"
#include "mapengine/ScreenSize.h"
#include "platform/DevicePaths.h"
#include "platform/LazyModule.h"
#include "platform/ScreenSize.h"
#include "platform/ThreadsAtExit.h"
#include "tracks/TrackMan.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QPixmapCache>
#include <QProcess>
#include <QResource>
#include <QSplashScreen>
#include <QTimer>
#include <QtDebug>

#include <atomic>
#include <memory>

namespace {

constexpr int kHomePage = 101;
constexpr int kPixmapCacheKb = 1024;
constexpr double kMapBufferScale = 1.5;

// The frame as the barometer sampler's provider sees it: cleared before the sampler stops and
// the frame goes, so the provider never reaches a frame being deleted.
std::atomic<CPMainFrame*> s_providerFrame{nullptr};
std::unique_ptr<CPKeyHook> s_keyHook;
std::unique_ptr<platform::ModulePreload> s_coordinateModule;

// One conversion into the current coordinate system on the GUI thread: GDAL builds its per-thread
// set-up and the transformation the pages use then, not at the first page's opening.
void warmCoordinateConversion()
{
    if (g_MainFrm == nullptr)
        return;
    QElapsedTimer clock;
    clock.start();
    double first = 0;
    double second = 0;
    double height = 0;
    CFormatUnit().GetPosDsp(0.0, 0.0, 0.0, first, second, height);
    qDebug() << "first coordinate conversion use " << clock.elapsed();
}

QString installFolder()
{
    return QCoreApplication::applicationDirPath();
}

QString factorText(double factor)
{
    return QString::number(factor, 'f', 1);
}

// The resource files registered at the start, given back at the end.
QStringList& registeredResources()
{
    static QStringList files;
    return files;
}

bool registerResource(const QString& file)
{
    if (!QResource::registerResource(file))
        return false;
    registeredResources().append(file);
    return true;
}

void unregisterResources()
{
    for (const QString& file : registeredResources())
        QResource::unregisterResource(file);
    registeredResources().clear();
}

void stopSampler()
{
    s_providerFrame.store(nullptr);
    Barometer_Stop();
}

void startSampler()
{
    s_providerFrame.store(g_MainFrm);
    Barometer_RegisterGPSFunc(&GetGpsInfoForBarometer);
    const CPAppSettings& settings = g_MainFrm->GetDoc()->GetSettings();
    Barometer_SetIsSaveData(settings.GetAutoRecord() ? 1 : 0);
    Barometer_SetCalibration(settings.GetGpsAuto());
    Barometer_Start();
}

void installKeyHook()
{
    if (s_keyHook)
        return;
    s_keyHook = std::make_unique<CPKeyHook>();
    const QString appIniFile = QDir(platform::programFolder()).filePath(QStringLiteral("app.ini"));
    s_keyHook->LoadKeyMapFrom(appIniFile);
    s_keyHook->InstallKeyHook();
}

// GDAL takes longer to load than a page to open: it loads beside the pages made now, so that
// the first page converting coordinates finds it loaded. Every thread of the start is running
// by now: one started during the load would wait for all of it.
void beginCoordinateModuleLoad(CPApplication& app)
{
    // Qt draws and converts large images on the threads of its global pool, made on first use.
    // Made now, a page drawn while the module loads does not wait for the loader's lock to make
    // them.
    qDebug() << "pool threads started:" << platform::startNotedPoolThreads();
    s_coordinateModule = std::make_unique<platform::ModulePreload>(KELVANE_GDAL_MODULE, [&app] {
        // The application outlives the loader; an event still queued at the end is dropped.
        QMetaObject::invokeMethod(&app, &warmCoordinateConversion, Qt::QueuedConnection);
    });
}

} // namespace

AppOptions ParseOptions(const QStringList& arguments)
{
    AppOptions options;
    for (int i = 1; i < arguments.size(); ++i) {
        const QString& argument = arguments.at(i);
        if (argument == QLatin1String("--screen")) {
            if (i + 1 >= arguments.size()) {
                options.error = QStringLiteral("--screen needs a size");
                return options;
            }
            options.screen = arguments.at(++i);
        } else if (argument.startsWith(QLatin1String("--screen="))) {
            options.screen = argument.mid(9);
        } else if (argument.startsWith(QLatin1String("--"))) {
            options.error = QStringLiteral("unknown option %1").arg(argument);
            return options;
        }
    }
    QSize size;
    if (!options.screen.isEmpty() && !platform::parseScreenSize(options.screen, size))
        options.error =
            QStringLiteral("--screen takes 240x320 or 480x640, not %1").arg(options.screen);
    return options;
}

QFileInfo UseInstallFonts()
{
    const QFileInfo program(QFileInfo(QStringLiteral("/proc/self/exe")).symLinkTarget());
    const QString fontsConf = program.dir().filePath(QStringLiteral("fonts.conf"));
    if (qEnvironmentVariableIsEmpty("FONTCONFIG_FILE") && QFileInfo::exists(fontsConf))
        qputenv("FONTCONFIG_FILE", QFile::encodeName(fontsConf));
    return program;
}

void InitSystem()
{
    g_SysFunc.InitParams();
    Globe::OutPutCurMem();
}

QStringList ResourceFilesFor(const QSize& screen)
{
    if (screen == QSize(240, 320))
        return {QStringLiteral("app_Sondrix.rcc"), QStringLiteral("style_Q418.rcc")};
    return {QStringLiteral("app_Sondrix_Q426.rcc"), QStringLiteral("style_Q426.rcc")};
}

bool LoadResources()
{
    const QSize screen = platform::screenSize();
    const double rx = screen.width() / 240.0;
    const double ry = screen.height() / 320.0;
    frameGlobal::SetResizeX(static_cast<float>(rx));
    frameGlobal::SetResizeY(static_cast<float>(ry));
    const QStringList files = ResourceFilesFor(screen);
    qDebug().noquote() << "resources: factors" << factorText(rx) << factorText(ry) << files.at(0)
                       << "+" << files.at(1);
    // Only the install folder: a file of the same name in the working folder is never taken.
    const QDir folder(installFolder());
    if (!registerResource(folder.filePath(files.at(0))))
        qDebug("app rcc open failed!\n");
    const bool style = registerResource(folder.filePath(files.at(1)));
    if (!style)
        qDebug("style rcc open failed!\n");
    return style;
}

void InitAppInfo()
{
    Globe::OutPutCurMem();
    QCoreApplication::setApplicationVersion(QStringLiteral("2.2.0.11"));
    QCoreApplication::setOrganizationName(QStringLiteral("Tervalink"));
    QCoreApplication::setApplicationName(QStringLiteral("Sondrix"));
    qDebug() << "version" << QCoreApplication::applicationVersion();
}

void StartAccelerator()
{
    // Only from the install folder and only when it is there; no shell, not waited for.
    const QFileInfo accelerator(QDir(installFolder()).filePath(QStringLiteral("Pentrell")));
    if (!accelerator.isFile() || !accelerator.isExecutable())
        return;
    QProcess::startDetached(accelerator.absoluteFilePath(), {});
}

void PreInit(CPApplication& app)
{
    QElapsedTimer clock;
    clock.start();
    qRegisterMetaType<CPGpsInfo>("CPGpsInfo");
    QPixmapCache::setCacheLimit(kPixmapCacheKb);
    qDebug() << "Start Begin Frm use " << clock.elapsed();
    QElapsedTimer step;
    step.start();
    LoadResources();
    qDebug() << "Load Res use " << step.elapsed();
    InitAppInfo();
    StartAccelerator();
    const QSize screen = platform::screenSize();
    app.ShowSplash(screen);
    QCoreApplication::processEvents();
    const long width = static_cast<long>(screen.width() * kMapBufferScale);
    const long height = static_cast<long>(screen.height() * kMapBufferScale);
    SetScreenWidth(width);
    SetScreenHeight(height);
    qDebug().nospace() << "map drawing size " << width << "x" << height;
    CMapDrawer::CreateDrawer();
}

void InitMainFrame()
{
    g_MainFrm = new CPMainFrame();
    g_MainFrm->GetDoc()->SetNoEnoughtSpaceCallFun(&PageRegistry::OnNoEnoughSpace);
    g_MainFrm->getPageMgr().SetRegsterFormCallFun(&PageRegistry::RegisterForms);
    PageRegistry::ConnectRecordController();
    QElapsedTimer clock;
    clock.start();
    // The keyboard page and the pages kept from the start are made once the home page shows.
    g_MainFrm->LoadViews();
    qDebug() << " main frame preInit views use " << clock.elapsed();
    const int machine = g_MainFrm->GetDoc()->GetSettings().GetMachineType();
    if ((machine == 2 || machine == 3) && g_MainFrm->GetTitlebar())
        g_MainFrm->GetTitlebar()->updateRawRecordTitleItem(CPRawRecorderTitleItem::Ready);
    qDebug("showFullScreen");
    g_MainFrm->show();
}

bool StartUp(CPApplication& app)
{
    PreInit(app);
    Globe::OutPutCurMem();
    QElapsedTimer clock;
    clock.start();
    InitMainFrame();
    qDebug() << "InitMainFrame use " << clock.restart();
    g_MainFrm->SwitchToView(kHomePage, CPPageMgr::NoEffect, false);
    qDebug() << "SwitchToMainPg use " << clock.elapsed();
    app.FinishSplash(g_MainFrm);
    QTimer::singleShot(0, g_MainFrm, &CPMainFrame::CreateStartViews);
    startSampler();
    installKeyHook();
    beginCoordinateModuleLoad(app);
    return true;
}

int GetGpsInfoForBarometer(BAROMETER_GPS* gps)
{
    CPMainFrame* frame = s_providerFrame.load();
    if (!gps || !frame || !frame->GetDoc())
        return 0;
    CPGpsInfo fix;
    if (!frame->GetDoc()->GetGpsMain()->GetGPSInfo(fix) || !fix.IsValidGpsData())
        return 0;
    gps->latitude = fix.dLat;
    gps->longitude = fix.dLon;
    gps->altitude = static_cast<float>(fix.dAltitude);
    if (fix.nFixMode >= 1 && fix.nFixMode <= 3)
        gps->fixType = fix.nFixMode;
    return 1;
}

void ExitApplication(int code)
{
    stopSampler();
    QCoreApplication::exit(code);
}

void ShutdownApp(CPApplication& app)
{
    // A load under way is not waited for; its end no longer reaches the application.
    if (s_coordinateModule)
        s_coordinateModule->leaveBehind();
    s_coordinateModule.reset();
    if (s_keyHook)
        s_keyHook->RemoveKeyHook();
    s_keyHook.reset();
    app.FinishSplash(nullptr);
    if (g_MainFrm)
        frameGlobal::ShowWin(g_MainFrm, false, true);
    // Whatever ended the loop, the sampler stops before the frame it reads goes.
    stopSampler();
    qDebug("barometer sampler stopped");
    delete g_MainFrm;
    g_MainFrm = nullptr;
    // The receiver and the track recorder went with the frame: the points the track store still
    // holds go into its log now, before any end of the process.
    CTrackMan::ReleaseInstance();
    CMapDrawer::DestroyDrawer();
    unregisterResources();
}

CPKeyHook* KeyHook()
{
    return s_keyHook.get();
}
