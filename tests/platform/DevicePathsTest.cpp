/*
 * Checks how backslash paths of the device turn into native paths below one root folder. Most
 * tests set that root with TempDeviceRoot, while one takes it from environment variables.
 * Components are matched against the disk without regard to case, so the expected results depend
 * on which folders a test has made.
 */
#include "platform/DevicePaths.h"

#include "tests/support/TempDeviceRoot.h"

#include <gtest/gtest.h>

namespace DevicePathsTest_cpp {

namespace {

TEST(DevicePathsTest, MapsRootedPathsUnderTheRoot)
{
    sondrix::test::TempDeviceRoot root;
    root.makeFolder("Storage Card");
    EXPECT_EQ(platform::nativePath("\\storage card\\map.img"),
              root.path() + "/Storage Card/map.img");
    // A component with no match on disk keeps the spelling it was given.
    EXPECT_EQ(platform::nativePath("\\My Documents\\Tervalink\\Projects"),
              root.path() + "/My Documents/Tervalink/Projects");
    EXPECT_EQ(platform::programFolder(), root.path() + "/Program Files/app");
    // A ".." at the root has nowhere to climb and is dropped, so the result stays below the root.
    EXPECT_EQ(platform::nativePath("\\..\\..\\etc\\passwd"), root.path() + "/etc/passwd");
    EXPECT_EQ(platform::devicesFolder(), root.path() + "/devices");
}

TEST(DevicePathsTest, EveryComponentMatchesExistingEntriesWithoutCase)
{
    sondrix::test::TempDeviceRoot root;
    root.makeFolder("Program Files/app/Track");
    EXPECT_EQ(platform::nativePath("\\Program Files\\App\\TRACK\\new.gpx"),
              root.path() + "/Program Files/app/Track/new.gpx");
    EXPECT_EQ(platform::nativePath("\\program files\\APP"), root.path() + "/Program Files/app");
}

TEST(DevicePathsTest, RootComesFromEnvironmentWithoutOverride)
{
    // No TempDeviceRoot is made in this test, as its root would stand in for the environment's.
    // The trailing slash is dropped from the result.
    qputenv("SONDRIX_ROOT", "/tmp/sx-root/");
    EXPECT_EQ(platform::deviceRoot(), QStringLiteral("/tmp/sx-root"));
    qunsetenv("SONDRIX_ROOT");
    qputenv("XDG_DATA_HOME", "/tmp/xdg");
    EXPECT_EQ(platform::deviceRoot(), QStringLiteral("/tmp/xdg/sondrix"));
    // Environment variables last as long as the process, so later tests would see them.
    qunsetenv("XDG_DATA_HOME");
}

TEST(DevicePathsTest, SplitsAndJoinsBackslashPaths)
{
    // Doubled, leading and trailing separators give no empty components.
    EXPECT_EQ(platform::splitCePath("\\a\\\\b\\c\\"), (QStringList{"a", "b", "c"}));
    EXPECT_EQ(platform::joinCePath("\\a", "b"), QStringLiteral("\\a\\b"));
    EXPECT_EQ(platform::joinCePath("\\a\\", "b"), QStringLiteral("\\a\\b"));
}

} // namespace

} // namespace DevicePathsTest_cpp
