/*
 * Claims window space for icons, point names, line names and doorplates in one shared list, first
 * come, first served, and draws line styles and doorplate boxes. A label is entered only after
 * HasRoom and BoxIsFree agree; Append then takes the entry and CopyToPool stores its text. Names
 * along a line are first cut into entries in m_pCharIndex, then WalkLine finds a place for each
 * entry. CreateDrawer has to run first, since the list has no capacity until then, and ReSetAnno
 * starts the list over.
 */
#include "mapengine/MapDrawer.h"

#include "mapengine/DispEnv.h"
#include "mapengine/DrawPtMgr.h"
#include "mapengine/Geometry.h"
#include "mapengine/PoiClass.h"
#include "mapengine/RectOps.h"
#include "mapengine/ScreenSize.h"
#include "mapengine/VectorMap.h"

#include <algorithm>
#include <cstring>

int CMapDrawer::iRef = 0;
std::unique_ptr<CDrawPtMgr> CMapDrawer::m_pDrawPtMgr;
int CMapDrawer::m_AnnoLen = 0;
int CMapDrawer::m_AnnoCount = 0;
int CMapDrawer::m_iNamePos = 0;
unsigned CMapDrawer::m_DrawInfos = 255;
long CMapDrawer::m_bIsFillAdm = 1;
int CMapDrawer::g_YRow = 0;
std::vector<tagAnno> CMapDrawer::m_pAnno;
std::vector<char> CMapDrawer::m_pNames;
// Scratch for one name: CalcAnno1 and CalcContourAnno fill it just before SetAnno reads it, so its
// content means nothing between calls. Its 64 places match kMaxNameChars.
tagCharIndex CMapDrawer::m_pCharIndex[64];

namespace {

constexpr int kMaxNameChars = 64;
// Names are taken up to this many bytes; the index of characters has room for each of them.
constexpr int kMaxNameBytes = 255;

int BoundedLength(const char* text, int limit)
{
    if (!text || limit <= 0)
        return 0;
    const void* zero = std::memchr(text, 0, static_cast<size_t>(limit));
    return zero ? static_cast<int>(static_cast<const char*>(zero) - text) : limit;
}

// A zero-terminated copy of at most kMaxNameBytes bytes of a name; returns its length.
int CopyName(const char* raw, char (&name)[kMaxNameBytes + 1])
{
    const int length = BoundedLength(raw, kMaxNameBytes);
    // A null or empty name skips the copy and leaves name as an empty string.
    if (length > 0)
        std::memcpy(name, raw, static_cast<size_t>(length));
    name[length] = 0;
    return length;
}

// Removes break markers in place; returns the remaining count.
int DropMarkers(MAP_POINT* pts, int n)
{
    int kept = 0;
    for (int i = 0; i < n; ++i) {
        if (pts[i].x != kBreakMarker)
            pts[kept++] = pts[i];
    }
    return kept;
}

// The placement points k * step (k = 1..wanted) along the line, city-block distance per segment.
int WalkLine(const MAP_POINT* pts, int n, int step, int wanted, MAP_POINT* out)
{
    if (step <= 0)
        return 0;
    int found = 0;
    int64_t before = 0;
    for (int i = 0; i + 1 < n && found < wanted; ++i) {
        const int64_t length = std::llabs(static_cast<int64_t>(pts[i + 1].x) - pts[i].x) +
                               std::llabs(static_cast<int64_t>(pts[i + 1].y) - pts[i].y);
        while (found < wanted) {
            const int64_t along = static_cast<int64_t>(found + 1) * step - before;
            // A place on the segment's end is left to the next segment, where along is 0. This
            // also skips segments of length 0, for which CalcPoint would give no point.
            if (along >= length)
                break;
            CalcPoint(pts[i], pts[i + 1], static_cast<int>(along), out[found]);
            ++found;
        }
        before += length;
    }
    return found;
}

} // namespace

void CMapDrawer::CreateDrawer()
{
    // Drawers are counted: only the first one sets up the shared state, and only the last
    // DestroyDrawer frees it.
    if (iRef++ > 0)
        return;
    m_pDrawPtMgr = std::make_unique<CDrawPtMgr>();
    // One number limits both the label entries and the bytes of the name pool: a 1024 x 768 screen
    // gives 786432 / 144 = 5461 of each. Neither vector is resized while drawers exist, which
    // keeps the text pointers in the entries valid.
    m_AnnoLen = static_cast<int>(std::max<long>(GetScreenWidth() * GetScreenHeight() / 144, 0));
    m_pAnno.assign(static_cast<size_t>(m_AnnoLen), tagAnno{});
    m_pNames.assign(static_cast<size_t>(m_AnnoLen), 0);
    ReSetAnno();
    CVectorMap::SetUnitDrawer(DrawFoundUnit);
}

void CMapDrawer::DestroyDrawer()
{
    if (iRef <= 0 || --iRef > 0)
        return;
    m_pAnno.clear();
    m_pAnno.shrink_to_fit();
    m_pNames.clear();
    m_pNames.shrink_to_fit();
    m_AnnoLen = 0;
    ReSetAnno();
    m_pDrawPtMgr.reset();
    CVectorMap::SetUnitDrawer(nullptr);
}

const tagAnno* CMapDrawer::GetAnno(int i)
{
    return i >= 0 && i < m_AnnoCount ? &m_pAnno[static_cast<size_t>(i)] : nullptr;
}

// Only the counters go back to zero. The storage stays and is overwritten by the next labels, so
// pointers from GetAnno, and the text they lead to, must not be kept across this call.
void CMapDrawer::ReSetAnno()
{
    m_AnnoCount = 0;
    m_iNamePos = 0;
}

// Tests the box against the entries below ignoreFrom only; callers use this to leave out the
// newest entries.
bool CMapDrawer::BoxIsFree(const MAP_RECT& box, int ignoreFrom)
{
    for (int i = 0; i < std::min(m_AnnoCount, ignoreFrom); ++i) {
        if (IsRectIntersect(m_pAnno[static_cast<size_t>(i)].box, box))
            return false;
    }
    return true;
}

bool CMapDrawer::HasRoom(int entries, int poolBytes)
{
    return m_AnnoCount + entries <= m_AnnoLen && m_iNamePos + poolBytes <= m_AnnoLen;
}

// Does not check the capacity: the caller must have asked HasRoom first. The entry is cleared
// because it may still hold a label from before the last ReSetAnno.
tagAnno& CMapDrawer::Append()
{
    tagAnno& a = m_pAnno[static_cast<size_t>(m_AnnoCount++)];
    a = tagAnno{};
    return a;
}

// Relies on an earlier HasRoom whose poolBytes included the zero byte when terminate is set.
const char* CMapDrawer::CopyToPool(const char* text, int length, bool terminate)
{
    char* at = m_pNames.data() + m_iNamePos;
    std::memcpy(at, text, static_cast<size_t>(length));
    if (terminate)
        at[length] = 0;
    m_iNamePos += length + (terminate ? 1 : 0);
    return at;
}

int CMapDrawer::CalcPOIIcon(CDispEnv&, const MAP_POINT& pt, int icon, int source)
{
    const MAP_BITMAP* bitmap = GetPOIIcon(static_cast<unsigned>(icon));
    const int hw = bitmap ? bitmap->width / 2 : 0;
    const int hh = bitmap ? bitmap->height / 2 : 0;
    // The claimed box is twice the icon's size in each direction, which keeps other labels at a
    // distance: a 16 x 16 icon claims x - 16 to x + 15 and y - 15 to y + 16.
    const MAP_RECT box = {pt.x - 2 * hw, pt.y - 2 * hh + 1, pt.x + 2 * hw - 1, pt.y + 2 * hh};
    if (!HasRoom(1, 0) || !BoxIsFree(box, m_AnnoCount))
        return 0;
    tagAnno& a = Append();
    a.kind = tagAnno::Icon;
    a.box = box;
    a.iconSource = static_cast<uint16_t>(source);
    a.iconNumber = static_cast<uint16_t>(icon);
    return 1;
}

void CMapDrawer::CalcPOIAnno(CDispEnv& view, const MAP_POINT& pt, int nameLength, const char* name,
                             int code)
{
    if (!name || nameLength <= 1)
        return;
    const int textBytes = BoundedLength(name, nameLength - 1);
    // Each byte counts as 6 pixels of width, so a name of 5 bytes is 30 wide and its box above the
    // point runs from x - 15 to x + 15.
    const int w = 6 * textBytes;
    const int h = GetFontHeight();
    const int x = pt.x;
    const int y = pt.y;
    const MAP_RECT boxes[8] = {
        {x - w / 2, y - h - 8, x - w / 2 + w, y - 8}, // above
        {x + 8, y - 8, x + 8 + w, y - 8 + h},         // right
        {x - w / 2, y + 8, x - w / 2 + w, y + 8 + h}, // below
        {x - w - 8, y + 8, x - 8, y + 8 + h},         // below left
        {x + 8, y - h - 8, x + 8 + w, y - 8},         // above right
        {x + 8, y + 8, x + 8 + w, y + 8 + h},         // below right
        {x - w - 8, y - 8, x - 8, y - 8 + h},         // left
        {x - w - 8, y - h - 8, x - 8, y - 8},         // above left
    };
    if (!HasRoom(1, textBytes + 1))
        return;
    // The order of the boxes is the order of preference. When all eight are taken the name is left
    // out.
    for (const MAP_RECT& box : boxes) {
        // The point's own icon, entered just before, does not count.
        if (!BoxIsFree(box, m_AnnoCount - 1))
            continue;
        tagAnno& a = Append();
        a.kind = tagAnno::Text;
        a.box = box;
        a.text = CopyToPool(name, textBytes, true);
        // The length counts the zero byte here, unlike the entries of SetAnno, which are stored
        // without one.
        a.textLength = textBytes + 1;
        a.colour = GetPOINameColor(view.GetScale(), code);
        return;
    }
}

// Enters all parts of a name or none: room and every box are checked before the first Append. The
// boxes are tested against older labels only, so neighbouring parts of the same name may overlap.
// Returns the number of entries made.
int CMapDrawer::SetAnno(const char* name, const MAP_POINT* pts, int entries, uint16_t colour)
{
    int poolBytes = 0;
    for (int i = 0; i < entries; ++i)
        poolBytes += m_pCharIndex[i].length;
    if (!HasRoom(entries, poolBytes))
        return 0;
    const int before = m_AnnoCount;
    MAP_RECT boxes[kMaxNameChars];
    for (int i = 0; i < entries; ++i) {
        // A part of 2 bytes gets half = 6 and so a box of 12 x 12 pixels centred on its place.
        const int half = 6 * m_pCharIndex[i].length / 2;
        boxes[i] = {pts[i].x - half, pts[i].y - 6, pts[i].x + half, pts[i].y + 6};
        if (!BoxIsFree(boxes[i], before))
            return 0;
    }
    for (int i = 0; i < entries; ++i) {
        tagAnno& a = Append();
        a.kind = tagAnno::Text;
        a.box = boxes[i];
        a.text = CopyToPool(name + m_pCharIndex[i].offset, m_pCharIndex[i].length, false);
        a.textLength = m_pCharIndex[i].length;
        a.colour = colour;
    }
    return entries;
}

int CMapDrawer::CalcDoorplate(const char* name, const MAP_POINT* pts, int count,
                              uint16_t textColour, uint16_t boxColour)
{
    const int length = static_cast<int>(std::strlen(name));
    const MAP_POINT& p = pts[count / 2];
    // Four pixels beyond the text leave room for the 2-pixel inset at which DrawDoorplate starts
    // writing. For 4 bytes w is 28 and the box runs from x - 14 to x + 13.
    const int w = 6 * length + 4;
    const MAP_RECT box = {p.x - w / 2, p.y - 8, p.x - w / 2 + w - 1, p.y + 8};
    if (!HasRoom(1, length + 1) || !BoxIsFree(box, m_AnnoCount))
        return 0;
    tagAnno& a = Append();
    a.kind = tagAnno::Doorplate;
    a.box = box;
    a.text = CopyToPool(name, length, true);
    a.textLength = length + 1;
    a.colour = textColour;
    a.bkColour = boxColour;
    return 1;
}

void CMapDrawer::CalcAnno1(CDispEnv&, const char* rawName, MAP_POINT* pts, int n,
                           uint16_t textColour, bool spread, int doorplate, uint16_t doorColour)
{
    char name[kMaxNameBytes + 1];
    const int length = CopyName(rawName, name);
    if (length == 0)
        return;
    tagCharIndex index[kMaxNameBytes];
    int kind = 0;
    const int entries = TextProcessEx(name, length, index, kind);
    // The local index has a place for every byte of the name, while m_pCharIndex and places hold
    // 64, so longer results must be turned away before the copy.
    if (entries <= 0 || entries > kMaxNameChars)
        return;
    std::copy(index, index + entries, m_pCharIndex);
    n = DropMarkers(pts, n);
    if (n < 2)
        return;
    const int total = CalcAllDistance(pts, n);
    int step = 20;
    if (spread) {
        if (total < 12 * length)
            return;
        // Ordinary names are spread evenly with a gap at both ends: a length of 100 and 4 entries
        // give places at 20, 40, 60 and 80. For a doorplate, half the length puts a single entry
        // in the middle.
        step = doorplate ? total / 2 : total / (entries + 1);
    } else if (total < 20 * (entries + 1)) {
        return;
    }
    MAP_POINT places[kMaxNameChars];
    const int found = WalkLine(pts, n, step, entries, places);
    if (found < entries)
        return;
    if (doorplate) {
        uint16_t text = textColour;
        uint16_t box = doorColour;
        CalcDoorplate(name, places, found, text, box);
    } else {
        SetAnno(name, places, entries, textColour);
    }
}

void CMapDrawer::CalcContourAnno(CDispEnv&, const char* rawName, MAP_POINT* pts, int n,
                                 uint16_t textColour)
{
    char name[kMaxNameBytes + 1];
    const int length = CopyName(rawName, name);
    tagCharIndex index[kMaxNameBytes];
    const int entries = TextProcess(name, length, index);
    if (entries <= 0 || entries > kMaxNameChars)
        return;
    std::copy(index, index + entries, m_pCharIndex);
    n = DropMarkers(pts, n);
    if (n < 2)
        return;
    MAP_POINT places[kMaxNameChars];
    // No total length is checked beforehand: a line too short yields fewer places and the label is
    // dropped. Three entries need a line longer than 60.
    if (WalkLine(pts, n, 20, entries, places) == entries)
        SetAnno(name, places, entries, textColour);
}

// Where a style has two strokes, the later one lies on top of the earlier, so their order matters.
// Only type 0x81 looks at pass; the other types draw the same on every pass.
void CMapDrawer::DrawLine(const DisplayMem& mem, const MAP_POINT* pts, int n,
                          const ROADDRAWINFO& style, int pass)
{
    switch (style.type) {
    case 6:
        DrawPolyLine(mem, pts, n, 4, 0x632C);
        DrawPolyDashLine(mem, pts, n, 2, 0xFFFF);
        break;
    case 7:
        DrawPolyLine(mem, pts, n, 3, style.colour);
        DrawPolyLine(mem, pts, n, 1, 0xFFFF);
        break;
    case 0x80:
        DrawPolyLine(mem, pts, n, 2, 0xFEA0);
        DrawPolyLine(mem, pts, n, 1, style.colour);
        break;
    case 0x81:
        if (style.width >= 3) {
            // Width 5 gives an edge stroke of 5 on pass 0 and a filling of 3 on the other passes,
            // leaving 1 pixel of edge on each side. Separate passes let a caller draw the edges of
            // many lines before any filling.
            if (pass == 0)
                DrawPolyLine(mem, pts, n, style.width, style.secondColour);
            else
                DrawPolyLine(mem, pts, n, style.width - 2, style.colour);
        } else {
            DrawPolyLine(mem, pts, n, style.width, style.colour);
        }
        break;
    case 10:
        DrawPolyDashLine(mem, pts, n, 1, style.colour);
        break;
    default:
        DrawPolyLine(mem, pts, n, style.width, style.colour);
        break;
    }
}

void CMapDrawer::DrawDoorplate(const DisplayMem& mem, const MAP_RECT& box, const char* text,
                               int length, uint16_t textColour, uint16_t boxColour)
{
    const MAP_POINT corners[4] = {{box.left, box.top},
                                  {box.right - 1, box.top},
                                  {box.right - 1, box.bottom - 1},
                                  {box.left, box.bottom - 1}};
    uint16_t saved[4];
    // The corner pixels must be read before the fill paints over them.
    for (int i = 0; i < 4; ++i)
        saved[i] = GetPixel(mem, corners[i].x, corners[i].y);
    const MAP_POINT square[4] = {
        {box.left, box.top}, {box.right, box.top}, {box.right, box.bottom}, {box.left, box.bottom}};
    const int sizes[] = {4};
    EdgeState edges[4];
    FillPolygon(mem, square, sizes, 1, boxColour, edges, FillSolid);
    DisplayText(mem, box.left + 2, box.top + 2, text, length, textColour, false);
    // Putting the corners back rounds the box.
    for (int i = 0; i < 4; ++i) {
        if (mem.contains(corners[i].x, corners[i].y))
            SetPixel(mem, corners[i].x, corners[i].y, saved[i]);
    }
}
