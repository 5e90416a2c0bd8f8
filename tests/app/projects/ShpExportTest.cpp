// The shapefile export from the current project page and the project list, with its progress
// box: counts, cancel, failures and input during the export.

#include "app/projects/CPCurProSetFrm.h"
#include "app/projects/CPProjectListFrm.h"
#include "framework/core/CPDocument.h"
#include "framework/core/CPMainFrame.h"
#include "framework/mapview/record/CPGisRecordCtrl.h"
#include "framework/widgets/CPProgressDialog.h"
#include "framework/widgets/CPfrmPopupMenu.h"
#include "projectdb/CPProject.h"
#include "tests/app/projects/ProjectPagesFixture.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QLabel>
#include <QPointer>
#include <QProgressBar>
#include <QPushButton>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>
#include <QTreeWidget>

using namespace sondrix::test;

namespace {

constexpr int kPoints = 120;

int featureCount(const QString& folder)
{
    int total = 0;
    QDirIterator it(folder, {QStringLiteral("*.shp")}, QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString info = runTool(QStringLiteral("ogrinfo"),
                                     {QStringLiteral("-al"), QStringLiteral("-so"), it.next()});
        const QRegularExpressionMatch m =
            QRegularExpression(QStringLiteral("Feature Count: (\\d+)")).match(info);
        EXPECT_TRUE(m.hasMatch()) << info.toStdString();
        total += m.captured(1).toInt();
    }
    return total;
}

class ShpExportTest : public ProjectPagesTest
{
protected:
    void exportFromCurrent(CPCurProSetFrm* page)
    {
        QTest::mouseClick(page->menuButton(), Qt::LeftButton);
        emit page->popupMenu()->MenuClicked(2);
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

TEST_P(ShpExportTest, CancelRemovesOnlyTheFolderItCreated)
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
    EXPECT_TRUE(PageHarness::waitFor([&] { return page->progressBox() == nullptr; }, 2000));
    QDir::setCurrent(keptCwd);
}

TEST_P(ShpExportTest, CancelKeepsAnExistingTargetFolder)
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

TEST_P(ShpExportTest, ProjectListShowsTheFailureOfAMissingProject)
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
    EXPECT_EQ(list->progressBox()->findChild<QLabel*>()->text(), QStringLiteral("Export Failed!"));
    QTest::mouseClick(boxButton(list), Qt::LeftButton);
    EXPECT_TRUE(PageHarness::waitFor([&] { return list->progressBox() == nullptr; }, 2000));
    EXPECT_EQ(ctrl().GetCurrentProject()->GetName(), QStringLiteral("A"));
}

INSTANTIATE_TEST_SUITE_P(BothScreens, ShpExportTest,
                         testing::Values(QSize(240, 320), QSize(480, 640)), screenName);

} // namespace
