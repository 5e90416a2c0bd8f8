/*
 * Packs and mixes RGB565 colours channel by channel.
 */
#include "mapengine/Colour.h"

uint16_t COLOR24ToCOLOR16(uint32_t colour)
{
    const uint32_t red = (colour >> 3) & 0x1F;
    const uint32_t green = (colour >> 10) & 0x3F;
    const uint32_t blue = (colour >> 19) & 0x1F;
    return static_cast<uint16_t>((red << 11) | (green << 5) | blue);
}

uint16_t BlendColor(uint16_t a, uint16_t b, int weight)
{
    const double alpha = weight * (1.0 / 255.0);
    const double beta = 1.0 - alpha;
    auto mix = [&](int shift, int mask) {
        const int ca = (a >> shift) & mask;
        const int cb = (b >> shift) & mask;
        // Each product is truncated on its own, so equal channels of 31 at weight 128 give 15 + 15
        // = 30, one step darker.
        return (static_cast<int>(ca * alpha) + static_cast<int>(cb * beta)) & mask;
    };
    return static_cast<uint16_t>((mix(11, 0x1F) << 11) | (mix(5, 0x3F) << 5) | mix(0, 0x1F));
}
