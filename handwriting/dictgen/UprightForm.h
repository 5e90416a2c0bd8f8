#pragma once

#include "handwriting/dictgen/CharacterSource.h"

namespace wrenlo {

// The character as a finger writes it in block style: the medians follow a brush font whose
// verticals lean and taper (a 口 is a trapezoid, narrower at the foot) and whose horizontals
// rise to the right. One smooth warp of the whole box (shear plus a taper in each axis) is fitted
// so that the near-vertical strokes stand upright (not the steep part of a falling stroke) and
// the near-horizontal ones lie level; being one map of the plane it keeps every joint. Then the
// joints a brush leaves open are closed: a stroke that stops short of another is carried on to
// meet it. Empty when nothing moved.
Strokes UprightForm(const Strokes& strokes);

} // namespace wrenlo
