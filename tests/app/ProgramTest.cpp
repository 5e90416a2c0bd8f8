// The program `sondrix` run as a process on a temporary device root, offscreen: start-up log,
// resource pair, SIGTERM, single instance, and where the accelerator may come from.

#include "app/shell/StartUp.h"
#include "framework/core/GdalTransform.h"
#include "platform/LazyModule.h"
#include "tests/support/Patience.h"
#include "tests/support/TempDeviceRoot.h"
#include "tests/support/UnfollowableLinks.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QThread>

#include <gtest/gtest.h>

#include <csignal>
#include <fcntl.h>
#include <limits>
#include <sys/stat.h>
#include <unistd.h>

namespace ProgramTest_cpp {

using sondrix::test::kLinkLeadsNowhereLogged;
using sondrix::test::makeUnfollowableLink;
using sondrix::test::readFile;
using sondrix::test::TempDeviceRoot;
using sondrix::test::UnfollowableLink;
using sondrix::test::unfollowableLinks;

namespace {

constexpr int kStartMs = sondrix::test::kPatienceMs;

// An install folder: the program and the resource files it should find beside it.
class InstallFolder
{
public:
    explicit InstallFolder(const QStringList& resourceFiles)
    {
        const QFileInfo built(QStringLiteral(SONDRIX_PROGRAM));
        QFile::copy(built.absoluteFilePath(), program());
        for (const QString& name : resourceFiles)
            QFile::copy(built.dir().filePath(name), m_dir.filePath(name));
    }
    QString path() const { return m_dir.path(); }
    QString program() const { return m_dir.filePath(QStringLiteral("sondrix")); }

private:
    QTemporaryDir m_dir;
};

// A device root with a storage card and a private runtime folder, and the program started on it.
class DeviceRun
{
public:
    DeviceRun()
    {
        m_root.makeFolder(QStringLiteral("Storage Card"));
        m_root.makeFolder(QStringLiteral("devices/BMT1"));
        m_root.writeFile(QStringLiteral("Program Files/app/app.ini"), "[gps]\nMachine=1\n");
        ::chmod(QFile::encodeName(m_runtime.path()).constData(), 0700);
    }

    QProcessEnvironment environment() const
    {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("SONDRIX_ROOT"), m_root.path());
        env.insert(QStringLiteral("XDG_RUNTIME_DIR"), m_runtime.path());
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        env.remove(QStringLiteral("SONDRIX_SCREEN"));
        if (!m_libraryFolder.isEmpty())
            env.insert(QStringLiteral("LD_LIBRARY_PATH"), m_libraryFolder);
        env.insert(m_extra);
        return env;
    }
    // A variable of the environment the program starts with.
    void setVariable(const QString& name, const QString& value) { m_extra.insert(name, value); }
    // A folder searched first for the program's libraries.
    void setLibraryFolder(const QString& folder) { m_libraryFolder = folder; }

    void start(QProcess& process, const QString& program, const QStringList& arguments,
               const QString& workingFolder = QString())
    {
        process.setProcessEnvironment(environment());
        process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        if (!workingFolder.isEmpty())
            process.setWorkingDirectory(workingFolder);
        process.start(program, arguments);
        ASSERT_TRUE(process.waitForStarted(kStartMs));
    }

    // The built program on the small screen.
    void startProgram(QProcess& process)
    {
        start(process, QStringLiteral(SONDRIX_PROGRAM),
              {QStringLiteral("--screen"), QStringLiteral("240x320")});
    }

    QString log() const
    {
        return QString::fromUtf8(
            readFile(m_root.filePath(QStringLiteral("Program Files/app/log.txt"))));
    }
    QString appIni() const { return m_root.filePath(QStringLiteral("Program Files/app/app.ini")); }

    // Waits until the home page is shown.
    bool waitForHome(QProcess& process, int before = 0) const
    {
        return waitForLog(process, QStringLiteral("SwitchToMainPg use"), before);
    }
    // Waits until the log holds the text more often than before.
    bool waitForLog(QProcess& process, const QString& text, int before = 0) const
    {
        QElapsedTimer clock;
        clock.start();
        while (clock.elapsed() < kStartMs) {
            if (log().count(text) > before)
                return true;
            if (process.state() == QProcess::NotRunning)
                return false;
            QThread::msleep(20);
        }
        return false;
    }

    TempDeviceRoot m_root;
    QTemporaryDir m_runtime;
    QString m_libraryFolder;
    QProcessEnvironment m_extra;
};

// The program's libraries with a coordinate module that holds its loader until the test lets
// it go: the module is a pipe, so the dynamic loader waits to read it while it holds its lock,
// the lock every new thread takes for its thread-local storage. A thread started during that
// load waits for it, as it would for all of GDAL's libraries.
class HeldModuleFolder
{
public:
    HeldModuleFolder()
    {
        const QString platform = QStringLiteral("libSondrixPlatform.so");
        m_ok = QFile::link(QDir(platform::moduleFolder()).filePath(platform),
                           m_dir.filePath(platform)) &&
               ::mkfifo(QFile::encodeName(module()).constData(), 0600) == 0;
    }
    ~HeldModuleFolder() { release(); }
    HeldModuleFolder(const HeldModuleFolder&) = delete;
    HeldModuleFolder& operator=(const HeldModuleFolder&) = delete;

    bool ok() const { return m_ok; }
    QString path() const { return m_dir.path(); }
    // Lets a held load go on: it reads an empty file and fails.
    void release() const
    {
        const int fd = ::open(QFile::encodeName(module()).constData(), O_WRONLY | O_NONBLOCK);
        if (fd >= 0)
            ::close(fd);
    }

private:
    QString module() const { return m_dir.filePath(QStringLiteral(KELVANE_GDAL_MODULE)); }

    QTemporaryDir m_dir;
    bool m_ok = false;
};

bool terminate(QProcess& process)
{
    ::kill(static_cast<pid_t>(process.processId()), SIGTERM);
    return process.waitForFinished(kStartMs);
}

qsizetype indexOf(const QString& log, const char* text)
{
    return log.indexOf(QLatin1String(text));
}

struct StartCase
{
    const char* screen;
    const char* factors;
    const char* resources;
    const char* drawing;
};

class ProgramStartTest : public testing::TestWithParam<StartCase>
{};

TEST_P(ProgramStartTest, StartsLogsItsStepsAndEndsCleanlyOnSigterm)
{
    const StartCase& c = GetParam();
    DeviceRun run;
    QProcess program;
    run.start(program, QStringLiteral(SONDRIX_PROGRAM),
              {QStringLiteral("--screen"), QString::fromLatin1(c.screen)});
    ASSERT_TRUE(run.waitForHome(program)) << run.log().toStdString();
    ASSERT_TRUE(terminate(program));
    EXPECT_EQ(program.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(program.exitCode(), 0);
    const QString log = run.log();
    qsizetype last = -1;
    for (const char* step :
         {"Start Begin Frm use", "Load Res use", "InitMainFrame use", "SwitchToMainPg use",
          "Exit app On Quit Msg", "barometer sampler stopped", "finished destroy main frame"}) {
        const qsizetype at = indexOf(log, step);
        EXPECT_GT(at, last) << step << "\n" << log.toStdString();
        last = at;
    }
    EXPECT_GE(indexOf(log, c.factors), 0) << c.factors;
    EXPECT_GE(indexOf(log, c.resources), 0) << c.resources;
    EXPECT_GE(indexOf(log, c.drawing), 0) << c.drawing;
    EXPECT_LT(indexOf(log, "rcc open failed"), 0);

    // The frame saved the settings on the way out.
    const QString crudini = QStandardPaths::findExecutable(QStringLiteral("crudini"));
    if (crudini.isEmpty())
        GTEST_SKIP() << "crudini is not installed (scripts/install-deps installs it)";
    QProcess read;
    read.start(crudini, QStringList{QStringLiteral("--get"), run.appIni(), QStringLiteral("map"),
                                    QStringLiteral("center_x")});
    ASSERT_TRUE(read.waitForFinished(-1));
    EXPECT_EQ(read.exitCode(), 0) << read.readAllStandardError().toStdString();
    bool number = false;
    read.readAllStandardOutput().trimmed().toDouble(&number);
    EXPECT_TRUE(number);
}

const StartCase kStartCases[] = {
    {"240x320", "factors 1.0 1.0", "app_Sondrix.rcc + style_Q418.rcc", "map drawing size 360x480"},
    {"480x640", "factors 2.0 2.0", "app_Sondrix_Q426.rcc + style_Q426.rcc",
     "map drawing size 720x960"},
};

INSTANTIATE_TEST_SUITE_P(BothScreens, ProgramStartTest, testing::ValuesIn(kStartCases),
                         [](const testing::TestParamInfo<StartCase>& info) {
                             return std::string("s") + info.param.screen;
                         });

// Rules that silence debug and info output, as a desktop may set them, leave the program's own
// log whole: every step of its start and end is a line of log.txt.
TEST(ProgramTest, TheLogKeepsEveryLineOfTheProgramWhateverTheLoggingRules)
{
    DeviceRun run;
    run.setVariable(QStringLiteral("QT_LOGGING_RULES"),
                    QStringLiteral("*.debug=false;*.info=false"));
    QProcess program;
    run.startProgram(program);
    ASSERT_TRUE(run.waitForHome(program)) << run.log().toStdString();
    ASSERT_TRUE(terminate(program));
    const QStringList lines = run.log().split(QLatin1Char('\n'));
    for (const char* step : {"Debug: Start Begin Frm use", "Debug: SwitchToMainPg use",
                             "Debug: Exit app On Quit Msg", "Debug: finished destroy main frame"})
        EXPECT_EQ(lines.filter(QLatin1String(step)).size(), 1) << step;
}

TEST(ProgramTest, WithoutTheStyleFileTheHomePageStillShows)
{
    InstallFolder install({QStringLiteral("app_Sondrix.rcc")});
    DeviceRun run;
    QProcess program;
    run.start(program, install.program(), {QStringLiteral("--screen"), QStringLiteral("240x320")});
    ASSERT_TRUE(run.waitForHome(program)) << run.log().toStdString();
    ASSERT_TRUE(terminate(program));
    EXPECT_EQ(program.exitCode(), 0);
    EXPECT_GE(indexOf(run.log(), "style rcc open failed!"), 0);
    EXPECT_LT(indexOf(run.log(), "app rcc open failed!"), 0);
}

// How long the program takes to load and end at once (a wrong option): what a second start may
// cost beside it.
qint64 bareStartMs()
{
    QProcess bare;
    QElapsedTimer clock;
    clock.start();
    bare.start(QStringLiteral(SONDRIX_PROGRAM), {QStringLiteral("--no-such-option")});
    bare.waitForFinished(kStartMs);
    return clock.elapsed();
}

// A stop while start-up still runs (before the event loop) ends the program as cleanly as one
// after it. The signal is sent as soon as start-up logs its first step, a few times over.
TEST(ProgramTest, SigtermDuringStartUpEndsTheProgram)
{
    for (int round = 0; round < 3; ++round) {
        DeviceRun run;
        QProcess program;
        run.startProgram(program);
        QElapsedTimer clock;
        clock.start();
        while (!run.log().contains(QLatin1String("Start Begin Frm use")) &&
               program.state() == QProcess::Running && clock.elapsed() < kStartMs)
            QThread::msleep(1);
        ASSERT_TRUE(terminate(program)) << "round " << round << "\n" << run.log().toStdString();
        EXPECT_EQ(program.exitStatus(), QProcess::NormalExit);
        EXPECT_EQ(program.exitCode(), 0);
        const QString log = run.log();
        EXPECT_GE(indexOf(log, "Exit app On Quit Msg"), 0) << log.toStdString();
        EXPECT_GE(indexOf(log, "finished destroy main frame"), 0) << log.toStdString();
    }
}

TEST(ProgramTest, SecondStartEndsAtOnceAndAStaleLockIsTakenOver)
{
    DeviceRun run;
    QProcess first;
    run.startProgram(first);
    ASSERT_TRUE(run.waitForHome(first));

    // Under 1 s in an optimised build (bench/app); the sanitizers' load and exit checks alone
    // can exceed that, so the check is against a start that ends before doing anything, made
    // right after. Both are mostly loading, which a busy machine stretches at random: the least
    // difference of a few such pairs is what the second start costs.
    qint64 extraMs = std::numeric_limits<qint64>::max();
    for (int pair = 0; pair < 3 && extraMs >= 1000; ++pair) {
        QProcess second;
        QElapsedTimer clock;
        clock.start();
        run.startProgram(second);
        ASSERT_TRUE(second.waitForFinished(kStartMs));
        const qint64 secondMs = clock.elapsed();
        EXPECT_EQ(second.exitCode(), 0);
        extraMs = std::min(extraMs, secondMs - bareStartMs());
    }
    EXPECT_LT(extraMs, 1000);
    EXPECT_EQ(first.state(), QProcess::Running);
    EXPECT_EQ(run.log().count(QStringLiteral("SwitchToMainPg use")), 1);

    ::kill(static_cast<pid_t>(first.processId()), SIGKILL);
    ASSERT_TRUE(first.waitForFinished(kStartMs));
    QProcess third;
    run.startProgram(third);
    EXPECT_TRUE(run.waitForHome(third, 1)) << "the lock of the killed run is taken over";
    ASSERT_TRUE(terminate(third));
    EXPECT_EQ(third.exitCode(), 0);
}

// A start while the running program shuts down is never silent: it waits for the first to end
// and then shows its own home page.
TEST(ProgramTest, StartDuringShutdownShowsTheProgram)
{
    DeviceRun run;
    QProcess first;
    run.startProgram(first);
    ASSERT_TRUE(run.waitForHome(first));
    ::kill(static_cast<pid_t>(first.processId()), SIGTERM);
    QElapsedTimer clock;
    clock.start();
    while (!run.log().contains(QLatin1String("single instance: no longer answering")) &&
           first.state() == QProcess::Running && clock.elapsed() < kStartMs)
        QThread::msleep(1);

    QProcess second;
    run.startProgram(second);
    ASSERT_TRUE(first.waitForFinished(kStartMs));
    EXPECT_EQ(first.exitCode(), 0);
    EXPECT_TRUE(run.waitForHome(second, 1)) << run.log().toStdString();
    ASSERT_TRUE(terminate(second));
    EXPECT_EQ(second.exitCode(), 0);
}

// GDAL and the libraries it needs are not loaded by the start: the coordinate module loads on a
// thread of its own once the home page shows, and the GUI thread makes one conversion as soon as
// it is in, so that the first page converting coordinates finds it ready; the Shapefile export's
// module waits for the first export.
TEST(ProgramTest, TheStartLoadsNoGdal)
{
    DeviceRun run;
    QProcess program;
    run.startProgram(program);
    ASSERT_TRUE(run.waitForHome(program));
    ASSERT_TRUE(run.waitForLog(program, QStringLiteral("module libKelvaneGdal.so loaded in")))
        << run.log().toStdString();
    ASSERT_TRUE(run.waitForLog(program, QStringLiteral("first coordinate conversion use")))
        << run.log().toStdString();
    const QString log = run.log();
    const qsizetype home = indexOf(log, "SwitchToMainPg use");
    const qsizetype loading = indexOf(log, "module libKelvaneGdal.so loading in the background");
    EXPECT_GT(loading, home) << "the module began loading before the home page showed";
    EXPECT_EQ(log.count(QLatin1String("module libKelvaneGdal.so loading")), 1);
    EXPECT_GT(indexOf(log, "first coordinate conversion use"),
              indexOf(log, "module libKelvaneGdal.so loaded in"));
    const QByteArray maps = readFile(QStringLiteral("/proc/%1/maps").arg(program.processId()));
    ASSERT_TRUE(maps.contains("libKelvane.so")) << "the maps of the running program were not read";
    EXPECT_TRUE(maps.contains("libKelvaneGdal.so"));
    EXPECT_TRUE(maps.contains("libgdal"));
    EXPECT_FALSE(maps.contains("libMorvaskShp.so"));
    ASSERT_TRUE(terminate(program));
    EXPECT_EQ(program.exitCode(), 0);
}

// Every thread of the start (receiver reader, power monitor, track loader, barometer sampler,
// Qt's image threads) is running before the coordinate module begins to load, so none waits for
// that load: with the load held, the start goes on to its last pages, and a quit then ends the
// program without waiting for the load.
TEST(ProgramTest, NoThreadOfTheStartWaitsForTheCoordinateModule)
{
    HeldModuleFolder modules;
    ASSERT_TRUE(modules.ok());
    DeviceRun run;
    run.setLibraryFolder(modules.path());
    QProcess program;
    run.startProgram(program);
    ASSERT_TRUE(run.waitForLog(program, QStringLiteral("module libKelvaneGdal.so loading")))
        << run.log().toStdString();
    const bool started = run.waitForLog(program, QStringLiteral("start views created"));
    const bool ended = started && terminate(program);
    const QString log = run.log();
    modules.release();
    if (!ended) {
        program.kill();
        program.waitForFinished(kStartMs);
    }
    ASSERT_TRUE(started) << "the start waited for the held load\n" << log.toStdString();
    ASSERT_TRUE(ended) << "the quit waited for the held load\n" << log.toStdString();
    EXPECT_EQ(program.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(program.exitCode(), 0);
    EXPECT_FALSE(log.contains(QLatin1String("module libKelvaneGdal.so loaded in")));
    EXPECT_TRUE(log.contains(QLatin1String("barometer sampler stopped"))) << log.toStdString();
    EXPECT_TRUE(log.contains(QLatin1String("the process ends without waiting for it")));
}

TEST(ProgramTest, AcceleratorOnlyFromTheInstallFolder)
{
    InstallFolder install({QStringLiteral("app_Sondrix.rcc"), QStringLiteral("style_Q418.rcc")});
    QTemporaryDir launch;
    QTemporaryDir markers;
    auto writeAccelerator = [&markers](const QString& folder, const char* marker) {
        const QString path = QDir(folder).filePath(QStringLiteral("Pentrell"));
        QFile script(path);
        ASSERT_TRUE(script.open(QIODevice::WriteOnly));
        script.write("#!/bin/sh\ntouch '" +
                     QFile::encodeName(markers.filePath(QString::fromLatin1(marker))) + "'\n");
        script.close();
        script.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    };
    writeAccelerator(launch.path(), "planted");

    DeviceRun run;
    QProcess program;
    run.start(program, install.program(), {QStringLiteral("--screen"), QStringLiteral("240x320")},
              launch.path());
    ASSERT_TRUE(run.waitForHome(program));
    ASSERT_TRUE(terminate(program));
    EXPECT_FALSE(QFile::exists(markers.filePath(QStringLiteral("planted"))));

    writeAccelerator(install.path(), "installed");
    QProcess again;
    run.start(again, install.program(), {QStringLiteral("--screen"), QStringLiteral("240x320")},
              launch.path());
    ASSERT_TRUE(run.waitForHome(again, 1));
    ASSERT_TRUE(terminate(again));
    QElapsedTimer clock;
    clock.start();
    while (!QFile::exists(markers.filePath(QStringLiteral("installed"))) &&
           clock.elapsed() < kStartMs)
        QThread::msleep(20);
    EXPECT_TRUE(QFile::exists(markers.filePath(QStringLiteral("installed"))));
    EXPECT_FALSE(QFile::exists(markers.filePath(QStringLiteral("planted"))));
}

// A note of a killed export that names a folder at or below links that no path can be followed
// through.
class ProgramStartWithANoteBelowALink : public testing::TestWithParam<UnfollowableLink>
{
protected:
    void SetUp() override
    {
        m_target =
            makeUnfollowableLink(m_run.m_root.filePath(QStringLiteral("Storage Card")), GetParam());
        ASSERT_FALSE(m_target.isEmpty());
        // Beside the target where it can be: what the export left there, which stays.
        m_beside = QFileInfo(m_target).path() + QStringLiteral("/.") +
                   QFileInfo(m_target).fileName() + QStringLiteral(".part-abcdef");
        m_besideMade = QFileInfo(QFileInfo(m_beside).path()).isDir() && QDir().mkdir(m_beside);
    }

    // This build's note of a staging folder, as the program writes it, and an earlier version's
    // bare note.
    QStringList notes() const
    {
        const QString staging = QFileInfo(m_beside).fileName();
        return {QStringLiteral(R"({"staging":"%1","target":"%2"})").arg(staging, m_target),
                m_target};
    }

    QString notesPath() const
    {
        return m_run.m_root.filePath(QStringLiteral("Program Files/app/staging.lst"));
    }

    // The notes as the start left them, without the line each write of them begins with.
    QStringList notesLeft() const
    {
        QStringList lines = QString::fromUtf8(readFile(notesPath())).split(QLatin1Char('\n'));
        lines.removeIf([](const QString& line) {
            return line.isEmpty() || line.startsWith(QLatin1String(R"({"writtenAs":)"));
        });
        return lines;
    }

    DeviceRun m_run;
    QString m_target;
    QString m_beside;
    bool m_besideMade = false;
};

// The start goes on to the home page and ends cleanly; the log names the note and why it is kept;
// the notes and what lies beside the target stay as they were.
TEST_P(ProgramStartWithANoteBelowALink, KeepsTheNoteSaysWhyAndGoesOn)
{
    m_run.m_root.writeFile(QStringLiteral("Program Files/app/staging.lst"),
                           notes().join(QLatin1Char('\n')).toUtf8() + '\n');

    QProcess program;
    m_run.startProgram(program);
    ASSERT_TRUE(m_run.waitForHome(program)) << m_run.log().toStdString();
    ASSERT_TRUE(terminate(program));
    EXPECT_EQ(program.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(program.exitCode(), 0);
    const QString kept =
        QStringLiteral("Keeping the note for %1 without acting on it; an export into it is "
                       "refused: %2")
            .arg(m_target, QLatin1String(kLinkLeadsNowhereLogged));
    EXPECT_EQ(m_run.log().count(kept), notes().size()) << m_run.log().toStdString();
    EXPECT_EQ(notesLeft(), notes());
    EXPECT_EQ(QFileInfo::exists(m_beside), m_besideMade);
}

INSTANTIATE_TEST_SUITE_P(Forms, ProgramStartWithANoteBelowALink,
                         testing::ValuesIn(unfollowableLinks()),
                         [](const testing::TestParamInfo<UnfollowableLink>& info) {
                             return std::string(info.param.name);
                         });

TEST(ProgramOptionsTest, ScreenOptionTable)
{
    struct Case
    {
        QStringList arguments;
        const char* screen;
        bool error;
    } const cases[] = {
        {{"sondrix"}, "", false},
        {{"sondrix", "--screen", "240x320"}, "240x320", false},
        {{"sondrix", "--screen=480X640"}, "480X640", false},
        {{"sondrix", "--screen", "100x100"}, "100x100", true},
        {{"sondrix", "--screen"}, "", true},
        {{"sondrix", "--fullscreen"}, "", true},
    };
    for (const Case& c : cases) {
        const AppOptions options = ParseOptions(c.arguments);
        EXPECT_EQ(options.screen, QString::fromLatin1(c.screen))
            << c.arguments.join(' ').toStdString();
        EXPECT_EQ(!options.error.isEmpty(), c.error) << c.arguments.join(' ').toStdString();
    }
    EXPECT_EQ(ResourceFilesFor(QSize(240, 320)),
              (QStringList{"app_Sondrix.rcc", "style_Q418.rcc"}));
    EXPECT_EQ(ResourceFilesFor(QSize(240, 400)),
              (QStringList{"app_Sondrix_Q426.rcc", "style_Q426.rcc"}));
}

} // namespace

} // namespace ProgramTest_cpp
