/*
 * Finds points, roads and user objects whose name contains a text, around the current GPS fix.
 * Lookup clears the last search, turns the distance into a rectangle, lets the map manager walk
 * the maps, then scans the user map and the units gathered in one CFindContainer per map, and
 * finally sorts the hits by distance. The centre, half-widths and hit count are static and shared
 * by these steps, so one search must finish before the next begins, and withinHalfWidth needs
 * CalcSearchBound to have run.
 */
#include "mapengine/MapQuery.h"

#include "mapengine/BitmapText.h"
#include "mapengine/DegreeTrig.h"
#include "mapengine/DispTools.h"
#include "mapengine/MapMgr.h"
#include "mapengine/MapUnit.h"
#include "mapengine/UserMap.h"
#include "mapengine/VectorMap.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>

CMapQuery* CMapQuery::m_pInstance = nullptr;
int CMapQuery::find_count = 0;
std::int32_t CMapQuery::m_iDis = 0;
MAP_POINT CMapQuery::m_ptCenter{0, 0};
std::int32_t CMapQuery::m_iDisY = 0;

namespace {

// Degrees (or any value in map units once scaled) to int32, truncating, saturated at the ends.
std::int32_t toUnits(double degrees)
{
    const double v = degrees * kUnitsPerDegree;
    // Written as a negated test so that NaN also lands here. The lower end is -2147483647, which
    // keeps the range symmetric.
    if (!(v > -2147483647.0))
        return -2147483647;
    if (v > 2147483647.0)
        return 2147483647;
    return static_cast<std::int32_t>(v);
}

// A map object's name as stored: up to its zero byte within its field.
std::string storedName(const char* name, int storedLength)
{
    return std::string(name ? name : "",
                       static_cast<std::size_t>(MapObjectNameLength(name, storedLength)));
}

bool contains(const std::string& name, const char* pattern)
{
    return FindString(name.c_str(), pattern) >= 0;
}

bool withinHalfWidth(const MAP_POINT& p)
{
    // Widened to 64 bits since two int32 values can lie further apart than int32 holds, such as
    // 2000000000 and -2000000000.
    const std::int64_t dx = std::llabs(std::int64_t(p.x) - CMapQuery::m_ptCenter.x);
    const std::int64_t dy = std::llabs(std::int64_t(p.y) - CMapQuery::m_ptCenter.y);
    return dx < CMapQuery::m_iDis && dy < CMapQuery::m_iDisY;
}

} // namespace

void CFindContainer::AddMapUnit(std::uint32_t unit)
{
    for (auto it = m_units.rbegin(); it != m_units.rend(); ++it)
        if (it->unit == unit)
            return;
    m_units.push_back({unit});
}

int CFindContainer::Find(const char* text, std::vector<TRItem>& results)
{
    m_count = 0;
    for (const TUnit& u : m_units) {
        // find_count runs on across the containers of a lookup, so the limit holds for the maps
        // together. User-map hits are not counted in it.
        if (CMapQuery::find_count >= CMapQuery::kMaxMapResults)
            break;
        m_count += FindInUnit(u.unit, text, results);
    }
    return m_count;
}

int CFindContainer::FindInUnit(std::uint32_t unit, const char* text, std::vector<TRItem>& results)
{
    const int version = m_map->GetHeaderInfo().version;
    const CMapUnit* loaded = version == 1   ? m_map->GetMapUnit(unit)
                             : version == 2 ? m_map->GetMapUnitV2(unit)
                                            : nullptr;
    if (!loaded)
        return 0;
    int added = 0;
    for (int i = 0; i < loaded->GetLayerCount(); ++i) {
        const LAYER& layer = *loaded->GetLayer(i);
        if (layer.Kind() == kLayerPOI)
            added += FindInPOI(layer, text, results);
        else if (layer.Kind() == kLayerRoad)
            added += FindInRoad(layer, text, results);
    }
    return added;
}

int CFindContainer::FindInPOI(const LAYER& layer, const char* text, std::vector<TRItem>& results)
{
    int added = 0;
    for (const POIMAPOBJINFO& poi : layer.pois) {
        if (CMapQuery::find_count >= CMapQuery::kMaxMapResults)
            break;
        if (!withinHalfWidth(poi.head->position))
            continue;
        std::string name = storedName(poi.name, poi.head->nameLength);
        if (!poi.name || !contains(name, text))
            continue;
        results.push_back({std::move(name), poi.head->position, 0, {0, 0, 0, 0}});
        ++CMapQuery::find_count;
        ++added;
    }
    return added;
}

// Consecutive matching roads of one name give one result.
int CFindContainer::FindInRoad(const LAYER& layer, const char* text, std::vector<TRItem>& results)
{
    // Roads get no distance test of their own: one can match as soon as its unit was gathered.
    // Matches named A, A, B, A give three results, while a road between two As that does not match
    // the text does not part them.
    int added = 0;
    // Tells "no match yet" apart from a last match whose name is empty.
    bool matched = false;
    std::string lastMatched;
    for (const ROADMAPOBJINFO& road : layer.roads) {
        if (CMapQuery::find_count >= CMapQuery::kMaxMapResults)
            break;
        if (!road.name)
            continue;
        std::string name = storedName(road.name, road.head->nameLength);
        if (!contains(name, text) || (matched && lastMatched == name))
            continue;
        const MAP_POINT first = road.head->pointCount > 0 ? road.points[0] : MAP_POINT{0, 0};
        matched = true;
        lastMatched = name;
        results.push_back({std::move(name), first, 1, road.head->bounds});
        ++CMapQuery::find_count;
        ++added;
    }
    return added;
}

CMapQuery* CMapQuery::GetQuery()
{
    if (!m_pInstance)
        m_pInstance = new CMapQuery;
    return m_pInstance;
}

void CMapQuery::DeleteQuery()
{
    delete m_pInstance;
    m_pInstance = nullptr;
}

CMapQuery::CMapQuery()
{
    m_iDis = 0;
}

CMapQuery::~CMapQuery() = default;

const TRItem* CMapQuery::GetResultItem(int index) const
{
    if (index < 0 || index >= ItemCount())
        return nullptr;
    return &m_results[static_cast<std::size_t>(index)];
}

CFindContainer* CMapQuery::GetMap(int index) const
{
    if (index < 0 || index >= GetMapCount())
        return nullptr;
    return m_containers[static_cast<std::size_t>(index)].get();
}

CFindContainer* CMapQuery::AddMap(CVectorMap* map)
{
    const std::uint32_t id = map->GetVectorMapHeader().mapId;
    for (auto it = m_containers.rbegin(); it != m_containers.rend(); ++it)
        if ((*it)->GetMap()->GetVectorMapHeader().mapId == id)
            return nullptr;
    m_containers.push_back(std::make_unique<CFindContainer>(map));
    return m_containers.back().get();
}

void CMapQuery::AddMapUnit(CVectorMap* map, std::uint32_t unit)
{
    if (!map)
        return;
    if (!m_containers.empty() && m_containers.back()->GetMap() == map) {
        m_containers.back()->AddMapUnit(unit);
        return;
    }
    for (const auto& c : m_containers) {
        if (c->GetMap() == map) {
            c->AddMapUnit(unit);
            return;
        }
    }
    // Containers are matched by pointer above but by id in AddMap, so a unit of another map object
    // whose id is already listed is dropped.
    if (CFindContainer* c = AddMap(map))
        c->AddMapUnit(unit);
}

void CMapQuery::Clear()
{
    // Levels are restored while the containers still list the maps, so a map must not be destroyed
    // before the Clear that follows its search.
    for (const auto& c : m_containers)
        c->GetMap()->RestoreLevel();
    m_containers.clear();
    m_results.clear();
}

// A square of half-width m_iDis metres around the current fix; the longitude half-width widened
// by the latitude's cosine.
void CMapQuery::CalcSearchBound()
{
    const tagGPSInfo& gps = CDispTools::GetCurPointGPS();
    const double lat = gps.fLatitude;
    const double lon = gps.fLongitude;
    // On entry m_iDis is in metres and below it becomes map units, so Lookup sets it anew before
    // each call. 1000 metres give u = 0.00926 degrees; at latitude 60 the cosine of about 0.5
    // doubles the longitude half-width to 0.0185.
    const double u = m_iDis * 9.2592592e-06;
    m_ptCenter = {toUnits(lon), toUnits(lat)};
    const double c = TableCos(lat);
    // At a pole there is no positive cosine to divide by, so the half-width takes the largest
    // value instead.
    m_iDis = c > 0 ? toUnits(u / c) : 2147483647;
    m_iDisY = toUnits(u);
    // East and west by the same widened half-width the POI test uses, so the square is square on
    // the ground and no POI that passes the test lies in a unit the walk skipped.
    const double halfX = double(m_iDis) / kUnitsPerDegree;
    m_rect = {toUnits(lon - halfX), toUnits(lat - u), toUnits(lon + halfX), toUnits(lat + u)};
}

void CMapQuery::FindInUserMap(const char* text)
{
    if (!m_userMap)
        return;
    static const int kLayers[] = {0, 2, 3, 4, 5, 7};
    for (const int id : kLayers) {
        const CUserLayer* layer = m_userMap->GetUserLayer(id);
        if (!layer)
            continue;
        // User layers 2, 4 and 5 give kind 1, as roads do; the other layers give 0, as points do.
        const std::int32_t kind = (id == 2 || id == 4 || id == 5) ? 1 : 0;
        for (int i = 0; i < layer->count(); ++i) {
            const CUserData* object = (*layer)[i];
            const char* name = object->GetName();
            if (!name || FindString(name, text) < 0)
                continue;
            MAP_RECT r;
            object->GetRect(r);
            // Each side is halved before adding so that the sum stays within int32. Odd halves are
            // lost: 3 and 5 give 1 + 2 = 3.
            m_results.push_back(
                {name, {r.left / 2 + r.right / 2, r.top / 2 + r.bottom / 2}, kind, r});
        }
    }
}

// The maps are scanned in the reverse of the walk's order.
void CMapQuery::OrderByDist()
{
    // The order decides which maps are scanned before the result limit is reached and how hits at
    // equal distance are ranked.
    std::reverse(m_containers.begin(), m_containers.end());
}

int CMapQuery::Lookup(CMapMgr* mgr, const char* text, int distance)
{
    find_count = 0;
    m_iDis = distance;
    Clear();
    if (!mgr)
        return 0;
    m_userMap = mgr->GetUserMap();
    m_mgr = mgr;
    CalcSearchBound();
    if (mgr->Count() > 0) {
        mgr->Find(&m_rect);
        OrderByDist();
    }
    FindInUserMap(text);
    for (const auto& c : m_containers)
        c->Find(text, m_results);
    if (m_results.empty())
        return 0;
    // Nearest first, by the sum of the absolute offsets from the centre.
    const auto distanceOf = [](const TRItem& t) {
        // With the centre at 0, 0 an offset of 30, 40 measures 70 and ranks behind 0, 60, although
        // its straight line is shorter. The offsets are in map units, with no correction for
        // latitude.
        return std::llabs(std::int64_t(t.point.x) - m_ptCenter.x) +
               std::llabs(std::int64_t(t.point.y) - m_ptCenter.y);
    };
    // A stable sort keeps hits at equal distance in scan order, user objects ahead of map objects.
    std::stable_sort(m_results.begin(), m_results.end(), [&](const TRItem& a, const TRItem& b) {
        return distanceOf(a) < distanceOf(b);
    });
    return 1;
}
