#pragma once

#include "ostrel_export.h"

#include <cstdint>

// Colour word 0x00BBGGRR (red in the low byte) to RGB565.
OSTREL_EXPORT uint16_t COLOR24ToCOLOR16(uint32_t colour);
// Weighted mix of two RGB565 colours: weight 255 gives a, 0 gives b.
OSTREL_EXPORT uint16_t BlendColor(uint16_t a, uint16_t b, int weight);

constexpr uint16_t kSelectionColour = 0xF81F;
