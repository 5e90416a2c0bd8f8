// The shapefile export from the current project page and the project list, with its progress
// box: counts, cancel, failures, input during the export, what a killed export left, and links
// where the export goes.

#include "app/collect/CPfrmProperty.h"
#include "app/projects/CPCurProSetFrm.h"
#include "app/projects/CPPointDataFrm.h"
#include "app/projects/CPProjectListFrm.h"
#include "featurelib/AttributeMenu.h"
#include "featurelib/FeatureStyles.h"
#include "featurelib/TreeNode.h"
#include "framework/core/CPDocument.h"
#include "framework/core/CPMainFrame.h"
#include "framework/mapview/record/CPGisRecordCtrl.h"
#include "framework/widgets/CPMyLineEdit.h"
#include "framework/widgets/CPProgressDialog.h"
#include "framework/widgets/CPfrmPopupMenu.h"
#include "framework/widgets/KeyBoardTypes.h"
#include "platform/DevicePaths.h"
#include "platform/Text.h"
#include "projectdb/CPGpsPoint.h"
#include "projectdb/CPGpsPolygon.h"
#include "projectdb/CPProject.h"
#include "projectdb/CPProjectMgr.h"
#include "tests/app/projects/ProjectPagesFixture.h"
#include "tests/framework/widgets/input/HandInput.h"
#include "tests/support/CardFiles.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMap>
#include <QPointer>
#include <QProgressBar>
#include <QPushButton>
#include <QRegularExpression>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QTreeWidget>

#include <limits>

namespace ShpExportTest_cpp {

using namespace sondrix::test;

namespace {

constexpr int kPoints = 120;

// The feature count ogrinfo reads in one shapefile.
int fileFeatureCount(const QString& file)
{
    const QString info =
        runTool(QStringLiteral("ogrinfo"), {QStringLiteral("-al"), QStringLiteral("-so"), file});
    const QRegularExpressionMatch m =
        QRegularExpression(QStringLiteral("Feature Count: (\\d+)")).match(info);
    EXPECT_TRUE(m.hasMatch()) << info.toStdString();
    return m.captured(1).toInt();
}

// An earlier version noted the bare target in the program's folder while it exported.
void notedByAnEarlierVersion(const QString& target)
{
    QDir().mkpath(platform::programFolder());
    QFile noted(platform::programFolder() + QStringLiteral("/staging.lst"));
    ASSERT_TRUE(noted.open(QIODevice::Append));
    noted.write(target.toUtf8() + '\n');
}

// What an export of an earlier version killed while it wrote its layers leaves beside the
// target.
void killedWhileStaging(const QString& target, const QString& suffix)
{
    notedByAnEarlierVersion(target);
    const QFileInfo info(target);
    writeBytes(info.path() + QStringLiteral("/.") + info.fileName() + QStringLiteral(".part-") +
                   suffix + QStringLiteral("/Lib/half.dbf"),
               QByteArray(100, 'h'));
}

// What an export of an earlier version killed inside its commit leaves: the first half of the
// target's files set aside under their paths with new ones in their place, the rest still staged
// beside it.
void killedInsideCommit(const QString& target, const QString& suffix)
{
    notedByAnEarlierVersion(target);
    const QFileInfo info(target);
    const QString beside = info.path() + QStringLiteral("/.") + info.fileName();
    const QString staged = beside + QStringLiteral(".part-") + suffix;
    const QString setAside = beside + QStringLiteral(".old-") + suffix;
    const QStringList files = hashFiles(target).keys();
    ASSERT_GE(files.size(), 2);
    for (int i = 0; i < files.size(); ++i) {
        const QString relative = files[i];
        const QByteArray fresh = "new " + relative.toUtf8();
        if (i < files.size() / 2) {
            QDir().mkpath(QFileInfo(setAside + '/' + relative).path());
            ASSERT_TRUE(QDir().rename(target + '/' + relative, setAside + '/' + relative));
            writeBytes(target + '/' + relative, fresh);
        } else {
            writeBytes(staged + '/' + relative, fresh);
        }
    }
}

int featureCount(const QString& folder)
{
    int total = 0;
    QDirIterator it(folder, {QStringLiteral("*.shp")}, QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext())
        total += fileFeatureCount(it.next());
    return total;
}

// Counts the passes over pending events from the start of an export to its first rate report:
// each pass takes one link of a chain of posted calls, and the link it takes posts the next.
class CatchUpCounter : public QObject
{
public:
    explicit CatchUpCounter(CPProgressListenerForm* page)
    {
        connect(page, &CPProgressListenerForm::SaveKzxStart, this,
                [this](const char*) { postLink(); });
        connect(page, &CPProgressListenerForm::sendSaveRate, this, [this](int) { m_rated = true; });
    }
    int passes() const { return m_passes; }

private:
    static constexpr int kMostPasses = 10;

    void postLink()
    {
        QMetaObject::invokeMethod(
            this,
            [this] {
                if (m_rated || m_passes == kMostPasses)
                    return;
                ++m_passes;
                postLink();
            },
            Qt::QueuedConnection);
    }

    int m_passes = 0;
    bool m_rated = false;
};

class ShpExportTest : public ProjectPagesTest
{
protected:
    void exportFromCurrent(CPCurProSetFrm* page) { chooseFromMenu(page, 2); }
    // Project "A" with three points, exported once into the card's "out" folder through the
    // current project page, which it returns; null when that export did not pass.
    CPCurProSetFrm* exportedOnce(CPProject** project = nullptr)
    {
        CPProject* made = makeProject(QStringLiteral("A"), 3);
        if (project != nullptr)
            *project = made;
        QDir().mkpath(cardFolder("out"));
        auto* page = openAs<CPCurProSetFrm>(186);
        if (page == nullptr)
            return nullptr;
        user().files.append({cardFolder("out"), QString()});
        exportFromCurrent(page);
        if (!user().boxes.isEmpty()) {
            ADD_FAILURE() << user().boxes.join('|').toStdString();
            return nullptr;
        }
        return page;
    }
    // Runs action as a user would act on the first rate shown: once the box has taken it.
    template <class Page>
    void onFirstRate(Page* page, std::function<void()> action)
    {
        auto fired = std::make_shared<bool>(false);
        QObject::connect(page, &CPProgressListenerForm::sendSaveRate, page,
                         [page, fired, action](int) {
                             if (*fired)
                                 return;
                             *fired = true;
                             QMetaObject::invokeMethod(page, action, Qt::QueuedConnection);
                         });
    }
    QPushButton* boxButton(CPProgressListenerForm* page)
    {
        return page->progressBox() ? page->progressBox()->findChild<QPushButton*>() : nullptr;
    }
};

// The cases in suites of their own, so that they run side by side: cancel, failures, refusals,
// and what killed exports left.
class ShpExportCancelTest : public ShpExportTest
{};
class ShpExportFailureTest : public ShpExportTest
{};
class ShpExportRefusalTest : public ShpExportTest
{};
class ShpExportAfterAKillTest : public ShpExportTest
{};
class ShpExportHandwritingTest : public ShpExportTest
{
protected:
    // The point P0 of a new project "Hand" opened on its data page in a Chinese session, its name
    // tapped so that the input page shows the handwriting keyboard.
    struct NameByHand
    {
        QString db;
        QString id;
        CPPointDataFrm* data = nullptr;
        CPMyLineEdit* name = nullptr;
        CPInputDialog* input = nullptr;
        QHandFrame* hand = nullptr;
    };

    // Point P0 of a new project "Hand" on its data page, its name tapped and the input page
    // switched to handwriting with the trained dictionary.
    void openNameByHand(NameByHand& opened)
    {
        ASSERT_TRUE(QFile::exists(QHandFrame::DictionaryPath()))
            << qPrintable(QHandFrame::DictionaryPath());
        harness().registerPage(190, factoryOf(190));
        harness().document().GetSettings().SetLanguage(0);
        CPProject* project = makeProject(QStringLiteral("Hand"), 1);
        ASSERT_NE(project, nullptr);
        opened.db = project->GetDirPath() + "/Hand.kzx2";
        opened.id = sqlite(opened.db, "select ID from Gis_Data where NAME = 'P0'");
        ASSERT_FALSE(opened.id.isEmpty());
        CPDataListWords::m_iListMode = CPDataListWords::ProjectObjects;
        CPDataListWords::m_iSelDataId = opened.id.toInt();
        opened.data = openAs<CPPointDataFrm>(190);
        ASSERT_NE(opened.data, nullptr);
        opened.name = opened.data->nameEdit();
        opened.name->setFocus(Qt::MouseFocusReason);
        QTest::mouseClick(opened.name, Qt::LeftButton, {}, QPoint(5, 5));
        opened.input = frame().GetMyKeyBoard();
        ASSERT_TRUE(opened.input->isVisible()) << "a tap on the name opens the input page";
        opened.hand = chooseHandInput(opened.input);
        ASSERT_NE(opened.hand, nullptr);
    }
};

TEST_P(ShpExportTest, CountsMatchTheStoredObjects)
{
    ASSERT_TRUE(toolPresent("ogrinfo")) << "ogrinfo is installed by scripts/install-deps";
    CPProject* project = makeProject(QStringLiteral("A"), kPoints);
    QDir().mkpath(cardFolder("out"));
    auto* page = openAs<CPCurProSetFrm>(186);
    ASSERT_NE(page, nullptr);
    bool centred = false;
    int lastRate = -1;
    auto check = [&](int rate) {
        if (rate < 50 || centred || !page->progressBox())
            return;
        CPProgressDialog* box = page->progressBox();
        // Centred across the screen, and wholly over the page it covers.
        const QPoint centre = box->mapTo(&frame(), box->rect().center());
        const QRect onFrame(box->mapTo(&frame(), QPoint(0, 0)), box->size());
        centred = qAbs(centre.x() - frame().width() / 2) <= 2 && frame().rect().contains(onFrame) &&
                  box->isVisible();
        EXPECT_EQ(box->findChild<QProgressBar*>()->value(), rate);
        harness().savePng(frame().grab().toImage(),
                          QStringLiteral("shp-progress-%1").arg(GetParam().width()));
    };
    // Looked at once the box has drawn the rate, as the user sees it.
    QObject::connect(page, &CPProgressListenerForm::sendSaveRate, page, [&, page](int rate) {
        lastRate = rate;
        QMetaObject::invokeMethod(
            page, [&check, rate] { check(rate); }, Qt::QueuedConnection);
    });
    user().files.append({cardFolder("out"), QString()});
    exportFromCurrent(page);
    EXPECT_TRUE(centred);
    EXPECT_EQ(lastRate, 100);
    EXPECT_TRUE(user().boxes.isEmpty()) << user().boxes.join('|').toStdString();
    EXPECT_EQ(page->GetProgressStatus(), PROGRESS_NONE);
    const QString db = project->GetDirPath() + "/A.kzx2";
    EXPECT_EQ(QString::number(featureCount(cardFolder("out/A"))),
              sqlite(db, "select count(*) from gis_data where STATE = 0"));
}

// Pending events are caught up with before the export starts on the current project page: as
// the box shows, right after it, and once more before the export. The project list catches up
// only as the box shows.
TEST_P(ShpExportTest, OnlyTheCurrentProjectPageCatchesUpBeforeTheExport)
{
    makeProject(QStringLiteral("A"), 3);
    QDir().mkpath(cardFolder("out"));
    QDir().mkpath(cardFolder("list"));
    auto* current = openAs<CPCurProSetFrm>(186);
    ASSERT_NE(current, nullptr);
    {
        const CatchUpCounter counter(current);
        user().files.append({cardFolder("out"), QString()});
        exportFromCurrent(current);
        EXPECT_EQ(counter.passes(), 3);
    }
    auto* list = openAs<CPProjectListFrm>(187);
    ASSERT_NE(list, nullptr);
    const QList<QTreeWidgetItem*> rows = list->tree()->findItems("A", Qt::MatchExactly);
    ASSERT_EQ(rows.size(), 1);
    list->tree()->setCurrentItem(rows.first());
    const CatchUpCounter counter(list);
    user().files.append({cardFolder("list"), QString()});
    QTest::mouseClick(list->menuButton(), Qt::LeftButton);
    emit list->popupMenu()->MenuClicked(1);
    EXPECT_EQ(counter.passes(), 1);
    EXPECT_TRUE(user().boxes.isEmpty()) << user().boxes.join('|').toStdString();
    EXPECT_TRUE(QFileInfo(cardFolder("list/A")).isDir());
    EXPECT_TRUE(QFileInfo(cardFolder("out/A")).isDir());
}

// Objects of each kind in the default types beside the recorders' unfinished ones: every
// shapefile holds the finished objects of its type.
TEST_P(ShpExportTest, EachTypeFileHoldsItsFinishedObjects)
{
    ASSERT_TRUE(toolPresent("ogrinfo")) << "ogrinfo is installed by scripts/install-deps";
    ASSERT_TRUE(toolPresent("sqlite3")) << "sqlite3 is installed by scripts/install-deps";
    CPProject* project = makeProject(QStringLiteral("Kinds"), 4);
    ASSERT_NE(project, nullptr);
    // Lines of two vertices and areas of three in the library's default types.
    const auto fill = [&](CPGpsLine& object, const QString& name, int typeId, int count) {
        object.m_name = name;
        object.m_projectId = project->GetID();
        object.m_libId = 1;
        object.m_featureTypeId = typeId;
        for (int i = 0; i < count; ++i) {
            PositionInfo* pos = PositionInfo::AllocPosInfo();
            new (pos) PositionInfo();
            pos->dLat = 30.1 + name.mid(1).toInt() * 0.01 + (i == 2 ? 0.001 : 0.0);
            pos->dLon = 114.0 + i * 0.001;
            object.m_posList.push_back(pos);
        }
    };
    for (int i = 0; i < 3; ++i) {
        CPGpsLine line;
        fill(line, QStringLiteral("L%1").arg(i), ctrl().GetDefaultLineFeatureID(), 2);
        ASSERT_TRUE(project->InsertLine(line));
    }
    for (int i = 0; i < 2; ++i) {
        CPGpsPolygon area;
        fill(area, QStringLiteral("A%1").arg(i), ctrl().GetDefaultRegionFeatureID(), 3);
        ASSERT_TRUE(project->InsertPolygon(area));
    }
    const QString db = project->GetDirPath() + "/Kinds.kzx2";
    ASSERT_EQ(sqlite(db, "select count(*) from gis_data where STATE = 1"), QStringLiteral("3"))
        << "the recorders' unfinished objects stay out";
    QDir().mkpath(cardFolder("out"));
    auto* page = openAs<CPCurProSetFrm>(186);
    ASSERT_NE(page, nullptr);
    user().files.append({cardFolder("out"), QString()});
    exportFromCurrent(page);
    ASSERT_TRUE(PageHarness::waitFor([&] { return page->GetProgressStatus() == PROGRESS_NONE; }));
    EXPECT_TRUE(user().boxes.isEmpty()) << user().boxes.join('|').toStdString();

    // Type name -> finished objects, from the store and from ogrinfo per file.
    QMap<QString, int> stored;
    const QString rows = sqlite(db, "select hex(t.Name) || ' ' || count(*) from Gis_Data d join "
                                    "Feature_TYPE t on t.ID = d.FEATURE_TYPE_ID where d.STATE = "
                                    "0 group by t.ID");
    for (const QString& row : rows.split(QLatin1Char('\n'), Qt::SkipEmptyParts)) {
        const QStringList parts = row.split(QLatin1Char(' '));
        ASSERT_EQ(parts.size(), 2) << row.toStdString();
        stored.insert(platform::fromGb(QByteArray::fromHex(parts[0].toLatin1())), parts[1].toInt());
    }
    QMap<QString, int> exported;
    QDirIterator it(cardFolder("out/Kinds"), {QStringLiteral("*.shp")}, QDir::Files,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString file = it.next();
        exported.insert(QFileInfo(file).completeBaseName(), fileFeatureCount(file));
    }
    EXPECT_EQ(stored.size(), 3);
    EXPECT_EQ(exported, stored);
}

TEST_P(ShpExportCancelTest, CancelRemovesOnlyTheFolderItCreated)
{
    makeProject(QStringLiteral("a.b"), kPoints);
    QTemporaryDir cwd;
    ASSERT_TRUE(cwd.isValid());
    const QString keptCwd = QDir::currentPath();
    QDir::setCurrent(cwd.path());
    QDir().mkpath(cwd.filePath("a"));
    QDir().mkpath(cardFolder("out"));
    QFile neighbour(cardFolder("out/keep.txt"));
    ASSERT_TRUE(neighbour.open(QIODevice::WriteOnly));
    neighbour.close();

    auto* page = openAs<CPCurProSetFrm>(186);
    ASSERT_NE(page, nullptr);
    bool tapIgnored = false;
    onFirstRate(page, [&] {
        // A tap on the page while the export runs reaches nothing.
        QTest::mouseClick(page->menuButton(), Qt::LeftButton);
        tapIgnored = !page->popupMenu()->isVisible();
        QPushButton* cancel = boxButton(page);
        ASSERT_NE(cancel, nullptr);
        QTest::mouseClick(cancel, Qt::LeftButton);
    });
    user().files.append({cardFolder("out"), QString()});
    exportFromCurrent(page);
    EXPECT_TRUE(tapIgnored);
    EXPECT_FALSE(QFileInfo::exists(cardFolder("out/a.b")));
    EXPECT_TRUE(QFileInfo::exists(cardFolder("out/keep.txt")));
    EXPECT_TRUE(QFileInfo::exists(cwd.filePath("a")));
    ASSERT_NE(page->progressBox(), nullptr);
    EXPECT_EQ(page->progressBox()->findChild<QLabel*>()->text(), QStringLiteral("Canceled"));
    EXPECT_EQ(page->GetProgressStatus(), PROGRESS_NONE);
    QTest::mouseClick(boxButton(page), Qt::LeftButton);
    EXPECT_TRUE(PageHarness::waitFor([&] { return page->progressBox() == nullptr; }));
    QDir::setCurrent(keptCwd);
}

TEST_P(ShpExportCancelTest, CancelKeepsAnExistingTargetFolder)
{
    makeProject(QStringLiteral("A"), kPoints);
    QDir().mkpath(cardFolder("out/A"));
    QFile own(cardFolder("out/A/own.txt"));
    ASSERT_TRUE(own.open(QIODevice::WriteOnly));
    own.write("mine");
    own.close();
    auto* page = openAs<CPCurProSetFrm>(186);
    ASSERT_NE(page, nullptr);
    onFirstRate(page, [&] { QTest::mouseClick(boxButton(page), Qt::LeftButton); });
    user().files.append({cardFolder("out"), QString()});
    user().answers.append(QStringLiteral("OK"));
    exportFromCurrent(page);
    EXPECT_EQ(user().boxes, QStringList{QStringLiteral("Directory Exists, Cover it?")});
    EXPECT_TRUE(QFileInfo::exists(cardFolder("out/A/own.txt")));

    // A second export, the first box still open: each has its own box, and the old one
    // follows nothing of the new export.
    const QPointer<CPProgressDialog> first = page->progressBox();
    ASSERT_FALSE(first.isNull());
    user().files.append({cardFolder("out"), QString()});
    user().answers.append(QStringLiteral("OK"));
    exportFromCurrent(page);
    ASSERT_FALSE(first.isNull());
    EXPECT_EQ(first->findChild<QLabel*>()->text(), QStringLiteral("Canceled"));
    EXPECT_NE(page->progressBox(), first.data());
    EXPECT_EQ(page->GetProgressStatus(), PROGRESS_NONE);
    EXPECT_TRUE(QFileInfo::exists(cardFolder("out/A/own.txt")));
}

TEST_P(ShpExportFailureTest, ProjectListShowsTheFailureOfAMissingProject)
{
    CPProject* gone = makeProject(QStringLiteral("Gone"), 2);
    const QString goneFile = gone->GetDirPath() + "/Gone.kzx2";
    makeProject(QStringLiteral("A"), 2);
    ASSERT_TRUE(QFile::remove(goneFile));
    QDir().mkpath(cardFolder("out"));
    open(186);
    auto* list = openAs<CPProjectListFrm>(187);
    ASSERT_NE(list, nullptr);
    const QList<QTreeWidgetItem*> rows = list->tree()->findItems("Gone", Qt::MatchExactly);
    ASSERT_EQ(rows.size(), 1);
    list->tree()->setCurrentItem(rows.first());
    user().files.append({cardFolder("out"), QString()});
    QTest::mouseClick(list->menuButton(), Qt::LeftButton);
    emit list->popupMenu()->MenuClicked(1);
    ASSERT_NE(list->progressBox(), nullptr);
    EXPECT_EQ(list->progressBox()->findChild<QLabel*>()->text(),
              QStringLiteral("Export Failed!\nThe project database is not open."));
    QTest::mouseClick(boxButton(list), Qt::LeftButton);
    EXPECT_TRUE(PageHarness::waitFor([&] { return list->progressBox() == nullptr; }));
    EXPECT_EQ(ctrl().GetCurrentProject()->GetName(), QStringLiteral("A"));
}

// A layer that cannot be put in place (a folder of its name in the way): the box says which
// and the earlier export is there as it was.
TEST_P(ShpExportFailureTest, AFailedLayerSaysWhichAndChangesNothing)
{
    ASSERT_TRUE(toolPresent("ogrinfo")) << "ogrinfo is installed by scripts/install-deps";
    CPCurProSetFrm* page = exportedOnce();
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(featureCount(cardFolder("out/A")), 3);
    QString layer;
    QDirIterator it(cardFolder("out/A"), {QStringLiteral("*.shp")}, QDir::Files,
                    QDirIterator::Subdirectories);
    while (layer.isEmpty() && it.hasNext())
        layer = QDir(cardFolder("out/A")).relativeFilePath(it.next());
    ASSERT_FALSE(layer.isEmpty());
    ASSERT_TRUE(QFile::remove(cardFolder("out/A/") + layer));
    QDir().mkpath(cardFolder("out/A/") + layer);
    QFile mine(cardFolder("out/A/") + layer + QStringLiteral("/mine.txt"));
    ASSERT_TRUE(mine.open(QIODevice::WriteOnly));
    mine.write("the user's");
    mine.close();
    const FolderHashes before = hashFiles(cardFolder("out/A"));

    user().files.append({cardFolder("out"), QString()});
    user().answers.append(QStringLiteral("OK"));
    exportFromCurrent(page);
    ASSERT_NE(page->progressBox(), nullptr);
    EXPECT_EQ(page->progressBox()->findChild<QLabel*>()->text(),
              QStringLiteral("Export Failed!\n%1: a folder of that name is in the way").arg(layer));
    harness().savePng(frame().grab().toImage(),
                      QStringLiteral("shp-failed-%1").arg(GetParam().width()));
    QTest::mouseClick(boxButton(page), Qt::LeftButton);
    EXPECT_TRUE(PageHarness::waitFor([&] { return page->progressBox() == nullptr; }));
    EXPECT_EQ(hashFiles(cardFolder("out/A")), before);
}

// A project database damaged past its header reads as if it held fewer objects: the export is
// refused with what the integrity check found, and nothing is written.
TEST_P(ShpExportFailureTest, ADamagedProjectIsNotExported)
{
    ASSERT_TRUE(toolPresent("sqlite3")) << "sqlite3 is installed by scripts/install-deps";
    CPProject* project = makeProject(QStringLiteral("A"), kPoints);
    const QString db = project->GetDirPath() + "/A.kzx2";
    sqlite(db, "create table filler(x); with recursive n(i) as (select 1 union all select i + 1 "
               "from n where i < 400) insert into filler select randomblob(200) from n;");
    damagePastHeader(db);
    QDir().mkpath(cardFolder("out"));
    auto* page = openAs<CPCurProSetFrm>(186);
    ASSERT_NE(page, nullptr);
    user().files.append({cardFolder("out"), QString()});
    exportFromCurrent(page);
    ASSERT_EQ(user().boxes.size(), 1);
    EXPECT_TRUE(user().boxes.front().startsWith(
        QStringLiteral("Export Failed! The project database is damaged: ")))
        << user().boxes.front().toStdString();
    EXPECT_EQ(page->progressBox(), nullptr);
    EXPECT_EQ(
        QDir(cardFolder("out")).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
        QStringList());
}

TEST_P(ShpExportFailureTest, AProjectWithNothingToWriteIsNotASuccess)
{
    makeProject(QStringLiteral("Empty"), 0);
    QDir().mkpath(cardFolder("out"));
    auto* page = openAs<CPCurProSetFrm>(186);
    ASSERT_NE(page, nullptr);
    user().files.append({cardFolder("out"), QString()});
    exportFromCurrent(page);
    ASSERT_NE(page->progressBox(), nullptr);
    EXPECT_EQ(page->progressBox()->findChild<QLabel*>()->text(),
              QStringLiteral("Export Failed!\nNothing was written: the project holds no finished "
                             "object with a position."));
    QTest::mouseClick(boxButton(page), Qt::LeftButton);
    EXPECT_TRUE(PageHarness::waitFor([&] { return page->progressBox() == nullptr; }));
    EXPECT_EQ(
        QDir(cardFolder("out")).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
        QStringList());
}

// Killed exports, one while writing and one inside its commit, left their folders beside the
// target: the next export removes them and leaves the target whole.
TEST_P(ShpExportAfterAKillTest, WhatAKilledExportLeftIsGoneAfterTheNext)
{
    ASSERT_TRUE(toolPresent("ogrinfo")) << "ogrinfo is installed by scripts/install-deps";
    CPCurProSetFrm* page = exportedOnce();
    ASSERT_NE(page, nullptr);
    const QStringList exported = hashFiles(cardFolder("out/A")).keys();
    killedWhileStaging(cardFolder("out/A"), QStringLiteral("k1LLed"));
    killedInsideCommit(cardFolder("out/A"), QStringLiteral("Cut042"));
    ASSERT_EQ(hiddenEntries(cardFolder("out")).size(), 3);

    user().files.append({cardFolder("out"), QString()});
    user().answers.append(QStringLiteral("OK"));
    exportFromCurrent(page);
    EXPECT_EQ(user().boxes, QStringList{QStringLiteral("Directory Exists, Cover it?")});
    EXPECT_EQ(hiddenEntries(cardFolder("out")), QStringList());
    EXPECT_EQ(hashFiles(cardFolder("out/A")).keys(), exported);
    EXPECT_EQ(featureCount(cardFolder("out/A")), 3);
    for (const QString& file : exported)
        EXPECT_FALSE(readFile(cardFolder("out/A/") + file).startsWith("new "))
            << file.toStdString();
}

// A commit cut short by a kill: the files it had set aside go back in place of the new ones,
// even when the next export then writes nothing.
TEST_P(ShpExportAfterAKillTest, ACommitCutShortGetsItsOldFilesBack)
{
    CPProject* project = nullptr;
    CPCurProSetFrm* page = exportedOnce(&project);
    ASSERT_NE(page, nullptr);
    const FolderHashes before = hashFiles(cardFolder("out/A"));
    killedInsideCommit(cardFolder("out/A"), QStringLiteral("Cut042"));
    ASSERT_NE(hashFiles(cardFolder("out/A")), before);
    sqlite(project->GetDirPath() + "/A.kzx2", "update Gis_Data set STATE = 1");

    user().files.append({cardFolder("out"), QString()});
    user().answers.append(QStringLiteral("OK"));
    exportFromCurrent(page);
    ASSERT_NE(page->progressBox(), nullptr);
    EXPECT_TRUE(page->progressBox()->findChild<QLabel*>()->text().startsWith(
        QStringLiteral("Export Failed!\nNothing was written")));
    EXPECT_EQ(hashFiles(cardFolder("out/A")), before);
    EXPECT_EQ(hiddenEntries(cardFolder("out")), QStringList());
}

// A link where the export goes, or as the folder chosen, leads out of the device's folders:
// the export is refused with a message and nothing is written there or beside the target.
TEST_P(ShpExportRefusalTest, ALinkWhereTheExportGoesIsRefused)
{
    struct Case
    {
        const char* what;
        QString link; // made to point outside
        QStringList answers;
        QString named; // in the message
    };
    const Case cases[] = {
        {"the target is a link",
         QStringLiteral("out/A"),
         {QStringLiteral("OK")},
         QStringLiteral("A")},
        {"the chosen folder is a link", QStringLiteral("out"), {}, QStringLiteral("out")},
    };
    makeProject(QStringLiteral("A"), 3);
    auto* page = openAs<CPCurProSetFrm>(186);
    ASSERT_NE(page, nullptr);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        QTemporaryDir outside;
        ASSERT_TRUE(outside.isValid());
        writeBytes(outside.filePath("theirs.txt"), "not ours");
        const QString listedBefore = runTool(QStringLiteral("find"), {outside.path()});
        if (!QFile::remove(cardFolder("out")))
            QDir(cardFolder("out")).removeRecursively();
        QDir().mkpath(QFileInfo(cardFolder(c.link)).path());
        ASSERT_TRUE(QFile::link(outside.path(), cardFolder(c.link)));
        user().boxes.clear();
        user().answers = c.answers;
        user().files.append({cardFolder("out"), QString()});
        exportFromCurrent(page);
        ASSERT_NE(page->progressBox(), nullptr);
        EXPECT_EQ(page->progressBox()->findChild<QLabel*>()->text(),
                  QStringLiteral("Export Failed!\n%1 is a link or leads outside the device's "
                                 "folders: nothing was written.")
                      .arg(c.named));
        EXPECT_EQ(runTool(QStringLiteral("find"), {outside.path()}), listedBefore);
        EXPECT_EQ(hiddenEntries(cardFolder("out")), QStringList());
        QTest::mouseClick(boxButton(page), Qt::LeftButton);
        EXPECT_TRUE(PageHarness::waitFor([&] { return page->progressBox() == nullptr; }));
    }
}

// The program's folder on the card holds its projects: the file dialog reaches it, but an export
// into it is refused with the reason and writes nothing there.
TEST_P(ShpExportRefusalTest, AnExportIntoTheProgramsFolderOnTheCardIsRefused)
{
    makeProject(QStringLiteral("A"), 3);
    writeBytes(cardFolder("Tervalink/Projects/B/B.kzx2"), "another project");
    const FolderHashes before = hashFiles(cardFolder(QString()));
    auto* page = openAs<CPCurProSetFrm>(186);
    ASSERT_NE(page, nullptr);
    user().files.append({cardFolder("Tervalink"), QString()});
    exportFromCurrent(page);
    ASSERT_NE(page->progressBox(), nullptr);
    EXPECT_EQ(page->progressBox()->findChild<QLabel*>()->text(),
              QStringLiteral("Export Failed!\nNothing was exported: the device or the program "
                             "keeps its own files in that folder. Choose another folder."));
    QTest::mouseClick(boxButton(page), Qt::LeftButton);
    EXPECT_TRUE(PageHarness::waitFor([&] { return page->progressBox() == nullptr; }));
    EXPECT_EQ(hashFiles(cardFolder(QString())), before);
    EXPECT_FALSE(QFileInfo::exists(cardFolder("Tervalink/A")));
    EXPECT_EQ(hiddenEntries(cardFolder("Tervalink")), QStringList());
}

// A project that already holds a point that is no place on the globe (stored by an earlier
// version): the export names it and changes nothing; once it is deleted the rest exports.
TEST_P(ShpExportRefusalTest, AnImpossibleStoredPositionIsNamed)
{
    ASSERT_TRUE(toolPresent("ogrinfo")) << "ogrinfo is installed by scripts/install-deps";
    CPProject* project = makeProject(QStringLiteral("A"), 1);
    ASSERT_NE(project, nullptr);
    CPGpsPoint point;
    point.m_name = QStringLiteral("P1");
    point.m_projectId = project->GetID();
    point.m_libId = 1;
    point.m_featureTypeId = ctrl().GetDefaultPointFeatureID();
    point.m_pos.dLon = std::numeric_limits<double>::quiet_NaN();
    point.m_pos.dLat = 30.0;
    ASSERT_TRUE(project->InsertPoint(point, true));
    QDir().mkpath(cardFolder("out"));
    auto* page = openAs<CPCurProSetFrm>(186);
    ASSERT_NE(page, nullptr);
    user().files.append({cardFolder("out"), QString()});
    exportFromCurrent(page);
    ASSERT_NE(page->progressBox(), nullptr);
    const QString shown = page->progressBox()->findChild<QLabel*>()->text();
    EXPECT_TRUE(QRegularExpression(
                    QStringLiteral("^Export Failed!\nThe object \"P1\" of .+ has a position that "
                                   "is no place on the globe \\(not a number or beyond 90/180 "
                                   "degrees\\)\\. Correct or delete it, then export again\\.$"))
                    .match(shown)
                    .hasMatch())
        << shown.toStdString();
    harness().savePng(frame().grab().toImage(),
                      QStringLiteral("shp-impossible-%1").arg(GetParam().width()));
    QTest::mouseClick(boxButton(page), Qt::LeftButton);
    EXPECT_TRUE(PageHarness::waitFor([&] { return page->progressBox() == nullptr; }));
    EXPECT_EQ(
        QDir(cardFolder("out")).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
        QStringList());

    CPGpsPoint stored;
    ASSERT_TRUE(project->GetPoint(stored, QStringLiteral("P1"), false));
    ASSERT_TRUE(project->DelGisData(stored.m_id));
    user().files.append({cardFolder("out"), QString()});
    exportFromCurrent(page);
    EXPECT_TRUE(user().boxes.isEmpty()) << user().boxes.join('|').toStdString();
    EXPECT_EQ(featureCount(cardFolder("out/A")), 1);
}

// Several objects that are no place on the globe (longitude, latitude or height): one export
// names them all at once, the first three and how many more, and changes nothing; the box keeps
// its button on the small screen.
TEST_P(ShpExportRefusalTest, EveryImpossibleStoredPositionIsNamedAtOnce)
{
    CPProject* project = makeProject(QStringLiteral("A"), 1);
    ASSERT_NE(project, nullptr);
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    struct Position
    {
        double lon;
        double lat;
        double height;
    } const positions[] = {{nan, 30, 0}, {114, 91, 0},   {inf, 30, 0},   {114, -inf, 0},
                           {181, 30, 0}, {114, 30, nan}, {114, 1e300, 0}};
    const QString type = sqlite(project->GetDirPath() + "/A.kzx2",
                                QStringLiteral("select Name from Feature_TYPE where ID = %1")
                                    .arg(ctrl().GetDefaultPointFeatureID()));
    QDir().mkpath(cardFolder("out"));
    auto* page = openAs<CPCurProSetFrm>(186);
    ASSERT_NE(page, nullptr);
    const QString refusal = QStringLiteral("Export Failed!\n%1 objects are at no place on the "
                                           "globe (not a number or beyond 90/180 degrees). "
                                           "Correct or delete them, then export again: ");
    struct Case
    {
        int stored; // bad points in the project
        QString named;
    } const cases[] = {
        {2, QStringLiteral("\"Bad0\" of %1, \"Bad1\" of %1").arg(type)},
        {7, QStringLiteral("\"Bad0\" of %1, \"Bad1\" of %1, \"Bad2\" of %1 and 4 more.").arg(type)},
    };
    int stored = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.stored);
        for (; stored < c.stored; ++stored) {
            CPGpsPoint point;
            point.m_name = QStringLiteral("Bad%1").arg(stored);
            point.m_projectId = project->GetID();
            point.m_libId = 1;
            point.m_featureTypeId = ctrl().GetDefaultPointFeatureID();
            point.m_pos.dLon = positions[stored].lon;
            point.m_pos.dLat = positions[stored].lat;
            point.m_pos.dHeight = positions[stored].height;
            ASSERT_TRUE(project->InsertPoint(point, true));
        }
        user().files.append({cardFolder("out"), QString()});
        exportFromCurrent(page);
        ASSERT_NE(page->progressBox(), nullptr);
        EXPECT_EQ(page->progressBox()->findChild<QLabel*>()->text(),
                  refusal.arg(c.stored) + c.named);
        harness().savePng(
            frame().grab().toImage(),
            QStringLiteral("shp-impossible-%1-%2").arg(c.stored).arg(GetParam().width()));
        QTest::mouseClick(boxButton(page), Qt::LeftButton);
        EXPECT_TRUE(PageHarness::waitFor([&] { return page->progressBox() == nullptr; }));
        EXPECT_EQ(QDir(cardFolder("out"))
                      .entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
                  QStringList());
    }
}

// Menu choices stored by older versions end in ":", the same choice stored now does not: both
// points show the choice on the attribute page their data page opens, keep their stored bytes
// when nothing is picked, and export as one value. (The menu page selecting the choice of a
// value with the colon: AttributePageTest.)
TEST_P(ShpExportTest, AMenuChoiceWithAndWithoutTheOlderColonIsOneChoice)
{
    ASSERT_TRUE(toolPresent("ogrinfo")) << "ogrinfo is installed by scripts/install-deps";
    ASSERT_TRUE(toolPresent("sqlite3")) << "sqlite3 is installed by scripts/install-deps";
    for (int id : {190, 255, 256})
        harness().registerPage(id, factoryOf(id));
    CPProject* project = makeProject(QStringLiteral("Menus"));
    ASSERT_NE(project, nullptr);
    cpFeatureLibMgr& libs = project->GetLibMgr();
    FeaturePoint symbol;
    int featureId = 0;
    ASSERT_TRUE(
        libs.insertPtFeature(symbol, QStringLiteral("Hydrant"), project->GetCurLibID(), featureId));
    AttributeMenu shape;
    shape.SetRoot("Shape", 0);
    shape.GetRoot()->m_firstChild = new TreeNode("Round");
    shape.GetRoot()->m_firstChild->m_nextSibling = new TreeNode("Square");
    shape.RenumberAll();
    int shapeId = 0;
    ASSERT_TRUE(libs.insertMenuProperty(shape, QStringLiteral("Shape"), featureId, shapeId, 0));
    const QString db = project->GetDirPath() + "/Menus.kzx2";
    const QStringList stored = {QStringLiteral("Round:"), QStringLiteral("Round")};
    QList<int> ids;
    for (const QString& value : stored) {
        CPGpsPoint point;
        point.m_name = QStringLiteral("H%1").arg(ids.size());
        point.m_projectId = project->GetID();
        point.m_libId = project->GetCurLibID();
        point.m_featureTypeId = featureId;
        point.m_pos.dLon = 114.0 + ids.size() * 0.001;
        point.m_pos.dLat = 30.0;
        ASSERT_TRUE(project->InsertPoint(point, true));
        ids.append(point.m_id);
        sqlite(db, QStringLiteral("insert into ATTR_VALUE(VALUE,ATTR_TYPE_ID,Gis_Data_ID,idx) "
                                  "values('%1',%2,%3,0);")
                       .arg(value)
                       .arg(shapeId)
                       .arg(point.m_id));
    }
    const QString storedSql =
        QStringLiteral("select group_concat(VALUE, '|') from (select VALUE from ATTR_VALUE where "
                       "ATTR_TYPE_ID = %1 order by Gis_Data_ID)")
            .arg(shapeId);
    ASSERT_EQ(sqlite(db, storedSql), stored.join(QLatin1Char('|')));

    for (const int id : ids) {
        SCOPED_TRACE(id);
        // As the map page opens a point it was shown.
        CPDataListWords::m_iListMode = CPDataListWords::ProjectObjects;
        CPDataListWords::m_iSelDataId = id;
        auto* data = openAs<CPPointDataFrm>(190);
        ASSERT_NE(data, nullptr);
        QTest::mouseClick(data->menuButton(), Qt::LeftButton);
        QListWidget* entries = data->popupMenu()->menuList();
        const QList<QListWidgetItem*> property = entries->findItems("Property", Qt::MatchExactly);
        ASSERT_EQ(property.size(), 1);
        QTest::mouseClick(entries->viewport(), Qt::LeftButton, {},
                          entries->visualItemRect(property.front()).center());
        waitIdle();
        auto* page = qobject_cast<CPfrmProperty*>(frame().GetCurrentView());
        ASSERT_NE(page, nullptr);
        ASSERT_EQ(page->table()->rowCount(), 1);
        auto* cell = qobject_cast<QLineEdit*>(page->table()->cellWidget(0, 1));
        ASSERT_NE(cell, nullptr);
        EXPECT_EQ(cell->text(), QStringLiteral("Round"));
        QTest::mouseClick(page->returnButton(), Qt::LeftButton);
        waitIdle();
        ASSERT_EQ(currentPageId(), 190);
        QTest::mouseClick(data->backButton(), Qt::LeftButton);
        waitIdle();
    }
    EXPECT_EQ(sqlite(db, storedSql), stored.join(QLatin1Char('|')))
        << "nothing picked, nothing rewritten";

    QDir().mkpath(cardFolder("out"));
    auto* page = openAs<CPCurProSetFrm>(186);
    ASSERT_NE(page, nullptr);
    user().files.append({cardFolder("out"), QString()});
    exportFromCurrent(page);
    ASSERT_TRUE(PageHarness::waitFor([&] { return page->GetProgressStatus() == PROGRESS_NONE; }));
    EXPECT_TRUE(user().boxes.isEmpty()) << user().boxes.join('|').toStdString();
    QString layer;
    QDirIterator it(cardFolder("out/Menus"), {QStringLiteral("Hydrant.shp")}, QDir::Files,
                    QDirIterator::Subdirectories);
    if (it.hasNext())
        layer = it.next();
    ASSERT_FALSE(layer.isEmpty());
    const QString info = runTool(QStringLiteral("ogrinfo"), {QStringLiteral("-al"), layer});
    QStringList exported;
    QRegularExpressionMatchIterator values =
        QRegularExpression(QStringLiteral("^\\s*Shape \\([^)]*\\) = (.*)$"),
                           QRegularExpression::MultilineOption)
            .globalMatch(info);
    while (values.hasNext())
        exported << values.next().captured(1).trimmed();
    EXPECT_EQ(exported, QStringList({QStringLiteral("Round"), QStringLiteral("Round")}))
        << info.toStdString();
}

#ifdef SONDRIX_HANDWRITING_DICTIONARY
// A point renamed on its data page in a Chinese session, the 口 of its name written by hand as a
// finger writes it (the large screen's frame twice the size): the project keeps U+53E3, not the
// look-alike 囗 (U+56D7), and the exported layer's name field holds it too.
TEST_P(ShpExportHandwritingTest, AMouthWrittenByHandIsStoredAndExportedAsMouth)
{
    ASSERT_TRUE(toolPresent("ogrinfo")) << "ogrinfo is installed by scripts/install-deps";
    ASSERT_TRUE(toolPresent("sqlite3")) << "sqlite3 is installed by scripts/install-deps";
    const int keyboardBefore = g_KeyBoardType;
    NameByHand opened;
    ASSERT_NO_FATAL_FAILURE(openNameByHand(opened));
    const auto& [db, id, data, name, input, hand] = opened;
    const bool written = writeByHand(hand, wrenlo::test::Mouth(), screen().width() / 240);
    g_KeyBoardType = keyboardBefore;
    ASSERT_TRUE(written);
    EXPECT_EQ(input->LineEdit()->text(), QStringLiteral("P0口"));
    QTest::mouseClick(input->OkButton(), Qt::LeftButton);
    EXPECT_EQ(name->text(), QStringLiteral("P0口"));
    QTest::mouseClick(data->saveButton(), Qt::LeftButton);
    waitIdle();
    EXPECT_TRUE(user().boxes.isEmpty()) << user().boxes.join('|').toStdString();

    const QString stored = sqlite(db, "select NAME from Gis_Data where ID = " + id);
    EXPECT_EQ(stored, QStringLiteral("P0\u53E3"));

    QDir().mkpath(cardFolder("out"));
    auto* page = openAs<CPCurProSetFrm>(186);
    ASSERT_NE(page, nullptr);
    user().files.append({cardFolder("out"), QString()});
    exportFromCurrent(page);
    ASSERT_TRUE(PageHarness::waitFor([&] { return page->GetProgressStatus() == PROGRESS_NONE; }));
    EXPECT_TRUE(user().boxes.isEmpty()) << user().boxes.join('|').toStdString();
    QStringList layers;
    QDirIterator it(cardFolder("out/Hand"), {QStringLiteral("Point.shp")}, QDir::Files,
                    QDirIterator::Subdirectories);
    while (it.hasNext())
        layers << it.next();
    ASSERT_EQ(layers.size(), 1) << "the default point type's layer"
                                << layers.join(' ').toStdString();
    const QString info = runTool(QStringLiteral("ogrinfo"), {QStringLiteral("-al"), layers[0]});
    const QRegularExpressionMatch exported =
        QRegularExpression(QStringLiteral("^\\s*_Name_ \\([^)]*\\) = (.*)$"),
                           QRegularExpression::MultilineOption)
            .match(info);
    ASSERT_TRUE(exported.hasMatch()) << info.toStdString();
    EXPECT_EQ(exported.captured(1).trimmed(), QStringLiteral("P0\u53E3")) << info.toStdString();
}

// The same point's name written by hand with 口 0.7 times and then 1.3 times the size a finger
// writes it, about the frame's middle: both are typed as 口, so the project keeps U+53E3 twice and
// never the look-alike 囗 (U+56D7).
TEST_P(ShpExportHandwritingTest, MouthsWrittenSmallerAndLargerAreStoredAsMouth)
{
    ASSERT_TRUE(toolPresent("sqlite3")) << "sqlite3 is installed by scripts/install-deps";
    const int keyboardBefore = g_KeyBoardType;
    NameByHand opened;
    ASSERT_NO_FATAL_FAILURE(openNameByHand(opened));
    const auto& [db, id, data, name, input, hand] = opened;
    const int scale = screen().width() / 240;
    bool written = true;
    for (const double size : {0.7, 1.3}) {
        written =
            written &&
            writeByHand(hand, wrenlo::test::Scaled(wrenlo::test::Mouth(), size, QPoint(118, 120)),
                        scale);
    }
    g_KeyBoardType = keyboardBefore;
    ASSERT_TRUE(written);
    EXPECT_EQ(input->LineEdit()->text(), QStringLiteral("P0口口"));
    QTest::mouseClick(input->OkButton(), Qt::LeftButton);
    EXPECT_EQ(name->text(), QStringLiteral("P0口口"));
    QTest::mouseClick(data->saveButton(), Qt::LeftButton);
    waitIdle();
    EXPECT_TRUE(user().boxes.isEmpty()) << user().boxes.join('|').toStdString();
    EXPECT_EQ(sqlite(db, "select NAME from Gis_Data where ID = " + id),
              QStringLiteral("P0\u53E3\u53E3"));
}
#endif

// The notes of killed exports kept as a link to a file elsewhere: the link is no file of the
// program's. It is set aside whole, nothing is written through it nor read where it leads, and
// the export is noted anew and made; a start leaves a folder of the user's alone.
TEST_P(ShpExportAfterAKillTest, AJournalThatIsALinkIsSetAsideNeitherReadNorWrittenThrough)
{
    QTemporaryDir outside;
    ASSERT_TRUE(outside.isValid());
    const QString theirsPath = outside.filePath(QStringLiteral("theirs.lst"));
    const QByteArray theirs = cardFolder("out/A").toUtf8() + "\nnot ours\n";
    writeBytes(theirsPath, theirs);
    const QString journal = platform::programFolder() + QStringLiteral("/staging.lst");
    ASSERT_TRUE(QFile::link(theirsPath, journal));

    makeProject(QStringLiteral("A"), 3);
    QDir().mkpath(cardFolder("out"));
    auto* page = openAs<CPCurProSetFrm>(186);
    ASSERT_NE(page, nullptr);
    user().files.append({cardFolder("out"), QString()});
    exportFromCurrent(page);
    ASSERT_NE(page->progressBox(), nullptr);
    EXPECT_EQ(page->progressBox()->findChild<QLabel*>()->text(), QStringLiteral("Export Sucessed"));
    QTest::mouseClick(boxButton(page), Qt::LeftButton);
    EXPECT_TRUE(PageHarness::waitFor([&] { return page->progressBox() == nullptr; }));
    EXPECT_EQ(
        QDir(cardFolder("out")).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
        QStringList{QStringLiteral("A")});
    EXPECT_EQ(layerThatDoesNotOpen(cardFolder("out/A")), QString());
    const QString aside = journal + QStringLiteral(".set-aside-1");
    EXPECT_EQ(QFileInfo(aside).symLinkTarget(), theirsPath);
    EXPECT_FALSE(QFileInfo::exists(journal));

    const QString userFolder = cardFolder("out/.A.part-backup");
    writeBytes(userFolder + QStringLiteral("/mine.txt"), "the user's");
    CPProjectMgr::RecoverInterruptedExports();
    EXPECT_EQ(readFile(theirsPath), theirs);
    EXPECT_EQ(QFileInfo(aside).symLinkTarget(), theirsPath);
    EXPECT_EQ(readFile(userFolder + QStringLiteral("/mine.txt")), "the user's");
}

// One suite a screen size: CTest runs each as a process of its own, side by side.
#define SONDRIX_ON_BOTH_SCREENS(Fixture)                                                           \
    INSTANTIATE_TEST_SUITE_P(SmallScreen, Fixture, testing::Values(QSize(240, 320)), screenName);  \
    INSTANTIATE_TEST_SUITE_P(LargeScreen, Fixture, testing::Values(QSize(480, 640)), screenName)

SONDRIX_ON_BOTH_SCREENS(ShpExportTest);
SONDRIX_ON_BOTH_SCREENS(ShpExportCancelTest);
SONDRIX_ON_BOTH_SCREENS(ShpExportFailureTest);
SONDRIX_ON_BOTH_SCREENS(ShpExportRefusalTest);
SONDRIX_ON_BOTH_SCREENS(ShpExportAfterAKillTest);
#ifdef SONDRIX_HANDWRITING_DICTIONARY
SONDRIX_ON_BOTH_SCREENS(ShpExportHandwritingTest);
#endif

// The program killed inside an export's commit: at the next start the set-aside files go back and
// nothing is left beside the folder, before any export is asked for.
TEST(ShpExportAtStart, WhatAKilledExportLeftIsHandledAtStart)
{
    PageHarness harness;
    const QString target = harness.root().filePath(QStringLiteral("Storage Card/out/A"));
    writeBytes(target + QStringLiteral("/Survey/Well.shp"), "the earlier export's points");
    writeBytes(target + QStringLiteral("/Survey/Well.dbf"), "the earlier export's table");
    writeBytes(target + QStringLiteral("/Survey/Pipe.shp"), "the earlier export's lines");
    const FolderHashes before = hashFiles(target);
    killedInsideCommit(target, QStringLiteral("St4rt0"));
    // As the killed run noted its target.
    harness.root().writeFile(QStringLiteral("Program Files/app/staging.lst"),
                             target.toUtf8() + '\n');
    ASSERT_NE(hashFiles(target), before);

    harness.start();
    EXPECT_EQ(hashFiles(target), before);
    EXPECT_EQ(hiddenEntries(QFileInfo(target).path()), QStringList());
    EXPECT_FALSE(QFileInfo::exists(
        harness.root().filePath(QStringLiteral("Program Files/app/staging.lst"))));
}

// Notes that name no leftover of this program, or an earlier version's note beside which only a
// set-aside folder stands (a user's): the start touches nothing and drops the notes.
TEST(ShpExportAtStart, OnlyWhatTheNotesNameIsTouched)
{
    PageHarness harness;
    const QString out = harness.root().filePath(QStringLiteral("Storage Card/out"));
    const QString target = out + QStringLiteral("/A");
    writeBytes(target + QStringLiteral("/Survey/Well.shp"), "the export's points");
    const QStringList users{QStringLiteral(".A.old-backup"), QStringLiteral("victim")};
    for (const QString& folder : users)
        writeBytes(out + '/' + folder + QStringLiteral("/mine.txt"), "the user's");
    const FolderHashes before = hashFiles(out);
    const QByteArray notes =
        target.toUtf8() + "\n" + "Storage Card/out/A\n" + "not a record\n" + R"({"target":")" +
        target.toUtf8() + R"(","staging":"../victim"})" + "\n" + R"({"target":")" +
        target.toUtf8() + R"(","staging":".A.part-abcdef","moved":[{"path":"../victim/mine.txt",)" +
        R"("replaces":false,"identity":"f:1:1.0:00"}]})" + "\n";
    harness.root().writeFile(QStringLiteral("Program Files/app/staging.lst"), notes);

    harness.start();
    EXPECT_EQ(hashFiles(out), before);
    // The earliest form's note, with nothing of its form beside its target, waits for its card;
    // the rest are gone.
    QStringList kept =
        QString::fromUtf8(
            readFile(harness.root().filePath(QStringLiteral("Program Files/app/staging.lst"))))
            .split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    kept.removeIf(
        [](const QString& line) { return line.startsWith(QLatin1String("{\"writtenAs\"")); });
    EXPECT_EQ(kept, QStringList{target});
}

} // namespace

} // namespace ShpExportTest_cpp
