/*
 * Plays the part of an export towards CPProgressDialog and checks what its button, its label and
 * its deletion do. The deletion tests follow the order a real run needs: the target is noted, the
 * export's folder is created, the folder is named to the dialog, and then startDelete runs.
 * RemovalWatch listens to the file system meanwhile, so a removal in the wrong place shows up even
 * if nobody thought to check that path. The last test needs no folders and walks through closing,
 * cancelling, completion and failure.
 */
#include "framework/widgets/CPProgressDialog.h"
#include "tests/support/TempDeviceRoot.h"

#include <QDir>
#include <QFile>
#include <QLabel>
#include <QPointer>
#include <QProcess>
#include <QPushButton>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

namespace ProgressDialogTest_cpp {

namespace {

using sondrix::test::TempDeviceRoot;

// Records every removal under the watched folders while it lives.
class RemovalWatch
{
public:
    // The first folder must exist and be writable, since stop() creates its end mark there. The
    // constructor returns only once the watch is running, so removals made right afterwards are
    // not lost.
    explicit RemovalWatch(const QStringList& folders)
        : m_endMark(folders.value(0) + QStringLiteral("/.removal-watch-end"))
    {
        m_process.start(QStringLiteral("inotifywait"),
                        QStringList{QStringLiteral("-m"), QStringLiteral("-r"),
                                    QStringLiteral("-e"), QStringLiteral("delete"),
                                    QStringLiteral("--format"), QStringLiteral("%w%f")} +
                            folders);
        // inotifywait announces its readiness on standard error and reports events on standard
        // output, so the read channel is switched for the wait and switched back for stop().
        m_process.setReadChannel(QProcess::StandardError);
        m_process.waitForStarted(-1);
        QByteArray err;
        while (!err.contains("Watches established") && m_process.waitForReadyRead(-1))
            err += m_process.readAllStandardError();
        m_process.setReadChannel(QProcess::StandardOutput);
    }
    // The paths removed so far. A file of our own removed last marks the end: the watch reports
    // in order, so every removal before it has been reported once it is.
    QStringList stop()
    {
        QFile mark(m_endMark);
        EXPECT_TRUE(mark.open(QIODevice::WriteOnly));
        mark.close();
        EXPECT_TRUE(mark.remove());
        QStringList removed;
        // No limit of its own: a watch that never reports is ended with the suite by CTest.
        while (m_process.canReadLine() || m_process.waitForReadyRead(-1)) {
            // Cuts the newline that ends each reported line, so the path can be compared with the
            // end mark.
            const QString path = QString::fromUtf8(m_process.readLine()).chopped(1);
            if (path == m_endMark)
                break;
            removed << path;
        }
        // With -m the watcher never ends by itself.
        m_process.terminate();
        m_process.waitForFinished(-1);
        // Sorting makes the result independent of the order in which the dialog deletes.
        removed.sort();
        return removed;
    }

private:
    const QString m_endMark;
    QProcess m_process;
};

// An export target on the card holding an older folder, a launch folder holding a folder of the
// export's name, and the export's own folder with a file, a subfolder and a link to outside.
class ProgressDialogTest : public testing::Test
{
protected:
    void SetUp() override
    {
        if (QStandardPaths::findExecutable(QStringLiteral("inotifywait")).isEmpty())
            GTEST_SKIP() << "inotifywait (inotify-tools) is not installed";
        target = root.makeFolder(QStringLiteral("Storage Card/export"));
        root.writeFile(QStringLiteral("Storage Card/export/Older/keep.txt"), "kept");
        outside = root.writeFile(QStringLiteral("outside/precious.txt"), "precious");
        // A folder of the same name in the working directory: a deletion that used the bare name
        // "Proj" would hit this one.
        launchSame = launch.path() + QStringLiteral("/Proj");
        QDir().mkpath(launchSame);
        previous = QDir::currentPath();
        QDir::setCurrent(launch.path());
    }
    void TearDown() override
    {
        // TearDown also runs when SetUp skipped the test; previous is then still empty and the
        // working directory was never changed.
        if (!previous.isEmpty())
            QDir::setCurrent(previous);
    }
    // The export creates its folder after the dialog noted the target.
    QString createExport()
    {
        // Leaves four entries to remove: the folder, Shapes, points.shp and the link. The link
        // leads to the folder of precious.txt, so a deletion that followed it would destroy that
        // file.
        const QString folder = target + QStringLiteral("/Proj");
        QDir().mkpath(folder + QStringLiteral("/Shapes"));
        QFile file(folder + QStringLiteral("/Shapes/points.shp"));
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("shp");
        file.close();
        QFile::link(QFileInfo(outside).absolutePath(), folder + QStringLiteral("/outside-link"));
        return folder;
    }

    TempDeviceRoot root;
    QTemporaryDir launch;
    QString target;
    QString outside;
    QString launchSame;
    QString previous;
};

TEST_F(ProgressDialogTest, CancelRemovesExactlyTheExportsFolder)
{
    QPointer<CPProgressDialog> dialog = new CPProgressDialog(QStringLiteral("Proj"));
    dialog->SetExportTarget(target);
    const QString created = createExport();
    dialog->SetExportFolder(created);
    // A rate below 100 has to arrive before the click; without one the button closes the dialog
    // instead of cancelling.
    dialog->ReceviedSaveRate(40);
    QSignalSpy canceled(dialog.data(), &CPProgressDialog::SaveCanceled);
    QPushButton* button = dialog->findChild<QPushButton*>();
    QTest::mouseClick(button, Qt::LeftButton);
    ASSERT_EQ(canceled.count(), 1);
    EXPECT_FALSE(button->isEnabled());
    EXPECT_EQ(dialog->findChild<QLabel*>()->text(), QStringLiteral("Canceling..."));

    // The watch starts after the export's folder exists and just before the deletion, so it covers
    // the deletion alone.
    RemovalWatch watch({root.path(), launch.path()});
    dialog->startDelete();
    const QStringList removed = watch.stop();
    // Sorted by character code, which puts "Shapes" before "outside-link". The end mark is not in
    // the list because stop() breaks off before adding it.
    EXPECT_EQ(removed, QStringList({created, created + QStringLiteral("/Shapes"),
                                    created + QStringLiteral("/Shapes/points.shp"),
                                    created + QStringLiteral("/outside-link")}))
        << removed.join(QLatin1Char('\n')).toStdString();
    EXPECT_FALSE(QFileInfo::exists(created));
    EXPECT_TRUE(QFileInfo::exists(outside)) << "the link's target stays whole";
    EXPECT_TRUE(QFileInfo::exists(launchSame)) << "the launch folder's namesake stays";
    EXPECT_TRUE(QFileInfo::exists(target + QStringLiteral("/Older/keep.txt")));
    EXPECT_EQ(dialog->findChild<QLabel*>()->text(), QStringLiteral("Canceled"));
    EXPECT_TRUE(button->isEnabled());
    EXPECT_EQ(button->text(), QStringLiteral("Close"));
    QTest::mouseClick(button, Qt::LeftButton);
    // No event loop runs here, so the deletion posted by Close has to be delivered by hand before
    // the pointer is checked.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(dialog.isNull()) << "Close deletes the dialog";
}

TEST_F(ProgressDialogTest, NamesThatAreNotTheExportsOwnFolderRemoveNothing)
{
    struct Case
    {
        const char* name;
        QString created;
    };
    // Each row must yield an empty folderToDelete. "dot dot" would reach the target's parent,
    // "there before" existed when the target was noted, "nothing created" was never made, and
    // "relative" names a folder that does exist in the working directory.
    const Case cases[] = {{"empty", QString()},
                          {"dot dot", target + QStringLiteral("/..")},
                          {"dot", target + QStringLiteral("/.")},
                          {"hidden", target + QStringLiteral("/.x")},
                          {"the target", target},
                          {"there before", target + QStringLiteral("/Older")},
                          {"nothing created", target + QStringLiteral("/Proj")},
                          {"relative", QStringLiteral("Proj")}};
    // The hidden folder really exists, so its refusal cannot come from its absence.
    QDir(target).mkdir(QStringLiteral(".x"));
    for (const Case& c : cases) {
        QPointer<CPProgressDialog> dialog = new CPProgressDialog(QStringLiteral("Proj"));
        dialog->SetExportTarget(target);
        dialog->SetExportFolder(c.created);
        EXPECT_EQ(dialog->folderToDelete(), QString()) << c.name;
        RemovalWatch watch({root.path(), launch.path()});
        // startDelete is called although there is nothing to delete; the watch proves that it then
        // removes nothing.
        dialog->startDelete();
        EXPECT_EQ(watch.stop(), QStringList()) << c.name;
        delete dialog;
    }
}

TEST(ProgressDialogEndsTest, RateCompletionAndFailure)
{
    QPointer<CPProgressDialog> dialog = new CPProgressDialog(QStringLiteral("Lib"));
    QPushButton* button = dialog->findChild<QPushButton*>();
    // A first rate of 100 does not turn the button into a cancel button, so the click closes the
    // dialog without SaveCanceled.
    dialog->ReceviedSaveRate(100);
    QSignalSpy canceled(dialog.data(), &CPProgressDialog::SaveCanceled);
    QTest::mouseClick(button, Qt::LeftButton);
    EXPECT_EQ(canceled.count(), 0) << "before any lower rate the button closes";
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(dialog.isNull());

    dialog = new CPProgressDialog(QStringLiteral("Lib"));
    button = dialog->findChild<QPushButton*>();
    dialog->ReceviedSaveRate(50);
    // Once 50 has been seen, 100 leaves the button cancelling: the dialog waits for
    // ReceviedComplete, which closes it without a click.
    dialog->ReceviedSaveRate(100);
    QSignalSpy cancelAtFull(dialog.data(), &CPProgressDialog::SaveCanceled);
    QTest::mouseClick(button, Qt::LeftButton);
    EXPECT_EQ(cancelAtFull.count(), 1) << "a rate of 100 alone does not close";
    QSignalSpy exits(dialog.data(), &CPProgressDialog::dialogExit);
    dialog->ReceviedComplete();
    EXPECT_EQ(exits.count(), 1) << "completion closes at once";
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(dialog.isNull());

    dialog = new CPProgressDialog(QStringLiteral("Lib"));
    button = dialog->findChild<QPushButton*>();
    dialog->ReceviedSaveRate(30);
    // The failure text replaces the label and the button becomes Close, so the user can read the
    // reason before the dialog goes.
    dialog->ReceviedFailed(QStringLiteral("Disk full"));
    EXPECT_EQ(dialog->findChild<QLabel*>()->text(), QStringLiteral("Disk full"));
    EXPECT_EQ(button->text(), QStringLiteral("Close"));
    EXPECT_FALSE(dialog.isNull()) << "a failure waits for Close";
    QTest::mouseClick(button, Qt::LeftButton);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(dialog.isNull());
}

} // namespace

} // namespace ProgressDialogTest_cpp
