// Control-point files from other devices and editors: whatever the bytes, every pair taken holds
// six finite numbers with a source on the globe.

#include "app/coords/CalibPtFile.h"

#include <QByteArray>

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QByteArray text(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    for (const CalibPtPair& pair : CalibPtFile::parseText(text)) {
        const double values[6] = {pair.B, pair.L, pair.H, pair.x, pair.y, pair.h};
        for (double v : values) {
            if (!std::isfinite(v))
                std::abort();
        }
        if (std::fabs(pair.B) > 90.0 || std::fabs(pair.L) > 180.0)
            std::abort();
    }
    return 0;
}
