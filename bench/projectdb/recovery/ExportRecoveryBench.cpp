// The start's recovery of what killed exports left, and an export, with 0, 50 and 100 stale
// notes, and with 50 notes beside a folder of 2 000 files: each a whole run of the export helper
// of the tests ("recover" as a start runs, "export" as "Export Project" runs), this build's and,
// side by side, another build's (SONDRIX_BASELINE_HELPER), on the same fixtures. And the export
// of a project of 48 MiB of photos, and of ten times that, over an older export and into a new
// folder, where the copy of the bytes is the work; and of 2 000 photos of 4 KiB over an older
// export, where the work is each file's.
//
// A stale note is made as the export folder identity tests make one: the project exported into a
// folder of its own on the card, then, changed, exported there again and killed inside its
// commit. The time of a row is the helper's processor time (user and system, from wait4); with
// SONDRIX_BENCH_CALLGRIND=1 every run is under callgrind and the counter "Minstr" gives its
// instructions in millions.

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QProcess>
#include <QRandomGenerator>
#include <QStandardPaths>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <vector>

#include <fcntl.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#ifndef SONDRIX_EXPORT_HELPER
#error "the helper program's path is given by the build"
#endif

extern char** environ;

namespace {

constexpr int kPhotos = 12;
constexpr int kPhotoBytes = 4096;
constexpr int kFilesBeside = 2000;
// The first photo set aside and moved in: the kill lands as the second is set aside.
constexpr int kMovesOfTheFirstPhoto = 2;
constexpr int kProcessMs = 600000;
// The project export's photos: 48 MiB at size 1.
constexpr int kLargePhotos = 12;
constexpr qsizetype kLargePhotoBytes = 4 * 1024 * 1024;
// The many small photos' project.
constexpr int kManyPhotos = 2000;

struct Run
{
    bool ok = false;
    double cpuSeconds = 0;
    double instructions = 0; // under callgrind only
    QByteArray output;
};

// The helper of a build: 0 this one (or SONDRIX_HELPER, another build's in its place), 1 the
// baseline (SONDRIX_BASELINE_HELPER).
QString helperOf(int build)
{
    const QByteArray other = qgetenv(build == 0 ? "SONDRIX_HELPER" : "SONDRIX_BASELINE_HELPER");
    if (build == 0 && other.isEmpty())
        return QStringLiteral(SONDRIX_EXPORT_HELPER);
    return QFile::decodeName(other);
}

bool underCallgrind()
{
    return qgetenv("SONDRIX_BENCH_CALLGRIND") == "1";
}

// One run of program, its processor time taken from wait4 (under callgrind where measured and
// asked for); the output kept in a file.
Run runTimed(const QString& program, const QStringList& arguments, bool measured = true)
{
    QTemporaryDir dir;
    const QByteArray log = QFile::encodeName(dir.filePath(QStringLiteral("output")));
    QStringList command{program};
    if (measured && underCallgrind())
        command = QStringList{QStandardPaths::findExecutable(QStringLiteral("valgrind")),
                              QStringLiteral("--tool=callgrind"),
                              QStringLiteral("--callgrind-out-file=/dev/null"), program};
    command += arguments;
    std::vector<QByteArray> bytes;
    for (const QString& part : command)
        bytes.push_back(QFile::encodeName(part));
    std::vector<char*> argv;
    for (QByteArray& part : bytes)
        argv.push_back(part.data());
    argv.push_back(nullptr);

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, log.constData(), O_WRONLY | O_CREAT | O_TRUNC,
                                     0600);
    posix_spawn_file_actions_adddup2(&actions, 1, 2);
    pid_t pid = -1;
    const int spawned = posix_spawn(&pid, argv.front(), &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    Run run;
    if (spawned != 0)
        return run;
    int status = 0;
    struct rusage usage = {};
    if (::wait4(pid, &status, 0, &usage) != pid)
        return run;
    run.ok = WIFEXITED(status) && WEXITSTATUS(status) == 0;
    run.cpuSeconds = double(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) +
                     double(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
    QFile file(QFile::decodeName(log));
    if (file.open(QIODevice::ReadOnly))
        run.output = file.readAll();
    // "==pid== Collected : 123456789"
    const qsizetype at = run.output.lastIndexOf("Collected : ");
    if (at >= 0)
        run.instructions =
            run.output.mid(at + 12, run.output.indexOf('\n', at) - at - 12).trimmed().toDouble();
    return run;
}

// A tool of the fixture's making, untimed.
bool tool(const QString& program, const QStringList& arguments, QByteArray* output = nullptr)
{
    QProcess process;
    process.setProcessChannelMode(QProcess::MergedChannels);
    // In a sanitized build the leak check at exit stops the process with ptrace, which strace
    // already holds.
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("ASAN_OPTIONS"),
                       environment.value(QStringLiteral("ASAN_OPTIONS")) +
                           QStringLiteral(":detect_leaks=0"));
    process.setProcessEnvironment(environment);
    process.start(program, arguments);
    if (!process.waitForFinished(kProcessMs))
        return false;
    if (output)
        *output = process.readAll();
    return process.exitStatus() == QProcess::NormalExit;
}

// What the file at path gained past its first start bytes.
QByteArray addedSince(const QString& path, qint64 start)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly) || !file.seek(start))
        return QByteArray();
    return file.readAll();
}

bool copyTree(const QString& from, const QString& to)
{
    QDir(to).removeRecursively();
    QByteArray output;
    return tool(QStringLiteral("cp"), {QStringLiteral("-a"), from, to}, &output) &&
           QFileInfo(to).isDir();
}

bool writeFile(const QString& path, const QByteArray& bytes)
{
    QDir().mkpath(QFileInfo(path).path());
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

// Photos p01.jpg ... of bytes of their own in each round.
bool writePhotos(const QString& folder, int round)
{
    for (int i = 1; i <= kPhotos; ++i) {
        QByteArray bytes(kPhotoBytes, char('a' + (i + round * 7) % 26));
        bytes.replace(0, 16, QByteArray::number(round * 1000 + i).leftJustified(16, ' '));
        if (!writeFile(folder + QStringLiteral("/p%1.jpg").arg(i, 2, 10, QLatin1Char('0')), bytes))
            return false;
    }
    return true;
}

// A device root with the project "Survey" and stale notes for targets "Storage Card/Export NNN".
class Fixtures
{
public:
    static Fixtures& instance()
    {
        static Fixtures fixtures;
        return fixtures;
    }

    // A copy of the device root holding notes stale notes (0, 50 or 100), with kFilesBeside
    // files on the card when beside; empty when it could not be made. A fixture is made at the
    // first call that asks for it, so a run of the fewest notes makes no more. The notes name
    // their targets by absolute paths: a run copies the fixture to the device root it was made
    // in (workRoot), and more notes are made there from the copy of the notes made so far, never
    // from what the last run left.
    QString root(int notes, bool beside)
    {
        if (m_failed || !makeNotes(notes) || (beside && !makeBeside())) {
            m_failed = true;
            return QString();
        }
        const QString path =
            m_dir.filePath(QStringLiteral("notes-%1%2").arg(notes).arg(beside ? "-beside" : ""));
        return QFileInfo(path).isDir() ? path : QString();
    }

    QString workRoot() const { return m_dir.filePath(QStringLiteral("root")); }

    const QString& failure() const { return m_failure; }

private:
    Fixtures() = default;

    QString project(const QString& root) const
    {
        return root + QStringLiteral("/My Documents/Tervalink/Projects/Survey");
    }

    QStringList exportArguments(const QString& root, const QString& target) const
    {
        return {QStringLiteral("export"), root, project(root), QStringLiteral("Survey.kzx2"),
                root + QStringLiteral("/Storage Card/") + target};
    }

    bool exportInto(const QString& root, const QString& target)
    {
        const Run run = runTimed(helperOf(0), exportArguments(root, target), false);
        if (!run.ok)
            m_failure = QStringLiteral("export into ") + target + QStringLiteral(": ") +
                        QString::fromUtf8(run.output.right(300));
        return run.ok;
    }

    // How many renames an export makes before its first move into the folder (the copies
    // rename too where the file system has no unnamed files).
    int renamesBeforeTheCommit(const QString& root, const QString& target)
    {
        const QString trace = m_dir.filePath(QStringLiteral("renames.txt"));
        if (!tool(QStringLiteral("strace"),
                  QStringList{QStringLiteral("-f"), QStringLiteral("-qq"), QStringLiteral("-e"),
                              QStringLiteral("trace=renameat2"), QStringLiteral("-o"), trace,
                              helperOf(0)} +
                      exportArguments(root, target)))
            return -1;
        QFile file(trace);
        if (!file.open(QIODevice::ReadOnly))
            return -1;
        const QByteArray movedIn =
            ", AT_FDCWD, \"" + QFile::encodeName(root + QStringLiteral("/Storage Card/") + target) +
            '/';
        int calls = 0;
        for (const QByteArray& line : file.readAll().split('\n')) {
            if (line.contains(movedIn))
                return calls;
            calls += line.contains("renameat2(") ? 1 : 0;
        }
        return -1;
    }

    bool exportKilledInsideItsCommit(const QString& root, const QString& target, int kill)
    {
        QByteArray output;
        tool(QStringLiteral("strace"),
             QStringList{QStringLiteral("-f"), QStringLiteral("-qq"), QStringLiteral("-o"),
                         QStringLiteral("/dev/null"), QStringLiteral("-e"),
                         QStringLiteral("trace=renameat2"), QStringLiteral("-e"),
                         QStringLiteral("inject=renameat2:signal=KILL:when=%1").arg(kill),
                         helperOf(0)} +
                 exportArguments(root, target),
             &output);
        const bool staged = QDir(root + QStringLiteral("/Storage Card"))
                                .entryList({QLatin1Char('.') + target + QStringLiteral(".old-*")},
                                           QDir::Dirs | QDir::Hidden)
                                .size() == 1;
        if (!staged)
            m_failure = QStringLiteral("the export into ") + target +
                        QStringLiteral(" was not killed inside its commit: ") +
                        QString::fromUtf8(output.right(300));
        return staged;
    }

    static QString target(int i)
    {
        return QStringLiteral("Export %1").arg(i, 3, 10, QLatin1Char('0'));
    }

    // The device root with the project, an older export in "Over" and no notes. An export into
    // the empty folder "Probe" tells where a kill lands inside the commit, and goes.
    bool makeStart()
    {
        const QString root = workRoot();
        QDir().mkpath(project(root));
        QDir().mkpath(root + QStringLiteral("/Program Files/app"));
        QDir().mkpath(root + QStringLiteral("/Storage Card"));
        const QString probe = QStringLiteral("Probe");
        if (!writePhotos(project(root), 0) || !exportInto(root, QStringLiteral("Over")) ||
            !QDir().mkpath(root + QStringLiteral("/Storage Card/") + probe) ||
            !writePhotos(project(root), 1))
            return false;
        m_kill = renamesBeforeTheCommit(root, probe) + kMovesOfTheFirstPhoto + 1;
        QDir(root + QStringLiteral("/Storage Card/") + probe).removeRecursively();
        if (m_kill <= kMovesOfTheFirstPhoto) {
            m_failure = QStringLiteral("no move into the folder under strace");
            return false;
        }
        m_notes = 0;
        return copyTree(root, notesCopy(0));
    }

    QString notesCopy(int notes) const
    {
        return m_dir.filePath(QStringLiteral("notes-%1").arg(notes));
    }

    // The notes up to the count asked for, one killed export each, copied every 50 and at the
    // count.
    bool makeNotes(int notes)
    {
        const QString root = workRoot();
        if (m_notes < 0 && !makeStart())
            return false;
        if (notes > m_notes && !copyTree(notesCopy(m_notes), root))
            return false;
        for (int i = m_notes + 1; i <= notes; ++i) {
            if (!writePhotos(project(root), 0) || !exportInto(root, target(i)) ||
                !writePhotos(project(root), 1))
                return false;
            if (!exportKilledInsideItsCommit(root, target(i), m_kill))
                return false;
            if ((i % 50 == 0 || i == notes) && !copyTree(root, notesCopy(i)))
                return false;
            m_notes = i;
        }
        return true;
    }

    // The 50 notes' root with kFilesBeside files on the card.
    bool makeBeside()
    {
        const QString beside = m_dir.filePath(QStringLiteral("notes-50-beside"));
        if (QFileInfo(beside).isDir())
            return true;
        if (!makeNotes(50) || !copyTree(notesCopy(50), beside))
            return false;
        for (int i = 0; i < kFilesBeside; ++i) {
            if (!writeFile(
                    beside +
                        QStringLiteral("/Storage Card/IMG_%1.jpg").arg(i, 4, 10, QLatin1Char('0')),
                    QByteArray(64, 'x')))
                return false;
        }
        return true;
    }

    QTemporaryDir m_dir{QDir::tempPath() + QStringLiteral("/sondrix-recovery-bench-XXXXXX")};
    int m_notes = -1; // made up to this many notes; -1 nothing yet
    bool m_failed = false;
    int m_kill = -1;
    QString m_failure;
};

// Device roots holding the project "Survey" of a number of photos of a size each, and an older
// export of it in "Storage Card/Over".
class PhotoProjects
{
public:
    static PhotoProjects& instance()
    {
        static PhotoProjects projects;
        return projects;
    }

    // The root for that many photos of bytes each, made at its first call; empty when it could
    // not be made.
    QString root(int photos, qsizetype bytes)
    {
        const QString name = QStringLiteral("photos-%1-of-%2").arg(photos).arg(bytes);
        if (!m_roots.contains(name))
            m_roots.insert(name, make(name, photos, bytes));
        return m_roots.value(name);
    }

    static QString project(const QString& root)
    {
        return root + QStringLiteral("/My Documents/Tervalink/Projects/Survey");
    }

    const QString& failure() const { return m_failure; }

private:
    PhotoProjects() = default;

    QString make(const QString& name, int photos, qsizetype photoBytes)
    {
        const QString root = m_dir.filePath(name);
        QDir().mkpath(root + QStringLiteral("/Program Files/app"));
        QDir().mkpath(root + QStringLiteral("/Storage Card"));
        // Bytes of their own in each photo, which no file system shares or compresses.
        QByteArray bytes(photoBytes, Qt::Uninitialized);
        for (int i = 1; i <= photos; ++i) {
            QRandomGenerator::global()->fillRange(reinterpret_cast<quint32*>(bytes.data()),
                                                  bytes.size() / qsizetype(sizeof(quint32)));
            if (!writeFile(project(root) +
                               QStringLiteral("/images/p%1.jpg").arg(i, 4, 10, QLatin1Char('0')),
                           bytes)) {
                m_failure = QStringLiteral("the photos could not be written");
                return QString();
            }
        }
        const Run run =
            runTimed(helperOf(0),
                     {QStringLiteral("export"), root, project(root), QStringLiteral("Survey.kzx2"),
                      root + QStringLiteral("/Storage Card/Over")},
                     false);
        if (!run.ok) {
            m_failure = QStringLiteral("the older export: ") + QString::fromUtf8(run.output);
            return QString();
        }
        return root;
    }

    QTemporaryDir m_dir{QDir::tempPath() + QStringLiteral("/sondrix-export-bench-XXXXXX")};
    QHash<QString, QString> m_roots;
    QString m_failure;
};

// Runs the helper of the build (0: this one, 1: the baseline) once per iteration on a fresh copy
// of the fixture; what makes the copy is not timed.
void runOnFixture(benchmark::State& state, const QString& step, bool beside)
{
    const QString helper = helperOf(int(state.range(0)));
    if (helper.isEmpty() || !QFileInfo(helper).isExecutable()) {
        state.SkipWithError("no helper (SONDRIX_BASELINE_HELPER names the baseline's)");
        return;
    }
    Fixtures& fixtures = Fixtures::instance();
    const QString fixture = fixtures.root(int(state.range(1)), beside);
    if (fixture.isEmpty()) {
        state.SkipWithError(("fixture: " + fixtures.failure().toUtf8()).constData());
        return;
    }
    const QString root = fixtures.workRoot();
    QStringList arguments{step, root};
    if (step == QLatin1String("export"))
        arguments += {root + QStringLiteral("/My Documents/Tervalink/Projects/Survey"),
                      QStringLiteral("Survey.kzx2"), root + QStringLiteral("/Storage Card/Over")};
    double instructions = 0;
    for (auto _ : state) {
        if (!copyTree(fixture, root)) {
            state.SkipWithError("the fixture could not be copied");
            return;
        }
        const QString logPath = root + QStringLiteral("/Program Files/app/log.txt");
        const qint64 logStart = QFileInfo(logPath).size();
        const Run run = runTimed(helper, arguments);
        if (!run.ok) {
            state.SkipWithError(("helper failed: " + run.output.right(300)).constData());
            return;
        }
        // Every note is acted on: its commit is undone, which the helper logs into log.txt (an
        // older build's helper into its output).
        const QByteArray said = run.output + addedSince(logPath, logStart);
        if (step == QLatin1String("recover") &&
            said.count("was cut short") < qsizetype(state.range(1))) {
            state.SkipWithError(("the notes were not acted on: " + said.left(300)).constData());
            return;
        }
        state.SetIterationTime(run.cpuSeconds);
        instructions = run.instructions;
    }
    if (underCallgrind())
        state.counters["Minstr"] = instructions / 1e6;
}

void BM_Recovery(benchmark::State& state)
{
    runOnFixture(state, QStringLiteral("recover"), false);
}

void BM_RecoveryBeside2000Files(benchmark::State& state)
{
    runOnFixture(state, QStringLiteral("recover"), true);
}

void BM_ExportOverAnOlder(benchmark::State& state)
{
    runOnFixture(state, QStringLiteral("export"), false);
}

// "Export Project" of a project of photos: the export over the older one replaces it with the
// same files each time; the new folder is taken away after each run and the file systems synced,
// untimed.
void exportPhotoProject(benchmark::State& state, int photos, qsizetype bytes, bool over)
{
    const QString helper = helperOf(int(state.range(0)));
    if (helper.isEmpty() || !QFileInfo(helper).isExecutable()) {
        state.SkipWithError("no helper (SONDRIX_BASELINE_HELPER names the baseline's)");
        return;
    }
    PhotoProjects& projects = PhotoProjects::instance();
    const QString root = projects.root(photos, bytes);
    if (root.isEmpty()) {
        state.SkipWithError(("fixture: " + projects.failure().toUtf8()).constData());
        return;
    }
    const QString target =
        root + (over ? QStringLiteral("/Storage Card/Over") : QStringLiteral("/Storage Card/New"));
    double instructions = 0;
    for (auto _ : state) {
        if (!over)
            QDir(target).removeRecursively();
        // Nothing of the last run is still to be written: each starts from a clean cache.
        ::sync();
        const Run run =
            runTimed(helper, {QStringLiteral("export"), root, PhotoProjects::project(root),
                              QStringLiteral("Survey.kzx2"), target});
        if (!run.ok) {
            state.SkipWithError(("helper failed: " + run.output.right(300)).constData());
            return;
        }
        state.SetIterationTime(run.cpuSeconds);
        instructions = run.instructions;
    }
    if (!over)
        QDir(target).removeRecursively();
    if (underCallgrind())
        state.counters["Minstr"] = instructions / 1e6;
}

// Arguments: the build (0 this one, 1 the baseline), the size (12 photos of 4 MiB times it), over
// an older export (1) or into a new folder (0).
void BM_ExportLargeProject(benchmark::State& state)
{
    exportPhotoProject(state, kLargePhotos * int(state.range(1)), kLargePhotoBytes,
                       state.range(2) == 1);
}

// Arguments: the build. A project of many small photos over an older export of it, where the
// work is each file's, not its bytes'.
void BM_ExportManyPhotos(benchmark::State& state)
{
    exportPhotoProject(state, kManyPhotos, kPhotoBytes, true);
}

// Arguments: the build (0 this one, 1 the baseline), the stale notes.
void notes(benchmark::internal::Benchmark* bench)
{
    bench->ArgNames({"baseline", "notes"});
    for (int build : {0, 1})
        for (int count : {0, 50, 100})
            bench->Args({build, count});
}

} // namespace

BENCHMARK(BM_Recovery)->Apply(notes)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RecoveryBeside2000Files)
    ->ArgNames({"baseline", "notes"})
    ->Args({0, 50})
    ->Args({1, 50})
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ExportOverAnOlder)->Apply(notes)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ExportManyPhotos)
    ->ArgNames({"baseline"})
    ->Arg(0)
    ->Arg(1)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ExportLargeProject)
    ->ArgNames({"baseline", "size", "over"})
    ->ArgsProduct({{0, 1}, {1, 10}, {1, 0}})
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);
