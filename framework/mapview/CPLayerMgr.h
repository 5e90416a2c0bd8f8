/*
 * Gives callers plain pointers to layers that the manager owns; they stay valid until the layer is
 * removed, the manager is cleared or it is destroyed. The point, line and region calls pass their
 * own slot to four shared static functions, so the three recordings run independently. Each
 * recording goes from start through set and get to over, and set and get return false outside it.
 */
#pragma once

#include "framework/mapview/CPLayer.h"
#include "kelvane_export.h"

#include <QObject>

#include <vector>

// Bookkeeping layers with a recording slot each for points, lines and regions.
class KELVANE_EXPORT CPLayerMgr : public QObject
{
public:
    CPLayerMgr() = default;
    ~CPLayerMgr() override;
    // A copy would hold the same raw pointers, and both destructors would delete the same layers.
    CPLayerMgr(const CPLayerMgr&) = delete;
    CPLayerMgr& operator=(const CPLayerMgr&) = delete;

    // Returns the existing layer when the id is taken, so adding id 5 twice gives one layer and
    // the same pointer.
    CPLayer* AddLayer(int id);
    CPLayer* GetLayerByName(const QString& name) const;
    CPLayer* GetLayerByID(int id) const;
    // Zero-based; null outside the range. Removing a layer shifts the later ones down by one.
    CPLayer* GetLayerByIndex(int index) const;
    bool LayerExist(const QString& name) const { return GetLayerByName(name) != nullptr; }
    bool LayerExist(int id) const { return GetLayerByID(id) != nullptr; }
    int LayerCount() const { return static_cast<int>(m_layers.size()); }
    bool RemoveLayerByName(const QString& name);
    bool RemoveLayerByID(int id);
    void Clear();
    // Empties the layers but keeps them, so pointers to them stay valid, unlike after Clear.
    void ClearMapData();
    bool FindMapDataByDataID(int id, MapData& out, QString& layerName) const;
    // layerName names the layer to search.
    bool FindMapDataByFeatureKey(const QString& key, MapData& out, QString& layerName) const;

    bool StartPtRecording() { return Start(m_point); }
    bool StartLnRecording() { return Start(m_line); }
    bool StartRgRecording() { return Start(m_region); }
    bool OverPtRecording() { return Over(m_point); }
    bool OverLnRecording() { return Over(m_line); }
    bool OverRgRecording() { return Over(m_region); }
    bool GetPtInfo(MapData& out) const { return Get(m_point, out); }
    bool SetPtInfo(const MapData& in) { return Set(m_point, in); }
    bool GetLnInfo(MapData& out) const { return Get(m_line, out); }
    bool SetLnInfo(const MapData& in) { return Set(m_line, in); }
    bool GetRgInfo(MapData& out) const { return Get(m_region, out); }
    bool SetRgInfo(const MapData& in) { return Set(m_region, in); }

private:
    struct Slot
    {
        // Until the first set, a running recording hands out the default record, with id 0.
        bool recording = false;
        MapData data;
    };

    static bool Start(Slot& slot);
    static bool Over(Slot& slot);
    static bool Get(const Slot& slot, MapData& out);
    static bool Set(Slot& slot, const MapData& in);
    bool Remove(CPLayer* layer);

    std::vector<CPLayer*> m_layers;
    Slot m_point;
    Slot m_line;
    Slot m_region;
};
