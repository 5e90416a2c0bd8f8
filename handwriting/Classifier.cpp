/*
 * Ranks character codes for a written sample in three stages. CoarseClassify scores the projected
 * feature vector against the statistical templates of the groups enabled in the mask. FineClassify
 * then compares the sample's points with the stroke templates of the codes in the coarse list, and
 * MergeCandidates combines both scores. Each stage fills a CandidateList, ordered with the lowest
 * score first. FineClassify and ElasticDistance overwrite the caller's ElasticWork, so concurrent
 * calls need separate ones.
 */
#include "handwriting/Classifier.h"

#include "handwriting/RecogTables.h"

#include <algorithm>
#include <cstdlib>
#include <limits>

namespace wrenlo {

const uint32_t kGroupBits[kGroupCount] = {0x1,    0x2,    0x4,    0x8,     0x10,
                                          0x100,  0x200,  0x400,  0x800,   0x1000,
                                          0x2000, 0x4000, 0x8000, 0x10000, 0x20000};

namespace {

// Running-sum limits after 4, 8, ..., 60 dimensions.
constexpr int32_t kSingleLimits[15] = {1232, 1343, 1789, 2702, 3310, 3723, 4056, 4218,
                                       4430, 5099, 5347, 5350, 5829, 6122, 6735};
constexpr int32_t kMultiLimits[15] = {2463, 2850,  3576,  5402,  6619,  7448,  8113, 8435,
                                      8858, 10197, 10692, 10698, 11656, 12242, 13468};

enum class Distance
{
    PlainSingle,
    PlainMulti,
    PrunedSingle,
    PrunedMulti
};

// Pruning applies to single prototypes of 32 or 64 dimensions and to multiple prototypes of 64;
// other combinations are summed in full.
Distance DistanceKind(bool pruning, bool multi, int dimension)
{
    if (pruning && !multi && (dimension == 32 || dimension == 64))
        return Distance::PrunedSingle;
    if (pruning && multi && dimension == 64)
        return Distance::PrunedMulti;
    return multi ? Distance::PlainMulti : Distance::PlainSingle;
}

int32_t PlainDistance(const int32_t* y, const uint8_t* t, int dimension)
{
    const uint16_t* squares = Tables().squares;
    int32_t sum = 0;
    for (int j = 0; j < dimension; ++j)
        sum += squares[y[j] - t[j]];
    return sum;
}

// -1 once the running sum reaches a limit. The limits follow every 4 dimensions short of the
// last 4 (seven for D = 32, fifteen for D = 64).
int32_t PrunedDistance(const int32_t* y, const uint8_t* t, int dimension, const int32_t* limits)
{
    const uint16_t* squares = Tables().squares;
    const int checkpoints = std::min(15, dimension / 4 - 1);
    int32_t sum = 0;
    int j = 0;
    for (int checkpoint = 0; checkpoint < checkpoints; ++checkpoint, j += 4) {
        sum += squares[y[j] - t[j]] + squares[y[j + 1] - t[j + 1]] + squares[y[j + 2] - t[j + 2]] +
               squares[y[j + 3] - t[j + 3]];
        if (sum >= limits[checkpoint])
            return -1;
    }
    for (; j < dimension; ++j)
        sum += squares[y[j] - t[j]];
    return sum;
}

int32_t TemplateDistance(const int32_t* y, const uint8_t* prototypes, int count, int dimension,
                         Distance kind)
{
    switch (kind) {
    case Distance::PlainSingle:
        return PlainDistance(y, prototypes, dimension);
    case Distance::PrunedSingle: {
        const int32_t d = PrunedDistance(y, prototypes, dimension, kSingleLimits);
        return d < 0 ? kRejectedDistance : d;
    }
    case Distance::PlainMulti:
    case Distance::PrunedMulti:
        break;
    }
    int32_t best = std::numeric_limits<int32_t>::max();
    for (int k = 0; k < count; ++k) {
        const uint8_t* t = prototypes + int64_t(k) * dimension;
        if (kind == Distance::PlainMulti) {
            best = std::min(best, PlainDistance(y, t, dimension));
            continue;
        }
        const int32_t d = PrunedDistance(y, t, dimension, kMultiLimits);
        // One prototype that reaches a limit rejects the whole template, even when an earlier one
        // was close.
        if (d < 0)
            return kRejectedDistance;
        best = std::min(best, d);
    }
    return best;
}

} // namespace

void CandidateList::Reset(int capacity)
{
    m_count = 0;
    m_capacity = std::clamp(capacity, 0, kListCapacity);
    m_entries[0] = Candidate{};
}

// Keeps scores ascending, with equal scores in order of arrival. A full list drops its last entry
// for a better one: with capacity 2 and scores 10 and 20, inserting 15 leaves 10 and 15. The entry
// after the last is kept blank, so m_entries needs room for kListCapacity + 1.
void CandidateList::Insert(uint16_t code, int32_t score)
{
    // At capacity 0 the list is full while empty, so the count is tested before the last entry is
    // read.
    if (m_count == m_capacity && (m_count == 0 || score >= m_entries[m_count - 1].score))
        return;
    int at = m_count;
    while (at > 0 && m_entries[at - 1].score > score)
        --at;
    const int last = m_count == m_capacity ? m_count - 1 : m_count;
    for (int k = last; k > at; --k)
        m_entries[k] = m_entries[k - 1];
    m_entries[at] = {code, score};
    if (m_count < m_capacity)
        ++m_count;
    m_entries[m_count] = Candidate{};
}

void CandidateList::InsertUnique(uint16_t code, int32_t score)
{
    const int existing = Find(code);
    if (existing >= 0) {
        if (m_entries[existing].score <= score)
            return;
        // Removing first frees a slot, so Insert cannot turn the better score away.
        RemoveAt(existing);
    }
    Insert(code, score);
}

int CandidateList::Find(uint16_t code) const
{
    for (int k = 0; k < m_count; ++k) {
        if (m_entries[k].code == code)
            return k;
    }
    return -1;
}

void CandidateList::RemoveAt(int index)
{
    // The last pass copies the blank entry down, which keeps the list terminated.
    for (int k = index; k < m_count; ++k)
        m_entries[k] = m_entries[k + 1];
    --m_count;
}

void CoarseClassify(const DictionaryLayout& d, const int32_t* projected, uint32_t rangeMask,
                    bool pruning, CandidateList& coarse)
{
    const Distance kind = DistanceKind(pruning, d.multiPrototype, d.dimension);
    coarse.Reset(kind == Distance::PrunedSingle && d.dimension == 32 ? kShortListCapacity
                                                                     : kListCapacity);
    const uint8_t* group = d.statTemplates;
    // The group pointer advances in the loop header so that masked-out groups are stepped over
    // too, and before g changes, since it needs the size of the group just left.
    for (int g = 0; g < kGroupCount; group += d.groupSizes[g], ++g) {
        if (!(rangeMask & kGroupBits[g]))
            continue;
        // Each record is a two-byte code, a prototype count and then count times dimension bytes.
        const uint8_t* t = group;
        for (uint32_t n = 0; n < d.groupCounts[g]; ++n) {
            const int count = t[2];
            coarse.Insert(ReadU16(t), TemplateDistance(projected, t + 3, count, d.dimension, kind));
            t += 3 + int64_t(count) * d.dimension;
        }
    }
}

// Aligns the two point sequences by dynamic programming and returns the path's cost divided by its
// step count. Two rows are enough, picked by the parity of i. m must be at least 1 because it
// divides.
int32_t ElasticDistance(const int16_t* templ, int m, const int16_t* query, int n, ElasticWork& work)
{
    const int32_t* distance = Tables().pointDistance;
    const int slope = n * 256 / m;
    // Row buffers are reused without clearing, so cells outside the previous row's band hold stale
    // values; these bounds keep them from being read.
    int prevLo = 0, prevHi = -1;
    int lo = 0, hi = -1;
    for (int i = 0; i < m; ++i) {
        // The band follows the line from start to end. For m = n = 10, slope is 256: row 0 has c =
        // 1 and covers j 0 to 4, row 9 has c = 10 and covers 4 to 9.
        const int c = ((i + 1) * slope + 16) / 256;
        lo = std::max(c - 6, 0);
        hi = std::min(c + 4, n) - 1;
        int32_t* cost = work.cost[i & 1];
        int32_t* steps = work.steps[i & 1];
        const int32_t* prevCost = work.cost[(i + 1) & 1];
        const int32_t* prevSteps = work.steps[(i + 1) & 1];
        for (int j = lo; j <= hi; ++j) {
            const int dx = std::abs(templ[2 * i] - query[2 * j]);
            const int dy = std::abs(templ[2 * i + 1] - query[2 * j + 1]);
            const int32_t g = distance[64 * std::min(dx, 63) + std::min(dy, 63)];
            int64_t s = kUnreachedCost;
            int64_t l = 1;
            if (i == 0 && j == 0)
                s = g;
            // An odd i with an even j cannot be entered diagonally: (1, 2) is reached only from
            // (0, 2) or (1, 1).
            const bool diagonalAllowed = !(i % 2 == 1 && j % 2 == 0);
            if (i > 0 && j - 1 >= prevLo && j - 1 <= prevHi && diagonalAllowed) {
                s = int64_t(prevCost[j - 1]) + g;
                l = prevSteps[j - 1] + 1;
            }
            auto consider = [&](int64_t fromCost, int64_t fromSteps) {
                // Compares averages by cross-multiplying: cost 30 over 2 steps beats 48 over 3, as
                // 90 < 96. These moves add cost but no step; only the diagonal adds one.
                if ((fromCost + g) * l < s * fromSteps) {
                    s = fromCost + g;
                    l = fromSteps;
                }
            };
            if (i > 0 && j >= prevLo && j <= prevHi)
                consider(prevCost[j], prevSteps[j]);
            if (j - 1 >= lo)
                consider(cost[j - 1], steps[j - 1]);
            cost[j] = int32_t(std::min<int64_t>(s, std::numeric_limits<int32_t>::max()));
            steps[j] = int32_t(l);
        }
        prevLo = lo;
        prevHi = hi;
    }
    if (n - 1 < lo || n - 1 > hi)
        return kUnreachedCost;
    const int last = (m - 1) & 1;
    return work.cost[last][n - 1] / work.steps[last][n - 1];
}

namespace {

// Three bytes, lowest first, hold two points as four 6-bit coordinates: 0x81, 0x30, 0x10 unpack to
// 1, 2, 3, 4.
int UnpackTemplate(const uint8_t* t, int16_t* points)
{
    const int m = t[2];
    const uint8_t* packed = t + 3;
    for (int k = 0; k < m / 2; ++k, packed += 3) {
        const uint32_t v =
            uint32_t(packed[0]) | uint32_t(packed[1]) << 8 | uint32_t(packed[2]) << 16;
        points[4 * k] = int16_t(v & 0x3F);
        points[4 * k + 1] = int16_t(v >> 6 & 0x3F);
        points[4 * k + 2] = int16_t(v >> 12 & 0x3F);
        points[4 * k + 3] = int16_t(v >> 18 & 0x3F);
    }
    return m;
}

} // namespace

void FineClassify(const DictionaryLayout& d, const CandidateList& coarse, const int16_t* query,
                  int n, ElasticWork& work, CandidateList& fine)
{
    fine.Reset(kListCapacity);
    if (n <= 0)
        return;
    const uint8_t* end = d.strokeTemplates + d.strokeBytes;
    for (int c = 0; c < coarse.Count(); ++c) {
        const uint16_t code = coarse[c].code;
        const int32_t offset = ReadI32(d.structuralIndex + 4 * int64_t(code));
        if (offset < 0)
            continue;
        // Templates of one code lie next to each other, so the walk ends at another code. A record
        // with 8 points takes 3 + 8 / 2 * 3 = 15 bytes.
        for (const uint8_t* t = d.strokeTemplates + offset; t < end && ReadU16(t) == code;
             t += 3 + t[2] / 2 * 3) {
            const int m = t[2];
            if (std::abs(m - n) > 10)
                continue;
            UnpackTemplate(t, work.templatePoints);
            const int32_t distance = ElasticDistance(work.templatePoints, m, query, n, work);
            // InsertUnique leaves only the closest template of each code in the list.
            if (distance <= 65535)
                fine.InsertUnique(code, distance);
        }
    }
}

void MergeCandidates(const CandidateList& coarse, CandidateList& fine, int weight,
                     CandidateList& final)
{
    final.Reset(kListCapacity);
    if (coarse.Count() == 0)
        return;
    int64_t c = std::max<int64_t>(coarse[0].score, 1);
    if (coarse.Count() > 1)
        c = std::min<int64_t>(c, coarse[1].score);
    // Saved before the loop, which removes matched entries from fine, possibly the best one; the
    // caller's fine list ends up holding only unmatched codes.
    const uint64_t bestFine = fine.Count() > 0 ? uint64_t(fine[0].score) : 0;
    for (int k = 0; k < coarse.Count(); ++k) {
        const int64_t s1 = k == 0 ? c : coarse[k].score;
        const int at = fine.Find(coarse[k].code);
        int64_t combined;
        if (at >= 0 && bestFine > 0) {
            const uint64_t s2 = uint64_t(fine[at].score);
            // Scales the fine score to the coarse range. With c = 100, weight 2, bestFine 20, s1 =
            // 120 and s2 = 30 this gives 120 + 2 * 150 = 420; without a fine match the same code
            // gets 120 * 3 * 2 = 720.
            combined = s1 + weight * int64_t(uint64_t(c) * s2 / bestFine);
            fine.RemoveAt(at);
        } else {
            combined = s1 * (weight + 1) * 2;
        }
        final.Insert(coarse[k].code,
                     int32_t(std::min<int64_t>(combined, std::numeric_limits<int32_t>::max())));
    }
}

} // namespace wrenlo
