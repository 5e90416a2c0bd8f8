// ".raw" files of any bytes: the reader's items are whole, in order and inside the file.

#include "app/tools/RawRecords.h"

#include <QByteArray>

#include <cstddef>
#include <cstdint>
#include <cstdlib>

// The first byte modulo 5 picks the framing, so 7 gives board 2, and the remaining bytes are
// parsed.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < 1)
        return 0;
    const QByteArray bytes(reinterpret_cast<const char*>(data + 1), qsizetype(size - 1));
    const RawRecords::Parse parsed =
        RawRecords::parse(bytes, RawStreamCutter::framingOfBoard(data[0] % 5));
    // Where the next item must start: after 10 bytes at offset 0 only offset 10 passes, so gaps
    // and overlaps abort.
    qsizetype at = 0;
    for (const RawRecords::Item& item : parsed.items) {
        if (item.offset != at || item.size <= 0 || item.offset + item.size > bytes.size())
            std::abort();
        if (item.label.size() > RawRecords::kLabelBytes ||
            item.deviceText.size() > RawRecords::kMaxDeviceText)
            std::abort();
        at += item.size;
    }
    // An empty payload leaves both sides at 0, so it must parse as ok.
    if (parsed.ok != (at == bytes.size()))
        std::abort();
    return 0;
}
