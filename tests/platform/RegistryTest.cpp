/*
 * Exercises the registry calls against a temporary device root, with registry.ini as the storage
 * under them. A number and a string make a round trip, malformed values are refused on reading,
 * and a file with a value of an unsupported type is tried while it cannot be moved aside. The
 * file's bytes are checked as well as the return values, because a refused write must leave them
 * alone.
 */
#include "platform/Registry.h"
#include "platform/Clock.h"
#include "tests/support/KeptAside.h"
#include "tests/support/ProgramLog.h"
#include "tests/support/TempDeviceRoot.h"

#include <QDateTime>
#include <QDir>
#include <QFileInfo>

#include <functional>

#include <gtest/gtest.h>

namespace RegistryTest_cpp {

using platform::RegistryRoot;
using sondrix::test::TempDeviceRoot;

TEST(RegistryTest, ValuesLiveInOneIniFileKeyedByThePath)
{
    TempDeviceRoot root;
    const QString key = QStringLiteral("Software\\Maker\\Camera");
    // Nothing creates a key explicitly: it is absent here and exists as soon as a value has been
    // written under it.
    EXPECT_FALSE(platform::registryKeyExists(RegistryRoot::LocalMachine, key));
    ASSERT_TRUE(platform::writeRegistryDword(RegistryRoot::LocalMachine, key, "Width", 640));
    ASSERT_TRUE(platform::writeRegistryString(RegistryRoot::LocalMachine, key + "\\Colour",
                                              "IClass", "{1}"));
    EXPECT_TRUE(platform::registryKeyExists(RegistryRoot::LocalMachine, key));
    EXPECT_TRUE(platform::registryKeyExists(RegistryRoot::LocalMachine, key + "\\Colour"));
    // The same path under the other root is a separate key.
    EXPECT_FALSE(platform::registryKeyExists(RegistryRoot::CurrentUser, key));

    uint32_t width = 0;
    EXPECT_TRUE(platform::readRegistryDword(RegistryRoot::LocalMachine, key, "Width", width));
    EXPECT_EQ(width, 640u);
    QString colour;
    EXPECT_TRUE(platform::readRegistryString(RegistryRoot::LocalMachine, key + "\\Colour", "IClass",
                                             colour));
    EXPECT_EQ(colour, "{1}");
    const QByteArray file = sondrix::test::readFile(platform::registryFile());
    EXPECT_TRUE(file.contains("[HKEY_LOCAL_MACHINE]")) << file.constData();
}

TEST(RegistryTest, MalformedValuesAreNotRead)
{
    TempDeviceRoot root;
    // A value is stored in the section of its root as key, backslash, value name, so K\neg is the
    // value neg of key K. The numbers -1 and 4294967296 lie just outside what a uint32_t holds, at
    // either end.
    root.writeFile(QStringLiteral("registry.ini"), "[HKEY_CURRENT_USER]\n"
                                                   "K\\neg=-1\n"
                                                   "K\\big=4294967296\n"
                                                   "K\\text=twelve\n"
                                                   "K\\hex=0x10\n"
                                                   "K\\long=" +
                                                       QByteArray(300, 'a') + "\n");
    struct Case
    {
        const char* name;
        bool ok;
        uint32_t value;
    };
    for (const Case& testCase :
         {Case{"neg", false, 7}, Case{"big", false, 7}, Case{"text", false, 7},
          Case{"missing", false, 7}, Case{"hex", true, 16}}) {
        SCOPED_TRACE(testCase.name);
        // The 7 is a marker: a failed read must leave the caller's variable as it was, so 7 is
        // expected back in each refused case, while 0x10 is read as hexadecimal and replaces it
        // with 16.
        uint32_t value = 7;
        EXPECT_EQ(platform::readRegistryDword(RegistryRoot::CurrentUser, "K", testCase.name, value),
                  testCase.ok);
        EXPECT_EQ(value, testCase.value);
    }
    // The same rule for strings: 300 characters are too long to be read, and the old text stays.
    QString text = QStringLiteral("kept");
    EXPECT_FALSE(platform::readRegistryString(RegistryRoot::CurrentUser, "K", "long", text));
    EXPECT_EQ(text, "kept");
}

// registry.ini holding a value of a type the registry does not hold, beside a sound one, when the
// file cannot be kept aside (every dated name of the seconds the test runs in is taken): a write
// is refused and the file stays as it was, while every read goes on without that value. The log
// says so, and never that the file is not read (only the value is not).
TEST(RegistryTest, AFileThatCannotBeKeptAsideIsStillReadAndTheLogSaysSo)
{
    // @Variant(...) is how QSettings writes a serialized QVariant, so this line can hold a type
    // other than text. The sound value stands before it in the same key.
    const QByteArray users = "[HKEY_LOCAL_MACHINE]\n"
                             "Drivers\\BuiltIn\\Compass\\Calibration_Vertical=40\n"
                             "Drivers\\BuiltIn\\Compass\\Calibration_List="
                             "@Variant(\\0\\0\\0\\t\\xff\\xff\\xff\\xf0)\n";
    const QString key = QStringLiteral("Drivers\\BuiltIn\\Compass");
    struct Case
    {
        const char* what;
        std::function<void()> step;
        const char* said; // a line of the log that follows "registry: " or "settings: <file>"
    };
    // The %1 in the expected lines is the path of registry.ini. It is known only once a case has
    // its own temporary root, so arg() fills it in inside the loop.
    const Case cases[] = {
        {"a write",
         [&key] {
             EXPECT_FALSE(platform::writeRegistryDword(RegistryRoot::LocalMachine, key,
                                                       "Calibration_Horizontal", 250));
         },
         "registry: HKEY_LOCAL_MACHINE/Drivers/BuiltIn/Compass/Calibration_Horizontal is not "
         "written: %1 holds values of a type the registry does not hold that could not be set "
         "aside; reads go on without them"},
        {"the owner's screen",
         [] {
             // Starts as true so that the false expected afterwards must come from the call.
             bool readable = true;
             EXPECT_EQ(platform::screenRegistry(readable),
                       QStringList{QStringLiteral("Drivers\\BuiltIn\\Compass\\Calibration_List")});
             EXPECT_FALSE(readable);
         },
         "settings: %1 cannot be kept aside: every name for this second is taken; the file is "
         "left as it is and read without them"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A fresh root for each case keeps one step from affecting the next. The order below
        // matters: the names are taken for the path writeFile() returns, and both they and the log
        // must be in place before the step runs, or the file could be moved aside and the warning
        // missed.
        TempDeviceRoot root;
        const QString path = root.writeFile(QStringLiteral("registry.ini"), users);
        const sondrix::test::EveryKeptAsideNameTaken taken(path);
        const sondrix::test::ProgramLog log;
        c.step();

        EXPECT_TRUE(log.lines().contains(QStringLiteral("Warning: ") +
                                         QString::fromLatin1(c.said).arg(path)))
            << log.text().toStdString();
        for (const QString& line : log.lines())
            EXPECT_FALSE(line.contains(QStringLiteral("and not read"))) << line.toStdString();
        uint32_t vertical = 0;
        EXPECT_TRUE(platform::readRegistryDword(RegistryRoot::LocalMachine, key,
                                                "Calibration_Vertical", vertical));
        EXPECT_EQ(vertical, 40u);
        EXPECT_EQ(sondrix::test::readFile(path), users) << "the file stays as it was";
        // The .bad files present must be exactly those the test put there, so no further copy was
        // made. entryList() returns names sorted, hence the sort here.
        QStringList names = taken.names();
        names.sort();
        EXPECT_EQ(QFileInfo(path).dir().entryList({QStringLiteral("registry.ini.*.bad")}), names);
    }
}

} // namespace RegistryTest_cpp
