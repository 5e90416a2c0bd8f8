// Wrenlo beside Zinnia (its command-line tool and simplified-Chinese model) on the same writings:
// the held-out writings per perturbation family, and the hanzi of the evaluation set. A part of
// the characters keeps the run short under the sanitizers; bench/handwriting runs all of them.

#include "handwriting/HZRecog.h"
#include "handwriting/dictgen/WritingSet.h"
#include "handwriting/dictgen/WritingSimulator.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTextStream>

#include <algorithm>
#include <map>
#include <vector>

namespace ZinniaComparisonTest_cpp {

namespace {

// One block in this many is taken from the held-out set; raising it shortens the run but leaves
// fewer writings behind each percentage.
constexpr int kStride = 10;
const char* const kModel = "/usr/share/tegaki/models/zinnia/handwriting-zh_CN.model";

struct Score
{
    int tried = 0, first = 0, topTen = 0;
    // The lower bound of 1 avoids dividing by zero: with nothing tried the rate is 0.
    double Top1() const { return 100.0 * first / std::max(tried, 1); }
    double Top10() const { return 100.0 * topTen / std::max(tried, 1); }
    void Add(const std::vector<uint16_t>& candidates, uint16_t expected)
    {
        ++tried;
        // An empty candidate list counts as tried and missed, so a recogniser gains nothing by
        // returning no answer.
        first += !candidates.empty() && candidates[0] == expected;
        topTen += std::find(candidates.begin(), candidates.end(), expected) != candidates.end();
    }
};

// One writing as Zinnia's S-expression: strokes of (x y) points in a 200 x 200 box.
QString SExpression(const wrenlo::SimulatedWriting& w)
{
    QString out = QStringLiteral("(character (value %1) (width 200) (height 200) (strokes (")
                      .arg(QChar(w.unicode));
    // Stops at the end pair, known by its second value of -1; the size check ends the loop if
    // there is none.
    for (size_t k = 0; k + 1 < w.pen.size() && w.pen[k + 1] != -1; k += 2) {
        if (w.pen[k] == -1) {
            // A pen-up closes the current stroke's point list and opens the next one.
            out += QStringLiteral(")(");
            continue;
        }
        out += QStringLiteral("(%1 %2)").arg(w.pen[k]).arg(w.pen[k + 1]);
    }
    if (out.endsWith(QLatin1Char('(')))
        out.chop(1);
    return out + QStringLiteral(")))\n");
}

// Candidate lists from the tool's output: "Answer: X" starts each character, then
// "candidate score" lines.
std::vector<std::vector<uint16_t>> ParseZinnia(const QString& output)
{
    std::vector<std::vector<uint16_t>> out;
    for (const QString& line : output.split(QLatin1Char('\n'), Qt::SkipEmptyParts)) {
        // An answer line opens a new list even if no candidates follow, so the lists keep the
        // order and number of the writings. Of a candidate line just the first character is used,
        // and lines before the first answer are ignored.
        if (line.startsWith(QStringLiteral("Answer:")))
            out.emplace_back();
        else if (!out.empty() && !line.isEmpty())
            out.back().push_back(line.at(0).unicode());
    }
    return out;
}

std::vector<uint16_t> RecognizeWithWrenlo(std::vector<int16_t> pen)
{
    // The copy is padded to the 1024 pairs the recogniser may read and can be overwritten by it
    // without touching the loaded writing.
    pen.resize(2048, 0);
    // Room for ten candidates and the zero that ends them.
    uint16_t codes[11];
    const int count = HZCharacterRecognize(pen.data(), codes);
    return std::vector<uint16_t>(codes, codes + count);
}

class ZinniaComparison : public testing::Test
{
protected:
    void SetUp() override
    {
        m_zinnia = QStandardPaths::findExecutable(QStringLiteral("zinnia"));
        // Without the tool or its model there is nothing to compare with, so the test is skipped
        // and not failed.
        if (m_zinnia.isEmpty() || !QFile::exists(QString::fromUtf8(kModel)))
            GTEST_SKIP() << "zinnia-utils or tegaki-zinnia-simplified-chinese not installed "
                            "(scripts/install-deps installs them)";
        QFile file(QString::fromUtf8(WRENLO_DICTIONARY));
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        const QByteArray bytes = file.readAll();
        // Copied into the member because the bytes read here are gone when SetUp returns, while
        // the test body recognises with the image.
        m_image.assign(bytes.begin(), bytes.end());
        ASSERT_EQ(HZInitCharacterRecognition(m_image.data(), m_image.size()), 1);
        // The same mask that RecognitionTest.cpp uses to search the English, level-1 and level-2
        // groups together.
        HZSetParam(1, 0x1003FF1F);
    }
    // GoogleTest calls this after a skipped SetUp too, so it can run without a preceding
    // initialisation.
    void TearDown() override { HZExitCharacterRecognition(); }

    // Zinnia's ten candidates for each writing, through its command-line tool.
    void RunZinnia(const std::vector<wrenlo::SimulatedWriting>& writings,
                   std::vector<std::vector<uint16_t>>& results)
    {
        // The directory is deleted when this function returns, by which time the tool has finished
        // reading from it.
        QTemporaryDir dir;
        ASSERT_TRUE(dir.isValid());
        const QString input = dir.filePath(QStringLiteral("writings.s"));
        {
            // The inner block matters: at its end the stream is flushed and the file closed,
            // before the tool is started on it.
            QFile file(input);
            ASSERT_TRUE(file.open(QIODevice::WriteOnly));
            QTextStream out(&file);
            for (const auto& w : writings)
                out << SExpression(w);
        }
        QProcess process;
        process.start(m_zinnia, {QStringLiteral("-m"), QString::fromUtf8(kModel),
                                 QStringLiteral("-n"), QStringLiteral("10"), input});
        // -1 waits without a time limit; the call also fails if the program could not be started.
        ASSERT_TRUE(process.waitForFinished(-1));
        results = ParseZinnia(QString::fromUtf8(process.readAllStandardOutput()));
        // Results are matched to writings by index alone, so one missing list would shift all the
        // later ones.
        ASSERT_EQ(results.size(), writings.size());
    }

    QString m_zinnia;
    std::vector<uint8_t> m_image;
};

} // namespace

TEST_F(ZinniaComparison, TopTenWithinTwoPointsOfZinniaOrBetterInEveryFamily)
{
    std::vector<wrenlo::SimulatedWriting> all;
    ASSERT_TRUE(wrenlo::LoadWritings(QString::fromUtf8(WRENLO_HELD_OUT), all));
    std::vector<wrenlo::SimulatedWriting> writings;
    for (size_t k = 0; k < all.size(); ++k) {
        // Whole blocks of five neighbours are kept: indices 0 to 4, 50 to 54, 100 to 104 and so
        // on.
        if ((k / 5) % kStride == 0)
            writings.push_back(all[k]);
    }
    // 1000 writings make 200 blocks, of which 20 are kept, so 100 writings. The check fails if an
    // incomplete group of blocks at the end upsets this ratio.
    ASSERT_EQ(writings.size(), all.size() / kStride);
    std::vector<std::vector<uint16_t>> zinniaResults;
    RunZinnia(writings, zinniaResults);
    // A failed ASSERT inside RunZinnia leaves just that function; going on would index results
    // that may be too short.
    if (HasFatalFailure())
        return;
    std::map<int, Score> ours, theirs;
    for (size_t k = 0; k < writings.size(); ++k) {
        ours[writings[k].family].Add(RecognizeWithWrenlo(writings[k].pen), writings[k].unicode);
        theirs[writings[k].family].Add(zinniaResults[k], writings[k].unicode);
    }
    for (const auto& [family, score] : ours) {
        // Both maps were filled with the same keys above, so this finds an existing entry.
        const Score& peer = theirs[family];
        std::cout << wrenlo::FamilyName(wrenlo::Family(family)) << ": " << score.tried
                  << " writings; Wrenlo top-1 " << score.Top1() << "% top-10 " << score.Top10()
                  << "%; Zinnia top-1 " << peer.Top1() << "% top-10 " << peer.Top10() << "%\n";
        // The margin is two percentage points, not two per cent of the peer's rate: against 95.0,
        // 93.0 still passes. Top-1 is printed but not judged here.
        EXPECT_GE(score.Top10(), peer.Top10() - 2.0) << wrenlo::FamilyName(wrenlo::Family(family));
    }
}

TEST_F(ZinniaComparison, TopTenAtLeastZinniasOnTheHanziOfTheEvaluationSet)
{
    std::vector<wrenlo::SimulatedWriting> all;
    ASSERT_TRUE(wrenlo::LoadWritings(QString::fromUtf8(WRENLO_EVALUATION), all));
    std::vector<wrenlo::SimulatedWriting> writings;
    for (size_t k = 0; k < all.size(); k += 4) {
        // Every fourth writing is looked at and the ASCII ones are left out, since the comparison
        // is about hanzi.
        if (all[k].unicode >= 0x80)
            writings.push_back(all[k]);
    }
    // Guards against a comparison that passes on an empty or tiny sample.
    ASSERT_GE(writings.size(), 200u);
    std::vector<std::vector<uint16_t>> zinniaResults;
    RunZinnia(writings, zinniaResults);
    if (HasFatalFailure())
        return;
    Score ours, theirs;
    for (size_t k = 0; k < writings.size(); ++k) {
        ours.Add(RecognizeWithWrenlo(writings[k].pen), writings[k].unicode);
        theirs.Add(zinniaResults[k], writings[k].unicode);
    }
    std::cout << "evaluation hanzi: " << ours.tried << " writings; Wrenlo top-1 " << ours.Top1()
              << "% top-10 " << ours.Top10() << "%; Zinnia top-1 " << theirs.Top1() << "% top-10 "
              << theirs.Top10() << "%\n";
    // Unlike the test per family, this one allows no margin, and the first place is judged as
    // well.
    EXPECT_GE(ours.Top10(), theirs.Top10());
    EXPECT_GE(ours.Top1(), theirs.Top1());
}

} // namespace ZinniaComparisonTest_cpp
