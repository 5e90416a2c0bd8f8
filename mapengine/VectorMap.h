#pragma once

#include "mapengine/MapImageFile.h"
#include "mapengine/MapImageFormat.h"
#include "mapengine/MapIndex.h"
#include "mapengine/MapPool.h"
#include "mapengine/MapTypes.h"
#include "ostrel_export.h"

#include <QString>

#include <cstdint>
#include <memory>
#include <vector>

class CDispEnv;

// One open base-map image: its headers, levels, index and unit cache.
class OSTREL_EXPORT CVectorMap
{
public:
    enum Mode
    {
        kDrawMode = 0,
        kFindMode = 1,
    };
    // Draws one unit of the map into a view; installed by the map drawer.
    using UnitDrawFn = void (*)(CDispEnv& view, const CMapUnit& unit);
    // Told once per opening of a map when one of its units is damaged; the program shows it.
    using DamageFn = void (*)(const QString& path);

    CVectorMap();
    virtual ~CVectorMap();
    CVectorMap(const CVectorMap&) = delete;
    CVectorMap& operator=(const CVectorMap&) = delete;

    // 1 when the image opened; 0 (with nothing open) when the file does not open or is no image.
    long OpenMap(const char* path);
    void OnChangeScale(double scale);
    void Draw(CDispEnv& env, const MAP_RECT* r);
    void Find(const MAP_RECT* r);

    CMapUnit* GetMapUnit(std::uint32_t unitId);
    CMapUnit* GetMapUnitV2(std::uint32_t reference);
    // Drops every cached unit of the map.
    void Close();
    void LeaveMapRect() { Close(); }

    const MAPLEVELINFO* SetLevel(int position);
    void SetTopLevel() { SetLevel(0); }
    int GetCurrentLevel() const;
    void BackupLevel();
    void RestoreLevel();

    const std::vector<MAPLEVELINFO>& GetLevelInfoArray() const { return m_levels; }
    const IMGHEADER& GetHeaderInfo() const { return m_imageHeader; }
    const FILEMAPINDEXHEADER& GetVectorMapHeader() const { return m_indexHeader; }
    const FILEMAPINDEXHEADER& GetMapInfo() const { return m_indexHeader; }
    const MAP_RECT& GetMapRect() const { return m_rect; }
    int GetMode() const { return m_mode; }
    QString Path() const { return m_file.Path(); }
    bool IsOpen() const { return m_file.IsOpen(); }
    CMapPool& Pool() { return *m_pool; }

    // Layer selection for a scale value: two words, bit k of the 64 for layer number k.
    static const std::uint32_t* GetLayerSelection(double scale);
    static void SetUnitDrawer(UnitDrawFn draw) { s_drawUnit = draw; }
    static void SetDamageNotify(DamageFn notify) { s_damageNotify = notify; }
    static void ReportDamage(const CVectorMap& map);
    static void OnFindMap(CVectorMap* map, CDispEnv* view, std::uint32_t unit,
                          const MAP_RECT* bounds);

private:
    bool ReadIndexHeader();
    void Shut();

    std::unique_ptr<CMapPool> m_pool;
    std::unique_ptr<IMapIndex> m_index;
    FILEMAPINDEXHEADER m_indexHeader;
    IMGHEADER m_imageHeader;
    std::vector<MAPLEVELINFO> m_levels;
    MAP_RECT m_rect{0, 0, 0, 0};
    int m_mode = kDrawMode;
    int m_rememberedLevel = -1;
    int m_currentLevel = -1;
    bool m_nothingFound = false;
    CMapImageFile m_file;

    static UnitDrawFn s_drawUnit;
    static DamageFn s_damageNotify;
};
