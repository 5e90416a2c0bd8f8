/*
 * Keeps the open maps in a tree of rectangles and passes drawing, searching and scale changes on
 * to them. Draw and Find store their state and rectangle in the manager, then Walk descends the
 * overlapping nodes and hands each map to OnFind, which by that state either draws it or searches
 * it and adds it to the query. GetMapMgr and GetCalMgr hand out two separately counted instances
 * that share m_rectCurMap and MaxMapVersion; each call needs its matching release.
 */
#include "mapengine/MapMgr.h"

#include "mapengine/MapQuery.h"
#include "mapengine/VectorMap.h"

CMapMgr* CMapMgr::m_pInstance = nullptr;
int CMapMgr::m_iRef = 0;
CMapMgr* CMapMgr::m_pCalInstance = nullptr;
int CMapMgr::m_iCalRef = 0;
int CMapMgr::MaxMapVersion = 0;
MAP_RECT CMapMgr::m_rectCurMap = kEmptyRect;

CMapMgr::CMapMgr() : m_userMap(std::make_unique<CUserMap>()) {}

CMapMgr::~CMapMgr()
{
    m_hidden.clear();
    m_root.reset();
    m_userMap.reset();
}

CMapMgr* CMapMgr::GetMapMgr()
{
    ++m_iRef;
    if (!m_pInstance)
        m_pInstance = new CMapMgr;
    return m_pInstance;
}

void CMapMgr::RelRef()
{
    // The test sees the count before the decrement: after two GetMapMgr calls the first release
    // takes 2 to 1 and keeps the object, the second takes 1 to 0 and deletes it.
    if (m_iRef-- == 1) {
        delete m_pInstance;
        m_pInstance = nullptr;
    }
}

CMapMgr* CMapMgr::GetCalMgr()
{
    ++m_iCalRef;
    if (!m_pCalInstance)
        m_pCalInstance = new CMapMgr;
    return m_pCalInstance;
}

void CMapMgr::RelCalRef()
{
    if (m_iCalRef-- == 1) {
        delete m_pCalInstance;
        m_pCalInstance = nullptr;
    }
}

int CMapMgr::AddMap(const char* path)
{
    auto map = std::make_unique<CVectorMap>();
    if (!map->OpenMap(path))
        return -1;
    const std::uint32_t id = map->GetVectorMapHeader().mapId;
    if (m_root && FindNode(m_root.get(), id))
        return -1;
    // Version and rectangle are read here because map is empty once it has been moved into the
    // node.
    const int version = map->GetHeaderInfo().version;
    const MAP_RECT rect = map->GetMapRect();
    auto* node = new CMapTree(rect, std::move(map));
    if (!m_root) {
        m_root.reset(node);
    } else {
        CMapTree* top = CMapTree::Insert(m_root.get(), node);
        // A different top means that the old root now hangs below it, so m_root must let go first;
        // reset alone would delete nodes that top still holds.
        if (top != m_root.get()) {
            m_root.release(); // now owned below top
            m_root.reset(top);
        }
    }
    ++m_count;
    if (version > MaxMapVersion)
        MaxMapVersion = version;
    return static_cast<int>(id);
}

CMapTree* CMapMgr::FindNode(CMapTree* node, std::uint32_t id) const
{
    if (!node)
        return nullptr;
    if (node->Map() && node->Map()->GetVectorMapHeader().mapId == id)
        return node;
    for (int slot = 0; slot < 4; ++slot)
        if (CMapTree* found = FindNode(node->Child(slot), id))
            return found;
    return nullptr;
}

long CMapMgr::ReleaseMap(const char* path)
{
    std::uint32_t id = 0;
    {
        // The file is opened just to learn its id; the loaded map is then matched by that id, not
        // by its path.
        CVectorMap probe;
        if (!probe.OpenMap(path))
            return 0;
        id = probe.GetVectorMapHeader().mapId;
    }
    return ReleaseMap(id);
}

long CMapMgr::ReleaseMap(std::uint32_t id)
{
    CMapTree* node = FindNode(m_root.get(), id);
    if (!node)
        return 0;
    node->ReleaseMap();
    --m_count;
    return 1;
}

void CMapMgr::Close()
{
    m_root.reset();
    m_count = 0;
}

bool CMapMgr::IsVisibled(std::uint32_t id) const
{
    const auto found = m_hidden.find(id);
    return found == m_hidden.end() || found->second != 1;
}

namespace {

void changeScale(CMapTree* node, double scale)
{
    if (!node)
        return;
    if (node->Map())
        node->Map()->OnChangeScale(scale);
    for (int slot = 0; slot < 4; ++slot)
        changeScale(node->Child(slot), scale);
}

} // namespace

void CMapMgr::OnChangeScale(const double& scale)
{
    changeScale(m_root.get(), scale);
}

void CMapMgr::Walk(CMapTree* node, const MAP_RECT& r)
{
    if (!node || !IsRectIntersect(node->Rect(), r))
        return;
    if (node->Map())
        OnFind(this, node);
    for (int slot = 0; slot < 4; ++slot)
        Walk(node->Child(slot), r);
}

void CMapMgr::Draw(CDispEnv& env, MAP_RECT* r)
{
    if (!r)
        return;
    // Set before the walk: a pool that shrinks while units are being loaded compares other maps
    // with this rectangle to choose one to close.
    m_rectCurMap = *r;
    m_state = kDrawState;
    m_rect = r;
    m_env = &env;
    Walk(m_root.get(), *r);
    m_userMap->Draw(env);
    m_env = nullptr;
}

void CMapMgr::Find(MAP_RECT* r)
{
    if (!r)
        return;
    m_state = kFindState;
    m_rect = r;
    Walk(m_root.get(), *r);
}

void CMapMgr::OnFind(CMapMgr* mgr, CMapTree* node)
{
    CVectorMap* map = node->Map();
    if (!map)
        return;
    if (mgr->m_state == kDrawState) {
        // Hidden maps are left out of drawing alone; a search still includes them.
        if (mgr->m_env && mgr->IsVisibled(map->GetVectorMapHeader().mapId))
            map->Draw(*mgr->m_env, mgr->m_rect);
        return;
    }
    map->Find(mgr->m_rect);
    CMapQuery::GetQuery()->AddMap(map);
}

bool CMapMgr::GetMapDbRect(MAP_DBRect* d) const
{
    *d = {-179.0, -89.0, 180.0, 90.0};
    MAP_RECT u = m_root ? m_root->Rect() : kEmptyRect;
    UnionRect(u, u, m_userMap->GetRect());
    if (!m_root && m_userMap->GetLayerCount() == 0)
        return true;
    // An empty union keeps the default extent set above, so the caller does not get a rectangle
    // without area.
    if (u.left < u.right && u.top < u.bottom)
        *d = {u.left * kDegreesPerUnit, u.top * kDegreesPerUnit, u.right * kDegreesPerUnit,
              u.bottom * kDegreesPerUnit};
    return true;
}
