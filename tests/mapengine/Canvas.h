#pragma once

#include "mapengine/DisplayMem.h"

#include <QImage>
#include <QString>

#include <cstdint>
#include <set>
#include <utility>
#include <vector>

namespace sondrix::test {

// A small RGB565 display memory filled with one colour, for primitive tests.
struct Canvas
{
    Canvas(int w, int h, uint16_t fill = 0)
        : pixels(static_cast<size_t>(w) * h, fill), width(w), height(h)
    {}

    DisplayMem mem() { return {pixels.data(), width, height}; }
    uint16_t at(int x, int y) const { return pixels[static_cast<size_t>(y) * width + x]; }

    // Every pixel that differs from the fill colour.
    std::set<std::pair<int, int>> painted(uint16_t fill = 0) const
    {
        std::set<std::pair<int, int>> out;
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x)
                if (at(x, y) != fill)
                    out.insert({x, y});
        return out;
    }

    // The memory wrapped as a 16-bit image (no copy), for writing a PNG a reviewer can open.
    QImage image() const
    {
        return QImage(reinterpret_cast<const uchar*>(pixels.data()), width, height, width * 2,
                      QImage::Format_RGB16);
    }

    std::vector<uint16_t> pixels;
    int width;
    int height;
};

} // namespace sondrix::test
