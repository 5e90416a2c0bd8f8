#pragma once

#include "kelvane_export.h"

#include <QObject>
#include <QString>

#include <vector>

// One record of a bookkeeping layer: an object id, its name and its feature key.
struct KELVANE_EXPORT MapData
{
    int dataID = 0;
    QString dataName;
    QString featureKey;
};

// A bookkeeping list of the objects of one layer. Searches go in list order; the first match
// wins.
class KELVANE_EXPORT CPLayer : public QObject
{
public:
    explicit CPLayer(int id);

    QString GetName() const { return m_name; }
    void SetName(const QString& name) { m_name = name; }
    int GetLayerID() const { return m_id; }

    bool AddMapData(const MapData& data);
    bool AddMapData(int id, const QString& name, const QString& featureKey);
    // Renames the record with the same id; its feature key stays.
    bool UpdateMapData(const MapData& data);
    bool FindMapDataByDataID(int id, MapData& out) const;
    bool FindMapDataByFeatureKey(const QString& key, MapData& out) const;
    bool RemoveMapDataByID(int id);
    bool RemoveMapDataByFeatureKey(const QString& key);
    bool RemoveAllMapData();

private:
    CPLayer() = delete;

    std::vector<MapData> m_data;
    QString m_name;
    const int m_id;
};
