#include "gnss/CNmeaBuffer.h"

#include "gnss/GnssRecords.h"

#include <cstring>

namespace {

constexpr int32_t kMaxAddressComma = 32; // a comma at this index or later: no address field

const char* findByte(const char* from, const char* end, char byte)
{
    const void* hit = std::memchr(from, byte, static_cast<size_t>(end - from));
    return static_cast<const char*>(hit);
}

const char* findLastByte(const char* from, const char* end, char byte)
{
    for (const char* p = end; p > from; --p) {
        if (p[-1] == byte)
            return p - 1;
    }
    return nullptr;
}

// First CR LF at or after from, or null.
const char* findCrLf(const char* from, const char* end)
{
    while (from < end) {
        const char* cr = findByte(from, end, '\r');
        if (!cr || cr + 1 >= end)
            return nullptr;
        if (cr[1] == '\n')
            return cr;
        from = cr + 1;
    }
    return nullptr;
}

bool isBinaryStart(const char* at, const char* end)
{
    return end - at >= 4 && std::memcmp(at, "$BIN", 4) == 0;
}

// Where frames end. A sentence ends at its LF (with or without the CR before it); a binary frame
// only at CR LF, since its payload may hold any byte. The first end found after a point stays
// valid for every later start before it, so a cut scans each byte a bounded number of times.
class FrameEnds
{
public:
    explicit FrameEnds(const char* end) : m_end(end) {}

    // One past the last byte of the frame that starts at the "$" at start, or null.
    const char* after(const char* start)
    {
        if (isBinaryStart(start, m_end)) {
            m_crlf.findAfter(start, m_end, findCrLf);
            return m_crlf.at ? m_crlf.at + 2 : nullptr;
        }
        m_lf.findAfter(start, m_end, findLf);
        return m_lf.at ? m_lf.at + 1 : nullptr;
    }

private:
    struct Found
    {
        bool searched = false;
        const char* at = nullptr; // null: none up to the end

        template <typename Find>
        void findAfter(const char* start, const char* end, Find find)
        {
            if (!searched || (at && at <= start))
                at = find(start + 1, end);
            searched = true;
        }
    };

    static const char* findLf(const char* from, const char* end)
    {
        return findByte(from, end, '\n');
    }

    const char* m_end;
    Found m_crlf;
    Found m_lf;
};

bool equals(const char* bytes, int32_t length, const char* word)
{
    const size_t wordLength = std::strlen(word);
    return static_cast<size_t>(length) == wordLength && std::memcmp(bytes, word, wordLength) == 0;
}

struct NamedCode
{
    const char* name;
    int32_t code;
};

// Sentence letters after the talker, in the order they are tried.
constexpr NamedCode kSentenceCodes[] = {
    {"GGA", kFrameGGA}, {"RMC", kFrameRMC}, {"GSV", kFrameGSV}, {"GSA", kFrameGSA},
    {"VTG", kFrameVTG}, {"GLL", kFrameGLL}, {"GST", kFrameGST}, {"ZDA", kFrameZDA},
    {"RRE", kFrameRRE}, {"TXT", kFrameTXT},
};

// Second field of a "$PASHR" sentence.
constexpr NamedCode kPashrCodes[] = {
    {"PBN", kFramePashrPBN},
    {"SNV", kFramePashrSNV},
    {"MCA", kFramePashrMCA},
};

int32_t classifyPashr(const char* text, int32_t length, int32_t comma)
{
    const char* start = text + comma + 1;
    const char* end = text + length;
    const char* next = findByte(start, end, ',');
    const int32_t fieldLength = static_cast<int32_t>((next ? next : end) - start);
    if (fieldLength >= kMaxAddressComma)
        return kFrameUnknown;
    for (const NamedCode& entry : kPashrCodes) {
        if (equals(start, fieldLength, entry.name))
            return entry.code;
    }
    return kFrameUnknown;
}

} // namespace

void CNmeaBuffer::SetBuffer(char* storage, int32_t capacity)
{
    m_pStorage = storage;
    m_nCapacity = storage && capacity > 0 ? capacity : 0;
    m_nUsed = 0;
    m_nCut = 0;
}

bool CNmeaBuffer::GetWritePos(char*& pos, int32_t& freeSize) const
{
    pos = m_pStorage ? m_pStorage + m_nUsed : nullptr;
    freeSize = m_nCapacity - m_nUsed;
    return m_pStorage != nullptr && freeSize > 0;
}

void CNmeaBuffer::AddDataLen(int32_t count)
{
    if (count <= 0)
        return;
    m_nUsed = count >= m_nCapacity - m_nUsed ? m_nCapacity : m_nUsed + count;
}

bool CNmeaBuffer::GetFrame(char* text, int32_t textSize, int32_t& len, int32_t& type)
{
    if (!m_pStorage || m_nUsed <= m_nCut) {
        Compact();
        return false;
    }
    const char* begin = m_pStorage + m_nCut;
    const char* end = m_pStorage + m_nUsed;
    const char* dollar = findByte(begin, end, '$');
    // A sentence cut short by a newer one: the last "$" before the end of its own frame starts it.
    FrameEnds ends(end);
    const char* frameEnd = nullptr;
    while (dollar) {
        frameEnd = ends.after(dollar);
        if (!frameEnd)
            break;
        const char* newer = findByte(dollar + 1, frameEnd, '$');
        if (!newer)
            break;
        dollar = newer;
    }
    if (!dollar || !frameEnd) {
        Compact();
        return false;
    }

    len = static_cast<int32_t>(frameEnd - dollar);
    if (text && textSize > 0) {
        std::memset(text, 0, static_cast<size_t>(textSize));
        if (len < textSize)
            std::memcpy(text, dollar, static_cast<size_t>(len));
    }
    GetFrameType(dollar, len, type);
    m_nCut = static_cast<int32_t>(frameEnd - m_pStorage);
    return true;
}

int32_t CNmeaBuffer::DropStale()
{
    Compact();
    if (!m_pStorage || m_nUsed <= 0)
        return 0;
    const char* last = findLastByte(m_pStorage, m_pStorage + m_nUsed, '$');
    const int32_t drop =
        last && last != m_pStorage ? static_cast<int32_t>(last - m_pStorage) : m_nUsed;
    m_nCut = drop;
    Compact();
    return drop;
}

// Frames are cut from the front in a run; the rest moves to the start once the run ends.
void CNmeaBuffer::Compact()
{
    const int32_t rest = m_nUsed - m_nCut;
    if (rest > 0 && m_nCut > 0)
        std::memmove(m_pStorage, m_pStorage + m_nCut, static_cast<size_t>(rest));
    m_nUsed = rest > 0 ? rest : 0;
    m_nCut = 0;
}

const char* CNmeaBuffer::FindStr(const char* bytes, const char* pattern, int32_t length)
{
    if (!bytes || !pattern || length <= 0)
        return nullptr;
    const size_t patternLength = std::strlen(pattern);
    if (patternLength == 0 || patternLength > static_cast<size_t>(length))
        return nullptr;
    const char* last = bytes + length - patternLength;
    for (const char* p = bytes; p <= last; ++p) {
        p = findByte(p, last + 1, pattern[0]);
        if (!p)
            return nullptr;
        if (std::memcmp(p, pattern, patternLength) == 0)
            return p;
    }
    return nullptr;
}

bool CNmeaBuffer::GetFrameType(const char* text, int32_t length, int32_t& type)
{
    type = kFrameUnknown;
    if (!text || length <= 0)
        return true;
    if (isBinaryStart(text, text + length)) {
        type = kFrameBIN;
        return true;
    }
    const char* comma = findByte(text, text + length, ',');
    if (!comma || comma - text >= kMaxAddressComma)
        return true;
    const int32_t addressLength = static_cast<int32_t>(comma - text);
    if (addressLength > 3) {
        for (const NamedCode& entry : kSentenceCodes) {
            if (equals(text + 3, addressLength - 3, entry.name)) {
                type = entry.code;
                return true;
            }
        }
    }
    if (equals(text, addressLength, "$PASHR"))
        type = classifyPashr(text, length, addressLength);
    return true;
}
