#include "framework/core/ConstTables.h"

#include <QPixmap>

#include <vector>

#include <gtest/gtest.h>

namespace {

// Every picture the title-bar tables name is drawn by the generator and packed into the library,
// and fits the 20 px bar of the small screen.
TEST(TitleBarImagesTest, EveryTabledPictureIsInTheResources)
{
    std::vector<const char*> paths;
    for (const char* path : g_signalIcons)
        paths.push_back(path);
    for (const char* path : g_signalSearchIcons)
        paths.push_back(path);
    for (const char* path : g_batteryIcons)
        paths.push_back(path);
    for (const char* path : g_rawRecordIcons)
        paths.push_back(path);
    ASSERT_EQ(paths.size(), 17u);
    for (const char* path : paths) {
        const QPixmap picture{QString::fromLatin1(path)};
        EXPECT_FALSE(picture.isNull()) << path;
        EXPECT_LE(picture.height(), 20) << path;
        EXPECT_LE(picture.width(), 30) << path;
    }
}

} // namespace
