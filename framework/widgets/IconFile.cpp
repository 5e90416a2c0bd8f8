/*
 * Decodes the little-endian icon index and the bitmap records it points to. readIndex walks the
 * file forward and keeps the id and offset of each icon without pixels; readBitmap later seeks to
 * one such offset and builds a self-contained bitmap. Both take sizes from the file, so lengths
 * are tested before the data is used.
 */
#include "framework/widgets/IconFile.h"

#include "framework/widgets/CImgContainer.h"

#include <QIODevice>
#include <QtEndian>

namespace {

constexpr qint64 kIndexHeader = 16;
constexpr qint64 kClassHead = 12;
constexpr qint64 kEntrySize = 10;
constexpr qint64 kRecordHead = 14;
constexpr int kMaxPaletteBits = 32;

// The caller must have read at least at + 2 bytes; nothing is checked here.
uint16_t u16At(const QByteArray& bytes, int at)
{
    return qFromLittleEndian<uint16_t>(bytes.constData() + at);
}

uint32_t u32At(const QByteArray& bytes, int at)
{
    return qFromLittleEndian<uint32_t>(bytes.constData() + at);
}

// Reads exactly n bytes or nothing.
bool readExact(QIODevice& file, qint64 n, QByteArray& out)
{
    out = file.read(n);
    return out.size() == n;
}

} // namespace

namespace iconfile {

std::vector<CImgContainer> readIndex(QIODevice& file, int* classCount)
{
    std::vector<CImgContainer> classes;
    QByteArray bytes;
    if (classCount)
        *classCount = 0;
    if (file.size() < kIndexHeader + 2 || !file.seek(kIndexHeader) || !readExact(file, 2, bytes))
        return classes;
    const int declared = u16At(bytes, 0);
    if (classCount)
        *classCount = declared;
    for (int c = 0; c < declared; ++c) {
        if (!readExact(file, kClassHead, bytes))
            break;
        CImgContainer container;
        container.m_id = static_cast<enumClass>(u16At(bytes, 4));
        const int iconCount = u16At(bytes, 10);
        for (int i = 0; i < iconCount; ++i) {
            if (!readExact(file, kEntrySize, bytes))
                break;
            container.AddImg(CImg(u16At(bytes, 0), QByteArray(), u32At(bytes, 6)));
        }
        // A class cut short is still kept with the entries read so far. Reading then stops, since
        // the file no longer stands at the start of a class head.
        classes.push_back(container);
        if (container.Count() < iconCount)
            break;
    }
    return classes;
}

std::unique_ptr<IconBitmap> readBitmap(QIODevice& file, uint32_t offset)
{
    if (offset == 0)
        return nullptr;
    const qint64 size = file.size();
    QByteArray head;
    // The sum is made in 64 bits, so an offset near the top of uint32_t cannot wrap round and pass
    // the test.
    if (static_cast<qint64>(offset) + kRecordHead > size || !file.seek(offset) ||
        !readExact(file, kRecordHead, head))
        return nullptr;
    auto icon = std::make_unique<IconBitmap>();
    MAP_BITMAP& b = icon->bitmap;
    b.width = u16At(head, 6);
    b.height = u16At(head, 8);
    b.bytesPerRow = u16At(head, 10);
    b.bitsPerPixel = u16At(head, 12);
    const qint64 rowBits = static_cast<qint64>(b.width) * b.bitsPerPixel;
    // Rows may be padded but not too short: 10 pixels of 4 bits are 40 bits, so 5 bytes per row
    // pass and 4 fail.
    if (b.bitsPerPixel == 0 || static_cast<qint64>(b.bytesPerRow) * 8 < rowBits)
        return nullptr;
    const qint64 pixelBytes = static_cast<qint64>(b.bytesPerRow) * b.height;
    qint64 at = static_cast<qint64>(offset) + kRecordHead;
    // The 5 bytes are the colour count and the transparent flag. Testing against the rest of the
    // file first keeps a false size from causing a huge read.
    if (pixelBytes + 5 > size - at)
        return nullptr;
    QByteArray pixels;
    QByteArray tail;
    if (!readExact(file, pixelBytes, pixels) || !readExact(file, 5, tail))
        return nullptr;
    at += pixelBytes + 5;
    const uint32_t colourCount = u32At(tail, 0);
    // At 8 bits, 256 colours pass and 257 fail. From 32 bits up a u32 count cannot exceed the
    // limit, and skipping the test also avoids a shift too wide for 64 bits.
    if (b.bitsPerPixel < kMaxPaletteBits && colourCount > (uint64_t{1} << b.bitsPerPixel))
        return nullptr;
    const qint64 colourBytes = static_cast<qint64>(colourCount) * 4;
    QByteArray colours;
    QByteArray trailer;
    if (colourBytes + 4 > size - at || !readExact(file, colourBytes, colours) ||
        !readExact(file, 4, trailer))
        return nullptr;

    icon->pixels.assign(pixels.begin(), pixels.end());
    icon->colours.resize(colourCount);
    for (uint32_t i = 0; i < colourCount; ++i)
        icon->colours[i] = u32At(colours, static_cast<int>(i * 4));
    icon->palette.count = colourCount;
    icon->palette.transparent = static_cast<uint8_t>(tail.at(4));
    // These pointers lead into the icon's own vectors, so they are set after the last resize.
    // Resizing a vector later, or copying the struct, would leave them pointing at the wrong
    // storage.
    icon->palette.colors = icon->colours.data();
    b.bits = icon->pixels.data();
    b.palette = &icon->palette;
    b.reserved = 0;
    return icon;
}

} // namespace iconfile
