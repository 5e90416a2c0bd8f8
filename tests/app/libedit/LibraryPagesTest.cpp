// The library list (193), new library (194) and library information (195) pages in the page
// harness: imports, exports, deletion and creation, checked on Lib.dat with sqlite3.

#include "app/libedit/CPLibListFrm.h"
#include "app/libedit/LibEditWords.h"
#include "app/libedit/LibExportPath.h"
#include "app/libedit/createLibFrm.h"
#include "app/libedit/libInfoFrm.h"
#include "app/libedit/modifyLibFrm.h"
#include "featurelib/FeatureItem.h"
#include "featurelib/FeatureLibFiles.h"
#include "framework/core/CPAppSettings.h"
#include "framework/core/CPDocument.h"
#include "framework/core/CPMainFrame.h"
#include "framework/mapview/CPMapActivityLayer.h"
#include "framework/mapview/record/CPGisRecordCtrl.h"
#include "framework/mapview/record/CPPointRecorder.h"
#include "framework/widgets/CPFileDialog.h"
#include "framework/widgets/CPMyLineEdit.h"
#include "framework/widgets/CPProgressDialog.h"
#include "framework/widgets/CPfrmPopupMenu.h"
#include "platform/DevicePaths.h"
#include "platform/Text.h"
#include "projectdb/featurelibdb/cpFeatureLibMgr.h"
#include "tests/app/libedit/LibEditDriver.h"
#include "tests/support/SmallCard.h"

#include <QCryptographicHash>
#include <QDir>
#include <QDirIterator>
#include <QListWidget>
#include <QProcess>
#include <QPushButton>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

#include <gtest/gtest.h>

namespace LibraryPagesTest_cpp {

using namespace sondrix::test;

namespace {

// Every file below a folder with the hash of its bytes.
QMap<QString, QByteArray> folderHashes(const QString& folder)
{
    // Keys are paths relative to the folder, so two maps taken at different times can be compared
    // directly. Hidden files are included to notice temporary files left behind, but an empty
    // folder leaves no trace in the map.
    QMap<QString, QByteArray> hashes;
    QDirIterator it(folder, QDir::Files | QDir::Hidden | QDir::NoDotAndDotDot,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        hashes.insert(QDir(folder).relativeFilePath(path),
                      QCryptographicHash::hash(readFile(path), QCryptographicHash::Sha256));
    }
    return hashes;
}

// A library file written by the library file writer.
void writeLibraryFile(const QString& path, const QString& name)
{
    // The file holds two types, one with a Chinese title in GB encoding and one in plain ASCII, so
    // an import has to handle both. The library name is converted to GB as well.
    FeatureItemList list;
    auto* point = new FeatureItem(1);
    point->SetTitle(platform::toGbString(QStringLiteral("路标")));
    list.push_back(point);
    auto* line = new FeatureItem(2);
    line->SetTitle("Road");
    list.push_back(line);
    const uint8_t uuid[16] = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16};
    ASSERT_TRUE(QDir().mkpath(QFileInfo(path).absolutePath()));
    ASSERT_TRUE(SaveFeatureToFile(QFile::encodeName(path).constData(), platform::toGbString(name),
                                  uuid, list, 3, nullptr, nullptr));
    // The items were created with new and the list holds bare pointers, so they are released here
    // after the writer is done with them.
    DeleteFeatureList(list);
}

// Makes a folder the current directory for its lifetime.
class CurrentDirectory
{
public:
    explicit CurrentDirectory(const QString& path) : m_previous(QDir::currentPath())
    {
        EXPECT_TRUE(QDir::setCurrent(path));
    }
    ~CurrentDirectory() { QDir::setCurrent(m_previous); }

private:
    QString m_previous;
};

// Works like the fixture for the feature pages but creates no library of its own: a test builds
// what it needs with makeLibrary() or imports it. What the pages did is read back from Lib.dat or
// from the files on the card.
class LibraryPages : public testing::Test
{
protected:
    // Without a card the harness is built with storageCard off, which the import test uses to
    // reach the message about the missing card.
    void open(const QSize& screen = QSize(240, 320), bool card = true)
    {
        harness = std::make_unique<PageHarness>(screenOf(screen, card));
        registerLibEditPages(*harness);
        harness->start(101);
        driver = std::make_unique<LibEditDriver>(*harness);
    }
    void TearDown() override
    {
        driver.reset();
        harness.reset();
    }

    cpFeatureLibMgr& libs() { return harness->document().GetFeatureLibMgr(); }
    QString libDb()
    {
        return platform::resolvePath(harness->document().GetSettings().GetLibDbPath());
    }
    QString card() const { return QDir::cleanPath(harness->root().filePath("Storage Card")); }
    QString libCount() { return sqlite(libDb(), QStringLiteral("select count(*) from LIB")); }

    // A library with a point, a line and an area type.
    int makeLibrary(const QString& name)
    {
        // The single variable for the feature ids is overwritten by each insert, as the tests need
        // just the library's id. The three types give the "3" that the information page must show.
        int id = 0;
        EXPECT_TRUE(libs().createLib(name, id));
        int feature = 0;
        FeaturePoint point;
        point.m_icon = 5;
        EXPECT_TRUE(libs().insertPtFeature(point, QStringLiteral("Signs"), id, feature));
        FeatureLine line;
        line.m_style = 1;
        line.m_color = 0x0000FF;
        line.m_width = 2;
        EXPECT_TRUE(libs().insertLineFeature(line, QStringLiteral("Road"), id, feature));
        FeatureArea area;
        area.m_lineType = 1;
        area.m_fillStyle = 0x20002;
        area.m_fillColor = 0x00FF00;
        EXPECT_TRUE(libs().insertPolygnFeature(area, QStringLiteral("Park"), id, feature));
        return id;
    }

    // Switches directly to a page by its number. The result is null when the page now shown is not
    // of the class asked for, so callers check it before use.
    template <class Page>
    Page* show(int pageId)
    {
        EXPECT_TRUE(harness->frame().SwitchToView(pageId, CPPageMgr::SlideRight, false));
        return currentPage<Page>(*harness);
    }

    libInfoFrm* showInfo(int libId, const QString& name)
    {
        // The information page takes its library from these two values, so they have to be set
        // before the switch.
        libInfoFrmWords::m_iSelLibId = libId;
        libInfoFrmWords::m_strSelLibName = name;
        return show<libInfoFrm>(195);
    }

    // Chooses the folder below the card in the save dialog and runs the export from the menu.
    void exportInto(libInfoFrm* page, const QString& folder)
    {
        // The steps run later from the driver's timer, while the menu call is still inside the
        // dialog. The folder name is therefore captured by value. An answer to the question about
        // an existing file must be queued before this method is called.
        driver->onFileDialog([folder](CPFileDialog* dialog) {
            LibEditDriver::enterFolders(dialog, {folder});
            LibEditDriver::accept(dialog);
        });
        emit page->popupMenu()->MenuClicked(1);
        EXPECT_TRUE(driver->fileDialogSeen());
    }

    CPProgressDialog* progressBox()
    {
        // Looks for a visible box, because one that has been closed may still exist as a child of
        // the frame. Null therefore means that no export box is on the screen.
        for (CPProgressDialog* box : harness->frame().findChildren<CPProgressDialog*>()) {
            if (box->isVisible())
                return box;
        }
        return nullptr;
    }

    std::unique_ptr<PageHarness> harness;
    std::unique_ptr<LibEditDriver> driver;
};

TEST_F(LibraryPages, ImportAddsAChineseLibraryLastAndRefusesItsNameTheSecondTime)
{
    ASSERT_TRUE(haveTool("sqlite3"));
    open();
    const QString file = card() + QStringLiteral("/资料库/道路.kzw2");
    writeLibraryFile(file, QStringLiteral("道路图库"));
    auto* page = show<CPLibListFrm>(193);
    ASSERT_NE(page, nullptr);
    // The store may already hold libraries, so the checks count from this number. Rows start at 0,
    // so the new last row has the index "before": with 1 library earlier, it is row 1.
    const int before = libCount().toInt();
    const auto chooseFile = [](CPFileDialog* dialog) {
        LibEditDriver::enterFolders(dialog, {QStringLiteral("资料库")});
        LibEditDriver::tap(dialog, QStringLiteral("道路.kzw2"));
        LibEditDriver::accept(dialog);
    };

    driver->onFileDialog(chooseFile);
    QTest::mouseClick(page->findChild<QPushButton*>(QStringLiteral("importBtn")), Qt::LeftButton);
    EXPECT_EQ(libCount().toInt(), before + 1);
    ASSERT_EQ(page->libList()->count(), before + 1);
    EXPECT_EQ(page->libList()->item(before)->text(), QStringLiteral("道路图库"));
    EXPECT_TRUE(driver->boxTexts().isEmpty());

    // The same file is imported again. The refusal must come with exactly one box, and both the
    // table and the list must keep their size.
    driver->onFileDialog(chooseFile);
    driver->answerBoxes({QStringLiteral("Close")});
    QTest::mouseClick(page->findChild<QPushButton*>(QStringLiteral("importBtn")), Qt::LeftButton);
    EXPECT_EQ(driver->boxTexts(), QStringList{QStringLiteral("Failed!Name already exists .")});
    EXPECT_EQ(libCount().toInt(), before + 1);
    EXPECT_EQ(page->libList()->count(), before + 1);
}

// Each case is a file that must be turned down with the same message and without adding a library,
// not even a partly read one.
TEST_F(LibraryPages, DamagedOldAndForeignFilesAreRefusedAsDataErrors)
{
    ASSERT_TRUE(haveTool("sqlite3"));
    open();
    const QString good = card() + QStringLiteral("/good.kzw2");
    writeLibraryFile(good, QStringLiteral("Whole"));
    const QByteArray bytes = readFile(good);
    // Four characters of the old header followed by 64 zero bytes, 68 bytes in all, so the file
    // has the old mark but no usable content.
    QByteArray older("H1.0");
    older.append(64, '\0');
    struct Case
    {
        const char* name;
        QString file;
        QByteArray content;
    };
    // The last case holds the complete, valid bytes of the good file under another extension, so
    // it is the file name that must lead to its refusal.
    const Case cases[] = {
        {"truncated library file", QStringLiteral("cut.kzw2"), bytes.left(bytes.size() / 2)},
        {"H1.0 file", QStringLiteral("old.kzw2"), older},
        {"text file", QStringLiteral("lib.txt"), bytes},
    };
    auto* page = show<CPLibListFrm>(193);
    ASSERT_NE(page, nullptr);
    const QString before = libCount();
    for (const Case& c : cases) {
        const QString path = harness->root().writeFile("Storage Card/" + c.file, c.content);
        driver->answerBoxes({QStringLiteral("Close")});
        // Calls the import with a path and so skips the file dialog, which leaves the message box
        // as the one thing to answer.
        EXPECT_FALSE(page->ImportLibFile(path)) << c.name;
        // value() gives an empty string when no box has appeared, so the comparison fails cleanly
        // where last() on an empty list would not be allowed.
        EXPECT_EQ(driver->boxTexts().value(driver->boxTexts().size() - 1),
                  QStringLiteral("Failed! old kzw Version or DataError"))
            << c.name;
        EXPECT_EQ(libCount(), before) << c.name;
    }
}

TEST_F(LibraryPages, ImportWithoutACardSaysSoAndImportsNothing)
{
    open(QSize(240, 320), false);
    auto* page = show<CPLibListFrm>(193);
    ASSERT_NE(page, nullptr);
    const int rows = page->libList()->count();
    driver->answerBoxes({QStringLiteral("OK")});
    // No steps are queued for a file dialog, because the missing card has to be noticed before one
    // is opened.
    QTest::mouseClick(page->findChild<QPushButton*>(QStringLiteral("importBtn")), Qt::LeftButton);
    EXPECT_EQ(driver->boxTexts(), QStringList{QStringLiteral("Storage Card does not exist!")});
    EXPECT_EQ(page->libList()->count(), rows);
}

TEST_F(LibraryPages, ListEntryOpensTheInformationWithItsCounts)
{
    open(QSize(480, 640));
    const int id = makeLibrary(QStringLiteral("Roads"));
    auto* list = show<CPLibListFrm>(193);
    ASSERT_NE(list, nullptr);
    const QList<QListWidgetItem*> found =
        list->libList()->findItems(QStringLiteral("Roads"), Qt::MatchExactly);
    ASSERT_EQ(found.size(), 1);
    emit list->libList()->itemActivated(found.first());
    auto* info = currentPage<libInfoFrm>(*harness);
    ASSERT_NE(info, nullptr);
    // The list entry shows just the name, so the page must have found the id that belongs to it
    // and passed it on.
    EXPECT_EQ(libInfoFrmWords::m_iSelLibId, id);
    EXPECT_EQ(info->libNameLabel()->text(), QStringLiteral("Roads"));
    EXPECT_EQ(info->featureNumber()->text(), QStringLiteral("3"));
    EXPECT_FALSE(info->gisDataNumber()->isVisible());
    // The number of types also works as a button: it opens the feature list for the same library,
    // so the id has to move on to modifyLibFrmWords.
    QTest::mouseClick(info->featureNumber(), Qt::LeftButton);
    EXPECT_NE(currentPage<modifyLibFrm>(*harness), nullptr);
    EXPECT_EQ(modifyLibFrmWords::m_iCurLibId, id);
}

// Checks an export from three sides: the folder holds the one file and nothing else, xmllint can
// parse it, and an empty store that imports it ends up with the same types.
TEST_F(LibraryPages, ExportWritesAValidFileThatImportsIntoAFreshStoreEqually)
{
    ASSERT_TRUE(haveTool("sqlite3"));
    ASSERT_TRUE(haveTool("xmllint"));
    open();
    const int id = makeLibrary(QStringLiteral("Roads"));
    harness->root().makeFolder("Storage Card/F");
    auto* page = showInfo(id, QStringLiteral("Roads"));
    ASSERT_NE(page, nullptr);
    exportInto(page, QStringLiteral("F"));
    const QString file = card() + QStringLiteral("/F/Roads.kzw2");
    ASSERT_TRUE(QFileInfo::exists(file));
    EXPECT_EQ(QDir(card() + "/F").entryList(QDir::Files | QDir::Hidden),
              QStringList{QStringLiteral("Roads.kzw2")});
    EXPECT_EQ(progressBox(), nullptr) << "the box closes after a finished export";
    // xmllint returns 0 when the file is well-formed XML; --noout keeps it from printing the
    // document.
    EXPECT_EQ(QProcess::execute(QStringLiteral("xmllint"), {QStringLiteral("--noout"), file}), 0);

    QTemporaryDir fresh;
    const QString freshDb = fresh.filePath(QStringLiteral("Lib.dat"));
    {
        // The second store lives in its own block and drops its connection at the end, so the file
        // is released before sqlite3 reads it.
        cpFeatureLibMgr other;
        ASSERT_TRUE(other.InitDataBase(freshDb));
        EXPECT_GT(other.loadFeatureLibToDate(QFile::encodeName(file).toStdString()), 0);
        other.RemoveDbConnect();
    }
    // The ids are left out of the selected columns because the two stores may number their rows
    // differently. They serve for the order alone, which must be the same in both.
    const QString rows = QStringLiteral(
        "select f.Name, f.Type, f.Styles from Feature_TYPE f join LIB l on f.LIB_ID = l.ID "
        "where l.NAME = 'Roads' order by f.ID");
    const QString stored = sqlite(libDb(), rows);
    // Two empty results would also be equal, so the comparison means something only when the first
    // one has rows.
    EXPECT_FALSE(stored.isEmpty());
    EXPECT_EQ(sqlite(freshDb, rows), stored);
}

TEST_F(LibraryPages, ExportOverAnOldFileReplacesItOnlyOnOk)
{
    open();
    const int id = makeLibrary(QStringLiteral("Roads"));
    harness->root().makeFolder("Storage Card/F");
    auto* page = showInfo(id, QStringLiteral("Roads"));
    ASSERT_NE(page, nullptr);
    exportInto(page, QStringLiteral("F"));
    const QString file = card() + QStringLiteral("/F/Roads.kzw2");
    const QByteArray old = readFile(file);
    ASSERT_FALSE(old.isEmpty());
    FeaturePoint point;
    int feature = 0;
    // The added type makes the library differ from the exported file, so a replaced file can be
    // told from one that was kept.
    ASSERT_TRUE(libs().insertPtFeature(point, QStringLiteral("Bench"), id, feature));

    // Closing the box without a button has to count as a refusal, just like Cancel.
    for (const QString& answer : {QStringLiteral("Cancel"), LibEditDriver::kCloseBox}) {
        driver->answerBoxes({answer});
        exportInto(page, QStringLiteral("F"));
        EXPECT_EQ(driver->boxTexts().last(), QStringLiteral("Directory Exists, Cover it?"));
        EXPECT_EQ(readFile(file), old) << answer.toStdString();
        EXPECT_EQ(QDir(card() + "/F").count(), 3u) << "no file beside it (with . and ..)";
    }
    driver->answerBoxes({QStringLiteral("OK")});
    exportInto(page, QStringLiteral("F"));
    const QByteArray replaced = readFile(file);
    EXPECT_NE(replaced, old);
    EXPECT_TRUE(replaced.contains("Bench"));
    EXPECT_EQ(QDir(card() + "/F").entryList(QDir::Files | QDir::Hidden),
              QStringList{QStringLiteral("Roads.kzw2")});
}

// The library name contains a path to the parent folder. Used as it is, it would place the file
// beside F; the slash has to become an underscore, so "../x" gives ".._x.kzw2" inside F.
TEST_F(LibraryPages, ALibraryNameFromAFileWritesOnlyInsideTheChosenFolder)
{
    open();
    const int id = makeLibrary(QStringLiteral("../x"));
    harness->root().makeFolder("Storage Card/F");
    // The whole card is recorded, not just F, so a file written or changed anywhere else on it
    // would be noticed.
    const auto before = folderHashes(card());
    auto* page = showInfo(id, QStringLiteral("../x"));
    ASSERT_NE(page, nullptr);
    exportInto(page, QStringLiteral("F"));
    auto after = folderHashes(card());
    const QStringList added = QStringList(after.keys()).filter(QRegularExpression("^F/"));
    EXPECT_EQ(added, QStringList{QStringLiteral("F/.._x.kzw2")});
    // With the one expected file taken out, everything else must be byte for byte as before.
    after.remove(QStringLiteral("F/.._x.kzw2"));
    EXPECT_EQ(after, before);
    EXPECT_FALSE(QFileInfo::exists(card() + "/x.kzw2"));
}

TEST_F(LibraryPages, CancelDuringTheExportLeavesTheFolderAndTheCurrentDirectoryAsTheyWere)
{
    open();
    const int id = makeLibrary(QStringLiteral("Roads"));
    harness->root().makeFolder("Storage Card/F");
    harness->root().writeFile("Storage Card/F/keep.txt", "kept");
    auto* page = showInfo(id, QStringLiteral("Roads"));
    ASSERT_NE(page, nullptr);
    // The current directory is a folder named after the export, as the box's clean-up once
    // looked for.
    QTemporaryDir current;
    ASSERT_TRUE(QDir(current.path()).mkdir(QStringLiteral("Roads")));
    // Declared after the temporary folder and so destroyed before it: the old current directory is
    // restored first, and the folder can then be removed.
    const CurrentDirectory inCurrent(current.path());
    const auto folderBefore = folderHashes(card() + "/F");
    const QStringList currentBefore =
        QDir(current.path()).entryList(QDir::AllEntries | QDir::Hidden);

    // The user presses Cancel while the box shows the first progress.
    bool cancelled = false;
    // Progress is reported while the export is still running, which gives the test its moment to
    // cancel. The flag makes sure the button is pressed once, however many reports follow.
    QObject::connect(page, &libInfoFrm::sendSaveRate, page, [&] {
        CPProgressDialog* box = progressBox();
        ASSERT_NE(box, nullptr);
        if (!cancelled) {
            cancelled = true;
            // The click is queued so that it arrives through the event loop, as a user's would,
            // and not from within the signal being sent.
            QMetaObject::invokeMethod(box->findChild<QPushButton*>(), "click",
                                      Qt::QueuedConnection);
        }
    });
    exportInto(page, QStringLiteral("F"));
    EXPECT_TRUE(cancelled);
    EXPECT_EQ(folderHashes(card() + "/F"), folderBefore);
    EXPECT_EQ(QDir(current.path()).entryList(QDir::AllEntries | QDir::Hidden), currentBefore);
    CPProgressDialog* box = progressBox();
    // This differs from a finished export, where the box closes by itself. The click at the end
    // dismisses it.
    ASSERT_NE(box, nullptr) << "the box stays to say it was cancelled";
    box->findChild<QPushButton*>()->click();
}

TEST_F(LibraryPages, AFullCardFailsTheExportAndKeepsTheOldFile)
{
    SONDRIX_RUN_ON_SMALL_CARD(512 * 1024);
    open();
    // The folder F lies on the small card; the rest of the storage card has room.
    const QString folder = harness->root().makeFolder("Storage Card/F");
    // Binding a folder needs rights that the test may not have, so a failed mount skips the test
    // and does not fail it.
    if (QProcess::execute(QStringLiteral("mount"),
                          {QStringLiteral("--bind"), smallCardPath(), folder}) != 0)
        GTEST_SKIP() << "the small card cannot be bound onto the export folder";
    const int id = makeLibrary(QStringLiteral("Roads"));
    // Types with long names make a file larger than the card.
    ASSERT_TRUE(libs().GetDataBase()->transaction());
    for (int i = 0; i < 700; ++i) {
        FeaturePoint point;
        int feature = 0;
        // Names must differ within a library. The letter repeats after 26 types, so types 0 and 26
        // both have 1000 times "a", and the number at the end tells them apart. The names alone
        // come to over 700,000 characters, more than the card's 524,288 bytes.
        ASSERT_TRUE(libs().insertPtFeature(
            point, QString(1000, QChar('a' + i % 26)) + QString::number(i), id, feature));
    }
    ASSERT_TRUE(libs().GetDataBase()->commit());
    harness->root().writeFile("Storage Card/F/Roads.kzw2", "old bytes");
    auto* page = showInfo(id, QStringLiteral("Roads"));
    ASSERT_NE(page, nullptr);
    driver->answerBoxes({QStringLiteral("OK")});
    exportInto(page, QStringLiteral("F"));
    // The replacement was agreed to with OK, yet the old file must survive, so it may not be given
    // up before the new one has been written completely. No partial file may stay beside it
    // either.
    EXPECT_EQ(readFile(folder + "/Roads.kzw2"), QByteArray("old bytes"));
    EXPECT_EQ(QDir(folder).entryList(QDir::Files | QDir::Hidden),
              QStringList{QStringLiteral("Roads.kzw2")});
    CPProgressDialog* box = progressBox();
    ASSERT_NE(box, nullptr);
    EXPECT_NE(box->findChild<QLabel*>()->text().indexOf(QStringLiteral("Export Failed!")), -1);
    box->findChild<QPushButton*>()->click();
    // The bind is removed here, while the harness that owns the folder above it still exists.
    QProcess::execute(QStringLiteral("umount"), {folder});
}

TEST_F(LibraryPages, DeleteRefusesTheDefaultAndChangesNothingWithoutOk)
{
    ASSERT_TRUE(haveTool("sqlite3"));
    open();
    const int id = makeLibrary(QStringLiteral("Roads"));
    const QString before = libCount();

    // Library 1 is the default one. It is refused at once, so a single Close is enough and no
    // question about deleting comes first.
    auto* page = showInfo(1, QStringLiteral("Default"));
    ASSERT_NE(page, nullptr);
    driver->answerBoxes({QStringLiteral("Close")});
    emit page->popupMenu()->MenuClicked(0);
    EXPECT_EQ(driver->boxTexts(),
              QStringList{QStringLiteral("Can not Delete Default Feature Lib")});
    EXPECT_EQ(libCount(), before);
    EXPECT_EQ(harness->frame().GetCurrentView(), page);

    // Leaves the default library's page first, so that showInfo() switches to page 195 from
    // another page.
    harness->frame().GoBack(true);
    page = showInfo(id, QStringLiteral("Roads"));
    // Both ways of not agreeing must leave the store unchanged and the page open. The page is used
    // again for the deletion after the loop.
    for (const QString& answer : {QStringLiteral("Cancel"), LibEditDriver::kCloseBox}) {
        driver->answerBoxes({answer});
        emit page->popupMenu()->MenuClicked(0);
        EXPECT_EQ(driver->boxTexts().last(),
                  QStringLiteral("Make sure you want to delete \n Feature Lib?"));
        EXPECT_EQ(libCount(), before) << answer.toStdString();
        EXPECT_EQ(harness->frame().GetCurrentView(), page);
    }
    driver->answerBoxes({QStringLiteral("OK")});
    emit page->popupMenu()->MenuClicked(0);
    EXPECT_EQ(libCount().toInt(), before.toInt() - 1);
    // The three types from makeLibrary() must go together with their library, or rows pointing to
    // a missing library would remain.
    EXPECT_EQ(sqlite(libDb(), QStringLiteral("select count(*) from Feature_TYPE where LIB_ID = ") +
                                  QString::number(id)),
              QStringLiteral("0"));
    EXPECT_NE(harness->frame().GetCurrentView(), page) << "the page leaves after a deletion";
}

// A deleted library ends the collections in progress unsaved: the map no longer draws the point
// being averaged.
TEST_F(LibraryPages, ADeleteEndsTheCollectionAndTheMapDropsItsPoint)
{
    ASSERT_TRUE(haveTool("sqlite3"));
    open();
    const int id = makeLibrary(QStringLiteral("Roads"));
    CPGisRecordCtrl* records = harness->document().GetRecordCtrl();
    CPPointRecorder* recorder = records->GetPointRecorder();
    ASSERT_TRUE(startPointCollection(*harness, recorder));
    // Makes sure the point is on the map before the deletion; otherwise its absence afterwards
    // would prove nothing.
    ASSERT_TRUE(records->GetActivityLayer()->DataExist(CPGisRecordCtrl::kActivityPointId));

    auto* page = showInfo(id, QStringLiteral("Roads"));
    ASSERT_NE(page, nullptr);
    // The spy starts after the setup, so redraws caused by starting the collection are not
    // counted.
    QSignalSpy redraws(records, &CPGisRecordCtrl::MapNeedUpdate);
    driver->answerBoxes({QStringLiteral("OK")});
    emit page->popupMenu()->MenuClicked(0);
    EXPECT_EQ(sqlite(libDb(),
                     QStringLiteral("select count(*) from LIB where ID = ") + QString::number(id)),
              QStringLiteral("0"));
    EXPECT_FALSE(recorder->IsRecording());
    EXPECT_FALSE(records->GetActivityLayer()->DataExist(CPGisRecordCtrl::kActivityPointId))
        << "the map draws only what is stored";
    EXPECT_GE(redraws.count(), 1);
    harness->stopReceiver();
}

// The opposite of the test before: when the store refuses the deletion, the collection must go on.
// The recorder may therefore not be stopped before the deletion has succeeded.
TEST_F(LibraryPages, ADeleteRefusedByALockedStoreLeavesTheCollectionRunning)
{
    ASSERT_TRUE(haveTool("sqlite3"));
    open();
    const int id = makeLibrary(QStringLiteral("Roads"));
    CPPointRecorder* recorder = harness->document().GetRecordCtrl()->GetPointRecorder();
    ASSERT_TRUE(startPointCollection(*harness, recorder));
    ASSERT_TRUE(recorder->IsRecording());

    QProcess locker;
    locker.start(QStringLiteral("sqlite3"), {libDb()});
    ASSERT_TRUE(locker.waitForStarted());
    // BEGIN IMMEDIATE takes SQLite's write lock at once, and other connections can then still read
    // but not write. The SELECT after it prints a word, and its arrival tells the test that the
    // lock is held.
    locker.write("BEGIN IMMEDIATE;\nSELECT 'locked';\n");
    ASSERT_TRUE(PageHarness::waitFor(
        [&] { return locker.waitForReadyRead(50) || locker.bytesAvailable() > 0; }));
    // Shortens the time SQLite waits for a lock to 50 milliseconds on the program's own
    // connection, so the deletion fails quickly.
    QSqlQuery(*libs().GetDataBase()).exec(QStringLiteral("PRAGMA busy_timeout = 50"));

    auto* page = showInfo(id, QStringLiteral("Roads"));
    ASSERT_NE(page, nullptr);
    driver->answerBoxes({QStringLiteral("OK"), QStringLiteral("Close")});
    emit page->popupMenu()->MenuClicked(0);
    // Index 1 is the second box, after the question. value() gives an empty string if it did not
    // appear.
    EXPECT_EQ(driver->boxTexts().value(1), QStringLiteral("delete Feature Lib failed!"));
    EXPECT_TRUE(recorder->IsRecording());
    EXPECT_EQ(harness->frame().GetCurrentView(), page);

    // The rollback releases the lock, and closing the input lets sqlite3 end. The row is counted
    // after that, when nothing else holds the store.
    locker.write("ROLLBACK;\n.quit\n");
    locker.closeWriteChannel();
    locker.waitForFinished(-1);
    EXPECT_EQ(sqlite(libDb(),
                     QStringLiteral("select count(*) from LIB where ID = ") + QString::number(id)),
              QStringLiteral("1"));
}

TEST_F(LibraryPages, NewLibraryRefusesATakenNameAndOpensTheFeatureListOfANewOne)
{
    ASSERT_TRUE(haveTool("sqlite3"));
    open(QSize(480, 640));
    makeLibrary(QStringLiteral("Roads"));
    auto* list = show<CPLibListFrm>(193);
    ASSERT_NE(list, nullptr);
    QTest::mouseClick(list->findChild<QPushButton*>(QStringLiteral("createBtn")), Qt::LeftButton);
    auto* page = currentPage<createLibFrm>(*harness);
    ASSERT_NE(page, nullptr);
    EXPECT_FALSE(page->createButton()->isEnabled());
    const QString before = libCount();

    // Differs from the stored "Roads" in case alone and must still count as taken.
    QString typed = QStringLiteral("roads");
    page->nameEdit()->ReceivedStr(typed);
    ASSERT_TRUE(page->createButton()->isEnabled());
    driver->answerBoxes({QStringLiteral("Close")});
    QTest::mouseClick(page->createButton(), Qt::LeftButton);
    EXPECT_EQ(driver->boxTexts(), QStringList{QStringLiteral("LibName Exists!")});
    EXPECT_EQ(libCount(), before);
    EXPECT_EQ(harness->frame().GetCurrentView(), page);

    typed = QStringLiteral("Trails");
    page->nameEdit()->ReceivedStr(typed);
    QTest::mouseClick(page->createButton(), Qt::LeftButton);
    EXPECT_EQ(libCount().toInt(), before.toInt() + 1);
    const QString uuid =
        sqlite(libDb(), QStringLiteral("select UUID from LIB where NAME = 'Trails'"));
    // A new library gets a UUID of 16 bytes, stored as 32 hexadecimal digits without dashes.
    EXPECT_TRUE(QRegularExpression(QStringLiteral("^[0-9a-fA-F]{32}$")).match(uuid).hasMatch())
        << uuid.toStdString();
    auto* features = currentPage<modifyLibFrm>(*harness);
    ASSERT_NE(features, nullptr);
    // The page must hand over the id that the store gave the new row, as the feature list works on
    // that library.
    EXPECT_EQ(modifyLibFrmWords::m_iCurLibId,
              sqlite(libDb(), QStringLiteral("select ID from LIB where NAME = 'Trails'")).toInt());
    QTest::mouseClick(features->findChild<QPushButton*>(QStringLiteral("backBtn")), Qt::LeftButton);
    // Back from the new library's feature list leads to the library list and not to the page where
    // the name was typed. The change is waited for because it need not be complete when the click
    // returns.
    EXPECT_TRUE(PageHarness::waitFor([&] { return currentPage<CPLibListFrm>(*harness); }));
}

// One row of the table below: a chosen folder, a library name and the full path that must come
// out.
struct TargetCase
{
    const char* name;
    QString folder;
    QString library;
    QString expected;
};

TEST(LibExportPathTest, TheLibraryNameBecomesOneFileNameInsideTheFolder)
{
    // Slashes, backslashes and control characters each become an underscore, while dots within a
    // longer name stay: "a/b\c" gives "a_b_c". A name of dots alone becomes "_", and without a
    // folder the result is empty, so there is no path to write to.
    const TargetCase cases[] = {
        {"plain", "/card/F", "Roads", "/card/F/Roads.kzw2"},
        {"parent", "/card/F", "../x", "/card/F/.._x.kzw2"},
        {"only dots", "/card/F", "..", "/card/F/_.kzw2"},
        {"separators", "/card/F", "a/b\\c", "/card/F/a_b_c.kzw2"},
        {"control character", "/card/F", QStringLiteral("a\nb"), "/card/F/a_b.kzw2"},
        {"chinese", "/card/资料", "道路", "/card/资料/道路.kzw2"},
        {"no folder", "", "Roads", ""},
    };
    for (const TargetCase& c : cases)
        EXPECT_EQ(libedit::exportTargetPath(c.folder, c.library), c.expected) << c.name;
}

} // namespace

} // namespace LibraryPagesTest_cpp
