#include "tools/pinyintable/CandidateOrder.h"

#include "platform/Text.h"

#include <QHash>

#include <algorithm>
#include <tuple>

namespace {

struct Candidate
{
    uint code = 0;
    int gb = 0;    // the GB code, for order among equals
    int level = 3; // 1 GB2312 level 1, 2 level 2, 3 the rest
    bool traditional = false;
    double frequency = 0; // of this reading
};

// The two GB bytes of a character as one number, 0 when it does not take exactly two.
int gbCode(uint code)
{
    const char32_t c = code;
    const QByteArray bytes = platform::toGb(QString::fromUcs4(&c, 1));
    if (bytes.size() != 2 || uchar(bytes[0]) < 0x81)
        return 0;
    return (uchar(bytes[0]) << 8) | uchar(bytes[1]);
}

int gbLevel(int gb)
{
    if ((gb & 0xFF) < 0xA1)
        return 3;
    if (gb >= 0xB0A1 && gb <= 0xD7F9)
        return 1;
    return gb >= 0xD8A1 && gb <= 0xF7FE ? 2 : 3;
}

// Which share of the character's use is this reading: from the reading counts where Unihan has
// any for the character, else all of it for the customary reading and none for the others.
double readingShare(uint code, const QString& syllable, const Sources& sources)
{
    const auto counts = sources.readingCounts.constFind(code);
    if (counts == sources.readingCounts.constEnd())
        return sources.customary.value(code) == syllable ? 1.0 : 0.0;
    qint64 total = 0;
    for (const qint64 n : *counts)
        total += n;
    return total > 0 ? double(counts->value(syllable)) / double(total) : 0.0;
}

// How often the character is written. Word counts of simplified text barely see a traditional
// form, so it takes that of its simplified form.
double textCount(uint code, const Sources& sources)
{
    qint64 count = sources.textCounts.value(code);
    for (const uint simplified : sources.simplifiedOf.value(code))
        count = std::max(count, sources.textCounts.value(simplified));
    return double(count);
}

// A traditional form never ranks above a simplified form of it read the same.
void keepTraditionalBehind(std::vector<Candidate>& list, const Sources& sources)
{
    QHash<uint, double> frequencies;
    for (const Candidate& c : list)
        frequencies.insert(c.code, c.frequency);
    for (Candidate& c : list) {
        for (const uint simplified : sources.simplifiedOf.value(c.code)) {
            if (frequencies.contains(simplified))
                c.frequency = std::min(c.frequency, frequencies.value(simplified));
        }
    }
}

bool ahead(const Candidate& a, const Candidate& b)
{
    const auto key = [](const Candidate& c) {
        return std::make_tuple(c.level == 3, -c.frequency, c.traditional, c.level, c.gb);
    };
    return key(a) < key(b);
}

} // namespace

std::vector<uint> candidateOrder(const QString& syllable, const QSet<uint>& codes,
                                 const Sources& sources, int limit)
{
    std::vector<Candidate> list;
    for (const uint code : codes) {
        Candidate c;
        c.code = code;
        c.gb = gbCode(code);
        if (c.gb == 0)
            continue;
        c.level = gbLevel(c.gb);
        c.traditional = sources.simplifiedOf.contains(code);
        c.frequency = textCount(code, sources) * readingShare(code, syllable, sources);
        list.push_back(c);
    }
    keepTraditionalBehind(list, sources);
    std::sort(list.begin(), list.end(), ahead);
    std::vector<uint> out;
    for (const Candidate& c : list) {
        if (int(out.size()) == limit)
            break;
        out.push_back(c.code);
    }
    return out;
}
