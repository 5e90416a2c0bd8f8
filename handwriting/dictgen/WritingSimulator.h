#pragma once

#include "handwriting/dictgen/CharacterSource.h"

#include <cstdint>
#include <random>
#include <vector>

namespace wrenlo {

// Perturbation families of simulated writings. The last is never used for training.
enum class Family
{
    None,
    Affine,      // rotation, aspect and shear of the whole character
    PointJitter, // the median points moved one by one
    StrokeShift, // each stroke moved and resized on its own
    Wavy,        // a smooth wave along each stroke
    Warp,        // a smooth non-linear warp of the whole box (held out)
    Natural,     // how people really write: strokes swapped, joined and broken, hooks at the
                 // ends, wobble, shear and aspect from 0.6 to 1.6 (the evaluation model)
    Finger,      // a finger on the small screen's frame: small distortions only (never trained)
    Block,       // the same in block style: each stroke's pieces near an axis laid on it
};
constexpr Family kTrainingFamilies[] = {Family::Affine, Family::PointJitter, Family::StrokeShift,
                                        Family::Wavy, Family::Natural};
constexpr Family kTestFamilies[] = {Family::Affine, Family::PointJitter, Family::StrokeShift,
                                    Family::Wavy, Family::Warp};
const char* FamilyName(Family family);

// Deterministic random numbers: the same seed gives the same writing on every machine.
class SeededRandom
{
public:
    explicit SeededRandom(uint64_t seed) : m_engine(seed) {}
    double Uniform(double lo, double hi);
    double Normal(double sigma);

private:
    std::mt19937_64 m_engine;
};

Strokes Perturb(const Strokes& strokes, Family family, uint64_t seed);

// Pen input as the writing frame records it: the strokes placed in a square of `frame` pixels,
// a point whenever the pen has moved 5 pixels in x or y, the release point, (-1, 0) after each
// stroke, at most 512 entries, then (-1, -1).
std::vector<int16_t> PenInputOf(const Strokes& strokes, int frame = 200);

// Pen input of a finger on the writing frame of the 240 x 320 screen: the character 55 to 85
// pixels high about the frame's middle, turned, sheared and stretched a little, each stroke
// moved a little and every point trembling a pixel or so, recorded as the frame records.
// With `block`, each stroke is first rebuilt piece by piece, every piece within 25 degrees of an
// axis laid on it, and put back about its own centre.
std::vector<int16_t> FingerInputOf(const Strokes& strokes, uint64_t seed, bool block = false);

// Where a writing lies on the writing frame: about its middle, or in a corner.
enum class FramePlace
{
    Centre,
    TopLeft,
    BottomRight
};

// The finger's path of recorded pen input drawn again `scale` times as large on a writing frame
// of `width` x `height` pixels at `place` (a corner's writing a sixtieth of the frame's width in
// from its edges), recorded as the frame records it: a point whenever the finger has moved 5
// pixels in x or y from the last one, the release point, (-1, 0) after each stroke, (-1, -1).
std::vector<int16_t> RewrittenOnFrame(const std::vector<int16_t>& pen, double scale,
                                      FramePlace place, int width, int height);

} // namespace wrenlo
