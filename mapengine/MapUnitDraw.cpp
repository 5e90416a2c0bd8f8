/*
 * Paints a loaded map unit by walking its layers in stored order and choosing a routine by layer
 * kind. Objects outside the view are dropped first; lines and areas are then thinned to window
 * points by CalcDrawPt. DrawMapLine, shared by roads, background lines, area outlines and
 * contours, clips and draws them and passes their names to the annotation routines. Points go
 * through PlacePoint instead. DrawMapLine and DrawPolyBackGround keep static scratch vectors
 * between calls, so drawing must not run on two threads at once.
 */
#include "mapengine/DispEnv.h"
#include "mapengine/DrawPtMgr.h"
#include "mapengine/MapDrawer.h"
#include "mapengine/MapUnit.h"
#include "mapengine/PoiClass.h"
#include "mapengine/RectOps.h"
#include "mapengine/VectorMap.h"
#include "mapengine/ViewThinning.h"

#include <cstring>
#include <numeric>

// Drawing of the layers of one map unit, in the order the unit stores them.

namespace {

constexpr int kMaxRings = 5000;
// Areas with more points than this get an exact test against the view before they are thinned.
constexpr int kFineTestPoints = 5000;

// A zero-terminated copy of a stored name, never reading past its stored length.
struct NameCopy
{
    NameCopy(const char* name, int storedLength)
    {
        // 255 leaves room in text for the closing zero. A stored length of 8 over the bytes of Oak
        // and a zero gives length 3; without a zero byte the whole limit is copied.
        const int limit = name ? std::min(storedLength, 255) : 0;
        const void* zero = limit > 0 ? std::memchr(name, 0, static_cast<size_t>(limit)) : nullptr;
        const int length = zero ? static_cast<int>(static_cast<const char*>(zero) - name) : limit;
        if (length > 0)
            std::memcpy(text, name, static_cast<size_t>(length));
        text[length] = 0;
    }
    // Null for an empty name, so callers need a single test to leave the label out.
    const char* get() const { return text[0] ? text : nullptr; }
    int size() const { return static_cast<int>(std::strlen(text)); }

    char text[256] = {};
};

// Bit 5 removed: bits 6 to 15 move down one place, bits 0 to 4 stay.
uint16_t DropBit5(uint16_t c)
{
    // For example 0xFFFF becomes 0x7FE0 | 0x1F = 0x7FFF; bit 15 of the result is always 0.
    return static_cast<uint16_t>(((c >> 6) << 5) | (c & 0x1F));
}

bool Overlaps(const MAP_RECT& bounds, const CDispEnv& view)
{
    return IsRectIntersect(bounds, view.GetMapRect());
}

// Places a point's icon and, when that fits, its name.
void PlacePoint(CDispEnv& view, const MAP_POINT& position, int code, const char* storedName,
                int nameLength)
{
    if (!IsPtInRect(&position, &view.GetMapRect()))
        return;
    MAP_POINT w{};
    view.MapToWin(position.x, position.y, w.x, w.y);
    // When CalcPOIIcon returns false the point ends here, so the name is never tried without its
    // icon.
    if (!CMapDrawer::CalcPOIIcon(view, w, GetPOIClass(code), tagAnno::MapIcon))
        return;
    const NameCopy name(storedName, nameLength);
    if (name.get())
        CMapDrawer::CalcPOIAnno(view, w, name.size() + 1, name.get(), code);
}

} // namespace

void CMapDrawer::DrawFoundUnit(CDispEnv& view, const CMapUnit& unit)
{
    DrawMapUnit(view, &unit);
}

void CMapDrawer::DrawMapUnit(CDispEnv& view, const CMapUnit* unit)
{
    if (!unit || !unit->IsOpened())
        return;
    for (int i = 0; i < unit->GetLayerCount(); ++i) {
        const LAYER* layer = unit->GetLayer(i);
        if (!layer)
            continue;
        switch (layer->Kind()) {
        case 0:
            DrawBackGround(view, *layer, unit->GetLoadKind());
            break;
        case 1:
            // Pass 0 covers the whole layer before pass 1 begins, so what pass 1 draws lies over
            // the roads of pass 0, crossings included.
            DrawRoad(view, *layer, 0);
            DrawRoad(view, *layer, 1);
            break;
        case 2:
            DrawPOI(view, *layer);
            break;
        case 3:
            DrawDEMPt(view, *layer);
            break;
        case 4:
            DrawContour(view, *layer);
            break;
        default:
            break;
        }
    }
}

void CMapDrawer::DrawBackGround(CDispEnv& view, const LAYER& layer, int loadKind)
{
    if (!(m_DrawInfos & DrawLinesAndAreas))
        return;
    for (const BACKGROUNDMAPOBJINFO& obj : layer.backgrounds) {
        const BACKGROUNDOBJHEAD& head = *obj.head;
        if (!Overlaps(head.bounds, view))
            continue;
        if (head.geometry == 1) {
            // Class 10 keeps the stored colour and width and changes only the type; class 20
            // replaces the whole style.
            ROADDRAWINFO style = {head.lineColor, 1, static_cast<uint8_t>(head.lineWidth), 0, 0};
            if (head.classCode == 10)
                style.type = 6;
            else if (head.classCode == 20)
                style = {0x8410, 10, 1, 0, 0};
            const NameCopy name(obj.name, head.nameLength);
            DrawMapLine(view, name.get(), obj.points, obj.parts, head.partCount, style, 0, 0, 0);
        } else if (head.geometry == 2) {
            // Only the first ring, parts[0] points long, takes part in the exact test; partCount
            // is checked before parts[0] is read.
            const bool small = head.pointCount <= kFineTestPoints;
            if (!small &&
                !(head.partCount > 0 &&
                  IsRectAndPolyIntersect(view.GetMapRect(), head.bounds, obj.points, obj.parts[0])))
                continue;
            DrawPolyBackGround(view, obj.points, obj.parts, head.partCount, head.classCode,
                               head.fillColor, loadKind == 2 ? 2 : 1);
        }
    }
}

// Version 1 fills with the stored colour, except class 2, and outlines classes 0 to 9; so class 2
// gets only an outline and class 12 only a fill. Version 2 takes its colour from the class, leaves
// class 0 unfilled unless m_bIsFillAdm is set, and has no outline.
void CMapDrawer::DrawPolyBackGround(CDispEnv& view, const MAP_POINT* pts, const int32_t* parts,
                                    int partCount, int areaClass, uint16_t fillColour, int version)
{
    if (partCount <= 0 || partCount > kMaxRings)
        return;
    const bool fillV1 = version == 1 && areaClass != 2;
    const bool fillV2 = version == 2 && (m_bIsFillAdm || areaClass != 0);
    if (fillV1 || version == 2) {
        static std::vector<MAP_POINT> rings;
        static std::vector<int> sizes;
        static std::vector<int> partSizes;
        partSizes.assign(parts, parts + partCount);
        view.CalcDrawPt(pts, partSizes.data(), partCount, rings, sizes);
        if (sizes.empty())
            return;
        const uint16_t colour = version == 2 ? GetAreaFillColor(areaClass) : DropBit5(fillColour);
        if (fillV1 || fillV2) {
            // All rings go into one FillPolygon call, so the edge table is sized for their points
            // together.
            EdgeTable edges(static_cast<int>(rings.size()));
            FillPolygon(view.GetDisplay(), rings.data(), sizes.data(),
                        static_cast<int>(sizes.size()), colour, edges.get(), FillSolid);
        }
    }
    if (version == 1 && areaClass >= 0 && areaClass <= 9) {
        const ROADDRAWINFO outline = {0xD6BA, 1, 1, 0, 0};
        DrawMapLine(view, nullptr, pts, parts, partCount, outline, 0, 0, 0);
    }
}

void CMapDrawer::DrawRoad(CDispEnv& view, const LAYER& layer, int pass)
{
    // Pass 0 goes on with lines switched off because DrawMapLine places the names in that pass
    // under a flag of its own.
    if (pass == 1 && !(m_DrawInfos & DrawLinesAndAreas))
        return;
    for (const ROADMAPOBJINFO& obj : layer.roads) {
        const ROADOBJHEAD& head = *obj.head;
        if (!Overlaps(head.bounds, view))
            continue;
        ROADDRAWINFO style = GetRoadDrawInfo(view.GetScale(), head.roadClass);
        if (pass == 1 && style.type != 0x81)
            return;
        uint16_t boxColour = 0;
        if (head.attribute != 0) {
            uint16_t textColour = 0;
            GetDoorplateColor(head.roadClass, head.attribute, textColour, boxColour);
            style.textColour = textColour;
        }
        const NameCopy name(obj.name, head.nameLength);
        DrawMapLine(view, name.get(), obj.points, obj.parts, head.partCount, style, head.attribute,
                    boxColour, pass);
    }
}

void CMapDrawer::DrawMapLine(CDispEnv& view, const char* name, const MAP_POINT* pts,
                             const int32_t* parts, int partCount, const ROADDRAWINFO& style,
                             int doorplate, uint16_t doorColour, int pass)
{
    // Summed in 64 bits so that large part sizes cannot wrap. A negative size counts as 0 here and
    // in the loop below, which keeps the point offsets in step: sizes 3, -1, 4 give total 7, and
    // the third part starts at point 3.
    int64_t total = 0;
    for (int i = 0; i < partCount; ++i)
        total += std::max(parts[i], 0);
    if (total <= 0 || total > INT32_MAX)
        return;
    DrawPtBuf thinned(static_cast<int>(total));
    static std::vector<MAP_POINT> clipped;
    const DisplayMem mem = view.GetDisplay();
    const MAP_POINT* part = pts;
    for (int i = 0; i < partCount; ++i) {
        const int size = std::max(parts[i], 0);
        const MAP_POINT* partPts = part;
        part += size;
        int count = 0;
        MAP_RECT box{};
        view.CalcDrawPt(partPts, size, thinned.get(), count, box);
        if (count < 2)
            continue;
        MAP_POINT* win = thinned.get();
        // Clipping is needed only when the thinned box reaches outside the window. The result
        // stays in clipped until the next clipped part overwrites it, and may hold break markers
        // between visible pieces.
        if (!IsRectInRect(box, view.GetWinRect())) {
            count = ClipPolyLine(view.GetWinRect(), thinned.get(), count, clipped);
            if (count < 2)
                continue;
            win = clipped.data();
        }
        if (m_DrawInfos & DrawLinesAndAreas)
            DrawLine(mem, win, count, style, pass);
        // Names are handled in pass 0 only, so a road drawn in both passes is not labelled twice.
        // Type 12, which DrawContour sets, has its own label routine.
        if (name && (m_DrawInfos & DrawLineNames) && pass == 0) {
            if (style.type == 12)
                CalcContourAnno(view, name, win, count, style.textColour);
            else
                CalcAnno1(view, name, win, count, style.textColour, true, doorplate, doorColour);
        }
    }
}

void CMapDrawer::DrawPOI(CDispEnv& view, const LAYER& layer)
{
    if (!(m_DrawInfos & DrawPoints))
        return;
    for (const POIMAPOBJINFO& obj : layer.pois)
        PlacePoint(view, obj.head->position, obj.head->code, obj.name, obj.head->nameLength);
}

void CMapDrawer::DrawDEMPt(CDispEnv& view, const LAYER& layer)
{
    if (layer.demPoints.empty())
        return;
    const MAP_POINT& first = layer.demPoints.front().head->position;
    const MAP_POINT& last = layer.demPoints.back().head->position;
    MAP_POINT p0{}, p1{};
    view.MapToWin(first.x, first.y, p0.x, p0.y);
    view.MapToWin(last.x, last.y, p1.x, p1.y);
    // The first and last points stand for the spread of the whole layer: the last must lie at
    // least 50 pixels to the right and 50 less in y. From (100, 400) to (149, 300) the width is 49
    // and nothing is drawn.
    if (int64_t{p1.x} - p0.x < 50 || int64_t{p0.y} - p1.y < 50)
        return;
    for (const DEMPTMAPOBJINFO& obj : layer.demPoints)
        PlacePoint(view, obj.head->position, obj.head->code, obj.name, obj.head->nameLength);
}

// The flags are left to DrawMapLine, so contour names can be placed with the lines switched off.
void CMapDrawer::DrawContour(CDispEnv& view, const LAYER& layer)
{
    for (const BACKGROUNDMAPOBJINFO& obj : layer.backgrounds) {
        const BACKGROUNDOBJHEAD& head = *obj.head;
        if (!Overlaps(head.bounds, view))
            continue;
        const ROADDRAWINFO style = {DropBit5(head.lineColor), 12,
                                    static_cast<uint8_t>(head.lineWidth), 0, 0};
        const NameCopy name(obj.name, head.nameLength);
        DrawMapLine(view, name.get(), obj.points, obj.parts, head.partCount, style, 0, 0, 0);
    }
}
