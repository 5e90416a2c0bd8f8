#pragma once

#include "mapengine/MapUnit.h"
#include "ostrel_export.h"

#include <cstdint>
#include <list>
#include <map>
#include <memory>
#include <unordered_map>
#include <unordered_set>

class CMapImageFile;
class CVectorMap;

// The unit cache of one map: its unit directory, the units loaded on demand, most recently used
// first. The memory of all pools together is bounded: past 7 MiB they shrink to 2 MiB.
class OSTREL_EXPORT CMapPool
{
public:
    static constexpr std::uint64_t kHighWater = 7340032; // 7 MiB
    static constexpr std::uint64_t kLowWater = 2097152;  // 2 MiB

    explicit CMapPool(CVectorMap* owner);
    virtual ~CMapPool();
    CMapPool(const CMapPool&) = delete;
    CMapPool& operator=(const CMapPool&) = delete;

    // Reads the unit directory; a directory that does not read leaves the pool without units.
    int Open(const CMapImageFile* file, std::uint64_t directoryOffset, std::uint64_t unitBase);
    CMapUnit* GetUnit(std::uint32_t unitId);
    CMapUnit* GetUnitV2(std::int32_t levelId, std::uint32_t reference,
                        const std::uint32_t* selection);
    // Drops the most recently used units loaded under another selection, up to the first one
    // loaded under this one; two zero words drop every unit.
    void DropUnits(const std::uint32_t* selection);
    void Shrink();
    static void RegisterMap(CVectorMap* map);
    static void UnregisterMap(const CVectorMap* map);

    int CachedCount() const { return static_cast<int>(m_units.size()); }
    int DirectoryCount() const { return static_cast<int>(m_directory.size()); }
    bool IsCached(std::uint64_t key) const { return m_table.count(key) != 0; }
    // Units read from the image since it was opened, loaded or not.
    std::uint64_t ReadCount() const { return m_reads; }

    static std::uint64_t TotalSize() { return m_nTotalSize; }
    static const std::map<std::uint32_t, CVectorMap*>& OpenMaps() { return m_pOpenMaps; }

private:
    struct Node
    {
        std::uint64_t key;
        std::unique_ptr<CMapUnit> unit;
    };
    using List = std::list<Node>;

    void ReadDirectory(std::uint64_t directoryOffset, std::uint64_t unitBase);
    CMapUnit* Cached(std::uint64_t key);
    CMapUnit* Insert(std::uint64_t key, std::unique_ptr<CMapUnit> unit);
    void Remove(List::iterator it);
    void NoteFailure(std::uint64_t key, const char* what);

    CVectorMap* m_owner;
    const CMapImageFile* m_file = nullptr;
    std::unordered_map<std::uint64_t, List::iterator> m_table;
    List m_units; // front: most recently used
    std::unordered_map<std::uint32_t, std::uint64_t> m_directory;
    std::unordered_set<std::uint64_t> m_failed; // units logged as damaged
    // Version 2: per unit position, the layer numbers (bit k for layer k) found damaged.
    std::unordered_map<std::uint64_t, std::uint64_t> m_damagedLayers;
    std::uint64_t m_reads = 0;

    static std::uint64_t m_nTotalSize;
    static std::map<std::uint32_t, CVectorMap*> m_pOpenMaps;
    static int m_iRef;
};
