#pragma once

#include "mapengine/MapTypes.h"
#include "ostrel_export.h"

#include <cstdint>
#include <memory>

class CVectorMap;

// One node of the map manager's containment tree: a map with its rectangle, or a grouping node;
// four child slots, split when a fifth child arrives.
class OSTREL_EXPORT CMapTree
{
public:
    CMapTree(const MAP_RECT& rect, std::unique_ptr<CVectorMap> map);
    virtual ~CMapTree();
    CMapTree(const CMapTree&) = delete;
    CMapTree& operator=(const CMapTree&) = delete;

    // Inserts node under root and returns the new top of the tree.
    static CMapTree* Insert(CMapTree* root, CMapTree* node);
    void AddChild(CMapTree* child);

    const MAP_RECT& Rect() const { return m_rect; }
    CMapTree* Parent() const { return m_parent; }
    CVectorMap* Map() const { return m_map.get(); }
    void ReleaseMap();
    CMapTree* Child(int slot) const { return m_children[slot].get(); }
    std::uint8_t UsedSlots() const { return m_used; }

private:
    void Split(CMapTree* child);

    MAP_RECT m_rect;
    CMapTree* m_parent = nullptr;
    std::unique_ptr<CVectorMap> m_map;
    std::unique_ptr<CMapTree> m_children[4];
    std::uint8_t m_used = 0;
};
