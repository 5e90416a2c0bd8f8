/*
 * Holds IniFileWriter to the behaviour of QSettings in INI format by making the same changes
 * through both and comparing the resulting files byte by byte. The fixture keeps two files under a
 * temporary root, ours.ini for the writer and qt.ini for QSettings, and hands one Changes function
 * to each side in turn. Parameterised tests build on it to run through value types and oddly
 * formed files; the last tests save and load CPAppSettings and check the file time after a
 * rewrite. QSettings supplies the expected bytes, so they are not spelled out here.
 */
#include "platform/IniFileWriter.h"

#include "framework/core/CPAppSettings.h"
#include "framework/core/CSetCoord.h"
#include "tests/support/TempDeviceRoot.h"

#include <QDateTime>
#include <QFile>
#include <QFileInfo>
#include <QPoint>
#include <QRect>
#include <QSettings>
#include <QSize>

#include <gtest/gtest.h>

#include <cstring>
#include <functional>

namespace IniFileWriterTest_cpp {

namespace {

using platform::IniFileWriter;
using sondrix::test::readFile;
using sondrix::test::TempDeviceRoot;

// The same changes, made once through our writer and once through QSettings.
using Changes = std::function<void(const std::function<void(const QString&, const QVariant&)>&,
                                   const std::function<void(const QString&)>&)>;

class IniFileWriterTest : public testing::Test
{
protected:
    // Writes the file twice from the same start: ours and QSettings's.
    void writeBoth(const QByteArray& start, const Changes& changes)
    {
        // A null start writes neither file, so both sides begin without one; an empty but non-null
        // array would create two empty files instead.
        if (!start.isNull()) {
            m_root.writeFile(QStringLiteral("ours.ini"), start);
            m_root.writeFile(QStringLiteral("qt.ini"), start);
        }
        IniFileWriter writer(ours());
        changes([&](const QString& key, const QVariant& value) { writer.setValue(key, value); },
                [&](const QString& key) { writer.remove(key); });
        // A writer that reports false here can still commit, so this has to be asked separately
        // for the byte comparison to mean anything. A failing ASSERT leaves only this helper, and
        // the calling test carries on with its own checks.
        ASSERT_TRUE(writer.faithful());
        ASSERT_TRUE(writer.commit());
        QSettings settings(qt(), QSettings::IniFormat);
        changes([&](const QString& key, const QVariant& value) { settings.setValue(key, value); },
                [&](const QString& key) { settings.remove(key); });
        // Puts the changes on disk and brings status() up to date before the caller reads qt.ini.
        settings.sync();
        ASSERT_EQ(settings.status(), QSettings::NoError);
    }
    QString ours() const { return m_root.filePath(QStringLiteral("ours.ini")); }
    QString qt() const { return m_root.filePath(QStringLiteral("qt.ini")); }

    TempDeviceRoot m_root;
};

ST_COORSYSPARA namedSlot(const char* name, double txHeight)
{
    // Built once, on the first call, for the effect of its constructor; the object itself is not
    // used. QVariant finds a stored custom type by its name when reading it back, so the type has
    // to be registered before a slot is read.
    static const CSetCoord registersTheTypes;
    ST_COORSYSPARA slot = defaultCoordSystem();
    // strncpy fills the rest of its range with zeros, so a short name leaves nothing of the
    // default name behind it. The last byte of the field is not touched and stays as
    // defaultCoordSystem() set it.
    std::strncpy(slot.name, name, sizeof slot.name - 1);
    slot.txHeight = txHeight;
    return slot;
}

struct ValueCase
{
    // Becomes part of the test's name, so it must be unique within the list and made of ASCII
    // letters and digits.
    const char* name;
    QVariant value;
};

class IniValueTest : public IniFileWriterTest, public testing::WithParamInterface<ValueCase>
{};

// Each value lands in the file as QSettings writes it, and QSettings reads it back as it reads
// its own.
TEST_P(IniValueTest, WrittenAsQSettingsWritesIt)
{
    const QVariant value = GetParam().value;
    // The value is written once inside a group and once without one; QSettings files a key without
    // a group under [General].
    writeBoth(QByteArray(), [&](const auto& set, const auto&) {
        set(QStringLiteral("Group/key"), value);
        set(QStringLiteral("plain"), value);
    });
    const QByteArray written = readFile(ours());
    EXPECT_EQ(written, readFile(qt())) << written.toStdString();

    // Read back by a QSettings that has not seen the file before.
    const QSettings back(ours(), QSettings::IniFormat);
    const QVariant read = back.value(QStringLiteral("Group/key"));
    // The comparison depends on the type. Slots are compared by two of their fields, after a check
    // that the type itself came back. String lists are left to the byte comparison above, since
    // toString() gives an empty string for a list of several items and would prove nothing.
    if (value.metaType().id() == QMetaType::QString) {
        EXPECT_EQ(read.toString(), value.toString());
    } else if (value.metaType() == QMetaType::fromType<ST_COORSYSPARA>()) {
        ASSERT_EQ(read.metaType(), value.metaType());
        EXPECT_STREQ(read.value<ST_COORSYSPARA>().name, value.value<ST_COORSYSPARA>().name);
        EXPECT_EQ(read.value<ST_COORSYSPARA>().txHeight, value.value<ST_COORSYSPARA>().txHeight);
    } else if (value.metaType().id() != QMetaType::QStringList) {
        EXPECT_EQ(read.toString(), value.toString());
    }
}

// The strings hold characters with a meaning in INI files, or a leading @, which QSettings
// doubles: @Variant(x) is stored as @@Variant(x). The Controls literal is split because a hex
// escape takes in all hex digits that follow, so \x01 and a would merge into \x1a. Bytes passes
// its length of 6 because the zero inside would otherwise end it after four. The integers go past
// the signed 32-bit and 64-bit ranges: 4294967295 is the largest 32-bit unsigned value, and 1 <<
// 63 is one above the largest qint64.
INSTANTIATE_TEST_SUITE_P(
    Values, IniValueTest,
    testing::Values(
        ValueCase{"Plain", QStringLiteral("abc")}, ValueCase{"Empty", QString()},
        ValueCase{"LeadingSpace", QStringLiteral(" lead")},
        ValueCase{"TrailingSpace", QStringLiteral("trail ")},
        ValueCase{"Comma", QStringLiteral("a,b")}, ValueCase{"Semicolon", QStringLiteral("a;b")},
        ValueCase{"Equals", QStringLiteral("a=b")},
        ValueCase{"Quote", QStringLiteral("say \"hi\"")},
        ValueCase{"DevicePath", QStringLiteral("\\storage card\\map.img")},
        ValueCase{"Controls", QStringLiteral("tab\tnl\ncr\rbell\a\x01"
                                             "a\x1f"
                                             "9")},
        ValueCase{"Delete", QStringLiteral("x\x7fy")},
        ValueCase{"Latin", QStringLiteral("Würzburg")},
        ValueCase{"Chinese", QStringLiteral("项目_1")},
        ValueCase{"Emoji", QStringLiteral("pin \U0001F4CD")},
        ValueCase{"At", QStringLiteral("@Variant(x)")}, ValueCase{"AtAt", QStringLiteral("@@")},
        ValueCase{"Int", 42}, ValueCase{"Negative", -7}, ValueCase{"UInt", 4294967295u},
        ValueCase{"LongLong", -(qint64(1) << 40)}, ValueCase{"ULongLong", quint64(1) << 63},
        ValueCase{"True", true}, ValueCase{"False", false}, ValueCase{"Double", 103.60835},
        ValueCase{"WholeDouble", 1000.0}, ValueCase{"TinyDouble", 1e-7},
        ValueCase{"Float", 2.77778f}, ValueCase{"Bytes", QByteArray("ab\x80\xff\x00z", 6)},
        ValueCase{"Invalid", QVariant()},
        ValueCase{"List",
                  QStringList{QStringLiteral("a"), QStringLiteral(" b "), QStringLiteral("c,d")}},
        ValueCase{"EmptyList", QStringList{}},
        ValueCase{"OneItemList", QStringList{QStringLiteral("only")}},
        ValueCase{"MixedList", QVariantList{1, QStringLiteral("@x"), QByteArray("\x01")}},
        ValueCase{"Rectangle", QRect(1, -2, 3, 4)}, ValueCase{"Size", QSize(640, 480)},
        ValueCase{"Point", QPoint(-5, 7)},
        ValueCase{"DateTime", QDateTime::fromSecsSinceEpoch(1369123200, Qt::UTC)},
        ValueCase{"ZeroInText", QStringLiteral("a") + QChar(0) + QStringLiteral("b")},
        ValueCase{"OneItemVariantList", QVariantList{QStringLiteral("one")}},
        ValueCase{"NestedList", QVariantList{QStringList{QStringLiteral("nested")}, 1}},
        ValueCase{"Slot", QVariant::fromValue(namedSlot("WGS84", 1.5))},
        ValueCase{"ChineseSlot", QVariant::fromValue(namedSlot("\xb1\xb1\xbe\xa9", 2.0))}),
    [](const auto& info) { return std::string(info.param.name); });

// A file edited by hand or by other tools: its keys keep their values unless replaced, a
// removed group loses the keys not set again, and the whole comes out in QSettings's order.
TEST_F(IniFileWriterTest, ExistingFileChangedAsQSettingsChangesIt)
{
    // Mixes forms QSettings has to interpret: a key before any section, percent-encoded names, a
    // backslash for a slash within a key, and [%General] for a group really called General. [a-x]
    // and [a] make the order matter: as section names a comes first, but as full keys a-x/c sorts
    // before a/b, because '-' is below '/'.
    const QByteArray start = "; written by hand\n"
                             "top = 1\n"
                             "[Screen]\n"
                             "size = 480x640\n"
                             "\n"
                             "[COORD]\n"
                             "DATUM0=old\n"
                             "DATUM9=gone\n"
                             "CurDatum=2\n"
                             "[map]\n"
                             "zoom=5 ; a comment\n"
                             "filename=\"\\\\storage card\\\\map.img\"\n"
                             "list=a, b ,\"c\"\n"
                             "slash\\key=v\n"
                             "[%General]\n"
                             "x=1\n"
                             "[Sp%20ce]\n"
                             "k%U00FC=\xc3\xbc\n"
                             "[a-x]\n"
                             "c=1\n"
                             "[a]\n"
                             "b=@ByteArray(\\x80)\n";
    writeBoth(start, [](const auto& set, const auto& remove) {
        set(QStringLiteral("Zeta/new"), 1);
        // The removal must come before the two COORD keys are set, or it would take them away as
        // well. DATUM9 is not set again and so has to be gone afterwards.
        remove(QStringLiteral("COORD"));
        set(QStringLiteral("COORD/DATUM0"), QStringLiteral("new"));
        set(QStringLiteral("COORD/CurDatum"), 0);
        set(QStringLiteral("map/zoom"), 1000.0);
        set(QStringLiteral("map/center_x"), 103.5);
        set(QStringLiteral("Alpha/b"), true);
        set(QStringLiteral("top"), 2);
        set(QStringLiteral("a/b/c"), 3);
    });
    EXPECT_EQ(readFile(ours()), readFile(qt())) << readFile(ours()).toStdString();
    const QSettings back(ours(), QSettings::IniFormat);
    EXPECT_FALSE(back.contains(QStringLiteral("COORD/DATUM9")));
    EXPECT_EQ(back.value(QStringLiteral("Screen/size")).toString(), QStringLiteral("480x640"));
    // This key was not changed, so the rewrite must keep its meaning: blanks around unquoted items
    // are dropped and the quotes around c are not part of the value.
    EXPECT_EQ(back.value(QStringLiteral("map/list")).toStringList(),
              (QStringList{QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("c")}));
}

struct OddFile
{
    const char* name;
    const char* text;
    bool ours; // whether our writer takes it
};

class OddFileTest : public IniFileWriterTest, public testing::WithParamInterface<OddFile>
{};

// Odd files QSettings reads without complaint are rewritten as QSettings rewrites them; of files
// it finds fault with, what it could read is written again. The settings are saved either way.
TEST_P(OddFileTest, RewrittenAsQSettingsRewritesIt)
{
    const OddFile& c = GetParam();
    m_root.writeFile(QStringLiteral("odd.ini"), c.text);
    // This writer is only asked for its verdict; nothing is set or committed through it, and
    // odd.ini serves below as the untouched original.
    EXPECT_EQ(IniFileWriter(m_root.filePath(QStringLiteral("odd.ini"))).faithful(), c.ours);
    if (c.ours) {
        writeBoth(c.text, [](const auto& set, const auto&) { set(QStringLiteral("a/new"), 1); });
        EXPECT_EQ(readFile(ours()), readFile(qt())) << readFile(ours()).toStdString();
    } else {
        // No byte comparison here, only values: every key QSettings can read from odd.ini must
        // read the same from the rewritten ours.ini. commit() has to succeed even though
        // faithful() is false.
        m_root.writeFile(QStringLiteral("ours.ini"), c.text);
        const QSettings before(m_root.filePath(QStringLiteral("odd.ini")), QSettings::IniFormat);
        IniFileWriter writer(ours());
        writer.setValue(QStringLiteral("a/new"), 1);
        ASSERT_TRUE(writer.commit());
        const QSettings back(ours(), QSettings::IniFormat);
        EXPECT_EQ(back.status(), QSettings::NoError) << readFile(ours()).toStdString();
        EXPECT_EQ(back.value(QStringLiteral("a/new")).toInt(), 1);
        for (const QString& key : before.allKeys())
            EXPECT_EQ(back.value(key), before.value(key)) << key.toStdString();
    }

    // Runs for both kinds of file. ours.ini is put back to the odd text, and Save() must still get
    // its own values in, including a coordinate slot that this test never sets.
    m_root.writeFile(QStringLiteral("ours.ini"), c.text);
    CPAppSettings settings;
    settings.SetMapZoom(77.0);
    settings.Save(ours());
    const QSettings back(ours(), QSettings::IniFormat);
    EXPECT_EQ(back.value(QStringLiteral("map/zoom")).toDouble(), 77.0);
    EXPECT_TRUE(back.contains(QStringLiteral("COORD/DATUM3")));
}

// The last field picks the branch of the test: true demands the same bytes as QSettings, false
// only the same readable values. CarriageReturns also has a line break inside a quoted value, and
// the key in UnreadableKey contains two backslashes in the file, written as four in the literal.
INSTANTIATE_TEST_SUITE_P(
    Files, OddFileTest,
    testing::Values(OddFile{"RepeatedSection", "[b]\nx=1\n[a]\ny=2\n[b]\nz=3\n", true},
                    OddFile{"RepeatedKey", "[a]\nx=1\nx=2\n", true},
                    OddFile{"ByteOrderMark", "\xef\xbb\xbf[a]\nx=\xc3\xbc\n", false},
                    OddFile{"CarriageReturns", "[a]\r\nx=1\r\ny=\"2\r\n3\"\r\n", true},
                    OddFile{"LineWithoutEquals", "[a]\nnothing here\n", false},
                    OddFile{"OpenSection", "[a\nx=1\n", false},
                    OddFile{"StoredRectangle", "[a]\nr=@Rect(1 2 3 4)\n", true},
                    OddFile{"UnreadableKey", "[a]\nx\\\\y=1\nz=2\n", false}),
    [](const auto& info) { return std::string(info.param.name); });

// A whole save of the application settings is a file QSettings writes back unchanged, and the
// settings load from it as saved.
TEST_F(IniFileWriterTest, ApplicationSettingsSaveAsQSettingsSavesThem)
{
    // Screen/size is not set by this test and must survive the save, while the old map/zoom of 3
    // must give way to 1234.5.
    m_root.writeFile(QStringLiteral("ours.ini"), "[Screen]\nsize=240x320\n[map]\nzoom=3\n");
    CPAppSettings settings;
    settings.SetMapZoom(1234.5);
    settings.SetCurProName(QStringLiteral("项目_2013-05-21"));
    settings.SetCompassSpeed(3.25f);
    settings.GetCoordParam()->SetTxHeight(1.75);
    settings.Save(ours());
    const QByteArray written = readFile(ours());

    const QSettings back(ours(), QSettings::IniFormat);
    EXPECT_EQ(back.value(QStringLiteral("Screen/size")).toString(), QStringLiteral("240x320"));
    {
        // Copies every key into a new file through QSettings. The inner scope matters: the
        // destructor of again writes qt.ini out before it is read below. Equal bytes mean that the
        // saved file already had QSettings's order and escaping.
        QSettings again(qt(), QSettings::IniFormat);
        const QStringList keys = back.allKeys();
        for (const QString& key : keys)
            again.setValue(key, back.value(key));
    }
    EXPECT_EQ(readFile(qt()), written) << written.toStdString();

    CPAppSettings loaded;
    loaded.Load(ours());
    // Exact comparison works because 1234.5, 3.25 and 1.75 are sums of powers of two, which float
    // and double hold without rounding.
    EXPECT_EQ(loaded.GetMapZoom(), 1234.5);
    EXPECT_EQ(loaded.GetCurProName(), QStringLiteral("项目_2013-05-21"));
    EXPECT_EQ(loaded.GetCompassSpeed(), 3.25f);
    EXPECT_EQ(loaded.GetCoordParam()->GetTxHeight(), 1.75);
}

// QSettings reads a file again only when its size or time changed: a rewrite of the same size
// moves the time on even when the clock has not (here: the old file's time lies ahead).
TEST_F(IniFileWriterTest, RewriteMovesTheFileTimeOn)
{
    m_root.writeFile(QStringLiteral("ours.ini"), "[a]\nx=1\n");
    const QDateTime ahead = QDateTime::currentDateTime().addSecs(3600);
    {
        // The inner scope closes the file, so the new time is in place before QSettings first
        // looks at it.
        QFile file(ours());
        ASSERT_TRUE(file.open(QIODevice::ReadWrite));
        ASSERT_TRUE(file.setFileTime(ahead, QFileDevice::FileModificationTime));
    }
    // Stays alive across the rewrite, so QSettings holds the old contents of this path in memory.
    // The read at the end gets 2 only if QSettings notices that the file has changed; one digit
    // replaces another, so the size gives no hint.
    const QSettings cached(ours(), QSettings::IniFormat);
    ASSERT_EQ(cached.value(QStringLiteral("a/x")).toInt(), 1);

    IniFileWriter writer(ours());
    writer.setValue(QStringLiteral("a/x"), 2);
    ASSERT_TRUE(writer.commit());
    // The clock is about an hour behind this time, so stamping the file with the current time
    // would not pass; the new time has to be later than the old file's.
    EXPECT_GT(QFileInfo(ours()).lastModified(), ahead);
    EXPECT_EQ(QSettings(ours(), QSettings::IniFormat).value(QStringLiteral("a/x")).toInt(), 2);
}

} // namespace

} // namespace IniFileWriterTest_cpp
