/*
 * Lays a map description out as one binary image and a manifest of where things went. Units are
 * planned, encoded and compressed before the first byte is written, because the index needs their
 * sizes; headers are then reserved, the index, directory and unit records appended, and the
 * reserved fields patched. Version 1 indexes each level with four quad-tree catalogs, version 2
 * with a partition tree whose leaves own compressed R-trees. Problems surface as a thrown Failure,
 * which writeMapImage turns into a reason and an empty result.
 */
#include "tools/mapwriter/MapImageWriter.h"

#include "tools/mapwriter/ByteSink.h"

#include <zlib.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <utility>

namespace mapwriter {

namespace {

constexpr int kImageHeaderSize = 60;
constexpr int kIndexHeaderSize = 64;
// Six four-byte fields, exactly what writeLevelRecord produces; a mismatch would make one patched
// record run into the next.
constexpr int kLevelRecordSize = 24;
// Must equal the bytes writePartition emits per node (16 + 4 + 16 + 8), because R-tree positions
// are computed from it before any node is written.
constexpr int kPartitionNodeSize = 44;
constexpr std::uint32_t kMaxCompressedBlock = 524288;
// Unit ids count up from 1, so inner nodes start far above them to keep the two ranges apart in
// one catalog.
constexpr std::uint32_t kFirstInnerCatalogId = 0x40000000;
constexpr std::size_t kUnitsPerPartitionLeaf = 5;
// Tied to the four branch slots of writeRNode: a larger fan-out would lose branches on writing.
constexpr int kRTreeFanOut = 4;

struct Failure
{
    // Thrown from any depth of the planning and writing code and caught only in writeMapImage.
    QString why;
};

QByteArray deflate(const QByteArray& raw)
{
    // In: the room available, sized for the worst case. Out: the bytes really used, to which the
    // buffer is cut below.
    uLongf size = compressBound(static_cast<uLong>(raw.size()));
    QByteArray out(static_cast<qsizetype>(size), '\0');
    const int rc = compress2(reinterpret_cast<Bytef*>(out.data()), &size,
                             reinterpret_cast<const Bytef*>(raw.constData()),
                             static_cast<uLong>(raw.size()), Z_BEST_COMPRESSION);
    if (rc != Z_OK)
        throw Failure{"zlib could not compress a block"};
    // The limit applies to the compressed size, which is known only after the work is done.
    // Smaller cells put fewer objects in a unit and so shrink its blocks.
    if (size > kMaxCompressedBlock)
        throw Failure{"a compressed block exceeds 524288 bytes; use smaller units"};
    out.resize(static_cast<qsizetype>(size));
    return out;
}

void writeRect(ByteSink& s, const Rect& r)
{
    s.i32(r.left);
    s.i32(r.top);
    s.i32(r.right);
    s.i32(r.bottom);
}

// Name field: the GB2312 bytes and a closing zero, padded to four bytes. Returns its length.
int nameLength(const MapObject& o, int limit)
{
    if (o.name.isEmpty())
        return 0;
    // Counts the closing zero but not the padding: a name of 6 bytes has length 7 and takes 8
    // bytes in the file. A limit of 255 therefore allows 254 bytes of text.
    const int length = static_cast<int>(o.name.size()) + 1;
    if (length > limit)
        throw Failure{"a name is longer than its length field allows"};
    return length;
}

void writeName(ByteSink& s, const MapObject& o)
{
    // An unnamed object has length 0 and gets no closing zero either, in step with nameLength.
    if (o.name.isEmpty())
        return;
    s.bytes(o.name);
    s.u8(0);
    // Pads by the size of the whole sink, which works because layer and object heads are multiples
    // of four bytes long, so each name starts aligned.
    s.pad4();
}

void writePartsAndPoints(ByteSink& s, const MapObject& o)
{
    // All part sizes come before the first point. They add up to the N in the object's head, so a
    // reader can split the single run of points.
    for (const auto& part : o.parts)
        s.i32(static_cast<std::int32_t>(part.size()));
    for (const auto& part : o.parts)
        for (const Point& p : part) {
            s.i32(p.x);
            s.i32(p.y);
        }
}

// Background and contour: 40-byte head (N, M, bounds, 4 unused, class, geometry, name length,
// width, line colour, fill colour, 2 unused), extra count K, K x 8 extra bytes, name, parts,
// points.
void writeBackground(ByteSink& s, const MapObject& o)
{
    const int length = nameLength(o, 255);
    s.i32(o.pointCount());
    s.i32(static_cast<std::int32_t>(o.parts.size()));
    writeRect(s, o.bounds());
    s.zeros(4);
    s.u16(o.classCode);
    s.u8(o.geometry);
    s.u8(static_cast<std::uint8_t>(length));
    s.u16(o.lineWidth);
    s.u16(o.lineColour);
    s.u16(o.fillColour);
    s.zeros(2);
    // The count is written even when it is zero; only the entries after it are optional.
    s.i32(o.extraCount);
    if (o.extraCount > 0)
        s.zeros(8 * o.extraCount);
    writeName(s, o);
    writePartsAndPoints(s, o);
}

// Road: 32-byte head (N, M, bounds, 4 unused, class, second attribute, 1 unused, name length),
// name, parts, points.
void writeRoad(ByteSink& s, const MapObject& o)
{
    const int length = nameLength(o, 255);
    s.i32(o.pointCount());
    s.i32(static_cast<std::int32_t>(o.parts.size()));
    writeRect(s, o.bounds());
    s.zeros(4);
    // The class has one byte here, so only the low byte of classCode reaches the image.
    s.u8(static_cast<std::uint8_t>(o.classCode));
    s.u8(o.roadAttribute);
    s.u8(0);
    s.u8(static_cast<std::uint8_t>(length));
    writeName(s, o);
    writePartsAndPoints(s, o);
}

// POI: 4 unused, position, code, name length (16 bytes), name. DEM point: 4 unused, position,
// 8 unused, code, name length (24 bytes), name.
void writePoint(ByteSink& s, const MapObject& o)
{
    const int length = nameLength(o, 65535);
    // Needs at least one part with one point, which the parser ensures for both point kinds.
    const Point p = o.parts.front().front();
    s.zeros(4);
    s.i32(p.x);
    s.i32(p.y);
    if (o.kind == ObjectKind::DemPoint)
        s.zeros(8);
    s.u16(o.classCode);
    s.u16(static_cast<std::uint16_t>(length));
    writeName(s, o);
}

void writeObject(ByteSink& s, const MapObject& o)
{
    switch (o.kind) {
    case ObjectKind::Background:
    case ObjectKind::Contour:
        writeBackground(s, o);
        break;
    case ObjectKind::Road:
        writeRoad(s, o);
        break;
    case ObjectKind::Poi:
    case ObjectKind::DemPoint:
        writePoint(s, o);
        break;
    }
}

// Layer block: object count, kind (int16), 6 unused bytes, then the objects.
QByteArray layerBlock(const MapDescription& description, ObjectKind kind,
                      const std::vector<int>& objects)
{
    ByteSink s;
    // This 12-byte head keeps the first object aligned to four bytes. Objects follow in the order
    // of the index list.
    s.i32(static_cast<std::int32_t>(objects.size()));
    s.i16(static_cast<std::int16_t>(kind));
    s.zeros(6);
    for (int i : objects)
        writeObject(s, description.objects[static_cast<std::size_t>(i)]);
    return s.data();
}

struct PlannedUnit
{
    // The grid square itself. Splits in buildQuad and buildPartition compare the centres of these
    // squares, not of the bounds.
    Rect cell;
    // The cell widened to cover all of its objects, so the bounds of neighbouring units may
    // overlap. This is the rectangle the indexes store.
    Rect bounds;
    std::vector<int> objects;
    std::uint32_t id = 0; // version 1
    QByteArray record;    // the unit record without its position
    std::uint32_t dataSize = 0;
    // Blocks inside the record: offset from the record start, sizes.
    std::vector<BlockInfo> blocks;
};

// Puts each object whole into the one cell that holds the centre of its bounds; nothing is clipped
// or stored twice within a level. Cells come into being on first use, so an empty square yields no
// unit. The map is ordered by row, then column, so units come out from south to north and, within
// a row, from west to east, which makes their ids repeatable.
std::vector<PlannedUnit> planUnits(const MapDescription& description, const LevelDescription& level)
{
    // Written as a negation so that NaN is refused along with zero and negative sizes.
    if (!(level.cellDegrees > 0))
        throw Failure{"a level's cell size must be positive"};
    std::map<std::pair<long long, long long>, PlannedUnit> cells;
    for (std::size_t i = 0; i < description.objects.size(); ++i) {
        const Rect b = description.objects[i].bounds();
        const double cx = b.centreX() / 8388608.0;
        const double cy = b.centreY() / 8388608.0;
        // With west at 116, a cell of 0.01 and a centre at 116.025 the quotient is about 2.5, so
        // column 2. floor rather than a plain cast keeps centres just outside the west or south
        // edge in cell -1 instead of folding them into cell 0.
        const long long col =
            static_cast<long long>(std::floor((cx - description.west) / level.cellDegrees));
        const long long row =
            static_cast<long long>(std::floor((cy - description.south) / level.cellDegrees));
        PlannedUnit& u = cells[{row, col}];
        // No objects yet means that operator[] has just created the cell, so its square still has
        // to be worked out.
        if (u.objects.empty()) {
            const double w = description.west + double(col) * level.cellDegrees;
            const double s = description.south + double(row) * level.cellDegrees;
            u.cell = {degreesToUnits(w), degreesToUnits(s), degreesToUnits(w + level.cellDegrees),
                      degreesToUnits(s + level.cellDegrees)};
            u.bounds = u.cell;
        }
        u.bounds = u.bounds.united(b);
        u.objects.push_back(static_cast<int>(i));
    }
    std::vector<PlannedUnit> units;
    for (auto& [key, unit] : cells)
        units.push_back(std::move(unit));
    return units;
}

std::vector<int> objectsOfKind(const MapDescription& description, const PlannedUnit& u,
                               ObjectKind kind)
{
    std::vector<int> out;
    // Keeps the input order, which becomes the drawing or reading order within the layer block.
    for (int i : u.objects)
        if (description.objects[static_cast<std::size_t>(i)].kind == kind)
            out.push_back(i);
    return out;
}

// Version-1 unit record: id, decompressed size, compressed size, layer count, zlib stream.
void buildUnitV1(const MapDescription& description, PlannedUnit& u)
{
    QByteArray data;
    std::uint32_t layers = 0;
    // Relies on Contour being the last enumerator: a kind added after it would be left out without
    // notice.
    for (int k = 0; k <= static_cast<int>(ObjectKind::Contour); ++k) {
        const auto kind = static_cast<ObjectKind>(k);
        const std::vector<int> objects = objectsOfKind(description, u, kind);
        if (objects.empty())
            continue;
        data.append(layerBlock(description, kind, objects));
        ++layers;
    }
    // All layers share one stream in version 1, so the compressed size limit applies to the unit
    // as a whole. A planned unit has at least one object, hence the stream is not empty.
    const QByteArray packed = deflate(data);
    ByteSink s;
    s.u32(u.id);
    s.u32(static_cast<std::uint32_t>(data.size()));
    s.u32(static_cast<std::uint32_t>(packed.size()));
    s.u32(layers);
    s.bytes(packed);
    u.record = s.data();
    u.dataSize = static_cast<std::uint32_t>(data.size());
    // The stream starts after the four 32-bit words above, at byte 16 of the record.
    // writeDirectoryAndUnits later adds the record's position.
    u.blocks.push_back({"unit", 16, static_cast<std::uint32_t>(packed.size()), u.dataSize});
}

// Version-2 unit record: layer count n, n entries (number, offset, 4 unused, decompressed size,
// compressed size), then the compressed layers.
void buildUnitV2(const MapDescription& description, PlannedUnit& u)
{
    std::map<std::pair<int, int>, std::vector<int>> groups; // (layer number, kind) -> objects
    for (int i : u.objects) {
        const MapObject& o = description.objects[static_cast<std::size_t>(i)];
        if (o.kind == ObjectKind::DemPoint || o.kind == ObjectKind::Contour)
            throw Failure{"a version-2 unit holds background, road and POI layers only"};
        const int number = o.effectiveLayerNumber();
        if (number > 63)
            throw Failure{"layer numbers run from 0 to 63"};
        // Kinds that share a number stay apart: a road and a POI both on layer 5 become two
        // entries numbered 5, the road first. The map order is also the order of entries and
        // streams.
        groups[{number, static_cast<int>(o.kind)}].push_back(i);
    }
    if (groups.size() > 32)
        throw Failure{"a version-2 unit holds at most 32 layers"};
    ByteSink head;
    ByteSink body;
    head.u32(static_cast<std::uint32_t>(groups.size()));
    // Size of the count and the entry table, five 32-bit words per entry: three layers put the
    // first stream at 4 + 60 = 64.
    const int dataBase = 4 + 20 * static_cast<int>(groups.size());
    for (const auto& [key, objects] : groups) {
        const QByteArray raw =
            layerBlock(description, static_cast<ObjectKind>(key.second), objects);
        const QByteArray packed = deflate(raw);
        head.i32(key.first);
        // Must be taken before the stream is appended. It counts from the end of the entry table,
        // unlike the manifest offset below, which counts from the start of the record.
        head.u32(static_cast<std::uint32_t>(body.size()));
        head.zeros(4);
        head.u32(static_cast<std::uint32_t>(raw.size()));
        head.u32(static_cast<std::uint32_t>(packed.size()));
        u.blocks.push_back({"layer", static_cast<std::uint64_t>(dataBase + body.size()),
                            static_cast<std::uint32_t>(packed.size()),
                            static_cast<std::uint32_t>(raw.size())});
        u.dataSize += static_cast<std::uint32_t>(raw.size());
        body.bytes(packed);
    }
    // Joined last because the table's size and offsets are complete only after all layers are
    // compressed.
    u.record = head.data() + body.data();
}

// ---- version-1 catalogs: quad trees whose leaves are units ----

struct CatalogNode
{
    // A leaf carries its unit's id; other nodes take the next number from the shared inner
    // counter.
    std::uint32_t id = 0;
    Rect rect;
    bool unit = false;
    std::vector<CatalogNode> children; // none or four
};

// Splits a region into quarters until each holds at most one unit. One unit makes a leaf with the
// unit's bounds, none makes an inner node without children, and more make four children, empty
// ones included. Ids are drawn before the descent, so a parent's id is lower than those of the
// inner nodes below it.
CatalogNode buildQuad(const Rect& region, const std::vector<const PlannedUnit*>& units,
                      std::uint32_t& nextInner, int depth)
{
    CatalogNode node;
    if (units.size() == 1) {
        node.id = units.front()->id;
        node.rect = units.front()->bounds;
        node.unit = true;
        return node;
    }
    node.id = nextInner++;
    node.rect = region;
    if (units.empty())
        return node;
    // Each split halves the region, and a 32-bit range is used up after 32 halvings, so units
    // still together this deep cannot be parted by going further.
    if (depth > 40)
        throw Failure{"two units share one cell"};
    const std::int32_t mx = region.centreX();
    const std::int32_t my = region.centreY();
    const Rect quads[4] = {{region.left, region.top, mx, my},
                           {mx, region.top, region.right, my},
                           {region.left, my, mx, region.bottom},
                           {mx, my, region.right, region.bottom}};
    std::vector<const PlannedUnit*> parts[4];
    for (const PlannedUnit* u : units) {
        // Bit 0 means east and bit 1 north, matching the order of quads; a centre exactly on a
        // dividing line goes to the higher side. East and south thus gives 1, east and north 3.
        const int qx = u->cell.centreX() >= mx ? 1 : 0;
        const int qy = u->cell.centreY() >= my ? 2 : 0;
        parts[qx + qy].push_back(u);
    }
    for (int q = 0; q < 4; ++q) {
        node.children.push_back(buildQuad(quads[q], parts[q], nextInner, depth + 1));
        // Unit bounds can reach beyond the quarter they were sorted into, so the node grows to
        // cover its children. As children are finished first, the growth travels up to the root.
        node.rect = node.rect.united(node.children.back().rect);
    }
    return node;
}

// Catalog entry: id, bounds, unit flag, parent id.
void writeCatalogEntry(ByteSink& s, const CatalogNode& n, std::uint32_t parent)
{
    s.u32(n.id);
    writeRect(s, n.rect);
    s.u32(n.unit ? 1 : 0);
    s.u32(parent);
}

// The root's descendants: each child, then (when it has children) its own subtree.
int writeCatalogList(ByteSink& s, const CatalogNode& n)
{
    int count = 0;
    // Depth first, with a parent's entry ahead of its children's. The count leaves out n itself,
    // so the caller adds one for the root.
    for (const CatalogNode& child : n.children) {
        writeCatalogEntry(s, child, n.id);
        ++count;
        count += writeCatalogList(s, child);
    }
    return count;
}

// ---- version-2 index: a partition tree whose leaves own compressed R-trees ----

struct RNode
{
    bool inner = false;
    std::vector<std::pair<Rect, std::uint32_t>> branches; // leaf: unit reference
    std::vector<RNode> children;
};

Rect unionOf(const std::vector<std::pair<Rect, std::uint32_t>>& branches)
{
    // Needs at least one branch; buildRTree does not create nodes without any.
    Rect r = branches.front().first;
    for (const auto& b : branches)
        r = r.united(b.first);
    return r;
}

// Packs the units into leaves of four in the order given, then groups nodes by four until one root
// is left. Five units, the most a partition leaf passes in, give leaves of 4 and 1 and a root with
// two branches: three nodes. The list must not be empty, as there would be no root to return.
RNode buildRTree(const std::vector<std::pair<Rect, std::uint32_t>>& units)
{
    std::vector<RNode> level;
    for (std::size_t i = 0; i < units.size(); i += kRTreeFanOut) {
        RNode leaf;
        for (std::size_t j = i; j < std::min(units.size(), i + kRTreeFanOut); ++j)
            leaf.branches.push_back(units[j]);
        level.push_back(std::move(leaf));
    }
    while (level.size() > 1) {
        std::vector<RNode> up;
        for (std::size_t i = 0; i < level.size(); i += kRTreeFanOut) {
            RNode parent;
            parent.inner = true;
            for (std::size_t j = i; j < std::min(level.size(), i + kRTreeFanOut); ++j) {
                // The union has to be read before the next line moves the node away. Inner
                // branches carry 0 instead of a unit reference.
                parent.branches.push_back({unionOf(level[j].branches), 0});
                parent.children.push_back(std::move(level[j]));
            }
            up.push_back(std::move(parent));
        }
        level = std::move(up);
    }
    return std::move(level.front());
}

// R-tree node: branch count, 4 branches (bounds, child), parent link, inner flag, 2 unused.
void writeRNode(ByteSink& s, const RNode& n)
{
    // A node takes 92 bytes however many branches it has, because unused slots are filled with
    // zeros. Children follow their parent depth first.
    s.i32(static_cast<std::int32_t>(n.branches.size()));
    for (int i = 0; i < 4; ++i) {
        if (i < static_cast<int>(n.branches.size())) {
            writeRect(s, n.branches[static_cast<std::size_t>(i)].first);
            s.u32(n.branches[static_cast<std::size_t>(i)].second);
        } else {
            s.zeros(20);
        }
    }
    s.zeros(4);
    s.i16(n.inner ? 1 : 0);
    s.zeros(2);
    for (const RNode& child : n.children)
        writeRNode(s, child);
}

struct PartitionNode
{
    Rect bounds;
    std::vector<const PlannedUnit*> units; // leaves only
    std::vector<PartitionNode> children;   // none or two
};

// Halves the units until no more than five are left, switching between x and y with each depth.
// Eleven units split into 5 and 6, and the 6 again into 3 and 3. The list must not be empty;
// halves of six or more units never are. It is taken by value because it gets sorted.
PartitionNode buildPartition(std::vector<const PlannedUnit*> units, int depth)
{
    PartitionNode node;
    node.bounds = units.front()->bounds;
    for (const PlannedUnit* u : units)
        node.bounds = node.bounds.united(u->bounds);
    if (units.size() <= kUnitsPerPartitionLeaf) {
        node.units = std::move(units);
        return node;
    }
    const bool byX = depth % 2 == 0;
    std::sort(units.begin(), units.end(), [byX](const PlannedUnit* a, const PlannedUnit* b) {
        return byX ? a->cell.centreX() < b->cell.centreX() : a->cell.centreY() < b->cell.centreY();
    });
    const auto middle = units.begin() + static_cast<std::ptrdiff_t>(units.size() / 2);
    node.children.push_back(buildPartition({units.begin(), middle}, depth + 1));
    node.children.push_back(buildPartition({middle, units.end()}, depth + 1));
    return node;
}

struct LevelBlocks
{
    // One walk over the tree fills both sinks. They are kept apart because all partition nodes
    // precede the first R-tree in the file.
    ByteSink partition;
    ByteSink rtrees;
    std::vector<BlockInfo> rtreeBlocks; // offsets relative to the partition block
};

int nodeCount(const PartitionNode& n)
{
    int count = 1;
    for (const PartitionNode& child : n.children)
        count += nodeCount(child);
    return count;
}

// Partition node: bounds, has-children (int16), 2 unused, R-tree position, has-R-tree,
// compressed size, decompressed size, two link words.
void writePartition(const PartitionNode& n, const std::map<const PlannedUnit*, std::uint32_t>& refs,
                    std::uint32_t rtreeBase, LevelBlocks& out)
{
    // These stay zero for inner nodes, which have no R-tree of their own.
    std::uint32_t position = 0, compressed = 0, decompressed = 0;
    const bool hasTree = !n.units.empty();
    if (hasTree) {
        std::vector<std::pair<Rect, std::uint32_t>> branches;
        for (const PlannedUnit* u : n.units)
            branches.push_back({u->bounds, refs.at(u)});
        ByteSink raw;
        writeRNode(raw, buildRTree(branches));
        const QByteArray packed = deflate(raw.data());
        // Where this tree will start, counted from the partition block. A root with two leaves is
        // three nodes, so the first tree lies at 3 * 44 = 132 and the second at 132 plus the
        // compressed size of the first.
        position = rtreeBase + static_cast<std::uint32_t>(out.rtrees.size());
        compressed = static_cast<std::uint32_t>(packed.size());
        decompressed = static_cast<std::uint32_t>(raw.size());
        out.rtreeBlocks.push_back({"rtree", position, compressed, decompressed});
        out.rtrees.bytes(packed);
    }
    ByteSink& s = out.partition;
    writeRect(s, n.bounds);
    s.i16(n.children.empty() ? 0 : 1);
    s.zeros(2);
    s.u32(position);
    s.u32(hasTree ? 1 : 0);
    s.u32(compressed);
    s.u32(decompressed);
    s.zeros(8);
    // Parent before children, left half before right; the R-trees are appended in the same order
    // as their leaves.
    for (const PartitionNode& child : n.children)
        writePartition(child, refs, rtreeBase, out);
}

class Writer
{
public:
    // Keeps a reference, so the description must outlive the writer.
    explicit Writer(const MapDescription& description) : m_description(description) {}

    // To be called once per writer, since the steps append to the members. The order matters:
    // writeHeaders needs the planned version and level count and sets the map rectangle that
    // writeCatalogs splits; writePartitionTrees needs the references from placeUnits; the
    // directory comes last because it depends on where the index ended.
    WrittenImage write()
    {
        if (m_description.version != 1 && m_description.version != 2)
            throw Failure{"the index version must be 1 or 2"};
        if (m_description.levels.empty())
            throw Failure{"a map needs at least one level"};
        planAllUnits();
        writeHeaders();
        const std::vector<std::uint64_t> levelData =
            m_description.version == 1 ? writeCatalogs() : std::vector<std::uint64_t>{};
        placeUnits();
        if (m_description.version == 2)
            writePartitionTrees();
        else
            patchLevelRecords(levelData);
        writeDirectoryAndUnits();
        m_manifest.blocks = std::move(m_blocks);
        return {m_out.data(), m_manifest};
    }

private:
    void planAllUnits()
    {
        std::uint32_t nextId = 1;
        for (const LevelDescription& level : m_description.levels) {
            std::vector<PlannedUnit> units = planUnits(m_description, level);
            for (PlannedUnit& u : units) {
                // Ids run on across levels, so in version 1 one directory can serve all of them.
                // Version 2 finds units by reference and does not write the id.
                u.id = nextId++;
                if (m_description.version == 1)
                    buildUnitV1(m_description, u);
                else
                    buildUnitV2(m_description, u);
            }
            m_units.push_back(std::move(units));
        }
    }

    int recordCount() const
    {
        // Version 1 has one record per catalog and so four per level; this is also the count
        // stored in the index header.
        return static_cast<int>(m_description.levels.size()) * (m_description.version == 1 ? 4 : 1);
    }

    // Image header (offset flag at 33, version at 34, index offset at 36, directory offset at
    // 44, unit base at 52), index header (map id, edges, scale bounds, level count) and room for
    // the level records.
    void writeHeaders()
    {
        // Left as zeros for now: the offsets in it are known only at the end and are patched by
        // writeDirectoryAndUnits.
        m_out.zeros(kImageHeaderSize);
        m_indexOffset = m_out.size();
        m_out.u32(m_description.mapId);
        m_out.zeros(12);
        m_out.f64(m_description.west);
        m_out.f64(m_description.south);
        m_out.f64(m_description.east);
        m_out.f64(m_description.north);
        m_out.f32(m_description.minScale);
        m_out.f32(m_description.maxScale);
        m_out.i32(recordCount());
        m_out.zeros(4);
        m_recordsOffset = m_out.size();
        // Reserves the records so that what follows gets its final position. They start at 60 + 64
        // = 124.
        m_out.zeros(kLevelRecordSize * recordCount());

        m_manifest.version = m_description.version;
        m_manifest.mapId = m_description.mapId;
        m_manifest.mapRect = {
            degreesToUnits(m_description.west), degreesToUnits(m_description.south),
            degreesToUnits(m_description.east), degreesToUnits(m_description.north)};
        m_manifest.minScale = m_description.minScale;
        m_manifest.maxScale = m_description.maxScale;
        m_manifest.indexOffset = static_cast<std::uint64_t>(m_indexOffset);
    }

    // Level record: id, smallest and largest scale, catalog entry count, data offset relative to
    // the index offset, partition block size.
    void writeLevelRecord(int index, const LevelDescription& l, std::int32_t count,
                          std::uint64_t data, std::uint32_t size)
    {
        ByteSink s;
        s.i32(l.id);
        s.f32(l.minScale);
        s.f32(l.maxScale);
        s.i32(count);
        // With a single version-1 level the records end at 124 + 4 * 24 = 220; data placed there
        // is stored as 220 - 60 = 160.
        s.u32(static_cast<std::uint32_t>(data - static_cast<std::uint64_t>(m_indexOffset)));
        s.u32(size);
        // The record is built aside and laid over the reserved zeros, so index must be below
        // recordCount().
        m_out.patch(m_recordsOffset + qsizetype(index) * kLevelRecordSize, s.data());
    }

    // Four catalogs per level, entries of all four back to back; unit i of a level goes to
    // catalog i % 4.
    std::vector<std::uint64_t> writeCatalogs()
    {
        std::vector<std::uint64_t> starts;
        // Shared by all catalogs of all levels, so no inner id occurs twice in the image.
        std::uint32_t nextInner = kFirstInnerCatalogId;
        for (std::size_t li = 0; li < m_description.levels.size(); ++li) {
            starts.push_back(static_cast<std::uint64_t>(m_out.size()));
            const Rect region = m_manifest.mapRect;
            for (int k = 0; k < 4; ++k) {
                std::vector<const PlannedUnit*> mine;
                // Catalog 1 of a level with six units takes units 1 and 5.
                for (std::size_t i = k; i < m_units[li].size(); i += 4)
                    mine.push_back(&m_units[li][i]);
                const CatalogNode root = buildQuad(region, mine, nextInner, 0);
                writeCatalogEntry(m_out, root, 0);
                m_catalogCounts.push_back(1 + writeCatalogList(m_out, root));
                // With fewer than four units the last catalogs stay empty: two units leave
                // catalogs 2 and 3 without any. Their root entry is still written but the count is
                // set to 0. As they come after the filled ones, they do not shift those entries.
                if (mine.empty())
                    m_catalogCounts.back() = 0;
            }
        }
        return starts;
    }

    void patchLevelRecords(const std::vector<std::uint64_t>& starts)
    {
        for (std::size_t li = 0; li < m_description.levels.size(); ++li) {
            const LevelDescription& l = m_description.levels[li];
            for (int k = 0; k < 4; ++k) {
                // Must follow the order in which writeCatalogs pushed its counts: level 2, catalog
                // 1 is record 9. All four records of a level share one data offset and differ in
                // their entry count.
                const int index = static_cast<int>(li) * 4 + k;
                writeLevelRecord(index, l, m_catalogCounts[static_cast<std::size_t>(index)],
                                 starts[li], 0);
            }
            // The manifest lists a level once and gives the position of the first of its four
            // records.
            m_manifest.levels.push_back(
                {l.id, l.minScale, l.maxScale,
                 static_cast<std::uint64_t>(m_recordsOffset + qsizetype(li) * 4 * kLevelRecordSize),
                 starts[li]});
        }
    }

    // Unit positions relative to their base: the whole unit area for version 1, the level's own
    // area for version 2.
    void placeUnits()
    {
        for (auto& units : m_units) {
            // Starts again at zero for each level in both versions; for version 1 the directory
            // adds the level's start. Records of 100, 60 and 80 bytes get references 0, 100 and
            // 160 and an area of 240. The records must later be written in this same order without
            // gaps.
            std::uint32_t at = 0;
            std::vector<std::uint32_t> refs;
            for (const PlannedUnit& u : units) {
                refs.push_back(at);
                at += static_cast<std::uint32_t>(u.record.size());
            }
            m_refs.push_back(std::move(refs));
            m_levelAreaSizes.push_back(at);
        }
    }

    void writePartitionTrees()
    {
        for (std::size_t li = 0; li < m_description.levels.size(); ++li) {
            const LevelDescription& l = m_description.levels[li];
            const std::uint64_t start = static_cast<std::uint64_t>(m_out.size());
            LevelBlocks blocks;
            // A level without units writes no blocks, and its record gets a partition size of 0.
            if (!m_units[li].empty()) {
                std::vector<const PlannedUnit*> units;
                // Keyed by address because buildPartition reorders the list, after which a
                // position in it no longer tells the unit.
                std::map<const PlannedUnit*, std::uint32_t> refs;
                for (std::size_t i = 0; i < m_units[li].size(); ++i) {
                    units.push_back(&m_units[li][i]);
                    refs[&m_units[li][i]] = m_refs[li][i];
                }
                const PartitionNode root = buildPartition(units, 0);
                // R-tree blocks follow the partition block; positions count from its start.
                const auto rtreeBase =
                    static_cast<std::uint32_t>(nodeCount(root) * kPartitionNodeSize);
                writePartition(root, refs, rtreeBase, blocks);
            }
            const auto partitionSize = static_cast<std::uint32_t>(blocks.partition.size());
            // Partition first, R-trees directly behind it: the positions computed from rtreeBase
            // hold only in this order.
            m_out.bytes(blocks.partition.data());
            m_out.bytes(blocks.rtrees.data());
            for (BlockInfo b : blocks.rtreeBlocks) {
                // From relative to the partition block to absolute in the file, as the manifest
                // wants it.
                b.offset += start;
                m_blocks.push_back(b);
            }
            writeLevelRecord(static_cast<int>(li), l, 0, start, partitionSize);
            m_manifest.levels.push_back(
                {l.id, l.minScale, l.maxScale,
                 static_cast<std::uint64_t>(m_recordsOffset + qsizetype(li) * kLevelRecordSize),
                 start});
        }
    }

    // Directory (count, then key and offset pairs relative to the unit base), then the units.
    // The unit base is the directory's own position, so no offset is zero.
    void writeDirectoryAndUnits()
    {
        // Compressed R-trees can end at any byte, so the directory is brought back to a four-byte
        // boundary.
        m_out.pad4();
        const qsizetype directory = m_out.size();
        const std::uint64_t base = static_cast<std::uint64_t>(directory);
        std::size_t entries = 0;
        // Version 1 lists units by id, version 2 lists levels by level id.
        for (const auto& units : m_units)
            entries += m_description.version == 1 ? units.size() : 1;
        // Four bytes of count and eight per entry: three entries put the first unit at base + 28.
        // It is computed ahead because the entries need it before any unit is written.
        const std::uint64_t unitsStart = base + 4 + 8 * entries;
        m_out.u32(static_cast<std::uint32_t>(entries));
        std::uint64_t levelStart = unitsStart;
        for (std::size_t li = 0; li < m_units.size(); ++li) {
            if (m_description.version == 2) {
                m_out.u32(static_cast<std::uint32_t>(m_description.levels[li].id));
                m_out.u32(static_cast<std::uint32_t>(levelStart - base));
            } else {
                for (std::size_t i = 0; i < m_units[li].size(); ++i) {
                    m_out.u32(m_units[li][i].id);
                    m_out.u32(static_cast<std::uint32_t>(levelStart + m_refs[li][i] - base));
                }
            }
            // Moves on by the level's whole area, so the next level starts where its first record
            // will be appended.
            levelStart += m_levelAreaSizes[li];
        }
        for (std::size_t li = 0; li < m_units.size(); ++li) {
            for (std::size_t i = 0; i < m_units[li].size(); ++i) {
                const PlannedUnit& u = m_units[li][i];
                // Taken before the record is appended, so it equals the position promised by the
                // directory or the level base plus reference.
                const auto position = static_cast<std::uint64_t>(m_out.size());
                m_out.bytes(u.record);
                for (BlockInfo b : u.blocks) {
                    b.offset += position;
                    m_blocks.push_back(b);
                }
                m_manifest.units.push_back({m_description.levels[li].id,
                                            m_description.version == 1 ? u.id : m_refs[li][i],
                                            position, u.bounds, u.objects, u.dataSize});
            }
        }
        // Checked last, when the full size is known. Offsets are stored in 32 bits, and throwing
        // here discards the whole image along with them.
        if (static_cast<std::uint64_t>(m_out.size()) >= 0x80000000ull)
            throw Failure{"the image would pass 2 GiB"};
        // One little-endian word covers bytes 32 to 35: version 2 with the flag set is 0x00020100,
        // which puts 1 at byte 33 and 2 at byte 34.
        m_out.patchU32(32, std::uint32_t(m_description.gcj02 ? 1 : 0) << 8 |
                               std::uint32_t(m_description.version) << 16);
        m_out.patchU32(36, static_cast<std::uint32_t>(m_indexOffset));
        m_out.patchU32(44, static_cast<std::uint32_t>(directory));
        m_out.patchU32(52, static_cast<std::uint32_t>(base));
        m_manifest.directoryOffset = base;
        m_manifest.unitBase = base;
    }

    const MapDescription& m_description;
    ByteSink m_out;
    Manifest m_manifest;
    std::vector<BlockInfo> m_blocks;
    // One list per level, in the order of the description. Later steps keep pointers to the
    // elements, so the lists must not change after planAllUnits.
    std::vector<std::vector<PlannedUnit>> m_units;
    // Parallel to m_units: the offset of each unit record from the start of its level's area.
    std::vector<std::vector<std::uint32_t>> m_refs;
    std::vector<std::uint32_t> m_levelAreaSizes;
    // Filled for version 1 only, four counts per level.
    std::vector<int> m_catalogCounts;
    qsizetype m_indexOffset = 0;
    qsizetype m_recordsOffset = 0;
};

} // namespace

std::optional<WrittenImage> writeMapImage(const MapDescription& description, QString* error)
{
    try {
        return Writer(description).write();
    } catch (const Failure& f) {
        // Only Failure is turned into a reason; other exceptions, such as a failed allocation,
        // pass through to the caller. On success error is left untouched.
        if (error)
            *error = f.why;
        return std::nullopt;
    }
}

} // namespace mapwriter
