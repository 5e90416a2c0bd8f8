/*
 * Buffers the receiver stream and cuts whole board messages out of it. feed() appends the bytes,
 * then repeatedly takes whichever starts first, a sentence or a binary sync, and hands it to
 * cutSentence() or cutMessage(). m_head marks the first byte still wanted, and the cutters move it
 * on instead of erasing data. The finders remember positions as buffer indexes, so whatever moves
 * the bytes must shift or reset all four of them too.
 */
#include "app/tools/RawStreamCutter.h"

#include <algorithm>
#include <cstring>

namespace {

constexpr char kHemisphereSync[] = "$BIN";
constexpr char kNovAtelSync[] = "\xAA\x44\x12";
constexpr char kUbloxSync[] = "\xB5\x62";

// A sentence line longer than this but not over the limit is taken for noise that happens to
// start with "$G": only its first bytes are dropped, so a message inside it is still found.
constexpr qsizetype kLongestSentence = 140;
constexpr qsizetype kSentenceLimit = 1024;
constexpr qsizetype kSentenceSkip = 5;

constexpr qsizetype kNovAtelHeader = 28;
// The longest sync pattern less one: bytes that may still begin a pattern.
constexpr qsizetype kPatternTail = 3;

// Reads through unsigned char so that bytes from 0x80 up do not turn negative. The bytes 2C 01
// give 300.
unsigned lengthAt(const char* bytes)
{
    const auto* u = reinterpret_cast<const unsigned char*>(bytes);
    return unsigned(u[0]) | unsigned(u[1]) << 8;
}

} // namespace

qsizetype RawStreamCutter::Finder::find(const char* bytes, qsizetype start, qsizetype end)
{
    // A remembered hit or miss holds only for starts at or after the earlier one, so a step
    // backwards discards it.
    if (start < from)
        reset();
    from = start;
    if (found >= start)
        return found;
    qsizetype at = std::max(start, scannedTo);
    const char first = pattern[0];
    while (end - at >= length) {
        const void* hit = std::memchr(bytes + at, first, size_t(end - at - length + 1));
        if (!hit)
            break;
        at = static_cast<const char*>(hit) - bytes;
        if (std::memcmp(bytes + at, pattern, size_t(length)) == 0) {
            found = at;
            return at;
        }
        ++at;
    }
    found = -1;
    // The last length - 1 bytes are left to be searched again, since a pattern may be split
    // between two feeds. With length 4 and end 100 the next search begins at 97.
    scannedTo = std::max(start, end - length + 1);
    return -1;
}

void RawStreamCutter::Finder::shift(qsizetype by)
{
    // A hit inside the removed bytes is forgotten, while a later one keeps pointing at the same
    // byte.
    found = found >= by ? found - by : -1;
    scannedTo = std::max<qsizetype>(0, scannedTo - by);
    from = std::max<qsizetype>(0, from - by);
}

void RawStreamCutter::Finder::reset()
{
    found = -1;
    scannedTo = 0;
    from = 0;
}

RawStreamCutter::RawStreamCutter(Framing framing)
{
    setFraming(framing);
}

RawStreamCutter::Framing RawStreamCutter::framingOfBoard(int boardType)
{
    switch (boardType) {
    case 0:
    case 1:
        return Framing::Hemisphere;
    case 2:
    case 3:
        return Framing::NovAtel;
    case 4:
        return Framing::Ublox;
    default:
        return Framing::None;
    }
}

// Leaves the buffered bytes alone; the new finder starts without the old pattern's remembered
// positions.
void RawStreamCutter::setFraming(Framing framing)
{
    m_framing = framing;
    switch (framing) {
    case Framing::Hemisphere:
        m_sync = Finder{kHemisphereSync, 4};
        break;
    case Framing::NovAtel:
        m_sync = Finder{kNovAtelSync, 3};
        break;
    case Framing::Ublox:
        m_sync = Finder{kUbloxSync, 2};
        break;
    case Framing::None:
        // Length 0 makes feed() skip the sync search, so the null pattern is not read.
        m_sync = Finder{nullptr, 0};
        break;
    }
}

void RawStreamCutter::clear()
{
    // m_peak is kept, so peakBuffered() covers earlier recordings as well.
    m_buf.clear();
    m_head = 0;
    m_sentence.reset();
    m_sentenceEnd.reset();
    m_sync.reset();
    m_messageEnd.reset();
}

void RawStreamCutter::compact()
{
    if (m_head == 0)
        return;
    m_buf.erase(m_buf.begin(), m_buf.begin() + m_head);
    m_sentence.shift(m_head);
    m_sentenceEnd.shift(m_head);
    m_sync.shift(m_head);
    m_messageEnd.shift(m_head);
    m_head = 0;
}

void RawStreamCutter::append(const char* bytes, qsizetype size)
{
    // Of an oversized block only the last kMaxBuffered bytes can stay. This also keeps the
    // overflow below from exceeding the bytes held: with 131000 held and 200 arriving, m_head
    // moves on by 128.
    if (size > kMaxBuffered) {
        bytes += size - kMaxBuffered;
        size = kMaxBuffered;
    }
    const qsizetype over = buffered() + size - kMaxBuffered;
    if (over > 0)
        m_head += over; // the oldest bytes go
    // Moving the held bytes down once half the storage is spent keeps appends amortised linear.
    if (m_head > 0 && m_head * 2 >= qsizetype(m_buf.size()))
        compact();
    m_buf.insert(m_buf.end(), bytes, bytes + size);
    m_peak = std::max(m_peak, buffered());
}

bool RawStreamCutter::feed(const char* bytes, qsizetype size, const Sink& sink)
{
    if (size <= 0)
        return true;
    append(bytes, size);
    // The loop ends because Step::Again has always moved m_head beyond the start just handled.
    // Wait and Refused leave m_head on that start, so the next feed resumes there and a refused
    // message is offered again.
    for (;;) {
        const qsizetype end = qsizetype(m_buf.size());
        const char* data = m_buf.data();
        const qsizetype sentence = m_sentence.find(data, m_head, end);
        const qsizetype sync = m_sync.length > 0 ? m_sync.find(data, m_head, end) : -1;
        if (sentence < 0 && sync < 0) {
            // Nothing can start before the last few bytes.
            m_head = std::max(m_head, end - kPatternTail);
            return true;
        }
        const Step step = sentence >= 0 && (sync < 0 || sentence < sync) ? cutSentence(sentence)
                                                                         : cutMessage(sync, sink);
        if (step == Step::Wait)
            return true;
        if (step == Step::Refused)
            return false;
    }
}

RawStreamCutter::Step RawStreamCutter::cutSentence(qsizetype at)
{
    m_head = at;
    const qsizetype lineEnd = m_sentenceEnd.find(m_buf.data(), at + 2, qsizetype(m_buf.size()));
    // Until its CR LF arrives, a started sentence holds back everything behind it.
    if (lineEnd < 0)
        return Step::Wait;
    // Counts the CR LF. A line of 82 bytes is dropped whole, one of 300 loses only its first 5
    // bytes, and one over 1024 is dropped whole again.
    const qsizetype length = lineEnd + 2 - at;
    m_head =
        length > kLongestSentence && length <= kSentenceLimit ? at + kSentenceSkip : lineEnd + 2;
    return Step::Again;
}

RawStreamCutter::Step RawStreamCutter::cutMessage(qsizetype at, const Sink& sink)
{
    m_head = at; // noise before the sync goes
    switch (m_framing) {
    case Framing::Hemisphere:
        return cutHemisphere(at, sink);
    case Framing::NovAtel:
        return cutNovAtel(at, sink);
    case Framing::Ublox:
        return cutUblox(at, sink);
    case Framing::None:
        break;
    }
    return Step::Wait;
}

RawStreamCutter::Step RawStreamCutter::cutHemisphere(qsizetype at, const Sink& sink)
{
    const char* data = m_buf.data();
    const qsizetype end = qsizetype(m_buf.size());
    const qsizetype firstEnd = m_messageEnd.find(data, at + 4, end);
    if (firstEnd < 0)
        return Step::Wait;
    qsizetype crAt = firstEnd;
    // The first CR LF may be part of the data, so within 1024 bytes the length field decides where
    // the end must be: a length of 96 puts CR at at + 106. Beyond that the first CR LF is taken as
    // the end, and the stretch is too long to reach the sink.
    if (firstEnd - at <= kMaxHemisphere) {
        if (end - at < 8)
            return Step::Wait;
        crAt = at + 10 + qsizetype(lengthAt(data + at + 6));
    }
    if (end - crAt < 2)
        return Step::Wait;
    if (data[crAt] != '\r' || data[crAt + 1] != '\n') {
        // The length does not end at CR LF: no message here; look again past the sync.
        m_head = at + 4;
        return Step::Again;
    }
    const qsizetype size = crAt + 2 - at;
    m_head = crAt + 2;
    if (size <= kMaxHemisphere && !sink(data + at, size)) {
        m_head = at;
        return Step::Refused;
    }
    return Step::Again;
}

RawStreamCutter::Step RawStreamCutter::cutNovAtel(qsizetype at, const Sink& sink)
{
    const char* data = m_buf.data();
    const qsizetype end = qsizetype(m_buf.size());
    if (end - at < kNovAtelHeader)
        return Step::Wait;
    if (static_cast<unsigned char>(data[at + 3]) != kNovAtelHeader) {
        // No long header: drop the sync bytes and look again.
        m_head = at + 3;
        return Step::Again;
    }
    // 28 header bytes, the data and 4 CRC bytes. The largest length, 65535, gives 65567 bytes,
    // which still fits in kMaxBuffered.
    const qsizetype size = 32 + qsizetype(lengthAt(data + at + 8));
    if (end - at < size)
        return Step::Wait;
    m_head = at + size;
    if (!sink(data + at, size)) {
        m_head = at;
        return Step::Refused;
    }
    return Step::Again;
}

RawStreamCutter::Step RawStreamCutter::cutUblox(qsizetype at, const Sink& sink)
{
    const char* data = m_buf.data();
    const qsizetype end = qsizetype(m_buf.size());
    // The length at 4 and 5 can be read only once six bytes are there.
    if (end - at < 6)
        return Step::Wait;
    const qsizetype size = 8 + qsizetype(lengthAt(data + at + 4));
    if (end - at < size)
        return Step::Wait;
    m_head = at + size;
    // A message over the limit is skipped without reaching the sink: a length of 992 gives 1000
    // bytes and passes, 993 does not.
    if (size <= kMaxUblox && !sink(data + at, size)) {
        m_head = at;
        return Step::Refused;
    }
    return Step::Again;
}
