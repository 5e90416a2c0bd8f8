/*
 * Decodes a complete library image in memory, returning at the first broken rule with error set
 * and whatever was read up to then. The checks follow the file's order: header, block index,
 * feature index, then the records, because each part supplies the offsets for the next. Values at
 * fixed offsets are read through wordAt, while a record's variable part is walked with a Cursor.
 * Numbers are stored least significant byte first.
 */
#include "V3Decoder.h"

#include <cstring>

namespace featurelibtest {

// Works from the lowest bit up with the reflected polynomial 0x8408, starts from 0xFFFF and
// inverts the result, so empty data gives 0.
uint16_t bitwiseCrc16(const QByteArray& data)
{
    uint16_t crc = 0xFFFF;
    for (const char c : data) {
        crc ^= static_cast<uint8_t>(c);
        for (int bit = 0; bit < 8; ++bit)
            crc = (crc & 1) ? static_cast<uint16_t>((crc >> 1) ^ 0x8408) : crc >> 1;
    }
    return static_cast<uint16_t>(~crc);
}

namespace {

// A read past the end sets failed and returns zero or an empty value. Nothing clears the flag, so
// a caller can read several values and test it once at the end.
struct Cursor
{
    QByteArray data;
    qsizetype at = 0;
    bool failed = false;

    uint32_t u32()
    {
        if (at + 4 > data.size()) {
            failed = true;
            return 0;
        }
        uint32_t value = 0;
        // Goes from the last byte to the first: the bytes 01 02 00 00 give 0x0201.
        for (int i = 3; i >= 0; --i)
            value = (value << 8) | static_cast<uint8_t>(data[at + i]);
        at += 4;
        return value;
    }
    double f64()
    {
        // The low word comes first in the file. Separate statements fix the order of the two
        // reads, which a single expression would leave open.
        const uint64_t low = u32();
        const uint64_t high = u32();
        const uint64_t bits = low | (high << 32);
        double value = 0;
        std::memcpy(&value, &bits, 8);
        return value;
    }
    std::string string()
    {
        const uint32_t length = u32();
        // A failed length read returns 0, which would pass for a valid empty string, so failed is
        // tested as well.
        if (failed || at + length > data.size()) {
            failed = true;
            return {};
        }
        std::string text(data.constData() + at, length);
        at += length;
        return text;
    }
};

// An offset past the end gives 0, the same as a stored zero; the caller cannot tell them apart.
uint32_t wordAt(const QByteArray& data, qsizetype at)
{
    Cursor cursor{data, at};
    return cursor.u32();
}

// A field with no zero byte uses its full width as text.
std::string fixedText(const QByteArray& field)
{
    const qsizetype zero = field.indexOf('\0');
    return (zero < 0 ? field : field.left(zero)).toStdString();
}

// The kind decides which fields follow the title; a kind outside 11 to 14 has none. An attribute
// cut short is still appended, so the result counts only if in.failed is false.
std::vector<V3Attribute> attributeList(Cursor& in)
{
    std::vector<V3Attribute> list;
    const uint32_t count = in.u32();
    // Testing failed stops a damaged count from looping up to four billion times.
    for (uint32_t i = 0; i < count && !in.failed; ++i) {
        V3Attribute a;
        a.kind = in.u32();
        a.title = in.string();
        if (a.kind == 11) {
            a.precision = static_cast<int32_t>(in.u32());
            a.minimum = in.f64();
            a.maximum = in.f64();
            a.defaultValue = in.f64();
        } else if (a.kind == 12) {
            a.maxLength = static_cast<int32_t>(in.u32());
            a.defaultText = in.string();
        } else if (a.kind == 13) {
            const uint32_t items = in.u32();
            for (uint32_t j = 0; j < items && !in.failed; ++j)
                a.items.push_back(in.string());
        } else if (a.kind == 14) {
            // The nested list starts with its own count and continues on the same cursor.
            a.members = attributeList(in);
        }
        list.push_back(a);
    }
    return list;
}

bool crcWordMatches(const QByteArray& file, qsizetype wordAtOffset, qsizetype from,
                    qsizetype length)
{
    // The stored word has 32 bits and the CRC 16, so the upper half must be zero to match.
    return wordAt(file, wordAtOffset) == bitwiseCrc16(file.mid(from, length));
}

} // namespace

V3File decodeV3(const QByteArray& file)
{
    V3File out;
    QByteArray magic("Dravonelk FeatureLib H3.0");
    // 25 characters of text and 7 zeros make the 32 bytes compared below.
    magic.append(QByteArray(7, '\0'));
    // 292 is the index start 284 plus its CRC word and count word, the size of a file without
    // features. In these returns the comma sets error first and then yields out.
    if (file.size() < 292)
        return out.error = "shorter than header, block index and empty feature index", out;
    if (file.left(32) != magic)
        return out.error = "magic", out;
    if (!crcWordMatches(file, 252, 0, 252))
        return out.error = "header CRC", out;
    if (file.mid(84, 168) != QByteArray(168, '\0'))
        return out.error = "header reserved bytes not zero", out;
    out.uuid = file.mid(32, 16);
    out.name = fixedText(file.mid(48, 32));
    out.blockCount = wordAt(file, 80);
    if (out.blockCount != 2)
        return out.error = "block count", out;
    // The CRC word at 256 covers two 12-byte entries from 260 up to 284, each holding a number, a
    // start and a length.
    if (!crcWordMatches(file, 256, 260, 24))
        return out.error = "block index CRC", out;
    for (int b = 0; b < 2; ++b)
        for (int f = 0; f < 3; ++f)
            out.blocks[b][f] = wordAt(file, 260 + 12 * b + 4 * f);

    const uint32_t count = wordAt(file, 288);
    // A CRC word, the count, and 72 bytes per feature: two features give 8 + 144 = 152, so the
    // records start at 284 + 152 = 436.
    const uint32_t indexLength = 8 + 72 * count;
    if (out.blocks[0][0] != 1 || out.blocks[0][1] != 284 || out.blocks[0][2] != indexLength)
        return out.error = "feature index block entry", out;
    if (out.blocks[1][0] != 2 || out.blocks[1][1] != 284 + indexLength)
        return out.error = "records block entry", out;
    if (!crcWordMatches(file, 284, 288, 4 + 72 * qsizetype(count)))
        return out.error = "feature index CRC", out;

    const qsizetype records = 284 + indexLength;
    uint32_t expectedPosition = 0;
    for (uint32_t i = 0; i < count; ++i) {
        const qsizetype entry = 292 + 72 * qsizetype(i);
        V3Feature f;
        f.title = fixedText(file.mid(entry, 60));
        f.kind = wordAt(file, entry + 60);
        f.position = wordAt(file, entry + 64);
        f.length = wordAt(file, entry + 68);
        // Positions count from the start of the records, with no gap allowed: lengths 100 and 40
        // require positions 0 and 100 and end at 140.
        if (f.position != expectedPosition)
            return out.error = "record " + std::to_string(i) + " not contiguous", out;
        expectedPosition += f.length;
        const qsizetype start = records + f.position;
        if (start + f.length > file.size())
            return out.error = "record " + std::to_string(i) + " past the end", out;
        // A record opens with its own CRC word, which covers the bytes after it.
        if (!crcWordMatches(file, start, start + 4, f.length - 4))
            return out.error = "record " + std::to_string(i) + " CRC", out;
        const int styleBytes = f.kind == 1   ? 4
                               : f.kind == 2 ? 12
                               : f.kind == 3 ? 20
                               : f.kind == 4 ? 28
                                             : 0;
        // The cursor gets a copy of just this record and starts behind the CRC word, so a bad
        // length inside it cannot read into the next record.
        Cursor in{file.mid(start, f.length), 4};
        for (int w = 0; w < styleBytes / 4; ++w)
            f.styleWords.push_back(in.u32());
        if (in.u32() != 1)
            return out.error = "record " + std::to_string(i) + " marker", out;
        f.attributes = attributeList(in);
        // failed catches a list that needs more bytes than the record has; the position test
        // catches bytes left over.
        if (in.failed || in.at != in.data.size())
            return out.error = "record " + std::to_string(i) + " attribute list length", out;
        out.features.push_back(f);
    }
    // After the loop expectedPosition is the sum of the record lengths.
    if (out.blocks[1][2] != expectedPosition)
        return out.error = "records block length", out;
    if (file.size() != records + expectedPosition)
        return out.error = "file size", out;
    return out;
}

} // namespace featurelibtest
