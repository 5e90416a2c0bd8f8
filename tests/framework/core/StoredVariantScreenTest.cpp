// Settings lines whose stored variant names a container with a huge count, in every spelling
// QSettings's reader accepts, are dropped before QSettings sees them; slots and numbers stay.

#include "platform/StoredVariantScreen.h"

#include "tests/framework/core/SlotCodec.h"

#include <QByteArray>

#include <gtest/gtest.h>

namespace StoredVariantScreenTest_cpp {
namespace {

using sondrix::test::encodeSlot;
using sondrix::test::iniVariantText;
using sondrix::test::SlotFields;
using sondrix::test::userTypeHeader;

TEST(StoredVariantScreenTest, OnlyStoredTypesPassInAnySpelling)
{
    const QByteArray slot = iniVariantText(userTypeHeader("ST_COORSYSPARA") + encodeSlot({}));
    // A list (type 9) claiming 4294967280 entries.
    const QByteArray hugeList = "\\0\\0\\0\\t\\xff\\xff\\xff\\xf0)";
    struct Case
    {
        const char* what;
        QByteArray line;
        bool kept;
    };
    const Case cases[] = {
        {"a stored slot", "DATUM0=" + slot, true},
        {"an older version's float", "compassSpeed=@Variant(\\0\\0\\0\\x87@2\\xc7\\x1d)", true},
        {"plain text", "name=\"Pole, Road\\tnotes\"", true},
        {"a list", "DATUM0=@Variant(" + hugeList, false},
        {"a map under a user-type name",
         "DATUM0=" + iniVariantText(userTypeHeader("QVariantMap") + "\xff\xff\xff\xf0"), false},
        {"the at sign escaped", "DATUM0=\\x40Variant(" + hugeList, false},
        {"the at sign in octal", "DATUM0=\\100Variant(" + hugeList, false},
        {"the name split by quotes", "DATUM0=@Var\"i\"ant(" + hugeList, false},
        {"the name split over a joined line", "DATUM0=@Vari\\\nant(" + hugeList, false},
        {"the name split over a joined CR LF", "DATUM0=@Vari\\\r\nant(" + hugeList, false},
        {"a slot head in the key, a list in the value", "x" + slot + "=@Variant(" + hugeList,
         false},
        {"a head cut short", "DATUM0=@Variant(\\0\\0\\0\\x7f\\0\\0\\0\\x0fST_COOR", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const QByteArray file = "[General]\nbefore=1\n[COORD]\n" + c.line + "\nafter=2\n";
        const platform::ScreenedSettings screened = platform::screenStoredVariants(file);
        EXPECT_EQ(screened.rejected.isEmpty(), c.kept);
        EXPECT_EQ(screened.contents.contains(c.line), c.kept);
        EXPECT_TRUE(screened.contents.startsWith("[General]\nbefore=1\n[COORD]\n"));
        EXPECT_TRUE(screened.contents.endsWith("\nafter=2\n"));
    }
}

} // namespace
} // namespace StoredVariantScreenTest_cpp
