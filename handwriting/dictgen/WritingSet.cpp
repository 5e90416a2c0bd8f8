/*
 * Packs simulated writings into one byte buffer and reads them back. Both directions use the same
 * low-byte-first 16-bit helpers, so the file does not depend on the machine's byte order. Saving
 * commits only after the whole buffer was written, and loading checks the remaining length before
 * it reads a record's header or its values.
 */
#include "handwriting/dictgen/WritingSet.h"

#include "platform/FileCommit.h"

#include <QFile>
#include <QSaveFile>

namespace wrenlo {

namespace {

void Put16(QByteArray& out, uint16_t v)
{
    out.append(char(v & 0xFF));
    out.append(char(v >> 8));
}

// Each byte goes through uint8_t because char may be signed and 0xFF would widen to -1. The caller
// makes sure at + 1 is in range.
uint16_t Get16(const QByteArray& in, qsizetype at)
{
    return uint16_t(uint8_t(in[at]) | uint8_t(in[at + 1]) << 8);
}

} // namespace

bool SaveWritings(const QString& path, const std::vector<SimulatedWriting>& writings)
{
    QByteArray out("WRNW");
    Put16(out, uint16_t(writings.size() & 0xFFFF));
    // High half second: 70000 records are stored as 4464, then 1.
    Put16(out, uint16_t(writings.size() >> 16));
    for (const SimulatedWriting& w : writings) {
        Put16(out, w.codeIndex);
        Put16(out, w.unicode);
        out.append(char(w.family));
        out.append(char(0));
        Put16(out, uint16_t(w.pen.size()));
        for (int16_t v : w.pen)
            Put16(out, uint16_t(v));
    }
    QSaveFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(out) == out.size() &&
           platform::commitSaveFile(file);
}

bool LoadWritings(const QString& path, std::vector<SimulatedWriting>& writings)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return false;
    const QByteArray in = file.readAll();
    if (in.size() < 8 || !in.startsWith("WRNW"))
        return false;
    const uint64_t count = Get16(in, 4) | uint64_t(Get16(in, 6)) << 16;
    qsizetype at = 8;
    writings.clear();
    for (uint64_t k = 0; k < count; ++k) {
        if (at + 8 > in.size())
            return false;
        SimulatedWriting w;
        w.codeIndex = Get16(in, at);
        w.unicode = Get16(in, at + 2);
        w.family = uint8_t(in[at + 4]);
        const qsizetype values = Get16(in, at + 6);
        at += 8;
        if (at + 2 * values > in.size())
            return false;
        for (qsizetype i = 0; i < values; ++i)
            w.pen.push_back(int16_t(Get16(in, at + 2 * i)));
        at += 2 * values;
        writings.push_back(std::move(w));
    }
    // Trailing bytes fail the load too, with writings already filled by then.
    return at == in.size();
}

} // namespace wrenlo
