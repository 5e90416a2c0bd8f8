// Generates the handwriting dictionary "Big_GBOnly_mQDLDic.dat" from the hanzi medians, two
// Hershey single-stroke fonts (print and script) and our gesture strokes, plus the simulated
// writings that the tests and the benchmark recognise. Deterministic: the same inputs give the
// same bytes.

#include "handwriting/DictionaryImage.h"
#include "handwriting/dictgen/CharacterSource.h"
#include "handwriting/dictgen/DictionaryWriter.h"
#include "handwriting/dictgen/LatinForms.h"
#include "handwriting/dictgen/Trainer.h"
#include "handwriting/dictgen/WritingSet.h"
#include "platform/FileCommit.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QDebug>
#include <QSaveFile>

using namespace wrenlo;

namespace {

constexpr int kLevelOneGroups = 6;
constexpr int kLevelTwoGroups = 4;
constexpr int kTestCharacters = 1000;
constexpr int kLatinEvaluationWritings = 12; // per digit and letter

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
                    std::vector<CharacterEntry>& entries, std::vector<uint16_t>& codes,
                    int& levelOne)
{
    std::vector<CharacterEntry> scriptGlyphs;
    if (!LoadHersheyAscii(hershey, entries) || !LoadHersheyAscii(script, scriptGlyphs)) {
        qCritical("dictgen: cannot read the Hershey fonts %s and %s", qPrintable(hershey),
                  qPrintable(script));
        return false;
    }
    for (int k = 0; k < kAsciiCodes; ++k)
        codes.push_back(uint16_t('!' + k));
    for (CharacterEntry& form : LatinForms(entries, scriptGlyphs, uint16_t(kAsciiCodes))) {
        codes.push_back(form.unicode);
        entries.push_back(std::move(form));
    }
    AddGestures(entries, uint16_t(codes.size()));
    codes.resize(codes.size() + kGestureSlots, 0);
    const std::vector<uint16_t> hanzi = Gb2312Hanzi(levelOne);
    QStringList missing;
    for (size_t k = 0; k < hanzi.size(); ++k) {
        CharacterEntry e;
        e.codeIndex = uint16_t(codes.size());
        e.unicode = hanzi[k];
        e.group = HanziGroup(int(k), levelOne, int(hanzi.size()));
        e.strokes = LoadMedians(medians, hanzi[k]);
        if (e.strokes.empty())
            missing << QString(QChar(hanzi[k]));
        codes.push_back(hanzi[k]);
        entries.push_back(std::move(e));
    }
    if (missing.size() == int(hanzi.size())) {
        qCritical("dictgen: no medians under %s", qPrintable(medians));
        return false;
    }
    qInfo("dictgen: %zu hanzi, %lld without medians: %s", hanzi.size(), qlonglong(missing.size()),
          qPrintable(missing.join(QString())));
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
            for (const Strokes& order : e.otherOrders)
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
    const QList<QCommandLineOption> options = {mediansOption,   hersheyOption,  scriptOption,
                                               outOption,       writingsOption, heldOutOption,
                                               evaluationOption};
    parser.addOptions(options);
    parser.process(app);
    for (const auto& o : options) {
        if (!parser.isSet(o)) {
            qCritical("dictgen: --%s is required", qPrintable(o.names().first()));
            return 2;
        }
    }
    std::vector<CharacterEntry> entries;
    std::vector<uint16_t> codes;
    int levelOne = 0;
    if (!CollectEntries(parser.value(mediansOption), parser.value(hersheyOption),
                        parser.value(scriptOption), entries, codes, levelOne))
        return 1;
    TrainingReport report;
    const DictionaryContent content = Train(entries, codes, TrainingOptions{}, report);
    qInfo("dictgen: %d classes, %d training writings, scale %.4f, divisor %d, %.2f%% of training "
          "writings pruned from their own template",
          report.classes, report.writings, report.scale, report.divisor,
          100.0 * report.prunedShare);
    const std::vector<uint8_t> image = WriteDictionary(content);
    DictionaryLayout layout;
    if (!ValidateDictionary(image.data(), image.size(), layout)) {
        qCritical("dictgen: the written image does not validate");
        return 1;
    }
    if (!Save(parser.value(outOption), image) ||
        !SaveWritings(parser.value(writingsOption), Unperturbed(entries)) ||
        !SaveWritings(parser.value(heldOutOption), HeldOut(entries)) ||
        !SaveWritings(parser.value(evaluationOption), Evaluation(entries))) {
        qCritical("dictgen: cannot write the outputs");
        return 1;
    }
    qInfo("dictgen: wrote %zu bytes", image.size());
    return 0;
}
