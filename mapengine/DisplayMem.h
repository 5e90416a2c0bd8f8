#pragma once

#include <cstdint>

// A view's 16-bit RGB565 display memory with its own dimensions. Every primitive clips to
// width and height, so drawing can never run past the buffer whatever the process-wide screen
// size says.
struct DisplayMem
{
    uint16_t* pixels = nullptr;
    int width = 0;
    int height = 0;

    bool contains(int64_t x, int64_t y) const
    {
        return pixels && x >= 0 && y >= 0 && x < width && y < height;
    }
    uint16_t& at(int x, int y) const { return pixels[static_cast<int64_t>(y) * width + x]; }
};
