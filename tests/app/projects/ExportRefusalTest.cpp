// Exports from the current project page that write nothing say why: "Save As" and the Shapefile
// export show one text for each reason in the session's language, whole in its box on both
// screens, the log says the same in English, and what the device held stays as it was, also after
// a start. A folder the user may export into is made where it is missing, and a folder beside the
// device's or the program's own is the user's.

#include "app/projects/CPCurProSetFrm.h"
#include "framework/core/CPDocument.h"
#include "framework/core/CPMainFrame.h"
#include "framework/widgets/CPMsgDialog.h"
#include "framework/widgets/CPMyLineEdit.h"
#include "framework/widgets/CPProgressDialog.h"
#include "platform/DevicePaths.h"
#include "projectdb/CPProjectMgr.h"
#include "tests/app/projects/ProjectPagesFixture.h"
#include "tests/support/CardFiles.h"
#include "tests/support/SmallCard.h"

#include <QCryptographicHash>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QFontMetrics>
#include <QLabel>
#include <QScopeGuard>

#include <algorithm>

namespace ExportRefusalTest_cpp {

using namespace sondrix::test;

namespace {

struct Reason
{
    const char* name; // in the grabs' names
    QString english;
    QString chinese;
};

const Reason kBrokenLink{
    "link",
    QStringLiteral("Nothing was exported: a link on the way to that folder leads nowhere or round "
                   "in a circle. Choose another folder."),
    QStringLiteral("未导出任何内容：通往该文件夹的路径上有一个链接指向不存在的位置或形成循环。请选"
                   "择其他文件夹。")};
const Reason kTooLong{
    "long",
    QStringLiteral("Nothing was exported: a name on the way to that folder, or the whole path, is "
                   "too long. Choose a shorter name or a folder nearer the top."),
    QStringLiteral(
        "未导出任何内容：该文件夹路径中的某个名称或整个路径过长。请使用较短的名称或选择层"
        "级较浅的文件夹。")};
const Reason kNotWritable{
    "readonly",
    QStringLiteral("Nothing was exported: the card or that folder cannot be written (read-only or "
                   "locked). Choose another folder."),
    QStringLiteral("未导出任何内容：存储卡或该文件夹不可写入（只读或已锁定）。请选择其他文件夹。")};
const Reason kFull{"full",
                   QStringLiteral("Nothing was exported: there is no room left where that folder "
                                  "lies. Free some room, then export again."),
                   QStringLiteral("未导出任何内容：该文件夹所在的存储空间已满。请释放一些空间，然"
                                  "后再导出。")};
const Reason kOwnFolder{
    "own",
    QStringLiteral("Nothing was exported: the device or the program keeps its own files in that "
                   "folder. Choose another folder."),
    QStringLiteral("未导出任何内容：设备或程序在该文件夹中存放自己的文件。请选择其他文件夹。")};

const Reason kMountPoint{
    "mounted",
    QStringLiteral(
        "Nothing was exported: that folder is the top of a card or disk, where an export "
        "cannot be put in place whole. Choose or make a folder on it."),
    QStringLiteral("未导出任何内容：该文件夹是存储卡或磁盘的根目录，导出内容无法在此完整放入。请在"
                   "其中选择或新建一个文件夹。")};

struct Session
{
    LanguageType language;
    const char* code;
    QString failed;
};

const Session kSessions[] = {{LanguageEnglish, "en", QStringLiteral("Export Failed!")},
                             {LanguageChinese, "zh", QStringLiteral("导出失败！")}};

enum class Export
{
    SaveAs,
    Shapefiles
};

struct Way
{
    Export how;
    const char* name;
    const char* logged; // how the log names it
};

const Way kWays[] = {{Export::SaveAs, "saveas", "Project export"},
                     {Export::Shapefiles, "shp", "Shapefile export"}};

// A folder the user chooses, as the case makes it, and the project's name there.
struct Refused
{
    const char* what;
    QString chosen;
    QString project;
    const Reason* reason;
};

// A folder of bytes bytes under base, made with the folders on the way, each at most 200 bytes.
QString folderOfLength(const QString& base, int bytes)
{
    QString folder = base;
    int left = bytes - static_cast<int>(QFile::encodeName(base).size());
    const auto addName = [&](int size) {
        folder += QLatin1Char('/') + QString(size - 1, QLatin1Char('d'));
        left -= size;
    };
    while (left > 402)
        addName(201);
    if (left > 0) {
        const int half = left / 2;
        addName(half);
        addName(left);
    }
    EXPECT_EQ(QFile::encodeName(folder).size(), bytes);
    EXPECT_TRUE(QDir().mkpath(folder));
    return folder;
}

class ExportRefusalTest : public ProjectPagesTest
{
protected:
    void SetUp() override
    {
        ProjectPagesTest::SetUp();
        ASSERT_NE(makeProject(QStringLiteral("A"), 3), nullptr);
        m_page = openAs<CPCurProSetFrm>(186);
        ASSERT_NE(m_page, nullptr);
    }

    // The refusals that need no card of their own.
    QList<Refused> refusedHere()
    {
        const QString root = harness().root().path();
        EXPECT_TRUE(QFile::link(root + QStringLiteral("/nowhere"), cardFolder("gone")));
        EXPECT_TRUE(QFile::link(cardFolder("loop"), cardFolder("loop")));
        QString deep = cardFolder();
        while (QFile::encodeName(deep).size() <= 4096)
            deep += QLatin1Char('/') + QString(200, QLatin1Char('p'));
        // The project's folder "A" so deep that its database in the folder staged beside it (a
        // name 13 bytes longer), ".../A.kzx2", is a byte longer than the system takes; the
        // layers' files are longer still.
        const QString deepest = folderOfLength(cardFolder(), 4096 - 13 - 7 - 2);
        return {
            {"a folder whose files would be longer than the system takes", deepest,
             QStringLiteral("A"), &kTooLong},
            {"a link that leads nowhere", cardFolder("gone"), QStringLiteral("A"), &kBrokenLink},
            {"a link in a circle", cardFolder("loop"), QStringLiteral("A"), &kBrokenLink},
            {"a name over 255 bytes", cardFolder(QString(256, QLatin1Char('n'))),
             QStringLiteral("A"), &kTooLong},
            {"a path over 4096 bytes", deep, QStringLiteral("A"), &kTooLong},
            {"the device root", QFileInfo(root).path(), QFileInfo(root).fileName(), &kOwnFolder}};
    }

    // As the user names the project on the page.
    void rename(const QString& name)
    {
        m_page->nameEdit()->setText(name);
        emit m_page->nameEdit()->ReceivedStr();
        ASSERT_TRUE(user().boxes.isEmpty()) << user().boxes.join('|').toStdString();
    }

    // Exports into chosen; the text of the box it ends with, grabbed first as grabName when
    // one is given, and looked at: whole in its box, on the screen, in a font that has its
    // characters.
    QString exportInto(Export how, const QString& chosen, const QString& grabName = QString())
    {
        user().boxes.clear();
        user().files.append({chosen, QString()});
        if (how == Export::SaveAs) {
            user().onBox = [&](CPMsgDialog* box) {
                lookAt(box, box->findChild<QLabel*>(QStringLiteral("label")), grabName);
            };
            chooseFromMenu(m_page, 1);
            user().onBox = nullptr;
            return user().boxes.isEmpty() ? QString() : user().boxes.last();
        }
        chooseFromMenu(m_page, 2);
        if (CPProgressDialog* box = m_page->progressBox())
            lookAt(box, box->findChild<QLabel*>(), QString());
        return closeProgressBox(m_page, grabName);
    }

    void lookAt(QWidget* box, QLabel* label, const QString& grabName)
    {
        ASSERT_NE(label, nullptr);
        if (!grabName.isEmpty())
            harness().savePng(frame().grab().toImage(), grabName);
        const QRect onScreen(box->mapToGlobal(QPoint(0, 0)) - frame().mapToGlobal(QPoint(0, 0)),
                             box->size());
        EXPECT_TRUE(frame().rect().contains(onScreen)) << grabName.toStdString();
        const QRect inBox(label->mapTo(box, QPoint(0, 0)), label->size());
        EXPECT_TRUE(box->rect().contains(inBox)) << grabName.toStdString();
        const QFontMetrics metrics(label->font());
        const QRect room = label->contentsRect();
        if (label->wordWrap()) {
            EXPECT_LE(label->heightForWidth(label->width()), label->height())
                << grabName.toStdString();
        } else {
            // The box breaks its lines itself.
            const QStringList lines = label->text().split(QLatin1Char('\n'));
            for (const QString& line : lines)
                EXPECT_LE(metrics.horizontalAdvance(line), room.width())
                    << line.toStdString() << " in " << grabName.toStdString();
            EXPECT_LE(lines.size() * metrics.lineSpacing(), room.height())
                << grabName.toStdString();
        }
        for (const QChar c : label->text()) {
            if (c.unicode() >= 0x80) {
                EXPECT_TRUE(metrics.inFont(c)) << grabName.toStdString();
            }
        }
    }

    QString grabName(const Reason& reason, const Way& way, const Session& session) const
    {
        return QStringLiteral("refused-%1-%2-%3-%4")
            .arg(QLatin1String(reason.name), QLatin1String(way.name), QLatin1String(session.code))
            .arg(GetParam().width());
    }

    bool logged(const QString& text)
    {
        const QStringList lines = harness().logLines();
        return std::any_of(lines.cbegin(), lines.cend(),
                           [&](const QString& line) { return line.contains(text); });
    }

    // Every entry under the device root with what it holds, but the program's folder (its log
    // and notes) and its data in device memory (the open project and library); links are
    // listed, not followed.
    QStringList device()
    {
        const QString root = harness().root().path();
        const QString data =
            QFileInfo(platform::resolvePath(harness().document().GetSettings().GetPrjDbNdPath()))
                .path();
        QStringList entries;
        QDirIterator it(root, QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                        QDirIterator::Subdirectories);
        while (it.hasNext()) {
            const QString path = it.next();
            if (path.startsWith(platform::programFolder()) || path.startsWith(data))
                continue;
            const QFileInfo info(path);
            const QString held =
                info.isSymLink() ? QStringLiteral("link to ") + info.symLinkTarget()
                : info.isFile()  ? QString::fromLatin1(QCryptographicHash::hash(
                                                           readFile(path), QCryptographicHash::Sha1)
                                                           .toHex())
                                 : QStringLiteral("folder");
            entries << QDir(root).relativeFilePath(path) + QStringLiteral(": ") + held;
        }
        entries.sort();
        return entries;
    }

    // A refusal for reason into chosen, by each way in each session: the box says why, the log
    // says the same, and the device holds what it held, also after a start.
    void expectRefused(const QString& chosen, const QString& project, const Reason& reason)
    {
        const QString target = QDir::cleanPath(chosen + QLatin1Char('/') + project);
        const QStringList before = device();
        for (const Way& way : kWays) {
            for (const Session& session : kSessions) {
                SCOPED_TRACE(std::string(way.name) + " " + session.code);
                harness().document().setLanguageType(session.language);
                const QString shown =
                    session.language == LanguageChinese ? reason.chinese : reason.english;
                EXPECT_EQ(exportInto(way.how, chosen, grabName(reason, way, session)),
                          session.failed + QLatin1Char('\n') + shown);
                EXPECT_EQ(device(), before);
            }
            harness().document().setLanguageType(LanguageEnglish);
            EXPECT_TRUE(logged(QStringLiteral("%1 to %2 failed, the folder is unchanged: %3")
                                   .arg(QLatin1String(way.logged), target, reason.english)))
                << way.name << ": " << harness().logLines().join('\n').right(2000).toStdString();
        }
        CPProjectMgr::RecoverInterruptedExports();
        EXPECT_EQ(device(), before) << "after a start";
    }

    CPCurProSetFrm* m_page = nullptr;
};

class ExportAcceptedTest : public ExportRefusalTest
{};

TEST_P(ExportRefusalTest, EachRefusalSaysItsReason)
{
    for (const Refused& refused : refusedHere()) {
        SCOPED_TRACE(refused.what);
        ASSERT_NO_FATAL_FAILURE(rename(refused.project));
        expectRefused(refused.chosen, refused.project, *refused.reason);
    }
    EXPECT_FALSE(QFileInfo::exists(harness().root().filePath(QStringLiteral("nowhere"))));
    // No reason guessed where another is known.
    EXPECT_FALSE(logged(QStringLiteral("(full or not writable)")));
    EXPECT_FALSE(logged(QStringLiteral("leads outside the device's folders")));
}

// A card mounted read-only over a folder that holds an earlier export of both kinds.
TEST_P(ExportRefusalTest, ACardThatIsNotWritableSaysSo)
{
    SONDRIX_RUN_ON_SMALL_CARD(4 * 1024 * 1024);
    const QString locked = cardFolder("locked");
    ASSERT_TRUE(QDir().mkpath(locked));
    ASSERT_TRUE(mountCardOver(locked));
    EXPECT_EQ(exportInto(Export::SaveAs, locked), QStringLiteral("Export Success!"));
    EXPECT_EQ(exportInto(Export::Shapefiles, locked), QStringLiteral("Export Sucessed"));
    const FolderHashes earlier = hashFiles(locked + QStringLiteral("/A"));
    ASSERT_TRUE(earlier.contains(QStringLiteral("A.kzx2")));
    ASSERT_TRUE(mountReadOnly(locked));
    expectRefused(locked, QStringLiteral("A"), kNotWritable);
    EXPECT_EQ(hashFiles(locked + QStringLiteral("/A")), earlier);
    unmount(locked);
    unmount(locked);
}

// A folder locked against every change (its immutable flag, which only root sets, on a file
// system that keeps it), which holds an earlier export of both kinds.
TEST_P(ExportRefusalTest, ALockedFolderSaysSo)
{
    ASSERT_TRUE(toolPresent("chattr")) << "chattr is installed by scripts/install-deps";
    const QString locked = cardFolder("locked");
    ASSERT_TRUE(QDir().mkpath(locked));
    EXPECT_EQ(exportInto(Export::SaveAs, locked), QStringLiteral("Export Success!"));
    EXPECT_EQ(exportInto(Export::Shapefiles, locked), QStringLiteral("Export Sucessed"));
    const FolderHashes earlier = hashFiles(locked + QStringLiteral("/A"));
    ASSERT_TRUE(earlier.contains(QStringLiteral("A.kzx2")));
    int locking = -1;
    const QString said =
        runTool(QStringLiteral("chattr"), {QStringLiteral("+i"), locked}, &locking);
    if (locking != 0)
        GTEST_SKIP() << "chattr +i is not permitted here (not root, or a file system without the "
                        "flag); the read-only card covers the reason: "
                     << said.toStdString();
    const auto unlock = qScopeGuard([&] {
        runTool(QStringLiteral("chattr"), {QStringLiteral("-i"), locked});
    });
    expectRefused(locked, QStringLiteral("A"), kNotWritable);
    EXPECT_EQ(hashFiles(locked + QStringLiteral("/A")), earlier);
}

// A card with no room left, which holds an earlier export of both kinds.
TEST_P(ExportRefusalTest, AFullCardSaysSo)
{
    SONDRIX_RUN_ON_SMALL_CARD(4 * 1024 * 1024);
    const QString full = cardFolder("full");
    ASSERT_TRUE(QDir().mkpath(full));
    ASSERT_TRUE(mountCardOver(full));
    EXPECT_EQ(exportInto(Export::SaveAs, full), QStringLiteral("Export Success!"));
    EXPECT_EQ(exportInto(Export::Shapefiles, full), QStringLiteral("Export Sucessed"));
    const FolderHashes earlier = hashFiles(full + QStringLiteral("/A"));
    ASSERT_TRUE(earlier.contains(QStringLiteral("A.kzx2")));
    ASSERT_TRUE(fillUp(full, QStringLiteral("filler")));
    expectRefused(full, QStringLiteral("A"), kFull);
    EXPECT_EQ(hashFiles(full + QStringLiteral("/A")), earlier);
    unmount(full);
}

// A card mounted on the folder the export would replace: what is staged beside it would reach
// it only by a copy, which a full card cuts short.
TEST_P(ExportRefusalTest, ACardMountedOnTheExportsFolderSaysSo)
{
    SONDRIX_RUN_ON_SMALL_CARD(4 * 1024 * 1024);
    const QString chosen = cardFolder("mounted");
    const QString target = chosen + QStringLiteral("/A");
    ASSERT_TRUE(QDir().mkpath(target));
    ASSERT_TRUE(mountCardOver(target));
    expectRefused(chosen, QStringLiteral("A"), kMountPoint);
    unmount(target);
}

// A folder whose parent is not there yet is made, by either export; "My Documents/Out" is the
// user's as "Storage Card/Export Demo" is: neither holds the device's or the program's files.
TEST_P(ExportAcceptedTest, AFolderTheUserMayExportIntoTakesBothExports)
{
    ASSERT_TRUE(toolPresent("ogrinfo")) << "ogrinfo is installed by scripts/install-deps";
    const QString root = harness().root().path();
    ASSERT_TRUE(QDir().mkpath(root + QStringLiteral("/My Documents/Out")));
    ASSERT_TRUE(QDir().mkpath(cardFolder("Export Demo")));
    struct Case
    {
        const char* what;
        QString chosen;
    };
    const Case cases[] = {
        {"a folder whose parent is not there yet", cardFolder("New/Out")},
        {"a folder in My Documents", root + QStringLiteral("/My Documents/Out")},
        {"a folder beside the program's on the card", cardFolder("Export Demo")},
        {"My Documents", root + QStringLiteral("/My Documents")},
        // GDAL names a layer's files in a buffer of 2 048 bytes.
        {"a folder 2 100 bytes deep", folderOfLength(cardFolder(), 2100)},
    };
    // The Shapefile export first: a folder Save As made would hide one the export cannot make.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const QString target = c.chosen + QStringLiteral("/A");
        EXPECT_EQ(exportInto(Export::Shapefiles, c.chosen), QStringLiteral("Export Sucessed"));
        QDirIterator layers(target, {QStringLiteral("*.shp")}, QDir::Files,
                            QDirIterator::Subdirectories);
        EXPECT_TRUE(layers.hasNext());
        EXPECT_EQ(layerThatDoesNotOpen(target), QString());
        EXPECT_EQ(exportInto(Export::SaveAs, c.chosen), QStringLiteral("Export Success!"));
        // SQLite opens no file whose path is over 512 bytes: a copy is read.
        const QString copy = harness().root().filePath(QStringLiteral("A-copy.kzx2"));
        QFile::remove(copy);
        ASSERT_TRUE(QFile::copy(target + QStringLiteral("/A.kzx2"), copy));
        EXPECT_EQ(sqlite(copy, QStringLiteral("pragma integrity_check")), QStringLiteral("ok"));
        QFile::remove(copy);
        EXPECT_EQ(hiddenEntries(c.chosen), QStringList());
    }
    EXPECT_FALSE(logged(QStringLiteral("failed, the folder is unchanged")));
    // Each export opened a file dialog on the card, which is there.
    EXPECT_FALSE(logged(QStringLiteral("Storage Card does not exist!")));
}

INSTANTIATE_TEST_SUITE_P(SmallScreen, ExportRefusalTest, testing::Values(QSize(240, 320)),
                         screenName);
INSTANTIATE_TEST_SUITE_P(LargeScreen, ExportRefusalTest, testing::Values(QSize(480, 640)),
                         screenName);
INSTANTIATE_TEST_SUITE_P(BothScreens, ExportAcceptedTest,
                         testing::Values(QSize(240, 320), QSize(480, 640)), screenName);

} // namespace

} // namespace ExportRefusalTest_cpp
