// Generates the handwriting dictionary "Big_GBOnly_mQDLDic.dat" from the hanzi medians, two
// Hershey single-stroke fonts (print and script) and our gesture strokes, plus the simulated
// writings that the tests and the benchmark recognise. Deterministic: the same inputs give the
// same bytes.

#include "handwriting/DictionaryImage.h"
#include "handwriting/dictgen/CharacterSource.h"
#include "handwriting/dictgen/DictionaryWriter.h"
#include "handwriting/dictgen/LatinForms.h"
#include "handwriting/dictgen/Trainer.h"
#include "handwriting/dictgen/UprightForm.h"
#include "handwriting/dictgen/WritingSet.h"
#include "platform/FileCommit.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QDebug>
#include <QFile>
#include <QSaveFile>

#include <algorithm>
#include <cmath>
#include <map>

using namespace wrenlo;

namespace {

constexpr int kLevelOneGroups = 6;
constexpr int kLevelTwoGroups = 4;
constexpr int kTestCharacters = 1000;
constexpr int kLatinEvaluationWritings = 12; // per digit and letter
constexpr int kFrequentCharacters = 600;     // of level 1, by the word counts

// The prior of a hanzi: a log-frequency penalty in squared distance units, per decade of use
// below the commonest character, and a step for level 2, so that of two writings equally near
// the commoner character comes first.
struct PriorScale
{
    double perDecade = 70;
    double levelTwo = 220;
};

// How often each character is written: the counts of the words that hold it, summed, from a
// word list of lines "word count part-of-speech" (python3-jieba's dict.txt).
std::map<uint16_t, double> CharacterCounts(const QString& path)
{
    std::map<uint16_t, double> counts;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return counts;
    while (!file.atEnd()) {
        const QList<QByteArray> fields = file.readLine().simplified().split(' ');
        if (fields.size() < 2)
            continue;
        bool ok = false;
        const double count = fields[1].toDouble(&ok);
        if (!ok)
            continue;
        for (const QChar c : QString::fromUtf8(fields[0]))
            counts[c.unicode()] += count;
    }
    return counts;
}

int Prior(double count, double commonest, bool levelTwo, const PriorScale& scale)
{
    const double decades = std::log10(commonest / std::max(count, 1.0));
    return int(std::lround(scale.perDecade * decades + (levelTwo ? scale.levelTwo : 0)));
}

int HanziGroup(int k, int levelOne, int total)
{
    if (k < levelOne)
        return 5 + k * kLevelOneGroups / levelOne;
    return 11 + (k - levelOne) * kLevelTwoGroups / (total - levelOne);
}

// Table A and the entries to train: ASCII, the other forms of digits and letters, gestures, then
// the hanzi in GB2312 order. The gesture slots follow the templates of the first four groups,
// so the forms come before them.
bool CollectEntries(const QString& medians, const QString& hershey, const QString& script,
                    const std::map<uint16_t, double>& counts, const PriorScale& scale,
                    std::vector<CharacterEntry>& entries, std::vector<uint16_t>& codes,
                    int& levelOne)
{
    std::vector<CharacterEntry> scriptGlyphs;
    if (!LoadHersheyAscii(hershey, entries) || !LoadHersheyAscii(script, scriptGlyphs)) {
        qCritical("dictgen: cannot read the Hershey fonts %s and %s", qPrintable(hershey),
                  qPrintable(script));
        return false;
    }
    WriteSignsInOneMove(entries);
    for (int k = 0; k < kAsciiCodes; ++k)
        codes.push_back(uint16_t('!' + k));
    for (CharacterEntry& form : LatinForms(entries, scriptGlyphs, uint16_t(kAsciiCodes))) {
        codes.push_back(form.unicode);
        entries.push_back(std::move(form));
    }
    AddGestures(entries, uint16_t(codes.size()));
    codes.resize(codes.size() + kGestureSlots, 0);
    double commonest = 1;
    for (const auto& [unicode, count] : counts)
        commonest = std::max(commonest, count);
    // Digits, letters, signs and gestures are written about as often as a common hanzi: in the
    // Chinese range they must not win every near-tie.
    for (CharacterEntry& e : entries)
        e.prior = Prior(commonest / 100, commonest, false, scale);
    const std::vector<uint16_t> hanzi = Gb2312Hanzi(levelOne);
    QStringList missing;
    int upright = 0;
    for (size_t k = 0; k < hanzi.size(); ++k) {
        CharacterEntry e;
        e.codeIndex = uint16_t(codes.size());
        e.unicode = hanzi[k];
        e.group = HanziGroup(int(k), levelOne, int(hanzi.size()));
        e.strokes = LoadMedians(medians, hanzi[k]);
        const auto count = counts.find(hanzi[k]);
        e.prior =
            Prior(count == counts.end() ? 0 : count->second, commonest, int(k) >= levelOne, scale);
        if (e.strokes.empty())
            missing << QString(QChar(hanzi[k]));
        else if (Strokes form = UprightForm(e.strokes); !form.empty()) {
            e.otherWays.push_back(std::move(form));
            ++upright;
        }
        codes.push_back(hanzi[k]);
        entries.push_back(std::move(e));
    }
    if (missing.size() == int(hanzi.size())) {
        qCritical("dictgen: no medians under %s", qPrintable(medians));
        return false;
    }
    qInfo("dictgen: %zu hanzi, %lld without medians: %s", hanzi.size(), qlonglong(missing.size()),
          qPrintable(missing.join(QString())));
    qInfo("dictgen: %d hanzi also trained upright", upright);
    return true;
}

// One writing of every template, the other forms of digits and letters left out.
std::vector<SimulatedWriting> Unperturbed(const std::vector<CharacterEntry>& entries)
{
    std::vector<SimulatedWriting> out;
    for (const CharacterEntry& e : entries) {
        const bool otherForm = e.codeIndex >= kAsciiCodes && IsAlphanumeric(e.unicode);
        if (!e.strokes.empty() && !otherForm)
            out.push_back({e.codeIndex, e.unicode, uint8_t(Family::None), PenInputOf(e.strokes)});
    }
    return out;
}

// Up to kTestCharacters level-1 characters with medians, spread evenly over the level.
std::vector<const CharacterEntry*> LevelOneSpread(const std::vector<CharacterEntry>& entries)
{
    std::vector<const CharacterEntry*> level;
    for (const CharacterEntry& e : entries) {
        if (e.group >= 5 && e.group <= 10 && !e.strokes.empty())
            level.push_back(&e);
    }
    std::vector<const CharacterEntry*> out;
    const size_t count = std::min<size_t>(kTestCharacters, level.size());
    for (size_t k = 0; k < count; ++k)
        out.push_back(level[k * level.size() / count]);
    return out;
}

// Held-out writings of level-1 characters spread over the level, in every test family.
std::vector<SimulatedWriting> HeldOut(const std::vector<CharacterEntry>& entries)
{
    std::vector<SimulatedWriting> out;
    for (const CharacterEntry* entry : LevelOneSpread(entries)) {
        const CharacterEntry& e = *entry;
        for (Family f : kTestFamilies) {
            out.push_back(
                {e.codeIndex, e.unicode, uint8_t(f),
                 PenInputOf(Perturb(e.strokes, f, WritingSeed(e.codeIndex, f, 0, true)))});
        }
    }
    return out;
}

// Seeds of the evaluation set, apart from those of training and of the held-out writings.
uint64_t EvaluationSeed(uint16_t unicode, int index)
{
    return (uint64_t(0xE7A1) << 48) ^ (uint64_t(index) << 24) ^ unicode;
}

// The evaluation set: writings in the natural model, which the generator calibrates on with
// other seeds only. The level-1 characters of the held-out set once each, and every digit and
// letter in turn in each of its forms and stroke orders.
std::vector<SimulatedWriting> Evaluation(const std::vector<CharacterEntry>& entries)
{
    const auto natural = uint8_t(Family::Natural);
    std::vector<SimulatedWriting> out;
    for (const CharacterEntry* e : LevelOneSpread(entries)) {
        out.push_back(
            {e->codeIndex, e->unicode, natural,
             PenInputOf(Perturb(e->strokes, Family::Natural, EvaluationSeed(e->unicode, 0)))});
    }
    for (const CharacterEntry& base : entries) {
        if (base.codeIndex >= kAsciiCodes || !IsAlphanumeric(base.unicode))
            continue;
        std::vector<const Strokes*> ways;
        for (const CharacterEntry& e : entries) {
            if (e.unicode != base.unicode || e.group != base.group)
                continue;
            ways.push_back(&e.strokes);
            for (const Strokes& order : e.otherWays)
                ways.push_back(&order);
        }
        for (int k = 0; k < kLatinEvaluationWritings; ++k) {
            const Strokes& way = *ways[size_t(k) % ways.size()];
            out.push_back(
                {base.codeIndex, base.unicode, natural,
                 PenInputOf(Perturb(way, Family::Natural, EvaluationSeed(base.unicode, k)))});
        }
    }
    return out;
}

// The commonest level-1 characters by the word counts, commonest first, each as a finger writes
// it on the small screen, from its medians and in block style, with seeds of their own.
std::vector<SimulatedWriting> Frequent(const std::vector<CharacterEntry>& entries,
                                       const std::map<uint16_t, double>& counts)
{
    std::vector<const CharacterEntry*> level;
    for (const CharacterEntry& e : entries) {
        if (e.group >= 5 && e.group <= 10 && !e.strokes.empty() && counts.count(e.unicode))
            level.push_back(&e);
    }
    std::stable_sort(level.begin(), level.end(), [&](const auto* a, const auto* b) {
        return counts.at(a->unicode) > counts.at(b->unicode);
    });
    level.resize(std::min<size_t>(level.size(), kFrequentCharacters));
    std::vector<SimulatedWriting> out;
    for (const bool block : {false, true}) {
        for (const CharacterEntry* e : level) {
            const uint64_t seed = (uint64_t(0xF1E6) << 48) ^ e->unicode;
            out.push_back({e->codeIndex, e->unicode,
                           uint8_t(block ? Family::Block : Family::Finger),
                           FingerInputOf(e->strokes, seed, block)});
        }
    }
    return out;
}

bool Save(const QString& path, const std::vector<uint8_t>& bytes)
{
    QSaveFile file(path);
    return file.open(QIODevice::WriteOnly) &&
           file.write(reinterpret_cast<const char*>(bytes.data()), qint64(bytes.size())) ==
               qint64(bytes.size()) &&
           platform::commitSaveFile(file);
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    QCommandLineParser parser;
    parser.addHelpOption();
    const QCommandLineOption mediansOption("medians", "hanzi-writer-data folder", "dir");
    const QCommandLineOption hersheyOption("hershey", "Hershey .jhf print font", "file");
    const QCommandLineOption scriptOption("script", "Hershey .jhf script font", "file");
    const QCommandLineOption outOption("out", "dictionary to write", "file");
    const QCommandLineOption writingsOption("writings", "unperturbed writings to write", "file");
    const QCommandLineOption heldOutOption("held-out", "held-out test writings to write", "file");
    const QCommandLineOption evaluationOption("evaluation", "evaluation writings to write", "file");
    const QCommandLineOption countsOption("word-counts", "word list with counts (jieba)", "file");
    const QCommandLineOption frequentOption("frequent", "frequent-character writings to write",
                                            "file");
    const QList<QCommandLineOption> options = {mediansOption,    hersheyOption,  scriptOption,
                                               outOption,        writingsOption, heldOutOption,
                                               evaluationOption, countsOption,   frequentOption};
    parser.addOptions(options);
    // For measuring other weights of the prior; the defaults are what the build uses.
    const QCommandLineOption perDecadeOption("prior-per-decade", "prior per decade of use", "n");
    const QCommandLineOption levelTwoOption("prior-level-two", "prior step of level 2", "n");
    parser.addOptions({perDecadeOption, levelTwoOption});
    parser.process(app);
    for (const auto& o : options) {
        if (!parser.isSet(o)) {
            qCritical("dictgen: --%s is required", qPrintable(o.names().first()));
            return 2;
        }
    }
    const std::map<uint16_t, double> counts = CharacterCounts(parser.value(countsOption));
    if (counts.empty()) {
        qCritical("dictgen: no word counts in %s", qPrintable(parser.value(countsOption)));
        return 1;
    }
    PriorScale scale;
    if (parser.isSet(perDecadeOption))
        scale.perDecade = parser.value(perDecadeOption).toDouble();
    if (parser.isSet(levelTwoOption))
        scale.levelTwo = parser.value(levelTwoOption).toDouble();
    std::vector<CharacterEntry> entries;
    std::vector<uint16_t> codes;
    int levelOne = 0;
    if (!CollectEntries(parser.value(mediansOption), parser.value(hersheyOption),
                        parser.value(scriptOption), counts, scale, entries, codes, levelOne))
        return 1;
    TrainingReport report;
    const DictionaryContent content = Train(entries, codes, TrainingOptions{}, report);
    qInfo("dictgen: %d classes, %d training writings, scale %.4f, divisor %d, %.2f%% of training "
          "writings pruned from their own template, %d look-alike stroke templates shared",
          report.classes, report.writings, report.scale, report.divisor, 100.0 * report.prunedShare,
          report.sharedTemplates);
    const std::vector<uint8_t> image = WriteDictionary(content);
    DictionaryLayout layout;
    if (!ValidateDictionary(image.data(), image.size(), layout)) {
        qCritical("dictgen: the written image does not validate");
        return 1;
    }
    if (!Save(parser.value(outOption), image) ||
        !SaveWritings(parser.value(writingsOption), Unperturbed(entries)) ||
        !SaveWritings(parser.value(heldOutOption), HeldOut(entries)) ||
        !SaveWritings(parser.value(evaluationOption), Evaluation(entries)) ||
        !SaveWritings(parser.value(frequentOption), Frequent(entries, counts))) {
        qCritical("dictgen: cannot write the outputs");
        return 1;
    }
    qInfo("dictgen: wrote %zu bytes", image.size());
    return 0;
}
