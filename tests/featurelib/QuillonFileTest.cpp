/*
 * Checks that a feature library survives the V3 binary format and that damaged files are refused
 * with the right code. Libraries are written through a temporary file and loaded through a memory
 * stream, while decodeV3 reads the same bytes separately from the reader under test. In these
 * files the header fills bytes 0 to 255, the block index starts at 256 and the feature index at
 * 284, with 72-byte entries from 292 and the records behind them. Damage tests patch words at
 * those offsets and then recompute the covering checksum, so that the checks behind it are
 * reached.
 */
#include "featurelib/QuillonFile.h"

#include "featurelib/AttributeMenu.h"
#include "featurelib/AttributeText.h"
#include "featurelib/CFileIO.h"
#include "featurelib/MemIO.h"

#include "LibraryFixtures.h"
#include "V3Decoder.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cstdio>
#include <functional>

namespace QuillonFileTest_cpp {

namespace {

using namespace featurelibtest;

// Saves into a temporary file and returns its whole content. The save result goes to code when the
// caller asks for it; a failed read-back shows as an empty array.
QByteArray writeV3(FeatureLib& lib, int* code = nullptr)
{
    FILE* file = std::tmpfile();
    CCFileIO io(file);
    CQuillonFile writer;
    writer.WriteToFile(&io, 0);
    const int result = writer.SaveFeatureLib(lib);
    if (code)
        *code = result;
    writer.Finished();
    // The position at the end of the file gives the size of the buffer, and the rewind is needed
    // before reading from the start.
    std::fseek(file, 0, SEEK_END);
    QByteArray bytes(std::ftell(file), '\0');
    std::rewind(file);
    if (!bytes.isEmpty() && std::fread(bytes.data(), 1, bytes.size(), file) != size_t(bytes.size()))
        bytes.clear();
    std::fclose(file);
    return bytes;
}

// Loads bytes as the library database does, through a memory stream.
int loadV3(QByteArray bytes, FeatureLib& lib, bool withAttributes = true)
{
    // The array was passed by value, so the stream works on this function's own copy and the
    // caller's bytes stay as they were. It has to outlive the reader, which holds while both are
    // local.
    CMemIO io(bytes.data(), static_cast<uint32_t>(bytes.size()));
    CQuillonFile reader;
    int code = reader.ReadFromFile(&io, 0);
    // Features are loaded only after the header and indexes were accepted; otherwise the first
    // code is returned and the library gets no features. Finished runs on both paths.
    if (code == 0)
        code = reader.LoadToFeatureLib(lib, withAttributes);
    reader.Finished();
    return code;
}

// Stores the value with the lowest byte first: 0x40000000 becomes 00 00 00 40. The four bytes must
// already exist in the array.
void putWord(QByteArray& bytes, qsizetype at, uint32_t value)
{
    for (int i = 0; i < 4; ++i)
        bytes[at + i] = static_cast<char>(value >> (8 * i));
}

// Reverse of putWord, starting from the highest byte. The cast to uint8_t matters: a byte such as
// F0 in a signed char would otherwise be sign-extended and set all the upper bits.
uint32_t word(const QByteArray& bytes, qsizetype at)
{
    uint32_t value = 0;
    for (int i = 3; i >= 0; --i)
        value = (value << 8) | static_cast<uint8_t>(bytes[at + i]);
    return value;
}

// The header checksum sits in its last word, at 252, and covers the 252 bytes before it.
void fixHeaderCrc(QByteArray& b)
{
    putWord(b, 252, bitwiseCrc16(b.left(252)));
}

// The checksum at 256 covers the 24 bytes after it, which are two entries of three words each.
// Needed after any change to a block offset or length.
void fixBlockIndexCrc(QByteArray& b)
{
    putWord(b, 256, bitwiseCrc16(b.mid(260, 24)));
}

// The word at 268 is the length of the feature index including its own checksum word, hence the
// minus 4. In an empty library the length is 8 and just the count is covered. That length must be
// intact when this is called.
void fixFeatureIndexCrc(QByteArray& b)
{
    putWord(b, 284, bitwiseCrc16(b.mid(288, word(b, 268) - 4)));
}

// Adds the start of the record block, at 276, to the record's offset within it, which is at 64 in
// its index entry. For record 1 that word lies at 292 + 72 + 64 = 428.
qsizetype recordStart(const QByteArray& b, int i)
{
    return word(b, 276) + word(b, 292 + 72 * i + 64);
}

// The record length, at 68 in the index entry, includes the leading checksum word, so the sum
// covers length minus 4 bytes from the fifth on. Patch the record first and call this afterwards.
void fixRecordCrc(QByteArray& b, int i)
{
    const qsizetype start = recordStart(b, i);
    const uint32_t length = word(b, 292 + 72 * i + 68);
    putWord(b, start, bitwiseCrc16(b.mid(start + 4, length - 4)));
}

// Gives each test the sample library together with its V3 bytes, written afresh.
class V3FileTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        buildSampleLibrary(m_lib.GetFeatureList());
        m_lib.SetLibName("survey");
        // Sixteen different bytes make a shifted or shortened copy visible.
        const uint8_t uuid[16] = {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15};
        m_lib.SetLibUUId(uuid, 16);
        m_bytes = writeV3(m_lib);
        // A fatal failure in SetUp keeps the test body from running, so the tests can index into
        // the bytes.
        ASSERT_FALSE(m_bytes.isEmpty());
    }

    FeatureLib m_lib;
    QByteArray m_bytes;
};

TEST(V3LayoutTest, EmptyLibraryIsTheExactSize)
{
    FeatureLib lib;
    lib.SetLibName("empty");
    int code = -1;
    const QByteArray bytes = writeV3(lib, &code);
    EXPECT_EQ(code, 0);
    // 256 bytes of header, 28 of block index (a checksum and two entries of 12) and 8 of feature
    // index (a checksum and the count) make 292.
    ASSERT_EQ(bytes.size(), 292);
    const V3File decoded = decodeV3(bytes);
    ASSERT_EQ(decoded.error, "");
    // In a block entry the second word is the offset and the third the length. The record block
    // starts right at the end of the file and is empty.
    EXPECT_EQ(decoded.blocks[0][1], 284u);
    EXPECT_EQ(decoded.blocks[0][2], 8u);
    EXPECT_EQ(decoded.blocks[1][1], 292u);
    EXPECT_EQ(decoded.blocks[1][2], 0u);
    EXPECT_EQ(word(bytes, 288), 0u);

    FeatureLib back;
    EXPECT_EQ(loadV3(bytes, back), 0);
    EXPECT_EQ(back.GetLibName(), "empty");
    EXPECT_EQ(back.GetFeatureItemCounts(), 0);
}

TEST_F(V3FileTest, IndependentDecoderChecksEveryBlock)
{
    const V3File decoded = decodeV3(m_bytes);
    ASSERT_EQ(decoded.error, "");
    EXPECT_EQ(decoded.name, "survey");
    EXPECT_EQ(decoded.uuid, QByteArray::fromHex("000102030405060708090a0b0c0d0e0f"));
    ASSERT_EQ(decoded.features.size(), 4u);

    const V3Feature& well = decoded.features[0];
    EXPECT_EQ(well.kind, 1u);
    EXPECT_EQ(well.styleWords, std::vector<uint32_t>{17});
    ASSERT_EQ(well.attributes.size(), 3u);
    EXPECT_EQ(well.attributes[0].precision, 10);
    EXPECT_EQ(well.attributes[0].defaultValue, 0.1234567891);
    EXPECT_EQ(well.attributes[1].maxLength, 40);
    EXPECT_EQ(well.attributes[2].items.size(), 2u);

    // A line of style 1 is stored as 0; the group keeps its members nested.
    const V3Feature& road = decoded.features[1];
    EXPECT_EQ(road.styleWords, (std::vector<uint32_t>{0, 0xFF0000, 3}));
    ASSERT_EQ(road.attributes.size(), 2u);
    EXPECT_EQ(road.attributes[0].kind, 14u);
    ASSERT_EQ(road.attributes[0].members.size(), 2u);
    EXPECT_EQ(road.attributes[0].members[1].items, (std::vector<std::string>{"asphalt", "gravel"}));
    // The area style is shifted like the line style, 2 being stored as 1, while the other four
    // words stay the same.
    EXPECT_EQ(decoded.features[2].styleWords, (std::vector<uint32_t>{1, 255, 4, 131074, 65280}));
    // Three whole numbers of one word and two doubles of two words each make seven.
    EXPECT_EQ(decoded.features[3].styleWords.size(), 7u);
}

TEST_F(V3FileTest, ReadsBackWhatWasWritten)
{
    FeatureLib back;
    ASSERT_EQ(loadV3(m_bytes, back), 0);
    EXPECT_EQ(back.GetLibName(), "survey");
    EXPECT_EQ(back.GetLibUUId()[15], 15);
    // The format has no hidden flag.
    EXPECT_EQ(describeDifference(m_lib.GetFeatureList(), back.GetFeatureList(), false), "");

    // Without attributes the features and their styles must still arrive; just the attribute lists
    // stay empty.
    FeatureLib bare;
    ASSERT_EQ(loadV3(m_bytes, bare, false), 0);
    ASSERT_EQ(bare.GetFeatureItemCounts(), 4);
    EXPECT_EQ(bare.GetFeatureItem(0)->GetAttributeListSize(), 0);
    EXPECT_EQ(static_cast<FeaturePoint*>(bare.GetFeatureItem(0)->GetFeatureData())->m_icon, 17);

    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("lib.kzw"));
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(m_bytes);
    file.close();
    FeatureLib fromDisk;
    EXPECT_EQ(CQuillonFile::LoadFeatureLibFromDiskFile(QFile::encodeName(path).toStdString(),
                                                       fromDisk, true),
              0);
    // Compared with the copy loaded from memory, which passed through the same format, and not
    // with m_lib, whose hidden attribute the file cannot express.
    EXPECT_TRUE(fromDisk == back);
    // A file that cannot be found gives 2, the same code as a wrong magic.
    EXPECT_EQ(CQuillonFile::LoadFeatureLibFromDiskFile(
                  QFile::encodeName(dir.filePath("missing.kzw")).toStdString(), fromDisk, true),
              2);
}

TEST(V3LayoutTest, LongNamesAreCutAndMenusRenumbered)
{
    FeatureLib lib;
    // Names longer than their fixed fields are cut, not refused: 40 characters become 32 here and
    // the title's 70 become 60, the space before the kind word in an index entry.
    lib.SetLibName(std::string(40, 'n'));
    auto* item = new FeatureItem(2);
    item->SetTitle(std::string(70, 't'));
    *static_cast<FeatureLine*>(item->GetFeatureData()) = FeatureLine{1, 2, 3};
    auto* menu = new AttributeItem(13);
    menu->SetTitle("kind");
    auto* tree = static_cast<AttributeMenu*>(menu->GetAttributeData());
    // Neither this root text nor the ids 50 and 70 come back: the reader takes the attribute title
    // as the root and numbers the item 1.
    tree->SetRoot("other root", 50);
    int id = 70;
    tree->InsertNode("x", id, 50, false);
    item->AddAttributeItem(menu);
    item->AddAttributeItem(new AttributeItem(99)); // no kind: not written
    lib.AddFeatureItem(item);
    auto* none = new FeatureItem(0);
    none->SetTitle("none");
    lib.AddFeatureItem(none);

    // A type without kind is written without parameters, and refused on reading.
    const QByteArray bytes = writeV3(lib);
    const V3File decoded = decodeV3(bytes);
    ASSERT_EQ(decoded.error, "");
    ASSERT_EQ(decoded.features.size(), 2u);
    EXPECT_TRUE(decoded.features[1].styleWords.empty());
    FeatureLib back;
    // The error code does not mean that nothing was loaded: the line feature before the refused
    // one is in the library.
    ASSERT_EQ(loadV3(bytes, back), CQuillonFile::BadFeatureKind);
    ASSERT_EQ(back.GetFeatureItemCounts(), 1);
    EXPECT_EQ(back.GetLibName(), std::string(32, 'n'));
    FeatureItem* read = back.GetFeatureItem(0);
    EXPECT_EQ(read->GetTitle(), std::string(60, 't'));
    // The stored 0 is turned back into 1, so the shift of the style cancels out over a round trip.
    EXPECT_EQ(static_cast<FeatureLine*>(read->GetFeatureData())->m_style, 1);
    ASSERT_EQ(read->GetAttributeListSize(), 1);
    auto* readTree = static_cast<AttributeMenu*>(read->GetAttributeItem(0)->GetAttributeData());
    EXPECT_EQ(readTree->GetRoot()->m_value, "kind");
    EXPECT_EQ(readTree->GetRoot()->m_firstChild->m_id, 1);
}

// Damage of every kind gives its code, never a crash or a read past the data.
TEST_F(V3FileTest, DamagedFilesTable)
{
    // One kind of damage, the code it must give and how much of the library must still load.
    struct Case
    {
        const char* name;
        std::function<void(QByteArray&)> damage;
        int code;
        int loaded; // feature types still loaded, -1 when the load stops early
    };
    // The first four cases leave the checksums alone, so those catch the change. The version case
    // leaves the header checksum wrong as well and yet expects 2, so the magic is judged first.
    // Where 3 features are expected, a single bad record is skipped and the rest still load;
    // damage to the header or an index stops the load.
    const Case cases[] = {
        {"flipped byte in a record", [](QByteArray& b) { b[recordStart(b, 1) + 9] ^= 0x40; }, 6, 3},
        {"flipped byte in the feature index", [](QByteArray& b) { b[300] ^= 0x01; }, 1, -1},
        {"flipped byte in the header", [](QByteArray& b) { b[60] ^= 0x01; }, 1, -1},
        {"flipped byte in the block index", [](QByteArray& b) { b[270] ^= 0x01; }, 1, -1},
        {"version 1 magic", [](QByteArray& b) { b[22] = '1'; }, 2, -1},
        {"truncated in the header", [](QByteArray& b) { b.truncate(200); }, 5, -1},
        {"truncated in the index", [](QByteArray& b) { b.truncate(300); }, 5, -1},
        {"truncated in the last record", [](QByteArray& b) { b.chop(5); }, 5, 3},
        {"huge block-index count",
         [](QByteArray& b) {
             putWord(b, 80, 0xFFFFFFFF);
             fixHeaderCrc(b);
         },
         1, -1},
        {"no block-index entry",
         [](QByteArray& b) {
             putWord(b, 80, 0);
             fixHeaderCrc(b);
         },
         1, -1},
        {"huge feature count",
         [](QByteArray& b) {
             // 72 bytes times 0x40000000 is 18 times 2^32, which is 0 in 32-bit arithmetic. A size
             // check on a 32-bit product would let this count through.
             putWord(b, 288, 0x40000000);
             fixFeatureIndexCrc(b);
         },
         1, -1},
        {"huge feature-index length",
         [](QByteArray& b) {
             // In 32 bits 284 plus this length wraps round to 268, which looks like a valid end.
             // The length belongs to the block index, so that checksum is the one to renew.
             putWord(b, 268, 0xFFFFFFF0);
             fixBlockIndexCrc(b);
         },
         1, -1},
        {"record length past its block",
         [](QByteArray& b) {
             putWord(b, 292 + 68, 0xFFFFFFF0);
             fixFeatureIndexCrc(b);
         },
         1, 3},
        {"record length below its CRC word",
         [](QByteArray& b) {
             // This is the length of record 1. Subtracting the 4 checksum bytes from 2 would wrap
             // to a huge value, so the reader has to compare before it subtracts.
             putWord(b, 292 + 72 + 68, 2);
             fixFeatureIndexCrc(b);
         },
         1, 3},
        {"kind 7 in the index",
         [](QByteArray& b) {
             putWord(b, 292 + 60, 7);
             fixFeatureIndexCrc(b);
         },
         7, 3},
        {"marker not 1",
         [](QByteArray& b) {
             // Within a record the marker is at 8 and the attribute count at 12. Both lie under
             // the record's checksum, which is renewed so that the value itself gets judged.
             putWord(b, recordStart(b, 0) + 8, 2);
             fixRecordCrc(b, 0);
         },
         9, 3},
        {"huge attribute count",
         [](QByteArray& b) {
             putWord(b, recordStart(b, 0) + 12, 0xFFFFFFFF);
             fixRecordCrc(b, 0);
         },
         1, 3},
        {"huge string length",
         [](QByteArray& b) {
             putWord(b, recordStart(b, 0) + 20, 0xFFFFFFF0);
             fixRecordCrc(b, 0);
         },
         1, 3},
    };
    for (const Case& c : cases) {
        // Each case damages its own copy, so the changes do not add up.
        QByteArray bytes = m_bytes;
        c.damage(bytes);
        FeatureLib lib;
        lib.SetLibName("kept id");
        // The id belongs to the receiving library and not to the file, so a load must leave it
        // alone, whether it succeeds or fails.
        lib.SetId(4);
        EXPECT_EQ(loadV3(bytes, lib), c.code) << c.name;
        if (c.loaded >= 0) {
            EXPECT_EQ(lib.GetFeatureItemCounts(), c.loaded) << c.name;
        }
        EXPECT_EQ(lib.GetId(), 4) << c.name;
    }
}

TEST_F(V3FileTest, WriteFailuresAreReported)
{
    // A stream that ends inside the first record refuses its write.
    QByteArray room(600, '\0');
    // The four index entries end at 292 + 4 * 72 = 580, which leaves 20 bytes for the first
    // record, too few for its three attributes.
    CMemIO io(room.data(), static_cast<uint32_t>(room.size()));
    CQuillonFile writer;
    writer.WriteToFile(&io, 0);
    EXPECT_EQ(writer.SaveFeatureLib(m_lib), 4);

    // No stream was attached with WriteToFile, so both calls have to report 3 instead of writing.
    CQuillonFile detached;
    EXPECT_EQ(detached.SetHeader("x", nullptr), 3);
    EXPECT_EQ(detached.WriteFeatureList(m_lib.GetFeatureList()), 3);

    // A repeated group cannot be stored: nothing is written.
    FeatureLib repeated;
    buildSampleLibrary(repeated.GetFeatureList(), true);
    QByteArray untouched(4096, '\x5a');
    CMemIO big(untouched.data(), static_cast<uint32_t>(untouched.size()));
    // The writer is used again after its failed save; attaching a new stream is all it takes.
    writer.WriteToFile(&big, 0);
    EXPECT_EQ(writer.SaveFeatureLib(repeated), CQuillonFile::CannotStore);
    // The fill pattern must be intact over the whole buffer, so the repeat flag has to be found
    // before the first byte goes out, header included.
    EXPECT_EQ(untouched, QByteArray(4096, '\x5a'));
}

} // namespace

} // namespace QuillonFileTest_cpp
