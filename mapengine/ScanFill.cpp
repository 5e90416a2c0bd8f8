/*
 * Fills polygons with a scan-line sweep over integer edge records held in the caller's edgeTable.
 * FillPolygon turns vertices into edges, sorts them by first line, then walks down the display
 * with a list of active edges ordered by x and fills between successive pairs. InitEdge and
 * Advance follow an edge with whole-number error terms, and AdvanceBy jumps over lines above the
 * display, so its result must stay in step with Advance.
 */
#include "mapengine/Colour.h"
#include "mapengine/RasterDraw.h"

#include <algorithm>
#include <cstdint>
#include <vector>

namespace {

// Coordinates further out than this are pulled in before edges are built, so every edge
// difference fits 32 bits.
constexpr int32_t kFillLimit = 1 << 29;

int32_t Limit(int32_t v)
{
    return std::clamp(v, -kFillLimit, kFillLimit);
}

// Needs start.y < end.y, because dy is a divisor; FillPolygon drops horizontal edges and swaps the
// ends first. From (0, 0) to (7, 3), step is 2 and errorIncrement 1, so Advance yields x = 3, 5,
// 7.
void InitEdge(EdgeState& e, MAP_POINT start, MAP_POINT end)
{
    const int32_t dy = end.y - start.y;
    const int32_t dx = end.x - start.x;
    e.next = nullptr;
    e.x = start.x;
    e.firstLine = start.y;
    e.linesLeft = dy;
    e.errorDecrement = dy;
    e.direction = dx > 0 ? 1 : -1;
    // The different starting errors make both directions round x up: one line down, an offset of
    // 7/3 gives 3 and -7/3 gives -2.
    e.error = dx < 0 ? 1 - dy : 0;
    const int32_t w = dx < 0 ? -dx : dx;
    if (dy < w) {
        e.step = e.direction * (w / dy);
        e.errorIncrement = w % dy;
    } else {
        e.step = 0;
        e.errorIncrement = w;
    }
}

void Advance(EdgeState& e)
{
    e.x += e.step;
    e.error += e.errorIncrement;
    if (e.error > 0) {
        e.x += e.direction;
        e.error -= e.errorDecrement;
    }
}

// Advances an edge by k scan lines at once (same result as k single steps).
void AdvanceBy(EdgeState& e, int64_t k)
{
    if (k <= 0)
        return;
    const int64_t dec = e.errorDecrement;
    // Finds the carries that single steps would have made with one rounded-up division. For the
    // edge (0, 0) to (7, 3), k = 2 gives total 2, one carry, x = 4 + 1 = 5 and error 2 - 3 = -1.
    const int64_t total = e.error + k * static_cast<int64_t>(e.errorIncrement);
    const int64_t carries = total > 0 ? (total + dec - 1) / dec : 0;
    e.x = static_cast<int32_t>(e.x + k * e.step + carries * e.direction);
    e.error = static_cast<int32_t>(total - carries * dec);
    e.linesLeft = static_cast<int32_t>(e.linesLeft - k);
}

void FillSpan(const DisplayMem& mem, int y, int32_t xa, int32_t xb, uint16_t colour, FillMode mode)
{
    const int64_t from = std::max<int64_t>(std::min(xa, xb), 0);
    const int64_t to = std::min<int64_t>(std::max(xa, xb), mem.width - 1);
    // Only x is clipped here; the caller must keep y within 0 to height - 1.
    uint16_t* line = mem.pixels + static_cast<int64_t>(y) * mem.width;
    for (int64_t x = from; x <= to; ++x)
        line[x] = mode == FillBlend ? BlendColor(line[x], colour, 150) : colour;
}

void InsertByX(std::vector<EdgeState*>& active, EdgeState* e)
{
    auto at = std::find_if(active.begin(), active.end(),
                           [&](const EdgeState* o) { return o->x >= e->x; });
    active.insert(at, e);
}

} // namespace

bool FillPolygon(const DisplayMem& mem, const MAP_POINT* pts, const int* ringSizes, int rings,
                 uint16_t colour, EdgeState* edgeTable, FillMode mode)
{
    if (!edgeTable)
        return false;
    if (!mem.pixels)
        return true;
    // Build: one edge per vertex from the previous vertex of its ring, horizontal ones left out.
    std::vector<EdgeState*> global;
    int64_t used = 0;
    const MAP_POINT* ring = pts;
    for (int r = 0; r < rings; ++r) {
        const int n = ringSizes[r];
        for (int k = 0; k < n; ++k) {
            MAP_POINT a = ring[k == 0 ? n - 1 : k - 1];
            MAP_POINT b = ring[k];
            a = {Limit(a.x), Limit(a.y)};
            b = {Limit(b.x), Limit(b.y)};
            if (a.y == b.y)
                continue;
            if (a.y > b.y)
                std::swap(a, b);
            EdgeState& e = edgeTable[used++];
            InitEdge(e, a, b);
            global.push_back(&e);
        }
        ring += std::max(n, 0);
    }
    std::stable_sort(global.begin(), global.end(), [](const EdgeState* a, const EdgeState* b) {
        return a->firstLine != b->firstLine ? a->firstLine < b->firstLine : a->x < b->x;
    });

    std::vector<EdgeState*> active;
    size_t next = 0;
    int64_t line = global.empty() ? 0 : global.front()->firstLine;
    while (next < global.size() || !active.empty()) {
        if (line >= mem.height)
            break;
        // Rows above the display are skipped in one jump.
        if (line < 0) {
            // The jump stops at the next edge's first line so that this edge still enters on time.
            // With line -100 and the next edge at -40, active edges advance 60 lines, or fewer if
            // they end sooner.
            const int64_t target =
                next < global.size() ? std::min<int64_t>(global[next]->firstLine, 0) : 0;
            if (target > line) {
                for (EdgeState* e : active)
                    AdvanceBy(*e, std::min<int64_t>(target - line, e->linesLeft));
                active.erase(std::remove_if(active.begin(), active.end(),
                                            [](const EdgeState* e) { return e->linesLeft <= 0; }),
                             active.end());
                std::stable_sort(
                    active.begin(), active.end(),
                    [](const EdgeState* a, const EdgeState* b) { return a->x < b->x; });
                line = target;
                continue;
            }
        }
        while (next < global.size() && global[next]->firstLine == line)
            InsertByX(active, global[next++]);
        if (line >= 0) {
            // Closed rings cross a line an even number of times, so consecutive edges pair up as
            // entry and exit, and holes fall between pairs.
            for (size_t i = 0; i + 1 < active.size(); i += 2)
                FillSpan(mem, static_cast<int>(line), active[i]->x, active[i + 1]->x, colour, mode);
        }
        // An edge leaves before the line of its lower end, so a vertex joining an upper and a
        // lower edge is counted once.
        for (EdgeState* e : active) {
            if (--e->linesLeft > 0)
                Advance(*e);
        }
        active.erase(std::remove_if(active.begin(), active.end(),
                                    [](const EdgeState* e) { return e->linesLeft <= 0; }),
                     active.end());
        // Edges may have crossed while advancing, so x order is restored before the next pairing.
        std::stable_sort(active.begin(), active.end(),
                         [](const EdgeState* a, const EdgeState* b) { return a->x < b->x; });
        ++line;
    }
    return true;
}
