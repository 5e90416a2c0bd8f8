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

// The state of one map view: the window it draws into, the part of the world it shows, the
// scales tying the two together, and its RGB565 display memory and back buffer. Map units are
// 2^-23 degree; scales are pixels per degree.
class OSTREL_EXPORT CDispEnv
{
public:
    explicit CDispEnv(int unused = 16);
    virtual ~CDispEnv();
    CDispEnv(const CDispEnv&) = delete;
    CDispEnv& operator=(const CDispEnv&) = delete;

    // 1 when the base map is drawn in GCJ-02 coordinates (set by the map reader).
    static unsigned char UsedOffset;

    // Construction, memory and screen.
    int NewPaper(int width, int height);
    int ResetPaper();
    void SetWinRect(const MAP_RECT& win);
    void SelectMapManager(CMapMgr* mgr) { m_pMapMgr = mgr; }
    CMapMgr* GetMapManager() const { return m_pMapMgr; }
    void SetBackGroundColor(unsigned char byte) { m_bkByte = byte; }
    void SetScaleMaxPixels(int pixels);
    void SetScaleMinPixels(int pixels);
    void SetMaxScale(const double& mapScale);
    void SetMinScale(const double& mapScale);

    // Extent, zoom and pan.
    void SetMapRect(double south, double west, double north, double east, bool redraw);
    bool SetMapRect(const MAP_POINT& centre, double scale, bool redraw);
    void SetMapRect(const MAP_RECT* rect);
    long Zoom(double& scale, bool redraw);
    long ZoomIn();
    long ZoomOut();
    void ChangeScreen(const MAP_RECT& win, int byWidth);
    long ChangeModeScale(double& scale);
    void ChangeRotateScreen(const MAP_RECT& win, int unused);
    void SetRotateMapRect(const MAP_RECT* rect);
    void CenterToPt(const MAP_POINT* pt);
    void CenterToRotatePt(const MAP_POINT* pt);
    void MoveXYPix(int dx, int dy, int redraw);

    // Transforms and drawing support.
    void MapToWin(int x, int y, int& px, int& py) const;
    void WinToMap(int px, int py, int& x, int& y) const;
    void WinToMap(double px, double py, double& x, double& y) const;
    // Polyline of n map points to thinned window pixels; out needs room for n points.
    void CalcDrawPt(const MAP_POINT* pts, int n, MAP_POINT* out, int& count, MAP_RECT& box) const;
    // Rings of a polygon to thinned window rings clipped to the window; out and outSizes are
    // replaced by the emitted rings and their point counts.
    void CalcDrawPt(const MAP_POINT* pts, const int* partSizes, int parts,
                    std::vector<MAP_POINT>& out, std::vector<int>& outSizes) const;
    double GetScalePixelbyDis(double metres) const;
    void CalcAbsScale();
    void UpdateXScale();

    // Redraw pipeline.
    void Invalidate(long flags);
    void DrawTools();
    void DrawAnno();
    void DispAnno();
    void MoveXPix(int dx, int anno);
    void MoveYPix(int dy, int anno);
    long Prepare();
    long ZoomAll();
    void CenterToPt(double lat, double lon);
    void NaviTo(const double& lat, const double& lon);
    void SetFillAdm(long on);

    // Accessors.
    uint16_t* GetDisplayMem() const { return m_displayMem.get(); }
    DisplayMem GetDisplay() const { return {m_displayMem.get(), m_width, m_height}; }
    const uint16_t* GetBackBuffer() const { return m_backBuffer.get(); }
    int GetPaperWidth() const { return m_width; }
    int GetPaperHeight() const { return m_height; }
    const MAP_RECT& GetWinRect() const { return m_winRect; }
    const MAP_RECT& GetMapRect() const { return m_mapRect; }
    void GetMapRect(MAP_POINT& centre, double& scale) const;
    const MAP_DBRect& GetMapExtent() const { return m_extent; }
    const MAP_POINT& GetMapCenPt() const { return m_t.mapCenter; }
    const MAP_POINT& GetWinCenPt() const { return m_t.winCenter; }
    double GetXZoomScale() const { return m_t.xScale; }
    double GetZoomScale() const { return m_t.yScale; }
    double GetScale() const { return m_scale; }
    int32_t GetMinInterval() const { return m_minInterval; }
    CDispTools* GetDisTool() const { return m_pTools.get(); }
    int GetScalePixels() const { return m_scalePixels; }
    int GetScaleMaxPixels() const { return m_scaleMaxPixels; }
    int GetScaleMinPixels() const { return m_scaleMinPixels; }

    // Tool forwards.
    void StartMeasure();
    void StopMeasure();
    void StopNavi();
    int GetToolState() const;
    void SetScaleVisible();
    void SetScaleInvisible();

private:
    void AllocatePaper(int width, int height);
    void SplitScale();
    void CalcMapRect();
    double CalcScale();
    void SetBothScales(double scale);
    void SetWindowCentre();
    void ClampCentreToWorld();
    void ClampMapRectToWorld();
    void FixMapRectAtWorldEdge();
    void NotifyScaleChange();
    void MemDraw(const MAP_RECT& rect);
    void FillWindow(uint16_t colour);
    uint16_t StripColour() const;
    void DrawStrip(const MAP_RECT& winStrip, const MAP_RECT& mapStrip);
    void SaveToBackBuffer();
    void RestoreFromBackBuffer();

    uint16_t m_bkByte = 255;
    std::unique_ptr<uint16_t[]> m_displayMem;
    std::unique_ptr<uint16_t[]> m_backBuffer;
    int m_width = 0;
    int m_height = 0;
    CMapMgr* m_pMapMgr = nullptr;
    MAP_DBRect m_extent{};
    MAP_RECT m_mapRect{};
    MAP_RECT m_winRect{};
    ostrel::ViewTransform m_t;
    double m_scale = 0.0;
    int32_t m_minInterval;
    std::unique_ptr<CDispTools> m_pTools;
    double m_lowestScale = 3.51;
    double m_highestScale = 8020000.0;
    int m_scalePixels = 0;
    int m_scaleMaxPixels = 200;
    int m_scaleMinPixels = 40;
};

// True when b - tolerance <= a <= b + tolerance.
OSTREL_EXPORT bool EQ(int a, int b, int tolerance);

namespace ostrel {

// The normalised 32-bit mantissa and shift count that MapToWin multiplies by.
OSTREL_EXPORT void SplitScaleFactor(double scale, uint32_t& factor, int16_t& shift);
// (d * factor) >> 32 >> shift with arithmetic shifts.
OSTREL_EXPORT int64_t ScaleByFactor(int64_t d, uint32_t factor, int16_t shift);
} // namespace ostrel
