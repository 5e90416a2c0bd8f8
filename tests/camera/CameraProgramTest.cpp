/*
 * Drives the camera dialog from end to end: files written under a temporary device root feed a
 * simulated camera and the program's settings, the dialog is opened and clicked like a user's
 * window, and then its widgets, pixels, exit code and files are checked. The settings file is
 * addressed relative to the working directory, so the fixture moves into the program folder first
 * and restores the directory afterwards. Camera and settings files must be written before the
 * dialog opens. Tests on a small card mount it over that folder, enter it again, and leave it
 * before unmounting. The JPEG test needs no dialog.
 */
#include "camera/program/CPAppSettings.h"
#include "camera/program/CPfrmPopupMenu.h"
#include "camera/program/WholeJpeg.h"
#include "camera/program/camera.h"
#include "platform/Clock.h"
#include "platform/SimulatedCamera.h"
#include "tests/camera/ProgramRun.h"
#include "tests/support/KeptAside.h"
#include "tests/support/SaveTable.h"
#include "tests/support/SmallCard.h"
#include "tests/support/TempDeviceRoot.h"

#include <QBuffer>
#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QImageWriter>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QSettings>
#include <QTest>
#include <gtest/gtest.h>

namespace CameraProgramTest_cpp {

namespace {

using sondrix::test::decodableJpeg;
using sondrix::test::TempDeviceRoot;

// The colour the simulated camera is expected to paint its frames with; the screenshot test
// compares exact pixels against it.
const QColor kFrame = platform::SimulatedCamera::frameColour();

// A device root whose program folder is the working directory, as the document starts Camera.
class CameraProgramTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The order matters: the old working directory has to be read before it is replaced, or
        // TearDown would have nothing to return to.
        m_program = m_root.makeFolder(QStringLiteral("Program Files/app"));
        m_previousDirectory = QDir::currentPath();
        QDir::setCurrent(m_program);
    }
    // Leaves the program folder again, so later tests do not start in a folder that belongs to
    // this fixture's root.
    void TearDown() override { QDir::setCurrent(m_previousDirectory); }

    // The section header is added here, so callers pass only the key lines. Each line must end
    // with a newline, because the tables join several of these strings together.
    void writeCamera(const QByteArray& lines)
    {
        m_root.writeFile(QStringLiteral("devices/camera.ini"), "[camera]\n" + lines);
    }
    // Stores a picture size as an earlier session would have left it. The relative path resolves
    // in the working directory, and the QSettings destructor writes the file out, so the values
    // are on disk when this returns.
    void writeIni(int width, int height)
    {
        QSettings settings(QStringLiteral("camera.ini"), QSettings::IniFormat);
        settings.setValue(QStringLiteral("picture/width"), width);
        settings.setValue(QStringLiteral("picture/height"), height);
    }
    // Reads the size back from disk and not from the dialog, which proves that it was saved. A
    // missing or unreadable key gives 0, so a missing file reads as 0x0 and matches no expected
    // size.
    QSize iniSize() const
    {
        const QSettings settings(QStringLiteral("camera.ini"), QSettings::IniFormat);
        return QSize(settings.value(QStringLiteral("picture/width")).toInt(),
                     settings.value(QStringLiteral("picture/height")).toInt());
    }

    // The dialog at a device screen size, shown and capturing, as main does.
    std::unique_ptr<camera> open(const QSize& screen, const QStringList& arguments)
    {
        // The scale factors are relative to a 240x320 layout: that screen gives 1.0 and 1.0, and
        // 480x640 gives 2.0 and 2.0.
        auto dialog = std::make_unique<camera>(screen.width() / 240.0f, screen.height() / 320.0f);
        dialog->setSettleMilliseconds(0);
        // Arguments go in before the window is shown and capturing, since they decide the language
        // of the texts and where the photo goes.
        dialog->SetArguments(arguments);
        dialog->setGeometry(QRect(QPoint(0, 0), screen));
        dialog->show();
        // An EXPECT and not an ASSERT, because the fatal gtest macros can only be used in
        // functions that return void.
        EXPECT_TRUE(QTest::qWaitForWindowExposed(dialog.get()));
        dialog->StartCapture();
        return dialog;
    }

    // The row of the size menu, as a user picks it.
    static void chooseSizeRow(camera& dialog, int row)
    {
        // The list can only be clicked once the popup is open, so the menu button comes first. The
        // row is zero-based and follows the order in which the sizes are offered.
        QTest::mouseClick(dialog.form().menuBtn, Qt::LeftButton);
        QListWidget* list = dialog.popupMenu()->list();
        // Item views take mouse events on their viewport, and visualItemRect gives viewport
        // coordinates, so the click must go there and not to the list widget itself.
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {},
                          list->visualItemRect(list->item(row)).center());
    }

    // Finds the preview as the first direct child widget of the photo area. Null means that no
    // preview widget was created, which the tests for a failing preview rely on.
    static QWidget* previewOf(const camera& dialog)
    {
        const auto children =
            dialog.form().photoView->findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly);
        return children.isEmpty() ? nullptr : children.first();
    }

    // Owns the temporary folder tree that the paths in these tests lie in.
    TempDeviceRoot m_root;
    // Path of the program folder, kept so that tests can still name it after a card has been
    // mounted over it or the working directory has changed.
    QString m_program;
    QString m_previousDirectory;
};

} // namespace

// Only the constructor runs here: the dialog is neither shown nor capturing. That pins down that
// the defaults are written at construction, before arguments or camera sizes could influence them.
TEST_F(CameraProgramTest, MissingIniHoldsTheDefaultsBeforeAnythingElse)
{
    ASSERT_FALSE(QFile::exists(QStringLiteral("camera.ini")));
    camera dialog(1.0f, 1.0f);
    EXPECT_EQ(iniSize(), QSize(1600, 1200));
    // The double slash is part of the expected default path; the comparison is on text, so a
    // normalised path would fail.
    EXPECT_EQ(dialog.photoPath(), QCoreApplication::applicationDirPath() + "//bigPic.jpg");
}

// Checks how the camera's still sizes and the stored size become the offered list and the size in
// use. Sizes beyond 1600x1200 are dropped unless nothing else remains, and a stored size that is
// not offered gives way to the last one offered.
TEST_F(CameraProgramTest, SizeListAndCurrentSize)
{
    struct Case
    {
        const char* name;
        QByteArray stills;
        QSize stored;
        QList<QSize> offered;
        QSize current;
        bool menu;
    };
    // Worked through for the first row: 2048x1536 is over the limit, which leaves 1600x1200 and
    // 640x480; the stored 800x600 is not among them, so the last, 640x480, is used. A negative
    // height such as 640x-480 counts as 480. With only oversized stills, 1920x1080 wins because it
    // has the fewest pixels of the three.
    const std::vector<Case> cases = {
        {"sizes over 1600x1200 dropped, a size not offered becomes the last",
         "stills=2048x1536, 1600x1200, 640x480\n",
         QSize(800, 600),
         {QSize(1600, 1200), QSize(640, 480)},
         QSize(640, 480),
         true},
        {"the stored size stays when offered",
         "stills=1600x1200, 640x-480\n",
         QSize(640, 480),
         {QSize(1600, 1200), QSize(640, 480)},
         QSize(640, 480),
         true},
        {"one size: no menu",
         "stills=640x480\n",
         QSize(1600, 1200),
         {QSize(640, 480)},
         QSize(640, 480),
         false},
        {"every size over 1600x1200: the smallest of them alone",
         "stills=2592x1944, 1920x1080, 2048x1536\n",
         QSize(640, 480),
         {QSize(1920, 1080)},
         QSize(1920, 1080),
         false},
        {"one size over 1600x1200",
         "stills=1920x-1080\n",
         QSize(1600, 1200),
         {QSize(1920, 1080)},
         QSize(1920, 1080),
         false},
        {"every size below 1600x1200",
         "stills=1280x720, 640x480\n",
         QSize(1600, 1200),
         {QSize(1280, 720), QSize(640, 480)},
         QSize(640, 480),
         true},
    };
    for (const Case& testCase : cases) {
        SCOPED_TRACE(testCase.name);
        writeCamera(testCase.stills + "previews=640x480, 1280x720\n");
        writeIni(testCase.stored.width(), testCase.stored.height());
        // The dialog lives for one pass of the loop, so it is gone before the next row rewrites
        // the camera and settings files.
        auto dialog = open(QSize(240, 320), {});
        EXPECT_EQ(dialog->pictureSizes(), testCase.offered);
        EXPECT_EQ(dialog->pictureSize(), testCase.current);
        // The correction is also saved: the first row starts with 800x600 in the file and must end
        // with 640x480 there.
        EXPECT_EQ(iniSize(), testCase.current);
        EXPECT_EQ(dialog->form().menuBtn->isEnabled(), testCase.menu);
        // The size was set, so the preview runs and Take can be pressed.
        EXPECT_TRUE(dialog->form().playBtn->isEnabled());
        // Called directly because a disabled button ignores clicks. This shows that the method
        // itself refuses to open a menu when there is just one size to choose from.
        dialog->DoMenu();
        EXPECT_EQ(dialog->popupMenu()->isVisible(), testCase.menu);
    }
}

// The second argument picks the language: 1 gives English, while 0 and 2 give the same Chinese.
// With no arguments the title and two of the buttons use Chinese texts with a space between the
// characters, so that case is separate from 0.
TEST_F(CameraProgramTest, TextsByLanguage)
{
    // No size is stored beforehand, so the default 1600x1200 applies; the camera offers it, and
    // the size label shows it in all rows.
    writeCamera("stills=1600x1200, 640x480\npreviews=640x480\n");
    struct Case
    {
        QStringList arguments;
        QString title, back, take, menu, size;
    };
    const std::vector<Case> cases = {
        {{}, "预 览", "返 回", "拍 照", "尺寸设置", "照片尺寸:1600*1200"},
        {{"x.jpg", "1"}, "Preview", "Back", "Take", "Set Size", "Picture Size:1600*1200"},
        {{"x.jpg", "2"}, "预览", "返回", "拍照", "尺寸设置", "照片尺寸:1600*1200"},
        {{"x.jpg", "0"}, "预览", "返回", "拍照", "尺寸设置", "照片尺寸:1600*1200"},
    };
    for (const Case& testCase : cases) {
        SCOPED_TRACE(testCase.arguments.join(' ').toStdString());
        auto dialog = open(QSize(240, 320), testCase.arguments);
        const auto& form = dialog->form();
        EXPECT_EQ(form.label->text(), testCase.title);
        EXPECT_EQ(form.backBtn->text(), testCase.back);
        EXPECT_EQ(form.playBtn->text(), testCase.take);
        EXPECT_EQ(form.menuBtn->text(), testCase.menu);
        EXPECT_EQ(form.labelPicSize->text(), testCase.size);
    }
}

// camera.ini that cannot be read (as root, a folder in its place) or holds a value naming a list
// of 4294967280 entries: the window says what was not read and, when the stored size went with
// it, the size in use; the file as it was is kept under a dated name, and the size saved at the
// start (the stored one is not offered) does not take its bytes.
TEST_F(CameraProgramTest, ASettingsFileThatDoesNotReadIsKeptAndTheWindowSaysSo)
{
    writeCamera("stills=1280x960, 640x480\npreviews=640x480\n");
    struct Case
    {
        const char* name;
        QByteArray ini; // empty: a folder stands in its place
        QStringList arguments;
        QString notice; // the start of the notice; empty: none shown
        QSize size;     // the size in use
    };
    // The backslashes are doubled so that the file holds the escapes as text and the settings
    // reader is the one to decode them. The final newline lets further keys follow directly.
    const QByteArray huge = "@Variant(\\0\\0\\0\\t\\xff\\xff\\xff\\xf0)\n";
    // When only the width is unreadable the stored height of 960 is no use alone, so the pair is
    // lost and the last offered size, 640x480, applies. A bad zoom leaves width and height intact,
    // so 1280x960 stays and the notice names no size.
    const std::vector<Case> cases = {
        {"unreadable: the stored size is lost, the last offered is used",
         QByteArray(),
         {"x.jpg", "1"},
         "camera.ini could not be read; the picture size 640*480 is used. The file was kept as ",
         QSize(640, 480)},
        {"unreadable, Chinese",
         QByteArray(),
         {},
         "camera.ini 无法读取，已使用照片尺寸 640*480。原文件已保存为 ",
         QSize(640, 480)},
        {"the width naming a huge list: the size is lost",
         "[picture]\nwidth=" + huge + "height=960\n",
         {"x.jpg", "1"},
         "camera.ini: picture/width could not be read; the picture size 640*480 is used. The file "
         "as it was is kept beside it.",
         QSize(640, 480)},
        {"the width naming a huge list, Chinese",
         "[picture]\nwidth=" + huge + "height=960\n",
         {"x.jpg", "0"},
         "camera.ini：picture/width 无法读取，已使用照片尺寸 640*480。原文件已保留在旁边。",
         QSize(640, 480)},
        {"zoom naming a huge list: the stored size stays",
         "[picture]\nwidth=1280\nheight=960\nzoom=" + huge,
         {"x.jpg", "1"},
         "camera.ini: picture/zoom was not read. The file as it was is kept beside it.",
         QSize(1280, 960)},
        {"zoom naming a huge list, Chinese",
         "[picture]\nwidth=1280\nheight=960\nzoom=" + huge,
         {"x.jpg", "0"},
         "camera.ini：picture/zoom 未读取。原文件已保留在旁边。",
         QSize(1280, 960)},
        {"healthy",
         "[picture]\nwidth=1280\nheight=960\n",
         {"x.jpg", "1"},
         QString(),
         QSize(1280, 960)},
    };
    // Built from the full program path, so the listings below do not depend on the working
    // directory.
    const QDir program(m_program);
    for (const Case& testCase : cases) {
        SCOPED_TRACE(testCase.name);
        // What the row before left: the file and what was kept of it.
        for (const QFileInfo& old :
             program.entryInfoList({QStringLiteral("camera.ini*")},
                                   QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot)) {
            // The unreadable rows leave folders behind, both as the settings file and as its kept
            // copy, and QFile::remove cannot delete those. Leftovers must go, because each row
            // with a notice expects exactly one kept entry.
            if (old.isDir())
                QDir(old.filePath()).removeRecursively();
            else
                QFile::remove(old.filePath());
        }
        // The inner folder serves as a mark: finding it again under the kept name shows that the
        // folder was moved with its contents.
        if (testCase.ini.isEmpty())
            ASSERT_TRUE(program.mkpath(QStringLiteral("camera.ini/picture")));
        else
            m_root.writeFile(QStringLiteral("Program Files/app/camera.ini"), testCase.ini);

        auto dialog = open(QSize(240, 320), testCase.arguments);
        const QLabel* notice = dialog->form().labelNotice;
        EXPECT_EQ(notice->isVisible(), !testCase.notice.isEmpty());
        // Only the start is compared, since one of the notices ends in a dated name that is not
        // known in advance. For the healthy row the prefix is empty and matches any text, so there
        // the visibility check above carries the test.
        EXPECT_TRUE(notice->text().startsWith(testCase.notice)) << notice->text().toStdString();
        EXPECT_EQ(dialog->pictureSize(), testCase.size);
        // After an unreadable file a new one must stand in its place with the size in use, so that
        // the next start reads normally.
        EXPECT_EQ(iniSize(), testCase.size);

        const QStringList kept = program.entryList({QStringLiteral("camera.ini.*.bad")},
                                                   QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot);
        // A file that reads well must not be set aside; nothing else is left to check in that row.
        if (testCase.notice.isEmpty()) {
            EXPECT_TRUE(kept.isEmpty());
            continue;
        }
        ASSERT_EQ(kept.size(), 1);
        const QString keptPath = program.filePath(kept.front());
        if (testCase.ini.isEmpty()) {
            EXPECT_TRUE(QFileInfo(keptPath + QStringLiteral("/picture")).isDir());
            // Named from the device root, not the host folder the root lies in.
            EXPECT_TRUE(
                notice->text().contains(QStringLiteral("/Program Files/app/") + kept.front()))
                << notice->text().toStdString();
            EXPECT_FALSE(notice->text().contains(m_root.path())) << notice->text().toStdString();
        } else {
            // The kept copy is compared byte for byte, so the value that could not be read must
            // survive in it exactly as it was written.
            EXPECT_EQ(sondrix::test::readFile(keptPath), testCase.ini);
        }
    }
}

// camera.ini holding a value the program never reads when the file cannot be kept aside (every
// dated name of the seconds around the start is taken) and the clock runs on: the window uses
// the user's size and says what the next save does; a size chosen then, and another once the
// clock has moved on 60 s, are saved without that value and beside the user's other lines.
TEST_F(CameraProgramTest, ASettingsFileThatCannotBeKeptAsideKeepsTheUsersSize)
{
    writeCamera("stills=1600x1200, 1280x960, 640x480\npreviews=640x480\n");
    const QByteArray users = "[picture]\nwidth=1280\nheight=960\n"
                             "zoom=@Variant(\\0\\0\\0\\t\\xff\\xff\\xff\\xf0)\n\n"
                             "[user]\nnote=mine\n";
    const QString path = m_root.writeFile(QStringLiteral("Program Files/app/camera.ini"), users);
    // Occupies the dated names for this file until stop() is called, so that setting it aside
    // fails. It is declared before the dialog and therefore outlives it.
    sondrix::test::EveryKeptAsideNameTaken taken(path);
    struct ClockOffset
    {
        // Undone in a destructor because a failing ASSERT returns from the test early, and a
        // shifted clock would otherwise carry over into later tests.
        ~ClockOffset() { platform::Clock::resetOffset(); }
    } clockOffset;

    // The stored 1280x960 is offered by the camera, so nothing needs correcting at the start and
    // no save is triggered; the byte comparison below depends on that.
    auto dialog = open(QSize(240, 320), {QStringLiteral("x.jpg"), QStringLiteral("1")});
    EXPECT_EQ(
        dialog->form().labelNotice->text().toStdString(),
        "camera.ini: picture/zoom was not read. The file could not be kept aside; it stays as it "
        "was until a save writes it without picture/zoom.");
    EXPECT_EQ(dialog->pictureSize(), QSize(1280, 960));
    EXPECT_EQ(sondrix::test::readFile(path), users) << "nothing is written before a save";

    const auto chooseSize = [&dialog](int row) { chooseSizeRow(*dialog, row); };
    const QDir program(m_program);
    // Rows are indexes into the offered list: 0 is 1600x1200, 1 is 1280x960 and 2 is 640x480. Both
    // steps choose a size other than the one in use.
    const struct
    {
        const char* when;
        int moveOnSeconds;
        int row;
        QSize size;
    } saves[] = {{"while the names are taken", 0, 2, QSize(640, 480)},
                 {"once the clock has moved on", 60, 1, QSize(1280, 960)}};
    for (const auto& save : saves) {
        SCOPED_TRACE(save.when);
        // The names are released only for the second step. Its save must work the same way,
        // although a dated name would now be free.
        if (save.moveOnSeconds > 0)
            taken.stop();
        platform::Clock::setUtc(platform::Clock::nowUtc().addSecs(save.moveOnSeconds));
        chooseSize(save.row);
        EXPECT_EQ(dialog->pictureSize(), save.size);
        const QByteArray saved = sondrix::test::readFile(path);
        // Fatal, because the following checks mean little if the unread value was carried over
        // into the new file.
        ASSERT_FALSE(saved.contains("zoom")) << saved.toStdString();
        EXPECT_EQ(iniSize(), save.size);
        EXPECT_TRUE(saved.contains("[user]\nnote=mine\n")) << saved.toStdString();
        // Compared as whole lists: the only kept names in the folder are those the helper made, so
        // neither save created a copy of its own. Sorting puts the helper's names in the order of
        // the directory listing.
        QStringList names = taken.names();
        names.sort();
        EXPECT_EQ(program.entryList({QStringLiteral("camera.ini.*.bad")}), names);
    }
}

// camera.ini holding a value the program never reads in a program folder with no byte free: the
// file cannot be kept aside, and the window says that it stays as it was until a save can write
// it without that value, in English and in Chinese. A size chosen while the folder is full leaves
// the file as it was; once there is room, the next one is saved without that value.
TEST_F(CameraProgramTest, AFullFolderKeepsTheFileAsItWasAsTheWindowSays)
{
    SONDRIX_RUN_ON_SMALL_CARD(1024 * 1024);
    writeCamera("stills=1600x1200, 1280x960, 640x480\npreviews=640x480\n");
    const QByteArray users = "[picture]\nwidth=1280\nheight=960\n"
                             "zoom=@Variant(\\0\\0\\0\\t\\xff\\xff\\xff\\xf0)\n\n"
                             "[user]\nnote=mine\n";
    // Written before the card is mounted and read through the same path afterwards, so the tests
    // expect the file to be present on the card as well.
    const QString path = m_root.writeFile(QStringLiteral("Program Files/app/camera.ini"), users);
    ASSERT_TRUE(sondrix::test::mountCardOver(m_program));
    // A working directory stays bound to the folder it was entered in, so without entering it
    // again relative paths would still reach the folder beneath the card.
    QDir::setCurrent(m_program); // the card now lies over the folder
    const QString filler = QDir(m_program).filePath(QStringLiteral("filler.bin"));
    ASSERT_TRUE(sondrix::test::fillUp(m_program, QFileInfo(filler).fileName()));
    struct Language
    {
        const char* argument;
        QString notice;
    };
    const Language languages[] = {
        {"1", QStringLiteral(
                  "camera.ini: picture/zoom was not read. The file could not be kept aside; it "
                  "stays as it was until a save writes it without picture/zoom.")},
        {"0", QStringLiteral("camera.ini：picture/zoom 未读取。原文件无法另存，在保存时去掉 "
                             "picture/zoom 之前保持原样。")},
    };
    // Both languages can start from the same state because the save fails each time: the stored
    // size is 1280x960 again when the second dialog opens.
    for (const Language& language : languages) {
        SCOPED_TRACE(language.argument);
        auto dialog =
            open(QSize(240, 320), {QStringLiteral("x.jpg"), QLatin1String(language.argument)});
        EXPECT_EQ(dialog->form().labelNotice->text().toStdString(), language.notice.toStdString());
        EXPECT_EQ(dialog->pictureSize(), QSize(1280, 960));
        chooseSizeRow(*dialog, 2);
        // The chosen size is used in the running dialog even though it could not be written.
        EXPECT_EQ(dialog->pictureSize(), QSize(640, 480));
        EXPECT_EQ(sondrix::test::readFile(path), users) << "the file stays as it was";
        EXPECT_TRUE(QDir(m_program).entryList({QStringLiteral("camera.ini.*.bad")}).isEmpty());
    }

    // Removing the filler is the only change, so a save that works from here on shows that the
    // lack of room was what stopped the earlier ones.
    ASSERT_TRUE(QFile::remove(filler));
    auto dialog = open(QSize(240, 320), {QStringLiteral("x.jpg"), QStringLiteral("1")});
    chooseSizeRow(*dialog, 2);
    const QByteArray saved = sondrix::test::readFile(path);
    EXPECT_FALSE(saved.contains("zoom")) << saved.toStdString();
    EXPECT_TRUE(saved.contains("[user]\nnote=mine\n")) << saved.toStdString();
    EXPECT_EQ(iniSize(), QSize(640, 480));
    // The dialog is closed and the working directory moved off the card first, since a mount that
    // is still in use cannot normally be unmounted.
    dialog.reset();
    QDir::setCurrent(m_previousDirectory);
    EXPECT_TRUE(sondrix::test::unmount(m_program));
}

// The preview is scaled to the largest size that fits, keeps its proportions and is centred, with
// fractions rounded down.
TEST_F(CameraProgramTest, PreviewFitsTheArea)
{
    // Width limits here: 640 to 240 is a factor of 0.375, so the height is 180 and (196 - 180) / 2
    // leaves 8 above. For 474x448 the height 355.5 becomes 355 and the offset 46.5 becomes 46. The
    // upright 480x640 is limited by height: 196 high, 147 wide, 46 from the left.
    EXPECT_EQ(camera::FitPreview(QSize(640, 480), QSize(240, 196)), QRect(0, 8, 240, 180));
    EXPECT_EQ(camera::FitPreview(QSize(640, 480), QSize(474, 448)), QRect(0, 46, 474, 355));
    EXPECT_EQ(camera::FitPreview(QSize(480, 640), QSize(240, 196)), QRect(46, 0, 147, 196));

    writeCamera("stills=1600x1200\npreviews=640x480, 320x240\n");
    for (const QSize& screen : {QSize(240, 320), QSize(480, 640)}) {
        SCOPED_TRACE(screen.width());
        auto dialog = open(screen, {QStringLiteral("x.jpg"), QStringLiteral("1")});
        const QSize area = dialog->form().photoView->size();
        const QWidget* preview = previewOf(*dialog);
        ASSERT_NE(preview, nullptr);
        // Also shows which format was chosen: the camera lists 640x480 and 320x240, and the
        // geometry is that of the former. Both have the same shape, though, so the rectangle alone
        // would not tell them apart.
        EXPECT_EQ(preview->geometry(), camera::FitPreview(QSize(640, 480), area));
        EXPECT_TRUE(dialog->form().playBtn->isEnabled());
    }
}

TEST_F(CameraProgramTest, ScreenshotsShowTitleSizeFrameAndButtons)
{
    writeCamera("stills=1600x1200, 640x480\npreviews=640x480\n");
    for (const QSize& screen : {QSize(240, 320), QSize(480, 640)}) {
        SCOPED_TRACE(screen.width());
        auto dialog = open(screen, {QStringLiteral("x.jpg"), QStringLiteral("1")});
        // Grabs the dialog with its child widgets, so the pixel positions below are in dialog
        // coordinates.
        const QImage shot = dialog->grab().toImage();
        ASSERT_EQ(shot.size(), screen);
        const auto& form = dialog->form();
        // Title and size label: dark text on white.
        for (const QLabel* label : {form.label, form.labelPicSize}) {
            const QImage area = shot.copy(label->geometry());
            bool dark = false;
            // Stops at the first pixel darker than grey 100; one is enough to show that text was
            // drawn, without depending on a font's exact shapes.
            for (int y = 0; y < area.height() && !dark; ++y)
                for (int x = 0; x < area.width() && !dark; ++x)
                    dark = qGray(area.pixel(x, y)) < 100;
            EXPECT_TRUE(dark) << label->objectName().toStdString();
            // topRight() is the last pixel inside the rectangle, so the offset lands one pixel
            // further in, on background that the text is not expected to reach.
            EXPECT_EQ(shot.pixelColor(label->geometry().topRight() + QPoint(-1, 1)), Qt::white);
        }
        EXPECT_EQ(form.labelPicSize->text(), "Picture Size:1600*1200");
        // The frame inside the fitted rectangle, black around it.
        const QRect view = form.photoView->geometry();
        // FitPreview works in the coordinates of the photo area, so its result is moved by the
        // area's position to match the screenshot.
        const QRect fitted =
            camera::FitPreview(QSize(640, 480), view.size()).translated(view.topLeft());
        EXPECT_EQ(shot.pixelColor(fitted.center()), kFrame);
        EXPECT_EQ(shot.pixelColor(fitted.bottomLeft() + QPoint(1, -1)), kFrame);
        // One pixel inside the top and bottom edges. This relies on the photo area being taller
        // than the 4:3 picture, which leaves bands above and below it.
        EXPECT_EQ(shot.pixelColor(QPoint(view.center().x(), view.top() + 1)), Qt::black);
        EXPECT_EQ(shot.pixelColor(QPoint(view.center().x(), view.bottom() - 1)), Qt::black);
        // Three buttons side by side, drawn with the button image (light, not the white page).
        const QPushButton* buttons[] = {form.backBtn, form.playBtn, form.menuBtn};
        for (const QPushButton* button : buttons) {
            EXPECT_TRUE(button->isVisible());
            // mapTo converts through whatever parents lie between, so the box is right even if a
            // button is not a direct child of the dialog.
            const QRect box(button->mapTo(dialog.get(), QPoint(0, 0)), button->size());
            // Taken near the lower left corner, away from the caption. The bare page would read
            // 255 in red, so a value under 250 means that the button image was drawn.
            const QColor inside = shot.pixelColor(box.left() + 3, box.bottom() - 3);
            EXPECT_LT(inside.red(), 250) << button->objectName().toStdString();
            // The nominal button is 78x37 on a 240x320 screen; at 480x640 both factors are 2,
            // which gives 156x74.
            EXPECT_EQ(box.size(), QSize(qRound(78 * screen.width() / 240.0),
                                        qRound(37 * screen.height() / 320.0)));
        }
    }
}

TEST_F(CameraProgramTest, PopupListsOneItemPerSizeOverTheGreenFill)
{
    writeCamera("stills=1600x1200, 1280x960, 640x480\npreviews=640x480\n");
    auto dialog = open(QSize(240, 320), {QStringLiteral("x.jpg"), QStringLiteral("1")});
    QTest::mouseClick(dialog->form().menuBtn, Qt::LeftButton);
    CPfrmPopupMenu* popup = dialog->popupMenu();
    ASSERT_TRUE(popup->isVisible());
    // The popup covers the whole dialog, so its position on the screenshot equals its own
    // coordinates.
    EXPECT_EQ(popup->geometry(), dialog->rect());
    QListWidget* list = popup->list();
    ASSERT_EQ(list->count(), 3);
    EXPECT_EQ(list->item(1)->text(), "1280*960");
    const QImage shot = dialog->grab().toImage();
    // Below the list the white page shows through green at alpha 30.
    const QColor tinted = shot.pixelColor(2, list->geometry().bottom() + 20);
    // Green over white leaves the green channel at 255, while red and blue fall to 255 * (255 -
    // 30) / 255 = 225. The tolerance of 2 allows for rounding in the blending.
    EXPECT_EQ(tinted.green(), 255);
    EXPECT_NEAR(tinted.red(), 225, 2);
    EXPECT_NEAR(tinted.blue(), 225, 2);
    EXPECT_EQ(shot.pixelColor(2, list->visualItemRect(list->item(0)).center().y()), Qt::black);

    QTest::mouseClick(list->viewport(), Qt::LeftButton, {},
                      list->visualItemRect(list->item(2)).center());
    // A single click on a row has to do four things: close the popup, change the size in use, save
    // it, and update the label.
    EXPECT_FALSE(popup->isVisible());
    EXPECT_EQ(dialog->pictureSize(), QSize(640, 480));
    EXPECT_EQ(iniSize(), QSize(640, 480));
    EXPECT_EQ(dialog->form().labelPicSize->text(), "Picture Size:640*480");
}

// A size chosen while the program folder is full is used but not kept: the window says so in its
// language, and the line goes once a size is saved again.
TEST_F(CameraProgramTest, ASizeThatCannotBeSavedIsSaidInTheWindowUntilOneIs)
{
    SONDRIX_RUN_ON_SMALL_CARD(2 * 1024 * 1024);
    struct Case
    {
        const char* language;
        QString unsaved;
    };
    const Case cases[] = {
        {"1", "camera.ini could not be saved; the picture size 640*480 holds only until the camera "
              "closes."},
        {"0", "camera.ini 无法保存，照片尺寸 640*480 仅在相机关闭前有效。"},
    };
    writeCamera("stills=1600x1200, 640x480\npreviews=640x480\n");
    // The stored size is one the camera offers, so opening the dialog needs no save and shows no
    // notice even though the card is full.
    writeIni(1600, 1200);
    ASSERT_TRUE(sondrix::test::mountCardOver(m_program));
    QDir::setCurrent(m_program); // the card, not the folder under it
    const QString filler = QStringLiteral("filler.bin");
    for (const Case& testCase : cases) {
        SCOPED_TRACE(testCase.language);
        // Filled anew in each pass, because the pass before removed the filler to let its last
        // save succeed.
        ASSERT_TRUE(sondrix::test::fillUp(m_program, filler));
        auto dialog = open(QSize(240, 320), {QStringLiteral("x.jpg"), testCase.language});
        const QLabel* notice = dialog->form().labelNotice;
        EXPECT_FALSE(notice->isVisible()) << notice->text().toStdString();
        const auto chooseSize = [&dialog](int row) {
            QTest::mouseClick(dialog->form().menuBtn, Qt::LeftButton);
            QListWidget* list = dialog->popupMenu()->list();
            QTest::mouseClick(list->viewport(), Qt::LeftButton, {},
                              list->visualItemRect(list->item(row)).center());
        };
        // Taken after the dialog has opened, so the comparison isolates what the failed save does
        // to the file.
        const QByteArray before = sondrix::test::readFile(QStringLiteral("camera.ini"));
        chooseSize(1);
        EXPECT_EQ(dialog->pictureSize(), QSize(640, 480));
        EXPECT_EQ(sondrix::test::readFile(QStringLiteral("camera.ini")), before)
            << "the file as it was";
        EXPECT_TRUE(notice->isVisible());
        EXPECT_EQ(notice->text(), testCase.unsaved);

        ASSERT_TRUE(QFile::remove(filler));
        // Goes back to 1600x1200, which also restores the starting state for the next language.
        chooseSize(0);
        EXPECT_EQ(iniSize(), QSize(1600, 1200));
        EXPECT_FALSE(notice->isVisible()) << notice->text().toStdString();
    }

    // A first start on the full folder cannot write the defaults either.
    ASSERT_TRUE(QFile::remove(QStringLiteral("camera.ini")));
    // Filled only after the settings file is gone; in the other order the space it frees could be
    // enough for the defaults to be written.
    ASSERT_TRUE(sondrix::test::fillUp(m_program, filler));
    auto dialog = open(QSize(240, 320), {QStringLiteral("x.jpg"), QStringLiteral("1")});
    EXPECT_FALSE(QFile::exists(QStringLiteral("camera.ini")));
    // Here the notice appears without any choice by the user, because writing the defaults was
    // itself the save that failed.
    EXPECT_TRUE(dialog->form().labelNotice->isVisible());
    EXPECT_EQ(dialog->form().labelNotice->text(),
              QStringLiteral("camera.ini could not be saved; the picture size 1600*1200 holds only "
                             "until the camera closes."));
    dialog.reset();
    QDir::setCurrent(m_previousDirectory);
    EXPECT_TRUE(sondrix::test::unmount(m_program));
}

// A preview that does not start must leave a readable status in the photo area and block Take, in
// all three language cases.
TEST_F(CameraProgramTest, PreviewThatCannotStartShowsTheStatus)
{
    writeCamera("stills=1600x1200\npreviews=640x480\nfail=preview\n");
    struct Case
    {
        QStringList arguments;
        const char* text;
    };
    for (const Case& testCase : {Case{{"x.jpg", "1"}, "Failed to show image"},
                                 Case{{"x.jpg", "0"}, "视频加载失败"}, Case{{}, "视频加载失败"}}) {
        SCOPED_TRACE(testCase.text);
        auto dialog = open(QSize(240, 320), testCase.arguments);
        EXPECT_EQ(dialog->form().photoView->text(), QString::fromUtf8(testCase.text));
        EXPECT_FALSE(dialog->form().playBtn->isEnabled());
        // The status is the photo area's own text, so no preview widget may be left lying over it.
        EXPECT_EQ(previewOf(*dialog), nullptr);
        const QImage shot = dialog->grab().toImage();
        EXPECT_EQ(shot.pixelColor(dialog->form().photoView->geometry().topLeft() + QPoint(2, 2)),
                  Qt::black);
    }
}

// A camera that lists no still size previews and takes at its own size (its preview's); the
// no-preview status stays for a preview that does not start.
TEST_F(CameraProgramTest, ACameraWithoutStillSizesTakesAtItsOwnSize)
{
    struct Case
    {
        const char* name;
        QByteArray camera;
        bool preview;
        int exitCode;
        QSize photo; // empty: no photo stands
    };
    const std::vector<Case> cases = {
        {"one preview format", "stills=\npreviews=640x480\n", true, 1, QSize(640, 480)},
        {"the preview nearest the picture size", "stills=\npreviews=320x240, 800x600, 1280x720\n",
         true, 1, QSize(800, 600)},
        {"a preview that fails", "stills=\npreviews=640x480\nfail=preview\n", false, 0, QSize()},
    };
    for (const Case& testCase : cases) {
        SCOPED_TRACE(testCase.name);
        writeCamera(testCase.camera);
        const QString target = m_root.filePath(QStringLiteral("photo.jpg"));
        // A photo left by the row before would otherwise let a take that wrote nothing pass.
        QFile::remove(target);
        auto dialog = open(QSize(240, 320), {target, QStringLiteral("1")});
        const auto& form = dialog->form();
        // The offered list stays empty: the camera's own size is used and shown, but not presented
        // as something to choose, so the menu is disabled too.
        EXPECT_TRUE(dialog->pictureSizes().isEmpty());
        EXPECT_FALSE(form.menuBtn->isEnabled());
        EXPECT_EQ(form.playBtn->isEnabled(), testCase.preview);
        EXPECT_EQ(previewOf(*dialog) != nullptr, testCase.preview);
        if (!testCase.preview) {
            EXPECT_EQ(form.photoView->text(), "Failed to show image");
            // Back must still close the dialog when there is no picture, with the cancelled code
            // and without creating a photo.
            QTest::mouseClick(form.backBtn, Qt::LeftButton);
            EXPECT_EQ(dialog->exitCode(), camera::kExitCancelled);
            EXPECT_FALSE(QFile::exists(target));
            continue;
        }
        // The label must show the size that will really be taken, which is the preview's: 800x600
        // in the second row.
        EXPECT_EQ(form.labelPicSize->text(), QStringLiteral("Picture Size:%1*%2")
                                                 .arg(testCase.photo.width())
                                                 .arg(testCase.photo.height()));
        QTest::mouseClick(form.playBtn, Qt::LeftButton);
        EXPECT_EQ(dialog->exitCode(), testCase.exitCode);
        EXPECT_TRUE(decodableJpeg(target, testCase.photo));
        // No partial file may remain beside the finished photo.
        EXPECT_FALSE(QFile::exists(target + ".part"));
    }
}

// Covers the ways the dialog ends: 1 when a photo stands, 0 when the user goes back, 2 when a take
// fails.
TEST_F(CameraProgramTest, TakeAndBack)
{
    struct Case
    {
        const char* name;
        QByteArray camera;
        bool take;
        int exitCode;
        QSize photo; // empty: no photo stands
    };
    const QByteArray preview = "previews=640x480, 1280x720\n";
    // The two rows with a prepared JPEG differ in one point. The 64x48 still is complete and
    // accepted even though 1600x1200 was asked for; the shortened one is refused even though its
    // header is intact enough to look like a picture.
    const std::vector<Case> cases = {
        {"take", "stills=1600x1200, 640x480\n" + preview, true, 1, QSize(1600, 1200)},
        {"back", "stills=1600x1200, 640x480\n" + preview, false, 0, QSize()},
        {"every size above 1600x1200", "stills=2592x1944, 1920x1080\n" + preview, true, 1,
         QSize(1920, 1080)},
        {"every size below 1600x1200", "stills=1280x720, 640x480\n" + preview, true, 1,
         QSize(640, 480)},
        {"one size", "stills=1600x1200\n" + preview, true, 1, QSize(1600, 1200)},
        {"failed still", "stills=1600x1200\nfail=still\n" + preview, true, 2, QSize()},
        {"a whole still of another size is kept",
         "stills=1600x1200\nstillJpeg=small.jpg\n" + preview, true, 1, QSize(64, 48)},
        {"a still cut short is refused", "stills=1600x1200\nstillJpeg=cut.jpg\n" + preview, true, 2,
         QSize()},
    };
    // The folder has to exist first, because saving a QImage does not create missing folders.
    m_root.makeFolder(QStringLiteral("devices"));
    ASSERT_TRUE(platform::SimulatedCamera::drawFrame(QSize(64, 48), 0)
                    .save(m_root.filePath(QStringLiteral("devices/small.jpg")), "JPEG"));
    QFile whole(m_root.filePath(QStringLiteral("devices/small.jpg")));
    ASSERT_TRUE(whole.open(QIODevice::ReadOnly));
    const QByteArray bytes = whole.readAll();
    // Keeps the first two thirds of the real JPEG, so the start is valid and only the end is
    // missing.
    m_root.writeFile(QStringLiteral("devices/cut.jpg"), bytes.left(bytes.size() * 2 / 3));
    for (const Case& testCase : cases) {
        SCOPED_TRACE(testCase.name);
        writeCamera(testCase.camera);
        const QString target = m_root.filePath(QStringLiteral("photo.jpg"));
        // An old file is put at the target so that the test can tell a take that replaces it, a
        // take that fails, and a cancelled dialog apart.
        m_root.writeFile(QStringLiteral("photo.jpg"), "old");
        auto dialog = open(QSize(240, 320), {target, QStringLiteral("1")});
        ASSERT_TRUE(dialog->form().playBtn->isEnabled());
        QTest::mouseClick(testCase.take ? dialog->form().playBtn : dialog->form().backBtn,
                          Qt::LeftButton);
        EXPECT_EQ(dialog->exitCode(), testCase.exitCode);
        // After going back the target still exists but holds the text "old", so the check is that
        // it does not decode, not that it is missing.
        if (testCase.photo.isEmpty())
            EXPECT_FALSE(decodableJpeg(target));
        else
            EXPECT_TRUE(decodableJpeg(target, testCase.photo));
        // Going back leaves the old file in place, while a failed take leaves nothing at the
        // target, so that the old content cannot be mistaken for a new photo.
        EXPECT_EQ(QFile::exists(target), !testCase.photo.isEmpty() || !testCase.take);
        EXPECT_FALSE(QFile::exists(target + ".part"));
    }
}

// A still counts as whole only if its structure can be followed from the start marker to the end
// marker. Bytes after the end are accepted; an empty array is not whole.
TEST(WholeJpegTest, OnlyAStillThatReachesItsEndIsWhole)
{
    const QImage frame = platform::SimulatedCamera::drawFrame(QSize(320, 240), 3);
    // Encodes the same frame in either mode, so the baseline and progressive cases differ only in
    // how the data is laid out.
    const auto encode = [&frame](bool progressive) {
        QBuffer buffer;
        buffer.open(QIODevice::WriteOnly);
        QImageWriter writer(&buffer, "jpeg");
        writer.setProgressiveScanWrite(progressive);
        writer.write(frame);
        return buffer.data();
    };
    const QByteArray baseline = encode(false);
    const QByteArray progressive = encode(true);
    // Makes sure that the last two bytes are the end marker and nothing else. The row that chops
    // off two bytes is only meaningful if this holds.
    ASSERT_TRUE(baseline.endsWith("\xFF\xD9"));
    struct Case
    {
        const char* name;
        QByteArray bytes;
        bool whole;
    };
    // Progressive data holds several scans, so reaching the end of the first is not enough: half
    // of such a file may contain finished scans and must still be refused.
    const std::vector<Case> cases = {
        {"baseline", baseline, true},
        {"progressive: several scans", progressive, true},
        {"padding after the end", baseline + QByteArray(16, '\0'), true},
        {"end of image missing", baseline.chopped(2), false},
        {"cut inside the scan", baseline.left(baseline.size() * 2 / 3), false},
        {"cut between progressive scans", progressive.left(progressive.size() / 2), false},
        {"cut inside the header", baseline.left(30), false},
        {"no start of image", baseline.mid(2), false},
        {"empty", QByteArray(), false},
    };
    for (const Case& testCase : cases) {
        SCOPED_TRACE(testCase.name);
        EXPECT_EQ(camera_still::endsWithEndOfImage(testCase.bytes), testCase.whole);
    }
}

// Adds a row parameter to the same fixture, so these rows also run inside a temporary program
// folder.
class CameraSaveRoomTest : public CameraProgramTest, public testing::WithParamInterface<int>
{};

// camera.ini saved on a card of 256 KiB with little room left, each row in a process of its own:
// it stays as it was or is the whole new file, and the save says which.
TEST_P(CameraSaveRoomTest, TheFileStaysOrIsWholeAndTheSaveSaysWhich)
{
    SONDRIX_RUN_ON_SMALL_CARD(256 * 1024);
    sondrix::test::SettingsSave save;
    save.name = CPAppSettings::fileName();
    save.path = QDir(m_program).filePath(CPAppSettings::fileName());
    // The [user] section is not the program's own; it is there to show that a save carries foreign
    // lines over.
    save.before = "[picture]\nheight=960\nwidth=1280\n\n[user]\nnote=mine\n";
    // Loads before changing anything, as the program would, and returns what Save reports so that
    // it can be held against the file that is really there.
    save.save = [] {
        CPAppSettings settings;
        settings.Load();
        settings.m_picWidth = 640;
        settings.m_picHeight = 480;
        return settings.Save();
    };
    // What the new file must contain if the save went through: the changed width and the user's
    // untouched note.
    save.changed = {{QStringLiteral("picture"), QStringLiteral("width"), QStringLiteral("640")},
                    {QStringLiteral("user"), QStringLiteral("note"), QStringLiteral("mine")}};
    sondrix::test::runSaveRow(save, GetParam());
}

// One test per room value in the shared table, named by the helper so that a failing row can be
// recognised in the test output.
INSTANTIATE_TEST_SUITE_P(Rows, CameraSaveRoomTest,
                         testing::ValuesIn(sondrix::test::kSaveTableRooms),
                         [](const auto& info) { return sondrix::test::saveRoomName(info.param); });

} // namespace CameraProgramTest_cpp
