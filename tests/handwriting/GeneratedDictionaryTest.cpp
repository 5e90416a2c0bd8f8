// Checks of the dictionary the generator trains at build time: an independent reader of its
// layout, and recognition of writings made from the medians.

#include "handwriting/HZRecog.h"
#include "handwriting/dictgen/WritingSet.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QString>

#include <cstdlib>
#include <iconv.h>
#include <map>
#include <set>
#include <string>
#include <vector>

namespace GeneratedDictionaryTest_cpp {

namespace {

std::vector<uint8_t> ReadAll(const char* path)
{
    QFile file(QString::fromUtf8(path));
    if (!file.open(QIODevice::ReadOnly))
        return {};
    const QByteArray bytes = file.readAll();
    return std::vector<uint8_t>(bytes.begin(), bytes.end());
}

uint32_t Le32(const std::vector<uint8_t>& b, uint64_t at)
{
    return uint32_t(b[at]) | uint32_t(b[at + 1]) << 8 | uint32_t(b[at + 2]) << 16 |
           uint32_t(b[at + 3]) << 24;
}
uint16_t Le16(const std::vector<uint8_t>& b, uint64_t at)
{
    return uint16_t(b[at] | b[at + 1] << 8);
}

std::string Utf8(const std::vector<uint16_t>& codes)
{
    std::u16string s;
    for (uint16_t c : codes)
        s += char16_t(c);
    return QString::fromStdU16String(s).toStdString();
}

// GB2312 hanzi in code order through iconv, independent of the generator's table.
std::vector<uint16_t> Gb2312Order()
{
    std::vector<uint16_t> out;
    iconv_t cd = iconv_open("UTF-16LE", "GB2312");
    for (int high = 0xB0; high <= 0xF7; ++high) {
        for (int low = 0xA1; low <= 0xFE; ++low) {
            char in[2] = {char(high), char(low)};
            uint16_t u = 0;
            char* ip = in;
            char* op = reinterpret_cast<char*>(&u);
            size_t il = 2, ol = 2;
            if (iconv(cd, &ip, &il, &op, &ol) != size_t(-1))
                out.push_back(u);
        }
    }
    iconv_close(cd);
    return out;
}

// The layout read again from its description, with nothing of the library's reader.
struct Read
{
    uint32_t w[4] = {};
    uint64_t tables = 20, index = 0, strokes = 0, strokeEnd = 0, stat = 0, end = 0;
    std::map<uint16_t, int> statTemplates;
};

Read ReadLayout(const std::vector<uint8_t>& b)
{
    Read r;
    for (int k = 0; k < 4; ++k)
        r.w[k] = Le32(b, 4 * k);
    r.index = 20 + 3 * uint64_t(r.w[0]);
    r.strokes = r.index + r.w[1] + r.w[2] + 256;
    r.strokeEnd = r.index + r.w[1] + r.w[2] + r.w[3];
    r.stat = r.strokeEnd;
    uint64_t at = r.stat + 256;
    const int dimension = int(Le32(b, r.stat + 72));
    for (int g = 0; g < 15; ++g) {
        const uint64_t groupEnd = at + Le32(b, r.stat + 140 + 4 * g);
        for (uint32_t n = 0; n < Le32(b, r.stat + 80 + 4 * g); ++n) {
            r.statTemplates[Le16(b, at)] = g;
            at += 3 + uint64_t(b[at + 2]) * dimension;
        }
        EXPECT_EQ(at, groupEnd) << "group " << g;
    }
    r.end = at;
    return r;
}

class GeneratedDictionary : public testing::Test
{
protected:
    static void SetUpTestSuite()
    {
        s_image = ReadAll(WRENLO_DICTIONARY);
        wrenlo::LoadWritings(QString::fromUtf8(WRENLO_WRITINGS), s_writings);
    }
    void SetUp() override
    {
        ASSERT_FALSE(s_image.empty()) << WRENLO_DICTIONARY;
        ASSERT_FALSE(s_writings.empty()) << WRENLO_WRITINGS;
        ASSERT_EQ(HZInitCharacterRecognition(s_image.data(), s_image.size()), 1);
        const uint16_t gestures[36] = {8, 32, 13, 30};
        HZSetGestureCodes(gestures);
        HZSetParam(1, 0x1003FF1F);
    }
    void TearDown() override { HZExitCharacterRecognition(); }

    static uint16_t Expected(const wrenlo::SimulatedWriting& w)
    {
        static const uint16_t gestures[4] = {8, 32, 13, 30};
        if (w.codeIndex >= 93 && w.codeIndex < 97)
            return gestures[w.codeIndex - 93];
        return w.unicode;
    }
    // Every writing in CI is too slow under the sanitizers; a fixed stride covers each group.
    static int Stride() { return std::getenv("SONDRIX_WRENLO_ALL") ? 1 : 7; }

    static std::vector<uint8_t> s_image;
    static std::vector<wrenlo::SimulatedWriting> s_writings;
};

std::vector<uint8_t> GeneratedDictionary::s_image;
std::vector<wrenlo::SimulatedWriting> GeneratedDictionary::s_writings;

struct Result
{
    int count = 0;
    uint16_t codes[11] = {};
};

Result Recognize(std::vector<int16_t> pen)
{
    Result r;
    pen.resize(2048, 0);
    r.count = HZCharacterRecognize(pen.data(), r.codes);
    return r;
}

} // namespace

TEST_F(GeneratedDictionary, IndependentReaderFindsTheLayoutConsistent)
{
    const std::vector<uint8_t>& b = s_image;
    const Read r = ReadLayout(b);
    EXPECT_EQ(r.w[1], 2 * r.w[0]);
    EXPECT_EQ(r.w[2], 0x30000u);
    EXPECT_EQ(r.end, b.size()) << "blocks do not add up to the file length";
    EXPECT_EQ(Le32(b, r.stat + 76), 1536u);
    EXPECT_NE(Le32(b, r.stat + 68), 0u);

    const int codes = int(r.w[0] / 2);
    std::vector<uint16_t> table(codes);
    for (int k = 0; k < codes; ++k) {
        table[k] = Le16(b, 20 + 2 * k);
        EXPECT_EQ(Le16(b, 20 + r.w[0] + 2 * k), table[k]) << "table B at " << k;
        EXPECT_EQ(Le16(b, 20 + 2 * r.w[0] + 2 * k), table[k]) << "table C at " << k;
    }
    for (int k = 0; k < 93; ++k)
        EXPECT_EQ(table[k], '!' + k);
    const std::vector<uint16_t> gb = Gb2312Order();
    ASSERT_EQ(gb.size(), 6763u);
    ASSERT_EQ(codes, 93 + 36 + 6763);
    std::vector<uint16_t> missing;
    for (size_t k = 0; k < gb.size(); ++k) {
        EXPECT_EQ(table[129 + k], gb[k]) << "hanzi " << k;
        if (!r.statTemplates.count(uint16_t(129 + k)))
            missing.push_back(gb[k]);
    }
    RecordProperty("missing_hanzi", Utf8(missing));
    std::cout << "hanzi without templates: " << missing.size() << " " << Utf8(missing) << "\n";
    EXPECT_LT(missing.size(), 70u);

    // Stroke templates: walk them, then every index entry must point at the first of its code.
    std::map<uint64_t, uint16_t> starts;
    std::set<uint16_t> firstSeen;
    std::map<uint16_t, uint64_t> firstOffset;
    for (uint64_t at = r.strokes; at < r.strokeEnd;) {
        const uint16_t code = Le16(b, at);
        starts[at - r.strokes] = code;
        if (firstSeen.insert(code).second)
            firstOffset[code] = at - r.strokes;
        ASSERT_EQ(b[at + 2] % 2, 0);
        at += 3 + uint64_t(b[at + 2]) / 2 * 3;
        ASSERT_LE(at, r.strokeEnd);
    }
    for (int code = 0; code < codes; ++code) {
        const int32_t offset = int32_t(Le32(b, r.index + 4 * code));
        if (offset == -1) {
            EXPECT_EQ(firstOffset.count(uint16_t(code)), 0u) << code;
            continue;
        }
        ASSERT_TRUE(starts.count(uint64_t(offset))) << code;
        EXPECT_EQ(starts[uint64_t(offset)], code);
        EXPECT_EQ(firstOffset[uint16_t(code)], uint64_t(offset));
    }
}

TEST_F(GeneratedDictionary, UnperturbedWritingsComeBackFirst)
{
    int tried = 0, first = 0, inTopTenPruned = 0, inTopTenPlain = 0;
    std::vector<uint16_t> wrong;
    for (size_t k = 0; k < s_writings.size(); k += Stride()) {
        const wrenlo::SimulatedWriting& w = s_writings[k];
        const uint16_t expected = Expected(w);
        HZSetParam(5, 1);
        const Result pruned = Recognize(w.pen);
        HZSetParam(5, 0);
        const Result plain = Recognize(w.pen);
        ++tried;
        if (pruned.count > 0 && pruned.codes[0] == expected)
            ++first;
        else
            wrong.push_back(w.unicode ? w.unicode : uint16_t('?'));
        inTopTenPruned += std::count(pruned.codes, pruned.codes + pruned.count, expected) > 0;
        inTopTenPlain += std::count(plain.codes, plain.codes + plain.count, expected) > 0;
    }
    const double top1 = 100.0 * first / tried;
    const double topTenPruned = 100.0 * inTopTenPruned / tried;
    const double topTenPlain = 100.0 * inTopTenPlain / tried;
    std::cout << "unperturbed: " << tried << " writings, top-1 " << top1 << "%, top-10 pruned "
              << topTenPruned << "%, plain " << topTenPlain << "%; not first: " << Utf8(wrong)
              << "\n";
    RecordProperty("not_first", Utf8(wrong));
    EXPECT_GE(top1, 98.0);
    EXPECT_LE(std::abs(topTenPruned - topTenPlain), 1.0);
}

TEST_F(GeneratedDictionary, DigitsAndLettersInTheEnglishRangeComeBackAsAscii)
{
    HZSetParam(1, 15);
    int tried = 0, first = 0;
    std::string wrong;
    for (const wrenlo::SimulatedWriting& w : s_writings) {
        const bool alphanumeric = (w.unicode >= '0' && w.unicode <= '9') ||
                                  (w.unicode >= 'A' && w.unicode <= 'Z') ||
                                  (w.unicode >= 'a' && w.unicode <= 'z');
        if (!alphanumeric)
            continue;
        const Result r = Recognize(w.pen);
        ++tried;
        ASSERT_GE(r.count, 1) << char(w.unicode);
        for (int k = 0; k < r.count; ++k)
            EXPECT_TRUE(r.codes[k] >= '!' && r.codes[k] <= '}') << char(w.unicode);
        if (r.codes[0] == w.unicode)
            ++first;
        else
            wrong += char(w.unicode);
    }
    EXPECT_EQ(tried, 62);
    std::cout << "English range: " << first << " of " << tried << " first; not first: " << wrong
              << "\n";
    EXPECT_GE(first, 54); // O/0, l/1/| and case pairs look alike once normalised
}

} // namespace GeneratedDictionaryTest_cpp
