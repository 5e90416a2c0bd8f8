// Geometry blobs from other devices' databases: runs of 109-byte position records, cut on that
// stride with any remainder ignored. Every whole record must read, and write back to the same
// bytes apart from the two spare bytes after the satellite count.

#include "common/PositionInfo.h"

#include <QByteArray>

#include <cstddef>
#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QByteArray blob(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    const qsizetype stride = PositionInfo::dataSize;
    for (qsizetype offset = 0; blob.size() - offset >= stride; offset += stride) {
        const QByteArray record = blob.mid(offset, stride);
        PositionInfo position;
        if (position.readFromBuffer(record) != stride)
            std::abort();
        QByteArray written;
        position.writeToBuffer(written);
        QByteArray expected = record;
        expected[54] = '\0';
        expected[55] = '\0';
        if (written != expected)
            std::abort();
    }
    PositionInfo tail;
    if (blob.size() % stride != 0 && tail.readFromBuffer(blob.right(blob.size() % stride)) != 0)
        std::abort();
    return 0;
}
