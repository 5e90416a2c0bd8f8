#include "platform/LazyModule.h"

#include <QFileInfo>

#include <gtest/gtest.h>

namespace LazyModuleTest_cpp {

namespace {

TEST(LazyModuleTest, ModulesAreLookedForBesideTheProgramsLibraries)
{
    const QString folder = platform::moduleFolder();
    EXPECT_TRUE(QFileInfo::exists(folder + QStringLiteral("/libSondrixPlatform.so")))
        << folder.toStdString();
}

// A module that is not there, or lacks the entry asked for, gives no address and says why; the
// program then reports the conversion or export as failed instead of ending.
TEST(LazyModuleTest, AMissingModuleOrEntryGivesNothingAndAReason)
{
    const struct
    {
        const char* module;
        const char* symbol;
        const char* reason;
    } cases[] = {
        {"libNoSuchModule.so", "entry", "libNoSuchModule.so"},
        {"libSondrixPlatform.so", "no_such_entry", "no_such_entry"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.module);
        QString error;
        EXPECT_EQ(platform::moduleSymbol(c.module, c.symbol, &error), nullptr);
        EXPECT_TRUE(error.contains(QLatin1String(c.reason))) << error.toStdString();
    }
}

} // namespace

} // namespace LazyModuleTest_cpp
