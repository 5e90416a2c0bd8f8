// The card pulled out under an export from the current project page, over an older export: "Save
// As" while it copies a photo, the Shapefile export while it writes its layers; a card folder
// emptied at once, and a FAT card taken out by a lazy unmount. The user is told
// why in the session's language; the hidden folder the export left on the card stays noted while
// the card is out, and the first start with the card back removes it and says so in the log,
// leaving the older export as it was. Then an ext4 card (and a FAT card) pulled by a lazy unmount
// during the copy and after each move of the commit of both exports, each run in a process of its
// own: a start with the card out and one with another card in its place act on nothing and keep
// the note; the start with the card back leaves the older export or the newer, whole.
// Last two cards of a kind (FUSE, overlay, xfs, ext4 whose notes name only the type), the export
// on the first cut short at each move of its commit, a complete export on the other between: each
// card keeps its own export whole.

#include "app/projects/CPCurProSetFrm.h"
#include "framework/core/CPDocument.h"
#include "framework/mapview/record/CPGisRecordCtrl.h"
#include "platform/DevicePaths.h"
#include "projectdb/CPGpsPoint.h"
#include "projectdb/CPProject.h"
#include "projectdb/CPProjectMgr.h"
#include "tests/app/projects/ProjectPagesFixture.h"
#include "tests/projectdb/CardImage.h"
#include "tests/projectdb/FatCard.h"
#include "tests/support/CardFiles.h"
#include "tests/support/ProgramLog.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QProcessEnvironment>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <atomic>
#include <functional>
#include <thread>

#include <cerrno>
#include <cstdio>
#include <cstring>

#include <csignal>
#include <fcntl.h>
#include <poll.h>
#include <sys/eventfd.h>
#include <sys/fanotify.h>
#include <sys/mount.h>
#include <unistd.h>

#ifndef SONDRIX_SHP_EXPORT_KILL_HELPER
#error "the helpers' paths are given by the build"
#endif

namespace PulledCardExportTest_cpp {

using namespace sondrix::test;

namespace {

struct Session
{
    LanguageType language;
    const char* code;
    QString told;
};

const Session kSessions[] = {
    {LanguageEnglish, "en",
     QStringLiteral("Export Failed!\nNothing was exported: the card was removed or could not be "
                    "read. Check the card, then export again.")},
    {LanguageChinese, "zh",
     QStringLiteral("导出失败！\n未导出任何内容：存储卡已被取出或无法读取。请检查存储卡，然后再导"
                    "出。")}};

// Holds the opening of a file until a thread has pulled the card: the system asks the thread
// whether the opening may go on (fanotify), and it answers once the card is out. Openings by the
// program wait for no clock.
class PullAtOpening
{
public:
    PullAtOpening(const QString& file, std::function<void()> pull) : m_pull(std::move(pull))
    {
        m_events = ::fanotify_init(FAN_CLASS_CONTENT | FAN_CLOEXEC, O_RDONLY | O_CLOEXEC);
        m_stop = ::eventfd(0, EFD_CLOEXEC);
        if (m_events < 0 || m_stop < 0 ||
            ::fanotify_mark(m_events, FAN_MARK_ADD, FAN_OPEN_PERM, AT_FDCWD,
                            QFile::encodeName(file).constData()) != 0)
            return;
        m_thread = std::thread([this] { answer(); });
    }
    ~PullAtOpening()
    {
        if (m_thread.joinable()) {
            const uint64_t one = 1;
            EXPECT_EQ(::write(m_stop, &one, sizeof one), static_cast<ssize_t>(sizeof one));
            m_thread.join();
        }
        for (const int fd : {m_events, m_stop}) {
            if (fd >= 0)
                ::close(fd);
        }
    }
    PullAtOpening(const PullAtOpening&) = delete;
    PullAtOpening& operator=(const PullAtOpening&) = delete;

    bool isValid() const { return m_thread.joinable(); }
    bool pulled() const { return m_pulled; }

private:
    void answer()
    {
        pollfd watched[] = {{m_events, POLLIN, 0}, {m_stop, POLLIN, 0}};
        while (::poll(watched, 2, -1) >= 0 && (watched[1].revents & POLLIN) == 0) {
            alignas(fanotify_event_metadata) char buffer[4096];
            const ssize_t length = ::read(m_events, buffer, sizeof buffer);
            auto* event = reinterpret_cast<fanotify_event_metadata*>(buffer);
            for (ssize_t left = length; FAN_EVENT_OK(event, left);
                 event = FAN_EVENT_NEXT(event, left)) {
                if (!m_pulled.exchange(true))
                    m_pull();
                const fanotify_response allowed{event->fd, FAN_ALLOW};
                EXPECT_EQ(::write(m_events, &allowed, sizeof allowed),
                          static_cast<ssize_t>(sizeof allowed));
                ::close(event->fd);
            }
        }
    }

    std::function<void()> m_pull;
    int m_events = -1;
    int m_stop = -1;
    std::atomic<bool> m_pulled{false};
    std::thread m_thread;
};

class PulledCardExportTest : public ProjectPagesTest
{
protected:
    void SetUp() override
    {
        ProjectPagesTest::SetUp();
        CPProject* project = makeProject(QStringLiteral("A"), 3);
        ASSERT_NE(project, nullptr);
        m_photo = project->GetDirPath() + QStringLiteral("/images/1.jpg");
        writeBytes(m_photo, randomBytes(1024 * 1024));
        m_page = openAs<CPCurProSetFrm>(186);
        ASSERT_NE(m_page, nullptr);
    }

    // The card the exports go to.
    virtual QString card() { return cardFolder(); }
    // Its folder "Out", and a path below it.
    QString out(const QString& below = QString())
    {
        return card() + QStringLiteral("/Out") + below;
    }
    QString pulledCard() { return harness().root().filePath(QStringLiteral("pulled card")); }
    // As a lazy unmount takes the card out: what it holds goes, in one step, and its folder
    // stays, empty. The frame does not take that for a card pulled out and keeps running.
    virtual void pullCard()
    {
        ASSERT_TRUE(QDir().mkdir(pulledCard()));
        ASSERT_TRUE(exchange(pulledCard(), card()));
    }
    virtual void putCardBack()
    {
        ASSERT_TRUE(exchange(pulledCard(), card()));
        ASSERT_TRUE(QDir().rmdir(pulledCard()));
    }
    static bool exchange(const QString& one, const QString& other)
    {
        return ::renameat2(AT_FDCWD, QFile::encodeName(one).constData(), AT_FDCWD,
                           QFile::encodeName(other).constData(), RENAME_EXCHANGE) == 0;
    }

    // Exports into the card's "Out", covering what is there; the texts the user was shown: the
    // boxes, and the progress box's last text.
    QStringList exportInto(int menuEntry)
    {
        user().boxes.clear();
        user().files.append({out(), QString()});
        chooseFromMenu(m_page, menuEntry);
        QStringList shown = user().boxes;
        if (menuEntry == kShapefiles)
            shown << closeProgressBox(m_page);
        return shown;
    }

    // "Save As", the card pulled while it opens the photo to copy it.
    QStringList saveAsPullingTheCard()
    {
        const PullAtOpening puller(m_photo, [this] { pullCard(); });
        EXPECT_TRUE(puller.isValid()) << "fanotify needs the system administrator's capability";
        const QStringList told = exportInto(kSaveAs);
        EXPECT_TRUE(puller.pulled());
        return told;
    }

    // The Shapefile export, the card pulled at the first rate it shows.
    QStringList shapefilesPullingTheCard()
    {
        bool pulled = false;
        const QMetaObject::Connection connection =
            QObject::connect(m_page, &CPProgressListenerForm::sendSaveRate, m_page, [&](int) {
                if (!pulled)
                    pullCard();
                pulled = true;
            });
        const QStringList told = exportInto(kShapefiles);
        QObject::disconnect(connection);
        EXPECT_TRUE(pulled);
        return told;
    }

    bool logged(const QString& text)
    {
        return harness().logLines().join(QLatin1Char('\n')).contains(text);
    }

    // An older export into "Out" by the menu's entry, then one that the card is pulled under, in
    // each session: the user is told why, and the card, once back, holds the older export alone
    // after a start.
    void expectToldAndClearedAtStart(int menuEntry, const QString& passed,
                                     const std::function<QStringList()>& pulling,
                                     const QList<Session>& sessions = {std::begin(kSessions),
                                                                       std::end(kSessions)})
    {
        // There already: fusefat loses what a folder held when the folder is renamed, as the
        // commit of a folder that is not there yet renames the staging folder.
        QDir().mkpath(out(QStringLiteral("/A")));
        ASSERT_EQ(exportInto(menuEntry).last(), passed);
        const FolderHashes older = hashFiles(out(QStringLiteral("/A")));
        ASSERT_FALSE(older.isEmpty());
        for (const Session& session : sessions) {
            SCOPED_TRACE(session.code);
            harness().document().setLanguageType(session.language);
            EXPECT_EQ(pulling().last(), session.told)
                << harness().logLines().join('\n').right(3000).toStdString();
            harness().document().setLanguageType(LanguageEnglish);

            // A start while the card is out leaves its note for the start it is back.
            CPProjectMgr::RecoverInterruptedExports();
            EXPECT_TRUE(logged(QStringLiteral("Not acting yet on the note for %1")
                                   .arg(out(QStringLiteral("/A")))));
            ASSERT_NO_FATAL_FAILURE(putCardBack());
            const QStringList left = hiddenEntries(out());
            ASSERT_EQ(left.size(), 1) << left.join('|').toStdString();
            EXPECT_TRUE(left.first().startsWith(QStringLiteral(".A.part-")));
            CPProjectMgr::RecoverInterruptedExports();
            EXPECT_TRUE(logged(
                QStringLiteral("Removing %1/%2 left by an earlier run").arg(out(), left.first())))
                << harness().logLines().join('\n').right(2000).toStdString();
            EXPECT_EQ(hiddenEntries(out()), QStringList());
            EXPECT_EQ(hashFiles(out(QStringLiteral("/A"))), older);
        }
    }

    static constexpr int kSaveAs = 1;
    static constexpr int kShapefiles = 2;
    QString m_photo;
    CPCurProSetFrm* m_page = nullptr;
};

TEST_P(PulledCardExportTest, SaveAsSaysTheCardWentAndItsFolderGoesAtTheNextStart)
{
    expectToldAndClearedAtStart(kSaveAs, QStringLiteral("Export Success!"),
                                [this] { return saveAsPullingTheCard(); });
    EXPECT_TRUE(logged(QStringLiteral("Project export to %1 failed, the folder is unchanged: "
                                      "Nothing was exported: the card was removed")
                           .arg(out(QStringLiteral("/A")))));
}

TEST_P(PulledCardExportTest, TheShapefileExportSaysTheCardWentAndItsFolderGoesAtTheNextStart)
{
    expectToldAndClearedAtStart(kShapefiles, QStringLiteral("Export Sucessed"),
                                [this] { return shapefilesPullingTheCard(); });
    EXPECT_TRUE(logged(QStringLiteral("Shapefile export to %1 failed, the folder is unchanged: "
                                      "Nothing was exported: the card was removed")
                           .arg(out(QStringLiteral("/A")))));
}

// A second card, a FAT file system (fusefat) that a lazy unmount takes out, as "umount -l" does.
// "Save As" is left out: fusefat loses what a folder held when the folder is renamed, and its
// commit moves folders.
class PulledFatCardExportTest : public PulledCardExportTest
{
protected:
    void SetUp() override
    {
        PulledCardExportTest::SetUp();
        writeBytes(platform::devicesFolder() + QStringLiteral("/cards"),
                   "Storage Card\nSecond Card\n");
        ASSERT_TRUE(QDir().mkpath(card()));
        const QString why = m_fat.mountOver(card());
        ASSERT_TRUE(why.isEmpty()) << why.toStdString();
    }
    void TearDown() override
    {
        m_fat.unmount();
        PulledCardExportTest::TearDown();
    }
    QString card() override { return harness().root().filePath(QStringLiteral("Second Card")); }
    void pullCard() override { ASSERT_TRUE(m_fat.pullOut()); }
    void putCardBack() override { ASSERT_TRUE(m_fat.putBack()); }

    FatCard m_fat;
};

TEST_P(PulledFatCardExportTest, TheShapefileExportSaysTheCardWentAndItsFolderGoesAtTheNextStart)
{
    // In English: fusefat refuses (EPERM) the Chinese name that a Chinese session gives the
    // library's folder.
    expectToldAndClearedAtStart(kShapefiles, QStringLiteral("Export Sucessed"),
                                [this] { return shapefilesPullingTheCard(); }, {kSessions[0]});
}

// An ext4 card (or one of another file system on a block device) on a loop device of its own
// (the slot), mounted over a folder, taken out by a lazy unmount as "umount -l" does and put back
// by mounting it again.
class Ext4Card
{
public:
    explicit Ext4Card(const char* type = "ext4", const char* size = "32M")
        : m_type(type), m_size(size)
    {}
    ~Ext4Card()
    {
        takeOut();
        if (!m_device.isEmpty())
            runTool(QStringLiteral("losetup"), {QStringLiteral("-d"), m_device});
    }
    Ext4Card(const Ext4Card&) = delete;
    Ext4Card& operator=(const Ext4Card&) = delete;

    // Empty when the image is made and on a loop device, else why not.
    QString make(const QString& image)
    {
        if (!toolPresent(QStringLiteral("losetup")))
            return QStringLiteral("losetup is installed by scripts/install-deps");
        if (const QString why = makeCardImage(image, QLatin1String(m_type), QLatin1String(m_size));
            !why.isEmpty())
            return why;
        int exitCode = -1;
        m_device = runTool(QStringLiteral("losetup"),
                           {QStringLiteral("--find"), QStringLiteral("--show"), image}, &exitCode)
                       .trimmed();
        if (exitCode != 0 || m_device.isEmpty()) {
            m_device.clear();
            return QStringLiteral("no loop device: the tests need the administrator's capability");
        }
        return QString();
    }
    bool putIn(const QString& folder)
    {
        m_folder = folder;
        m_in = ::mount(QFile::encodeName(m_device).constData(),
                       QFile::encodeName(folder).constData(), m_type, 0, nullptr) == 0;
        return m_in;
    }
    // Its folder is empty at once; the file system ends once the last file open on it closes.
    bool pullOut()
    {
        m_in = m_in && ::umount2(QFile::encodeName(m_folder).constData(), MNT_DETACH) != 0;
        return !m_in;
    }
    void takeOut() { pullOut(); }

private:
    const char* m_type;
    const char* m_size;
    QString m_device;
    QString m_folder;
    bool m_in = false;
};

// A helper under strace with options that stop it after calls (an injected SIGSTOP). At the
// first stop after a call whose strace line pullHere() takes, pull() runs with the helper's
// process id, and the helper goes on. Its output.
QString runPullingAt(const QString& helper, const QStringList& arguments,
                     const QStringList& options,
                     const std::function<bool(const QString&)>& pullHere,
                     const std::function<void(pid_t)>& pull)
{
    QProcess strace;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    // The leak check at exit stops the process with ptrace, which strace already holds.
    environment.insert(QStringLiteral("ASAN_OPTIONS"),
                       environment.value(QStringLiteral("ASAN_OPTIONS")) +
                           QStringLiteral(":detect_leaks=0"));
    strace.setProcessEnvironment(environment);
    strace.setProcessChannelMode(QProcess::MergedChannels);
    strace.start(QStringLiteral("strace"),
                 QStringList{QStringLiteral("-f"), QStringLiteral("-qq"), QStringLiteral("-y"),
                             QStringLiteral("-s"), QStringLiteral("4096")} +
                     options + QStringList{helper} + arguments);
    // "--- SIGSTOP {" when the stop is taken, then "--- stopped by SIGSTOP ---".
    static const QRegularExpression stopped(QStringLiteral(R"(--- stopped by SIGSTOP ---)"));
    static const QRegularExpression taken(QStringLiteral(R"(--- SIGSTOP \{)"));
    QString call;
    QString output;
    bool pulled = false;
    bool stopTaken = false;
    // No limit of its own: a helper that never ends is ended with the suite by CTest.
    while (strace.canReadLine() || strace.waitForReadyRead(-1)) {
        while (strace.canReadLine()) {
            const QString line = QString::fromUtf8(strace.readLine());
            output += line;
            if (taken.match(line).hasMatch()) {
                stopTaken = true;
                continue;
            }
            if (!stopTaken || !stopped.match(line).hasMatch()) {
                if (!line.startsWith(QLatin1String("---")))
                    call += line;
                continue;
            }
            stopTaken = false;
            QFile children(QStringLiteral("/proc/%1/task/%1/children").arg(strace.processId()));
            const pid_t child =
                children.open(QIODevice::ReadOnly) ? children.readAll().trimmed().toInt() : 0;
            if (child <= 0) {
                ADD_FAILURE() << "the helper under strace is not found";
                strace.kill();
                strace.waitForFinished(-1);
                return output;
            }
            if (!pulled && pullHere(call)) {
                pull(child);
                pulled = true;
            }
            call.clear();
            ::kill(child, SIGCONT);
        }
    }
    strace.waitForFinished(-1);
    return output;
}

// The files and folders under a folder and the hash of every file.
struct Contents
{
    QStringList entries;
    FolderHashes hashes;

    bool operator==(const Contents& other) const
    {
        return entries == other.entries && hashes == other.hashes;
    }
};

Contents contentsOf(const QString& folder)
{
    Contents contents;
    contents.entries =
        runTool(QStringLiteral("find"), {folder, QStringLiteral("-mindepth"), QStringLiteral("1"),
                                         QStringLiteral("-printf"), QStringLiteral("%P\\n")})
            .split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    contents.entries.sort();
    contents.hashes = hashFiles(folder);
    return contents;
}

enum class Export
{
    SaveAs,
    Shapefiles
};

void PrintTo(Export kind, std::ostream* out)
{
    *out << (kind == Export::SaveAs ? "Save As" : "the Shapefile export");
}

std::string exportName(const testing::TestParamInfo<Export>& info)
{
    return info.param == Export::SaveAs ? "SaveAs" : "Shapefiles";
}

// An export and the steps of it at which the card is pulled, from first to last (Pull's steps:
// the copy, the flush, then the commit's moves), so that a long table runs as suites of a range
// each, side by side and each far inside CTest's limit on a busy machine.
struct PullRange
{
    Export kind;
    int first;
    int last;
};

void PrintTo(const PullRange& range, std::ostream* out)
{
    PrintTo(range.kind, out);
    *out << ", steps " << range.first << " to " << range.last;
}

std::string rangeName(const testing::TestParamInfo<PullRange>& info)
{
    return exportName(testing::TestParamInfo<Export>(info.param.kind, info.index));
}

// Where the card is pulled: after a call of the export's commit that moves an entry into "Out" or
// aside (the n-th); or during the copy, once the first file of the staging folder is made; or
// after the copy, at the flush before the commit.
struct Pull
{
    static constexpr int kCopying = -1;
    static constexpr int kFlushing = 0;
    int commitMove = kFlushing;

    // Before its first move the commit has noted nothing it moves in.
    static bool commitBegunAt(int step) { return step > kFlushing; }
};

// Project "A" exported (in a process of its own) into "Out" on an ext4 card, the older export;
// then the project changes and the export into "Out" again is pulled out at one call of its own,
// chosen by its path; a start with the card out, one with another card in its place, one with the
// card back.
class CardPulledAtEachMoveTest : public ProjectPages, public testing::WithParamInterface<PullRange>
{
protected:
    QSize screen() const override { return QSize(240, 320); }

    void SetUp() override
    {
        ProjectPages::SetUp();
        for (const char* tool : {"strace", "ogrinfo", "find", "cp", "losetup"})
            if (!toolPresent(QLatin1String(tool)))
                GTEST_SKIP() << tool << " is installed by scripts/install-deps";
        ASSERT_TRUE(m_images.isValid());
        writeBytes(platform::devicesFolder() + QStringLiteral("/cards"),
                   "Storage Card\nSecond Card\n");
        ASSERT_TRUE(QDir().mkpath(card()));
        if (const QString why = putCardsIn(); !why.isEmpty())
            GTEST_SKIP() << why.toStdString();
        // There already: fusefat loses what a folder held when the folder is renamed, as the
        // commit of a folder that is not there yet renames the staging folder.
        ASSERT_TRUE(QDir().mkpath(out()) && QDir().mkpath(card() + QStringLiteral("/Ref")));

        m_project = makeProject(QStringLiteral("A"), 3);
        ASSERT_NE(m_project, nullptr);
        const QString photo = m_project->GetDirPath() + QStringLiteral("/images/1.jpg");
        writeBytes(photo, randomBytes(256 * 1024));
        ASSERT_EQ(runExport(out()), 0);
        m_older = contentsOf(out());
        ASSERT_NO_FATAL_FAILURE(copyTree(out(), m_images.filePath(QStringLiteral("older"))));

        // The project changes: a point more, a photo taken again.
        CPGpsPoint point;
        point.m_name = QStringLiteral("N1");
        point.m_projectId = m_project->GetID();
        point.m_libId = 1;
        point.m_featureTypeId = ctrl().GetDefaultPointFeatureID();
        point.m_pos.dLon = 114.01;
        point.m_pos.dLat = 30.01;
        ASSERT_TRUE(m_project->InsertPoint(point, true));
        writeBytes(photo, randomBytes(256 * 1024));
        const QString reference = card() + QStringLiteral("/Ref");
        ASSERT_EQ(runExport(reference), 0);
        m_newer = contentsOf(reference);
        ASSERT_FALSE(m_newer == m_older);
        ASSERT_TRUE(QDir(reference).removeRecursively());
        EXPECT_EQ(layerThatDoesNotOpen(out()), QString());
    }

    void TearDown() override
    {
        takeCardsOut();
        ProjectPages::TearDown();
    }

    // The card made and put in over card(), the other card made; empty, else why they are not.
    virtual QString putCardsIn()
    {
        for (const QString& why : {m_card.make(m_images.filePath(QStringLiteral("card.img"))),
                                   m_other.make(m_images.filePath(QStringLiteral("other.img")))})
            if (!why.isEmpty())
                return why;
        return m_card.putIn(card()) ? QString() : QStringLiteral("the card was not mounted");
    }
    virtual void takeCardsOut()
    {
        m_card.takeOut();
        m_other.takeOut();
    }
    // As "umount -l" takes it out.
    virtual bool pullCard() { return m_card.pullOut(); }
    virtual bool putCardBack() { return m_card.putIn(card()); }
    virtual bool putOtherCardIn() { return m_other.putIn(card()); }
    virtual void takeOtherCardOut() { m_other.takeOut(); }

    QString card() { return harness().root().filePath(QStringLiteral("Second Card")); }
    QString out() { return card() + QStringLiteral("/Out"); }

    static void copyTree(const QString& from, const QString& to)
    {
        QDir(to).removeRecursively();
        int exitCode = -1;
        runTool(QStringLiteral("cp"), {QStringLiteral("-R"), from, to}, &exitCode);
        ASSERT_EQ(exitCode, 0) << from.toStdString();
    }

    QString helper() const
    {
        return GetParam().kind == Export::SaveAs
                   ? QStringLiteral(SONDRIX_PROJECT_EXPORT_KILL_HELPER)
                   : QStringLiteral(SONDRIX_SHP_EXPORT_KILL_HELPER);
    }
    QStringList arguments(const QString& target)
    {
        QStringList arguments{harness().root().path(), m_project->GetDirPath(),
                              QStringLiteral("A.kzx2"), target};
        if (GetParam().kind == Export::SaveAs)
            arguments.prepend(QStringLiteral("export"));
        return arguments;
    }
    int runExport(const QString& target)
    {
        int exitCode = -1;
        runTool(helper(), arguments(target), &exitCode);
        return exitCode;
    }

    // The card holds the older export alone, and there are no notes.
    void restoreOlder()
    {
        QFile::remove(platform::programFolder() + QStringLiteral("/staging.lst"));
        for (const QString& name : QDir(card()).entryList(QDir::AllEntries | QDir::Hidden |
                                                          QDir::System | QDir::NoDotAndDotDot)) {
            if (name != QLatin1String("lost+found"))
                runTool(QStringLiteral("rm"), {QStringLiteral("-rf"), card() + '/' + name});
        }
        copyTree(m_images.filePath(QStringLiteral("older")), out());
    }

    // The commit's moves name "Out" or its set-aside folder on the card; the staging folder's
    // own writes do not.
    bool isCommitMove(const QString& call)
    {
        const QString into = QLatin1Char('"') + out() + QLatin1Char('/');
        const QString whole = QLatin1Char('"') + out() + QLatin1Char('"');
        const QString aside = QLatin1Char('"') + card() + QStringLiteral("/.Out.old-");
        return call.contains(into) || call.contains(whole) || call.contains(aside);
    }

    // The export over the older one, the card pulled at pull; false when the export made fewer
    // moves than that and was not pulled.
    bool exportPulledAt(const Pull& pull)
    {
        restoreOlder();
        int moves = 0;
        bool pulled = false;
        const QString calls = pull.commitMove == Pull::kCopying
                                  ? QStringLiteral("openat")
                                  : QStringLiteral("syncfs,rename,renameat,renameat2");
        const QString staging = card() + QStringLiteral("/.Out.part-");
        const QString output = runPullingAt(
            helper(), arguments(out()),
            {QStringLiteral("-e"), QStringLiteral("trace=") + calls, QStringLiteral("-e"),
             QStringLiteral("inject=%1:signal=STOP").arg(calls)},
            [&](const QString& call) {
                if (pull.commitMove == Pull::kCopying)
                    return call.contains(staging) && call.contains(QLatin1String("O_CREAT"));
                if (pull.commitMove == Pull::kFlushing)
                    return call.contains(QLatin1String("syncfs(")) && call.contains(staging);
                // A rename refused for its flag (FAT) changed nothing: the rename after it moves.
                if (call.contains(QLatin1String("syncfs(")) || !isCommitMove(call) ||
                    call.contains(QLatin1String("= -1 EINVAL")))
                    return false;
                return ++moves == pull.commitMove;
            },
            [&](pid_t) {
                pulled = pullCard();
                EXPECT_TRUE(pulled);
            });
        if (!pulled)
            return false;
        m_output = output;
        return true;
    }

    // Whether the cut left a note with something to undo: its commit began and was not marked
    // complete (pulled at its last move, the export goes on to mark it).
    bool noteLeftToUndo(int step) const
    {
        if (!Pull::commitBegunAt(step))
            return false;
        QFile notes(platform::programFolder() + QStringLiteral("/staging.lst"));
        return !(notes.open(QIODevice::ReadOnly) && notes.readAll().contains("\"complete\":true"));
    }

    // The starts after the pull: the card out, another card in, the card back. A note with
    // nothing to undo ends wherever it is read: the card's own hidden folders may stay, until the
    // next complete export into "Out" on that card.
    void expectStartsToWaitForTheCard(const std::string& where, bool leftToUndo)
    {
        const QString waiting = QStringLiteral("Not acting yet on the note for %1").arg(out());
        {
            const LogSince log;
            CPProjectMgr::RecoverInterruptedExports();
            if (leftToUndo) {
                EXPECT_TRUE(log.contains(waiting)) << where << " (card out)\n"
                                                   << log.text().toStdString();
            }
            EXPECT_EQ(QDir(card()).entryList(QDir::AllEntries | QDir::Hidden | QDir::System |
                                             QDir::NoDotAndDotDot),
                      QStringList())
                << where << " (card out)";
        }
        {
            ASSERT_TRUE(putOtherCardIn());
            const Contents before = contentsOf(card());
            const LogSince log;
            CPProjectMgr::RecoverInterruptedExports();
            EXPECT_EQ(log.contains(waiting), leftToUndo) << where << " (another card)\n"
                                                         << log.text().toStdString();
            EXPECT_TRUE(contentsOf(card()) == before) << where << " (another card)";
            takeOtherCardOut();
        }
        ASSERT_TRUE(putCardBack());
        const LogSince log;
        CPProjectMgr::RecoverInterruptedExports();
        const Contents after = contentsOf(out());
        EXPECT_TRUE(after == m_older || after == m_newer)
            << where << ": " << after.entries.join(' ').toStdString() << "\n"
            << log.text().toStdString();
        EXPECT_EQ(layerThatDoesNotOpen(out()), QString()) << where;
        EXPECT_FALSE(QFileInfo::exists(platform::programFolder() + QStringLiteral("/staging.lst")))
            << where;
        if (!leftToUndo) {
            ASSERT_EQ(runExport(out()), 0) << where;
            EXPECT_EQ(hiddenEntries(card()), QStringList()) << where << " (an export after)";
            return;
        }
        EXPECT_EQ(hiddenEntries(card()), QStringList()) << where << "\n"
                                                        << log.text().toStdString();
        EXPECT_TRUE(log.contains(QStringLiteral("Removing %1/.Out.").arg(card())))
            << where << "\n"
            << log.text().toStdString();
    }

    static std::string stepName(int step)
    {
        if (step == Pull::kCopying)
            return "pulled during the copy";
        if (step == Pull::kFlushing)
            return "pulled at the flush before the commit";
        return "pulled after move " + std::to_string(step);
    }

    // The card pulled at each step of the range that the export makes, each pull followed by the
    // three starts. The copy, the flush and the range's first step are always made.
    void pullAtEveryStep()
    {
        const PullRange range = GetParam();
        int step = range.first;
        for (; step <= range.last && !HasFatalFailure(); ++step) {
            if (!exportPulledAt(Pull{step})) {
                ASSERT_GT(step, std::max(range.first, 1)) << stepName(step) << ": not made\n"
                                                          << m_output.right(3000).toStdString();
                break;
            }
            expectStartsToWaitForTheCard(stepName(step), noteLeftToUndo(step));
        }
        std::printf("pulled at steps %d to %d\n", range.first, step - 1);
    }

    QTemporaryDir m_images;
    Ext4Card m_card;
    Ext4Card m_other;
    CPProject* m_project = nullptr;
    Contents m_older;
    Contents m_newer;
    QString m_output;
};

TEST_P(CardPulledAtEachMoveTest, AStartActsOnlyWithTheCardBack)
{
    pullAtEveryStep();
}

// The same on FAT cards (fusefat), whose file system carries no volume the system tells: the
// export's own folders beside "Out" tell its card. Save As is left out: fusefat loses what a
// folder held when the folder is renamed, and its commit moves folders.
class FatCardPulledAtEachMoveTest : public CardPulledAtEachMoveTest
{
protected:
    QString putCardsIn() override { return m_fat.mountOver(card()); }
    void takeCardsOut() override
    {
        m_otherFat.unmount();
        m_fat.unmount();
    }
    bool pullCard() override { return m_fat.pullOut(); }
    bool putCardBack() override { return m_fat.putBack(); }
    bool putOtherCardIn() override { return m_otherFat.mountOver(card()).isEmpty(); }
    void takeOtherCardOut() override { m_otherFat.unmount(); }

    FatCard m_fat;
    FatCard m_otherFat;
};

TEST_P(FatCardPulledAtEachMoveTest, AStartActsOnlyWithTheCardBack)
{
    pullAtEveryStep();
}

// Where the card's file system has no rename that refuses to replace (ext4 made to refuse the
// flag), each move of a file is a link and an unlink: the export killed between the two of each
// move of its commit, then a start: the older export or the newer, whole, and nothing beside it.
// A suite of its own, to run beside the pulls within its own time limit.
class MoveKilledBetweenItsLinkAndItsUnlinkTest : public CardPulledAtEachMoveTest
{};

TEST_P(MoveKilledBetweenItsLinkAndItsUnlinkTest, IsFinishedAtTheStart)
{
    const PullRange range = GetParam();
    int link = range.first;
    for (; link <= range.last && !HasFatalFailure(); ++link) {
        const std::string where = "killed after link " + std::to_string(link);
        restoreOlder();
        int links = 0;
        bool killed = false;
        runPullingAt(
            helper(), arguments(out()),
            {QStringLiteral("-e"), QStringLiteral("trace=renameat2,link,linkat"),
             QStringLiteral("-e"), QStringLiteral("inject=renameat2:error=EINVAL"),
             QStringLiteral("-e"), QStringLiteral("inject=link,linkat:signal=STOP")},
            [&](const QString& call) {
                return call.contains(QLatin1String("link")) && isCommitMove(call) &&
                       ++links == link;
            },
            [&](pid_t helper) { killed = ::kill(helper, SIGKILL) == 0; });
        if (!killed)
            break;
        const LogSince log;
        CPProjectMgr::RecoverInterruptedExports();
        const Contents after = contentsOf(out());
        EXPECT_TRUE(after == m_older || after == m_newer)
            << where << ": " << after.entries.join(' ').toStdString() << "\n"
            << log.text().toStdString();
        EXPECT_EQ(layerThatDoesNotOpen(out()), QString()) << where;
        EXPECT_EQ(hiddenEntries(card()), QStringList()) << where << "\n"
                                                        << log.text().toStdString();
        EXPECT_FALSE(QFileInfo::exists(platform::programFolder() + QStringLiteral("/staging.lst")))
            << where;
    }
    EXPECT_GT(link, range.first) << "no link of the range was made";
    std::printf("killed after links %d to %d\n", range.first, link - 1);
}

// An overlay file system (a card of a kind that carries no volume the system can tell) mounted
// over a folder, taken out by a lazy unmount and put back by mounting its layers again.
class OverlayCard
{
public:
    OverlayCard() = default;
    ~OverlayCard() { pullOut(); }
    OverlayCard(const OverlayCard&) = delete;
    OverlayCard& operator=(const OverlayCard&) = delete;

    // Empty when its layers are made, else why not.
    QString make()
    {
        if (!m_layers.isValid())
            return QStringLiteral("no temporary folder for the layers");
        for (const char* layer : {"lower", "upper", "work"})
            if (!QDir().mkpath(m_layers.filePath(QLatin1String(layer))))
                return QStringLiteral("the layers could not be made");
        return QString();
    }
    bool putIn(const QString& folder)
    {
        m_folder = folder;
        const QByteArray options = "lowerdir=" + layerOption("lower") +
                                   ",upperdir=" + layerOption("upper") +
                                   ",workdir=" + layerOption("work");
        m_in = ::mount("overlay", QFile::encodeName(folder).constData(), "overlay", 0,
                       options.constData()) == 0;
        m_refused = m_in ? QString() : QString::fromLocal8Bit(std::strerror(errno));
        return m_in;
    }
    bool pullOut()
    {
        m_in = m_in && ::umount2(QFile::encodeName(m_folder).constData(), MNT_DETACH) != 0;
        return !m_in;
    }
    // Why the last putIn failed.
    QString refused() const { return m_refused; }

private:
    // A layer's folder as the options name it, wherever the run's temporary folder is: a comma
    // would end the option and a colon a lower layer, unless a backslash escapes it.
    QByteArray layerOption(const char* layer) const
    {
        QByteArray escaped;
        for (const char c : QFile::encodeName(m_layers.filePath(QLatin1String(layer)))) {
            if (c == ',' || c == ':' || c == '\\')
                escaped += '\\';
            escaped += c;
        }
        return escaped;
    }

    QTemporaryDir m_layers;
    QString m_folder;
    QString m_refused;
    bool m_in = false;
};

// Card X holds an older export in "Out"; the export over it is cut short at one move of its
// commit (the card pulled, or the program killed and the card then taken out); a start with X
// out; card Y of the same kind in, a start, a complete export into "Out" on Y; Y out, X back, a
// start. X holds its older export or the newer whole with nothing hidden beside it, and Y's
// export is as it was left. Cards of a kind that carries no volume the system tells (FUSE,
// overlay), and ext4 cards whose notes name only their type.
class OtherCardOfTheKindTest : public CardPulledAtEachMoveTest
{
protected:
    enum class Cut
    {
        Pull,
        Kill
    };

    // Y in again, with what it held when it was taken out.
    virtual bool putOtherCardBack() { return putOtherCardIn(); }
    // The notes as a build that knew only the cards' type wrote them.
    virtual void forgetTheVolumes() {}
    // What the notes name of the card, once the export is cut.
    virtual void expectTheNotes(const std::string&) {}

    // Everything but the file system's own folder goes.
    void emptyCard()
    {
        for (const QString& name : QDir(card()).entryList(QDir::AllEntries | QDir::Hidden |
                                                          QDir::System | QDir::NoDotAndDotDot)) {
            if (name != QLatin1String("lost+found"))
                runTool(QStringLiteral("rm"), {QStringLiteral("-rf"), card() + '/' + name});
        }
    }

    bool exportCutAt(int step, Cut cut)
    {
        if (cut == Cut::Pull)
            return exportPulledAt(Pull{step});
        restoreOlder();
        int moves = 0;
        bool killed = false;
        const QString calls = QStringLiteral("syncfs,rename,renameat,renameat2");
        m_output = runPullingAt(
            helper(), arguments(out()),
            {QStringLiteral("-e"), QStringLiteral("trace=") + calls, QStringLiteral("-e"),
             QStringLiteral("inject=%1:signal=STOP").arg(calls)},
            [&](const QString& call) {
                if (call.contains(QLatin1String("syncfs(")) || !isCommitMove(call) ||
                    call.contains(QLatin1String("= -1 EINVAL")))
                    return false;
                return ++moves == step;
            },
            [&](pid_t helper) { killed = ::kill(helper, SIGKILL) == 0; });
        return killed && pullCard();
    }

    // A note with nothing to undo ends wherever it is read: X's own hidden folders may stay until
    // X's next complete export into "Out".
    void expectXWholeAndYUntouched(const std::string& where, bool leftToUndo)
    {
        expectTheNotes(where);
        forgetTheVolumes();
        const QString waiting = QStringLiteral("Not acting yet on the note for %1").arg(out());
        {
            const LogSince log;
            CPProjectMgr::RecoverInterruptedExports();
            if (leftToUndo) {
                EXPECT_TRUE(log.contains(waiting)) << where << " (X out)\n"
                                                   << log.text().toStdString();
            }
        }
        ASSERT_TRUE(putOtherCardIn()) << where;
        emptyCard();
        {
            const Contents before = contentsOf(card());
            const LogSince log;
            CPProjectMgr::RecoverInterruptedExports();
            EXPECT_EQ(log.contains(waiting), leftToUndo) << where << " (Y in)\n"
                                                         << log.text().toStdString();
            EXPECT_TRUE(contentsOf(card()) == before) << where << " (Y in)";
        }
        ASSERT_EQ(runExport(out()), 0) << where;
        forgetTheVolumes();
        const Contents onY = contentsOf(card());
        takeOtherCardOut();
        ASSERT_TRUE(putCardBack()) << where;
        {
            const LogSince log;
            CPProjectMgr::RecoverInterruptedExports();
            const Contents after = contentsOf(out());
            EXPECT_TRUE(after == m_older || after == m_newer)
                << where << ": " << after.entries.join(' ').toStdString() << "\n"
                << log.text().toStdString();
            EXPECT_EQ(layerThatDoesNotOpen(out()), QString()) << where;
            if (leftToUndo) {
                EXPECT_EQ(hiddenEntries(card()), QStringList()) << where << "\n"
                                                                << log.text().toStdString();
            }
            EXPECT_FALSE(
                QFileInfo::exists(platform::programFolder() + QStringLiteral("/staging.lst")))
                << where;
        }
        if (!leftToUndo) {
            ASSERT_EQ(runExport(out()), 0) << where;
            EXPECT_EQ(hiddenEntries(card()), QStringList()) << where << " (an export after)";
        }
        ASSERT_TRUE(pullCard()) << where;
        ASSERT_TRUE(putOtherCardBack()) << where;
        EXPECT_TRUE(contentsOf(card()) == onY) << where << " (Y's export)";
        takeOtherCardOut();
        ASSERT_TRUE(putCardBack()) << where;
    }

    void cutAtEveryStep(Cut cut)
    {
        const PullRange range = GetParam();
        int step = cut == Cut::Kill ? std::max(range.first, 1) : range.first;
        const int first = step;
        for (; step <= range.last && !HasFatalFailure(); ++step) {
            const std::string where =
                (cut == Cut::Kill ? "killed after move " + std::to_string(step) : stepName(step));
            if (!exportCutAt(step, cut)) {
                ASSERT_GT(step, std::max(first, 1)) << where << ": not made\n"
                                                    << m_output.right(3000).toStdString();
                // The export went on to its end: the card is still in.
                break;
            }
            expectXWholeAndYUntouched(where, noteLeftToUndo(step));
        }
        std::printf("cut at steps %d to %d\n", first, step - 1);
    }
};

// FUSE cards (fusefat). Save As is left out: fusefat loses what a folder held when the folder is
// renamed, and its commit moves folders. Every step of a FUSE card waits on fusefat at each call,
// so the pulls and the kills are tables of their own, a step a suite.
class FuseCardsOfAKindTest : public OtherCardOfTheKindTest
{
protected:
    QString putCardsIn() override { return m_fat.mountOver(card()); }
    void takeCardsOut() override
    {
        m_otherFat.unmount();
        m_fat.unmount();
    }
    bool pullCard() override { return m_fat.pullOut(); }
    bool putCardBack() override { return m_fat.putBack(); }
    bool putOtherCardIn() override { return m_otherFat.mountOver(card()).isEmpty(); }
    bool putOtherCardBack() override { return m_otherFat.remount(); }
    void takeOtherCardOut() override { m_otherFat.unmount(); }

    FatCard m_fat;
    FatCard m_otherFat;
};

class FuseCardsOfAKindPulledTest : public FuseCardsOfAKindTest
{};
class FuseCardsOfAKindKilledTest : public FuseCardsOfAKindTest
{};

TEST_P(FuseCardsOfAKindPulledTest, ThenAnExportOnAnotherCardLeavesEachItsOwn)
{
    cutAtEveryStep(Cut::Pull);
}

TEST_P(FuseCardsOfAKindKilledTest, ThenAnExportOnAnotherCardLeavesEachItsOwn)
{
    cutAtEveryStep(Cut::Kill);
}

class OverlayCardsOfAKindTest : public OtherCardOfTheKindTest
{
protected:
    QString putCardsIn() override
    {
        for (const QString& why : {m_overlay.make(), m_otherOverlay.make()})
            if (!why.isEmpty())
                return why;
        return m_overlay.putIn(card())
                   ? QString()
                   : QStringLiteral("the overlay card was not mounted: ") + m_overlay.refused();
    }
    void takeCardsOut() override
    {
        m_otherOverlay.pullOut();
        m_overlay.pullOut();
    }
    bool pullCard() override { return m_overlay.pullOut(); }
    bool putCardBack() override { return m_overlay.putIn(card()); }
    bool putOtherCardIn() override { return m_otherOverlay.putIn(card()); }
    void takeOtherCardOut() override { m_otherOverlay.pullOut(); }

    OverlayCard m_overlay;
    OverlayCard m_otherOverlay;
};

TEST_P(OverlayCardsOfAKindTest, PulledThenAnExportOnAnotherCardLeavesEachItsOwn)
{
    cutAtEveryStep(Cut::Pull);
}

TEST_P(OverlayCardsOfAKindTest, KilledThenAnExportOnAnotherCardLeavesEachItsOwn)
{
    cutAtEveryStep(Cut::Kill);
}

// xfs cards, whose statfs id is the slot's device: each is told by the UUID its device carries.
class XfsCardsOfAKindTest : public OtherCardOfTheKindTest
{
protected:
    QString putCardsIn() override
    {
        for (const QString& why : {m_xfs.make(m_images.filePath(QStringLiteral("xfs.img"))),
                                   m_otherXfs.make(m_images.filePath(QStringLiteral("other.img")))})
            if (!why.isEmpty())
                return why;
        return m_xfs.putIn(card()) ? QString() : QStringLiteral("the xfs card was not mounted");
    }
    void takeCardsOut() override
    {
        m_xfs.takeOut();
        m_otherXfs.takeOut();
    }
    bool pullCard() override { return m_xfs.pullOut(); }
    bool putCardBack() override { return m_xfs.putIn(card()); }
    bool putOtherCardIn() override { return m_otherXfs.putIn(card()); }
    void takeOtherCardOut() override { m_otherXfs.takeOut(); }

    // A note written there names its card by the UUID of its volume.
    void expectTheNotes(const std::string& where) override
    {
        static const QRegularExpression volume(
            QStringLiteral(R"("volume":"58465342:[0-9a-f]{32}")"));
        QFile notes(platform::programFolder() + QStringLiteral("/staging.lst"));
        if (notes.open(QIODevice::ReadOnly)) {
            EXPECT_TRUE(QString::fromUtf8(notes.readAll()).contains(volume)) << where;
        }
    }

    // xfs takes no smaller file system.
    Ext4Card m_xfs{"xfs", "320M"};
    Ext4Card m_otherXfs{"xfs", "320M"};
};

TEST_P(XfsCardsOfAKindTest, PulledThenAnExportOnAnotherCardLeavesEachItsOwn)
{
    cutAtEveryStep(Cut::Pull);
}

TEST_P(XfsCardsOfAKindTest, KilledThenAnExportOnAnotherCardLeavesEachItsOwn)
{
    cutAtEveryStep(Cut::Kill);
}

// ext4 cards, the notes made to name the type alone.
class TypeOnlyExt4CardsTest : public OtherCardOfTheKindTest
{
protected:
    void forgetTheVolumes() override
    {
        static const QRegularExpression volume(QStringLiteral(R"("volume":"ef53:[0-9a-f]+")"));
        QFile notes(platform::programFolder() + QStringLiteral("/staging.lst"));
        if (!notes.open(QIODevice::ReadOnly))
            return;
        const QString text = QString::fromUtf8(notes.readAll());
        notes.close();
        writeBytes(notes.fileName(),
                   QString(text).replace(volume, QStringLiteral(R"("volume":"ef53:")")).toUtf8());
    }
};

TEST_P(TypeOnlyExt4CardsTest, PulledThenAnExportOnAnotherCardLeavesEachItsOwn)
{
    cutAtEveryStep(Cut::Pull);
}

TEST_P(TypeOnlyExt4CardsTest, KilledThenAnExportOnAnotherCardLeavesEachItsOwn)
{
    cutAtEveryStep(Cut::Kill);
}

constexpr int kEveryMove = 200;

// Each range a suite of its own, so that the tables run side by side, each far inside CTest's
// limit on a busy machine. Save As makes 4 moves, the Shapefile export 30; the last range of each
// reaches to kEveryMove, so that a move added later is still cut.
#define SONDRIX_RANGE(Name, Table, kind, first, last)                                              \
    INSTANTIATE_TEST_SUITE_P(Name, Table, testing::Values(PullRange{kind, first, last}), rangeName)

// One card pulled at each step, or the export killed between a link and its unlink: three moves
// a suite.
#define SONDRIX_STEPS_OF_THE_SHAPEFILE_EXPORT(Card, Table, first)                                  \
    SONDRIX_RANGE(Card##ShapefilesTo2, Table, Export::Shapefiles, first, 2);                       \
    SONDRIX_RANGE(Card##Shapefiles3To5, Table, Export::Shapefiles, 3, 5);                          \
    SONDRIX_RANGE(Card##Shapefiles6To8, Table, Export::Shapefiles, 6, 8);                          \
    SONDRIX_RANGE(Card##Shapefiles9To11, Table, Export::Shapefiles, 9, 11);                        \
    SONDRIX_RANGE(Card##Shapefiles12To14, Table, Export::Shapefiles, 12, 14);                      \
    SONDRIX_RANGE(Card##Shapefiles15To17, Table, Export::Shapefiles, 15, 17);                      \
    SONDRIX_RANGE(Card##Shapefiles18To20, Table, Export::Shapefiles, 18, 20);                      \
    SONDRIX_RANGE(Card##Shapefiles21To23, Table, Export::Shapefiles, 21, 23);                      \
    SONDRIX_RANGE(Card##Shapefiles24To26, Table, Export::Shapefiles, 24, 26);                      \
    SONDRIX_RANGE(Card##Shapefiles27On, Table, Export::Shapefiles, 27, kEveryMove)

SONDRIX_RANGE(Ext4SaveAsTo1, CardPulledAtEachMoveTest, Export::SaveAs, Pull::kCopying, 1);
SONDRIX_RANGE(Ext4SaveAs2On, CardPulledAtEachMoveTest, Export::SaveAs, 2, kEveryMove);
SONDRIX_STEPS_OF_THE_SHAPEFILE_EXPORT(Ext4, CardPulledAtEachMoveTest, Pull::kCopying);
SONDRIX_STEPS_OF_THE_SHAPEFILE_EXPORT(Fat, FatCardPulledAtEachMoveTest, Pull::kCopying);
SONDRIX_RANGE(Ext4SaveAs, MoveKilledBetweenItsLinkAndItsUnlinkTest, Export::SaveAs, 1, kEveryMove);
SONDRIX_STEPS_OF_THE_SHAPEFILE_EXPORT(Ext4, MoveKilledBetweenItsLinkAndItsUnlinkTest, 1);

// Two cards of a kind: each move is cut twice (pulled, killed) and each cut is followed by an
// export on the other card and three starts, so a suite takes two moves.
#define SONDRIX_CUTS_OF_SAVE_AS(Card, Table)                                                       \
    SONDRIX_RANGE(Card##SaveAsTo1, Table, Export::SaveAs, Pull::kCopying, 1);                      \
    SONDRIX_RANGE(Card##SaveAs2To3, Table, Export::SaveAs, 2, 3);                                  \
    SONDRIX_RANGE(Card##SaveAs4On, Table, Export::SaveAs, 4, kEveryMove)
#define SONDRIX_CUTS_OF_THE_SHAPEFILE_EXPORT(Card, Table)                                          \
    SONDRIX_RANGE(Card##ShapefilesTo1, Table, Export::Shapefiles, Pull::kCopying, 1);              \
    SONDRIX_RANGE(Card##Shapefiles2To3, Table, Export::Shapefiles, 2, 3);                          \
    SONDRIX_RANGE(Card##Shapefiles4To5, Table, Export::Shapefiles, 4, 5);                          \
    SONDRIX_RANGE(Card##Shapefiles6To7, Table, Export::Shapefiles, 6, 7);                          \
    SONDRIX_RANGE(Card##Shapefiles8To9, Table, Export::Shapefiles, 8, 9);                          \
    SONDRIX_RANGE(Card##Shapefiles10To11, Table, Export::Shapefiles, 10, 11);                      \
    SONDRIX_RANGE(Card##Shapefiles12To13, Table, Export::Shapefiles, 12, 13);                      \
    SONDRIX_RANGE(Card##Shapefiles14To15, Table, Export::Shapefiles, 14, 15);                      \
    SONDRIX_RANGE(Card##Shapefiles16To17, Table, Export::Shapefiles, 16, 17);                      \
    SONDRIX_RANGE(Card##Shapefiles18To19, Table, Export::Shapefiles, 18, 19);                      \
    SONDRIX_RANGE(Card##Shapefiles20To21, Table, Export::Shapefiles, 20, 21);                      \
    SONDRIX_RANGE(Card##Shapefiles22To23, Table, Export::Shapefiles, 22, 23);                      \
    SONDRIX_RANGE(Card##Shapefiles24To25, Table, Export::Shapefiles, 24, 25);                      \
    SONDRIX_RANGE(Card##Shapefiles26To27, Table, Export::Shapefiles, 26, 27);                      \
    SONDRIX_RANGE(Card##Shapefiles28To29, Table, Export::Shapefiles, 28, 29);                      \
    SONDRIX_RANGE(Card##Shapefiles30On, Table, Export::Shapefiles, 30, kEveryMove)

// One step of the Shapefile export a suite, from its first move.
#define SONDRIX_STEP(Card, Table, n)                                                               \
    SONDRIX_RANGE(Card##Shapefiles##n, Table, Export::Shapefiles, n, n)
#define SONDRIX_EACH_MOVE_OF_THE_SHAPEFILE_EXPORT(Card, Table)                                     \
    SONDRIX_STEP(Card, Table, 1);                                                                  \
    SONDRIX_STEP(Card, Table, 2);                                                                  \
    SONDRIX_STEP(Card, Table, 3);                                                                  \
    SONDRIX_STEP(Card, Table, 4);                                                                  \
    SONDRIX_STEP(Card, Table, 5);                                                                  \
    SONDRIX_STEP(Card, Table, 6);                                                                  \
    SONDRIX_STEP(Card, Table, 7);                                                                  \
    SONDRIX_STEP(Card, Table, 8);                                                                  \
    SONDRIX_STEP(Card, Table, 9);                                                                  \
    SONDRIX_STEP(Card, Table, 10);                                                                 \
    SONDRIX_STEP(Card, Table, 11);                                                                 \
    SONDRIX_STEP(Card, Table, 12);                                                                 \
    SONDRIX_STEP(Card, Table, 13);                                                                 \
    SONDRIX_STEP(Card, Table, 14);                                                                 \
    SONDRIX_STEP(Card, Table, 15);                                                                 \
    SONDRIX_STEP(Card, Table, 16);                                                                 \
    SONDRIX_STEP(Card, Table, 17);                                                                 \
    SONDRIX_STEP(Card, Table, 18);                                                                 \
    SONDRIX_STEP(Card, Table, 19);                                                                 \
    SONDRIX_STEP(Card, Table, 20);                                                                 \
    SONDRIX_STEP(Card, Table, 21);                                                                 \
    SONDRIX_STEP(Card, Table, 22);                                                                 \
    SONDRIX_STEP(Card, Table, 23);                                                                 \
    SONDRIX_STEP(Card, Table, 24);                                                                 \
    SONDRIX_STEP(Card, Table, 25);                                                                 \
    SONDRIX_STEP(Card, Table, 26);                                                                 \
    SONDRIX_STEP(Card, Table, 27);                                                                 \
    SONDRIX_STEP(Card, Table, 28);                                                                 \
    SONDRIX_STEP(Card, Table, 29);                                                                 \
    SONDRIX_RANGE(Card##Shapefiles30On, Table, Export::Shapefiles, 30, kEveryMove)

SONDRIX_RANGE(FuseShapefilesCopying, FuseCardsOfAKindPulledTest, Export::Shapefiles, Pull::kCopying,
              Pull::kCopying);
SONDRIX_RANGE(FuseShapefilesFlushing, FuseCardsOfAKindPulledTest, Export::Shapefiles,
              Pull::kFlushing, Pull::kFlushing);
SONDRIX_EACH_MOVE_OF_THE_SHAPEFILE_EXPORT(Fuse, FuseCardsOfAKindPulledTest);
SONDRIX_EACH_MOVE_OF_THE_SHAPEFILE_EXPORT(Fuse, FuseCardsOfAKindKilledTest);
SONDRIX_CUTS_OF_SAVE_AS(Overlay, OverlayCardsOfAKindTest);
SONDRIX_CUTS_OF_THE_SHAPEFILE_EXPORT(Overlay, OverlayCardsOfAKindTest);
SONDRIX_CUTS_OF_SAVE_AS(Xfs, XfsCardsOfAKindTest);
SONDRIX_CUTS_OF_THE_SHAPEFILE_EXPORT(Xfs, XfsCardsOfAKindTest);
SONDRIX_CUTS_OF_SAVE_AS(Ext4, TypeOnlyExt4CardsTest);
SONDRIX_CUTS_OF_THE_SHAPEFILE_EXPORT(Ext4, TypeOnlyExt4CardsTest);

INSTANTIATE_TEST_SUITE_P(SmallScreen, PulledCardExportTest, testing::Values(QSize(240, 320)),
                         screenName);
INSTANTIATE_TEST_SUITE_P(LargeScreen, PulledFatCardExportTest, testing::Values(QSize(480, 640)),
                         screenName);

} // namespace

} // namespace PulledCardExportTest_cpp
