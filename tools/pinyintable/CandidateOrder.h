#pragma once

#include "tools/pinyintable/Sources.h"

#include <vector>

// The characters of one syllable in the order of the candidate pages, at most `limit`: those
// that take two bytes in the GB2312 family only, GB2312 ahead of the rest, each part commonest
// first by the frequency of that reading. `syllable` names the reading the counts are kept under.
std::vector<uint> candidateOrder(const QString& syllable, const QSet<uint>& codes,
                                 const Sources& sources, int limit);
