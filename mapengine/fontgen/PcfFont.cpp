/*
 * Decodes a PCF font held in memory into glyphs with uniform rows and a lookup table from
 * character code to glyph. The parse reads the table of contents, then metrics, bitmaps, encodings
 * and accelerators in that order, because the bitmaps are sized by the metrics. Table fields are
 * read through Cursor, whose failure flag sticks, so a run of reads needs one check at its end.
 * Bitmap rows are copied out of the file, so glyph() does not need the bytes once the parse is
 * over.
 */
#include "mapengine/fontgen/PcfFont.h"

#include <algorithm>

namespace fontgen {

namespace {

// Table types and format bits of the PCF format.
constexpr uint32_t kAccelerators = 1u << 1;
constexpr uint32_t kMetrics = 1u << 2;
constexpr uint32_t kBitmaps = 1u << 3;
constexpr uint32_t kEncodings = 1u << 5;
constexpr uint32_t kBdfAccelerators = 1u << 8;
constexpr uint32_t kByteMsbFirst = 1u << 2;
constexpr uint32_t kBitMsbFirst = 1u << 3;
constexpr uint32_t kCompressedMetrics = 0x100;
constexpr uint32_t kMaxGlyphs = 1u << 20;

// A bounds-checked reader over one table of the file.
class Cursor
{
public:
    // The end is cut to the file size, so a table that claims more than the file holds fails when
    // its missing part is read. m_ok is computed from m_end and relies on being declared after it.
    Cursor(const std::vector<uint8_t>& bytes, uint64_t begin, uint64_t end)
        : m_bytes(bytes), m_pos(begin), m_end(std::min<uint64_t>(end, bytes.size())),
          m_ok(begin <= m_end)
    {}

    bool ok() const { return m_ok; }
    void setBigEndian(bool big) { m_big = big; }
    uint64_t pos() const { return m_pos; }
    // The end itself is a valid position, from which the next read fails. An earlier failure is
    // not cleared by a good seek.
    bool seek(uint64_t pos)
    {
        if (pos > m_end)
            m_ok = false;
        else
            m_pos = pos;
        return m_ok;
    }

    uint32_t u32LE() { return read(4, false); }
    uint32_t u32() { return read(4, m_big); }
    int32_t i32() { return static_cast<int32_t>(read(4, m_big)); }
    int16_t i16() { return static_cast<int16_t>(read(2, m_big)); }
    uint8_t u8() { return static_cast<uint8_t>(read(1, false)); }

private:
    // After a failure each read gives 0 and does not move, so callers may read several fields
    // before asking ok(). The bytes 01 02 read as 0x0102 when big is set and as 0x0201 otherwise.
    uint32_t read(int n, bool big)
    {
        if (!m_ok || m_end - m_pos < static_cast<uint64_t>(n)) {
            m_ok = false;
            return 0;
        }
        uint32_t v = 0;
        for (int i = 0; i < n; ++i) {
            const uint32_t b = m_bytes[m_pos + i];
            v |= big ? b << (8 * (n - 1 - i)) : b << (8 * i);
        }
        m_pos += n;
        return v;
    }

    const std::vector<uint8_t>& m_bytes;
    uint64_t m_pos;
    uint64_t m_end;
    bool m_ok;
    bool m_big = false;
};

// The format word is little-endian in each table; its byte-order bit then sets how the rest of the
// table is read. The end is added in 64 bits, since offset + size could wrap in 32.
Cursor TableCursor(const std::vector<uint8_t>& bytes, uint32_t offset, uint32_t size,
                   uint32_t& format)
{
    Cursor c(bytes, offset, static_cast<uint64_t>(offset) + size);
    format = c.u32LE();
    c.setBigEndian((format & kByteMsbFirst) != 0);
    return c;
}

// Swaps the nibbles, then the pairs, then neighbouring bits: 0x01 becomes 0x10, 0x40 and at last
// 0x80.
uint8_t ReverseBits(uint8_t b)
{
    b = static_cast<uint8_t>((b & 0xF0) >> 4 | (b & 0x0F) << 4);
    b = static_cast<uint8_t>((b & 0xCC) >> 2 | (b & 0x33) << 2);
    return static_cast<uint8_t>((b & 0xAA) >> 1 | (b & 0x55) << 1);
}

} // namespace

bool PcfGlyph::pixel(int col, int row) const
{
    // The column limit is the stored row, not the ink width, so columns past the right bearing
    // within the last byte return its padding bits.
    if (col < 0 || row < 0 || col >= rowBytes * 8 || row >= ascent + descent)
        return false;
    return (rows[static_cast<size_t>(row) * rowBytes + col / 8] >> (7 - col % 8)) & 1;
}

// Keeps a pointer to bytes for the readers it calls, so the vector must stay alive and unchanged
// until it returns. Use glyph() only after a true result.
bool PcfFont::parse(const std::vector<uint8_t>& bytes, std::string& error)
{
    m_bytes = &bytes;
    m_glyphs.clear();
    m_glyphIndex.clear();
    Cursor head(bytes, 0, bytes.size());
    if (head.u32LE() != 0x70636601u) {
        error = "not a PCF font";
        return false;
    }
    const uint32_t count = head.u32LE();
    // The limit stops a damaged count before the table list grows by it.
    if (!head.ok() || count > 64) {
        error = "bad table count";
        return false;
    }
    std::vector<Table> tables;
    for (uint32_t i = 0; i < count; ++i)
        tables.push_back({head.u32LE(), head.u32LE(), head.u32LE(), head.u32LE()});
    if (!head.ok()) {
        error = "truncated table of contents";
        return false;
    }
    // The first table of a type wins when the file lists several.
    auto find = [&](uint32_t type) -> const Table* {
        for (const Table& t : tables) {
            if (t.type == type)
                return &t;
        }
        return nullptr;
    };
    const Table* metrics = find(kMetrics);
    const Table* bitmaps = find(kBitmaps);
    const Table* encodings = find(kEncodings);
    // The BDF accelerators are preferred when both kinds are present.
    const Table* accel = find(kBdfAccelerators) ? find(kBdfAccelerators) : find(kAccelerators);
    if (!metrics || !bitmaps || !encodings || !accel) {
        error = "missing metrics, bitmaps, encodings or accelerators";
        return false;
    }
    // The chain stops at the first failure, which leaves its text in error. readBitmaps needs the
    // glyph count and sizes that readMetrics stores.
    return readMetrics(*metrics, error) && readBitmaps(*bitmaps, error) &&
           readEncodings(*encodings, error) && readAccelerators(*accel, error);
}

bool PcfFont::readMetrics(const Table& t, std::string& error)
{
    uint32_t format = 0;
    Cursor c = TableCursor(*m_bytes, t.offset, t.size, format);
    const bool compressed = (format & kCompressedMetrics) != 0;
    // The compressed form has a 16-bit count; the cast keeps 40000 from turning into -25536.
    const uint32_t count = compressed ? static_cast<uint16_t>(c.i16()) : c.u32();
    if (!c.ok() || count > kMaxGlyphs) {
        error = "bad metrics count";
        return false;
    }
    m_glyphs.assign(count, PcfGlyph{});
    for (PcfGlyph& g : m_glyphs) {
        if (compressed) {
            // Compressed metrics are bytes biased by 0x80, so 0x7E means -2.
            g.leftBearing = c.u8() - 0x80;
            g.rightBearing = c.u8() - 0x80;
            g.width = c.u8() - 0x80;
            g.ascent = c.u8() - 0x80;
            g.descent = c.u8() - 0x80;
        } else {
            g.leftBearing = c.i16();
            g.rightBearing = c.i16();
            g.width = c.i16();
            g.ascent = c.i16();
            g.descent = c.i16();
            // Read only to move on to the next entry.
            c.i16(); // attributes
        }
        // Width and height may be zero but not negative, and stay within 256, which readBitmaps
        // relies on when it computes strides and allocates rows.
        if (g.ascent + g.descent < 0 || g.ascent + g.descent > 256 ||
            g.rightBearing - g.leftBearing < 0 || g.rightBearing - g.leftBearing > 256) {
            error = "glyph metrics out of range";
            return false;
        }
    }
    if (!c.ok())
        error = "truncated metrics";
    return c.ok();
}

bool PcfFont::readBitmaps(const Table& t, std::string& error)
{
    uint32_t format = 0;
    Cursor c = TableCursor(*m_bytes, t.offset, t.size, format);
    const uint32_t count = c.u32();
    // Offsets and metrics are matched by position, so the counts must agree. This also bounds the
    // offsets vector, as the metrics count is already limited.
    if (!c.ok() || count != m_glyphs.size()) {
        error = "bitmap count differs from metrics count";
        return false;
    }
    std::vector<uint32_t> offsets(count);
    for (uint32_t& o : offsets)
        o = c.u32();
    uint32_t sizes[4];
    for (uint32_t& s : sizes)
        s = c.u32();
    // The table gives its data size for each of four row paddings; the low two format bits choose
    // the one in use, 1, 2, 4 or 8 bytes.
    const uint32_t padIndex = format & 3;
    const uint64_t dataStart = c.pos();
    const uint64_t dataSize = sizes[padIndex];
    // Pixel data is read straight from m_bytes below, without Cursor's checks, so its extent must
    // fit both the table and the file.
    if (!c.ok() || dataStart + dataSize > static_cast<uint64_t>(t.offset) + t.size ||
        dataStart + dataSize > m_bytes->size()) {
        error = "truncated bitmaps";
        return false;
    }
    const int pad = 1 << padIndex;
    const bool msbBit = (format & kBitMsbFirst) != 0;
    for (uint32_t i = 0; i < count; ++i) {
        PcfGlyph& g = m_glyphs[i];
        const int widthPixels = g.rightBearing - g.leftBearing;
        const int height = g.ascent + g.descent;
        // File rows are padded, stored rows are not: 12 pixels with a padding of 4 give rowBytes 2
        // and stride 4, and the last two bytes of each row are skipped.
        const int stride = ((widthPixels + 7) / 8 + pad - 1) / pad * pad;
        g.rowBytes = (widthPixels + 7) / 8;
        const uint64_t need = static_cast<uint64_t>(stride) * height;
        // The first test keeps the unsigned subtraction in the second from wrapping.
        if (offsets[i] > dataSize || need > dataSize - offsets[i]) {
            error = "glyph bitmap outside the table";
            return false;
        }
        g.rows.assign(static_cast<size_t>(g.rowBytes) * height, 0);
        for (int r = 0; r < height; ++r) {
            for (int b = 0; b < g.rowBytes; ++b) {
                const uint8_t byte =
                    (*m_bytes)[dataStart + offsets[i] + static_cast<uint64_t>(r) * stride + b];
                // Bits are brought to the leftmost-pixel-in-bit-7 order that pixel() expects.
                g.rows[static_cast<size_t>(r) * g.rowBytes + b] = msbBit ? byte : ReverseBits(byte);
            }
        }
    }
    return true;
}

bool PcfFont::readEncodings(const Table& t, std::string& error)
{
    uint32_t format = 0;
    Cursor c = TableCursor(*m_bytes, t.offset, t.size, format);
    m_minByte2 = c.i16();
    m_maxByte2 = c.i16();
    m_minByte1 = c.i16();
    m_maxByte1 = c.i16();
    c.i16(); // default character
    if (!c.ok() || m_minByte2 < 0 || m_maxByte2 > 255 || m_minByte1 < 0 || m_maxByte1 > 255 ||
        m_minByte2 > m_maxByte2 || m_minByte1 > m_maxByte1) {
        error = "bad encoding ranges";
        return false;
    }
    // Both ranges lie within 0..255, so the table has at most 65536 entries, one row of second
    // bytes for each first byte.
    const size_t n =
        static_cast<size_t>(m_maxByte2 - m_minByte2 + 1) * (m_maxByte1 - m_minByte1 + 1);
    m_glyphIndex.resize(n);
    // The cast keeps the no-glyph mark as 0xFFFF, the value glyph() compares with.
    for (uint16_t& v : m_glyphIndex)
        v = static_cast<uint16_t>(c.i16());
    if (!c.ok())
        error = "truncated encodings";
    return c.ok();
}

bool PcfFont::readAccelerators(const Table& t, std::string& error)
{
    uint32_t format = 0;
    Cursor c = TableCursor(*m_bytes, t.offset, t.size, format);
    c.seek(c.pos() + 8); // eight flag bytes
    m_fontAscent = c.i32();
    m_fontDescent = c.i32();
    if (!c.ok())
        error = "truncated accelerators";
    return c.ok();
}

const PcfGlyph* PcfFont::glyph(uint32_t code) const
{
    const int byte1 = static_cast<int>(code >> 8);
    const int byte2 = static_cast<int>(code & 0xFF);
    if (code > 0xFFFF || byte1 < m_minByte1 || byte1 > m_maxByte1 || byte2 < m_minByte2 ||
        byte2 > m_maxByte2)
        return nullptr;
    // With both ranges 0..255, code 0x4E2D is row 0x4E, column 0x2D, entry 78 * 256 + 45 = 20013.
    const size_t at = static_cast<size_t>(byte1 - m_minByte1) * (m_maxByte2 - m_minByte2 + 1) +
                      (byte2 - m_minByte2);
    const uint16_t index = m_glyphIndex[at];
    // readEncodings does not compare entries with the glyph count, so that is done here. The
    // returned pointer leads into m_glyphs and ends with the next parse or the font.
    if (index == 0xFFFF || index >= m_glyphs.size())
        return nullptr;
    return &m_glyphs[index];
}

} // namespace fontgen
