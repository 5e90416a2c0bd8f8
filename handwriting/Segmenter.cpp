/*
 * Turns each pen stroke into a short chain of straight, typed segments and lists their end points.
 * BuildSegments collects points up to a pen-up and hands them to SegmentStroke, which keeps only
 * the corner points, makes a segment between each two, and then alternates merging and folding
 * until neither changes anything. The stroke, retained and strokeSegments areas of SegmentWork are
 * overwritten by each stroke, while segments gathers the results in writing order.
 */
#include "handwriting/Segmenter.h"

#include "handwriting/RecogTables.h"

#include <algorithm>
#include <cstdlib>

namespace wrenlo {

namespace {

constexpr int kNearEnd = 39; // squared grid units
constexpr int kNearTurnEnd = 19;
constexpr int kTurnLimit = 135; // degrees

// Twice the area of the triangle a, b, k, which equals the distance of k from the line a-b times
// the chord length.
int64_t Cross(const int16_t* s, int a, int b, int k)
{
    const int64_t cx = s[2 * b] - s[2 * a], cy = s[2 * b + 1] - s[2 * a + 1];
    const int64_t px = s[2 * k] - s[2 * a], py = s[2 * k + 1] - s[2 * a + 1];
    return std::llabs(px * cy - py * cx);
}

int64_t Distance2(const int16_t* s, int a, int b)
{
    const int64_t dx = s[2 * b] - s[2 * a], dy = s[2 * b + 1] - s[2 * a + 1];
    return dx * dx + dy * dy;
}

// Signed change of direction at k, above -180 up to 180; positive is clockwise on screen because y
// points down. Reads both neighbours of k, so k must not be an end point.
int Turn(const int16_t* s, int k)
{
    const int in = DirectionAngle(s[2 * k] - s[2 * k - 2], s[2 * k + 1] - s[2 * k - 1]);
    const int out = DirectionAngle(s[2 * k + 2] - s[2 * k], s[2 * k + 3] - s[2 * k + 1]);
    int turn = out - in;
    if (turn > 180)
        turn -= 360;
    if (turn <= -180)
        turn += 360;
    return turn;
}

// A point strictly between a and b at which the chord a-b is cut, or -1.
int FindCorner(const int16_t* s, int a, int b)
{
    if (b - a < 2)
        return -1;
    const int64_t chord2 = Distance2(s, a, b);
    int farthest = a + 1;
    for (int k = a + 1; k < b; ++k) {
        if (Cross(s, a, b, k) > Cross(s, a, b, farthest))
            farthest = k;
    }
    const int64_t cross = Cross(s, a, b, farthest);
    // The last test asks whether the point is more than the root of 39, about 6.2 units, off the
    // chord. On a chord from (0, 0) to (20, 0), a point (10, 7) gives 140 * 140 = 19600 > 39 * 400
    // and cuts; (10, 6) gives 14400 and does not.
    if (Distance2(s, farthest, a) > kNearEnd && Distance2(s, farthest, b) > kNearEnd &&
        chord2 > kNearEnd && (cross >= chord2 || cross * cross > kNearEnd * chord2))
        return farthest;

    int remote = -1;
    int64_t remoteDistance = -1;
    for (int k = a + 1; k < b; ++k) {
        const int64_t da = Distance2(s, k, a), db = Distance2(s, k, b);
        if (da > kNearEnd && db > kNearEnd && std::max(da, db) > remoteDistance) {
            remoteDistance = std::max(da, db);
            remote = k;
        }
    }
    // Catches a stroke that doubles back along its own line, where the cross product is near 0.
    // From (0, 0) to (20, 0) and back to (10, 0), the turning point has 2 * 400 > 3 * 100.
    if (remote >= 0 && 2 * remoteDistance > 3 * chord2)
        return remote;

    int turning = 0;
    for (int k = a + 1; k < b; ++k) {
        // Turns add up with their sign, so a steady curve reaches the limit while a wiggle cancels
        // out.
        turning += Turn(s, k);
        if (std::abs(turning) > kTurnLimit && Distance2(s, k, a) > kNearTurnEnd &&
            Distance2(s, k, b) > kNearTurnEnd)
            return k;
    }
    return -1;
}

int SimplifyStroke(const int16_t* s, int count, int* retained)
{
    int n = 0;
    retained[n++] = 0;
    const int last = count - 1;
    int start = 0, end = last;
    // Pulls the end back to each corner found until the chord needs no cut, then starts again from
    // there. A corner lies strictly between start and end, so the loop ends and the retained
    // indices rise from 0 to the last point.
    while (start < last) {
        const int corner = FindCorner(s, start, end);
        if (corner >= 0) {
            end = corner;
            continue;
        }
        retained[n++] = end;
        start = end;
        end = last;
    }
    return n;
}

// Refreshes length and direction after the end points change; with deriveType false the segment
// keeps its type even if its new angle belongs to another. Direction runs from 1 to 360, so due
// east is 360.
void Measure(Segment& g, bool deriveType)
{
    const int angle = DirectionAngle(g.x1 - g.x0, g.y1 - g.y0);
    g.length = VectorLength(g.x1 - g.x0, g.y1 - g.y0);
    g.direction = 360 - angle;
    if (deriveType)
        g.type = static_cast<uint8_t>(SegmentTypeOf(angle));
}

bool Live(const Segment& g)
{
    return g.type != kRemoved;
}

int JointAtStartOf(const Segment& before, const Segment& after)
{
    return JointAngle(after.x0, after.y0, before.x0, before.y0, after.x1, after.y1);
}

// What to do with neighbours P and Q: the Forward kinds stretch P to the end of Q, and Back
// stretches Q to the start of P. RemoveSecond drops Q without moving P; it is chosen only in a
// stroke of two segments, so no later segment loses its connection.
enum class Merge
{
    None,
    Forward,
    ForwardKeepType,
    Back,
    RemoveSecond
};

Merge RuleE(int lp, int lq)
{
    return lq * 8 < lp ? Merge::ForwardKeepType : Merge::Back;
}
Merge RuleF(int lp, int lq)
{
    return lp * 2 < lq ? Merge::Back : Merge::None;
}
Merge RuleH(int lp, int lq)
{
    return lq * 3 < lp ? Merge::ForwardKeepType : Merge::None;
}
Merge RuleI(int lp, int lq)
{
    if (lp * 5 < lq)
        return Merge::Back;
    return lq * 5 < lp ? Merge::ForwardKeepType : Merge::None;
}

bool Sixfold(int lp, int lq)
{
    return lp * 6 < lq || lq * 6 < lp;
}

Merge ByTypesOfLongStroke(int p, int q, int lp, int lq, int j)
{
    if (j > 160 || Sixfold(lp, lq))
        return Merge::Forward;
    if (p == 1 && q == 8)
        return j > 90 ? RuleI(lp, lq) : Merge::None;
    if (p == 2 && q == 4)
        return RuleE(lp, lq);
    if (p == 2 && q == 8)
        return RuleF(lp, lq);
    if (p == 4 && q == 2) {
        if (lq * 3 < lp)
            return Merge::ForwardKeepType;
        return lp * 3 < lq ? Merge::Back : Merge::None;
    }
    if (p == 8 && q == 1) {
        if (j <= 90)
            return Merge::None;
        return lp * 3 < lq ? Merge::Back : RuleH(lp, lq);
    }
    if (p == 8 && q == 2)
        return RuleH(lp, lq);
    return Merge::None;
}

Merge ByTypesOfTwoSegments(const Segment& P, const Segment& Q, int j)
{
    const int p = P.type, q = Q.type, lp = P.length, lq = Q.length;
    if (j > 160)
        return Merge::Forward;
    if (p == 1 && q == 8) {
        if (lp * 4 < lq)
            return Merge::Back;
        return lq * 4 < lp ? Merge::ForwardKeepType : Merge::None;
    }
    if (p == 2 && q == 4)
        return RuleE(lp, lq);
    if (p == 2 && q == 8)
        return RuleF(lp, lq);
    if (p == 4 && q == 2)
        return lp * 4 < lq ? Merge::Back : Merge::None;
    if (p == 8 && q == 1) {
        if (j < 91)
            return Merge::RemoveSecond;
        if (lp * 3 < lq)
            return Merge::Back;
        return P.direction > 290 ? Merge::ForwardKeepType : Merge::None;
    }
    if (p == 8 && q == 2)
        return lp * 6 < lq ? Merge::Back : RuleH(lp, lq);
    if (p == 8 && q == 4)
        return RuleI(lp, lq);
    return Merge::None;
}

Merge DecideMerge(const Segment& P, const Segment& Q, int segmentCount)
{
    const int p = P.type, q = Q.type, lp = P.length, lq = Q.length;
    const int j = JointAtStartOf(P, Q);
    // A direction above 135 is an angle below 225, so only a backward segment that does not climb
    // steeply can be taken into a left-falling one.
    if (p == kBackward)
        return q == kLeftFalling && P.direction > 135 && j > 100 ? Merge::Back : Merge::None;
    if (q == kBackward || j < 60)
        return Merge::None;
    if (lp * 10 < lq || lq * 10 < lp)
        return Merge::Forward;
    if (p == q) {
        if (p != kLeftFalling)
            return Merge::ForwardKeepType;
        if (j > 160)
            return Merge::Forward;
        // The smaller direction is the larger angle, so here the second part is the flatter one. A
        // steeper second part stays separate unless one length is over six times the other.
        if (Q.direction < P.direction)
            return Merge::ForwardKeepType;
        return Sixfold(lp, lq) ? Merge::Forward : Merge::None;
    }
    if (segmentCount != 2)
        return ByTypesOfLongStroke(p, q, lp, lq, j);
    return ByTypesOfTwoSegments(P, Q, j);
}

// One pass; the first pair that merges ends it. True when a segment was removed.
bool MergeSegmentPairs(Segment* g, int count)
{
    bool removed = false;
    for (int i = 0; i + 1 < count; ++i) {
        Segment& P = g[i];
        Segment& Q = g[i + 1];
        if (!Live(P) || !Live(Q))
            continue;
        const Merge action = DecideMerge(P, Q, count);
        switch (action) {
        case Merge::None:
            continue;
        case Merge::RemoveSecond:
            Q.type = kRemoved;
            removed = true;
            continue;
        case Merge::Forward:
        case Merge::ForwardKeepType: {
            P.x1 = Q.x1;
            P.y1 = Q.y1;
            Measure(P, action == Merge::Forward);
            Q.type = kRemoved;
            return true;
        }
        case Merge::Back:
            Q.x0 = P.x0;
            Q.y0 = P.y0;
            Measure(Q, false);
            P.type = kRemoved;
            return true;
        }
    }
    return removed;
}

void FoldIntoPrevious(Segment& S, Segment& P)
{
    P.x1 = S.x1;
    P.y1 = S.y1;
    Measure(P, false);
    S.type = kRemoved;
}

void FoldIntoNext(Segment& S, Segment& Q)
{
    Q.x0 = S.x0;
    Q.y0 = S.y0;
    Measure(Q, false);
    S.type = kRemoved;
}

// Where a short or straight-joined segment S goes: -1 into P, 1 into Q, 0 nowhere.
int DropTarget(const Segment& P, const Segment& S, const Segment& Q)
{
    const bool hasP = Live(P), hasQ = Live(Q);
    const int j1 = hasP ? JointAtStartOf(P, S) : 0;
    const int j2 = hasQ ? JointAtStartOf(S, Q) : 0;
    if (P.type == kRising && S.type == kRightFalling &&
        (Q.type == kVertical || Q.type == kLeftFalling))
        return j2 < j1 ? -1 : 1;
    if (P.type == kVertical && S.type == kRightFalling && Q.type == kRising)
        return S.length >= 2 * P.length ? 0 : 1;
    if (!hasP || !hasQ || P.type == kBackward || Q.type == kBackward)
        return 0;
    // With S 5, P 20 and Q 30, 15 is below both, so S goes to the shorter P if their joint exceeds
    // 100; neighbours of equal length leave S in place.
    if (S.length * 3 < P.length && S.length * 3 < Q.length) {
        if (P.length < Q.length && j1 > 100)
            return -1;
        return Q.length < P.length && j2 > 100 ? 1 : 0;
    }
    if (j1 > 150)
        return -1;
    return j2 > 150 ? 1 : 0;
}

bool DropShortSegments(Segment* g, int count)
{
    // Stands for a neighbour beyond either end; its default type is kRemoved, so DropTarget treats
    // it like a segment already folded in this pass.
    static const Segment kMissing{};
    bool removed = false;
    for (int i = 0; i < count; ++i) {
        Segment& S = g[i];
        if (!Live(S) || S.type == kBackward)
            continue;
        const Segment& P = i > 0 ? g[i - 1] : kMissing;
        const Segment& Q = i + 1 < count ? g[i + 1] : kMissing;
        const int target = DropTarget(P, S, Q);
        if (target < 0)
            FoldIntoPrevious(S, g[i - 1]);
        else if (target > 0)
            FoldIntoNext(S, g[i + 1]);
        removed = removed || target != 0;
    }
    return removed;
}

int Compact(Segment* g, int count)
{
    return int(std::remove_if(g, g + count, [](const Segment& s) { return !Live(s); }) - g);
}

// Segments of one stroke's points, merged and cleaned; returns how many remain in `g`.
int SegmentStroke(const int16_t* s, int count, SegmentWork& work)
{
    Segment* g = work.strokeSegments;
    const int retainedCount = SimplifyStroke(s, count, work.retained);
    int n = 0;
    for (int k = 0; k + 1 < retainedCount; ++k) {
        Segment& seg = g[n++];
        seg = Segment{};
        seg.x0 = s[2 * work.retained[k]];
        seg.y0 = s[2 * work.retained[k] + 1];
        seg.x1 = s[2 * work.retained[k + 1]];
        seg.y1 = s[2 * work.retained[k + 1] + 1];
        Measure(seg, true);
    }
    // Each round that reports a change has removed at least one segment, so the loop ends. Both
    // passes compare adjacent entries, hence the compaction after each.
    for (;;) {
        const bool merged = MergeSegmentPairs(g, n);
        n = Compact(g, n);
        const bool dropped = DropShortSegments(g, n);
        n = Compact(g, n);
        if (!merged && !dropped)
            break;
    }
    if (n == 1 && g[0].length == 0)
        return 0;
    // A lone segment at 261 to 289 degrees, almost straight up, counts as rising; otherwise the
    // loop below would discard it.
    if (n == 1 && g[0].type == kBackward && g[0].direction < 100)
        g[0].type = kRising;
    int out = 0;
    for (int k = 0; k < n; ++k) {
        // A backward segment leaves only a mark on the kept segment before it; one at the start of
        // the stroke leaves none.
        if (g[k].type == kBackward) {
            if (out > 0)
                g[out - 1].beforeBackward = true;
            continue;
        }
        g[out++] = g[k];
    }
    return out;
}

} // namespace

// Sorts a direction angle of 0 to 359 by sector. 0 to 19 and 290 to 359 share the last return, so
// a flat stroke to the right and a rising one have the same type.
int SegmentTypeOf(int angle)
{
    if (angle >= 20 && angle <= 74)
        return kRightFalling;
    if (angle >= 75 && angle <= 109)
        return kVertical;
    if (angle >= 110 && angle <= 169)
        return kLeftFalling;
    if (angle >= 170 && angle <= 289)
        return kBackward;
    return kRising;
}

// pairCount must not exceed kMaxInputPairs, the size of work.stroke, and query needs room for
// kMaxQueryPoints pairs. A stroke counts only once its pen-up is reached.
int BuildSegments(const int16_t* points, int pairCount, SegmentWork& work, int16_t* query)
{
    int total = 0;
    int strokeCount = 0;
    for (int i = 0; i < pairCount; ++i) {
        const int16_t* p = points + 2 * i;
        if (IsEndPair(p))
            break;
        if (!IsPenUp(p)) {
            work.stroke[2 * strokeCount] = p[0];
            work.stroke[2 * strokeCount + 1] = p[1];
            ++strokeCount;
            continue;
        }
        // A single point has no direction and yields nothing; segments beyond kMaxSegments are
        // dropped.
        if (strokeCount >= 2 && total < kMaxSegments) {
            const int n = SegmentStroke(work.stroke, strokeCount, work);
            for (int k = 0; k < n && total < kMaxSegments; ++k)
                work.segments[total++] = work.strokeSegments[k];
        }
        strokeCount = 0;
    }
    for (int k = 0; k < total; ++k) {
        const Segment& g = work.segments[k];
        // Each segment writes both its ends, so a shared corner appears twice: 3 segments give 6
        // points.
        query[4 * k] = g.x0;
        query[4 * k + 1] = g.y0;
        query[4 * k + 2] = g.x1;
        query[4 * k + 3] = g.y1;
    }
    return 2 * total;
}

} // namespace wrenlo
