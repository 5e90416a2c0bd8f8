#include "AttributesFixture.h"
#include "app/collect/CPFrmPhotoShow.h"
#include "framework/core/CPDocument.h"
#include "framework/mapview/record/CPPointRecorder.h"
#include "tests/support/BoxUser.h"
#include "tests/support/CallFault.h"
#include "tests/support/ProgramLog.h"
#include "tests/support/SmallCard.h"

#include <QDir>
#include <QElapsedTimer>
#include <QLabel>
#include <QProcess>
#include <QPushButton>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

#include <iostream>
#include <memory>

namespace sondrix::test::PhotoPageTest_cpp {
namespace {

const QString kPhoneJpeg =
    QStringLiteral(SONDRIX_TEST_DATA_DIR "/exif/has-lens-info-nogps.jpg"); // iPhone 4S, no GPS

QString tool(const QString& program, const QStringList& arguments)
{
    QProcess process;
    process.start(program, arguments);
    if (!process.waitForFinished(-1))
        return QString();
    return QString::fromUtf8(process.readAllStandardOutput()).trimmed();
}

bool has(const char* program)
{
    return !QStandardPaths::findExecutable(QString::fromLatin1(program)).isEmpty();
}

// The stand-in camera under both program names, in a folder the document starts it from.
class PhotoPageTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        h = std::make_unique<AttributesHarness>(QSize(240, 320));
        h->harness().registerPage(140, [] { return new CPFrmPhotoShow(); });
        for (const char* name : {"Camera", "Fotrand"})
            ASSERT_TRUE(QFile::copy(QStringLiteral(PHOTO_STANDIN_PATH), programs.filePath(name)));
        h->harness().document().SetCameraFolder(programs.path());
        qputenv("PHOTO_SOURCE", QFile::encodeName(kPhoneJpeg));
        CPFrmPhotoShow::m_iCurIndex = 0;
    }
    void TearDown() override
    {
        qunsetenv("PHOTO_STANDIN");
        qunsetenv("PHOTO_SOURCE");
        qunsetenv("SONDRIX_ROOT");
        h.reset();
    }

    // From now on the camera program itself answers Take, on this device root, as camera.ini says.
    void useTheCameraProgram(const QByteArray& camera)
    {
        qputenv("SONDRIX_ROOT", QFile::encodeName(h->harness().root().path()));
        h->harness().root().writeFile(QStringLiteral("devices/camera.ini"),
                                      "[camera]\ndialog=take\n" + camera);
        h->harness().document().SetCameraFolder(QFileInfo(QStringLiteral(CAMERA_PATH)).path());
    }

    // A photo of the object stored through the page: the file's name and bytes.
    QPair<QString, QByteArray> storedPhoto(CPFrmPhotoShow*& page)
    {
        qputenv("PHOTO_STANDIN", "photo");
        page = openFor(-1, QStringLiteral("P1"));
        if (!page || !cameraDone(*page) || imageFiles().size() != 1)
            return {};
        const QString name = imageFiles().first();
        return {name, readFile(h->project().GetDirPath() + "/images/" + name)};
    }

    // Take pressed, the camera ended without a photo: the notice says why and what was stored
    // stays, the photo shown as before.
    void takeFails(CPFrmPhotoShow& page, const QPair<QString, QByteArray>& stored,
                   const QString& notice)
    {
        QTest::mouseClick(page.takeButton(), Qt::LeftButton);
        ASSERT_TRUE(cameraDone(page));
        const QLabel* later = h->harness().frame().LaterLabel();
        EXPECT_TRUE(later->isVisible());
        EXPECT_EQ(later->text(), notice);
        EXPECT_EQ(page.countLabel()->text(), "1/1");
        EXPECT_FALSE(page.photoView()->pixmap().isNull()) << page.photoView()->text().toStdString();
        EXPECT_EQ(rows(-1), 1);
        EXPECT_EQ(imageFiles(), QStringList{stored.first});
        EXPECT_EQ(readFile(h->project().GetDirPath() + "/images/" + stored.first), stored.second);
    }

    // Names the object and opens the page; with no photos yet the camera starts at once.
    CPFrmPhotoShow* openFor(int dataId, const QString& name)
    {
        CPFrmPhotoShow::SetPhotoSource(dataId, name, 0, 0);
        return qobject_cast<CPFrmPhotoShow*>(h->open(140));
    }

    // Waits until the camera has ended and the page shows its result: a camera program under
    // the sanitizers on a busy machine may take long to start.
    bool cameraDone(CPFrmPhotoShow& page)
    {
        const QStringList waiting = {QStringLiteral("Wait for processing..."),
                                     QStringLiteral("正在处理...")};
        return PageHarness::waitFor([&] { return !waiting.contains(page.photoView()->text()); });
    }

    QStringList imageFiles()
    {
        return QDir(h->project().GetDirPath() + "/images").entryList(QDir::Files);
    }

    int rows(int dataId)
    {
        return h
            ->sqlite(QStringLiteral("select count(*) from Attachment where dataId=%1").arg(dataId))
            .value(0)
            .toInt();
    }

    std::unique_ptr<AttributesHarness> h;
    QTemporaryDir programs;
};

TEST_F(PhotoPageTest, APhotoWithAFixIsStampedTaggedAndMovesToTheSavedPoint)
{
    if (!AttributesHarness::hasSqlite3() || !has("exiftool") || !has("jpeginfo"))
        GTEST_SKIP()
            << "sqlite3, exiftool or jpeginfo missing (scripts/install-deps installs them)";
    Receiver receiver(*h);
    receiver.feed({[] {
        WalkFix fix;
        fix.lat = 30.2612345;
        fix.lon = 120.1712345;
        fix.altitude = 12;
        return fix;
    }()});
    ASSERT_EQ(receiver.published.size(), 1);
    qputenv("PHOTO_STANDIN", "photo");
    CPFrmPhotoShow* page = openFor(-1, QStringLiteral("Well 7"));
    ASSERT_NE(page, nullptr);
    ASSERT_TRUE(cameraDone(*page));
    ASSERT_EQ(CPFrmPhotoShow::m_vecAttachIds.size(), 1);
    EXPECT_EQ(page->countLabel()->text(), "1/1");
    h->harness().savePng(h->harness().grab(), QStringLiteral("photo-240x320"));

    const QStringList files = imageFiles();
    ASSERT_EQ(files.size(), 1);
    EXPECT_TRUE(QRegularExpression(QStringLiteral("^[0-9]{13}\\.jpg$")).match(files[0]).hasMatch())
        << files[0].toStdString();
    const QString stored = h->project().GetDirPath() + "/images/" + files[0];
    EXPECT_TRUE(tool("jpeginfo", {"-c", stored}).endsWith("OK")) << "jpeginfo -c";
    const QStringList gps =
        tool("exiftool", {"-n", "-s3", "-GPSLatitude", "-GPSLongitude", stored}).split('\n');
    ASSERT_EQ(gps.size(), 2);
    const CPGpsInfo& fix = receiver.published.first();
    EXPECT_NEAR(gps[0].toDouble(), fix.dLat, 1e-5);
    EXPECT_NEAR(gps[1].toDouble(), fix.dLon, 1e-5);
    EXPECT_EQ(page->northValue()->text(), QString::number(fix.dLat, 'f', 7));
    EXPECT_EQ(rows(-1), 1);

    QTest::mouseClick(page->backButton(), Qt::LeftButton);
    ASSERT_TRUE(AttributesHarness::settle());
    CPPointRecorder& recorder = *h->ctrl().GetPointRecorder();
    recorder.GetPoint().m_name = QStringLiteral("Well 7");
    ASSERT_TRUE(recorder.Save(true));
    EXPECT_EQ(rows(-1), 0);
    EXPECT_EQ(h->sqlite("select count(*) from Attachment a join Gis_Data g on g.ID=a.dataId "
                        "where g.Name='Well 7'"),
              QStringList{"1"})
        << "the row moves to the point on save";
}

// The stamp's rewrite of the photo, or the rewrite of its GPS tags after it, fails on the card:
// the photo is kept whole and the page and the log say what it lacks and why.
TEST_F(PhotoPageTest, AFailedStampOrGpsTagRewriteIsSaidWithItsReason)
{
    if (!AttributesHarness::hasSqlite3() || !has("exiftool") || !has("jpeginfo"))
        GTEST_SKIP()
            << "sqlite3, exiftool or jpeginfo missing (scripts/install-deps installs them)";
    Receiver receiver(*h);
    receiver.feed({[] {
        WalkFix fix;
        fix.lat = 30.2612345;
        fix.lon = 120.1712345;
        fix.altitude = 12;
        return fix;
    }()});
    ASSERT_EQ(receiver.published.size(), 1);
    struct Case
    {
        int rename; // onto the photo: the stamp's first, the GPS tags' second
        const char* told;
        const char* logged;
        bool tagged;
    };
    const Case cases[] = {
        {1, "The position could not be written on the photo: %1",
         "Warning: The position could not be written on the photo %1: %2", true},
        {2, "The photo's GPS tags could not be written: %1",
         "Warning: The GPS tags could not be written into the photo %1: %2", false},
    };
    const QString images = h->project().GetDirPath() + QStringLiteral("/images");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.rename);
        QDir(images).removeRecursively();
        QDir().mkpath(images);
        const CallFault fault(QStringLiteral("rename"), images + QLatin1Char('/'), c.rename, EIO);
        const ProgramLog log;
        BoxCloser box;
        qputenv("PHOTO_STANDIN", "photo");
        CPFrmPhotoShow* page = openFor(-1, QStringLiteral("Well 7"));
        ASSERT_NE(page, nullptr);
        ASSERT_TRUE(cameraDone(*page));
        EXPECT_TRUE(fault.hit());
        // The reason in the system's words, as the user's locale has them.
        EXPECT_EQ(box.seen, QString::fromUtf8(c.told).arg(qt_error_string(EIO)));
        const QStringList files = imageFiles();
        ASSERT_EQ(files.size(), 1) << "the photo is kept";
        const QString stored = images + QLatin1Char('/') + files[0];
        EXPECT_EQ(log.lines().filter(
                      QRegularExpression(QStringLiteral("^Warning: .*could not be written"))),
                  QStringList{QString::fromUtf8(c.logged).arg(stored, qt_error_string(EIO))})
            << log.text().toStdString();
        // The stamp's own line stays beside the reasons.
        EXPECT_EQ(log.lines().filter(QStringLiteral("Write text to image failed!")),
                  QStringList{QStringLiteral("Debug: Write text to image failed!")})
            << log.text().toStdString();
        EXPECT_TRUE(tool("jpeginfo", {"-c", stored}).endsWith("OK")) << "jpeginfo -c";
        EXPECT_EQ(tool("exiftool", {"-n", "-s3", "-GPSLatitude", stored}).isEmpty(), !c.tagged);
        EXPECT_EQ(QDir(images).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
                  files)
            << "no temporary left";
        EXPECT_EQ(rows(-1), 1);
        QTest::mouseClick(page->backButton(), Qt::LeftButton);
        ASSERT_TRUE(AttributesHarness::settle());
        h->sqlite(QStringLiteral("delete from Attachment"));
    }
}

// The camera program's own photo shows on the page once the camera has ended. On a display
// (DisplayCheck runs this case there) Qt runs threads of its own that the camera must not wait
// for; the time from the camera's start to the photo shown is printed for the record.
TEST_F(PhotoPageTest, TheCameraProgramsPhotoShowsOnThePage)
{
    if (!AttributesHarness::hasSqlite3())
        GTEST_SKIP() << "sqlite3 is not installed (scripts/install-deps installs it)";
    useTheCameraProgram("stills=640x480\npreviews=640x480\n");
    QElapsedTimer clock;
    clock.start();
    CPFrmPhotoShow* page = openFor(-1, QStringLiteral("P1"));
    ASSERT_NE(page, nullptr);
    ASSERT_TRUE(cameraDone(*page));
    std::cout << "[ photo    ] " << clock.elapsed()
              << " ms from the camera's start to the photo on the page" << std::endl;
    EXPECT_EQ(page->countLabel()->text(), "1/1");
    EXPECT_FALSE(page->photoView()->pixmap().isNull()) << page->photoView()->text().toStdString();
    EXPECT_EQ(imageFiles().size(), 1);
    EXPECT_EQ(rows(-1), 1);
}

TEST_F(PhotoPageTest, WithoutAFixThePhotoKeepsNoPosition)
{
    if (!AttributesHarness::hasSqlite3() || !has("exiftool"))
        GTEST_SKIP() << "sqlite3 or exiftool missing (scripts/install-deps installs them)";
    qputenv("PHOTO_STANDIN", "photo");
    CPFrmPhotoShow* page = openFor(-1, QStringLiteral("P1"));
    ASSERT_NE(page, nullptr);
    ASSERT_TRUE(cameraDone(*page));
    ASSERT_EQ(imageFiles().size(), 1);
    EXPECT_EQ(h->sqlite("select lat, lon from Attachment"), QStringList{"___|___"});
    EXPECT_EQ(
        tool("exiftool", {"-GPS:all", h->project().GetDirPath() + "/images/" + imageFiles()[0]}),
        QString());
}

TEST_F(PhotoPageTest, NothingIsStoredWhenTheCameraGivesNoNewPhoto)
{
    if (!AttributesHarness::hasSqlite3())
        GTEST_SKIP() << "sqlite3 is not installed (scripts/install-deps installs it)";
    struct Case
    {
        const char* name;
        const char* mode;
        bool staleFile;
        bool imagesBlocked;
        const char* message;
    };
    const Case cases[] = {
        {"exit 0", "exit0", false, false, ""},
        {"exit 1 without a new file", "nothing", true, false, ""},
        {"a link as camera file", "link", false, false, "copy image failed!"},
        {"images folder cannot be made", "photo", false, true, "copy image failed!"},
    };
    for (const Case& c : cases) {
        const QString camera = CPFrmPhotoShow::CameraFilePath();
        if (c.staleFile) { // the last photo taken is still there
            QDir().mkpath(QFileInfo(camera).path());
            QFile::remove(camera);
            ASSERT_TRUE(QFile::copy(kPhoneJpeg, camera)) << c.name;
        }
        const QString images = h->project().GetDirPath() + "/images";
        QDir(images).removeRecursively();
        QFile::remove(images);
        if (c.imagesBlocked) {
            QFile blocker(images);
            ASSERT_TRUE(blocker.open(QIODevice::WriteOnly)) << c.name;
        }
        qputenv("PHOTO_STANDIN", c.mode);
        BoxCloser box;
        CPFrmPhotoShow* page = openFor(-1, QStringLiteral("P1"));
        ASSERT_NE(page, nullptr) << c.name;
        ASSERT_TRUE(cameraDone(*page)) << c.name;
        EXPECT_EQ(rows(-1), 0) << c.name;
        EXPECT_EQ(page->photoView()->text(), "No Photos") << c.name;
        EXPECT_EQ(box.seen, QString::fromLatin1(c.message)) << c.name;
        QTest::mouseClick(page->backButton(), Qt::LeftButton);
        ASSERT_TRUE(AttributesHarness::settle()) << c.name;
        QFile::remove(images);
    }
}

// Photos that cannot be decoded: the camera's is not kept and the screen says so; a stored one
// that became unreadable keeps its file and its place in the list, and the photo area names it.
TEST_F(PhotoPageTest, APhotoThatCannotBeDecodedSaysSo)
{
    if (!AttributesHarness::hasSqlite3())
        GTEST_SKIP() << "sqlite3 is not installed (scripts/install-deps installs it)";
    QByteArray broken("\xff\xd8\xff\xe0", 4);
    for (int i = 0; i < 4096; ++i)
        broken.append(static_cast<char>((i * 73) % 251));
    const QString source = programs.filePath(QStringLiteral("broken.jpg"));
    QFile file(source);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(broken);
    file.close();
    qputenv("PHOTO_SOURCE", QFile::encodeName(source));
    qputenv("PHOTO_STANDIN", "photo");
    CPFrmPhotoShow* page = openFor(-1, QStringLiteral("P1"));
    ASSERT_NE(page, nullptr);
    ASSERT_TRUE(cameraDone(*page));
    const QLabel* notice = h->harness().frame().LaterLabel();
    EXPECT_TRUE(notice->isVisible());
    EXPECT_EQ(notice->text(),
              QStringLiteral("The camera's photo cannot be decoded; it was not kept."));
    EXPECT_EQ(rows(-1), 0);
    EXPECT_EQ(imageFiles(), QStringList());
    EXPECT_EQ(page->photoView()->text(), "No Photos");
    QTest::mouseClick(page->backButton(), Qt::LeftButton);
    ASSERT_TRUE(AttributesHarness::settle());

    qputenv("PHOTO_SOURCE", QFile::encodeName(kPhoneJpeg));
    page = openFor(-1, QStringLiteral("P1"));
    ASSERT_NE(page, nullptr);
    ASSERT_TRUE(cameraDone(*page));
    ASSERT_EQ(imageFiles().size(), 1);
    const QString stored = h->project().GetDirPath() + "/images/" + imageFiles()[0];
    QFile damaged(stored);
    ASSERT_TRUE(damaged.open(QIODevice::WriteOnly));
    damaged.write(broken);
    damaged.close();
    QTest::mouseClick(page->backButton(), Qt::LeftButton);
    ASSERT_TRUE(AttributesHarness::settle());
    page = openFor(-1, QStringLiteral("P1"));
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(page->photoView()->text(),
              QStringLiteral("No Photos\n%1 cannot be read or decoded.").arg(imageFiles()[0]));
    EXPECT_EQ(page->countLabel()->text(), "1/1");
    EXPECT_EQ(rows(-1), 1);
    EXPECT_EQ(readFile(stored), broken);
}

// The project refuses the photo's record: the copied file goes and the page says so.
TEST_F(PhotoPageTest, APhotoTheProjectRefusesSaysSoAndLeavesNoFile)
{
    if (!AttributesHarness::hasSqlite3())
        GTEST_SKIP() << "sqlite3 is not installed (scripts/install-deps installs it)";
    h->sqlite(QStringLiteral("create trigger refuse before insert on Attachment begin "
                             "select raise(abort, 'database or disk is full'); end;"));
    qputenv("PHOTO_STANDIN", "photo");
    BoxCloser box;
    CPFrmPhotoShow* page = openFor(-1, QStringLiteral("P1"));
    ASSERT_NE(page, nullptr);
    ASSERT_TRUE(cameraDone(*page));
    EXPECT_EQ(box.seen, QStringLiteral("The photo could not be saved in the project!"));
    EXPECT_EQ(rows(-1), 0);
    EXPECT_EQ(imageFiles(), QStringList());
    EXPECT_EQ(page->photoView()->text(), "No Photos");
}

// The page says so as it opens: the box stands over the page, OK takes a finger's tap, and then
// the page is current and Back leaves it.
TEST_F(PhotoPageTest, NoCameraProgramSaysSo)
{
    QTemporaryDir empty;
    h->harness().document().SetCameraFolder(empty.path());
    sondrix::test::BoxUser box(sondrix::test::BoxUser::Answer::Tap);
    CPFrmPhotoShow* page = openFor(-1, QStringLiteral("P1"));
    ASSERT_NE(page, nullptr);
    ASSERT_TRUE(PageHarness::waitFor([&] { return box.seen(); }));
    EXPECT_EQ(box.text(), "Camera failed to init...");
    EXPECT_EQ(box.hostClass(), QStringLiteral("CPFrmPhotoShow"));
    EXPECT_TRUE(box.hostShown());
    EXPECT_EQ(box.lostPoints().join(QStringLiteral("; ")).toStdString(), "");
    EXPECT_TRUE(box.closed()) << "a tap on OK left the box up";
    EXPECT_EQ(page->countLabel()->text(), "___");
    CPMainFrame& frame = h->harness().frame();
    EXPECT_EQ(frame.GetCurrentView(), page);
    EXPECT_TRUE(frame.GoBack(false)) << "Back after the box";
    EXPECT_NE(frame.GetCurrentView(), page);
}

// The camera program brings no whole still: the page says so and keeps what it stored.
TEST_F(PhotoPageTest, APhotoWithoutAWholeStillSaysWhyAndLosesNothing)
{
    if (!AttributesHarness::hasSqlite3())
        GTEST_SKIP() << "sqlite3 is not installed (scripts/install-deps installs it)";
    CPFrmPhotoShow* page = nullptr;
    const auto stored = storedPhoto(page);
    ASSERT_FALSE(stored.first.isEmpty());
    QFile source(kPhoneJpeg);
    ASSERT_TRUE(source.open(QIODevice::ReadOnly));
    const QByteArray whole = source.readAll();
    h->harness().root().writeFile(QStringLiteral("devices/cut.jpg"), whole.left(whole.size() / 2));
    for (const char* camera : {"stills=640x480\npreviews=640x480\nfail=still\n",
                               "stills=640x480\npreviews=640x480\nstillJpeg=cut.jpg\n"}) {
        SCOPED_TRACE(camera);
        useTheCameraProgram(camera);
        takeFails(*page, stored,
                  QStringLiteral("The camera brought no whole photo: no photo was taken."));
    }
}

// The folder the camera writes to is full (a small card in its place): the page says so, in the
// user's language, and keeps what it stored.
TEST_F(PhotoPageTest, AFullCameraFolderSaysSoAndLosesNothing)
{
    SONDRIX_RUN_ON_SMALL_CARD(4 * 1024 * 1024);
    if (!AttributesHarness::hasSqlite3())
        GTEST_SKIP() << "sqlite3 is not installed (scripts/install-deps installs it)";
    CPFrmPhotoShow* page = nullptr;
    const auto stored = storedPhoto(page);
    ASSERT_FALSE(stored.first.isEmpty());
    const QString folder = QFileInfo(CPFrmPhotoShow::CameraFilePath()).path();
    ASSERT_EQ(QProcess::execute(QStringLiteral("mount"),
                                {QStringLiteral("--bind"), smallCardPath(), folder}),
              0);
    ASSERT_TRUE(fillUp(folder, QStringLiteral("filler")));
    useTheCameraProgram("stills=640x480\npreviews=640x480\n");
    takeFails(*page, stored, QStringLiteral("The camera's folder is full: no photo was taken."));
    h->harness().document().setLanguageType(LanguageChinese);
    takeFails(*page, stored, QStringLiteral("相机的文件夹已满：未拍照。"));
    h.reset();
    QProcess::execute(QStringLiteral("umount"), {QStringLiteral("-l"), folder});
}

TEST_F(PhotoPageTest, FullCardStartsNoCamera)
{
    SONDRIX_RUN_ON_SMALL_CARD(4 * 1024 * 1024);
    // The project lies on a card with less than 5 MiB free.
    const QString folder = h->harness().root().filePath(QStringLiteral("Storage Card/Tervalink"));
    ASSERT_EQ(QProcess::execute(QStringLiteral("mount"),
                                {QStringLiteral("--bind"), smallCardPath(), folder}),
              0);
    QDir().mkpath(folder + QStringLiteral("/Projects"));
    CPProject* project = h->ctrl().CreateProject(QStringLiteral("OnCard"), QString(), {}, true);
    ASSERT_NE(project, nullptr);
    ASSERT_TRUE(project->GetIsStoredInSd());
    qputenv("PHOTO_STANDIN", "photo");
    auto box = std::make_unique<sondrix::test::BoxUser>(sondrix::test::BoxUser::Answer::Tap);
    CPFrmPhotoShow* page = openFor(-1, QStringLiteral("P1"));
    ASSERT_NE(page, nullptr);
    ASSERT_TRUE(PageHarness::waitFor([&] { return box->seen(); }));
    EXPECT_EQ(box->text(), "Sd Card no enough space!");
    // Said as the page opens: over the page, and OK takes a finger's tap.
    EXPECT_EQ(box->hostClass(), QStringLiteral("CPFrmPhotoShow"));
    EXPECT_EQ(box->lostPoints().join(QStringLiteral("; ")).toStdString(), "");
    EXPECT_TRUE(box->closed()) << "a tap on OK left the box up";
    box.reset(); // the boxes after it are the take button's
    // The page no longer waits and says why no camera came.
    EXPECT_EQ(page->photoView()->text(),
              QStringLiteral("No Photos\nNo photo was taken: Sd Card no enough space!"));
    EXPECT_EQ(page->countLabel()->text(), "___");
    EXPECT_TRUE(imageFiles().isEmpty());
    if (AttributesHarness::hasSqlite3()) {
        EXPECT_EQ(rows(-1), 0);
    }

    // In Chinese, and by the take button once the page shows.
    h->harness().document().setLanguageType(LanguageChinese);
    BoxCloser chineseBox;
    QTest::mouseClick(page->takeButton(), Qt::LeftButton);
    ASSERT_TRUE(PageHarness::waitFor([&] { return !chineseBox.seen.isEmpty(); }));
    EXPECT_EQ(chineseBox.seen, QStringLiteral("存储卡空间不足!"));
    EXPECT_EQ(page->photoView()->text(), QStringLiteral("没有照片\n未拍照：存储卡空间不足!"));
    EXPECT_TRUE(imageFiles().isEmpty());
    h.reset();
    QProcess::execute(QStringLiteral("umount"), {QStringLiteral("-l"), folder});
}

TEST_F(PhotoPageTest, NextWrapsAndPreviousStops)
{
    if (!AttributesHarness::hasSqlite3())
        GTEST_SKIP() << "sqlite3 is not installed (scripts/install-deps installs it)";
    qputenv("PHOTO_STANDIN", "photo");
    CPFrmPhotoShow* page = openFor(-1, QStringLiteral("P1"));
    ASSERT_NE(page, nullptr);
    ASSERT_TRUE(cameraDone(*page));
    for (int more = 0; more < 2; ++more) {
        QTest::mouseClick(page->takeButton(), Qt::LeftButton);
        ASSERT_TRUE(PageHarness::waitFor(
            [&] { return CPFrmPhotoShow::m_vecAttachIds.size() == more + 2; }));
    }
    EXPECT_EQ(page->countLabel()->text(), "3/3");
    QTest::mouseClick(page->nextButton(), Qt::LeftButton);
    EXPECT_EQ(page->countLabel()->text(), "1/3") << "Next wraps to the first";
    QTest::mouseClick(page->previousButton(), Qt::LeftButton);
    EXPECT_EQ(page->countLabel()->text(), "1/3") << "Previous stops at the first";
    QTest::mouseClick(page->nextButton(), Qt::LeftButton);
    EXPECT_EQ(page->countLabel()->text(), "2/3");
    EXPECT_EQ(imageFiles().size(), 3);
}

} // namespace
} // namespace sondrix::test::PhotoPageTest_cpp
