// Links and "Save As" from the current project page: a link where the export would go leads out
// of the device's folders and is refused as the Shapefile export refuses it, before anything is
// written; a link inside the project, at any depth, is left out of the copy as one at its top is.

#include "app/projects/CPCurProSetFrm.h"
#include "framework/core/CPDocument.h"
#include "projectdb/CPProject.h"
#include "tests/app/projects/ProjectPagesFixture.h"
#include "tests/support/CardFiles.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

namespace SaveAsLinkTest_cpp {

using namespace sondrix::test;

namespace {

struct Session
{
    LanguageType language;
    const char* code;
    QString refused; // the box, for the entry named %1
};

const Session kSessions[] = {
    {LanguageEnglish, "en",
     QStringLiteral("Export Failed!\n%1 is a link or leads outside the device's folders: nothing "
                    "was written.")},
    {LanguageChinese, "zh",
     QStringLiteral("导出失败！\n%1 是一个链接或指向设备文件夹之外：未写入任何内容。")}};

class SaveAsLinkTest : public ProjectPagesTest
{
protected:
    void SetUp() override
    {
        ProjectPagesTest::SetUp();
        ASSERT_TRUE(toolPresent("find")) << "find is installed by scripts/install-deps";
        m_project = makeProject(QStringLiteral("A"), 3);
        ASSERT_NE(m_project, nullptr);
        m_page = openAs<CPCurProSetFrm>(186);
        ASSERT_NE(m_page, nullptr);
        ASSERT_TRUE(m_outside.isValid());
        writeBytes(m_outside.filePath("theirs.txt"), "not ours");
    }

    // "Save As" into the chosen folder, covering what is there; the last box it showed.
    QString saveAs(const QString& chosen)
    {
        user().boxes.clear();
        user().files.append({chosen, QString()});
        chooseFromMenu(m_page, 1);
        return user().boxes.isEmpty() ? QString() : user().boxes.last();
    }

    // Every entry under folder with its type, as find lists it; links are not followed.
    static QString listing(const QString& folder)
    {
        QStringList lines = runTool(QStringLiteral("find"),
                                    {folder, QStringLiteral("-mindepth"), QStringLiteral("1"),
                                     QStringLiteral("-printf"), QStringLiteral("%P %y\n")})
                                .split(QLatin1Char('\n'), Qt::SkipEmptyParts);
        lines.sort();
        return lines.join(QLatin1Char('\n'));
    }

    bool logged(const QString& text)
    {
        return harness().logLines().join(QLatin1Char('\n')).contains(text);
    }

    CPProject* m_project = nullptr;
    CPCurProSetFrm* m_page = nullptr;
    QTemporaryDir m_outside;
};

// A link to a folder outside the device, where the export goes or on the way to it.
TEST_P(SaveAsLinkTest, ALinkWhereTheExportGoesIsRefusedBeforeAnythingIsWritten)
{
    struct Case
    {
        const char* what;
        const char* link; // under the card, leading outside
        const char* chosen;
        QString named; // in the box
    };
    const Case cases[] = {
        {"the chosen folder is a link", "out2", "out2", QStringLiteral("out2")},
        {"a folder below a link, not there yet", "out2", "out2/sub", QStringLiteral("out2")},
        {"the target is a link", "out/A", "out", QStringLiteral("A")},
    };
    const QString before = listing(m_outside.path());
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        QDir().mkpath(QFileInfo(cardFolder(c.link)).path());
        ASSERT_TRUE(QFile::link(m_outside.path(), cardFolder(c.link)));
        for (const Session& session : kSessions) {
            SCOPED_TRACE(session.code);
            harness().document().setLanguageType(session.language);
            EXPECT_EQ(saveAs(cardFolder(c.chosen)), session.refused.arg(c.named));
            EXPECT_EQ(listing(m_outside.path()), before);
            EXPECT_EQ(hiddenEntries(QFileInfo(cardFolder(c.link)).path()), QStringList());
        }
        harness().document().setLanguageType(LanguageEnglish);
        EXPECT_TRUE(logged(QStringLiteral("Project export refused: %1 is a link or lies outside "
                                          "the device's folders")
                               .arg(cardFolder(c.chosen) + QStringLiteral("/A"))));
        ASSERT_TRUE(QFile::remove(cardFolder(c.link)));
    }
}

// Links in the project's folders: each is left out, as one at the project's top is; what they
// lead to is not copied.
TEST_P(SaveAsLinkTest, ALinkInsideTheProjectIsLeftOutAtEveryDepth)
{
    const QString project = m_project->GetDirPath();
    writeBytes(project + QStringLiteral("/images/1.jpg"), randomBytes(4096));
    writeBytes(project + QStringLiteral("/images/2024/2.jpg"), randomBytes(4096));
    const QString expected = listing(project);
    const FolderHashes photos = hashFiles(project + QStringLiteral("/images"));
    struct Case
    {
        const char* link; // under the project
        QString to;
    };
    const Case cases[] = {
        {"top", m_outside.path()},
        {"images/up", QStringLiteral("..")},
        {"images/outside", m_outside.path()},
        {"images/theirs.txt", m_outside.filePath("theirs.txt")},
        {"images/2024/top", QStringLiteral("../..")},
        {"images/2024/nowhere", m_outside.filePath("gone")},
    };
    for (const Case& c : cases)
        ASSERT_TRUE(QFile::link(c.to, project + QLatin1Char('/') + QLatin1String(c.link)))
            << c.link;
    EXPECT_EQ(saveAs(cardFolder("out")), QStringLiteral("Export Success!"));
    EXPECT_EQ(listing(cardFolder("out/A")), expected);
    EXPECT_EQ(hashFiles(cardFolder("out/A/images")), photos);
}

INSTANTIATE_TEST_SUITE_P(SmallScreen, SaveAsLinkTest, testing::Values(QSize(240, 320)), screenName);

} // namespace

} // namespace SaveAsLinkTest_cpp
