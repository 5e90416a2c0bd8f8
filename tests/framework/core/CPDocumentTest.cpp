#include "framework/core/CPDocument.h"

#include "tests/support/TempDeviceRoot.h"

#include <QFileInfo>

#include <gtest/gtest.h>

namespace CPDocumentTest_cpp {

namespace {

using sondrix::test::TempDeviceRoot;

TEST(CPDocumentTest, LoadCreatesAppIniAndServicesStartOnce)
{
    TempDeviceRoot root;
    {
        CPDocument document;
        document.Load();
        EXPECT_TRUE(QFileInfo::exists(root.filePath(QStringLiteral("Program Files/app/app.ini"))));
        EXPECT_NE(document.GetGpsMain(), nullptr);
        document.StartServices();
        ASSERT_TRUE(document.GetPowerManager()->isRunning());
        document.StartServices(); // a second show: the running monitor is kept
        EXPECT_TRUE(document.GetPowerManager()->isRunning());
        document.StopServices();
        EXPECT_FALSE(document.GetPowerManager()->isRunning());
        EXPECT_FALSE(document.GetGpsMain()->isRunning());
    }
    CPDocument neverLoaded; // destroyed with nothing started: nothing to stop, nothing to free
}

} // namespace

} // namespace CPDocumentTest_cpp
