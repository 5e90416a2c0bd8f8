/*
 * Makes, owns, finds, draws and deletes the overlay objects of one layer. Each object has its own
 * heap block, so the raw pointers handed out survive later additions and end only with the
 * object's deletion. Drawing and searching walk the objects in insertion order, so later ones are
 * drawn after earlier ones while the earliest hit wins a search.
 */
#include "mapengine/UserLayer.h"

#include "mapengine/ActivityLine.h"
#include "mapengine/RectOps.h"
#include "mapengine/UserGrid.h"
#include "mapengine/UserLine.h"
#include "mapengine/UserPt.h"

#include <algorithm>

namespace {

constexpr int kActivityTrackCapacity = 10000;

// Values without a case, such as 4 or 5, reach the null at the end, and AddUser then adds nothing.
std::unique_ptr<CUserData> MakeObject(DataType type)
{
    switch (type) {
    case DataPoint:
        return std::make_unique<CUserPt>();
    case DataLine:
        return std::make_unique<CUserLine>();
    case DataArea:
        return std::make_unique<CUserArea>();
    case DataGrid:
        return std::make_unique<CUserGrid>();
    case DataTrack:
        return std::make_unique<CUserTrack>();
    case DataActivityTrack:
        return std::make_unique<CActivityTrack>(kActivityTrackCapacity);
    case DataWayPoint:
        return std::make_unique<CUserWayPt>();
    }
    return nullptr;
}

} // namespace

CUserData* CUserLayer::AddUser(DataType type)
{
    std::unique_ptr<CUserData> object = MakeObject(type);
    if (!object)
        return nullptr;
    m_objects.push_back(std::move(object));
    return m_objects.back().get();
}

void CUserLayer::AddUserData(CUserData* object)
{
    // The pointer must come from new and have no other owner, since the vector deletes it; null is
    // ignored.
    if (object)
        m_objects.emplace_back(object);
}

CUserData* CUserLayer::GetUserData(uint32_t id) const
{
    for (const auto& object : m_objects) {
        if (object->m_id == id)
            return object.get();
    }
    return nullptr;
}

CUserData* CUserLayer::operator[](int index) const
{
    if (index < 0 || index >= count())
        return nullptr;
    return m_objects[static_cast<size_t>(index)].get();
}

int CUserLayer::DeleteUserObject(uint32_t id)
{
    // Only the first object with the id goes; a duplicate further on stays, and GetUserData then
    // finds it.
    auto it = std::find_if(m_objects.begin(), m_objects.end(),
                           [&](const std::unique_ptr<CUserData>& o) { return o->m_id == id; });
    if (it == m_objects.end())
        return 0;
    m_objects.erase(it);
    return 1;
}

int CUserLayer::DeleteAllObject()
{
    m_objects.clear();
    return 1;
}

void CUserLayer::Draw(CDispEnv& view)
{
    if (!m_visible)
        return;
    for (const auto& object : m_objects) {
        if (object->m_visible)
            object->Draw(view, false, false);
    }
}

void CUserLayer::DrawSim(CSimpleDispEnv& view)
{
    if (!m_visible)
        return;
    for (const auto& object : m_objects) {
        if (object->m_visible)
            object->DrawSim(view, false, false);
    }
}

CUserData* CUserLayer::Find(CDispEnv& view, const MAP_POINT& pt)
{
    if (!m_selectable)
        return nullptr;
    for (const auto& object : m_objects) {
        if (CUserData* hit = object->Find(view, pt))
            return hit;
    }
    return nullptr;
}

// Hits are appended without clearing found, and most limits this call's hits alone, so one vector
// can gather several layers. With most 2 and hits at objects 0, 3 and 5, it adds those of 0 and 3
// and returns 2.
int CUserLayer::Find(CDispEnv& view, const MAP_POINT& pt, std::vector<CUserData*>& found, int most)
{
    if (!m_selectable)
        return 0;
    int added = 0;
    for (const auto& object : m_objects) {
        if (added >= most)
            break;
        if (CUserData* hit = object->Find(view, pt)) {
            found.push_back(hit);
            ++added;
        }
    }
    return added;
}

const MAP_RECT& CUserLayer::GetRect()
{
    for (const auto& object : m_objects) {
        MAP_RECT r{};
        object->GetRect(r);
        UnionRect(m_rect, m_rect, r);
    }
    return m_rect;
}
