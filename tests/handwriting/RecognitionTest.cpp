/*
 * Exercises the exported recogniser functions from pen input to returned codes. Each test fills a
 * TestDictionary with templates made from a few simple writings, turns it into image bytes, hands
 * these to HZInitCharacterRecognition, and then recognises writings against them. The image is
 * kept in the fixture, so its buffer lives until the test ends. Parameters and gesture codes are
 * set after initialisation, and edits to the code tables are made before it. Because templates and
 * queries come from the same writings, an exact match is expected to lead the list.
 */
#include "handwriting/DictionaryImage.h"
#include "handwriting/HZRecog.h"
#include "tests/handwriting/TestDictionary.h"

#include <gtest/gtest.h>

namespace RecognitionTest_cpp {

using namespace wrenlo;
using namespace wrenlo::test;

namespace {

const std::vector<int16_t> kHorizontal = PenInput({{{10, 50}, {90, 50}}});
const std::vector<int16_t> kVertical = PenInput({{{50, 10}, {50, 90}}});
const std::vector<int16_t> kCross = PenInput({{{10, 50}, {90, 50}}, {{50, 10}, {50, 90}}});
const std::vector<int16_t> kBox =
    PenInput({{{10, 10}, {10, 90}}, {{10, 10}, {90, 10}, {90, 90}}, {{10, 90}, {90, 90}}});
const std::vector<int16_t> kPerson =
    PenInput({{{50, 10}, {45, 50}, {10, 90}}, {{50, 45}, {90, 90}}});
const std::vector<int16_t> kEarth =
    PenInput({{{20, 40}, {80, 40}}, {{50, 10}, {50, 90}}, {{5, 90}, {95, 90}}});

// One call's results. Lower scores are better, and the entry at codes[count] is read by the tests
// as the zero that ends the list.
struct Recognition
{
    int count = 0;
    uint16_t codes[51] = {};
    int32_t scores[51] = {};
};

// Takes the points by value because recognition writes normalised coordinates back into its
// buffer; the shared constants above must stay raw for later calls.
Recognition Recognize(std::vector<int16_t> points)
{
    Recognition r;
    // 2048 values are 1024 pairs, the most input the recogniser reads.
    points.resize(2048, 0);
    r.count = HZCharacterRecognize2(points.data(), r.codes, r.scores);
    return r;
}

class WrenloRecognition : public testing::Test
{
protected:
    void Init(const TestDictionary& d)
    {
        m_image = d.Image();
        // A failing ASSERT returns from this helper alone, so the calling test would still go on.
        ASSERT_EQ(HZInitCharacterRecognition(m_image.data(), m_image.size()), 1);
    }
    void SetTableEntry(int table, int index, uint16_t code)
    {
        // Tables start after 20 header bytes, and the image's first 32-bit word is the byte
        // distance from one table to the next. A code takes two bytes, low byte first: index 150
        // of table 1 lies at 20 + that distance + 300.
        const uint64_t at = 20 + uint64_t(table) * ReadU32(m_image.data()) + 2 * index;
        m_image[at] = uint8_t(code);
        m_image[at + 1] = uint8_t(code >> 8);
    }
    std::vector<uint8_t> m_image;
};

} // namespace

TEST_F(WrenloRecognition, EachWritingComesBackFirstFromItsOwnTemplates)
{
    TestDictionary d(300, 64);
    const std::vector<std::vector<int16_t>> writings = {kHorizontal, kVertical, kCross,
                                                        kBox,        kPerson,   kEarth};
    // Code indices run from 200 to 205, so the dictionary needs more than 205 codes; 300 leaves
    // room.
    for (size_t k = 0; k < writings.size(); ++k)
        d.Add(uint16_t(200 + k), 5, writings[k]);
    Init(d);
    for (size_t k = 0; k < writings.size(); ++k) {
        const Recognition r = Recognize(writings[k]);
        ASSERT_GE(r.count, 1) << k;
        // The test dictionary maps index i to 0x4E00 + i, so the third writing (k = 2) must return
        // 0x4E00 + 202.
        EXPECT_EQ(r.codes[0], 0x4E00 + 200 + k) << k;
        EXPECT_EQ(r.codes[r.count], 0);
        for (int i = 1; i < r.count; ++i)
            EXPECT_LE(r.scores[i - 1], r.scores[i]);
    }
}

TEST_F(WrenloRecognition, AsciiIndicesBecomeAsciiCodes)
{
    TestDictionary d(200, 64);
    d.Add(15, 0, kVertical);
    Init(d);
    // The template sits in group 0, which mask 15 brings into the search. Index 15 must then come
    // out as '0' (48) and not as its table entry 0x4E00 + 15.
    HZSetParam(1, 15);
    EXPECT_EQ(Recognize(kVertical).codes[0], '0');
}

TEST_F(WrenloRecognition, CodeTableParameterSelectsTheTable)
{
    TestDictionary d(200, 64);
    d.Add(150, 5, kCross);
    // Init() is not used here: it would fetch a fresh image and lose the table entries patched
    // below.
    m_image = d.Image();
    SetTableEntry(1, 150, 0xB000); // B
    SetTableEntry(2, 150, 0xC000); // C
    ASSERT_EQ(HZInitCharacterRecognition(m_image.data(), m_image.size()), 1);
    // Parameter value and table number are crossed: 1 reads table 2 and 2 reads table 1. An
    // unknown value such as 9 falls back to table 0.
    const struct
    {
        int param;
        uint16_t code;
    } cases[] = {{0, 0x4E00 + 150}, {1, 0xC000}, {2, 0xB000}, {9, 0x4E00 + 150}};
    for (const auto& c : cases) {
        HZSetParam(2, c.param);
        EXPECT_EQ(Recognize(kCross).codes[0], c.code) << c.param;
    }
}

TEST_F(WrenloRecognition, RangeMaskSearchesOnlyItsGroupsAndTheCandidateCountLimits)
{
    TestDictionary d(200, 64);
    d.Add(100, 0, kCross);       // English group 0
    d.Add(150, 5, kCross);       // level-1 group 5
    d.Add(151, 14, kHorizontal); // level-2 group 14
    Init(d);
    // Indices 100 and 150 hold identical templates, so the group mask alone decides which of them
    // is returned.
    EXPECT_EQ(Recognize(kCross).codes[0], 0x4E00 + 150);
    HZSetParam(1, 15);
    const Recognition english = Recognize(kCross);
    EXPECT_EQ(english.count, 1);
    EXPECT_EQ(english.codes[0], 0x4E00 + 100);
    // This mask takes in groups 0, 5 and 14 together. The horizontal bar matches the cross badly
    // but is still listed, hence three candidates.
    HZSetParam(1, 0x1003FF1F);
    EXPECT_EQ(Recognize(kCross).count, 3);
    // Parameter 0 caps the number of candidates; the ending zero moves up with it to codes[1].
    HZSetParam(0, 1);
    const Recognition one = Recognize(kCross);
    EXPECT_EQ(one.count, 1);
    EXPECT_EQ(one.codes[1], 0);
}

TEST_F(WrenloRecognition, TheSameCodeFromTwoIndicesIsWrittenOnce)
{
    TestDictionary d(200, 64);
    d.Add(120, 5, kCross);
    d.Add(121, 5, kCross);
    d.Add(122, 5, kBox);
    m_image = d.Image();
    // Indices 120 and 121 now translate to one code. Both match the cross equally well, so the
    // second must be dropped at output, and the box moves up to second place without leaving a
    // gap.
    SetTableEntry(0, 121, 0x4E00 + 120);
    ASSERT_EQ(HZInitCharacterRecognition(m_image.data(), m_image.size()), 1);
    const Recognition r = Recognize(kCross);
    ASSERT_EQ(r.count, 2);
    EXPECT_EQ(r.codes[0], 0x4E00 + 120);
    EXPECT_EQ(r.codes[1], 0x4E00 + 122);
}

TEST_F(WrenloRecognition, AGestureCountsOnlyInFirstPlaceAndOnlyWithAKeyCode)
{
    // Groups 0-3 hold 2 templates, so the gesture slots start at code index 2; the ASCII
    // flag is cleared so that index 2 is not read as an ASCII character first.
    TestDictionary d(200, 64);
    d.Add(0, 0, kBox);
    d.Add(1, 0, kPerson);
    d.Add(2, 4, kHorizontal); // first gesture slot
    d.Add(150, 5, kCross);
    Init(d);
    HZSetParam(1, 0x1003FF1F);
    HZSetParam(3, 0);
    // Four templates are searched and the best match is the gesture. Without a key code it is
    // passed over, and the box, the person and the cross remain.
    EXPECT_EQ(Recognize(kHorizontal).count, 3); // no key code: the gesture is skipped
    // The array has one entry per gesture slot; 8 goes to the first, and the zeros leave the
    // others without a key code.
    uint16_t keys[36] = {8};
    HZSetGestureCodes(keys);
    const Recognition first = Recognize(kHorizontal);
    EXPECT_EQ(first.codes[0], 8);
    // The gesture template is still searched but now ranks behind the cross, so its key code must
    // not appear anywhere in the list.
    const Recognition second = Recognize(kCross);
    ASSERT_GE(second.count, 1);
    EXPECT_EQ(second.codes[0], 0x4E00 + 150);
    for (int k = 0; k < second.count; ++k)
        EXPECT_NE(second.codes[k], 8) << k;
}

TEST_F(WrenloRecognition, ACandidateWithoutStrokeTemplatesKeepsItsCoarseScoreTimesTwiceTheWeight)
{
    for (int dimension : {32, 64}) {
        TestDictionary d(200, dimension);
        // Passing false leaves out the stroke templates, so there is no elastic distance to
        // combine with the coarse score.
        d.Add(150, 5, kCross, false);
        d.Add(151, 5, kBox, false);
        Init(d);
        HZSetParam(5, 0);
        const Recognition r = Recognize(kCross);
        ASSERT_EQ(r.count, 2);
        // The factor is (weight + 1) * 2: with 32 dimensions 3 * 2 = 6, with 64 dimensions 2 * 2 =
        // 4. The second score is a coarse score times the same factor, so it must divide evenly by
        // it.
        const int weight = dimension == 32 ? 2 : 1;
        // Exact match: coarse 0, raised to 1 as the best score.
        EXPECT_EQ(r.scores[0], 1 * (weight + 1) * 2) << dimension;
        EXPECT_EQ(r.scores[1] % ((weight + 1) * 2), 0) << dimension;
    }
}

TEST_F(WrenloRecognition, NormalisedPointsComeBackOnTheGrid)
{
    TestDictionary d(200, 64);
    d.Add(150, 5, kCross);
    Init(d);
    // Eight pairs go in and seven come back: two points and a pen-up for each stroke, then the end
    // pair. The x range 1000 to 9000 and the y range 200 to 8000 are each stretched over 0 to 63.
    std::vector<int16_t> points =
        PenInput({{{1000, 3000}, {1000, 3000}, {9000, 3000}}, {{5000, 200}, {5000, 8000}}});
    uint16_t codes[11];
    HZCharacterRecognize(points.data(), codes);
    // The repeated point is gone; the box limits land on 0 and 63.
    const int16_t* p = points.data();
    EXPECT_EQ(p[0], 0);
    EXPECT_EQ(p[2], 63);
    EXPECT_EQ(p[1], p[3]);
    EXPECT_EQ(p[4], -1);
    EXPECT_EQ(p[7], 0);
    EXPECT_EQ(p[9], 63);
    EXPECT_EQ(p[6], p[8]);
    EXPECT_EQ(p[10], -1);
    EXPECT_EQ(p[12], -1);
    EXPECT_EQ(p[13], -1);
}

TEST_F(WrenloRecognition, OverlongInputIsCutAt1024Pairs)
{
    TestDictionary d(200, 64);
    d.Add(150, 5, kCross);
    Init(d);
    std::vector<int16_t> points;
    // 1200 points and 24 pen-ups make 1224 pairs with no end pair, so the recogniser has to cut
    // the input and end it itself. Neighbouring points always differ in x, so none is a repeat of
    // the one before.
    for (int k = 0; k < 1200; ++k) {
        points.push_back(int16_t(k % 2 ? 10 + k : 2000 - k));
        points.push_back(int16_t(k % 3 ? 10 : 500));
        if (k % 50 == 49) {
            points.push_back(-1);
            points.push_back(0);
        }
    }
    uint16_t codes[11];
    EXPECT_GE(HZCharacterRecognize(points.data(), codes), 1);
    int end = -1;
    for (int k = 0; k < 1024 && end < 0; ++k) {
        // A second value of -1 marks the end pair; a pen-up has -1 in the first value and 0 in the
        // second.
        if (points[2 * k + 1] == -1) {
            end = k;
        } else if (points[2 * k] != -1) {
            EXPECT_TRUE(points[2 * k] >= 0 && points[2 * k] < 64 && points[2 * k + 1] < 64);
        }
    }
    EXPECT_GE(end, 0);
    // The pair before the end must be a pen-up: a stroke cut in the middle is still closed,
    // because a last stroke without pen-up would get no segments.
    EXPECT_EQ(points[2 * end - 2], -1);
}

} // namespace RecognitionTest_cpp
