// The card pulled out under an export from the current project page, over an older export: "Save
// As" while it copies a photo, the Shapefile export while it writes its layers; a card folder
// emptied at once, and a FAT card taken out by a lazy unmount. The user is told
// why in the session's language; the hidden folder the export left on the card stays noted while
// the card is out, and the first start with the card back removes it and says so in the log,
// leaving the older export as it was.

#include "app/projects/CPCurProSetFrm.h"
#include "framework/core/CPDocument.h"
#include "platform/DevicePaths.h"
#include "projectdb/CPProject.h"
#include "projectdb/CPProjectMgr.h"
#include "tests/app/projects/ProjectPagesFixture.h"
#include "tests/projectdb/FatCard.h"
#include "tests/support/CardFiles.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <atomic>
#include <functional>
#include <thread>

#include <cstdio>

#include <fcntl.h>
#include <poll.h>
#include <sys/eventfd.h>
#include <sys/fanotify.h>
#include <unistd.h>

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

INSTANTIATE_TEST_SUITE_P(SmallScreen, PulledCardExportTest, testing::Values(QSize(240, 320)),
                         screenName);
INSTANTIATE_TEST_SUITE_P(LargeScreen, PulledFatCardExportTest, testing::Values(QSize(480, 640)),
                         screenName);

} // namespace

} // namespace PulledCardExportTest_cpp
