#pragma once

#include <cstdint>

namespace wrenlo {

constexpr int kRasterSide = 64;
constexpr int kPeripheralHalf = 512;
constexpr int kZoneFeaturesStart = 1024;

// Direction bits of a raster cell, y downward.
enum DirectionBit : uint8_t
{
    kEast = 0x01,
    kSouthEast = 0x02,
    kSouth = 0x04,
    kSouthWest = 0x08,
    kWest = 0x10,
    kNorthWest = 0x20,
    kNorth = 0x40,
    kNorthEast = 0x80
};

// Marks in the 64 x 64 raster the directions in which the strokes of the normalised points
// cross each cell; a segment's end cell is drawn only at the end of its stroke.
void DrawDirections(const int16_t* points, int pairCount, uint8_t* raster);
// Counters 0-1023: the first and second stroke met by the straight and diagonal border scans.
void PeripheralFeatures(const uint8_t* raster, int16_t* features);
// Counters 1024-1535: cells carrying each direction in each of the 8 x 8 zones.
void ZoneFeatures(const uint8_t* raster, int16_t* features);
// The 1536 raw features of normalised points.
void ExtractFeatures(const int16_t* points, int pairCount, uint8_t* raster, int16_t* features);
// y_j = sum f_i M[i][j] / divisor, clamped to -128..127 and stored plus 383.
void ProjectFeatures(const int16_t* features, const uint8_t* matrix, int dimension, int32_t divisor,
                     int32_t* projected);

} // namespace wrenlo
