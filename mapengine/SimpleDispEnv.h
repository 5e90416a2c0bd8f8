/*
 * Declares a view that owns its pixel buffer and tool object but only borrows the map manager.
 * Callers select a manager, set the window, then choose the area by extent, centre and scale, or
 * zoom; the getters expose the resulting rectangles and scales for drawing code. Coordinates come
 * in three kinds: window pixels, integer map units and, for extents, degrees.
 */
#pragma once

#include "mapengine/DisplayMem.h"
#include "mapengine/MapTypes.h"
#include "mapengine/ViewTransform.h"
#include "ostrel_export.h"

#include <cstdint>
#include <memory>
#include <vector>

class CDispTools;
class CMapMgr;

// A lighter view for an overview map: one display memory, one scale for both axes (square
// pixels in degrees), every change redrawn at once, and a map-scale number in place of the
// scale bar. It draws the user layers only.
class OSTREL_EXPORT CSimpleDispEnv
{
public:
    explicit CSimpleDispEnv(int unused = 16);
    // Defined in the .cpp file because destroying m_pTools needs the complete CDispTools type,
    // which is only forward-declared here.
    virtual ~CSimpleDispEnv();
    CSimpleDispEnv(const CSimpleDispEnv&) = delete;
    CSimpleDispEnv& operator=(const CSimpleDispEnv&) = delete;

    void SetWinRect(const MAP_RECT& win);
    // Neither this nor SetBackGroundColor redraws; the change shows at the next Invalidate.
    void SelectMapManager(CMapMgr* mgr) { m_pMapMgr = mgr; }
    void SetBackGroundColor(unsigned char byte) { m_bkByte = byte; }
    // The largest map-scale number sets the lowest zoom scale: 2000000 gives 3.51 pixels per
    // degree. The current scale is not adjusted until the next Zoom.
    void SetMaxScale(const double& mapScale) { m_lowestScale = 7020000.0 / mapScale; }
    void SetMinScale(const double& mapScale) { m_highestScale = 7020000.0 / mapScale; }

    void SetMapRect(double south, double west, double north, double east, bool);
    void SetMapRect(const MAP_POINT& centre, const double& scale);
    void SetMapRect(const MAP_RECT* rect);
    long Prepare();
    long Zoom(double& scale, bool);
    long ZoomIn();
    long ZoomOut();
    long ZoomAll();
    void ChangeScreen(const MAP_RECT& win, int byWidth);
    void CenterToPt(const MAP_POINT* pt);
    void MoveXYPix(int dx, int dy);
    void MoveXPix(int dx) { MoveXYPix(dx, 0); }
    void MoveYPix(int dy) { MoveXYPix(0, dy); }
    void Invalidate();
    void DrawTools() {}

    void MapToWin(int x, int y, int& px, int& py) const;
    void WinToMap(int px, int py, int& x, int& y) const;
    void WinToMap(double px, double py, double& x, double& y) const;
    void CalcDrawPt(const MAP_POINT* pts, int n, MAP_POINT* out, int& count, MAP_RECT& box) const;
    void CalcDrawPt(const MAP_POINT* pts, const int* partSizes, int parts,
                    std::vector<MAP_POINT>& out, std::vector<int>& outSizes) const;
    double GetScalePixelbyDis(double metres) const;

    // The view keeps ownership, so the pointer is valid only as long as the view lives.
    uint16_t* GetDisplayMem() const { return m_displayMem.get(); }
    DisplayMem GetDisplay() const { return {m_displayMem.get(), m_width, m_height}; }
    const MAP_RECT& GetMapRect() const { return m_mapRect; }
    void GetMapRect(MAP_POINT& centre, double& scale) const;
    const MAP_RECT& GetWinRect() const { return m_winRect; }
    const MAP_POINT& GetMapCenPt() const { return m_t.mapCenter; }
    const MAP_POINT& GetWinCenPt() const { return m_t.winCenter; }
    double GetZoomScale() const { return m_t.xScale; }
    double GetScale() const { return m_scale; }
    int32_t GetMinInterval() const { return m_minInterval; }
    CDispTools* GetDisTool() const { return m_pTools.get(); }
    int GetToolState() const;

private:
    void SetBothScales(double scale);
    void SplitScale();
    void CalcMapRect();
    void CalcScale();
    void CalcAbsScale();
    void MemDraw(const MAP_RECT& rect);

    uint16_t m_bkByte = 255;
    // Not owned: the destructor leaves it alone, so the manager must outlive its use by this view.
    CMapMgr* m_pMapMgr = nullptr;
    std::unique_ptr<uint16_t[]> m_displayMem;
    // Buffer size in pixels, fixed at construction and independent of m_winRect.
    int m_width = 0;
    int m_height = 0;
    MAP_DBRect m_extent{};
    MAP_RECT m_mapRect{};
    MAP_RECT m_winRect{};
    ostrel::ViewTransform m_t;
    double m_scale = 0.0;
    // Map units covered by one pixel; it shrinks as the zoom scale grows.
    int32_t m_minInterval;
    std::unique_ptr<CDispTools> m_pTools;
    double m_lowestScale = 3.51;
    double m_highestScale = 3510000.0;
};
