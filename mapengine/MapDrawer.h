#pragma once

#include "mapengine/BitmapText.h"
#include "mapengine/DisplayMem.h"
#include "mapengine/MapTypes.h"
#include "mapengine/RasterDraw.h"
#include "ostrel_export.h"

#include <cstdint>
#include <memory>
#include <vector>

class CDispEnv;
class CDrawPtMgr;
class CMapUnit;
struct LAYER;

// One label of the shared annotation list, claimed while drawing and drawn last.
struct tagAnno
{
    enum Kind
    {
        Icon = 0,
        Text = 1,
        Doorplate = 2,
    };
    enum IconSource
    {
        MapIcon = 0,
        UserIcon = 1,
    };

    int32_t kind;
    MAP_RECT box;     // window pixels the label claims
    const char* text; // into the name pool; null for icons
    uint16_t iconSource;
    uint16_t iconNumber;
    int32_t textLength; // bytes of text to draw
    uint32_t colour;    // RGB565 text colour
    uint32_t bkColour;  // RGB565 doorplate box colour
};

// The drawing style of a line.
struct ROADDRAWINFO
{
    uint16_t colour;
    uint8_t type;
    uint8_t width;
    uint16_t textColour;
    uint16_t secondColour;
};

// Renders map units into a view and places all labels (map and user) without overlap. All
// state is static and shared by every view; only the GUI thread draws.
class OSTREL_EXPORT CMapDrawer
{
public:
    enum DrawInfo : unsigned
    {
        DrawLinesAndAreas = 1,
        DrawLineNames = 2,
        DrawPoints = 4,
    };

    CMapDrawer() { CreateDrawer(); }
    virtual ~CMapDrawer() { DestroyDrawer(); }
    CMapDrawer(const CMapDrawer&) = delete;
    CMapDrawer& operator=(const CMapDrawer&) = delete;

    static void CreateDrawer();
    static void DestroyDrawer();
    static void DrawMapUnit(CDispEnv& view, const CMapUnit* unit);
    // The unit drawer the map images call for every unit found in a view.
    static void DrawFoundUnit(CDispEnv& view, const CMapUnit& unit);
    static int GetAnnoCount() { return m_AnnoCount; }
    static const tagAnno* GetAnno(int i);
    static void ReSetAnno();
    static void ResetDrawInfos() { m_DrawInfos = 255; }

    // 1 when the icon's box was free and entered, 0 on a collision.
    static int CalcPOIIcon(CDispEnv& view, const MAP_POINT& pt, int icon, int source);
    // Places a name (nameLength counts its zero byte) in the first free box around the point.
    static void CalcPOIAnno(CDispEnv& view, const MAP_POINT& pt, int nameLength, const char* name,
                            int code);
    // Places a name along a line of window points (break markers are removed in place).
    static void CalcAnno1(CDispEnv& view, const char* name, MAP_POINT* pts, int n,
                          uint16_t textColour, bool spread, int doorplate, uint16_t doorColour);
    static void DrawLine(const DisplayMem& mem, const MAP_POINT* pts, int n,
                         const ROADDRAWINFO& style, int pass);
    static void DrawDoorplate(const DisplayMem& mem, const MAP_RECT& box, const char* text,
                              int length, uint16_t textColour, uint16_t boxColour);

    static int iRef;
    static std::unique_ptr<CDrawPtMgr> m_pDrawPtMgr;
    static int m_AnnoLen;
    static int m_AnnoCount;
    static int m_iNamePos;
    static unsigned m_DrawInfos;
    static long m_bIsFillAdm;
    static int g_YRow;

private:
    static void DrawBackGround(CDispEnv& view, const LAYER& layer, int loadKind);
    static void DrawPolyBackGround(CDispEnv& view, const MAP_POINT* pts, const int32_t* parts,
                                   int partCount, int areaClass, uint16_t fillColour, int version);
    static void DrawRoad(CDispEnv& view, const LAYER& layer, int pass);
    static void DrawMapLine(CDispEnv& view, const char* name, const MAP_POINT* pts,
                            const int32_t* parts, int partCount, const ROADDRAWINFO& style,
                            int doorplate, uint16_t doorColour, int pass);
    static void DrawPOI(CDispEnv& view, const LAYER& layer);
    static void DrawDEMPt(CDispEnv& view, const LAYER& layer);
    static void DrawContour(CDispEnv& view, const LAYER& layer);
    static void CalcContourAnno(CDispEnv& view, const char* name, MAP_POINT* pts, int n,
                                uint16_t textColour);
    static int SetAnno(const char* name, const MAP_POINT* pts, int entries, uint16_t colour);
    static int CalcDoorplate(const char* name, const MAP_POINT* pts, int count, uint16_t textColour,
                             uint16_t boxColour);
    static bool BoxIsFree(const MAP_RECT& box, int ignoreFrom);
    static bool HasRoom(int entries, int poolBytes);
    static tagAnno& Append();
    static const char* CopyToPool(const char* text, int length, bool terminate);

    static std::vector<tagAnno> m_pAnno;
    static std::vector<char> m_pNames;
    static tagCharIndex m_pCharIndex[64];
};

// Style look-ups of the base map.
OSTREL_EXPORT ROADDRAWINFO GetRoadDrawInfo(double scale, int roadClass);
// Doorplate text and box colours by the road's class byte.
OSTREL_EXPORT void GetDoorplateColor(int roadClass, int attribute, uint16_t& textColour,
                                     uint16_t& boxColour);
OSTREL_EXPORT uint16_t GetPOINameColor(double scale, int code);
OSTREL_EXPORT uint16_t GetAreaFillColor(int areaClass);
// Whether a ring of map points may show in the view rectangle.
OSTREL_EXPORT bool IsRectAndPolyIntersect(const MAP_RECT& view, const MAP_RECT& bounds,
                                          const MAP_POINT* ring, int n);
