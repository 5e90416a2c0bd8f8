// The recording pages with their project on a small storage card: too little room to start, a
// card filling while a line runs, and the card pulled while a line runs. And the device's own
// store filling while a line of a project kept there runs and the barometer records.

#include "app/collect/CPLnRecorderFrm.h"
#include "app/collect/CPPgRecorderFrm.h"
#include "app/collect/CPPtRecorderFrm.h"
#include "app/shell/PageRegistry.h"
#include "barometer/Barometer.h"
#include "framework/core/CPAppSettings.h"
#include "framework/mapview/record/CPLineRecorder.h"
#include "platform/DevicePaths.h"
#include "platform/DiskSpace.h"
#include "tests/app/collect/CollectPages.h"
#include "tests/support/SmallCard.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QProcess>
#include <QPushButton>
#include <QStorageInfo>
#include <QTemporaryDir>
#include <QTimer>

#include <gtest/gtest.h>

namespace sondrix::test::FullCardTest_cpp {
namespace {

constexpr qint64 kMiB = 1024 * 1024;

// The card's user-data folder lies on the small card; unmounted after the pages are gone.
class CardMount
{
public:
    ~CardMount()
    {
        if (!m_folder.isEmpty())
            QProcess::execute(QStringLiteral("umount"), {QStringLiteral("-l"), m_folder});
    }
    // Binds the small card onto the user-data folder of the card under the device root.
    void bind(const QString& root)
    {
        const QString folder = root + QStringLiteral("/Storage Card/Tervalink");
        QDir().mkpath(folder);
        if (QProcess::execute(QStringLiteral("mount"),
                              {QStringLiteral("--bind"), smallCardPath(), folder}) == 0)
            m_folder = folder;
    }
    bool bound() const { return !m_folder.isEmpty(); }
    QString folder() const { return m_folder; }

private:
    QString m_folder;
};

QList<WalkFix> walk(double lat, int count)
{
    QList<WalkFix> fixes = straightWalk(lat, 114.3, count, 3e-4);
    for (int i = 0; i < fixes.size(); ++i)
        fixes[i].altitude = 40 + i;
    return fixes;
}

// The pages over a device whose current project lies on the small card (or in the device's
// own store), lines recorded by distance, the shell's answer to a full store connected.
class CardPages
{
public:
    explicit CardPages(bool onCard = true)
        : pages(QSize(240, 320), nullptr, [this, onCard](const QString& root) {
              if (onCard)
                  mount.bind(root);
          })
    {
        PageRegistry::ConnectRecordController();
        pages.doc().SetNoEnoughtSpaceCallFun(&PageRegistry::OnNoEnoughSpace);
        CPAppSettings& settings = pages.doc().GetSettings();
        settings.SetGisLineMode(GisModeDistance);
        settings.SetGisDisPara(10);
        project = onCard ? pages.ctrl().CreateProject(QStringLiteral("OnCard"), QString(), {}, true)
                         : &pages.project();
    }
    ~CardPages()
    {
        pages.doc().SetNoEnoughtSpaceCallFun(nullptr);
        PageRegistry::SetRecordingQuery(nullptr);
    }

    // Page 104 shown and its line started on a fix, then the vertices fed; the page.
    CPLnRecorderFrm* startLine(int vertices)
    {
        if (pages.feedWalk(walk(30.5, 1)) != 1)
            return nullptr;
        pages.open(104);
        auto* page = pages.page<CPLnRecorderFrm>(104);
        if (!page)
            return nullptr;
        CollectPages::tap(page->startButton());
        if (!page->IsCollecting() || pages.feedWalk(walk(30.6, vertices)) != vertices)
            return nullptr;
        return page;
    }

    CardMount mount; // first: outlives the pages
    CollectPages pages;
    CPProject* project = nullptr;
};

// Fills the card until about that many bytes stay free.
bool fillCardLeaving(const QString& folder, qint64 leave)
{
    QFile filler(folder + QStringLiteral("/filler.bin"));
    if (!filler.open(QIODevice::WriteOnly))
        return false;
    const QByteArray block(64 * 1024, 'f');
    while (QStorageInfo(folder).bytesAvailable() > leave + block.size()) {
        if (filler.write(block) != block.size())
            return false;
        filler.flush();
    }
    return true;
}

TEST(FullCardTest, StartBelowFiveMebibytesShowsTheMessage)
{
    SONDRIX_RUN_ON_SMALL_CARD(4 * kMiB);
    CardPages card;
    ASSERT_TRUE(card.mount.bound()) << "the small card cannot be bound onto the device's card";
    ASSERT_NE(card.project, nullptr);
    ASSERT_TRUE(card.project->GetIsStoredInSd());
    CollectPages& pages = card.pages;
    ASSERT_EQ(pages.feedWalk(walk(30.5, 1)), 1);
    for (int id : {103, 104, 105}) {
        SCOPED_TRACE(id);
        pages.open(id);
        auto* page = pages.page<CPRecorderPage>(id);
        ASSERT_NE(page, nullptr);
        pages.harness().answerNextBox(QStringLiteral("OK"));
        CollectPages::tap(page->startButton());
        ASSERT_TRUE(pages.harness().boxAnswered());
        EXPECT_EQ(pages.harness().seenBox().text, QStringLiteral("Sd Card no enough space!"));
        EXPECT_FALSE(page->IsCollecting());
    }
}

// The store that fills while a line runs.
enum class FullStore
{
    Card,
    Machine // with the barometer recording
};

class FillingStoreTest : public testing::TestWithParam<FullStore>
{};

TEST_P(FillingStoreTest, PausesTheLineSaysSoAndKeepsItsVertices)
{
    const bool onCard = GetParam() == FullStore::Card;
    if (onCard)
        SONDRIX_RUN_ON_SMALL_CARD(16 * kMiB);
    if (!hasTool(QStringLiteral("sqlite3")))
        GTEST_SKIP() << "sqlite3 missing (scripts/install-deps installs it)";
    CardPages card(onCard);
    ASSERT_TRUE(!onCard || card.mount.bound())
        << "the small card cannot be bound onto the device's card";
    ASSERT_NE(card.project, nullptr);
    ASSERT_EQ(card.project->GetIsStoredInSd(), onCard);
    CollectPages& pages = card.pages;
    CPDocument& doc = pages.doc();
    CPLnRecorderFrm* page = card.startLine(6);
    ASSERT_NE(page, nullptr);
    const int id = pages.ctrl().GetLineRecorder()->GetLine().m_id;
    const QString shown = page->countText()->text();
    EXPECT_EQ(shown, QStringLiteral("6"));

    QString expected;
    if (onCard) {
        ASSERT_TRUE(fillCardLeaving(card.mount.folder(), kMiB));
        expected = QStringLiteral("SdCard has not enough space!\n"
                                  "Recording paused; what was collected is kept.");
    } else {
        Barometer_SetIsSaveData(1);
        doc.GetSettings().SetAutoRecord(true);
        ASSERT_NE(Barometer_GetGatherState(), 0);
        const QString projects = platform::resolvePath(doc.GetSettings().GetPrjDbNdPath());
        pages.harness().root().writeFile("devices/" + platform::freeSpaceOverrideFile(),
                                         (projects + QStringLiteral("\t1048576\n")).toUtf8());
        expected = QStringLiteral("Machine has not enough space!\n"
                                  "Recording paused; what was collected is kept.\n"
                                  "Barometer recording switched off.");
    }
    doc.OnStoreSpaceTimer();
    EXPECT_FALSE(page->IsCollecting()) << "the free-space check paused the line";
    const QLabel* notice = pages.harness().frame().LaterLabel();
    ASSERT_NE(notice, nullptr) << "nothing shown";
    EXPECT_TRUE(notice->isVisible());
    EXPECT_EQ(notice->text(), expected);
    if (!onCard) {
        EXPECT_EQ(Barometer_GetGatherState(), 0);
        EXPECT_TRUE(readFile(platform::programFolder() + QStringLiteral("/app.ini"))
                        .contains("AutoRecord=false"));
    }
    EXPECT_EQ(pages.feedWalk(walk(30.7, 3)), 3);
    EXPECT_EQ(page->countText()->text(), shown) << "paused: no vertex taken";
    EXPECT_EQ(pages.sqlite(QStringLiteral("select STATE from Gis_Data where ID = %1;").arg(id)),
              QStringList{QStringLiteral("1")});
    EXPECT_EQ(pages.storedGeometry(id).size(), 6) << "every vertex written before is kept";
    EXPECT_EQ(pages.sqlite(QStringLiteral("pragma integrity_check;")),
              QStringList{QStringLiteral("ok")});
}

INSTANTIATE_TEST_SUITE_P(FullCardTest, FillingStoreTest,
                         testing::Values(FullStore::Card, FullStore::Machine),
                         [](const testing::TestParamInfo<FullStore>& info) {
                             return info.param == FullStore::Card ? "Card" : "Machine";
                         });

// Both stores short while a line of a project on the card runs and the barometer records: the
// message joins "Machine", " and SdCard " and " has not enough space!" (two blanks before "has").
TEST(FullCardTest, BothStoresFullNameTheMachineAndTheCard)
{
    CardPages card; // the card's folder, its room told by the device's override file
    ASSERT_NE(card.project, nullptr);
    ASSERT_TRUE(card.project->GetIsStoredInSd());
    CollectPages& pages = card.pages;
    CPDocument& doc = pages.doc();
    ASSERT_NE(card.startLine(6), nullptr);
    Barometer_SetIsSaveData(1);
    doc.GetSettings().SetAutoRecord(true);
    ASSERT_NE(Barometer_GetGatherState(), 0);
    const CPAppSettings& settings = doc.GetSettings();
    const QString folders[] = {platform::resolvePath(settings.GetPrjDbSdPath()),
                               platform::resolvePath(settings.GetPrjDbNdPath())};
    QByteArray overrides;
    for (const QString& folder : folders)
        overrides += (folder + QStringLiteral("\t1048576\n")).toUtf8();
    pages.harness().root().writeFile("devices/" + platform::freeSpaceOverrideFile(), overrides);

    doc.OnStoreSpaceTimer();
    const QLabel* notice = pages.harness().frame().LaterLabel();
    ASSERT_NE(notice, nullptr) << "nothing shown";
    EXPECT_EQ(notice->text(), QStringLiteral("Machine and SdCard  has not enough space!\n"
                                             "Recording paused; what was collected is kept.\n"
                                             "Barometer recording switched off."));
    EXPECT_EQ(Barometer_GetGatherState(), 0);
}

TEST(FullCardTest, PulledCardEndsTheProgramAndTheLineComesBackPaused)
{
    SONDRIX_RUN_ON_SMALL_CARD(16 * kMiB);
    if (!hasTool(QStringLiteral("sqlite3")))
        GTEST_SKIP() << "sqlite3 missing (scripts/install-deps installs it)";
    QTemporaryDir kept;
    int id = 0;
    const int written = CPVertexRecorder::kBlockSize;
    {
        CardPages card;
        ASSERT_TRUE(card.mount.bound()) << "the small card cannot be bound onto the device's card";
        ASSERT_NE(card.project, nullptr);
        CollectPages& pages = card.pages;
        ASSERT_NE(card.startLine(60), nullptr);
        id = pages.ctrl().GetLineRecorder()->GetLine().m_id;
        ASSERT_GT(id, 0);
        // Vertices reach the card in whole blocks; the rest of a block is lost with the card.
        ASSERT_EQ(pages.storedGeometry(id).size(), written);

        const QString root = pages.harness().root().path();
        const QString inSlot = root + QStringLiteral("/Storage Card");
        const QString pulled = root + QStringLiteral("/Pulled Card");
        pages.harness().answerNextBox(QStringLiteral("OK"));
        QTimer::singleShot(100, [&] { ASSERT_TRUE(QDir().rename(inSlot, pulled)); });
        QTimer guard; // ends the loop if the card is never missed
        guard.setSingleShot(true);
        QObject::connect(&guard, &QTimer::timeout, [] { QCoreApplication::exit(99); });
        guard.start(10000);
        EXPECT_EQ(QApplication::exec(), 0);
        ASSERT_TRUE(pages.harness().boxAnswered());
        EXPECT_EQ(pages.harness().seenBox().text,
                  QStringLiteral("Sd Card has been pulled out,application will exit!"));

        ASSERT_TRUE(QDir().rename(pulled, inSlot)); // the card back
        const QString database = card.project->GetDbFullPath();
        EXPECT_EQ(QString::fromUtf8(runTool(QStringLiteral("sqlite3"),
                                            {database, QStringLiteral("pragma integrity_check;")}))
                      .trimmed(),
                  QStringLiteral("ok"));
        copyTree(root, kept.path());
    }
    // A new start on the same device: its settings name the project on the card.
    CollectPages again(QSize(240, 320), nullptr, [&kept](const QString& root) {
        const QString settings = QStringLiteral("/Program Files/app/app.ini");
        QFile::remove(root + settings);
        copyTree(kept.path(), root);
    });
    ASSERT_TRUE(again.project().GetIsStoredInSd());
    EXPECT_EQ(again.sqlite(QStringLiteral("pragma integrity_check;")),
              QStringList{QStringLiteral("ok")});
    again.open(104);
    auto* page = again.page<CPLnRecorderFrm>(104);
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(again.ctrl().GetLineRecorder()->GetLine().m_id, id);
    EXPECT_FALSE(page->IsCollecting());
    EXPECT_TRUE(page->saveButton()->isEnabled()) << "paused, not idle";
    EXPECT_EQ(page->countText()->text(), QString::number(written));
    EXPECT_EQ(again.storedGeometry(id).size(), written);
}

} // namespace
} // namespace sondrix::test::FullCardTest_cpp
