// Receiver streams of any bytes in any chunking: every message cut is whole by its framing,
// lies inside the bytes fed, and the buffer stays within its bound.

#include "app/tools/RawStreamCutter.h"

#include <QByteArray>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>

namespace {

void check(bool condition)
{
    if (!condition)
        std::abort();
}

// Reads a little-endian 16-bit length: bytes 34 12 give 0x1234. The uint8_t casts keep bytes from
// 0x80 up from turning negative.
unsigned lengthAt(const char* bytes)
{
    return unsigned(uint8_t(bytes[0])) | unsigned(uint8_t(bytes[1])) << 8;
}

void checkMessage(RawStreamCutter::Framing framing, const char* m, qsizetype n)
{
    switch (framing) {
    case RawStreamCutter::Framing::Ublox:
        check(n >= 8 && n <= RawStreamCutter::kMaxUblox && std::memcmp(m, "\xB5\x62", 2) == 0);
        // Six bytes of header and two of checksum surround the payload, so a length field of 2
        // means a message of 10 bytes.
        check(n == 8 + qsizetype(lengthAt(m + 4)));
        break;
    case RawStreamCutter::Framing::NovAtel:
        check(n >= 32 && std::memcmp(m, "\xAA\x44\x12\x1C", 4) == 0);
        // The 28-byte header and the 4-byte CRC make up the 32.
        check(n == 32 + qsizetype(lengthAt(m + 8)));
        break;
    case RawStreamCutter::Framing::Hemisphere:
        check(n >= 6 && n <= RawStreamCutter::kMaxHemisphere && std::memcmp(m, "$BIN", 4) == 0);
        check(m[n - 2] == '\r' && m[n - 1] == '\n');
        break;
    case RawStreamCutter::Framing::None:
        // Without a framing nothing may be cut, so any message here is a failure.
        check(false);
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < 2)
        return 0;
    // The first two bytes pick the framing and a chunk size from 1 to 256; the rest is the stream.
    const auto framing = RawStreamCutter::framingOfBoard(data[0] % 5);
    const size_t chunk = 1 + data[1];
    const char* bytes = reinterpret_cast<const char*>(data + 2);
    const size_t total = size - 2;
    RawStreamCutter cutter(framing);
    qsizetype cutBytes = 0;
    for (size_t at = 0; at < total; at += chunk) {
        const size_t n = total - at < chunk ? total - at : chunk;
        cutter.feed(bytes + at, qsizetype(n), [&](const char* m, qsizetype len) {
            checkMessage(framing, m, len);
            cutBytes += len;
            return true;
        });
        // Checked after each chunk, so growth in mid-stream is caught too.
        check(cutter.buffered() <= RawStreamCutter::kMaxBuffered);
    }
    // A larger sum would mean that some bytes were delivered twice.
    check(cutBytes <= qsizetype(total));
    return 0;
}
