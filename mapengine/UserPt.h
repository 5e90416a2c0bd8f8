#pragma once

#include "mapengine/UserData.h"

// A user point: its icon and name go through the shared annotation list.
class OSTREL_EXPORT CUserPt : public CUserData
{
public:
    using IconCallback = const MAP_BITMAP* (*)(int icon);

    void Draw(CDispEnv& view, bool, bool) override;
    void DrawSim(CSimpleDispEnv&, bool, bool) override {}
    CUserData* Find(CDispEnv& view, const MAP_POINT& pt) override;
    void GetRect(MAP_RECT& rect) const override;

    static void SetIconMgr(IconCallback callback) { m_pfGetIcon = callback; }
    // The registered bitmap for an icon number, or null.
    static const MAP_BITMAP* GetIcon(int icon);

    MAP_POINT m_pt = {0, 0};
    int32_t m_icon = -1;

    static IconCallback m_pfGetIcon;
};

// A waypoint: a user point of its own type.
class OSTREL_EXPORT CUserWayPt : public CUserPt
{};
