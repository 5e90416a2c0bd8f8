/*
 * Checks conversion between GB text and UTF-8 in caller-supplied buffers, in strings and in whole
 * files, and the mapping between type numbers and their names. Expected bytes come from Qt and the
 * platform text helpers rather than from literals.
 */
#include "featurelib/TextCodec.h"

#include "platform/Text.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cstring>

namespace TextCodecTest_cpp {

namespace {

// A file that cannot be opened reads as empty, so the tests check existence separately.
QByteArray readAll(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

TEST(TextCodecTest, ConversionResultsByRoom)
{
    const std::string gb = platform::toGbString(QStringLiteral("测量"));
    const QByteArray utf8 = QStringLiteral("测量").toUtf8(); // 6 bytes
    struct Case
    {
        int size;
        int result;
    };
    // The text is 6 bytes and gets two closing zeros, so 8 bytes is the smallest room that
    // succeeds; the result 7 counts one zero. With 7 bytes the text fits with one zero and the
    // result is -1. With less room the result is 0 and the buffer holds an empty string.
    for (const Case c : {Case{10, 7}, Case{8, 7}, Case{7, -1}, Case{6, 0}, Case{1, 0}}) {
        char dest[16];
        // The filler makes sure that the zeros checked below were written by the call.
        std::memset(dest, 'x', sizeof dest);
        EXPECT_EQ(MultiByteToUTF8(gb.c_str(), dest, c.size), c.result) << c.size;
        if (c.result > 0) {
            EXPECT_EQ(QByteArray(dest), utf8);
            EXPECT_EQ(dest[6], '\0');
            EXPECT_EQ(dest[7], '\0');
        } else {
            EXPECT_EQ(c.result == 0 ? dest[0] : dest[6], '\0');
        }
    }
    char back[16];
    // Two bytes for each of the two characters, plus the closing zero.
    EXPECT_EQ(UTF8ToMultiByte(utf8.constData(), back, sizeof back), 5);
    EXPECT_EQ(std::string(back), gb);
    EXPECT_EQ(UTF8ToMultiByte(nullptr, back, sizeof back), 0);
    EXPECT_EQ(back[0], '\0');

    // The destination has room for all 60000 characters, so the 0 comes from a limit on the input
    // and not from lack of space.
    const std::string tooLong(60000, 'a');
    std::vector<char> big(70000, 'x');
    EXPECT_EQ(MultiByteToUTF8(tooLong.c_str(), big.data(), int(big.size())), 0);
    EXPECT_EQ(big[0], '\0');

    EXPECT_EQ(GbToUtf8(gb), utf8.toStdString());
    EXPECT_EQ(Utf8ToGb(utf8.toStdString()), gb);
}

TEST(TextCodecTest, FileToUtf8RewritesWithoutATrailingZero)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("lib.kzw2"));
    const QByteArray gb = platform::toGb(QStringLiteral("<lib name=\"默认\"/>\n"));
    {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        // The explicit length 5 keeps the zero byte. Conversion must end there, dropping the zero
        // and the junk from the rewritten file.
        file.write(gb + QByteArray("\0junk", 5));
    }
    ASSERT_TRUE(FileToUTF8(QFile::encodeName(path).constData()));
    EXPECT_EQ(readAll(path), QStringLiteral("<lib name=\"默认\"/>\n").toUtf8());

    const QString empty = dir.filePath(QStringLiteral("empty"));
    QFile(empty).open(QIODevice::WriteOnly);
    EXPECT_FALSE(FileToUTF8(QFile::encodeName(empty).constData()));
    EXPECT_TRUE(QFile::exists(empty));
    EXPECT_FALSE(FileToUTF8(QFile::encodeName(dir.filePath("missing")).constData()));
    EXPECT_FALSE(QFile::exists(dir.filePath("missing")));
}

TEST(TextCodecTest, TypeNames)
{
    const struct
    {
        int kind;
        const char* name;
    } features[] = {{1, "point"}, {2, "line"}, {3, "area"}, {4, "grid"}, {5, "none"}, {0, "none"}};
    for (const auto& f : features) {
        std::string name;
        FeatureTypeString(f.kind, name);
        EXPECT_EQ(name, f.name);
        // Kinds 1 to 4 survive the round trip; 5 shares the name "none" with 0 and therefore comes
        // back as 0.
        EXPECT_EQ(FeatureType(name), f.kind == 5 ? 0 : f.kind);
    }
    EXPECT_EQ(FeatureType("Point"), 0);
    const struct
    {
        int kind;
        const char* name;
    } attributes[] = {{11, "number"}, {12, "text"}, {13, "menu"}, {14, "\n"}, {0, "\n"}};
    for (const auto& a : attributes) {
        std::string name;
        AttribTypeString(a.kind, name);
        EXPECT_EQ(name, a.name);
        // Names outside the three known ones, including the "\n" given for 14 and 0, read back as
        // 10.
        EXPECT_EQ(AttribType(name), a.kind >= 11 && a.kind <= 13 ? a.kind : 10);
    }
    EXPECT_EQ(AttribType("Menu"), 10);
    EXPECT_TRUE(g_sameCode);
}

} // namespace

} // namespace TextCodecTest_cpp
