/*
 * Checks the free space reported for a folder, which a file of overrides can replace. Each line of
 * that file holds a folder, a tab and a byte count, and the longest folder that contains the path
 * asked about decides. Without a match the volume's own figure is used, and that needs an existing
 * path.
 */
#include "platform/DiskSpace.h"
#include "platform/DevicePaths.h"
#include "tests/support/TempDeviceRoot.h"

#include <gtest/gtest.h>

namespace DiskSpaceTest_cpp {

namespace {

using sondrix::test::TempDeviceRoot;

// One folder to ask about; bytes is compared only when overridden is true.
struct OverrideCase
{
    const char* name;
    const char* relative; // the folder asked about, below the root
    bool overridden;
    quint64 bytes;
};

class DiskSpaceOverrideTest : public ::testing::TestWithParam<OverrideCase>
{};

TEST_P(DiskSpaceOverrideTest, TheLongestNamedFolderWins)
{
    const OverrideCase& c = GetParam();
    TempDeviceRoot root;
    const QString a = root.makeFolder("a");
    // The variable ab stands for "a/b"; the folder "ab" made next is a separate sibling of "a".
    const QString ab = root.makeFolder("a/b");
    root.makeFolder("ab");
    root.makeFolder("c");
    // Lines without a tab, a number or a folder must be skipped without hiding valid ones: "a/b"
    // still gets 7 from the line after its bad one, trailing slash and all.
    root.writeFile(
        "devices/" + platform::freeSpaceOverrideFile(),
        (a + "\t100\n" + "garbage line\n" + ab + "\tnot-a-number\n" + ab + "/\t7\n" + "\t5\n")
            .toUtf8());
    quint64 bytes = 0;
    ASSERT_TRUE(platform::freeBytes(root.filePath(c.relative), bytes));
    if (c.overridden)
        EXPECT_EQ(bytes, c.bytes);
    else
        EXPECT_NE(bytes, 100u); // the volume's own figure
}

// "ab" starts with the letters of "a" but does not lie inside it, so matching plain text would
// wrongly give it 100. The case names become parts of test names, so they must be unique and use
// only letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(Cases, DiskSpaceOverrideTest,
                         ::testing::Values(OverrideCase{"folder", "a", true, 100},
                                           OverrideCase{"inner", "a/b", true, 7},
                                           OverrideCase{"below", "a/b/../b", true, 7},
                                           OverrideCase{"prefixOnly", "ab", false, 0},
                                           OverrideCase{"other", "c", false, 0}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(DiskSpaceTest, MissingPathWithoutOverrideFails)
{
    TempDeviceRoot root;
    quint64 bytes = 0;
    EXPECT_FALSE(platform::freeBytes(root.filePath("nowhere"), bytes));
}

} // namespace

} // namespace DiskSpaceTest_cpp
