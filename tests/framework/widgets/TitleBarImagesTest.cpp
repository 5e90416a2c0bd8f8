#include "framework/core/ConstTables.h"

#include <QDir>
#include <QPixmap>
#include <QResource>

#include <vector>

#include <gtest/gtest.h>

namespace TitleBarImagesTest_cpp {

namespace {

// Every picture the title-bar tables name is drawn by the generator and packed into the small
// screen's resource file, and fits its 20 px bar.
TEST(TitleBarImagesTest, EveryTabledPictureIsInTheResources)
{
    const QString rcc =
        QDir(QStringLiteral(SONDRIX_ASSET_DIR_LITERAL)).filePath(QStringLiteral("app_Sondrix.rcc"));
    ASSERT_TRUE(QResource::registerResource(rcc));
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
    QResource::unregisterResource(rcc);
}

} // namespace

} // namespace TitleBarImagesTest_cpp
