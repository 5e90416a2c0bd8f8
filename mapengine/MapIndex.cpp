/*
 * Loads the four catalogs of a map level as trees of rectangles and reports the units that meet a
 * query rectangle. OpenIndex supplies the file, SetLevel replaces the trees through ReadCatalogs
 * and Fill, and SelectMapRect walks them and calls the notify function.
 */
#include "mapengine/MapIndex.h"

#include "mapengine/MapImageFile.h"
#include "mapengine/VectorMap.h"

#include <QDebug>

void CIdxCatalog::ReadEntry(const std::uint8_t* entry)
{
    id = ReadU32(entry);
    rect = {ReadI32(entry + 4), ReadI32(entry + 8), ReadI32(entry + 12), ReadI32(entry + 16)};
    unitFlag = ReadU32(entry + 20);
}

// Children take the entries at the cursor in turn; a child whose next entry names it as parent
// gets its own four children first. Children without an entry stay absent.
bool CIdxCatalog::Fill(const std::uint8_t*& cursor, const std::uint8_t* end, int depth)
{
    // The limit stops a damaged file from driving the recursion ever deeper.
    if (depth > kMaxIndexDepth)
        return false;
    for (auto& child : children) {
        if (cursor >= end)
            return true;
        child = std::make_unique<CIdxCatalog>();
        child->ReadEntry(cursor);
        cursor += kCatalogEntrySize;
        // If entry 2 names entry 1 as its parent, entries 2 to 5 go below entry 1 and the caller's
        // next child is entry 6. The cursor is shared by reference, so it comes back already moved
        // on.
        if (cursor < end && ReadU32(cursor + 24) == child->id &&
            !child->Fill(cursor, end, depth + 1))
            return false;
    }
    return true;
}

void CIdxCatalog::DoFindMapID(const MAP_RECT& r, CVectorMap* map, CDispEnv* view,
                              MapNotifyFn notify) const
{
    // The rectangle passed on lives in this tree, which SetLevel and Close destroy.
    if (IsRectIntersect(rect, r) && unitFlag != 0 && notify)
        notify(map, view, id, &rect);
    for (const auto& child : children)
        if (child && IsRectIntersect(child->rect, r))
            child->DoFindMapID(r, map, view, notify);
}

long CMapIndex::OpenIndex(const CMapImageFile* file, std::uint64_t)
{
    m_file = file;
    return 1;
}

void CMapIndex::Close()
{
    m_catalogs.clear();
    m_levelId = -1;
}

long CMapIndex::SetLevel(const MAPLEVELINFO* level)
{
    if (level->levelId == m_levelId)
        return 0;
    m_catalogs.clear();
    // Set before reading, so a level that fails is not read and reported again on each call.
    m_levelId = level->levelId;
    const auto& levels = m_map->GetLevelInfoArray();
    // The level must be an element of this very array, as its position comes from pointer
    // subtraction.
    const auto position = static_cast<std::size_t>(level - levels.data());
    if (position + 4 > levels.size()) {
        qWarning("map image %s: level %d lacks its four catalogs", qUtf8Printable(m_map->Path()),
                 level->levelId);
        return 0;
    }
    if (!ReadCatalogs(level)) {
        m_catalogs.clear();
        qWarning("map image %s: the catalogs of level %d are damaged",
                 qUtf8Printable(m_map->Path()), level->levelId);
        return 0;
    }
    return 1;
}

// The four catalogs lie back to back at the first record's data offset; catalog k takes
// max(count_k, 1) entries: its root, then (count_k >= 2) the depth-first list of the others.
bool CMapIndex::ReadCatalogs(const MAPLEVELINFO* first)
{
    std::uint64_t entries = 0;
    for (int k = 0; k < 4; ++k) {
        if (first[k].entryCount < 0)
            return false;
        entries += std::max<std::uint64_t>(std::uint64_t(first[k].entryCount), 1);
    }
    // One range check covers all later reads: counts 0, 1, 5 and 3 make 1 + 1 + 5 + 3 = 10
    // entries, or 280 bytes.
    const std::uint8_t* cursor = m_file->Bytes(first->dataOffset, entries * kCatalogEntrySize);
    if (!cursor)
        return false;
    for (int k = 0; k < 4; ++k) {
        auto root = std::make_unique<CIdxCatalog>();
        root->ReadEntry(cursor);
        root->entryCount = first[k].entryCount;
        cursor += kCatalogEntrySize;
        if (root->entryCount >= 2) {
            const std::uint8_t* end = cursor + kCatalogEntrySize * (root->entryCount - 1);
            if (!root->Fill(cursor, end, 0))
                return false;
            // Fill may stop before the end, so the cursor is set to the next root.
            cursor = end;
        }
        m_catalogs.push_back(std::move(root));
    }
    return true;
}

// True means that a level is loaded, not that a unit was found.
bool CMapIndex::SelectMapRect(const MAP_RECT& r, CDispEnv* view)
{
    if (m_catalogs.empty())
        return false;
    for (const auto& catalog : m_catalogs)
        catalog->DoFindMapID(r, m_map, view, m_notify);
    return true;
}
