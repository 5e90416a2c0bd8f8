#pragma once

#include "mapengine/DisplayMem.h"
#include "mapengine/MapTypes.h"
#include "ostrel_export.h"

#include <cstdint>

// Pixels, lines, polygons and bitmaps on RGB565 display memory. Every write is clipped to the
// memory's own width and height. Segments touching a break marker are skipped.

// One polygon edge of the scan-line fill.
struct EdgeState
{
    EdgeState* next;
    int32_t x;
    int32_t firstLine;
    int32_t step;
    int32_t direction;
    int32_t error;
    int32_t errorIncrement;
    int32_t errorDecrement;
    int32_t linesLeft;
};

enum FillMode
{
    FillSolid = 0,
    FillBlend = 1, // blends the fill into the pixels at weight 150
};

OSTREL_EXPORT uint16_t GetPixel(const DisplayMem& mem, int x, int y);
OSTREL_EXPORT void SetPixel(const DisplayMem& mem, int x, int y, uint16_t colour);
// Fills the width x width square around (x, y); even widths lean up and left.
OSTREL_EXPORT void SetPixel(const DisplayMem& mem, int x, int y, int width, uint16_t colour);
OSTREL_EXPORT void DrawLine(const DisplayMem& mem, int x1, int y1, int x2, int y2, uint16_t colour);
OSTREL_EXPORT void DrawLine(const DisplayMem& mem, int x1, int y1, int x2, int y2, int width,
                            uint16_t colour);
OSTREL_EXPORT void DrawLine(const DisplayMem& mem, const MAP_POINT& a, const MAP_POINT& b,
                            uint16_t colour);
OSTREL_EXPORT void DrawLine(const DisplayMem& mem, const MAP_POINT& a, const MAP_POINT& b,
                            int width, uint16_t colour);
OSTREL_EXPORT void DrawDiamond(const DisplayMem& mem, const MAP_POINT& centre, uint16_t colour);
OSTREL_EXPORT void DrawPolyLine(const DisplayMem& mem, const MAP_POINT* pts, int n, int width,
                                uint16_t colour);
OSTREL_EXPORT void DrawPolyLine(const DisplayMem& mem, const MAP_POINT* pts, int n, int width,
                                uint16_t colour, uint16_t outline);
// Style 0 solid, 1 dotted, 2 dashed, 4 dash-dot, anything else solid pixel by pixel.
OSTREL_EXPORT void DrawPolyLineByStyle(const DisplayMem& mem, const MAP_POINT* pts, int n,
                                       int width, uint16_t colour, int style);
OSTREL_EXPORT void DrawPolyDashLine(const DisplayMem& mem, const MAP_POINT* pts, int n, int width,
                                    uint16_t colour);
OSTREL_EXPORT void DrawPolyDotLine(const DisplayMem& mem, const MAP_POINT* pts, int n, int width,
                                   uint16_t colour);
OSTREL_EXPORT void DrawPolyDashDotLine(const DisplayMem& mem, const MAP_POINT* pts, int n,
                                       int width, uint16_t colour);
OSTREL_EXPORT void DrawPolygon(const DisplayMem& mem, const MAP_POINT* pts, int n, int width,
                               uint16_t colour);
OSTREL_EXPORT void DrawPolygon(const DisplayMem& mem, const MAP_POINT* pts, const int* ringSizes,
                               int rings, int width, uint16_t colour);
// Even-odd fill of all rings together; edgeTable needs one record per vertex. False only when
// edgeTable is null.
OSTREL_EXPORT bool FillPolygon(const DisplayMem& mem, const MAP_POINT* pts, const int* ringSizes,
                               int rings, uint16_t colour, EdgeState* edgeTable, FillMode mode);
OSTREL_EXPORT void DrawBitmap(const DisplayMem& mem, const MAP_BITMAP* bitmap, int x, int y);
