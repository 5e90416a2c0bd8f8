#pragma once

#include "mapengine/MapImageFormat.h"
#include "mapengine/MapTypes.h"
#include "ostrel_export.h"

#include <cstdint>
#include <vector>

class CMapImageFile;

// Records of one object, pointing into the unit's inflated data; nothing is copied. A name
// pointer is null when the name length is 0; read it with MapObjectName.
struct BACKGROUNDMAPOBJINFO
{
    const BACKGROUNDOBJHEAD* head;
    std::int32_t extraCount;
    const std::uint8_t* extra; // null when extraCount <= 0
    const char* name;
    const std::int32_t* parts; // partCount entries, adding up to pointCount
    const MAP_POINT* points;
};

struct ROADMAPOBJINFO
{
    const ROADOBJHEAD* head;
    const char* name;
    const std::int32_t* parts;
    const MAP_POINT* points;
};

struct POIMAPOBJINFO
{
    const POIOBJHEAD* head;
    const char* name;
};

struct DEMPTMAPOBJINFO
{
    const DEMPTOBJHEAD* head;
    const char* name;
};

// One loaded layer: its header in the data and the records of its objects (one array, by kind).
struct LAYER
{
    const LAYERHEADER* header = nullptr;
    std::vector<BACKGROUNDMAPOBJINFO> backgrounds; // kinds 0 and 4
    std::vector<ROADMAPOBJINFO> roads;
    std::vector<POIMAPOBJINFO> pois;
    std::vector<DEMPTMAPOBJINFO> demPoints;

    int Kind() const { return header ? header->kind : -1; }
    int Count() const { return header ? header->objectCount : 0; }
};

// The text of a name field: up to its first zero byte, never past its stored length.
OSTREL_EXPORT int MapObjectNameLength(const char* name, int storedLength);

// One unit of a map image: the inflated layers and the records over them.
class OSTREL_EXPORT CMapUnit
{
public:
    CMapUnit() = default;
    virtual ~CMapUnit() = default;
    CMapUnit(const CMapUnit&) = delete;
    CMapUnit& operator=(const CMapUnit&) = delete;

    // Version 1: the unit record at position (16-byte head, then one zlib stream of all layers).
    long AttatchFromImage(const CMapImageFile& file, std::uint64_t position);
    // Version 2: the unit record at position, inflating only the layers in selection (two words).
    long AttatchFromImage(const CMapImageFile& file, std::uint64_t position,
                          const std::uint32_t* selection);

    int IsOpened() const { return m_opened; }
    std::uint64_t GetID() const { return m_id; }
    std::uint64_t GetMapSize() const { return m_size; }
    int GetLayerCount() const { return static_cast<int>(m_layers.size()); }
    const LAYER* GetLayer(int i) const;
    int GetLoadKind() const { return m_loadKind; }
    const std::uint32_t* GetSelection() const { return m_selection; }
    // Layer numbers (bit k for layer k) the last load found damaged, kEveryLayer when the unit
    // record itself is; 0 when it loaded or merely had nothing selected.
    std::uint64_t DamagedLayers() const { return m_damagedLayers; }

    static constexpr std::uint64_t kEveryLayer = ~std::uint64_t(0);
    // The bit of a layer number in a 64-bit selection; 0 for numbers outside 0 to 63.
    static std::uint64_t LayerBit(std::int32_t number)
    {
        return number >= 0 && number <= 63 ? std::uint64_t(1) << number : 0;
    }
    static std::uint64_t SelectionBits(const std::uint32_t* selection)
    {
        return std::uint64_t(selection[0]) | std::uint64_t(selection[1]) << 32;
    }

private:
    void DoFreeMemory();
    bool ReadLayers(std::uint64_t layerCount, std::uint64_t dataSize);
    static bool EntriesFitTheImage(const CMapImageFile& file, std::uint64_t dataBase,
                                   const std::uint8_t* entries, std::int32_t count);
    bool ReadLayersV2(const std::vector<const std::uint8_t*>& entries,
                      const std::vector<std::uint64_t>& starts);

    int m_loadKind = 0; // 0 nothing, 1 whole version-1 unit, 2 selected version-2 layers
    std::uint32_t m_selection[2] = {0xFFFFFFFFu, 0xFFFFFFFFu};
    int m_opened = 0;
    std::uint64_t m_damagedLayers = 0;
    AlignedBytes m_data;
    std::uint64_t m_id = 0;
    std::uint64_t m_size = 0;
    std::uint32_t m_compressedSize = 0;
    std::vector<LAYER> m_layers;
};

// Reads the records of one layer block at data[begin, end): false when any object runs past end
// or its parts do not add up to its points. On success begin moves past the layer.
bool ReadMapLayer(const std::uint8_t* data, std::uint64_t& begin, std::uint64_t end, LAYER& out);
