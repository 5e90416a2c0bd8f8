// Checks of the dictionary the generator trains at build time: an independent reader of its
// layout, recognition of writings made from the medians, and of the evaluation writings, drawn
// in a harsher model of real writing that the generator calibrates on with other seeds only.

#include "handwriting/HZRecog.h"
#include "handwriting/dictgen/WritingSet.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QString>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdlib>
#include <iconv.h>
#include <map>
#include <set>
#include <string>
#include <vector>

namespace GeneratedDictionaryTest_cpp {

namespace {

// An unreadable file comes back as an empty vector, which SetUp then reports together with the
// path, so a missing build product fails the tests instead of crashing them.
std::vector<uint8_t> ReadAll(const char* path)
{
    QFile file(QString::fromUtf8(path));
    if (!file.open(QIODevice::ReadOnly))
        return {};
    const QByteArray bytes = file.readAll();
    return std::vector<uint8_t>(bytes.begin(), bytes.end());
}

// Bytes are put together by hand, so neither the alignment of at nor the byte order of the machine
// matters. The caller keeps at + 3 inside b. The offset is 64 bits wide because the callers add up
// several 32-bit sizes read from the image.
uint32_t Le32(const std::vector<uint8_t>& b, uint64_t at)
{
    return uint32_t(b[at]) | uint32_t(b[at + 1]) << 8 | uint32_t(b[at + 2]) << 16 |
           uint32_t(b[at + 3]) << 24;
}
uint16_t Le16(const std::vector<uint8_t>& b, uint64_t at)
{
    return uint16_t(b[at] | b[at + 1] << 8);
}

// QString does the conversion so that the hanzi in failure messages and test properties stay
// readable. Each code is one UTF-16 unit.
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
    // 72 lead bytes times 94 trail bytes give 6768 pairs. Five of them are unassigned in GB2312,
    // iconv refuses those, and 6763 remain.
    for (int high = 0xB0; high <= 0xF7; ++high) {
        for (int low = 0xA1; low <= 0xFE; ++low) {
            char in[2] = {char(high), char(low)};
            uint16_t u = 0;
            // iconv moves the pointers and lowers the counts it is given, so all four are set up
            // again for each pair. UTF-16LE brings no byte order mark, so one hanzi fills exactly
            // the two bytes of u.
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
    // The first four header words: w[0] is the size in bytes of one code table, w[1] of the stroke
    // index, w[2] of the block after it, and w[3] of the stroke block including its 256-byte head.
    uint32_t w[4] = {};
    uint64_t tables = 20, index = 0, strokes = 0, strokeEnd = 0, stat = 0, end = 0;
    std::map<uint16_t, int> statTemplates;
};

// The gesture slots follow as many code slots as the first four groups hold templates.
uint32_t GestureStart(const std::vector<uint8_t>& b)
{
    // The statistics block follows the 20-byte header, three code tables of w0 bytes and the
    // blocks sized by the other three words. Its group counts start 80 bytes in.
    const uint64_t stat = 20 + 3 * uint64_t(Le32(b, 0)) + Le32(b, 4) + Le32(b, 8) + Le32(b, 12);
    uint32_t start = 0;
    for (int g = 0; g < 4; ++g)
        start += Le32(b, stat + 80 + 4 * g);
    return start;
}

// Derives each block start from the sizes before it, then walks every statistics template. A wrong
// size therefore shows up as a group that ends in the wrong place or as an end that differs from
// the file length.
Read ReadLayout(const std::vector<uint8_t>& b)
{
    Read r;
    for (int k = 0; k < 4; ++k)
        r.w[k] = Le32(b, 4 * k);
    r.index = 20 + 3 * uint64_t(r.w[0]);
    // Offsets in the index count from here, after the 256-byte head, while w[3] counts the head
    // too. That is why strokeEnd is computed without the 256.
    r.strokes = r.index + r.w[1] + r.w[2] + 256;
    r.strokeEnd = r.index + r.w[1] + r.w[2] + r.w[3];
    r.stat = r.strokeEnd;
    uint64_t at = r.stat + 256;
    const int dimension = int(Le32(b, r.stat + 72));
    for (int g = 0; g < 15; ++g) {
        // The 15 template counts at 80 take 60 bytes, so the 15 group sizes in bytes start at 140.
        const uint64_t groupEnd = at + Le32(b, r.stat + 140 + 4 * g);
        for (uint32_t n = 0; n < Le32(b, r.stat + 80 + 4 * g); ++n) {
            r.statTemplates[Le16(b, at)] = g;
            // A template is a two-byte code slot, a one-byte prototype count and that many vectors
            // of dimension bytes. With a count of 2 and a dimension of 64 it takes 3 + 128 = 131
            // bytes.
            at += 3 + uint64_t(b[at + 2]) * dimension;
        }
        // EXPECT rather than ASSERT, because a fatal assertion can't be used in a function that
        // returns a value.
        EXPECT_EQ(at, groupEnd) << "group " << g;
    }
    r.end = at;
    return r;
}

// Loads the image and both writing sets once for the whole suite and initialises the recogniser
// anew for each test, so parameters changed by one test don't reach the next.
class GeneratedDictionary : public testing::Test
{
protected:
    static void SetUpTestSuite()
    {
        s_image = ReadAll(WRENLO_DICTIONARY);
        wrenlo::LoadWritings(QString::fromUtf8(WRENLO_WRITINGS), s_writings);
        wrenlo::LoadWritings(QString::fromUtf8(WRENLO_EVALUATION), s_evaluation);
        // GestureStart reads the header without checking the length, so it must not run on an
        // empty image. SetUp reports that case later.
        if (!s_image.empty())
            s_gestureStart = GestureStart(s_image);
    }
    void SetUp() override
    {
        ASSERT_FALSE(s_image.empty()) << WRENLO_DICTIONARY;
        ASSERT_FALSE(s_writings.empty()) << WRENLO_WRITINGS;
        ASSERT_FALSE(s_evaluation.empty()) << WRENLO_EVALUATION;
        // Init puts the parameters back to their defaults, so the gesture codes and the range have
        // to be set after it. The 32 gesture slots not listed are zero.
        ASSERT_EQ(HZInitCharacterRecognition(s_image.data(), s_image.size()), 1);
        const uint16_t gestures[36] = {8, 32, 13, 30};
        HZSetGestureCodes(gestures);
        HZSetParam(1, 0x1003FF1F);
    }
    void TearDown() override { HZExitCharacterRecognition(); }

    // The first four gesture slots return the key code set in SetUp, not the writing's own
    // unicode. A writing with codeIndex s_gestureStart + 2 is expected as 13. The array must keep
    // the order of the one in SetUp.
    static uint16_t Expected(const wrenlo::SimulatedWriting& w)
    {
        static const uint16_t gestures[4] = {8, 32, 13, 30};
        if (w.codeIndex >= s_gestureStart && w.codeIndex < s_gestureStart + 4)
            return gestures[w.codeIndex - s_gestureStart];
        return w.unicode;
    }
    // Every writing in CI is too slow under the sanitizers; a fixed stride covers each group.
    static int Stride() { return std::getenv("SONDRIX_WRENLO_ALL") ? 1 : 7; }

    static std::vector<uint8_t> s_image;
    static std::vector<wrenlo::SimulatedWriting> s_writings;
    static std::vector<wrenlo::SimulatedWriting> s_evaluation;
    static uint32_t s_gestureStart;
};

std::vector<uint8_t> GeneratedDictionary::s_image;
std::vector<wrenlo::SimulatedWriting> GeneratedDictionary::s_evaluation;
uint32_t GeneratedDictionary::s_gestureStart = 0;
std::vector<wrenlo::SimulatedWriting> GeneratedDictionary::s_writings;

struct Result
{
    int count = 0;
    uint16_t codes[11] = {};
};

// The recogniser gets a bare pointer with no length, so the pen data is copied into a buffer of
// 2048 values with a zeroed tail. That is room for 1024 pairs, end marks included; longer input
// would lose its end mark.
Result Recognize(std::vector<int16_t> pen)
{
    Result r;
    pen.resize(2048, 0);
    r.count = HZCharacterRecognize(pen.data(), r.codes);
    return r;
}

bool Contains(const Result& r, uint16_t code)
{
    // Only the first count entries are candidates, so the search stops there. The tallies below
    // add the result as 0 or 1.
    return std::count(r.codes, r.codes + r.count, code) > 0;
}

// A list of punctuation and symbols only: no digit, letter or hanzi in it.
bool SymbolsOnly(const Result& r)
{
    for (int k = 0; k < r.count; ++k) {
        // The comparison with 0x80 comes first so that isalnum only gets values it is defined for.
        // One hanzi is enough to make the answer false.
        if (r.codes[k] >= 0x80 || std::isalnum(r.codes[k]))
            return false;
    }
    // An empty list doesn't count as symbols only.
    return r.count > 0;
}

// Pen input of polylines with a point every 5 pixels along each piece, as the frame records.
std::vector<int16_t> Drawn(const std::vector<std::vector<std::pair<int, int>>>& polylines)
{
    std::vector<int16_t> pen;
    for (const auto& line : polylines) {
        for (size_t k = 0; k + 1 < line.size(); ++k) {
            const auto [x0, y0] = line[k];
            const auto [x1, y1] = line[k + 1];
            // A piece shorter than 5 pixels would give zero steps and lose its starting point,
            // hence the minimum of 1. From (46, 27) to (18, 118) is about 95.2 pixels, which gives
            // 19 steps, and the second point is (45, 31).
            const int steps = std::max(1, int(std::hypot(x1 - x0, y1 - y0) / 5));
            for (int i = 0; i < steps; ++i) {
                pen.push_back(int16_t(x0 + (x1 - x0) * i / steps));
                pen.push_back(int16_t(y0 + (y1 - y0) * i / steps));
            }
        }
        // Each piece leaves out its end point because the next piece starts there, so the last
        // point of the line has to be added here.
        pen.push_back(int16_t(line.back().first));
        pen.push_back(int16_t(line.back().second));
        // The pair -1, 0 ends a stroke, and -1, -1 after the last stroke ends the writing.
        pen.push_back(-1);
        pen.push_back(0);
    }
    pen.push_back(-1);
    pen.push_back(-1);
    return pen;
}

} // namespace

TEST_F(GeneratedDictionary, IndependentReaderFindsTheLayoutConsistent)
{
    const std::vector<uint8_t>& b = s_image;
    const Read r = ReadLayout(b);
    // A code takes two bytes in a table and four in the index, so the index is twice as long as
    // one table.
    EXPECT_EQ(r.w[1], 2 * r.w[0]);
    EXPECT_EQ(r.w[2], 0x30000u);
    EXPECT_EQ(r.end, b.size()) << "blocks do not add up to the file length";
    EXPECT_EQ(Le32(b, r.stat + 76), 1536u);
    EXPECT_NE(Le32(b, r.stat + 68), 0u);

    const int codes = int(r.w[0] / 2);
    std::vector<uint16_t> table(codes);
    for (int k = 0; k < codes; ++k) {
        // The three code tables lie w[0] bytes apart and must agree entry by entry in this
        // dictionary.
        table[k] = Le16(b, 20 + 2 * k);
        EXPECT_EQ(Le16(b, 20 + r.w[0] + 2 * k), table[k]) << "table B at " << k;
        EXPECT_EQ(Le16(b, 20 + 2 * r.w[0] + 2 * k), table[k]) << "table C at " << k;
    }
    // The first 93 slots are the printable ASCII characters from '!' (33) to '}' (125) in order.
    for (int k = 0; k < 93; ++k)
        EXPECT_EQ(table[k], '!' + k);
    // The other ways of writing digits and letters: each slot a digit or letter, with its
    // template in the group of its kind.
    const uint32_t gestures = s_gestureStart;
    EXPECT_GT(gestures, 93u + 62u) << "at least one other form per digit and letter";
    for (uint32_t k = 93; k < gestures; ++k) {
        const uint16_t c = table[k];
        // Groups 1, 2 and 3 hold digits, capitals and small letters. Any other character would
        // also fall to group 3, but the check below reports it.
        const int group = c >= '0' && c <= '9' ? 1 : c >= 'A' && c <= 'Z' ? 2 : 3;
        EXPECT_TRUE(c < 128 && std::isalnum(c)) << k;
        const auto statTemplate = r.statTemplates.find(uint16_t(k));
        // Fatal, because the iterator is dereferenced next.
        ASSERT_NE(statTemplate, r.statTemplates.end()) << k;
        EXPECT_EQ(statTemplate->second, group) << k;
    }
    const std::vector<uint16_t> gb = Gb2312Order();
    ASSERT_EQ(gb.size(), 6763u);
    ASSERT_EQ(codes, int(gestures) + 36 + 6763);
    // The 36 gesture slots lie between the other forms of digits and letters and the hanzi.
    const uint32_t hanzi = gestures + 36;
    std::vector<uint16_t> missing;
    for (size_t k = 0; k < gb.size(); ++k) {
        EXPECT_EQ(table[hanzi + k], gb[k]) << "hanzi " << k;
        // A hanzi may lack a statistics template. Such gaps are listed in the output and fail the
        // test only from 70 on.
        if (!r.statTemplates.count(uint16_t(hanzi + k)))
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
        // Offsets are stored relative to the start of the templates, as the index stores them, so
        // the two can be compared directly.
        starts[at - r.strokes] = code;
        if (firstSeen.insert(code).second)
            firstOffset[code] = at - r.strokes;
        // Two points share three bytes, so the count must be even. A count of 8 gives a template
        // of 3 + 8 / 2 * 3 = 15 bytes.
        ASSERT_EQ(b[at + 2] % 2, 0);
        at += 3 + uint64_t(b[at + 2]) / 2 * 3;
        // Together with the loop condition this makes the walk end exactly at strokeEnd. It also
        // stops a wrong count before the next read runs into the statistics block.
        ASSERT_LE(at, r.strokeEnd);
    }
    for (int code = 0; code < codes; ++code) {
        const int32_t offset = int32_t(Le32(b, r.index + 4 * code));
        // -1 marks a code without stroke templates, so the walk must not have met one either. Any
        // other negative value becomes a huge unsigned offset and fails the lookup below.
        if (offset == -1) {
            EXPECT_EQ(firstOffset.count(uint16_t(code)), 0u) << code;
            continue;
        }
        ASSERT_TRUE(starts.count(uint64_t(offset))) << code;
        EXPECT_EQ(starts[uint64_t(offset)], code);
        // A code may have several templates, and the index must name the earliest one.
        EXPECT_EQ(firstOffset[uint16_t(code)], uint64_t(offset));
    }
}

// Recognises each sampled writing twice, with parameter 5 at 1 for the pruned search and at 0 for
// the plain one. Top-1 is judged on the pruned search, and the two top-10 shares may differ by one
// percentage point at most.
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
    // Replaces the wide range from SetUp. All writings are visited without a stride, because only
    // 62 of them pass the filter.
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
        // Fatal, because codes[0] is read below even if the list is empty.
        ASSERT_GE(r.count, 1) << char(w.unicode);
        for (int k = 0; k < r.count; ++k)
            EXPECT_TRUE(r.codes[k] >= '!' && r.codes[k] <= '}') << char(w.unicode);
        if (r.codes[0] == w.unicode)
            ++first;
        else
            wrong += char(w.unicode);
    }
    // 10 digits and 26 letters in each case, one writing for each. This also catches a filter or a
    // writing set that leaves some out.
    EXPECT_EQ(tried, 62);
    std::cout << "English range: " << first << " of " << tried << " first; not first: " << wrong
              << "\n";
    EXPECT_GE(first, 54); // O/0, l/1/| and case pairs look alike once normalised
}

// Compares pruned and plain search on every second evaluation writing, leaving out those below
// 0x80. On 400 writings the allowed point is a difference of four.
TEST_F(GeneratedDictionary, PruningKeepsHanziOfTheEvaluationSetWithinOnePointOfPlainSearch)
{
    int tried = 0, inTopTenPruned = 0, inTopTenPlain = 0, symbolsOnly = 0;
    for (size_t k = 0; k < s_evaluation.size(); k += 2) {
        const wrenlo::SimulatedWriting& w = s_evaluation[k];
        if (w.unicode < 0x80)
            continue;
        HZSetParam(5, 1);
        const Result pruned = Recognize(w.pen);
        HZSetParam(5, 0);
        const Result plain = Recognize(w.pen);
        ++tried;
        inTopTenPruned += Contains(pruned, w.unicode);
        inTopTenPlain += Contains(plain, w.unicode);
        // Counts the lists in which pruning left no hanzi at all. The top-10 share could hide a
        // few of these, so they are held to zero separately.
        symbolsOnly += SymbolsOnly(pruned);
    }
    const double pruned = 100.0 * inTopTenPruned / tried, plain = 100.0 * inTopTenPlain / tried;
    std::cout << "evaluation hanzi: " << tried << " writings, top-10 pruned " << pruned
              << "%, plain " << plain << "%, lists of symbols only " << symbolsOnly << "\n";
    EXPECT_GE(tried, 400);
    EXPECT_LE(std::abs(pruned - plain), 1.0);
    EXPECT_EQ(symbolsOnly, 0);
}

TEST_F(GeneratedDictionary, LettersAndDigitsOfTheEvaluationSetInTheEnglishRange)
{
    struct Kind
    {
        const char* name;
        char first, last;
        double topOne, topTen; // least shares in percent
    };
    // Lowercase letters in print, joined and script forms; o/O, x/X and the like look alike
    // once normalised, so top-1 cannot reach 100.
    const Kind kinds[] = {{"lowercase", 'a', 'z', 80, 95},
                          {"uppercase", 'A', 'Z', 75, 95},
                          {"digits", '0', '9', 80, 95}};
    HZSetParam(1, 15);
    for (const Kind& kind : kinds) {
        int tried = 0, first = 0, topTen = 0;
        std::string wrong;
        for (const wrenlo::SimulatedWriting& w : s_evaluation) {
            // The bounds are inclusive, and the codes in each of the three kinds are contiguous in
            // ASCII.
            if (w.unicode < uint16_t(kind.first) || w.unicode > uint16_t(kind.last))
                continue;
            const Result r = Recognize(w.pen);
            ++tried;
            first += r.count > 0 && r.codes[0] == w.unicode;
            topTen += Contains(r, w.unicode);
            if (r.count == 0 || r.codes[0] != w.unicode)
                wrong += char(w.unicode);
        }
        const double topOne = 100.0 * first / tried, inTopTen = 100.0 * topTen / tried;
        std::cout << kind.name << ": " << tried << " writings, top-1 " << topOne << "%, top-10 "
                  << inTopTen << "%; not first: " << wrong << "\n";
        // Asks for ten writings per character on average, 260 for each letter case and 100 for the
        // digits, so that the percentages rest on enough samples.
        EXPECT_GE(tried, 10 * (kind.last - kind.first + 1)) << kind.name;
        EXPECT_GE(topOne, kind.topOne) << kind.name;
        EXPECT_GE(inTopTen, kind.topTen) << kind.name;
    }
}

// 化 as four straight polylines on a 234 x 225 frame: a writing far from the medians' spread
// that the pruning once threw out with every other hanzi.
TEST_F(GeneratedDictionary, HuaDrawnAsFourPolylinesIsInTheTopTenWithTheDefaults)
{
    const std::vector<int16_t> hua =
        Drawn({{{46, 27}, {18, 118}},
               {{32, 82}, {32, 202}},
               {{168, 66}, {106, 133}},
               {{98, 65}, {104, 180}, {130, 193}, {205, 174}, {198, 153}}});
    // SetUp has already widened the range. A second init brings back the defaults, so the first
    // recognition runs with the settings a caller gets without setting any parameter.
    ASSERT_EQ(HZInitCharacterRecognition(s_image.data(), s_image.size()), 1);
    const Result defaults = Recognize(hua);
    EXPECT_TRUE(Contains(defaults, 0x5316))
        << "range of the defaults: "
        << Utf8(std::vector<uint16_t>(defaults.codes, defaults.codes + defaults.count));
    HZSetParam(1, 0x1003FF1F);
    const Result chinese = Recognize(hua);
    EXPECT_TRUE(Contains(chinese, 0x5316))
        << "Chinese range: "
        << Utf8(std::vector<uint16_t>(chinese.codes, chinese.codes + chinese.count));
    // Checks the failure itself: a list with nothing but symbols means that pruning dropped the
    // hanzi.
    EXPECT_FALSE(SymbolsOnly(chinese));
}

// ^ as a writer draws it, up to the apex and down in one stroke, in every range it is in.
TEST_F(GeneratedDictionary, ACaretWrittenInOneMoveIsACaret)
{
    // Y grows downwards, so the apex is the point with y 94. Each side is about 61.6 pixels long
    // and gives 12 steps, which makes 25 points with no pen lift between them.
    const std::vector<int16_t> caret = Drawn({{{84, 146}, {117, 94}, {150, 146}}});
    // The wide range has all four bits of 15 set as well, so the caret has to win both in the
    // narrow range and against the hanzi.
    for (const int range : {15, 0x1003FF1F}) {
        HZSetParam(1, range);
        const Result r = Recognize(caret);
        ASSERT_GE(r.count, 1) << range;
        EXPECT_EQ(r.codes[0], '^')
            << "range " << range << ": " << Utf8(std::vector<uint16_t>(r.codes, r.codes + r.count));
    }
}

} // namespace GeneratedDictionaryTest_cpp
