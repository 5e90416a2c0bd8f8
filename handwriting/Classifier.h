#pragma once

#include "handwriting/DictionaryImage.h"
#include "handwriting/Segmenter.h"

#include <cstdint>

namespace wrenlo {

constexpr uint16_t kNoCode = 0xFFFF;
constexpr int kListCapacity = 50;
constexpr int kShortListCapacity = 25;
constexpr int32_t kRejectedDistance = 65025;
constexpr int32_t kUnreachedCost = 89101;

struct Candidate
{
    uint16_t code = kNoCode;
    int32_t score = 0;
};

// Candidates sorted by ascending score, at most `capacity`; an equal score goes behind.
class CandidateList
{
public:
    void Reset(int capacity);
    void Insert(uint16_t code, int32_t score);
    // Keeps one entry per code index, with the smaller score.
    void InsertUnique(uint16_t code, int32_t score);
    int Find(uint16_t code) const;
    void RemoveAt(int index);
    int Count() const { return m_count; }
    const Candidate& operator[](int index) const { return m_entries[index]; }

private:
    Candidate m_entries[kListCapacity + 1];
    int m_count = 0;
    int m_capacity = kListCapacity;
};

// Cost rows of the elastic match and the unpacked template points.
struct ElasticWork
{
    int32_t cost[2][kMaxQueryPoints];
    int32_t steps[2][kMaxQueryPoints];
    int16_t templatePoints[2 * 256];
};

extern const uint32_t kGroupBits[kGroupCount];

// Distance of every enabled statistical template to the projected writing.
void CoarseClassify(const DictionaryLayout& dictionary, const int32_t* projected,
                    uint32_t rangeMask, bool pruning, CandidateList& coarse);
// Mean point distance of template and query along the best elastic path; 89101 when the end is
// not reached.
int32_t ElasticDistance(const int16_t* templ, int m, const int16_t* query, int n,
                        ElasticWork& work);
// Structural distances of the coarse candidates' stroke templates to the query points.
void FineClassify(const DictionaryLayout& dictionary, const CandidateList& coarse,
                  const int16_t* query, int n, ElasticWork& work, CandidateList& fine);
// Combines coarse and fine scores into the final list; takes the used fine entries out.
void MergeCandidates(const CandidateList& coarse, CandidateList& fine, int weight,
                     CandidateList& final);

} // namespace wrenlo
