/*
 * Checks which dictionary images the recogniser accepts and what state it is in afterwards. A
 * small valid image is built in memory, each entry of a table damages it in one way, and init must
 * refuse the result and drop what the earlier valid image had set up. The damage is placed through
 * block offsets worked out from the image's own header. Further tests cover null pointers,
 * recognition without a dictionary, and how parameters are mapped, read back and reset. The
 * recogniser's state is shared by the whole process, so each test first brings it into the state
 * it needs.
 */
#include "handwriting/DictionaryImage.h"
#include "handwriting/HZRecog.h"
#include "tests/handwriting/TestDictionary.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

namespace InitTest_cpp {

using namespace wrenlo;
using namespace wrenlo::test;

namespace {

const std::vector<int16_t> kCross = PenInput({{{10, 50}, {90, 50}}, {{50, 10}, {50, 90}}});
const std::vector<int16_t> kBar = PenInput({{{10, 50}, {90, 50}}});

// Two groups, stroke templates for two of three codes.
std::vector<uint8_t> ValidImage()
{
    // The malformations below rely on these values: they patch the index entries of codes 100 and
    // 101 and the counters of group 5, and use 200 as the first code out of range. Change them
    // together.
    TestDictionary d(200, 64);
    d.Add(100, 5, kCross);
    d.Add(101, 5, kBar);
    d.Add(102, 6, kBar, false);
    return d.Image();
}

// Writes the low byte first, as the image stores its words.
void PutU32(std::vector<uint8_t>& image, uint64_t at, uint32_t v)
{
    for (int k = 0; k < 4; ++k)
        image[at + k] = uint8_t(v >> (8 * k));
}

uint32_t U32(const std::vector<uint8_t>& image, uint64_t at)
{
    return ReadU32(image.data() + at);
}

// Byte offsets of the blocks from the start of the image. strokes lies inside the structural
// block, after its 256-byte head.
struct Blocks
{
    uint64_t index, matrix, structural, strokes, stat, statTemplates;
};

// Follows the header words as they are at the time of the call, so a malformation has to look up
// its offset before it changes a size word.
Blocks BlocksOf(const std::vector<uint8_t>& image)
{
    Blocks b;
    const uint64_t w0 = U32(image, 0), w1 = U32(image, 4), w2 = U32(image, 8);
    b.index = 20 + 3 * w0;
    b.matrix = b.index + w1;
    b.structural = b.matrix + w2;
    b.strokes = b.structural + 256;
    // The fourth word includes the 256-byte head, so it is added to structural and not to strokes.
    b.stat = b.structural + U32(image, 12);
    b.statTemplates = b.stat + 256;
    return b;
}

bool Accepted(const std::vector<uint8_t>& image)
{
    return HZInitCharacterRecognition(image.data(), image.size()) == 1;
}

} // namespace

TEST(WrenloInit, AcceptsAValidImageAndSetsTheDefaults)
{
    const std::vector<uint8_t> image = ValidImage();
    ASSERT_TRUE(Accepted(image));
    EXPECT_EQ(HZGetParam(0), 10);
    EXPECT_EQ(HZGetParam(1), 0x3F00);
    EXPECT_EQ(HZGetParam(2), 0);
    EXPECT_EQ(HZGetParam(3), 1);
    EXPECT_EQ(HZGetParam(4), 0);
    EXPECT_EQ(HZGetParam(5), 1);
    EXPECT_EQ(HZExitCharacterRecognition(), 1);
    // After exit the parameter reads 0 and no longer the default 10, which is how these tests
    // recognise a cleared state.
    EXPECT_EQ(HZGetParam(0), 0);
}

// One way of damaging a valid image. The name becomes part of the test name, so it must be unique
// and made of letters, digits and underscores.
struct Malformation
{
    std::string name;
    std::function<void(std::vector<uint8_t>&)> apply;
};

class WrenloMalformedImage : public testing::TestWithParam<Malformation>
{};

TEST_P(WrenloMalformedImage, IsRefusedAndLeavesTheStateCleared)
{
    std::vector<uint8_t> image = ValidImage();
    // The valid image is accepted first so that there is state to clear; otherwise the checks
    // after the refusal would pass even if init left everything as it was.
    ASSERT_TRUE(Accepted(image));
    GetParam().apply(image);
    // An exact-size copy so the sanitizer sees any read past the end.
    std::vector<uint8_t> exact(image.begin(), image.end());
    exact.shrink_to_fit();
    EXPECT_EQ(HZInitCharacterRecognition(exact.data(), exact.size()), 0);
    EXPECT_EQ(HZGetParam(0), 0);
    std::vector<int16_t> points = kCross;
    // Starts at 1 so that the zero expected below must have been written by the call.
    uint16_t codes[11] = {1};
    EXPECT_EQ(HZCharacterRecognize(points.data(), codes), 0);
    EXPECT_EQ(codes[0], 0);
}

std::vector<Malformation> Malformations()
{
    std::vector<Malformation> m;
    // Builds a malformation that shortens the image to a block boundary plus delta. Both values
    // are captured by copy because the function runs long after this one has returned. A delta of
    // -1 also takes the last byte of the block before the boundary.
    auto cut = [](std::function<uint64_t(const std::vector<uint8_t>&)> at, int delta) {
        return [at, delta](std::vector<uint8_t>& image) { image.resize(at(image) + delta); };
    };
    const std::vector<std::pair<std::string, std::function<uint64_t(const std::vector<uint8_t>&)>>>
        boundaries = {
            {"Header", [](const auto&) { return uint64_t(20); }},
            {"CodeTables", [](const auto& i) { return BlocksOf(i).index; }},
            {"Index", [](const auto& i) { return BlocksOf(i).matrix; }},
            {"Matrix", [](const auto& i) { return BlocksOf(i).structural; }},
            {"StructuralHead", [](const auto& i) { return BlocksOf(i).strokes; }},
            {"Strokes", [](const auto& i) { return BlocksOf(i).stat; }},
            {"StatHeader", [](const auto& i) { return BlocksOf(i).statTemplates; }},
        };
    for (const auto& [name, at] : boundaries) {
        m.push_back({"CutAt" + name, cut(at, 0)});
        m.push_back({"CutBefore" + name, cut(at, -1)});
    }
    m.push_back({"CutInLastTemplate", [](auto& i) { i.pop_back(); }});
    m.push_back({"Empty", [](auto& i) { i.clear(); }});
    for (int word = 0; word < 4; ++word) {
        for (int delta : {-1, 1}) {
            // Moving a size word by one shifts every block computed from it, so the sizes no
            // longer fit the image.
            m.push_back(
                {"HeaderWord" + std::to_string(word) + (delta < 0 ? "Minus1" : "Plus1"),
                 [word, delta](auto& i) { PutU32(i, 4 * word, U32(i, 4 * word) + delta); }});
        }
    }
    m.push_back({"UnknownLayout", [](auto& i) {
                     PutU32(i, 0, 1000);
                     PutU32(i, 4, 1000);
                     PutU32(i, 8, 1000);
                 }});
    m.push_back({"ZeroDivisor", [](auto& i) { PutU32(i, BlocksOf(i).stat + 68, 0); }});
    m.push_back({"DimensionMismatch", [](auto& i) { PutU32(i, BlocksOf(i).stat + 72, 32); }});
    m.push_back({"FeatureCount1535", [](auto& i) { PutU32(i, BlocksOf(i).stat + 76, 1535); }});
    // Offset 80 + 4 * 5 is the same word as 100, the template count of group 5. The size of the
    // group stays as it was, so count and size disagree.
    m.push_back({"GroupCountPlus1", [](auto& i) {
                     PutU32(i, BlocksOf(i).stat + 80 + 4 * 5, U32(i, BlocksOf(i).stat + 100) + 1);
                 }});
    m.push_back({"GroupSizePlus1", [](auto& i) {
                     PutU32(i, BlocksOf(i).stat + 140 + 4 * 5, U32(i, BlocksOf(i).stat + 160) + 1);
                 }});
    // Close to the 32-bit limit: added to an offset of 0x20 in 32 bits it would wrap round to 0x10
    // and look as if it were in range.
    m.push_back({"GroupSizeHuge", [](auto& i) { PutU32(i, BlocksOf(i).stat + 140, 0xFFFFFFF0u); }});
    m.push_back({"ZeroPrototypes", [](auto& i) { i[BlocksOf(i).statTemplates + 2] = 0; }});
    m.push_back({"SixPrototypes", [](auto& i) { i[BlocksOf(i).statTemplates + 2] = 6; }});
    // The code takes the low 16 bits of the word. The mask keeps the prototype count and the byte
    // after it, so that only the code is wrong.
    m.push_back({"StatCodeOutOfRange", [](auto& i) {
                     PutU32(i, BlocksOf(i).statTemplates,
                            (U32(i, BlocksOf(i).statTemplates) & 0xFFFF0000u) | 200u);
                 }});
    m.push_back({"ZeroPointCount", [](auto& i) { i[BlocksOf(i).strokes + 2] = 0; }});
    // A valid count is even, so one less makes it odd without making it too large.
    m.push_back({"OddPointCount", [](auto& i) { i[BlocksOf(i).strokes + 2] -= 1; }});
    m.push_back({"StrokeCodeOutOfRange", [](auto& i) {
                     i[BlocksOf(i).strokes] = 0xFF;
                     i[BlocksOf(i).strokes + 1] = 0xFF;
                 }});
    // Index offsets count from the end of the 256-byte head, so the fourth word minus 256 is the
    // first offset past the last template.
    m.push_back({"OffsetPastTheBlock",
                 [](auto& i) { PutU32(i, BlocksOf(i).index + 4 * 100, U32(i, 12) - 256); }});
    m.push_back({"OffsetInsideATemplate", [](auto& i) { PutU32(i, BlocksOf(i).index + 400, 1); }});
    // As a signed value this is the lowest negative number. Only -1 stands for a code without
    // templates.
    m.push_back(
        {"OffsetNegative", [](auto& i) { PutU32(i, BlocksOf(i).index + 400, 0x80000000u); }});
    // The offset is a real template start, but that of code 100, so a check of the position alone
    // would let it through.
    m.push_back({"OffsetAtAnotherCode", [](auto& i) {
                     PutU32(i, BlocksOf(i).index + 4 * 101, U32(i, BlocksOf(i).index + 400));
                 }});
    return m;
}

// The generator uses the entry's name, so a failure shows the kind of damage instead of an index.
INSTANTIATE_TEST_SUITE_P(Table, WrenloMalformedImage, testing::ValuesIn(Malformations()),
                         [](const auto& info) { return info.param.name; });

TEST(WrenloInit, RefusesNullAndShortImages)
{
    EXPECT_EQ(HZInitCharacterRecognition(nullptr, 100000), 0);
    const uint8_t header[20] = {0xD0, 0x49}; // W0 18896 alone is no longer enough
    EXPECT_EQ(HZInitCharacterRecognition(header, sizeof header), 0);
}

TEST(WrenloRecognizeGuard, BeforeInitAndAfterExitReturnsZeroWithAZeroCode)
{
    // An earlier test in the same process may have left a dictionary loaded.
    HZExitCharacterRecognition();
    std::vector<int16_t> points = kCross;
    uint16_t codes[11];
    codes[0] = 0x1234;
    EXPECT_EQ(HZCharacterRecognize(points.data(), codes), 0);
    EXPECT_EQ(codes[0], 0);
    int32_t scores[10];
    EXPECT_EQ(HZCharacterRecognize2(points.data(), codes, scores), 0);
}

TEST(WrenloRecognizeGuard, NullPointersReturnZeroAndWriteNothing)
{
    const std::vector<uint8_t> image = ValidImage();
    ASSERT_TRUE(Accepted(image));
    std::vector<int16_t> points = kCross;
    uint16_t codes[11] = {0x1234};
    EXPECT_EQ(HZCharacterRecognize(nullptr, codes), 0);
    // Unlike the call without a dictionary, a null pen pointer leaves the output as it was.
    EXPECT_EQ(codes[0], 0x1234);
    EXPECT_EQ(HZCharacterRecognize(points.data(), nullptr), 0);
    EXPECT_EQ(points, kCross);
}

TEST(WrenloParams, CodeTableChoiceMapsAndFallsBackToTableA)
{
    const std::vector<uint8_t> image = ValidImage();
    ASSERT_TRUE(Accepted(image));
    const struct
    {
        int set;
        int get;
    } cases[] = {{2, 2}, {1, 1}, {0, 0}, {2, 2}, {7, 0}, {-1, 0}};
    // The second 2 comes right before 7 to show that an unknown choice goes back to 0 and doesn't
    // keep the previous table.
    for (const auto& c : cases) {
        HZSetParam(2, c.set);
        EXPECT_EQ(HZGetParam(2), c.get) << "set " << c.set;
    }
}

TEST(WrenloParams, GestureCodesKeepOnlyTheFourKeysAndTravelAsPointers)
{
    const std::vector<uint8_t> image = ValidImage();
    ASSERT_TRUE(Accepted(image));
    // Only 8, 13, 30 and 32 are kept, each in its own slot. 65 and 9 are stored as 0 and the
    // others don't move up.
    uint16_t codes[36] = {65, 13, 8, 32, 30, 9};
    HZSetGestureCodes(codes);
    const uint16_t* stored = HZGetGestureCodes();
    ASSERT_NE(stored, nullptr);
    EXPECT_EQ(stored[0], 0);
    EXPECT_EQ(stored[1], 13);
    EXPECT_EQ(stored[2], 8);
    EXPECT_EQ(stored[3], 32);
    EXPECT_EQ(stored[4], 30);
    EXPECT_EQ(stored[5], 0);
    // The integer getter reads 0 for parameter 4 even while codes are stored; they can be read
    // only through HZGetGestureCodes. Setting the parameter to 0 clears them.
    EXPECT_EQ(HZGetParam(4), 0);
    HZSetParam(4, 0);
    EXPECT_EQ(HZGetGestureCodes()[1], 0);
    EXPECT_EQ(HZGetParam(6), 0);
    EXPECT_EQ(HZGetParam(0xFFFFFFFFu), 0);
}

TEST(WrenloParams, InitResetsParameters)
{
    const std::vector<uint8_t> image = ValidImage();
    ASSERT_TRUE(Accepted(image));
    // Each value differs from its default, so the checks fail if the second init, made without an
    // exit in between, keeps any of them.
    HZSetParam(0, 3);
    HZSetParam(1, 15);
    HZSetParam(5, 0);
    ASSERT_TRUE(Accepted(image));
    EXPECT_EQ(HZGetParam(0), 10);
    EXPECT_EQ(HZGetParam(1), 0x3F00);
    EXPECT_EQ(HZGetParam(5), 1);
}

} // namespace InitTest_cpp
