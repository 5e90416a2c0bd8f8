/*
 * Checks which names are accepted as a single path component, and that removing a tree stays
 * within its base folder. joinSafe answers a refused name with an empty path, so a caller has to
 * test for that. The removal tests place links that lead out of the base and then look at whether
 * the files behind them survive.
 */
#include "platform/FileNames.h"

#include "tests/support/TempDeviceRoot.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <gtest/gtest.h>

namespace FileNamesTest_cpp {

namespace {

TEST(FileNamesTest, AcceptsOnlySingleComponents)
{
    struct Case
    {
        QString name;
        bool safe;
    };
    // Besides the empty and dot names, both kinds of separator and control characters such as tab
    // and 0x7F are refused.
    const Case cases[] = {{QStringLiteral("project 1"), true},  {QStringLiteral("测量.kzx2"), true},
                          {QStringLiteral(""), false},          {QStringLiteral("."), false},
                          {QStringLiteral(".."), false},        {QStringLiteral("a/b"), false},
                          {QStringLiteral("a\\b"), false},      {QStringLiteral("..\\up"), false},
                          {QStringLiteral("tab\there"), false}, {QString(QChar(0x7F)), false}};
    for (const Case& c : cases) {
        EXPECT_EQ(platform::isSafeFileName(c.name), c.safe) << c.name.toStdString();
        EXPECT_EQ(platform::joinSafe(QStringLiteral("/base"), c.name).isEmpty(), !c.safe);
    }
    // A base that already ends in a slash gets no second one.
    EXPECT_EQ(platform::joinSafe(QStringLiteral("/base/"), QStringLiteral("x")),
              QStringLiteral("/base/x"));
}

TEST(FileNamesTest, RemovesTreesUnderBaseWithoutFollowingLinks)
{
    sondrix::test::TempDeviceRoot root;
    const QString outside = root.makeFolder("outside");
    root.writeFile("outside/keep.txt", "keep");
    const QString base = root.makeFolder("base");
    root.writeFile("base/victim/a.txt", "a");
    root.writeFile("base/victim/sub/b.txt", "b");
    // A removal that followed this link would delete keep.txt, which is checked below.
    ASSERT_TRUE(QFile::link(outside, base + "/victim/link"));

    EXPECT_FALSE(platform::removeUnder(base, base));
    EXPECT_FALSE(platform::removeUnder(base, outside));
    // This path begins with the base's text but leads out of it, so comparing prefixes alone would
    // let it through.
    EXPECT_FALSE(platform::removeUnder(base, base + "/../outside"));
    EXPECT_TRUE(platform::removeUnder(base, base + "/victim"));
    EXPECT_FALSE(QFileInfo::exists(base + "/victim"));
    EXPECT_TRUE(QFileInfo::exists(outside + "/keep.txt"));
    // Removing what is already gone reports failure, not success.
    EXPECT_FALSE(platform::removeUnder(base, base + "/victim"));
}

TEST(FileNamesTest, LinkedFolderInsideBaseDoesNotLeadOutside)
{
    sondrix::test::TempDeviceRoot root;
    const QString outside = root.makeFolder("outside");
    root.writeFile("outside/target.txt", "keep");
    const QString base = root.makeFolder("base");
    ASSERT_TRUE(QFile::link(outside, base + "/door"));

    // The path has no ".." and looks as if it were inside the base; only resolving the link shows
    // that the file lies outside.
    EXPECT_FALSE(platform::removeUnder(base, base + "/door/target.txt"));
    EXPECT_TRUE(QFileInfo::exists(outside + "/target.txt"));
    // The link itself lies inside the base and goes; its target stays.
    EXPECT_TRUE(platform::removeUnder(base, base + "/door"));
    // QFileInfo::exists follows links and answers for their targets, so the link itself is asked
    // about here.
    EXPECT_FALSE(QFileInfo(base + "/door").isSymLink());
    EXPECT_TRUE(QFileInfo::exists(outside + "/target.txt"));
}

} // namespace

} // namespace FileNamesTest_cpp
