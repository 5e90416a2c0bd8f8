#pragma once

#include "mapengine/MapImageFormat.h"
#include "mapengine/MapTypes.h"

#include <cstdint>
#include <memory>
#include <vector>

class CDispEnv;
class CMapImageFile;
class CVectorMap;

// Receives each unit an index walk finds: the map, the view (null when searching), the unit (a
// version-1 unit id or a version-2 unit reference) and its bounds.
using MapNotifyFn = void (*)(CVectorMap* map, CDispEnv* view, std::uint32_t unit,
                             const MAP_RECT* bounds);

// The scale-level index of a map image.
class IMapIndex
{
public:
    virtual ~IMapIndex() = default;
    virtual long OpenIndex(const CMapImageFile* file, std::uint64_t indexOffset) = 0;
    // Selects the level; 0 when it is the current one (or, version 1, nothing could be read).
    virtual long SetLevel(const MAPLEVELINFO* level) = 0;
    virtual int GetLevel() const = 0;
    virtual void Close() = 0;
    // Reports every unit of the current level that overlaps r; false without a level.
    virtual bool SelectMapRect(const MAP_RECT& r, CDispEnv* view) = 0;
    virtual void SetNotify(MapNotifyFn notify) = 0;
};

// Deepest tree the indexes follow: far beyond any real image, shallow enough for the stack.
constexpr int kMaxIndexDepth = 64;

// One node of a version-1 catalog tree (a quad tree whose flagged nodes are units).
class CIdxCatalog
{
public:
    std::uint32_t id = 0;
    MAP_RECT rect{0, 0, 0, 0};
    std::uint32_t unitFlag = 0;
    std::int32_t entryCount = 0; // roots only
    std::unique_ptr<CIdxCatalog> children[4];

    // Catalog entry, 28 bytes: id, bounds, unit flag, parent id.
    void ReadEntry(const std::uint8_t* entry);
    // Builds the node's subtree from the depth-first list [cursor, end); false when the list
    // nests deeper than the index follows.
    bool Fill(const std::uint8_t*& cursor, const std::uint8_t* end, int depth);
    void DoFindMapID(const MAP_RECT& r, CVectorMap* map, CDispEnv* view, MapNotifyFn notify) const;
};

// Version-1 index: four catalogs per level.
class CMapIndex : public IMapIndex
{
public:
    explicit CMapIndex(CVectorMap* map) : m_map(map) {}

    long OpenIndex(const CMapImageFile* file, std::uint64_t indexOffset) override;
    long SetLevel(const MAPLEVELINFO* level) override;
    int GetLevel() const override { return m_levelId; }
    void Close() override;
    bool SelectMapRect(const MAP_RECT& r, CDispEnv* view) override;
    void SetNotify(MapNotifyFn notify) override { m_notify = notify; }

private:
    bool ReadCatalogs(const MAPLEVELINFO* first);

    CVectorMap* m_map;
    int m_levelId = -1;
    MapNotifyFn m_notify = nullptr;
    std::vector<std::unique_ptr<CIdxCatalog>> m_catalogs;
    const CMapImageFile* m_file = nullptr;
};
