#include "framework/core/CPAppSettings.h"

#include "tests/support/TempDeviceRoot.h"

#include <QFileInfo>

#include <gtest/gtest.h>

namespace {

using sondrix::test::TempDeviceRoot;

TEST(CPAppSettingsTest, MissingFileIsWrittenWithDefaults)
{
    TempDeviceRoot root;
    CPAppSettings settings;
    EXPECT_EQ(settings.Load(QStringLiteral("app.ini")), 0);
    EXPECT_TRUE(QFileInfo::exists(root.filePath(QStringLiteral("Program Files/app/app.ini"))));
    CPAppSettings again;
    EXPECT_EQ(again.Load(QStringLiteral("app.ini")), 1);
}

} // namespace
