/*
 * Drives the file dialog with simulated clicks and checks its listing, folder navigation, labels
 * and result. Each test builds a small card folder under a temporary device root, then passes its
 * steps to run(), which executes them inside the dialog's own event loop and ends it with Cancel
 * unless the steps do so. Values that change as the dialog moves on are copied to locals within
 * the steps and compared after the loop has ended. The dialog works with host paths but shows
 * paths from the device root, so expectations use either form depending on what is read.
 */
#include "common/CPSystemFunc.h"
#include "framework/widgets/CPFileDialog.h"
#include "tests/support/TempDeviceRoot.h"

#include <QComboBox>
#include <QDir>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include <functional>

#include <gtest/gtest.h>

namespace FileDialogTest_cpp {

namespace {

using sondrix::test::TempDeviceRoot;

// A card with A.CSV, a.txt, b.gpx and sub1/sub2/sub3; the dialog is driven by clicks while its
// own loop runs.
class FileDialogTest : public testing::Test
{
protected:
    void SetUp() override
    {
        card = root.makeFolder(QStringLiteral("Storage Card"));
        root.writeFile(QStringLiteral("Storage Card/A.CSV"), "x,y\n");
        root.writeFile(QStringLiteral("Storage Card/a.txt"), "text\n");
        root.writeFile(QStringLiteral("Storage Card/b.gpx"), "<gpx/>\n");
        root.makeFolder(QStringLiteral("Storage Card/sub1/sub2/sub3"));
        // The card check comes after the folder is made, as the folder is what it has to find.
        ASSERT_TRUE(g_SysFunc.CheckSdCard());
        // Later checks compare paths as plain strings, so the card's path is brought to its normal
        // form first.
        card = QDir::cleanPath(card);
    }

    // Runs the dialog; the steps run inside its loop, then Cancel ends it unless the steps did.
    int run(CPFileDialog& dialog, const std::function<void()>& steps, bool stepsEndIt = false)
    {
        dialog.resize(240, 300);
        // exec() blocks, so the steps are queued beforehand and start once its loop runs. A failed
        // ASSERT in tap() leaves only tap(), so the Cancel click still follows and the loop ends.
        // With stepsEndIt set, the steps must close the dialog themselves or exec() does not
        // return.
        QTimer::singleShot(0, &dialog, [&] {
            steps();
            if (!stepsEndIt)
                QTest::mouseClick(button(dialog, "btnExit"), Qt::LeftButton);
        });
        const int result = dialog.exec();
        dialog.hide();
        return result;
    }

    // Looks buttons up by object name, so renaming one in the dialog gives a null pointer here.
    static QPushButton* button(CPFileDialog& dialog, const char* name)
    {
        return dialog.findChild<QPushButton*>(QString::fromLatin1(name));
    }
    // Searched by type alone, which relies on the dialog having a single list widget.
    static QListWidget* list(CPFileDialog& dialog) { return dialog.findChild<QListWidget*>(); }
    static QComboBox* dirBox(CPFileDialog& dialog)
    {
        return dialog.findChild<QComboBox*>(QStringLiteral("dirBox"));
    }
    static QStringList names(CPFileDialog& dialog)
    {
        QStringList shown;
        for (int i = 0; i < list(dialog)->count(); ++i)
            shown << list(dialog)->item(i)->text();
        return shown;
    }
    // Taps an entry as a finger does: the list's flick filter replays the click.
    static void tap(CPFileDialog& dialog, const QString& name)
    {
        QListWidget* l = list(dialog);
        const QList<QListWidgetItem*> found = l->findItems(name, Qt::MatchExactly);
        // Exactly one match is required; a missing entry stops here instead of being dereferenced
        // below.
        ASSERT_EQ(found.size(), 1) << name.toStdString();
        // visualItemRect gives viewport coordinates, so the click has to go to the viewport and
        // not to the list itself.
        const QPoint at = l->visualItemRect(found.first()).center();
        QTest::mouseClick(l->viewport(), Qt::LeftButton, {}, at);
        // Lets the replayed click take effect, so the next step sees the new folder or selection.
        QCoreApplication::processEvents();
    }

    TempDeviceRoot root;
    QString card;
};

TEST_F(FileDialogTest, FilterListsFoldersAndMatchingSuffixesWithoutDots)
{
    CPFileDialog dialog;
    dialog.setAcceptMode(CPFileDialog::Import);
    // A lower-case suffix that still has to match A.CSV, so case must not count. Folders are
    // listed whatever the filter says.
    dialog.setFilter(QStringLiteral(".csv"));
    QStringList shown;
    QString label;
    bool execEnabled = false;
    run(dialog, [&] {
        shown = names(dialog);
        label = dialog.findChild<QLabel*>()->text();
        // Nothing has been tapped yet: the state comes from A.CSV being the first entry.
        execEnabled = button(dialog, "btnExec")->isEnabled();
    });
    EXPECT_EQ(shown, QStringList({QStringLiteral("A.CSV"), QStringLiteral("sub1")}))
        << "no \".\" or \"..\", no a.txt or b.gpx";
    EXPECT_EQ(label, QStringLiteral("Support Format:(*.csv)"));
    EXPECT_TRUE(execEnabled) << "the first entry is a file";

    CPFileDialog two;
    two.setAcceptMode(CPFileDialog::ImportWayPoint);
    // Suffixes are separated by a bar, and each gets its own star in the label.
    two.setFilter(QStringLiteral(".gpx|.csv"));
    run(two, [&] { label = two.findChild<QLabel*>()->text(); });
    EXPECT_EQ(label, QStringLiteral("Support Format:(*.gpx|*.csv)"));
    EXPECT_EQ(two.GetTitleBarName(), QStringLiteral("Import WayPoint"));
}

TEST_F(FileDialogTest, UpStopsAtTheCardAndTheFolderBoxKeepsTwoItems)
{
    CPFileDialog dialog;
    dialog.setAcceptMode(CPFileDialog::Import);
    QStringList boxAfterEntering;
    QString afterUp;
    QStringList boxAtCard;
    run(dialog, [&] {
        // The dialog opens at the card, so this click tries to leave it.
        QTest::mouseClick(dialog.findChild<QPushButton*>(QStringLiteral("dirUp")), Qt::LeftButton);
        EXPECT_EQ(dialog.getCurrentDir(), card) << "up at the card does nothing";
        EXPECT_EQ(dirBox(dialog)->count(), 1);
        // Three levels down, yet the box must hold two items: the card, and the current folder,
        // which replaces the previous one instead of being added.
        tap(dialog, QStringLiteral("sub1"));
        tap(dialog, QStringLiteral("sub2"));
        tap(dialog, QStringLiteral("sub3"));
        for (int i = 0; i < dirBox(dialog)->count(); ++i)
            boxAfterEntering << dirBox(dialog)->itemText(i);
        QTest::mouseClick(dialog.findChild<QPushButton*>(QStringLiteral("dirUp")), Qt::LeftButton);
        afterUp = dialog.getCurrentDir();
        // Two more steps up, from sub2 through sub1 to the card. The second item follows the
        // current folder, so the box then names the card twice.
        QTest::mouseClick(dialog.findChild<QPushButton*>(QStringLiteral("dirUp")), Qt::LeftButton);
        QTest::mouseClick(dialog.findChild<QPushButton*>(QStringLiteral("dirUp")), Qt::LeftButton);
        for (int i = 0; i < dirBox(dialog)->count(); ++i)
            boxAtCard << dirBox(dialog)->itemText(i);
    });
    // The box names folders from the device root; the folders themselves are the host's.
    EXPECT_EQ(boxAfterEntering, QStringList({QStringLiteral("/Storage Card"),
                                             QStringLiteral("/Storage Card/sub1/sub2/sub3")}));
    EXPECT_EQ(afterUp, card + QStringLiteral("/sub1/sub2"));
    EXPECT_EQ(boxAtCard,
              QStringList({QStringLiteral("/Storage Card"), QStringLiteral("/Storage Card")}));
    EXPECT_EQ(dialog.getCurrentDir(), card);
}

TEST_F(FileDialogTest, SaveModeListsFoldersOnlyAndAcceptsTheCurrentFolder)
{
    CPFileDialog dialog;
    dialog.setAcceptMode(CPFileDialog::TrackExport);
    QStringList shown;
    QString label;
    const int result = run(
        dialog,
        [&] {
            // Read before the tap, since entering sub1 replaces the list. No file is chosen at any
            // point: in this mode the current folder is the answer.
            shown = names(dialog);
            tap(dialog, QStringLiteral("sub1"));
            label = dialog.findChild<QLabel*>()->text();
            // Accepting closes the dialog, which is why run() is told not to click Cancel.
            QTest::mouseClick(button(dialog, "btnExec"), Qt::LeftButton);
        },
        true);
    EXPECT_EQ(result, 1);
    EXPECT_EQ(shown, QStringList{QStringLiteral("sub1")});
    EXPECT_EQ(dialog.getCurrentDir(), card + QStringLiteral("/sub1"));
    EXPECT_EQ(label, QStringLiteral("Save As:/Storage Card/sub1"));
}

// Picking the card's item of the folder box goes back to the card: the item shows the device's
// path and carries the folder.
TEST_F(FileDialogTest, PickingTheCardInTheFolderBoxGoesBackToIt)
{
    CPFileDialog dialog;
    dialog.setAcceptMode(CPFileDialog::Save);
    QStringList shown;
    run(dialog, [&] {
        tap(dialog, QStringLiteral("sub1"));
        tap(dialog, QStringLiteral("sub2"));
        // A combo box reports a change only when the index differs, so the test goes down two
        // folders before choosing item 0.
        dirBox(dialog)->setCurrentIndex(0);
        shown = names(dialog);
    });
    EXPECT_EQ(dialog.getCurrentDir(), card);
    EXPECT_EQ(shown, QStringList{QStringLiteral("sub1")});
    EXPECT_EQ(dialog.findChild<QLabel*>()->text(), QStringLiteral("Save As:/Storage Card"));
}

TEST_F(FileDialogTest, ExecStaysDisabledOnAFolderAndCancelAfterAFileGivesFalse)
{
    CPFileDialog dialog;
    dialog.setAcceptMode(CPFileDialog::Import);
    // Starts as true so that the check fails if the steps never set it.
    bool enabledOnFolder = true;
    const int result = run(dialog, [&] {
        QListWidget* l = list(dialog);
        // Selected through the list and not tapped, because a tap would enter the folder.
        l->setCurrentItem(l->findItems(QStringLiteral("sub1"), Qt::MatchExactly).first());
        enabledOnFolder = button(dialog, "btnExec")->isEnabled();
        // Called directly, since a mouse click on a disabled button has no effect and would prove
        // nothing about the handler.
        dialog.dealWithBtnExec(); // a folder is never accepted
        EXPECT_TRUE(dialog.isVisible());
        // Choosing a file enables the button and sets the selection, but run() then clicks Cancel,
        // so the result must still be 0.
        tap(dialog, QStringLiteral("b.gpx"));
        EXPECT_TRUE(button(dialog, "btnExec")->isEnabled());
        EXPECT_EQ(dialog.getSelectedFile(), card + QStringLiteral("/b.gpx"));
    });
    EXPECT_FALSE(enabledOnFolder);
    EXPECT_EQ(result, 0);
    EXPECT_EQ(run(dialog, [] {}), 0) << "the flag stays false on a later run";
}

TEST_F(FileDialogTest, ARemovedCardKeepsTheOldList)
{
    CPFileDialog dialog;
    dialog.setAcceptMode(CPFileDialog::Import);
    QStringList before;
    QStringList after;
    run(dialog, [&] {
        tap(dialog, QStringLiteral("sub1"));
        before = names(dialog);
        // The whole card goes while the dialog stands in sub1, so the click on Up has no folder
        // left to list.
        QDir(card).removeRecursively();
        QTest::mouseClick(dialog.findChild<QPushButton*>(QStringLiteral("dirUp")), Qt::LeftButton);
        after = names(dialog);
    });
    // Shows that the kept list had an entry; two empty lists would also be equal.
    EXPECT_EQ(before, QStringList{QStringLiteral("sub2")});
    EXPECT_EQ(after, before);
}

} // namespace

} // namespace FileDialogTest_cpp
