/*
 * Keeps the records of one layer in a vector, in the order they were added, and finds them by
 * linear search on id or feature key. Adding refuses an id that is already present and updating
 * never changes an id, so ids stay unique within a layer. Lookups copy the record out, so callers
 * hold no pointers into the vector.
 */
#include "framework/mapview/CPLayer.h"

#include <algorithm>

namespace {

template <class Match>
auto findData(std::vector<MapData>& data, Match match)
{
    return std::find_if(data.begin(), data.end(), match);
}

} // namespace

CPLayer::CPLayer(int id) : m_id(id) {}

bool CPLayer::AddMapData(const MapData& data)
{
    MapData existing;
    // The search is used only for its result; the copy it leaves in existing is not read.
    if (FindMapDataByDataID(data.dataID, existing))
        return false;
    m_data.push_back(data);
    return true;
}

bool CPLayer::AddMapData(int id, const QString& name, const QString& featureKey)
{
    return AddMapData(MapData{id, name, featureKey});
}

bool CPLayer::UpdateMapData(const MapData& data)
{
    auto it = findData(m_data, [&](const MapData& d) { return d.dataID == data.dataID; });
    if (it == m_data.end())
        return false;
    it->dataName = data.dataName;
    return true;
}

bool CPLayer::FindMapDataByDataID(int id, MapData& out) const
{
    for (const MapData& d : m_data) {
        if (d.dataID == id) {
            out = d;
            return true;
        }
    }
    return false;
}

bool CPLayer::FindMapDataByFeatureKey(const QString& key, MapData& out) const
{
    for (const MapData& d : m_data) {
        if (d.featureKey == key) {
            out = d;
            return true;
        }
    }
    return false;
}

bool CPLayer::RemoveMapDataByID(int id)
{
    auto it = findData(m_data, [&](const MapData& d) { return d.dataID == id; });
    if (it == m_data.end())
        return false;
    m_data.erase(it);
    return true;
}

bool CPLayer::RemoveMapDataByFeatureKey(const QString& key)
{
    // Feature keys may repeat, because adding checks ids alone: with keys A, B, A one call removes
    // the first A, and the other needs a second call.
    auto it = findData(m_data, [&](const MapData& d) { return d.featureKey == key; });
    if (it == m_data.end())
        return false;
    m_data.erase(it);
    return true;
}

bool CPLayer::RemoveAllMapData()
{
    m_data.clear();
    return true;
}
