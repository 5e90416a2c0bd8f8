#pragma once

#include "mapengine/UserData.h"
#include "ostrel_export.h"

#include <cstdint>
#include <memory>
#include <vector>

// The kinds of object CUserLayer::AddUser makes.
enum DataType
{
    DataPoint = 0,
    DataLine = 1,
    DataArea = 2,
    DataGrid = 3,
    DataTrack = 6,
    DataActivityTrack = 7,
    DataWayPoint = 8,
};

// A layer of overlay objects, owned, in insertion order.
class OSTREL_EXPORT CUserLayer
{
public:
    explicit CUserLayer(int32_t id = 0) : m_id(id) {}
    virtual ~CUserLayer() = default;
    CUserLayer(const CUserLayer&) = delete;
    CUserLayer& operator=(const CUserLayer&) = delete;

    int32_t GetID() const { return m_id; }
    void SetID(int32_t id) { m_id = id; }
    void SetVisible(bool visible) { m_visible = visible ? 1 : 0; }
    bool IsVisible() const { return m_visible != 0; }
    void SetSelectable(bool selectable) { m_selectable = selectable ? 1 : 0; }
    bool IsSelectable() const { return m_selectable != 0; }

    // Makes, appends and returns an object of the kind; null for an unknown kind.
    CUserData* AddUser(DataType type);
    // Appends an object made elsewhere; the layer owns it from then on.
    void AddUserData(CUserData* object);
    CUserData* GetUserData(uint32_t id) const;
    CUserData* operator[](int index) const;
    int count() const { return static_cast<int>(m_objects.size()); }
    int DeleteUserObject(uint32_t id);
    int DeleteAllObject();

    void Draw(CDispEnv& view);
    void DrawSim(CSimpleDispEnv& view);
    CUserData* Find(CDispEnv& view, const MAP_POINT& pt);
    int Find(CDispEnv& view, const MAP_POINT& pt, std::vector<CUserData*>& found, int most);
    // Widens the layer's rectangle by every object's and returns it.
    const MAP_RECT& GetRect();

private:
    int32_t m_id;
    std::vector<std::unique_ptr<CUserData>> m_objects;
    MAP_RECT m_rect = kEmptyRect;
    uint8_t m_visible = 1;
    uint8_t m_selectable = 1;
};
