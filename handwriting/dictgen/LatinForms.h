#pragma once

#include "handwriting/dictgen/CharacterSource.h"

#include <cstdint>
#include <vector>

namespace wrenlo {

// True for the digits and the Latin letters of the ASCII templates.
bool IsAlphanumeric(uint16_t unicode);

// The signs as a writer moves the pen: a plotter font draws ^ as two strokes out of its apex,
// which is how a finger writes 八, while a writer goes up to the apex and down in one stroke.
// Two strokes that start at one point become that one stroke.
void WriteSignsInOneMove(std::vector<CharacterEntry>& print);

// The other common ways of writing each digit and letter, beside the print glyph that has the
// character's own code slot: the joined script glyph, strokes in the usual direction, all
// strokes in one, each in the usual stroke orders. One entry per form, in code slots from
// `firstCodeIndex` on; the stroke orders of a form share its slot.
std::vector<CharacterEntry> LatinForms(const std::vector<CharacterEntry>& print,
                                       const std::vector<CharacterEntry>& script,
                                       uint16_t firstCodeIndex);

} // namespace wrenlo
