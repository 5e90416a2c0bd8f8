// A settings file holding a value of a type the program does not store, when the file cannot be
// kept aside (every dated name of the seconds the test runs in is taken): the load reads the rest,
// and the next save drops the lines the load met, known by their keys with their sections. A line
// that came after the load under the same key name in another section is another value, of which
// nobody was told: the save is held back and the file stays as it was.

#include "platform/SettingsFileScreen.h"
#include "tests/support/KeptAside.h"
#include "tests/support/TempDeviceRoot.h"

#include <QSettings>

#include <gtest/gtest.h>

namespace SettingsFileScreenTest_cpp {

using sondrix::test::readFile;
using sondrix::test::TempDeviceRoot;

const QByteArray kUnreadable = "@Variant(\\0\\0\\0\\t\\xff\\xff\\xff\\xf0)";
const QByteArray kLoaded =
    "[TrackRecorder]\nMoveTime=400\n\n[Other]\nMoveTime=" + kUnreadable + "\n";

TEST(SettingsFileScreenTest, ASaveDropsOnlyTheLinesTheLoadMetInTheirSections)
{
    struct Case
    {
        const char* what;
        QByteArray atSave; // the file when the save screens it
        bool saves;
    };
    const Case cases[] = {
        {"the file as loaded", kLoaded, true},
        {"a line of the same key in another section since",
         "[TrackRecorder]\nMoveTime=" + kUnreadable + "\n\n[Other]\nMoveTime=" + kUnreadable + "\n",
         false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TempDeviceRoot root;
        const QString path = root.writeFile(QStringLiteral("travel.ini"), kLoaded);
        const sondrix::test::EveryKeptAsideNameTaken taken(path);
        platform::SettingsFileScreen screen;
        int moveTime = 0;
        ASSERT_TRUE(screen.load(path, [&moveTime](QSettings& settings) {
            moveTime = settings.value(QStringLiteral("TrackRecorder/MoveTime")).toInt();
        }));
        EXPECT_EQ(moveTime, 400);
        EXPECT_TRUE(screen.keptAs().isEmpty());
        EXPECT_EQ(screen.rejected(), QStringList{QStringLiteral("MoveTime")});
        EXPECT_EQ(screen.rejectedPaths(), QStringList{QStringLiteral("Other/MoveTime")});

        root.writeFile(QStringLiteral("travel.ini"), c.atSave);
        EXPECT_EQ(screen.screenForSave(path), c.saves);
        if (c.saves)
            EXPECT_EQ(readFile(path), "[TrackRecorder]\nMoveTime=400\n\n[Other]\n");
        else
            EXPECT_EQ(readFile(path), c.atSave) << "the file stays as it was";
    }
}

} // namespace SettingsFileScreenTest_cpp
