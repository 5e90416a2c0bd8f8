// The icon files from arbitrary bytes: a 16-bit little-endian length, that many bytes of index
// ("Icon.idx"), the rest as data ("Icon.dat"). Every icon the index names is read and converted.
#include "framework/widgets/CImgContainer.h"
#include "framework/widgets/CImgMan.h"
#include "framework/widgets/IconFile.h"

#include <QBuffer>
#include <QByteArray>
#include <QImage>

#include <cstddef>
#include <cstdint>
#include <memory>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < 2)
        return 0;
    const size_t indexSize = std::min<size_t>(data[0] | (data[1] << 8), size - 2);
    QByteArray indexBytes(reinterpret_cast<const char*>(data + 2),
                          static_cast<qsizetype>(indexSize));
    QByteArray dataBytes(reinterpret_cast<const char*>(data + 2 + indexSize),
                         static_cast<qsizetype>(size - 2 - indexSize));
    QBuffer index(&indexBytes);
    QBuffer icons(&dataBytes);
    index.open(QIODevice::ReadOnly);
    icons.open(QIODevice::ReadOnly);
    for (const CImgContainer& c : iconfile::readIndex(index)) {
        for (int i = 0; i < c.Count(); ++i) {
            const std::unique_ptr<IconBitmap> bitmap = iconfile::readBitmap(icons, c[i].m_offset);
            const std::unique_ptr<QImage> image(
                MAP_BITMAP2QImage(bitmap ? &bitmap->bitmap : nullptr));
            if (image && !image->isNull())
                (void)image->pixel(0, 0);
        }
    }
    return 0;
}
