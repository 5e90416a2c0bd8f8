#pragma once

#include "mapengine/MapIndex.h"

#include <cstdint>
#include <vector>

// A node of a version-2 partition tree, parsed from its 44-byte form: bounds, has-children
// (int16 at 16), 2 unread, R-tree block position (20), has-R-tree (24), compressed size (28),
// decompressed size (32), two link words (36, 40) that we keep as indexes instead.
struct __QTree_Node_Data
{
    MAP_RECT bounds;
    bool hasChildren;
    std::uint32_t treePosition;
    bool hasTree;
    std::uint32_t compressedSize;
    std::uint32_t decompressedSize;
    int first = -1;
    int second = -1;
};

// A node of an inflated R-tree, parsed from its 92-byte form: branch count (0..4), four branches
// (bounds, child), parent link (84), inner flag (int16 at 88), 2 unread.
struct __RTreeNode
{
    struct Branch
    {
        MAP_RECT bounds;
        std::uint32_t child; // leaf: unit reference
        int node = -1;       // inner: index of the child node
    };
    int count = 0;
    Branch branches[4];
    bool inner = false;
    int parent = -1;
};

// One R-tree block of a partition node, inflated for a single walk.
class CQueryTree
{
public:
    CQueryTree() = default;
    virtual ~CQueryTree() = default;

    // Inflates the block at position and links its nodes; the tree stays unloaded when the block
    // is damaged.
    void Attach(const CMapImageFile& file, std::uint64_t position, std::uint32_t decompressedSize,
                std::uint32_t compressedSize);
    bool Loaded() const { return !m_nodes.empty(); }
    const __RTreeNode* Root() const { return Loaded() ? &m_nodes.front() : nullptr; }
    bool FindIntersect(const __RTreeNode* node, const MAP_RECT* r, CVectorMap* map, CDispEnv* view,
                       MapNotifyFn notify) const;

private:
    int LoadFromBinary(const std::uint8_t* data, std::uint64_t size, std::uint64_t& cursor,
                       int parent, int depth);

    std::vector<__RTreeNode> m_nodes;
};

// Version-2 index: a partition tree per level whose nodes own compressed R-trees of units.
class CMapIndexV2 : public IMapIndex
{
public:
    explicit CMapIndexV2(CVectorMap* map) : m_map(map) {}

    long OpenIndex(const CMapImageFile* file, std::uint64_t indexOffset) override;
    long SetLevel(const MAPLEVELINFO* level) override;
    int GetLevel() const override { return m_levelId; }
    void Close() override;
    bool SelectMapRect(const MAP_RECT& r, CDispEnv* view) override;
    void SetNotify(MapNotifyFn notify) override { m_notify = notify; }

    const MAPLEVELINFO* CurrentLevel() const { return m_level; }

private:
    void AttachFile(std::uint64_t offset, std::uint32_t size);
    int BuildQuadTree(const std::uint8_t* block, std::uint64_t size, std::uint64_t& cursor,
                      int depth);
    bool SearchRect(int node, const MAP_RECT& r, CDispEnv* view);

    int m_levelId = -1;
    const MAPLEVELINFO* m_level = nullptr;
    CVectorMap* m_map;
    MapNotifyFn m_notify = nullptr;
    const CMapImageFile* m_file = nullptr;
    std::vector<__QTree_Node_Data> m_nodes; // m_nodes[0] is the root
};
