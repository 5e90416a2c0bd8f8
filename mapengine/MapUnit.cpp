/*
 * Loads one unit of a map image: it inflates the unit's compressed data into one buffer and builds
 * layer records over it. The records hold pointers into that buffer instead of copies, so they are
 * valid only while m_data lives. The two attach methods differ in layout: one reads a single
 * stream holding all layers, the other inflates selected layers one by one. Both free the previous
 * contents first and then parse through ReadMapLayer, whose cursor checks each length against the
 * end of the block before anything is read.
 */
#include "mapengine/MapUnit.h"

#include "mapengine/InflatedBytes.h"
#include "mapengine/MapImageFile.h"

namespace {

// Rounds up to a multiple of four: 5 gives 8, and 8 stays 8. In 64 bits, a length near the 32-bit
// limit does not wrap.
std::uint64_t padded4(std::uint64_t n)
{
    return (n + 3) & ~std::uint64_t(3);
}

// A bounded cursor over a layer block.
class LayerCursor
{
public:
    // The start must not lie past the end, since the room left is computed as an unsigned
    // difference.
    LayerCursor(const std::uint8_t* data, std::uint64_t at, std::uint64_t end)
        : m_data(data), m_at(at), m_end(end)
    {}

    // Compares with the room left instead of adding n to the position, so a huge n cannot overflow
    // the test.
    bool Has(std::uint64_t n) const { return n <= m_end - m_at; }
    std::uint64_t Remaining() const { return m_end - m_at; }
    std::uint64_t Position() const { return m_at; }

    // The next n bytes, or null when fewer remain; the cursor moves past them.
    const std::uint8_t* Take(std::uint64_t n)
    {
        if (!Has(n))
            return nullptr;
        const std::uint8_t* p = m_data + m_at;
        m_at += n;
        return p;
    }

    // A name field of the stored length (padded to four bytes); null for length 0.
    bool TakeName(std::uint64_t length, const char*& name)
    {
        name = nullptr;
        if (length == 0)
            return true;
        // The padding is consumed together with the name, so a length of 5 moves the cursor by 8
        // and the part entries that follow are read from the right place.
        const std::uint8_t* p = Take(padded4(length));
        name = reinterpret_cast<const char*>(p);
        return p != nullptr;
    }

    // Part entries and points; the parts must be non-negative and add up to the points.
    bool TakeGeometry(std::int32_t points, std::int32_t partCount, const std::int32_t*& parts,
                      const MAP_POINT*& pts)
    {
        if (points < 0 || partCount < 0)
            return false;
        const std::uint8_t* p = Take(4 * std::uint64_t(partCount));
        if (!p)
            return false;
        parts = reinterpret_cast<const std::int32_t*>(p);
        // The sum is 64-bit, so many large part counts cannot wrap round to the expected total.
        // Parts of 2 and 3 fit an object of 5 points; without parts, only 0 points passes.
        std::int64_t sum = 0;
        for (std::int32_t i = 0; i < partCount; ++i) {
            if (parts[i] < 0)
                return false;
            sum += parts[i];
        }
        if (sum != points)
            return false;
        const std::uint8_t* q = Take(8 * std::uint64_t(points));
        pts = reinterpret_cast<const MAP_POINT*>(q);
        return q != nullptr;
    }

private:
    const std::uint8_t* m_data;
    std::uint64_t m_at;
    std::uint64_t m_end;
};

bool readBackground(LayerCursor& c, BACKGROUNDMAPOBJINFO& o)
{
    const std::uint8_t* head = c.Take(sizeof(BACKGROUNDOBJHEAD));
    const std::uint8_t* k = c.Take(4);
    // A failed Take leaves the cursor in place, so the second one may still succeed on the wrong
    // bytes; both pointers are checked before either is read.
    if (!head || !k)
        return false;
    o.head = reinterpret_cast<const BACKGROUNDOBJHEAD*>(head);
    o.extraCount = ReadI32(k);
    o.extra = nullptr;
    // A count of zero or less consumes nothing and leaves extra null; otherwise each entry takes 8
    // bytes.
    if (o.extraCount > 0) {
        o.extra = c.Take(8 * std::uint64_t(o.extraCount));
        if (!o.extra)
            return false;
    }
    return c.TakeName(o.head->nameLength, o.name) &&
           c.TakeGeometry(o.head->pointCount, o.head->partCount, o.parts, o.points);
}

bool readRoad(LayerCursor& c, ROADMAPOBJINFO& o)
{
    const std::uint8_t* head = c.Take(sizeof(ROADOBJHEAD));
    if (!head)
        return false;
    o.head = reinterpret_cast<const ROADOBJHEAD*>(head);
    return c.TakeName(o.head->nameLength, o.name) &&
           c.TakeGeometry(o.head->pointCount, o.head->partCount, o.parts, o.points);
}

// Serves the kinds that have no part entries or points, just a head and a name.
template <typename Head, typename Info>
bool readPoint(LayerCursor& c, Info& o)
{
    const std::uint8_t* head = c.Take(sizeof(Head));
    if (!head)
        return false;
    o.head = reinterpret_cast<const Head*>(head);
    return c.TakeName(o.head->nameLength, o.name);
}

// Smallest size an object of the kind can have, to bound the count before reserving.
std::uint64_t smallestObject(int kind)
{
    switch (kind) {
    case kLayerBackground:
    case kLayerContour:
        // The added 4 bytes are the extra count that readBackground takes after the head.
        return sizeof(BACKGROUNDOBJHEAD) + 4;
    case kLayerRoad:
        return sizeof(ROADOBJHEAD);
    case kLayerPOI:
        return sizeof(POIOBJHEAD);
    default:
        return sizeof(DEMPTOBJHEAD);
    }
}

// Each object starts where the previous one ended, so the first failure stops the whole layer. The
// count must already be checked, as a negative one would become an enormous size here.
template <typename Info, typename Reader>
bool readAll(LayerCursor& c, std::int32_t count, std::vector<Info>& out, Reader read)
{
    out.resize(static_cast<std::size_t>(count));
    for (Info& o : out)
        if (!read(c, o))
            return false;
    return true;
}

} // namespace

int MapObjectNameLength(const char* name, int storedLength)
{
    if (!name)
        return 0;
    // The stored length can include padding zeros, and a name may fill it with no terminator, so
    // both limits are needed: "AB" stored in 4 bytes gives 2.
    int n = 0;
    while (n < storedLength && name[n] != '\0')
        ++n;
    return n;
}

bool ReadMapLayer(const std::uint8_t* data, std::uint64_t& begin, std::uint64_t end, LAYER& out)
{
    LayerCursor c(data, begin, end);
    const std::uint8_t* header = c.Take(kLayerHeaderSize);
    if (!header)
        return false;
    out.header = reinterpret_cast<const LAYERHEADER*>(header);
    const std::int32_t count = out.header->objectCount;
    const int kind = out.header->kind;
    // The kind is checked before smallestObject and the switch, whose default branches would take
    // an unknown kind for an elevation point. Dividing the remaining bytes bounds the count before
    // memory is reserved: with 100 bytes left and a smallest object of 24, at most 4 objects pass.
    if (count < 0 || kind < kLayerBackground || kind > kLayerContour ||
        std::uint64_t(count) > c.Remaining() / smallestObject(kind))
        return false;
    bool ok = false;
    switch (kind) {
    case kLayerBackground:
    case kLayerContour:
        ok = readAll(c, count, out.backgrounds, readBackground);
        break;
    case kLayerRoad:
        ok = readAll(c, count, out.roads, readRoad);
        break;
    case kLayerPOI:
        ok = readAll(c, count, out.pois, readPoint<POIOBJHEAD, POIMAPOBJINFO>);
        break;
    default:
        ok = readAll(c, count, out.demPoints, readPoint<DEMPTOBJHEAD, DEMPTMAPOBJINFO>);
        break;
    }
    // The caller's position moves only on success; after a failure, out may be partly filled and
    // should be dropped.
    if (ok)
        begin = c.Position();
    return ok;
}

const LAYER* CMapUnit::GetLayer(int i) const
{
    if (i < 0 || i >= GetLayerCount())
        return nullptr;
    return &m_layers[static_cast<std::size_t>(i)];
}

void CMapUnit::DoFreeMemory()
{
    // The layers point into m_data, so they go before the buffer does.
    m_layers.clear();
    m_data.reset();
    m_loadKind = 0;
}

bool CMapUnit::ReadLayers(std::uint64_t layerCount, std::uint64_t dataSize)
{
    const auto* data = reinterpret_cast<const std::uint8_t*>(m_data.get());
    // Layers lie back to back with no table of offsets, so the cursor left by one layer is the
    // start of the next.
    std::uint64_t cursor = 0;
    m_layers.resize(layerCount);
    for (LAYER& layer : m_layers)
        if (!ReadMapLayer(data, cursor, dataSize, layer))
            return false;
    return true;
}

// Head: unit id, decompressed size, compressed size, layer count; then the zlib stream.
long CMapUnit::AttatchFromImage(const CMapImageFile& file, std::uint64_t position)
{
    DoFreeMemory();
    const std::uint8_t* head = file.Bytes(position, kUnitHeadSize);
    if (!head)
        return 0;
    m_id = ReadU32(head);
    const std::uint64_t size = ReadU32(head + 4);
    m_compressedSize = ReadU32(head + 8);
    const std::uint64_t layerCount = ReadU32(head + 12);
    // An empty unit counts as opened and returns 1 with no layers, while m_loadKind stays 0.
    if (size == 0 || layerCount == 0) {
        m_size = 0;
        m_opened = 1;
        return 1;
    }
    const std::uint8_t* packed = file.Bytes(position + kUnitHeadSize, m_compressedSize);
    // Each layer needs at least a header, which bounds the layer count before anything is inflated
    // or resized.
    if (!packed || layerCount > size / kLayerHeaderSize)
        return 0;
    InflatedBytes data(1); // one zero byte after the data
    if (!data.Append(packed, m_compressedSize, size))
        return 0;
    m_data = data.Take();
    if (!ReadLayers(layerCount, size)) {
        DoFreeMemory();
        return 0;
    }
    m_size = size;
    m_loadKind = 1;
    m_opened = 1;
    return 1;
}

// A unit whose entries claim more than their blocks can inflate to, or blocks beyond the end of
// the image, is damaged whatever the selection: it is refused before any room is taken.
bool CMapUnit::EntriesFitTheImage(const CMapImageFile& file, std::uint64_t dataBase,
                                  const std::uint8_t* entries, std::int32_t count)
{
    for (std::int32_t i = 0; i < count; ++i) {
        const std::uint8_t* e = entries + kLayerEntrySize * i;
        const std::uint64_t offset = ReadU32(e + 4);
        const std::uint64_t size = ReadU32(e + 12);
        const std::uint64_t compressed = ReadU32(e + 16);
        if (!InflatedSizeAllowed(compressed, size) || !file.Bytes(dataBase + offset, compressed))
            return false;
    }
    return true;
}

// Layer entry: layer number, offset from the layer data base, 4 unread, decompressed size,
// compressed size. The selected layers are inflated back to back, then their records are read;
// the first layer that fails names itself in the damaged layers.
long CMapUnit::AttatchFromImage(const CMapImageFile& file, std::uint64_t position,
                                const std::uint32_t* selection)
{
    DoFreeMemory();
    m_damagedLayers = 0;
    // A unit of this layout is identified by its position in the image.
    m_id = position;
    const std::uint8_t* countField = file.Bytes(position, 4);
    // A missing count field becomes -1 and so takes the same path as a count out of range: entries
    // stays null and the test below returns before dataBase is used.
    const std::int32_t count = countField ? ReadI32(countField) : -1;
    const std::uint8_t* entries = count >= 0 && count <= kMaxV2UnitLayers
                                      ? file.Bytes(position + 4, kLayerEntrySize * count)
                                      : nullptr;
    const std::uint64_t dataBase = position + 4 + kLayerEntrySize * std::uint64_t(count);
    if (!entries || !EntriesFitTheImage(file, dataBase, entries, count)) {
        m_damagedLayers = kEveryLayer;
        return 0;
    }
    std::vector<const std::uint8_t*> selected;
    std::uint64_t sum = 0, room = 0, selectedLayers = 0;
    for (std::int32_t i = 0; i < count; ++i) {
        const std::uint8_t* e = entries + kLayerEntrySize * i;
        const std::uint64_t bit = LayerBit(ReadI32(e));
        if (!(bit & SelectionBits(selection)))
            continue;
        const std::uint64_t size = ReadU32(e + 12);
        // Two totals are kept: sum is the real size reported in m_size, room includes the padding
        // and is held against the limit. Layers of 5 and 8 bytes give 13 and 16.
        sum += size;
        room += padded4(size);
        selectedLayers |= bit;
        selected.push_back(e);
    }
    // Returns 0 with m_damagedLayers still 0, which tells a selection with nothing to load from a
    // damaged unit.
    if (selected.empty() || sum == 0)
        return 0;
    if (room > kMaxInflatedBlock) {
        m_damagedLayers = selectedLayers;
        return 0;
    }
    InflatedBytes data(4); // four zero bytes after the layers
    std::vector<std::uint64_t> starts;
    for (const std::uint8_t* e : selected) {
        const std::uint64_t compressed = ReadU32(e + 16);
        // The start is noted before the layer is appended, and as an offset, because the finished
        // buffer is taken only after the last one.
        starts.push_back(data.NextStart());
        if (!data.Append(file.Bytes(dataBase + ReadU32(e + 4), compressed), compressed,
                         ReadU32(e + 12))) {
            m_damagedLayers = LayerBit(ReadI32(e));
            return 0;
        }
    }
    m_data = data.Take();
    // Reads from m_data, which must therefore be set first. On failure the layers already added
    // are dropped, but m_damagedLayers keeps the layer that failed.
    if (!ReadLayersV2(selected, starts)) {
        DoFreeMemory();
        return 0;
    }
    m_size = sum;
    m_loadKind = 2;
    m_opened = 1;
    m_selection[0] = selection[0];
    m_selection[1] = selection[1];
    return 1;
}

bool CMapUnit::ReadLayersV2(const std::vector<const std::uint8_t*>& entries,
                            const std::vector<std::uint64_t>& starts)
{
    const auto* data = reinterpret_cast<const std::uint8_t*>(m_data.get());
    for (std::size_t i = 0; i < entries.size(); ++i) {
        LAYER layer;
        std::uint64_t begin = starts[i];
        // Each layer is bounded by its own inflated size, so a broken one cannot run on into its
        // neighbour. Kinds above kLayerPOI are refused here, although ReadMapLayer accepts them.
        if (!ReadMapLayer(data, begin, starts[i] + ReadU32(entries[i] + 12), layer) ||
            layer.Kind() > kLayerPOI) {
            m_damagedLayers = LayerBit(ReadI32(entries[i]));
            return false;
        }
        // Moving the record keeps its pointers valid, since they refer to m_data and not to the
        // record itself.
        m_layers.push_back(std::move(layer));
    }
    return true;
}
