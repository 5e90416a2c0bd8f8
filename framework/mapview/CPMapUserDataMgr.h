/*
 * Keeps track of the map's layer wrappers and hands them out by id, index, default role or
 * activity key. Getters for default and activity layers create on first use, while the plain
 * lookups return null when nothing matches. Clear removes listed and activity layers but leaves
 * the navigation layer, which the destructor deletes.
 */
#pragma once

#include "framework/mapview/CPMapUserLayer.h"
#include "kelvane_export.h"

#include <QList>
#include <QObject>

#include <map>
#include <vector>

class CPMapActivityLayer;

// The map's layers of collected objects: the listed layers (feature types and the default
// layers, drawn in creation order), the navigation layer held apart and the activity layers by
// key. Owns every layer but the navigation layer, which it never deletes.
class KELVANE_EXPORT CPMapUserDataMgr : public QObject
{
    Q_OBJECT

public:
    // If AddLayer has already used this id, the default getter returns that layer as it stands,
    // without the default name or flags.
    static constexpr int kPointLayerId = 0x2000001;
    static constexpr int kLineLayerId = 0x2000002;
    static constexpr int kAreaLayerId = 0x2000003;
    static constexpr int kTrackLayerId = 0x2000004;
    static constexpr int kNaviLayerId = 0x2000006;
    static constexpr int kWayPointLayerId = 0x2000007;

    using FindResult = CPMapUserLayer::FindResult;

    explicit CPMapUserDataMgr(QObject* parent);
    ~CPMapUserDataMgr() override;

    CPMapUserLayer* AddLayer(int id);
    CPMapUserLayer* GetLayerFromID(int id) const;
    // Indices follow creation order and shift down when an earlier layer is removed.
    CPMapUserLayer* GetLayerFromIndex(int index) const;
    int GetLayerCount() const { return static_cast<int>(m_layers.size()); }

    CPMapUserLayer* GetDefaultPointLayer();
    CPMapUserLayer* GetDefaultLineLayer();
    CPMapUserLayer* GetDefaultPolygonLayer();
    CPMapUserLayer* GetDefaultWayPointLayer();
    CPMapUserLayer* GetDefaultTrackLayer();
    CPMapUserLayer* GetDefaultNaviLayer();
    CPMapActivityLayer* GetActivityLayer(int key);

    bool FindFromLayers(CDispEnv& view, const MAP_POINT& pt, FindResult& result);
    bool FindFromLayers(CDispEnv& view, const MAP_POINT& pt, QList<FindResult>& results);
    bool FindFromActivityLayers(CDispEnv& view, const MAP_POINT& pt, FindResult& result);
    bool FindFromActivityLayers(CDispEnv& view, const MAP_POINT& pt, QList<FindResult>& results);

    void RemoveLayerFromID(int id);
    void ClearLayers(bool withTrackLayer);
    void ClearAllDataExceptLayers();
    void ClearActivityLayer();
    void Clear();

protected:
    void Init();

private:
    CPMapUserLayer* DefaultLayer(int id, const QString& name, bool selectable, bool visible);

    // Declared before m_userMap because the constructor's initialiser for that one reads it.
    CMapMgr* m_mapMgr;
    CUserMap* m_userMap;
    std::vector<CPMapUserLayer*> m_layers;
    CPMapUserLayer* m_naviLayer = nullptr;
    // Keys are independent of the ids in m_layers, so equal numbers do not clash here.
    std::map<int, CPMapActivityLayer*> m_activityLayers;
};
