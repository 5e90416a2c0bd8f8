#include "platform/Registry.h"
#include "tests/support/TempDeviceRoot.h"

#include <gtest/gtest.h>

namespace RegistryTest_cpp {

using platform::RegistryRoot;
using sondrix::test::TempDeviceRoot;

TEST(RegistryTest, ValuesLiveInOneIniFileKeyedByThePath)
{
    TempDeviceRoot root;
    const QString key = QStringLiteral("Software\\Maker\\Camera");
    EXPECT_FALSE(platform::registryKeyExists(RegistryRoot::LocalMachine, key));
    ASSERT_TRUE(platform::writeRegistryDword(RegistryRoot::LocalMachine, key, "Width", 640));
    ASSERT_TRUE(platform::writeRegistryString(RegistryRoot::LocalMachine, key + "\\Colour",
                                              "IClass", "{1}"));
    EXPECT_TRUE(platform::registryKeyExists(RegistryRoot::LocalMachine, key));
    EXPECT_TRUE(platform::registryKeyExists(RegistryRoot::LocalMachine, key + "\\Colour"));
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
        uint32_t value = 7;
        EXPECT_EQ(platform::readRegistryDword(RegistryRoot::CurrentUser, "K", testCase.name, value),
                  testCase.ok);
        EXPECT_EQ(value, testCase.value);
    }
    QString text = QStringLiteral("kept");
    EXPECT_FALSE(platform::readRegistryString(RegistryRoot::CurrentUser, "K", "long", text));
    EXPECT_EQ(text, "kept");
}

} // namespace RegistryTest_cpp
