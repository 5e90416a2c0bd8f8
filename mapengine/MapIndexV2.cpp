/*
 * Serves the version-2 scale index: it parses the partition tree of the selected level into a flat
 * vector and walks it to report the units overlapping a rectangle. SetLevel loads the tree when
 * the level changes; SelectMapRect then descends from node 0 and inflates the R-tree block of an
 * overlapping node into a temporary CQueryTree, whose matching leaf branches go to the notify
 * callback. Both trees are stored depth first and linked by vector index. OpenIndex has to come
 * before SetLevel, which reads through m_file.
 */
#include "mapengine/MapIndexV2.h"

#include "mapengine/InflatedBytes.h"
#include "mapengine/MapImageFile.h"
#include "mapengine/VectorMap.h"

#include <QDebug>

namespace {

// R-trees of four branches need no more levels than this for any image that fits a file.
constexpr int kMaxRTreeDepth = 32;

MAP_RECT readRect(const std::uint8_t* p)
{
    return {ReadI32(p), ReadI32(p + 4), ReadI32(p + 8), ReadI32(p + 12)};
}

} // namespace

void CQueryTree::Attach(const CMapImageFile& file, std::uint64_t position,
                        std::uint32_t decompressedSize, std::uint32_t compressedSize)
{
    m_nodes.clear();
    // The block is read every walk: its room grows only as it really inflates.
    const std::uint8_t* packed = file.Bytes(position, compressedSize);
    InflatedBytes block(0);
    if (decompressedSize == 0 || !block.Append(packed, compressedSize, decompressedSize))
        return;
    const AlignedBytes buffer = block.Take();
    const auto* data = reinterpret_cast<const std::uint8_t*>(buffer.get());
    std::uint64_t cursor = 0;
    // The nodes hold copies of what they need, so the inflated buffer may end with this call. A
    // failure part way drops the nodes already added, which is what makes Loaded() false.
    if (LoadFromBinary(data, decompressedSize, cursor, -1, 0) < 0)
        m_nodes.clear();
}

// Depth first: a node, then the subtree of each branch of an inner node. -1 when a node runs
// past the block, has more than four branches or nests too deep.
int CQueryTree::LoadFromBinary(const std::uint8_t* data, std::uint64_t size, std::uint64_t& cursor,
                               int parent, int depth)
{
    // The cursor moves only past nodes that fitted, so it never exceeds size and the unsigned
    // subtraction cannot wrap.
    if (depth > kMaxRTreeDepth || kRTreeNodeSize > size - cursor)
        return -1;
    const std::uint8_t* p = data + cursor;
    __RTreeNode node;
    node.count = ReadI32(p);
    node.inner = ReadI16(p + 88) != 0;
    node.parent = parent;
    if (node.count < 0 || node.count > 4)
        return -1;
    for (int i = 0; i < node.count; ++i) {
        // A branch takes 20 bytes after the 4-byte count: branch 2 has its bounds at 4 + 40 = 44
        // and its child at 60.
        node.branches[i].bounds = readRect(p + 4 + 20 * i);
        node.branches[i].child = ReadU32(p + 4 + 20 * i + 16);
    }
    cursor += kRTreeNodeSize;
    const int index = static_cast<int>(m_nodes.size());
    m_nodes.push_back(node);
    if (node.inner) {
        for (int i = 0; i < node.count; ++i) {
            const int child = LoadFromBinary(data, size, cursor, index, depth + 1);
            if (child < 0)
                return -1;
            // Indexed afresh because the recursive call may have grown m_nodes and moved its
            // storage; a reference taken before it would dangle.
            m_nodes[static_cast<std::size_t>(index)].branches[i].node = child;
        }
    }
    return index;
}

// The result tells only whether there was a node to search; true does not mean that a unit was
// found. The bounds reported are those of the leaf branch.
bool CQueryTree::FindIntersect(const __RTreeNode* node, const MAP_RECT* r, CVectorMap* map,
                               CDispEnv* view, MapNotifyFn notify) const
{
    if (!node)
        return false;
    for (int i = 0; i < node->count; ++i) {
        const __RTreeNode::Branch& b = node->branches[i];
        if (!IsRectIntersect(b.bounds, *r))
            continue;
        if (node->inner)
            FindIntersect(&m_nodes[static_cast<std::size_t>(b.node)], r, map, view, notify);
        else if (notify)
            notify(map, view, b.child, &b.bounds);
    }
    return true;
}

long CMapIndexV2::OpenIndex(const CMapImageFile* file, std::uint64_t)
{
    m_file = file;
    return 1;
}

void CMapIndexV2::Close()
{
    m_nodes.clear();
    m_level = nullptr;
    m_levelId = -1;
}

long CMapIndexV2::SetLevel(const MAPLEVELINFO* level)
{
    if (level->levelId == m_levelId)
        return 0;
    // The id is stored first because AttachFile names it in its warning. The level is kept by
    // pointer and must outlive its use here. A damaged tree still gives 1, but SelectMapRect then
    // finds no nodes and returns false.
    m_levelId = level->levelId;
    m_level = level;
    AttachFile(level->dataOffset, level->blockSize);
    return 1;
}

void CMapIndexV2::AttachFile(std::uint64_t offset, std::uint32_t size)
{
    m_nodes.clear();
    const std::uint8_t* block = m_file ? m_file->Bytes(offset, size) : nullptr;
    std::uint64_t cursor = 0;
    if (!block || BuildQuadTree(block, size, cursor, 0) < 0) {
        m_nodes.clear();
        qWarning("map image %s: the partition tree of level %d is damaged",
                 qUtf8Printable(m_map->Path()), m_levelId);
    }
}

// A node, then (when it has children) the subtree of its first child, then that of its second.
int CMapIndexV2::BuildQuadTree(const std::uint8_t* block, std::uint64_t size, std::uint64_t& cursor,
                               int depth)
{
    if (depth > kMaxIndexDepth || kPartitionNodeSize > size - cursor)
        return -1;
    const std::uint8_t* p = block + cursor;
    __QTree_Node_Data node;
    node.bounds = readRect(p);
    node.hasChildren = ReadI16(p + 16) != 0;
    node.treePosition = ReadU32(p + 20);
    node.hasTree = ReadU32(p + 24) != 0;
    node.compressedSize = ReadU32(p + 28);
    node.decompressedSize = ReadU32(p + 32);
    cursor += kPartitionNodeSize;
    const int index = static_cast<int>(m_nodes.size());
    m_nodes.push_back(node);
    if (node.hasChildren) {
        const int first = BuildQuadTree(block, size, cursor, depth + 1);
        const int second = first < 0 ? -1 : BuildQuadTree(block, size, cursor, depth + 1);
        if (second < 0)
            return -1;
        m_nodes[static_cast<std::size_t>(index)].first = first;
        m_nodes[static_cast<std::size_t>(index)].second = second;
    }
    return index;
}

bool CMapIndexV2::SelectMapRect(const MAP_RECT& r, CDispEnv* view)
{
    if (m_nodes.empty())
        return false;
    return SearchRect(0, r, view);
}

bool CMapIndexV2::SearchRect(int index, const MAP_RECT& r, CDispEnv* view)
{
    if (!m_level)
        return false;
    // This reference is used again after the notify callback has run, so the callback must not
    // select another level or close the index: both clear m_nodes.
    const __QTree_Node_Data& node = m_nodes[static_cast<std::size_t>(index)];
    if (!IsRectIntersect(node.bounds, r))
        return true;
    if (node.hasTree) {
        CQueryTree tree;
        // treePosition counts from the level's data: with a data offset of 1000 and a position of
        // 300 the block is read at 1300. A damaged block costs the units of this node alone, as
        // its children are still searched.
        tree.Attach(*m_file, m_level->dataOffset + node.treePosition, node.decompressedSize,
                    node.compressedSize);
        if (tree.Loaded())
            tree.FindIntersect(tree.Root(), &r, m_map, view, m_notify);
        else
            qWarning("map image %s: an R-tree block of level %d is damaged",
                     qUtf8Printable(m_map->Path()), m_levelId);
    }
    if (node.hasChildren) {
        SearchRect(node.first, r, view);
        SearchRect(node.second, r, view);
    }
    return true;
}
