// The cutting of the receiver stream into whole board messages: the edge cases of each framing,
// resynchronisation after false syncs, and the bound of the buffer.

#include "app/tools/RawStreamCutter.h"
#include "tests/app/raw/RawTestStreams.h"

#include <QList>
#include <QRandomGenerator>

#include <gtest/gtest.h>

namespace RawStreamCutterTest_cpp {

using namespace sondrix::test::raw;
using Framing = RawStreamCutter::Framing;

namespace {

// What one run gave: the messages in the order the cutter handed them over, and the largest
// buffered() seen between feeds. A higher level reached inside a feed does not show here.
struct Cut
{
    QList<QByteArray> messages;
    qsizetype maxBufferedAfterFeed = 0;
};

// Sends the chunks through one cutter, so a message split over several chunks can still be put
// together. The callback copies the bytes into the list and accepts them by returning true, and
// feed() is then expected to return true too.
Cut cutAll(Framing framing, const QList<QByteArray>& chunks)
{
    RawStreamCutter cutter(framing);
    Cut cut;
    for (const QByteArray& chunk : chunks) {
        EXPECT_TRUE(cutter.feed(chunk.constData(), chunk.size(), [&](const char* b, qsizetype n) {
            cut.messages.append(QByteArray(b, n));
            return true;
        }));
        cut.maxBufferedAfterFeed = qMax(cut.maxBufferedAfterFeed, cutter.buffered());
    }
    return cut;
}

// With one byte per feed, no sync pattern, length field or CR LF arrives whole.
QList<QByteArray> byteByByte(const QByteArray& bytes)
{
    QList<QByteArray> chunks;
    for (const char c : bytes)
        chunks.append(QByteArray(1, c));
    return chunks;
}

// The stream stays in pieces because their borders are one of the chunkings tested. The expected
// messages depend on the joined bytes alone.
struct Case
{
    const char* name;
    Framing framing;
    QList<QByteArray> stream; // pieces of the stream, joined
    QList<QByteArray> expected;
};

QList<Case> cases()
{
    // ubx() adds 8 bytes to its payload, so a has 48 bytes and b 60. The filler seeds differ, so
    // one message taken for another fails the comparison.
    const QByteArray a = ubx(0x02, 0x10, filler(40, 1));
    const QByteArray b = ubx(0x01, 0x06, filler(52, 2));
    // 992 + 8 = 1000 bytes must still come through; one payload byte more makes the 1001 that must
    // not.
    const QByteArray ubx1000 = ubx(0x02, 0x10, filler(992, 3));
    const QByteArray ubx1001 = ubx(0x02, 0x10, filler(993, 4));
    // hemisphere() adds 12 bytes: 1012 + 12 = 1024 is kept, 1013 + 12 = 1025 is dropped.
    const QByteArray bin1024 = hemisphere(99, filler(1012, 5));
    const QByteArray bin1025 = hemisphere(99, filler(1013, 6));
    const QByteArray bin = hemisphere(1, filler(40, 7));
    const QByteArray nov = novatel(140, filler(60, 8));
    const QByteArray gga = nmea("GPGGA,080000.00,3030.0000,N,11418.0000,E,1,08,0.9,25.0,M,,M,,");
    // "$G" and 200 bytes up to CR LF with a whole frame inside: not a sentence.
    const QByteArray longLine = "$GPX" + filler(60, 9) + a + filler(200 - 62 - a.size(), 10);
    // A "$BIN" whose length points into the middle of the next message.
    QByteArray badLength = hemisphere(2, filler(30, 11));
    // Byte 6 is the low byte of the data length. With 20 in place of 30 the message claims 32
    // bytes instead of 42, and letters of the data stand where its CR LF is due.
    badLength[6] = char(20);
    // In both size limit cases a good message follows the oversized one, so dropping that one must
    // not cost its successor. The last NovAtel case writes 20 as the header length while the
    // header still takes 28 bytes.
    return {
        {"nmea alone", Framing::Ublox, {gga, gga, gga}, {}},
        {"frame split", Framing::Ublox, {a}, {a}},
        {"noise before sync", Framing::Ublox, {"\x01\x02junk$", a, "xx", b}, {a, b}},
        {"sentences between frames", Framing::Ublox, {gga, a, gga, b, gga}, {a, b}},
        {"$G with 200 bytes holding a frame", Framing::Ublox, {longLine, "\r\n", b}, {a, b}},
        {"ubx of 1000 kept, 1001 dropped", Framing::Ublox, {ubx1000, ubx1001, a}, {ubx1000, a}},
        {"$BIN of 1024 kept, 1025 dropped",
         Framing::Hemisphere,
         {bin1024, bin1025, bin},
         {bin1024, bin}},
        {"$BIN CR without LF waits", Framing::Hemisphere, {gga, bin.chopped(1)}, {}},
        {"$BIN completed by its LF", Framing::Hemisphere, {bin.chopped(1), "\n", gga}, {bin}},
        {"$BIN with a wrong length", Framing::Hemisphere, {badLength, bin, gga, bin}, {bin, bin}},
        {"novatel", Framing::NovAtel, {gga, nov, nov}, {nov, nov}},
        {"novatel with a bad header length",
         Framing::NovAtel,
         {novatel(140, filler(10, 12), 20), nov, gga, nov},
         {nov, nov}},
        {"no framing writes nothing", Framing::None, {a, gga, bin}, {}},
    };
}

TEST(RawStreamCutter, EdgeCasesInEveryChunking)
{
    for (const Case& c : cases()) {
        QByteArray whole;
        for (const QByteArray& piece : c.stream)
            whole += piece;
        // The pieces as listed, everything in one feed, single bytes, and random chunks of 1 to 17
        // bytes with a fixed seed, so a failure can be repeated.
        const QList<QList<QByteArray>> chunkings = {
            c.stream, {whole}, byteByByte(whole), randomChunks(whole, 17, 5)};
        for (int i = 0; i < chunkings.size(); ++i) {
            const Cut cut = cutAll(c.framing, chunkings[i]);
            // Has to be an ASSERT: the loop below indexes both lists by the same m.
            ASSERT_EQ(cut.messages.size(), c.expected.size()) << c.name << " chunking " << i;
            for (int m = 0; m < cut.messages.size(); ++m)
                EXPECT_EQ(cut.messages[m], c.expected[m]) << c.name << " message " << m;
        }
    }
}

TEST(RawStreamCutter, SentencesAloneLeaveNothingBuffered)
{
    QList<QByteArray> sentences;
    for (int i = 0; i < 50; ++i)
        sentences.append(nmea("GPGSV,3,1,12,01,40,083,46,02,17,308,41,12,07,344,39,14,22,228,45"));
    for (const Framing framing : {Framing::Ublox, Framing::NovAtel, Framing::Hemisphere}) {
        const Cut cut = cutAll(framing, sentences);
        EXPECT_TRUE(cut.messages.isEmpty());
        // Each chunk is a whole sentence ending in CR LF, so at most three bytes may be held back
        // at a sentence border.
        EXPECT_LE(cut.maxBufferedAfterFeed, 3);
    }
}

TEST(RawStreamCutter, MixedStreamGivesTheFramesInOrder)
{
    const MixedStream stream = mixedUbloxStream(40, 77);
    // 40 epochs of three frames give 120 messages; comparing the lists checks count, order and
    // bytes at once.
    const Cut cut = cutAll(Framing::Ublox, randomChunks(stream.bytes, 700, 3));
    EXPECT_EQ(cut.messages, stream.frames);
}

TEST(RawStreamCutter, TenMegabytesOfNoiseStayWithinTheBound)
{
    QRandomGenerator random(2026);
    QByteArray chunk(8192, '\0');
    for (const Framing framing :
         {Framing::Ublox, Framing::NovAtel, Framing::Hemisphere, Framing::None}) {
        RawStreamCutter cutter(framing);
        qsizetype written = 0;
        // 1280 chunks of 8192 bytes make 10 MiB for each framing.
        for (int i = 0; i < 10 * 128; ++i) {
            // fillRange() counts 32-bit words, hence the division by 4; the chunk size must stay a
            // multiple of 4.
            random.fillRange(reinterpret_cast<quint32*>(chunk.data()), chunk.size() / 4);
            cutter.feed(chunk.constData(), chunk.size(), [&](const char*, qsizetype n) {
                written += n;
                return true;
            });
        }
        EXPECT_LE(cutter.peakBuffered(), RawStreamCutter::kMaxBuffered);
        // A good frame after the noise is still found once the noise is out of the way.
        const QByteArray good = framing == Framing::Ublox        ? ubx(1, 6, filler(52))
                                : framing == Framing::NovAtel    ? novatel(42, filler(52))
                                : framing == Framing::Hemisphere ? hemisphere(1, filler(52))
                                                                 : QByteArray();
        if (good.isEmpty())
            continue;
        // Noise may end in a false sync whose claimed message is still waiting for bytes. A full
        // buffer's worth of 'z' comes first, so the good frame is not needed to complete it.
        QByteArray flush(RawStreamCutter::kMaxBuffered, 'z');
        flush += nmea("GPGGA,,,,,,0,,,,,,,,") + good;
        // Each call overwrites it, so false messages cut earlier do not matter: only the final one
        // must be the good frame.
        QByteArray last;
        cutter.feed(flush.constData(), flush.size(), [&](const char* b, qsizetype n) {
            last = QByteArray(b, n);
            return true;
        });
        EXPECT_EQ(last, good);
    }
}

TEST(RawStreamCutter, ARefusedMessageStopsTheCutting)
{
    const QByteArray a = ubx(0x02, 0x10, filler(40, 1));
    RawStreamCutter cutter(Framing::Ublox);
    int calls = 0;
    // Both frames are in a single feed, so a second call would mean the cutting went on after the
    // refusal.
    const QByteArray two = a + a;
    EXPECT_FALSE(cutter.feed(two.constData(), two.size(), [&](const char*, qsizetype) {
        ++calls;
        return false;
    }));
    EXPECT_EQ(calls, 1);
}

} // namespace

} // namespace RawStreamCutterTest_cpp
