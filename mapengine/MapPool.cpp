#include "mapengine/MapPool.h"

#include "mapengine/MapImageFile.h"
#include "mapengine/MapMgr.h"
#include "mapengine/VectorMap.h"

#include <QDebug>

std::uint64_t CMapPool::m_nTotalSize = 0;
std::map<std::uint32_t, CVectorMap*> CMapPool::m_pOpenMaps;
int CMapPool::m_iRef = 0;

CMapPool::CMapPool(CVectorMap* owner) : m_owner(owner)
{
    ++m_iRef;
}

CMapPool::~CMapPool()
{
    while (!m_units.empty())
        Remove(m_units.begin());
    --m_iRef;
}

int CMapPool::Open(const CMapImageFile* file, std::uint64_t directoryOffset, std::uint64_t unitBase)
{
    while (!m_units.empty())
        Remove(m_units.begin());
    m_failed.clear();
    m_damagedLayers.clear();
    m_reads = 0;
    m_file = file;
    ReadDirectory(directoryOffset, unitBase);
    return 1;
}

// Entry count, then count pairs of key and offset; the first entry of a key counts.
void CMapPool::ReadDirectory(std::uint64_t directoryOffset, std::uint64_t unitBase)
{
    m_directory.clear();
    const std::uint8_t* countField = m_file->Bytes(directoryOffset, 4);
    const std::uint64_t count = countField ? ReadU32(countField) : 0;
    const std::uint8_t* entries =
        countField ? m_file->Bytes(directoryOffset + 4, 8 * count) : nullptr;
    if (!entries) {
        qWarning("map image %s: the unit directory does not read; no unit can be loaded",
                 qUtf8Printable(m_owner->Path()));
        return;
    }
    for (std::uint64_t i = 0; i < count; ++i)
        m_directory.emplace(ReadU32(entries + 8 * i), ReadU32(entries + 8 * i + 4) + unitBase);
}

CMapUnit* CMapPool::Cached(std::uint64_t key)
{
    const auto found = m_table.find(key);
    if (found == m_table.end())
        return nullptr;
    m_units.splice(m_units.begin(), m_units, found->second);
    return m_units.front().unit.get();
}

CMapUnit* CMapPool::Insert(std::uint64_t key, std::unique_ptr<CMapUnit> unit)
{
    m_nTotalSize += unit->GetMapSize();
    m_units.push_front({key, std::move(unit)});
    m_table[key] = m_units.begin();
    CMapUnit* loaded = m_units.front().unit.get();
    if (m_nTotalSize > kHighWater)
        Shrink();
    return loaded;
}

void CMapPool::Remove(List::iterator it)
{
    m_nTotalSize -= it->unit->GetMapSize();
    m_table.erase(it->key);
    m_units.erase(it);
}

// A damaged unit is logged once; the user hears of the first one of the map only.
void CMapPool::NoteFailure(std::uint64_t key, const char* what)
{
    if (!m_failed.insert(key).second)
        return;
    qWarning("map image %s: %s at %llu is damaged and skipped", qUtf8Printable(m_owner->Path()),
             what, static_cast<unsigned long long>(key));
    if (m_failed.size() == 1)
        CVectorMap::ReportDamage(*m_owner);
}

CMapUnit* CMapPool::GetUnit(std::uint32_t unitId)
{
    if (CMapUnit* unit = Cached(unitId))
        return unit;
    const auto found = m_directory.find(unitId);
    // A damaged version-1 unit is not tried again: the image does not change.
    if (found == m_directory.end() || m_failed.count(unitId))
        return nullptr;
    auto unit = std::make_unique<CMapUnit>();
    ++m_reads;
    if (!unit->AttatchFromImage(*m_file, found->second)) {
        NoteFailure(unitId, "unit");
        return nullptr;
    }
    return Insert(unitId, std::move(unit));
}

CMapUnit* CMapPool::GetUnitV2(std::int32_t levelId, std::uint32_t reference,
                              const std::uint32_t* selection)
{
    const auto found = m_directory.find(static_cast<std::uint32_t>(levelId));
    if (found == m_directory.end())
        return nullptr;
    const std::uint64_t position = found->second + reference;
    if (CMapUnit* unit = Cached(position))
        return unit;
    // A layer found damaged is not read again: the image does not change. Another selection may
    // avoid it, so only a selection holding a damaged layer skips the unit.
    const auto damaged = m_damagedLayers.find(position);
    if (damaged != m_damagedLayers.end() &&
        (damaged->second & CMapUnit::SelectionBits(selection)) != 0)
        return nullptr;
    auto unit = std::make_unique<CMapUnit>();
    ++m_reads;
    if (!unit->AttatchFromImage(*m_file, position, selection)) {
        if (unit->DamagedLayers() != 0) {
            m_damagedLayers[position] |= unit->DamagedLayers();
            NoteFailure(position, "version-2 unit");
        }
        return nullptr;
    }
    return Insert(position, std::move(unit));
}

void CMapPool::DropUnits(const std::uint32_t* selection)
{
    while (!m_units.empty()) {
        const std::uint32_t* s = m_units.front().unit->GetSelection();
        if (s[0] == selection[0] && s[1] == selection[1])
            break;
        Remove(m_units.begin());
    }
}

// First the first other open map (by id) lying outside the latest drawn rectangle drops all its
// units; then this pool drops its least recently used units while the total is above 2 MiB,
// always keeping the unit loaded last.
void CMapPool::Shrink()
{
    for (const auto& [id, map] : m_pOpenMaps) {
        if (map != m_owner && !IsRectIntersect(map->GetMapRect(), CMapMgr::m_rectCurMap)) {
            map->Close();
            break;
        }
    }
    while (m_nTotalSize > kLowWater && m_units.size() >= 2)
        Remove(std::prev(m_units.end()));
}

void CMapPool::RegisterMap(CVectorMap* map)
{
    m_pOpenMaps.emplace(map->GetVectorMapHeader().mapId, map);
}

void CMapPool::UnregisterMap(const CVectorMap* map)
{
    const auto found = m_pOpenMaps.find(map->GetVectorMapHeader().mapId);
    if (found != m_pOpenMaps.end() && found->second == map)
        m_pOpenMaps.erase(found);
}
