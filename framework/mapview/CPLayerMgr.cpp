/*
 * Holds the layers as owned pointers in the order they were added and searches them one by one.
 * Both ways of removing a single layer look it up first and then share one helper that unlinks and
 * deletes it. The recording functions work on whichever slot they are handed.
 */
#include "framework/mapview/CPLayerMgr.h"

#include <algorithm>

CPLayerMgr::~CPLayerMgr()
{
    Clear();
}

CPLayer* CPLayerMgr::AddLayer(int id)
{
    if (CPLayer* layer = GetLayerByID(id))
        return layer;
    // The new layer knows only its id; the caller has to give it a name before it can be looked up
    // by that name.
    m_layers.push_back(new CPLayer(id));
    return m_layers.back();
}

CPLayer* CPLayerMgr::GetLayerByName(const QString& name) const
{
    for (CPLayer* layer : m_layers) {
        if (layer->GetName() == name)
            return layer;
    }
    return nullptr;
}

CPLayer* CPLayerMgr::GetLayerByID(int id) const
{
    for (CPLayer* layer : m_layers) {
        if (layer->GetLayerID() == id)
            return layer;
    }
    return nullptr;
}

CPLayer* CPLayerMgr::GetLayerByIndex(int index) const
{
    if (index < 0 || index >= LayerCount())
        return nullptr;
    return m_layers[static_cast<size_t>(index)];
}

bool CPLayerMgr::Remove(CPLayer* layer)
{
    if (!layer)
        return false;
    // The pointer comes from a lookup in this same list, so the search finds it and erase gets a
    // valid position.
    m_layers.erase(std::find(m_layers.begin(), m_layers.end(), layer));
    delete layer;
    return true;
}

bool CPLayerMgr::RemoveLayerByName(const QString& name)
{
    return Remove(GetLayerByName(name));
}

bool CPLayerMgr::RemoveLayerByID(int id)
{
    return Remove(GetLayerByID(id));
}

void CPLayerMgr::Clear()
{
    for (CPLayer* layer : m_layers)
        delete layer;
    m_layers.clear();
}

void CPLayerMgr::ClearMapData()
{
    for (CPLayer* layer : m_layers)
        layer->RemoveAllMapData();
}

// Ids are unique only within a layer: if two layers both hold id 7, the layer added first wins. On
// failure out and layerName stay as they were.
bool CPLayerMgr::FindMapDataByDataID(int id, MapData& out, QString& layerName) const
{
    for (CPLayer* layer : m_layers) {
        if (layer->FindMapDataByDataID(id, out)) {
            layerName = layer->GetName();
            return true;
        }
    }
    return false;
}

bool CPLayerMgr::FindMapDataByFeatureKey(const QString& key, MapData& out, QString& layerName) const
{
    const CPLayer* layer = GetLayerByName(layerName);
    return layer && layer->FindMapDataByFeatureKey(key, out);
}

bool CPLayerMgr::Start(Slot& slot)
{
    // A second start is refused, so data already set in a running recording is not lost.
    if (slot.recording)
        return false;
    slot.recording = true;
    return true;
}

bool CPLayerMgr::Over(Slot& slot)
{
    // A fresh slot resets the flag and the data together, so the next recording cannot see the
    // previous record. This succeeds even when nothing was recording.
    slot = Slot();
    return true;
}

bool CPLayerMgr::Get(const Slot& slot, MapData& out)
{
    if (!slot.recording)
        return false;
    out = slot.data;
    return true;
}

bool CPLayerMgr::Set(Slot& slot, const MapData& in)
{
    if (!slot.recording)
        return false;
    slot.data = in;
    return true;
}
