/*
 * Creates, finds and deletes the wrappers around the map engine's layers, and spreads hit tests
 * and clearing over them. Listed layers sit in a vector in creation order, and most default-layer
 * getters go through that list and create what is absent. The navigation layer and the keyed
 * activity layers are held outside it, so searches of the list pass them by. Wrappers are made
 * without a QObject parent, so this class deletes them itself.
 */
#include "framework/mapview/CPMapUserDataMgr.h"

#include "framework/mapview/CPMapActivityLayer.h"
#include "framework/mapview/GuiThread.h"

#include "mapengine/MapMgr.h"
#include "mapengine/UserMap.h"

#include <algorithm>

namespace {

// The limits apply to one layer, not to the whole search: with three selectable layers a list
// search asks for up to 15 hits.
constexpr int kHitsPerLayer = 5;
constexpr int kHitsPerActivityLayer = 10;

} // namespace

CPMapUserDataMgr::CPMapUserDataMgr(QObject* parent)
    : QObject(parent), m_mapMgr(CMapMgr::GetMapMgr()), m_userMap(m_mapMgr->GetUserMap())
{}

CPMapUserDataMgr::~CPMapUserDataMgr()
{
    // The layer destructors still call into the user map, so they have to run before this object
    // gives up the map manager.
    Clear();
    // Clear keeps the navigation layer; only the manager's end takes it along.
    delete m_naviLayer;
    CMapMgr::RelRef();
}

void CPMapUserDataMgr::Init()
{
    m_mapMgr = CMapMgr::GetMapMgr();
    m_userMap = m_mapMgr->GetUserMap();
    m_naviLayer = nullptr;
}

CPMapUserLayer* CPMapUserDataMgr::AddLayer(int id)
{
    assertGuiThread();
    if (CPMapUserLayer* layer = GetLayerFromID(id))
        return layer;
    m_layers.push_back(new CPMapUserLayer(m_userMap->AddUserLayer(id), nullptr));
    return m_layers.back();
}

CPMapUserLayer* CPMapUserDataMgr::GetLayerFromID(int id) const
{
    for (CPMapUserLayer* layer : m_layers) {
        if (layer->GetUserLayer() && layer->GetUserLayer()->GetID() == id)
            return layer;
    }
    return nullptr;
}

CPMapUserLayer* CPMapUserDataMgr::GetLayerFromIndex(int index) const
{
    if (index < 0 || index >= GetLayerCount())
        return nullptr;
    return m_layers[static_cast<size_t>(index)];
}

CPMapUserLayer* CPMapUserDataMgr::DefaultLayer(int id, const QString& name, bool selectable,
                                               bool visible)
{
    if (CPMapUserLayer* layer = GetLayerFromID(id))
        return layer;
    // Name and flags are set at creation only; a layer that already exists keeps whatever callers
    // have changed since.
    CPMapUserLayer* layer = AddLayer(id);
    layer->SetName(name);
    layer->SetSelectable(selectable);
    layer->SetVisible(visible);
    return layer;
}

CPMapUserLayer* CPMapUserDataMgr::GetDefaultPointLayer()
{
    return DefaultLayer(kPointLayerId, tr("Default Point Layer"), true, true);
}

CPMapUserLayer* CPMapUserDataMgr::GetDefaultLineLayer()
{
    return DefaultLayer(kLineLayerId, tr("Default Line Layer"), true, true);
}

CPMapUserLayer* CPMapUserDataMgr::GetDefaultPolygonLayer()
{
    return DefaultLayer(kAreaLayerId, tr("Default Area Layer"), true, true);
}

CPMapUserLayer* CPMapUserDataMgr::GetDefaultWayPointLayer()
{
    return DefaultLayer(kWayPointLayerId, tr("WayPoint Layer"), false, true);
}

CPMapUserLayer* CPMapUserDataMgr::GetDefaultTrackLayer()
{
    return DefaultLayer(kTrackLayerId, tr("Track Layer"), false, false);
}

CPMapUserLayer* CPMapUserDataMgr::GetDefaultNaviLayer()
{
    assertGuiThread();
    if (!m_naviLayer) {
        m_naviLayer = new CPMapUserLayer(m_userMap->AddUserLayer(kNaviLayerId), nullptr);
        m_naviLayer->SetSelectable(false);
    }
    return m_naviLayer;
}

CPMapActivityLayer* CPMapUserDataMgr::GetActivityLayer(int key)
{
    assertGuiThread();
    // operator[] puts a null entry under a new key, and the reference lets the wrapper made below
    // land in that same slot.
    CPMapActivityLayer*& layer = m_activityLayers[key];
    if (!layer)
        layer = new CPMapActivityLayer(m_userMap->GetActivityLayer(key), nullptr);
    return layer;
}

// Stops at the first layer with a hit, in creation order, so an older layer wins over a newer one.
bool CPMapUserDataMgr::FindFromLayers(CDispEnv& view, const MAP_POINT& pt, FindResult& result)
{
    return std::any_of(m_layers.begin(), m_layers.end(),
                       [&](CPMapUserLayer* layer) { return layer->Find(view, pt, result); });
}

bool CPMapUserDataMgr::FindFromLayers(CDispEnv& view, const MAP_POINT& pt,
                                      QList<FindResult>& results)
{
    // Hits go behind whatever the caller's list already holds, so this count, not the list's size,
    // decides the return value.
    int appended = 0;
    for (CPMapUserLayer* layer : m_layers)
        appended += layer->Find(view, pt, results, kHitsPerLayer);
    return appended > 0;
}

bool CPMapUserDataMgr::FindFromActivityLayers(CDispEnv& view, const MAP_POINT& pt,
                                              FindResult& result)
{
    for (auto& [key, layer] : m_activityLayers) {
        if (layer->Find(view, pt, result))
            return true;
    }
    return false;
}

bool CPMapUserDataMgr::FindFromActivityLayers(CDispEnv& view, const MAP_POINT& pt,
                                              QList<FindResult>& results)
{
    int appended = 0;
    for (auto& [key, layer] : m_activityLayers)
        appended += layer->Find(view, pt, results, kHitsPerActivityLayer);
    return appended > 0;
}

void CPMapUserDataMgr::RemoveLayerFromID(int id)
{
    assertGuiThread();
    CPMapUserLayer* layer = GetLayerFromID(id);
    if (!layer)
        return;
    layer->Clear();
    // The pointer leaves the list before the delete, whose destructor also drops the engine layer.
    // Pointers that callers still hold become invalid here.
    m_layers.erase(std::find(m_layers.begin(), m_layers.end(), layer));
    delete layer;
}

void CPMapUserDataMgr::ClearLayers(bool withTrackLayer)
{
    // Backwards, because RemoveLayerFromID erases from the same vector: going down, an erase
    // shifts only entries already visited.
    for (int i = GetLayerCount() - 1; i >= 0; --i) {
        CPMapUserLayer* layer = m_layers[static_cast<size_t>(i)];
        const int id = layer->GetUserLayer()->GetID();
        if (withTrackLayer || id != kTrackLayerId)
            RemoveLayerFromID(id);
    }
}

// Empties the listed layers but keeps them with their names and flags; navigation and activity
// layers are not touched.
void CPMapUserDataMgr::ClearAllDataExceptLayers()
{
    for (CPMapUserLayer* layer : m_layers)
        layer->Clear();
}

void CPMapUserDataMgr::ClearActivityLayer()
{
    assertGuiThread();
    for (auto& [key, layer] : m_activityLayers) {
        layer->Clear();
        delete layer;
    }
    // The entries must go with the deleted wrappers, so that the next GetActivityLayer builds a
    // new one.
    m_activityLayers.clear();
}

void CPMapUserDataMgr::Clear()
{
    ClearLayers(true);
    ClearActivityLayer();
}
