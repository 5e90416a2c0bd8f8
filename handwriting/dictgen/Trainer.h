#pragma once

#include "handwriting/dictgen/CharacterSource.h"
#include "handwriting/dictgen/DictionaryWriter.h"
#include "handwriting/dictgen/WritingSimulator.h"

#include <QString>

#include <cstdint>
#include <vector>

namespace wrenlo {

struct TrainingOptions
{
    int dimension = 64;
    int writingsPerFamily = 2;
    // The pruning keeps the own template of this share of natural training writings, at a
    // scale lowered by the margin for writers who spread further still.
    double keptQuantile = 0.995;
    double scaleMargin = 0.85;
};

struct TrainingReport
{
    int classes = 0;
    int writings = 0;
    double scale = 0;
    int32_t divisor = 0;
    double prunedShare = 0;  // training writings whose own template is pruned
    int sharedTemplates = 0; // stroke templates of rarer look-alikes copied to commoner ones
};

uint64_t WritingSeed(uint16_t codeIndex, Family family, int index, bool test);

// Trains the projection, divisor, prototypes and stroke templates from the entries' writings.
// `codes` is table A; each entry's group decides where its template goes.
DictionaryContent Train(const std::vector<CharacterEntry>& entries,
                        const std::vector<uint16_t>& codes, const TrainingOptions& options,
                        TrainingReport& report);

} // namespace wrenlo
