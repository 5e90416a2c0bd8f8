#include "platform/ShownPaths.h"

#include "tests/support/TempDeviceRoot.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace ShownPathsTest_cpp {

namespace {

// What the user is shown of a path: from the device root, never the host folder it lies in.
TEST(ShownPathsTest, PathsStartAtTheDeviceRoot)
{
    sondrix::test::TempDeviceRoot root;
    root.makeFolder("Storage Card/F");
    QTemporaryDir outside;
    ASSERT_TRUE(outside.isValid());
    struct Case
    {
        const char* what;
        QString path;
        QString shown;
    };
    const Case cases[] = {
        {"a folder on the card", root.path() + "/Storage Card/F", "/Storage Card/F"},
        {"a file in it", root.path() + "/Storage Card/F/Walk.gpx", "/Storage Card/F/Walk.gpx"},
        {"a folder not made yet", root.path() + "/My Documents/新建", "/My Documents/新建"},
        {"an untidy spelling", root.path() + "//Storage Card/./F/../F/", "/Storage Card/F"},
        {"the root itself", root.path(), "/"},
        {"a rooted device path", "\\Storage Card\\F\\Walk.gpx", "/Storage Card/F/Walk.gpx"},
        {"the rooted root", "\\", "/"},
        {"a folder beside the root that starts with its name", root.path() + "2/Storage Card",
         root.path() + "2/Storage Card"},
        {"a folder outside the device", outside.path() + "/share/x.dat",
         outside.path() + "/share/x.dat"},
        {"nothing", QString(), QString()},
    };
    for (const Case& c : cases)
        EXPECT_EQ(platform::shownPath(c.path), c.shown) << c.what;
}

// A card that is a link to where it is mounted: a path reached through the mount point is shown
// under the card's name, as one through the link is.
TEST(ShownPathsTest, APathOnACardMountedElsewhereIsShownUnderTheCard)
{
    sondrix::test::TempDeviceRoot root;
    QTemporaryDir mount;
    ASSERT_TRUE(mount.isValid());
    ASSERT_TRUE(QDir().mkpath(mount.path() + "/F"));
    ASSERT_TRUE(QFile::link(mount.path(), root.path() + "/Storage Card"));
    EXPECT_EQ(platform::shownPath(mount.path() + "/F"), QStringLiteral("/Storage Card/F"));
    EXPECT_EQ(platform::shownPath(root.path() + "/Storage Card/F"),
              QStringLiteral("/Storage Card/F"));
    EXPECT_EQ(platform::shownPath(mount.path()), QStringLiteral("/Storage Card"));
}

} // namespace

} // namespace ShownPathsTest_cpp
