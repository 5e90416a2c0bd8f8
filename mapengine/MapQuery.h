#pragma once

#include "mapengine/MapTypes.h"
#include "ostrel_export.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class CMapMgr;
class CMapUnit;
class CUserMap;
class CVectorMap;
struct LAYER;

// One result of a name search.
struct TRItem
{
    std::string name;          // 8-bit (GB2312) as stored
    MAP_POINT point{0, 0};     // POI position, first point of a road, centre of a user object
    std::int32_t kind = 0;     // 0 point-like, 1 line-like
    MAP_RECT rect{0, 0, 0, 0}; // road bounds, user object rectangle, zero for a POI
};

// One unit to scan: a version-1 unit id or a version-2 unit reference.
struct TUnit
{
    std::uint32_t unit;
};

// The units of one map that a search found.
class OSTREL_EXPORT CFindContainer
{
public:
    explicit CFindContainer(CVectorMap* map) : m_map(map) {}
    virtual ~CFindContainer() = default;

    CVectorMap* GetMap() const { return m_map; }
    void AddMapUnit(std::uint32_t unit);
    int Find(const char* text, std::vector<TRItem>& results);
    void Clear() { m_units.clear(); }
    int Count() const { return m_count; }
    const std::vector<TUnit>& Units() const { return m_units; }
    void OrderByDist() {}

private:
    int FindInUnit(std::uint32_t unit, const char* text, std::vector<TRItem>& results);
    static int FindInPOI(const LAYER& layer, const char* text, std::vector<TRItem>& results);
    static int FindInRoad(const LAYER& layer, const char* text, std::vector<TRItem>& results);

    CVectorMap* m_map;
    std::vector<TUnit> m_units;
    int m_count = 0;
};

// Name search around the current position over the open maps and the user map.
class OSTREL_EXPORT CMapQuery
{
public:
    static constexpr int kMaxMapResults = 50;
    static constexpr int kMaxPatternBytes = 63;

    static CMapQuery* GetQuery();
    static void DeleteQuery();

    CMapQuery();
    virtual ~CMapQuery();
    CMapQuery(const CMapQuery&) = delete;
    CMapQuery& operator=(const CMapQuery&) = delete;

    // 1 when anything was found, else 0.
    int Lookup(CMapMgr* mgr, const char* text, int distance);
    int ItemCount() const { return static_cast<int>(m_results.size()); }
    const TRItem* GetResultItem(int index) const;
    int GetMapCount() const { return static_cast<int>(m_containers.size()); }
    CFindContainer* GetMap(int index) const;
    CFindContainer* AddMap(CVectorMap* map);
    void AddMapUnit(CVectorMap* map, std::uint32_t unit);
    void Initialization() { Clear(); }
    void Clear();
    const MAP_RECT& SearchRect() const { return m_rect; }

    static int find_count;
    static std::int32_t m_iDis;
    static MAP_POINT m_ptCenter;
    // North-south half-width in map units: the square's, not the widened east-west one.
    static std::int32_t m_iDisY;

private:
    void CalcSearchBound();
    void FindInUserMap(const char* text);
    void OrderByDist();

    CMapMgr* m_mgr = nullptr;
    std::vector<std::unique_ptr<CFindContainer>> m_containers;
    std::vector<TRItem> m_results;
    CUserMap* m_userMap = nullptr;
    MAP_RECT m_rect{0, 0, 0, 0};

    static CMapQuery* m_pInstance;
};
