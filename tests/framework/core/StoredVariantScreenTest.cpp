// Settings lines whose stored variant names a container with a huge count, in every spelling
// QSettings's reader accepts, are dropped before QSettings sees them; slots and numbers stay.
// Each dropped line is named by its key as QSettings would have read it, with its section.

#include "platform/StoredVariantScreen.h"

#include "tests/framework/core/SlotCodec.h"

#include <QByteArray>
#include <QFile>
#include <QSettings>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace StoredVariantScreenTest_cpp {
namespace {

using sondrix::test::encodeSlot;
using sondrix::test::iniVariantText;
using sondrix::test::SlotFields;
using sondrix::test::userTypeHeader;

// Each case is placed between two harmless lines, so the test sees both whether the line is
// dropped and whether its surroundings survive byte for byte.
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
    // The escaped spellings all come out as "@Variant(": \x40 and octal \100 are both 64, the at
    // sign. In the float case \x87 ends the four type bytes, and "@2" with the two escapes after
    // it makes the four value bytes. The cut head announces 0x0f = 15 bytes, which is
    // ST_COORSYSPARA with its zero, but only seven letters follow.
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
        // A kept line must leave the rejected list empty and stay in the contents unchanged; a
        // dropped one must do the opposite on both counts.
        EXPECT_EQ(screened.rejected.isEmpty(), c.kept);
        EXPECT_EQ(screened.contents.contains(c.line), c.kept);
        EXPECT_TRUE(screened.contents.startsWith("[General]\nbefore=1\n[COORD]\n"));
        EXPECT_TRUE(screened.contents.endsWith("\nafter=2\n"));
    }
}

// The key QSettings reads for the line holding value in file.
QString keyQSettingsReads(const QByteArray& file, const QByteArray& value)
{
    // The folder and the file in it are removed when the function returns, so each call starts
    // with a fresh file.
    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("read.ini"));
    QFile written(path);
    // Failures come back as text in place of a key, so the caller's comparison fails and shows the
    // cause.
    if (!written.open(QIODevice::WriteOnly) || written.write(file) != file.size())
        return QStringLiteral("(not written)");
    // Closing flushes the bytes to disk before QSettings opens the same path.
    written.close();
    const QSettings settings(path, QSettings::IniFormat);
    for (const QString& key : settings.allKeys()) {
        // The value is searched for, not the key, since the key's spelling is what the caller
        // wants to learn. The marker must therefore occur once in the file.
        if (settings.value(key).toByteArray() == value)
            return key;
    }
    return QStringLiteral("(not read)");
}

// QSettings itself supplies the expected name. The same lines are screened twice, first with a
// harmless marker that QSettings can read back, then with the huge list, whose reported path must
// match.
TEST(StoredVariantScreenTest, ARejectedLineIsNamedWithItsSectionAsQSettingsReadsIt)
{
    const QByteArray hugeList = "@Variant(\\0\\0\\0\\t\\xff\\xff\\xff\\xf0)";
    const QByteArray marker = "marked";
    struct Case
    {
        const char* what;
        QByteArray lines; // "VALUE" stands for the value
    };
    // In the case with escapes, %52 is 'R' and %U0054 is 'T', so it spells TrackRecorder and
    // MoveTime once the blanks are trimmed.
    const Case cases[] = {
        {"in its section", "[TrackRecorder]\nMoveTime=VALUE\n"},
        {"of the same name in another section",
         "[TrackRecorder]\nMoveTime=1\n[Other]\nMoveTime=VALUE\n"},
        {"before any section", "MoveTime=VALUE\n[TrackRecorder]\nMoveTime=1\n"},
        {"under General, with its section in the key",
         "[General]\nTrackRecorder\\MoveTime=VALUE\n"},
        {"under a General of any case", "[gEnErAl]\nMoveTime=VALUE\n"},
        {"in a section named General", "[%General]\nMoveTime=VALUE\n"},
        {"with escapes and blanks", "  [ Track%52ecorder ]  \n  Move%U0054ime = VALUE\n"},
        {"below a key of its section", "[TrackRecorder]\nTrip\\MoveTime=VALUE\n"},
        {"below a key of its section, by a slash", "[TrackRecorder]\nTrip/MoveTime=VALUE\n"},
        {"after a section whose header is rejected",
         "[TrackRecorder]\n[" + hugeList + "]\nMoveTime=VALUE\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The leading section holds a key of the same name, so a path that lost or mixed up its
        // section would differ from the expected one.
        QByteArray file = "[Before]\nMoveTime=1\n" + c.lines;
        // As QSettings reads the file once the screen has dropped what it rejects.
        const QString expected = keyQSettingsReads(
            platform::screenStoredVariants(QByteArray(file).replace("VALUE", marker)).contents,
            marker);
        const platform::ScreenedSettings screened =
            platform::screenStoredVariants(file.replace("VALUE", hugeList));
        // Must stop the test here, because last() needs a list that is not empty.
        ASSERT_FALSE(screened.rejectedPaths.isEmpty());
        EXPECT_EQ(screened.rejectedPaths.size(), screened.rejected.size());
        // The last path is the value's own: where the section header is rejected too, that header
        // stands earlier in the file.
        EXPECT_EQ(screened.rejectedPaths.last(), expected);
    }
}

} // namespace
} // namespace StoredVariantScreenTest_cpp
