#pragma once

#include "mapengine/MapTypes.h"
#include "ostrel_export.h"

#include <cstdint>

class CDispEnv;
class CSimpleDispEnv;

// Base of every user overlay object. The application writes some fields directly, so their
// order is part of the interface.
class OSTREL_EXPORT CUserData
{
public:
    CUserData();
    virtual ~CUserData();
    CUserData(const CUserData&) = delete;
    CUserData& operator=(const CUserData&) = delete;

    virtual void Draw(CDispEnv& view, bool, bool) = 0;
    virtual void DrawSim(CSimpleDispEnv& view, bool, bool) = 0;
    // The object hit by a map point, or null.
    virtual CUserData* Find(CDispEnv& view, const MAP_POINT& pt) = 0;
    virtual void SetSelected() { m_selected = 1; }
    virtual void SetUnSelected() { m_selected = 0; }
    virtual const char* GetName() const { return m_name; }
    virtual void SetName(const char* text);
    virtual void GetRect(MAP_RECT& rect) const = 0;

    // Hit tolerance in map units: about 16 pixels of the view.
    static int64_t Tolerance(const CDispEnv& view);

    uint32_t m_id;
    int32_t m_param1 = 0;
    int32_t m_param2 = 0;
    int32_t m_param3 = -1;
    uint8_t m_visible = 1;
    uint8_t m_highlight = 0;
    MAP_POINT m_anchor = {-180 * 8388608, -90 * 8388608};
    uint8_t m_selected = 0;

    static uint32_t uiDataID;

private:
    char* m_name = nullptr;
};
