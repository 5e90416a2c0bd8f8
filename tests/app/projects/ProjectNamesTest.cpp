// Project names as folder names, export targets and the "inside the projects root" check.

#include "app/projects/ProjectNames.h"

#include <QDir>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace ProjectNamesTest_cpp {

using projects::NameCheck;

// Dots are fine within a name or at its start, but "." and ".." alone are steps in a path. Both
// kinds of slash and control characters are refused wherever they stand, and an empty name has a
// result of its own.
TEST(ProjectNamesTest, OnlySingleFileNameComponentsAreNames)
{
    struct Case
    {
        const char* name;
        NameCheck expected;
    } const cases[] = {
        {"T2", NameCheck::Ok},
        {"a.b", NameCheck::Ok},
        {".x", NameCheck::Ok},
        {"项目_2013-05-21", NameCheck::Ok},
        {"", NameCheck::Empty},
        {"..", NameCheck::NotAFileName},
        {".", NameCheck::NotAFileName},
        {"../x", NameCheck::NotAFileName},
        {"a/b", NameCheck::NotAFileName},
        {"/abs", NameCheck::NotAFileName},
        {"a\\b", NameCheck::NotAFileName},
        {"tab\there", NameCheck::NotAFileName},
    };
    // The names are decoded as UTF-8, so the Chinese one arrives as real characters.
    for (const Case& c : cases)
        EXPECT_EQ(projects::checkProjectName(QString::fromUtf8(c.name)), c.expected) << c.name;
}

// A slash at the folder's end is not doubled, so "/" and "p" give "/p". A name that is not a
// single component gives an empty target; joined as it is, ".." would turn "/card" into its
// parent.
TEST(ProjectNamesTest, ExportTargetsJoinOneComponent)
{
    EXPECT_EQ(projects::exportTarget(QStringLiteral("/"), QStringLiteral("p")), "/p");
    EXPECT_EQ(projects::exportTarget(QStringLiteral("/card/out"), QStringLiteral("p")),
              "/card/out/p");
    EXPECT_EQ(projects::exportTarget(QStringLiteral("/card/out/"), QStringLiteral("p")),
              "/card/out/p");
    EXPECT_TRUE(projects::exportTarget(QStringLiteral("/card"), QStringLiteral("..")).isEmpty());
    EXPECT_TRUE(projects::exportTarget(QStringLiteral("/card"), QStringLiteral("a/b")).isEmpty());
}

// "projects2" begins with the same letters as the root yet lies beside it, so comparing plain text
// prefixes would be wrong. The root counts as inside itself, its parent does not, and
// "PROJECTS/sub" shows that letter case is ignored.
TEST(ProjectNamesTest, InsideComparesWholeComponentsOfCanonicalPaths)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString root = dir.filePath(QStringLiteral("projects"));
    // The folders are really made, so the paths that go through ".." can be resolved on disk.
    ASSERT_TRUE(QDir().mkpath(root + QStringLiteral("/sub")));
    ASSERT_TRUE(QDir().mkpath(dir.filePath(QStringLiteral("projects2"))));
    ASSERT_TRUE(QDir().mkpath(dir.filePath(QStringLiteral("other"))));
    struct Case
    {
        QString folder;
        bool inside;
    } const cases[] = {
        {root, true},
        {root + QStringLiteral("/sub"), true},
        {root + QStringLiteral("/sub/.."), true},
        {dir.filePath(QStringLiteral("other/../projects/sub")), true},
        {dir.filePath(QStringLiteral("PROJECTS/sub")), true},
        {dir.filePath(QStringLiteral("projects2")), false},
        {dir.filePath(QStringLiteral("other")), false},
        {dir.path(), false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(projects::isSameOrInside(c.folder, root), c.inside) << c.folder.toStdString();
}

} // namespace ProjectNamesTest_cpp
