#pragma once

#include "mapengine/UserData.h"

#include "mapengine/DisplayMem.h"

#include <memory>
#include <vector>

// A user line in map units with its colour, style (the codes of DrawPolyLineByStyle) and width.
class OSTREL_EXPORT CUserLine : public CUserData
{
public:
    void Draw(CDispEnv& view, bool, bool) override;
    void DrawSim(CSimpleDispEnv& view, bool, bool) override;
    CUserData* Find(CDispEnv& view, const MAP_POINT& pt) override;
    void GetRect(MAP_RECT& rect) const override { rect = m_rect; }
    virtual void SetPtCount(int n);
    virtual int GetPtCount() const { return m_ptCount; }
    virtual bool SetPiont(int i, const MAP_POINT* pt);

    // Replaces the points by a copy and recomputes the bounding rectangle.
    void ClonPt(const MAP_POINT* pts, int n);
    const MAP_RECT& GetRect() const { return m_rect; }
    const MAP_POINT* GetPoints() const { return m_pts.get(); }

    uint16_t m_color = 0;
    uint8_t m_style = 1;
    uint8_t m_width = 1;
    int32_t m_keepAll = 0;

protected:
    // Draws one run of stored points as a styled line, with a selection line under it.
    void DrawRun(CDispEnv& view, const MAP_POINT* pts, int n, int selectionExtra) const;
    void WidenRect(const MAP_POINT& pt);

    std::unique_ptr<MAP_POINT[]> m_pts;
    MAP_RECT m_rect = kEmptyRect;
    int32_t m_ptCount = 0;
};

// A user area: a filled ring with a styled outline.
class OSTREL_EXPORT CUserArea : public CUserLine
{
public:
    void Draw(CDispEnv& view, bool, bool) override;
    void DrawSim(CSimpleDispEnv& view, bool, bool) override;
    CUserData* Find(CDispEnv& view, const MAP_POINT& pt) override;

    uint16_t m_fillColor = 0;
};

// A stored track: a user line of its own type.
class OSTREL_EXPORT CUserTrack : public CUserLine
{
public:
    void DelFrontPt() {}
};

namespace ostrel {

// Hit test of one ring of map points: near its open outline or inside it.
bool RingHit(const CDispEnv& view, const MAP_RECT& rect, const MAP_POINT* pts, int n,
             const MAP_POINT& pt);
// Fill and outline of a ring already in window pixels; the closing edge only for style 0.
void DrawAreaRing(const DisplayMem& mem, const std::vector<MAP_POINT>& ring, uint16_t fill,
                  int width, uint16_t colour, int style, bool closeOutline);

} // namespace ostrel
