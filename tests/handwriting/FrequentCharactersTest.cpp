// The characters a surveyor writes most, written as a finger writes them on the small screen:
// the 口 of the report that typed 囗, look-alike pairs drawn upright for these tests, and the
// commonest level-1 characters by the word counts of python3-jieba (the generator writes them
// from their medians, as they are and in block style, with seeds and distortions of their own).

#include "handwriting/HZRecog.h"
#include "handwriting/dictgen/WritingSet.h"
#include "handwriting/dictgen/WritingSimulator.h"
#include "tests/handwriting/UprightWritings.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QString>

#include <algorithm>
#include <cstdio>
#include <initializer_list>
#include <map>
#include <string_view>
#include <vector>

namespace FrequentCharactersTest_cpp {

namespace {

using wrenlo::test::PenInputEvery6;

std::vector<uint8_t> ReadAll(const char* path)
{
    QFile file(QString::fromUtf8(path));
    if (!file.open(QIODevice::ReadOnly))
        return {};
    const QByteArray bytes = file.readAll();
    return std::vector<uint8_t>(bytes.begin(), bytes.end());
}

std::string Text(const std::vector<uint16_t>& codes)
{
    return QString(reinterpret_cast<const QChar*>(codes.data()), qsizetype(codes.size()))
        .toStdString();
}

// The candidates as the keyboard gets them: the defaults of a fresh initialisation, the Chinese
// range, every writing recognised from a copy since the call overwrites the points.
std::vector<uint16_t> Candidates(std::vector<int16_t> pen)
{
    pen.resize(2048, 0);
    uint16_t codes[11] = {};
    const int count = HZCharacterRecognize(pen.data(), codes);
    return std::vector<uint16_t>(codes, codes + count);
}

int RankOf(const std::vector<uint16_t>& candidates, uint16_t code)
{
    const auto at = std::find(candidates.begin(), candidates.end(), code);
    return at == candidates.end() ? 0 : int(at - candidates.begin()) + 1;
}

class FrequentCharacters : public testing::Test
{
protected:
    static void SetUpTestSuite()
    {
        s_image = ReadAll(WRENLO_DICTIONARY);
        wrenlo::LoadWritings(QString::fromUtf8(WRENLO_FREQUENT), s_frequent);
    }
    void SetUp() override
    {
        ASSERT_FALSE(s_image.empty()) << WRENLO_DICTIONARY;
        ASSERT_EQ(HZInitCharacterRecognition(s_image.data(), s_image.size()), 1);
        HZSetParam(1, 0x1003FF1F);
    }
    void TearDown() override { HZExitCharacterRecognition(); }

    static std::vector<uint8_t> s_image;
    static std::vector<wrenlo::SimulatedWriting> s_frequent;
};

std::vector<uint8_t> FrequentCharacters::s_image;
std::vector<wrenlo::SimulatedWriting> FrequentCharacters::s_frequent;

} // namespace

// A vertical, 横折 and a horizontal closing a 57 x 61 box, points every 6 pixels: on the small
// screen and on the large one, where the frame and the strokes are twice the size.
TEST_F(FrequentCharacters, MouthAsReportedComesFirstAtBothSizes)
{
    for (const int scale : {1, 2}) {
        const std::vector<uint16_t> candidates =
            Candidates(PenInputEvery6(wrenlo::test::Mouth(), scale));
        std::cout << "口 at " << scale << "x: " << Text(candidates) << "\n";
        ASSERT_FALSE(candidates.empty());
        EXPECT_EQ(candidates[0], 0x53E3) << "scale " << scale << ": " << Text(candidates);
    }
}

// How often `character` comes first among 200 writings of `drawn` at 0.6 to 1.4 times the
// size, moved about the frame, every corner a few pixels off: a finger never writes it twice
// alike. The characters that came first instead go to `instead`.
int FirstAmongVariations(const std::vector<wrenlo::test::Polyline>& drawn, uint16_t character,
                         std::string& instead)
{
    uint32_t state = 12345;
    auto uniform = [&state] { // -1 to 1, the same on every machine
        state = state * 1664525u + 1013904223u;
        return double(state >> 8) / double(1u << 23) - 1;
    };
    int first = 0;
    std::map<std::string, int> others;
    for (int k = 0; k < 200; ++k) {
        const double scale = 1 + 0.4 * uniform();
        const QPoint shift(int(30 * uniform()), int(20 * uniform()));
        std::vector<wrenlo::test::Polyline> strokes;
        for (const wrenlo::test::Polyline& line : drawn) {
            wrenlo::test::Polyline moved;
            for (const QPoint p : line)
                moved.push_back(QPoint(118 + int((p.x() - 118) * scale + 4 * uniform()),
                                       120 + int((p.y() - 120) * scale + 4 * uniform())) +
                                shift);
            strokes.push_back(moved);
        }
        const std::vector<uint16_t> candidates = Candidates(PenInputEvery6(strokes, 1));
        if (RankOf(candidates, character) == 1)
            ++first;
        else if (!candidates.empty())
            ++others[Text({candidates[0]})];
    }
    for (const auto& [other, count] : others)
        instead += other + " " + std::to_string(count) + " ";
    return first;
}

const std::vector<wrenlo::test::Polyline>& Drawn(char16_t character)
{
    for (const wrenlo::test::UprightWriting& w : wrenlo::test::LookAlikes()) {
        if (w.character == character)
            return w.strokes;
    }
    static const std::vector<wrenlo::test::Polyline> none;
    return none;
}

// The reported 口 varied: first in at least 95 of 100.
TEST_F(FrequentCharacters, MouthAtOtherSizesAndPlacesComesFirst)
{
    std::string instead;
    const int first = FirstAmongVariations(wrenlo::test::Mouth(), 0x53E3, instead);
    std::cout << "口 varied: first in " << first << " of 200; else " << instead << "\n";
    EXPECT_GE(first, 190) << instead;
}

// 八 in its two separate strokes, varied: a sign drawn out of one apex must not take it, and
// it comes first in at least 7 of 10 (人, whose strokes part lower, takes the rest).
TEST_F(FrequentCharacters, EightAtOtherSizesAndPlacesComesFirst)
{
    std::string instead;
    ASSERT_FALSE(Drawn(u'八').empty());
    const int first = FirstAmongVariations(Drawn(u'八'), 0x516B, instead);
    std::cout << "八 varied: first in " << first << " of 200; else " << instead << "\n";
    EXPECT_GE(first, 140) << instead;
    EXPECT_EQ(instead.find('^'), std::string::npos) << instead;
}

// The look-alike pairs: the commoner character (by the word counts), and its rarer twin.
const std::map<char16_t, char16_t>& RarerTwins()
{
    static const std::map<char16_t, char16_t> twins = {
        {u'口', u'囗'}, {u'日', u'曰'}, {u'已', u'巳'}, {u'己', u'巳'}, {u'土', u'士'},
        {u'未', u'末'}, {u'人', u'入'}, {u'儿', u'八'}, {u'八', u'^'},  {u'由', u'田'}};
    return twins;
}

// Each pair written upright: the commoner of the two (by the word counts) comes first when it
// is written, and the rarer one is offered within the ten when it is written.
TEST_F(FrequentCharacters, CommonLookAlikesComeBeforeTheirRareTwins)
{
    const std::map<char16_t, char16_t>& rarerTwin = RarerTwins();
    for (const int scale : {1, 2}) {
        std::string table;
        for (const wrenlo::test::UprightWriting& w : wrenlo::test::LookAlikes()) {
            const std::vector<uint16_t> candidates = Candidates(PenInputEvery6(w.strokes, scale));
            const int rank = RankOf(candidates, w.character);
            table += QString(QChar(w.character)).toStdString() + ":" + std::to_string(rank) + " ";
            const auto twin = rarerTwin.find(w.character);
            if (twin != rarerTwin.end()) {
                EXPECT_EQ(rank, 1) << QString(QChar(w.character)).toStdString() << " at " << scale
                                   << "x: " << Text(candidates);
                const int twinRank = RankOf(candidates, twin->second);
                EXPECT_TRUE(twinRank == 0 || twinRank > 1);
            } else {
                EXPECT_GE(rank, 1) << QString(QChar(w.character)).toStdString() << " at " << scale
                                   << "x: " << Text(candidates);
            }
        }
        std::cout << "look-alikes at " << scale << "x (rank of the written): " << table << "\n";
    }
}

// The table of the commonest level-1 characters: how many come first and within ten, for the
// writings from the medians and in block style, and the pairs that take first place from them;
// never a look-alike pair's rarer twin.
TEST_F(FrequentCharacters, CommonestLevelOneCharactersComeFirst)
{
    ASSERT_GE(s_frequent.size(), 1000u) << WRENLO_FREQUENT;
    struct Tally
    {
        int tried = 0, first = 0, topTen = 0;
        std::map<std::string, int> takenBy;
    };
    std::map<int, Tally> byFamily;
    for (const wrenlo::SimulatedWriting& w : s_frequent) {
        const std::vector<uint16_t> candidates = Candidates(w.pen);
        Tally& t = byFamily[w.family];
        const int rank = RankOf(candidates, w.unicode);
        ++t.tried;
        t.first += rank == 1;
        t.topTen += rank >= 1;
        if (rank != 1 && !candidates.empty())
            ++t.takenBy[QString(QChar(w.unicode)).toStdString() + "/" + Text({candidates[0]})];
    }
    for (const auto& [family, t] : byFamily) {
        std::string pairs;
        for (const auto& [pair, count] : t.takenBy)
            pairs += pair + " ";
        std::cout << wrenlo::FamilyName(wrenlo::Family(family)) << ": " << t.tried
                  << " characters, first " << t.first << ", within ten " << t.topTen
                  << "; written/first instead: " << pairs << "\n";
        RecordProperty(wrenlo::FamilyName(wrenlo::Family(family)), pairs);
        EXPECT_GE(t.tried, 500) << family;
        EXPECT_GE(t.first * 100, t.tried * 99) << family;
        EXPECT_EQ(t.topTen, t.tried) << family;
        for (const auto& [common, twin] : RarerTwins()) {
            const std::string pair =
                QString(QChar(common)).toStdString() + "/" + QString(QChar(twin)).toStdString();
            EXPECT_EQ(t.takenBy.count(pair), 0u) << family << " " << pair;
        }
    }
}

struct Placing
{
    int screen; // 1 the small screen, 2 the large one
    double size;
    wrenlo::FramePlace place;
};

std::string Name(const Placing& p)
{
    static const char* const places[] = {"centre", "top-left", "bottom-right"};
    char text[64];
    std::snprintf(text, sizeof text, "%dx %.2f %s", p.screen, p.size, places[int(p.place)]);
    return text;
}

// Every size from half to one and a half times the written one, at the frame's middle and in
// two of its corners, on both screens.
std::vector<Placing> Placings(std::initializer_list<double> sizes)
{
    std::vector<Placing> out;
    for (const int screen : {1, 2}) {
        for (const double size : sizes) {
            for (const auto place : {wrenlo::FramePlace::Centre, wrenlo::FramePlace::TopLeft,
                                     wrenlo::FramePlace::BottomRight})
                out.push_back({screen, size, place});
        }
    }
    return out;
}

std::vector<int16_t> WrittenAt(const std::vector<int16_t>& pen, const Placing& p)
{
    const QSize frame = wrenlo::test::WritingFrame(p.screen);
    return wrenlo::RewrittenOnFrame(pen, p.size * p.screen, p.place, frame.width(), frame.height());
}

// The look-alike pairs 口/囗, 日/曰, 土/士, 人/入, 八/人 and 田/由 drawn upright, written larger
// and smaller and elsewhere on the frame: what comes first must not depend on where or how large
// a finger wrote. The commoner of each pair comes first; the rarer is offered within the ten
// (first where its writing tells it apart, the commoner first where the two are equally near).
TEST_F(FrequentCharacters, LookAlikesAtEverySizeAndPlaceOnBothScreens)
{
    const std::map<char16_t, char16_t>& rarerTwin = RarerTwins();
    std::string misses, mouth;
    int tried = 0;
    for (const Placing& p :
         Placings({0.5, 0.6, 0.7, 0.75, 0.8, 0.9, 1.0, 1.1, 1.2, 1.25, 1.3, 1.4, 1.5})) {
        for (const wrenlo::test::UprightWriting& w : wrenlo::test::LookAlikes()) {
            if (std::u16string_view(u"口囗日曰土士人入八田由").find(w.character) ==
                std::u16string_view::npos)
                continue;
            const std::vector<uint16_t> candidates =
                Candidates(WrittenAt(PenInputEvery6(w.strokes, 1), p));
            const int rank = RankOf(candidates, w.character);
            const bool commoner = rarerTwin.count(w.character) > 0;
            ++tried;
            if (w.character == u'口' && p.place == wrenlo::FramePlace::Centre)
                mouth += Name(p) + " " +
                         Text({candidates.begin(),
                               candidates.begin() + std::min<size_t>(2, candidates.size())}) +
                         "; ";
            if (rank == 1 || (!commoner && rank > 1))
                continue;
            misses += QString(QChar(w.character)).toStdString() + " " + Name(p) + ": " +
                      Text(candidates) + "\n";
        }
    }
    std::cout << "口 about the middle, first two: " << mouth << "\n";
    EXPECT_EQ(tried, 11 * 78) << "eleven writings at 13 sizes, 3 places, 2 screens";
    EXPECT_EQ(misses, "") << "written, where, candidates";
}

// The commonest characters as the generator writes them for a finger, each tenth of the first
// 500 from the medians and in block style, written again at five sizes and three places on both
// screens: within ten every time, first nearly every time and never behind a look-alike pair's
// rarer twin. The benchmark tallies all 500.
TEST_F(FrequentCharacters, CommonestCharactersAtEverySizeAndPlaceOnBothScreens)
{
    std::map<int, int> seen;
    std::vector<const wrenlo::SimulatedWriting*> writings;
    for (const wrenlo::SimulatedWriting& w : s_frequent) {
        if (seen[w.family]++ % 10 == 0 && seen[w.family] <= 500)
            writings.push_back(&w);
    }
    ASSERT_EQ(writings.size(), 100u) << WRENLO_FREQUENT;
    for (const Placing& p : Placings({0.5, 0.75, 1.0, 1.25, 1.5})) {
        int first = 0, topTen = 0;
        std::string takenBy;
        for (const wrenlo::SimulatedWriting* w : writings) {
            const std::vector<uint16_t> candidates = Candidates(WrittenAt(w->pen, p));
            const int rank = RankOf(candidates, w->unicode);
            first += rank == 1;
            topTen += rank >= 1;
            if (rank == 1 || candidates.empty())
                continue;
            const std::string pair =
                QString(QChar(w->unicode)).toStdString() + "/" + Text({candidates[0]});
            takenBy += pair + " ";
            const auto twin = RarerTwins().find(char16_t(w->unicode));
            EXPECT_FALSE(twin != RarerTwins().end() && twin->second == candidates[0])
                << Name(p) << " " << pair;
        }
        std::cout << Name(p) << ": " << writings.size() << " characters, first " << first
                  << ", within ten " << topTen << "; written/first instead: " << takenBy << "\n";
        EXPECT_EQ(topTen, int(writings.size())) << Name(p);
        EXPECT_GE(first * 100, int(writings.size()) * 98) << Name(p);
    }
}

} // namespace FrequentCharactersTest_cpp
