#pragma once

#include "kelvane_export.h"

#include "mapengine/MapTypes.h"

#include <cstdint>
#include <memory>
#include <vector>

class QIODevice;
class CImgContainer;

// An icon bitmap read from the icon data file; `bitmap` points into the owned vectors.
struct KELVANE_EXPORT IconBitmap
{
    MAP_BITMAP bitmap{};
    MAP_PALETTE palette{};
    std::vector<uint8_t> pixels;
    std::vector<uint32_t> colours;
};

namespace iconfile {

// Reads the icon classes of an index ("Icon.idx"): 16 header bytes, a class count (u16), then
// per class 4 unread bytes, the class id (u16), 4 unread bytes, an icon count (u16) and that many
// 10-byte entries (icon id u16, 4 unread bytes, record offset u32). A class or entry cut short by
// the end of the file ends the list there.
// classCount, when given, receives the class count the file declares (0 when it cannot be read).
KELVANE_EXPORT std::vector<CImgContainer> readIndex(QIODevice& file, int* classCount = nullptr);

// Reads the record at an offset of the data file ("Icon.dat"): 6 unread bytes, width, height,
// bytes per row, bits per pixel (u16 each), bytes per row x height pixel bytes, the colour count
// (u32), the transparent flag (u8), the colours (u32 0x00BBGGRR each) and 4 unread bytes. Null
// when the offset is 0, a row is shorter than width x bits, there are more than 2^bits colours,
// or the record runs past the end of the file.
KELVANE_EXPORT std::unique_ptr<IconBitmap> readBitmap(QIODevice& file, uint32_t offset);

} // namespace iconfile
