/*
 * Puts two handwriting recognisers behind the same calls, so that a benchmark can feed both the
 * same pen points and compare their candidate lists. Each constructor loads its model and records
 * whether that worked; Ready() has to be checked before Recognize. The HZ calls take no handle, so
 * WrenloPeer objects alive together would share one engine state. The writing sets are read from
 * disk on first use and then kept until the program ends.
 */
#include "bench/handwriting/Peers.h"

#include "handwriting/HZRecog.h"

#include <QFile>
#include <QString>

#include <zinnia.h>

WrenloPeer::WrenloPeer(uint32_t rangeMask, int pruning)
{
    QFile file(QStringLiteral(WRENLO_DICTIONARY));
    if (!file.open(QIODevice::ReadOnly))
        return;
    const QByteArray bytes = file.readAll();
    m_dictionary.assign(bytes.begin(), bytes.end());
    m_ready = HZInitCharacterRecognition(m_dictionary.data(), m_dictionary.size()) == 1;
    HZSetParam(1, int(rangeMask));
    HZSetParam(5, pruning);
}

WrenloPeer::~WrenloPeer()
{
    HZExitCharacterRecognition();
}

Candidates WrenloPeer::Recognize(const std::vector<int16_t>& pen)
{
    int16_t points[2048] = {};
    std::copy(pen.begin(), pen.begin() + std::min<size_t>(pen.size(), 2048), points);
    uint16_t codes[11];
    const int count = HZCharacterRecognize(points, codes);
    return Candidates(codes, codes + count);
}

ZinniaPeer::ZinniaPeer()
    : m_recognizer(zinnia::Recognizer::create()), m_character(zinnia::Character::create())
{
    m_ready = m_recognizer->open(ZINNIA_MODEL);
}

// Defined here because the header only forward-declares the zinnia classes, and unique_ptr needs
// the complete types to delete them.
ZinniaPeer::~ZinniaPeer() = default;

Candidates ZinniaPeer::Recognize(const std::vector<int16_t>& pen)
{
    m_character->clear();
    m_character->set_width(200);
    m_character->set_height(200);
    size_t stroke = 0;
    for (size_t k = 0; k + 1 < pen.size(); k += 2) {
        // Tested before the stroke mark, since the end pair (-1, -1) also has x = -1. With 10,20,
        // 12,30, -1,0, 40,50, -1,-1 the first two points go to stroke 0 and the third to stroke 1.
        if (pen[k + 1] == -1)
            break;
        if (pen[k] == -1) {
            ++stroke;
            continue;
        }
        m_character->add(stroke, pen[k], pen[k + 1]);
    }
    Candidates out;
    std::unique_ptr<zinnia::Result> result(m_recognizer->classify(*m_character, 10));
    if (!result)
        return out;
    for (size_t i = 0; i < result->size(); ++i) {
        const QString value = QString::fromUtf8(result->value(i));
        // An empty value becomes 0 rather than being dropped, so later candidates keep their rank.
        out.push_back(value.isEmpty() ? 0 : value.at(0).unicode());
    }
    return out;
}

namespace {

std::vector<wrenlo::SimulatedWriting> Load(const char* path)
{
    std::vector<wrenlo::SimulatedWriting> w;
    wrenlo::LoadWritings(QString::fromUtf8(path), w);
    return w;
}

} // namespace

const std::vector<wrenlo::SimulatedWriting>& HeldOutWritings()
{
    static const std::vector<wrenlo::SimulatedWriting> writings = Load(WRENLO_HELD_OUT);
    return writings;
}

const std::vector<wrenlo::SimulatedWriting>& EvaluationWritings()
{
    static const std::vector<wrenlo::SimulatedWriting> writings = Load(WRENLO_EVALUATION);
    return writings;
}

const std::vector<wrenlo::SimulatedWriting>& FrequentWritings()
{
    static const std::vector<wrenlo::SimulatedWriting> writings = Load(WRENLO_FREQUENT);
    return writings;
}
