#pragma once

#include "mapengine/MapTypes.h"
#include "ostrel_export.h"

#include <cstdint>

class CDispEnv;

// The current position that the map page stores for the map tools and the name search.
struct tagGPSInfo
{
    uint8_t byFixMode; // 2 or 3: the position symbol is shown
    uint8_t byReserved;
    float fCourse;    // degrees over ground
    float fLatitude;  // degrees, WGS-84
    float fLongitude; // degrees, WGS-84
    float fHeight;    // metres
};

// Companion of every view: chooses the scale bar and keeps the view's tool state.
class OSTREL_EXPORT CDispTools
{
public:
    enum ToolState
    {
        Measuring = 1,
        Navigating = 2,
        ScaleHidden = 8,
        SearchPointSet = 16,
    };

    CDispTools();
    virtual ~CDispTools() = default;

    static void SetCurPointGPS(tagGPSInfo info);
    static tagGPSInfo& GetCurPointGPS();

    // Picks the scale bar of the mode (1 metric, 0 imperial) whose pixel length lies strictly
    // between minPixels and maxPixels; writes its length (metres or feet) into length and returns
    // the pixel length. Leaves length unchanged when none fits.
    double GetScalePixels(double& length, int mode, CDispEnv& view, int minPixels, int maxPixels);

    void StartMeasure(const MAP_POINT& pt);
    void StopMeasure();
    void SetNaviPt(const MAP_POINT& pt);
    void StopNavi();
    void SetSearchPt(const MAP_POINT& pt);
    void ClearSearchPt();
    void SetScaleInvisible();
    void SetScaleVisible();
    int GetState() const { return m_state; }
    void SetState(int state) { m_state = state; }
    void SetShowBmCenter(long on) { m_showBmCenter = static_cast<int32_t>(on); }
    void SetDrawNorth(long on) { m_drawNorth = static_cast<int32_t>(on); }
    void SetDrawScale(long on) { m_drawScale = static_cast<int32_t>(on); }
    // The engine draws neither scale bar nor position symbol; the map widget does.
    void Draw(CDispEnv&) {}

    const MAP_POINT& GetMeasureStart() const { return m_measureStart; }
    const MAP_POINT& GetNaviPt() const { return m_naviTarget; }
    const MAP_POINT& GetSearchPt() const { return m_searchPt; }

    static tagGPSInfo m_GpsInfo;
    static uint16_t m_iRef;

private:
    static double GetCenterMetersPerPixel(CDispEnv& view);

    int32_t m_state = 0;
    MAP_POINT m_measureStart{};
    MAP_POINT m_naviTarget{};
    MAP_POINT m_searchPt{};
    int32_t m_showBmCenter = 1;
    int32_t m_drawNorth = 1;
    int32_t m_drawScale = 1;
};

// Great-circle distance (metres, one arc-minute a nautical mile) and initial bearing (radians,
// in [0, 2 pi)) between two positions given in degrees.
OSTREL_EXPORT void SphereDistanceBearing(double lon1, double lat1, double lon2, double lat2,
                                         double& metres, double& bearing);
