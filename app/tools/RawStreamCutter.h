#pragma once

#include <QtGlobal>

#include <functional>
#include <vector>

// Cuts the receiver byte stream into the board's whole binary messages. NMEA sentences and
// noise are dropped; each whole message goes to the sink as it completes. The buffer never holds
// more than kMaxBuffered bytes: beyond that the oldest bytes are dropped.
class RawStreamCutter
{
public:
    // The framing of a board's binary messages, chosen by the platform's board type.
    enum class Framing
    {
        None,       // no binary messages: only sentences are looked for
        Hemisphere, // "$BIN", id, length L at 6, L data bytes, checksum, CR LF
        NovAtel,    // AA 44 12, 28-byte header, length L at 8, L bytes, CRC: 32 + L
        Ublox,      // B5 62, class, id, length L at 4, L bytes, checksum: 8 + L
    };

    static constexpr qsizetype kMaxBuffered = 128 * 1024;
    static constexpr qsizetype kMaxHemisphere = 1024;
    static constexpr qsizetype kMaxUblox = 1000;

    // Receives one whole message; false stops the cutting (the rest stays buffered).
    using Sink = std::function<bool(const char* bytes, qsizetype size)>;

    explicit RawStreamCutter(Framing framing = Framing::None);

    static Framing framingOfBoard(int boardType);

    void setFraming(Framing framing);
    Framing framing() const { return m_framing; }

    // Appends the bytes and hands every whole message to the sink; false when the sink refused
    // one.
    bool feed(const char* bytes, qsizetype size, const Sink& sink);
    void clear();

    qsizetype buffered() const { return qsizetype(m_buf.size()) - m_head; }
    qsizetype peakBuffered() const { return m_peak; }

private:
    // Finds a pattern from a start position without scanning the same bytes twice while the
    // start only moves forward. Positions are indexes into the buffer.
    struct Finder
    {
        const char* pattern;
        qsizetype length;
        qsizetype found = -1;
        qsizetype scannedTo = 0;
        qsizetype from = 0;

        qsizetype find(const char* bytes, qsizetype start, qsizetype end);
        void shift(qsizetype by);
        void reset();
    };

    enum class Step
    {
        Again,
        Wait,
        Refused
    };

    void append(const char* bytes, qsizetype size);
    void compact();
    Step cutSentence(qsizetype at);
    Step cutMessage(qsizetype at, const Sink& sink);
    Step cutHemisphere(qsizetype at, const Sink& sink);
    Step cutNovAtel(qsizetype at, const Sink& sink);
    Step cutUblox(qsizetype at, const Sink& sink);

    Framing m_framing;
    std::vector<char> m_buf;
    qsizetype m_head = 0; // first byte still held
    qsizetype m_peak = 0;
    Finder m_sentence{"$G", 2};
    Finder m_sentenceEnd{"\r\n", 2};
    Finder m_sync{nullptr, 0};
    Finder m_messageEnd{"\r\n", 2};
};
