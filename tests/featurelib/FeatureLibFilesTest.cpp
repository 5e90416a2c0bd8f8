/*
 * Saves and loads feature libraries through the public file functions and checks which formats are
 * chosen, what survives a round trip and what is refused. The file ending selects the format
 * family, and for .kzw the mode selects the version. A small writer produces older files byte by
 * byte, so the reader is not tested only against the library's own output. A refusal must leave no
 * trace: an existing file keeps its content on a failed save, and the name and list keep theirs on
 * a failed load.
 */
#include "featurelib/FeatureLibFiles.h"

#include "featurelib/AttributeText.h"
#include "featurelib/QuillonFile.h"

#include "LibraryFixtures.h"
#include "V3Decoder.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <functional>

namespace FeatureLibFilesTest_cpp {

namespace {

using namespace featurelibtest;

const uint8_t kUuid[16] = {9, 8, 7, 6, 5, 4, 3, 2, 1, 0, 1, 2, 3, 4, 5, 6};

// An unreadable file gives an empty array, the same as an empty file.
QByteArray readAll(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// The ASSERT macros return without a value, so this helper has to be void. A failure leaves only
// the helper, not the calling test.
void writeAll(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    ASSERT_EQ(file.write(bytes), bytes.size());
}

std::string native(const QString& path)
{
    return QFile::encodeName(path).toStdString();
}

// Writer of the older body from its table, independent of the library's.
struct OlderWriter
{
    QByteArray bytes;
    // Least significant byte first, whatever the byte order of the machine.
    void u32(uint32_t v)
    {
        for (int i = 0; i < 4; ++i)
            bytes.append(static_cast<char>(v >> (8 * i)));
    }
    // The length counts bytes, and no terminator follows the text.
    void text(const QByteArray& t)
    {
        u32(static_cast<uint32_t>(t.size()));
        bytes.append(t);
    }
    // The label fills a fixed field of 32 bytes padded with zeros, so it may be at most 32
    // characters long.
    void magic(const char* m)
    {
        QByteArray field(m);
        field.append(QByteArray(32 - field.size(), '\0'));
        bytes.append(field);
    }
};

// An older file: one line (style 1, colour 2, width 3) with a text attribute and an empty group.
QByteArray olderFile(const char* magic)
{
    OlderWriter w;
    w.magic(magic);
    w.bytes.append(reinterpret_cast<const char*>(kUuid), 16);
    w.text("old lib");
    // One feature, followed by its kind 2 (a line) and its title.
    w.u32(1);
    w.u32(2);
    w.text("fence");
    w.u32(1);
    w.u32(2);
    w.u32(3);
    // Number of attributes. The text attribute has kind, title, maximum length and default text,
    // while the group has only kind and title.
    w.u32(2);
    w.u32(12);
    w.text("height");
    w.u32(20);
    w.text("tall");
    w.u32(14);
    w.text("parts");
    return w.bytes;
}

// Each test gets a new temporary folder and a newly built sample list, so files and edits do not
// carry over.
class FilesTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_dir.isValid());
        buildSampleLibrary(m_list.items);
    }

    QString path(const char* name) const { return m_dir.filePath(QString::fromLatin1(name)); }

    QTemporaryDir m_dir;
    OwnedList m_list;
};

TEST_F(FilesTest, EndingAndModeChooseTheFormat)
{
    struct Case
    {
        const char* file;
        int mode;
        // Also the expected outcome: null means that the save must return false.
        const char* magic; // null: refused
        bool version3;
    };
    // Letter case in the ending is ignored. For .kzw, modes 0 and 3 give version 3 and mode 1 the
    // older library. A .kzx file is H2.0 in either mode tried, and .kzw2 is refused with mode 1. A
    // bare "kzw" without a dot has no ending and is refused.
    const Case cases[] = {
        {"a.kzw", 3, "Dravonelk FeatureLib H3.0", true},
        {"b.KZW", 0, "Dravonelk FeatureLib H3.0", true},
        {"c.kzw", 1, "Dravonelk FeatureLib H1.0", false},
        {"d.kzx", 3, "Dravonelk GisData H2.0", false},
        {"e.Kzx", 1, "Dravonelk GisData H2.0", false},
        {"f.kzw2", 3, "<?xml", false},
        {"g.kzw2", 1, nullptr, false},
        {"h.txt", 3, nullptr, false},
        {"kzw", 3, nullptr, false},
    };
    OwnedList plain; // the older formats take no group members
    buildSampleLibrary(plain.items);
    // Takes out the group with members, since older formats would refuse the list for that and
    // hide what the ending and mode do.
    plain.items[1]->DeleteAttributeItem(0);
    for (const Case& c : cases) {
        const QString file = path(c.file);
        // Existing content lets the test tell a refused save from one that has already emptied the
        // file.
        writeAll(file, "old content");
        const bool saved = SaveFeatureToFile(native(file).c_str(), "lib", kUuid, plain.items,
                                             c.mode, nullptr, nullptr);
        EXPECT_EQ(saved, c.magic != nullptr) << c.file;
        const QByteArray bytes = readAll(file);
        if (!c.magic) {
            EXPECT_EQ(bytes, "old content") << c.file;
            continue;
        }
        EXPECT_TRUE(bytes.startsWith(c.magic)) << c.file;
        if (c.version3) {
            EXPECT_EQ(decodeV3(bytes).error, "") << c.file;
        }
    }
    EXPECT_TRUE(IsSupportFeatureVersion(1));
    EXPECT_TRUE(IsSupportFeatureVersion(3));
    EXPECT_FALSE(IsSupportFeatureVersion(2));
}

TEST_F(FilesTest, EveryFormatReadsBackWhatWasWritten)
{
    OwnedList plain;
    buildSampleLibrary(plain.items);
    // The same reduction as for the format table, so that the older formats can hold the list.
    plain.items[1]->DeleteAttributeItem(0);
    struct Case
    {
        const char* file;
        int mode;
        FeatureItemList* list;
        bool hidden;
    };
    const Case cases[] = {
        {"v3.kzw", 3, &m_list.items, false},
        {"old.kzw", 1, &plain.items, false},
        {"data.kzx", 3, &plain.items, false},
    };
    for (const Case& c : cases) {
        const std::string file = native(path(c.file));
        ASSERT_TRUE(
            SaveFeatureToFile(file.c_str(), "lib", kUuid, *c.list, c.mode, nullptr, nullptr))
            << c.file;
        if (QString::fromLatin1(c.file).endsWith(".kzx")) {
            // The data file is written as H2.0 and read only as H1.0: the reader refuses it
            // until its label is the older one.
            OwnedList refused;
            std::string none;
            uint8_t noUuid[16] = {};
            EXPECT_FALSE(
                LoadFeatureFromFile(file.c_str(), none, noUuid, refused.items, nullptr, nullptr));
            EXPECT_TRUE(refused.items.empty());
            QByteArray bytes = readAll(path(c.file));
            ASSERT_TRUE(bytes.startsWith("Dravonelk GisData H2.0"));
            // Both labels are 22 characters long, so the swap moves nothing that follows.
            bytes.replace(0, 22, "Dravonelk GisData H1.0");
            writeAll(path(c.file), bytes);
        }
        OwnedList back;
        // One item is in the list beforehand. The reader must keep it and add its own behind it,
        // hence the size plus one below.
        back.items.push_back(new FeatureItem(1)); // readers append
        std::string name;
        uint8_t uuid[16] = {};
        ASSERT_TRUE(LoadFeatureFromFile(file.c_str(), name, uuid, back.items, nullptr, nullptr))
            << c.file;
        EXPECT_EQ(name, "lib") << c.file;
        EXPECT_EQ(uuid[0], 9) << c.file;
        ASSERT_EQ(back.items.size(), c.list->size() + 1) << c.file;
        // Leaves out the item that was there before, so that positions match the saved list. The
        // pointers are shared with back.
        FeatureItemList read(back.items.begin() + 1, back.items.end());
        EXPECT_EQ(describeDifference(*c.list, read, c.hidden), "") << c.file;
    }
}

TEST_F(FilesTest, OlderFilesFromTheirTable)
{
    struct Case
    {
        const char* file;
        const char* magic;
        bool readable;
    };
    // Ending and label must agree: .kzx takes only the GisData label and .kzw the FeatureLib one.
    // The body is the same in these files, so the label alone decides.
    const Case cases[] = {
        {"h1.kzx", "Dravonelk GisData H1.0", true},
        {"h2.kzx", "Dravonelk GisData H2.0", false},
        {"lib.kzw", "Dravonelk FeatureLib H1.0", true},
        {"wrong.kzw", "Dravonelk GisData H1.0", false},
        {"wrong.kzx", "Dravonelk FeatureLib H1.0", false},
        {"xml.kzw2", "Dravonelk FeatureLib H1.0", false},
    };
    for (const Case& c : cases) {
        writeAll(path(c.file), olderFile(c.magic));
        OwnedList list;
        std::string name = "before";
        uint8_t uuid[16] = {};
        const bool read = LoadFeatureFromFile(native(path(c.file)).c_str(), name, uuid, list.items,
                                              nullptr, nullptr);
        ASSERT_EQ(read, c.readable) << c.file;
        if (!read) {
            // The caller's name and list must be untouched after a refusal, not cleared.
            EXPECT_EQ(name, "before") << c.file;
            EXPECT_TRUE(list.items.empty()) << c.file;
            continue;
        }
        EXPECT_EQ(name, "old lib");
        ASSERT_EQ(list.items.size(), 1u);
        FeatureItem& fence = *list.items[0];
        EXPECT_EQ(fence.GetTitle(), "fence");
        // Style, colour and width, in the order the file stores them.
        EXPECT_EQ(*static_cast<FeatureLine*>(fence.GetFeatureData()), (FeatureLine{1, 2, 3}));
        ASSERT_EQ(fence.GetAttributeListSize(), 2);
        EXPECT_EQ(static_cast<AttributeText*>(fence.GetAttributeItem(0)->GetAttributeData())
                      ->m_defaultText,
                  "tall");
        EXPECT_EQ(fence.GetAttributeItem(1)->GetAttributeType(), 14u);
    }
}

// Saving in the older format also shortens the default texts of the items in memory, and the
// checks at the end read them from the original objects.
TEST_F(FilesTest, OlderFormatStoresLineStyleAsIsAndCutsDefaultTexts)
{
    OwnedList list;
    auto* fence = new FeatureItem(2);
    *static_cast<FeatureLine*>(fence->GetFeatureData()) = FeatureLine{1, 0, 1};
    // A maximum of 5 with a default text of 8 characters, so the save has to cut it to "abcde".
    auto* label = new AttributeItem(12);
    *static_cast<AttributeText*>(label->GetAttributeData()) = AttributeText{5, "abcdefgh"};
    auto* chinese = new AttributeItem(12);
    // Three characters of two bytes: a cut to 5 bytes keeps two whole characters.
    *static_cast<AttributeText*>(chinese->GetAttributeData()) =
        AttributeText{5, "\xB5\xE3\xCF\xDF\xC3\xE6"};
    fence->AddAttributeItem(label);
    fence->AddAttributeItem(chinese);
    list.items.push_back(fence);
    const std::string file = native(path("cut.kzw"));
    ASSERT_TRUE(SaveFeatureToFile(file.c_str(), "l", kUuid, list.items, 1, nullptr, nullptr));
    const QByteArray bytes = readAll(QString::fromStdString(file));
    // magic 32, uuid 16, name 4+1, count 4, kind 4, title 4+0: the style word follows.
    EXPECT_EQ(static_cast<uint8_t>(bytes[32 + 16 + 5 + 4 + 4 + 4]), 1);
    EXPECT_EQ(static_cast<AttributeText*>(label->GetAttributeData())->m_defaultText, "abcde");
    // Five bytes would end in the middle of the third character, so the cut falls back to 4.
    EXPECT_EQ(static_cast<AttributeText*>(chinese->GetAttributeData())->m_defaultText,
              "\xB5\xE3\xCF\xDF");
}

TEST_F(FilesTest, GroupsTheFormatCannotHoldAreRefusedNotLost)
{
    OwnedList repeated;
    // The second argument asks for a sample with a repeating group.
    buildSampleLibrary(repeated.items, true);
    struct Case
    {
        const char* file;
        int mode;
        FeatureItemList* list;
    };
    const Case cases[] = {
        {"members.kzw", 1, &m_list.items},  // older library: no room for members
        {"members.kzx", 3, &m_list.items},  // data file: neither
        {"repeat.kzw", 3, &repeated.items}, // version 3: no room for the repeat flag
    };
    for (const Case& c : cases) {
        writeAll(path(c.file), "precious");
        EXPECT_FALSE(SaveFeatureToFile(native(path(c.file)).c_str(), "lib", kUuid, *c.list, c.mode,
                                       nullptr, nullptr))
            << c.file;
        // The refusal has to come before the target is opened for writing, or the user would lose
        // the old file as well.
        EXPECT_EQ(readAll(path(c.file)), "precious") << c.file;
    }
    // XML holds everything.
    EXPECT_TRUE(SaveFeatureToFile(native(path("all.kzw2")).c_str(), "lib", kUuid, repeated.items, 3,
                                  nullptr, nullptr));
    // A folder that does not exist: a clear failure.
    EXPECT_FALSE(SaveFeatureToFile(native(path("no/such/dir.kzw")).c_str(), "lib", kUuid,
                                   m_list.items, 3, nullptr, nullptr));
}

TEST_F(FilesTest, DamagedOlderFilesAreRefusedWholly)
{
    const QByteArray good = olderFile("Dravonelk GisData H1.0");
    struct Case
    {
        const char* name;
        std::function<void(QByteArray&)> damage;
    };
    // Offsets follow from the layout: the name length is at 32 + 16 = 48, the feature count at 48
    // + 4 + 7 = 59 and the title length at 59 + 4 + 4 = 67. The name length becomes 0xFFFFFFF0,
    // and added to position 52 in 32 bits it would wrap round to 36, so a bounds check must not
    // rely on such a sum.
    const Case cases[] = {
        {"truncated after the magic", [](QByteArray& b) { b.truncate(40); }},
        {"truncated in a title", [](QByteArray& b) { b.truncate(80); }},
        {"truncated in the last attribute", [](QByteArray& b) { b.chop(2); }},
        {"huge name length",
         [](QByteArray& b) { b.replace(48, 4, QByteArray("\xF0\xFF\xFF\xFF", 4)); }},
        {"huge feature count",
         [](QByteArray& b) { b.replace(59, 4, QByteArray("\xFF\xFF\xFF\xFF", 4)); }},
        {"huge title length",
         [](QByteArray& b) { b.replace(67, 4, QByteArray("\xFF\xFF\xFF\x7F", 4)); }},
    };
    for (const Case& c : cases) {
        QByteArray bytes = good;
        c.damage(bytes);
        writeAll(path("bad.kzx"), bytes);
        OwnedList list;
        // An item that was there before shows whether a failed read added or removed anything.
        list.items.push_back(new FeatureItem(3));
        std::string name = "kept";
        uint8_t uuid[16] = {};
        EXPECT_FALSE(LoadFeatureFromFile(native(path("bad.kzx")).c_str(), name, uuid, list.items,
                                         nullptr, nullptr))
            << c.name;
        // Features parsed before the damage was met must not reach the caller, so the list still
        // has its one item.
        EXPECT_EQ(list.items.size(), 1u) << c.name;
        EXPECT_EQ(name, "kept") << c.name;
    }
}

TEST_F(FilesTest, DamagedVersion3FileIsRefusedAndTheListKept)
{
    const std::string file = native(path("lib.kzw"));
    ASSERT_TRUE(SaveFeatureToFile(file.c_str(), "lib", kUuid, m_list.items, 3, nullptr, nullptr));
    QByteArray bytes = readAll(QString::fromStdString(file));
    // One flipped bit leaves the file size as it was, so the damage is found by the checksum of
    // the record.
    bytes[bytes.size() - 3] ^= 0x10; // inside the last record
    writeAll(QString::fromStdString(file), bytes);
    OwnedList list;
    std::string name;
    uint8_t uuid[16] = {};
    EXPECT_FALSE(LoadFeatureFromFile(file.c_str(), name, uuid, list.items, nullptr, nullptr));
    EXPECT_TRUE(list.items.empty());
    FeatureLib lib;
    // The lower loader reports the bad record but still leaves three items in the library.
    // LoadFeatureFromFile must therefore act on the result and pass nothing on, which the empty
    // list above confirms.
    EXPECT_EQ(CQuillonFile::LoadFeatureLibFromDiskFile(file, lib, true), CQuillonFile::RecordCrc);
    EXPECT_EQ(lib.GetFeatureItemCounts(), 3);
}

} // namespace

} // namespace FeatureLibFilesTest_cpp
