/*
 * Checks where the screen size comes from: the environment variable first, then the size in
 * app.ini, then a default of 480x640, with an unknown value passing the choice on to the next
 * source. The variable belongs to the whole process, so each test leaves it unset for the next.
 */
#include "platform/ScreenSize.h"

#include "tests/support/TempDeviceRoot.h"

#include <QDir>
#include <QFileInfo>

#include <gtest/gtest.h>

namespace ScreenSizeTest_cpp {

namespace {

using sondrix::test::TempDeviceRoot;

struct ScreenCase
{
    const char* name;
    const char* environment; // null: unset
    const char* iniValue;    // null: no app.ini
    QSize expected;
};

// The shorter side comes first in the result, so 320X240 gives 240x320; the capital X is accepted
// too.
const ScreenCase kCases[] = {
    {"default without either", nullptr, nullptr, {480, 640}},
    {"app.ini small", nullptr, "240x320", {240, 320}},
    {"app.ini landscape text", nullptr, "320X240", {240, 320}},
    {"environment wins over app.ini", "480x640", "240x320", {480, 640}},
    {"unknown environment falls back to app.ini", "800x600", "240x320", {240, 320}},
    {"unknown app.ini gives the default", nullptr, "1024x768", {480, 640}},
    {"garbage gives the default", "x", "240x", {480, 640}},
};

TEST(ScreenSizeTest, SourcesInOrder)
{
    for (const ScreenCase& row : kCases) {
        TempDeviceRoot root;
        if (row.iniValue) {
            root.writeFile(QStringLiteral("Program Files/app/app.ini"),
                           QByteArray("[Screen]\nsize=") + row.iniValue + '\n');
        }
        // Clearing it matters as much as setting it: a value inherited from the shell would win
        // over app.ini.
        if (row.environment)
            qputenv(platform::kScreenEnvironment, row.environment);
        else
            qunsetenv(platform::kScreenEnvironment);
        EXPECT_EQ(platform::screenSize(), row.expected) << row.name;
        qunsetenv(platform::kScreenEnvironment);
    }
}

// The size is read before the document screens app.ini: a value naming a huge container is not
// read, and the file is left for the document to set aside and report.
TEST(ScreenSizeTest, AppIniWithAHugeContainerStillGivesTheSize)
{
    TempDeviceRoot root;
    qunsetenv(platform::kScreenEnvironment);
    // The huge container stands ahead of the size, so reading must get past it.
    const QByteArray ini = "[COORD]\nDATUM0=@Variant(\\0\\0\\0\\t\\xff\\xff\\xff\\xf0)\n"
                           "[Screen]\nsize=240x320\n";
    const QString path = root.writeFile(QStringLiteral("Program Files/app/app.ini"), ini);
    EXPECT_EQ(platform::screenSize(), QSize(240, 320));
    EXPECT_EQ(sondrix::test::readFile(path), ini);
    EXPECT_EQ(QFileInfo(path).dir().entryList({QStringLiteral("app.ini.*")}), QStringList());
}

TEST(ScreenSizeTest, OverrideReachesTheEnvironmentOfChildren)
{
    // A refused override must not touch the variable, which is expected to be unset already.
    EXPECT_FALSE(platform::setScreenOverride(QStringLiteral("640x480x2")));
    EXPECT_FALSE(qEnvironmentVariableIsSet(platform::kScreenEnvironment));
    EXPECT_TRUE(platform::setScreenOverride(QStringLiteral("320x240")));
    // The override is stored in its portrait form, not as it was typed.
    EXPECT_EQ(qgetenv(platform::kScreenEnvironment), QByteArray("240x320"));
    EXPECT_TRUE(platform::setScreenOverride(QString()));
    EXPECT_FALSE(qEnvironmentVariableIsSet(platform::kScreenEnvironment));
}

} // namespace

} // namespace ScreenSizeTest_cpp
