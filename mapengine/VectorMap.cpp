/*
 * Opens a map image, chooses the level for a scale and feeds the units found in a rectangle to the
 * drawer or to the query. OpenMap reads the headers and sets up index and pool; OnChangeScale then
 * picks the level, and Draw or Find sets the mode before asking the index to search. The index
 * answers through the static OnFindMap, which reads that mode to decide where a unit goes and
 * tells Draw through m_nothingFound that something was there.
 */
#include "mapengine/VectorMap.h"

#include "mapengine/DispEnv.h"
#include "mapengine/MapIndexV2.h"
#include "mapengine/MapQuery.h"

#include <QDebug>
#include <QFile>

#include <cmath>

CVectorMap::UnitDrawFn CVectorMap::s_drawUnit = nullptr;
CVectorMap::DamageFn CVectorMap::s_damageNotify = nullptr;

namespace {

// Degrees to map units, truncating toward zero; false for values no image can hold.
bool edgeToUnits(double degrees, std::int32_t& units)
{
    // The tests come before the cast because converting a double that does not fit the integer
    // type is undefined, as it is for NaN and infinity.
    if (!std::isfinite(degrees) || std::fabs(degrees) > 255.0)
        return false;
    units = static_cast<std::int32_t>(degrees * kUnitsPerDegree);
    return true;
}

} // namespace

CVectorMap::CVectorMap() : m_pool(std::make_unique<CMapPool>(this)) {}

CVectorMap::~CVectorMap()
{
    Shut();
}

// Returns the object to its unopened state and can be repeated. The index and the cached units go
// before the file is closed; the pool itself stays, so Close works with nothing open.
void CVectorMap::Shut()
{
    CMapPool::UnregisterMap(this);
    if (m_index)
        m_index->Close();
    m_index.reset();
    Close();
    m_levels.clear();
    m_file.Close();
    m_indexHeader = {};
    m_imageHeader = {};
    m_rect = {0, 0, 0, 0};
    m_currentLevel = -1;
    m_rememberedLevel = -1;
}

long CVectorMap::OpenMap(const char* path)
{
    Shut();
    if (!path || !m_file.Open(QFile::decodeName(path)))
        return 0;
    // Image header: offset flag (33), version (34), index offset (36), directory offset (44),
    // unit base (52).
    const std::uint8_t* h = m_file.Bytes(0, kImageHeaderSize);
    // If the header cannot be read, the fields keep the cleared values from Shut and the version
    // test below refuses the file.
    if (h)
        m_imageHeader = {h[33], h[34], ReadU32(h + 36), ReadU32(h + 44), ReadU32(h + 52)};
    if (m_imageHeader.version != 1 && m_imageHeader.version != 2) {
        qWarning("map image %s: not a map image of version 1 or 2", path);
        Shut();
        return 0;
    }
    if (!ReadIndexHeader()) {
        qWarning("map image %s: the index header or the level records are damaged", path);
        Shut();
        return 0;
    }
    if (m_imageHeader.version == 1)
        m_index = std::make_unique<CMapIndex>(this);
    else
        m_index = std::make_unique<CMapIndexV2>(this);
    m_index->SetNotify(OnFindMap);
    m_index->OpenIndex(&m_file, m_imageHeader.indexOffset);
    // UsedOffset is static, so the first version 2 image with flag 1 switches it for every view,
    // and Shut does not set it back.
    if (m_imageHeader.version == 2 && CDispEnv::UsedOffset == 0 && m_imageHeader.offsetFlag == 1)
        CDispEnv::UsedOffset = 1;
    m_pool->Open(&m_file, m_imageHeader.directoryOffset, std::uint64_t(m_imageHeader.unitBase));
    return 1;
}

// Index header: map id, 12 unread, four edges (float64 degrees), two scales (float32), level
// count, 4 unread; then the 24-byte level records, whose data offsets count from the index.
bool CVectorMap::ReadIndexHeader()
{
    const std::uint64_t at = m_imageHeader.indexOffset;
    const std::uint8_t* p = m_file.Bytes(at, kIndexHeaderSize);
    if (!p)
        return false;
    m_indexHeader = {ReadU32(p),      ReadF64(p + 16), ReadF64(p + 24), ReadF64(p + 32),
                     ReadF64(p + 40), ReadF32(p + 48), ReadF32(p + 52), ReadI32(p + 56)};
    const FILEMAPINDEXHEADER& x = m_indexHeader;
    if (!edgeToUnits(x.west, m_rect.left) || !edgeToUnits(x.south, m_rect.top) ||
        !edgeToUnits(x.east, m_rect.right) || !edgeToUnits(x.north, m_rect.bottom))
        return false;
    const std::uint8_t* records =
        x.levelCount >= 0 ? m_file.Bytes(at + kIndexHeaderSize, kLevelRecordSize * x.levelCount)
                          : nullptr;
    if (!records)
        return false;
    m_levels.resize(static_cast<std::size_t>(x.levelCount));
    for (std::size_t i = 0; i < m_levels.size(); ++i) {
        const std::uint8_t* r = records + kLevelRecordSize * i;
        // The stored data offset counts from the index, so the index position is added: an index
        // at 1000 and an offset of 64 give 1064.
        m_levels[i] = {ReadI32(r),      ReadF32(r + 4),       ReadF32(r + 8),
                       ReadI32(r + 12), ReadU32(r + 16) + at, ReadU32(r + 20)};
    }
    return true;
}

void CVectorMap::OnChangeScale(double scale)
{
    m_currentLevel = -1;
    if (!m_index)
        return;
    for (std::size_t i = 0; i < m_levels.size(); ++i) {
        const MAPLEVELINFO& l = m_levels[i];
        // The lower bound is exclusive and the upper inclusive, so where one level ends at 200 and
        // another starts there, 200 goes to the one that ends. The 1e-6 absorbs rounding; with
        // overlapping levels the earliest record wins.
        if (scale > double(l.minScale) && scale <= double(l.maxScale) + 1e-6) {
            m_index->SetLevel(&l);
            m_currentLevel = static_cast<int>(i);
            m_pool->DropUnits(GetLayerSelection(scale));
            return;
        }
    }
    // No level covers the scale: m_currentLevel stays -1, and OnFindMap then loads no version 2
    // unit.
    m_index->Close();
}

void CVectorMap::Draw(CDispEnv& env, const MAP_RECT* r)
{
    if (!m_index || !r)
        return;
    m_mode = kDrawMode;
    RestoreLevel();
    const double scale = env.GetScale();
    if (scale < double(m_indexHeader.minScale) || scale > double(m_indexHeader.maxScale)) {
        Close();
        return;
    }
    // OnFindMap clears this flag when a unit is found in draw mode. If it is still set after the
    // search, the rectangle holds nothing of this map and its cached units are dropped.
    m_nothingFound = true;
    m_index->SelectMapRect(*r, &env);
    if (m_nothingFound)
        Close();
}

void CVectorMap::Find(const MAP_RECT* r)
{
    if (!m_index || !r)
        return;
    m_mode = kFindMode;
    m_index->SelectMapRect(*r, nullptr);
}

void CVectorMap::OnFindMap(CVectorMap* map, CDispEnv* view, std::uint32_t unit, const MAP_RECT*)
{
    if (map->m_mode == kFindMode) {
        CMapQuery::GetQuery()->AddMapUnit(map, unit);
        return;
    }
    map->m_nothingFound = false;
    // Version 1 units are addressed by number alone; version 2 units also need a current level and
    // the view's scale for the layer selection. Without these, loaded stays null and nothing is
    // drawn.
    CMapUnit* loaded = nullptr;
    if (map->m_imageHeader.version == 1)
        loaded = map->m_pool->GetUnit(unit);
    else if (map->m_currentLevel >= 0 && view)
        loaded = map->m_pool->GetUnitV2(
            map->m_levels[static_cast<std::size_t>(map->m_currentLevel)].levelId, unit,
            GetLayerSelection(view->GetScale()));
    CMapPool::RegisterMap(map);
    if (loaded && view && s_drawUnit)
        s_drawUnit(*view, *loaded);
}

CMapUnit* CVectorMap::GetMapUnit(std::uint32_t unitId)
{
    return m_index ? m_pool->GetUnit(unitId) : nullptr;
}

// The references a search collects belong to the current level, so they are resolved against
// its base; the last level serves when none is current.
CMapUnit* CVectorMap::GetMapUnitV2(std::uint32_t reference)
{
    if (m_levels.empty())
        return nullptr;
    const MAPLEVELINFO& level =
        m_currentLevel >= 0 ? m_levels[static_cast<std::size_t>(m_currentLevel)] : m_levels.back();
    static const std::uint32_t all[2] = {0xFFFFFFFFu, 0xFFFFFFFFu};
    return m_pool->GetUnitV2(level.levelId, reference, all);
}

void CVectorMap::Close()
{
    static const std::uint32_t none[2] = {0, 0};
    m_pool->DropUnits(none);
}

const MAPLEVELINFO* CVectorMap::SetLevel(int position)
{
    if (!m_index || position < 0 || position >= static_cast<int>(m_levels.size()))
        return nullptr;
    const MAPLEVELINFO* level = &m_levels[static_cast<std::size_t>(position)];
    m_index->SetLevel(level);
    return level;
}

int CVectorMap::GetCurrentLevel() const
{
    return m_index ? m_index->GetLevel() : -1;
}

void CVectorMap::BackupLevel()
{
    m_rememberedLevel = GetCurrentLevel();
}

// The remembered level is used once: it goes back to -1 afterwards, so a second call does nothing
// until BackupLevel runs again.
void CVectorMap::RestoreLevel()
{
    if (m_rememberedLevel < 0)
        return;
    SetLevel(m_rememberedLevel);
    m_rememberedLevel = -1;
}

const std::uint32_t* CVectorMap::GetLayerSelection(double scale)
{
    static const std::uint32_t kAll[2] = {0xFFFFFFFFu, 0};
    static const std::uint32_t kTown[2] = {0x00000800u, 0};
    static const std::uint32_t kDistrict[2] = {0x00000E08u, 0};
    static const std::uint32_t kStreet[2] = {0x00000FCEu, 0};
    static const std::uint32_t kClose[2] = {0xFFFFFFEEu, 0};
    // The bounds are strict, so 2000 gets kDistrict and 2000.5 gets kTown. The mask 0x800 is layer
    // 11 alone; 0xE08 is layers 3, 9, 10 and 11. The second word is 0 in each table, so layers 32
    // to 63 are not selected at any scale.
    if (scale > 10000)
        return kAll;
    if (scale > 2000)
        return kTown;
    if (scale > 1000)
        return kDistrict;
    if (scale > 200)
        return kStreet;
    return kClose;
}

void CVectorMap::ReportDamage(const CVectorMap& map)
{
    if (s_damageNotify)
        s_damageNotify(map.Path());
}
