/*
 * Keeps maps in a tree in which the rectangle of a node encloses those of the nodes inserted below
 * it. Insert finds the place for a new node and hands it to AddChild, which fills a free slot or
 * lets Split regroup a full node. Nodes passed as raw pointers become owned by their parent's
 * slot, so the caller owns just the top that Insert returns and must use it in place of the old
 * root.
 */
#include "mapengine/MapTree.h"

#include "mapengine/RectOps.h"
#include "mapengine/VectorMap.h"

namespace {

// A rectangle of the whole world is 3019898880 units wide, too much for 32 bits, but its area of
// about 4.56e18 fits a signed 64-bit value.
std::int64_t area(const MAP_RECT& r)
{
    return (std::int64_t(r.right) - r.left) * (std::int64_t(r.bottom) - r.top);
}

} // namespace

CMapTree::CMapTree(const MAP_RECT& rect, std::unique_ptr<CVectorMap> map)
    : m_rect(rect), m_map(std::move(map))
{}

CMapTree::~CMapTree() = default;

void CMapTree::ReleaseMap()
{
    m_map.reset();
}

CMapTree* CMapTree::Insert(CMapTree* root, CMapTree* node)
{
    if (IsRectInRect(node->m_rect, root->m_rect)) {
        CMapTree* container = root;
        // Goes down to the deepest enclosing node, following the first child that matches at each
        // level.
        for (bool deeper = true; deeper;) {
            deeper = false;
            for (const auto& child : container->m_children) {
                if (child && IsRectInRect(node->m_rect, child->m_rect)) {
                    container = child.get();
                    deeper = true;
                    break;
                }
            }
        }
        container->AddChild(node);
        return root;
    }
    if (IsRectInRect(root->m_rect, node->m_rect)) {
        node->AddChild(root);
        return node;
    }
    MAP_RECT both;
    UnionRect(both, root->m_rect, node->m_rect);
    auto* group = new CMapTree(both, nullptr);
    group->AddChild(root);
    group->AddChild(node);
    return group;
}

void CMapTree::AddChild(CMapTree* child)
{
    for (int slot = 0; slot < 4; ++slot) {
        if (!(m_used & (1u << slot))) {
            m_children[slot].reset(child);
            m_used |= static_cast<std::uint8_t>(1u << slot);
            child->m_parent = this;
            return;
        }
    }
    Split(child);
}

// The two of the five candidates whose union is smallest move under a new grouping node; the
// other three and the group fill the four slots.
void CMapTree::Split(CMapTree* child)
{
    CMapTree* candidates[5];
    // Ownership has to leave the slots first, or the resets below would delete nodes that are
    // still needed.
    for (int i = 0; i < 4; ++i)
        candidates[i] = m_children[i].release();
    candidates[4] = child;
    child->m_parent = this;
    int bestI = 1, bestJ = 2;
    MAP_RECT best;
    UnionRect(best, candidates[1]->m_rect, candidates[2]->m_rect);
    for (int i = 0; i < 5; ++i) {
        for (int j = 0; j < 5; ++j) {
            if (i == j)
                continue;
            MAP_RECT u;
            UnionRect(u, candidates[i]->m_rect, candidates[j]->m_rect);
            // Strictly smaller, so on a tie the pair found first stays.
            if (area(u) < area(best)) {
                best = u;
                bestI = i;
                bestJ = j;
            }
        }
    }
    auto* group = new CMapTree(best, nullptr);
    group->AddChild(candidates[bestI]);
    group->AddChild(candidates[bestJ]);
    int slot = 0;
    for (int i = 0; i < 5; ++i) {
        if (i == bestI || i == bestJ)
            continue;
        // Three nodes remain, so they refill slots 0 to 2 and leave slot 3 for the group; m_used
        // stays valid because all four slots are filled again.
        m_children[slot++].reset(candidates[i]);
    }
    m_children[3].reset(group);
    group->m_parent = this;
}
