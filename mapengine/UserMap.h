#pragma once

#include "mapengine/RectOps.h"
#include "mapengine/UserLayer.h"
#include "ostrel_export.h"

#include <cstdint>
#include <memory>
#include <vector>

// The user map: overlay layers over the base map. A layer with a negative identity (bit 31 set)
// is an activity layer, drawn on every redraw over the saved map image.
class OSTREL_EXPORT CUserMap
{
public:
    CUserMap() = default;
    virtual ~CUserMap() = default;
    CUserMap(const CUserMap&) = delete;
    CUserMap& operator=(const CUserMap&) = delete;

    CUserLayer* AddUserLayer(int32_t id);
    CUserLayer* GetUserLayer(int32_t id) const;
    // The activity layer of an identity (bit 31 set), made at the first call.
    CUserLayer* GetActivityLayer(int32_t id);
    void DeleteUserLayer(int32_t id);
    void DeleteUserLayer();
    void Clear() { DeleteUserLayer(); }
    int GetLayerCount() const { return static_cast<int>(m_layers.size()); }
    void SetDisplayMask(int bit, bool on);
    uint32_t GetDisplayMask() const { return m_displayMask; }

    void Draw(CDispEnv& view);
    void DrawSim(CSimpleDispEnv& view);
    void DrawActivityLayer(CDispEnv& view);
    void DrawActivityLayerSim(CSimpleDispEnv& view);
    // The first object hit at a window point in a searchable layer, or null.
    CUserData* Find(CDispEnv& view, int x, int y);
    void Prepare();
    const MAP_RECT& GetRect() const { return m_rect; }

    // Drawn after the activity layers; not owned.
    CUserData* m_pExtra = nullptr;

private:
    MAP_RECT m_rect = kEmptyRect;
    std::vector<std::unique_ptr<CUserLayer>> m_layers;
    uint32_t m_displayMask = 0xFFFFFFFFu;
};
