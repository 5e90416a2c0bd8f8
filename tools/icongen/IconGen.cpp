// Writes the icon manager's files "Icon.idx" and "Icon.dat" from our own 8-bit palette drawings:
// eight classes of point symbols (ids 1..8), twelve icons each, with icon 103, the stand-in for
// icons without a bitmap, in class 6.
// Usage: IconGen <output folder>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

constexpr int kClassCount = 8;
constexpr int kIconsPerClass = 12;
constexpr int kIdStride = 20; // class k holds ids 20k+1 .. 20k+12

// Palette entries: 0 transparent key, 1 outline, 2 fill, 3 highlight.
constexpr uint32_t kKey = 0x00FF00FF;
constexpr uint32_t kOutline = 0x00202020;
constexpr uint32_t kHighlight = 0x00FFFFFF;
const uint32_t kClassFill[kClassCount] = {0x000060E0, 0x00E08020, 0x0020A020, 0x00808080,
                                          0x00206040, 0x000000D0, 0x00C000C0, 0x00C08000};

struct Drawing
{
    int width;
    int height;
    std::vector<uint8_t> pixels; // one palette index per pixel, rows top first, no padding
};

bool inShape(int shape, int x, int y, int w, int h)
{
    const int dx = std::abs(2 * x - (w - 1));
    const int dy = std::abs(2 * y - (h - 1));
    switch (shape) {
    case 0: // disc
        return dx * dx * h * h + dy * dy * w * w <= w * w * h * h;
    case 1: // square
        return x >= 1 && y >= 1 && x < w - 1 && y < h - 1;
    case 2: // diamond
        return dx * h + dy * w <= w * h;
    case 3: // triangle, point up
        return 2 * dx * h <= (y + 1) * w;
    case 4: // cross
        return dx <= w / 3 || dy <= h / 3;
    default: // flag on a pole
        return x <= 1 || (y < h / 2 && x < w - 1);
    }
}

// A map pin: a disc on a point, the icon shown for every icon without a bitmap.
bool inPin(int x, int y, int w, int h)
{
    const int r = w / 2;
    const int cx = w / 2;
    const int cy = r;
    const int ddx = x - cx;
    const int ddy = y - cy;
    if (ddx * ddx + ddy * ddy <= r * r)
        return true;
    return y > cy && std::abs(2 * ddx) <= (h - 1 - y);
}

Drawing draw(int classIndex, int iconIndex, uint16_t id)
{
    // Sizes vary so odd widths are covered; rows carry no padding.
    const int w = 12 + (iconIndex % 5);
    const int h = 12 + ((iconIndex + classIndex) % 5);
    const int shape = (iconIndex + classIndex) % 6;
    Drawing d{w, h, std::vector<uint8_t>(static_cast<size_t>(w * h), 0)};
    auto inside = [&](int x, int y) {
        if (x < 0 || y < 0 || x >= w || y >= h)
            return false;
        return id == 103 ? inPin(x, y, w, h) : inShape(shape, x, y, w, h);
    };
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            if (!inside(x, y))
                continue;
            const bool edge =
                !inside(x - 1, y) || !inside(x + 1, y) || !inside(x, y - 1) || !inside(x, y + 1);
            uint8_t index = edge ? 1 : 2;
            if (!edge && (x + y + iconIndex) % 7 == 0)
                index = 3;
            d.pixels[static_cast<size_t>(y * w + x)] = index;
        }
    }
    return d;
}

void put16(std::vector<uint8_t>& out, uint32_t v)
{
    out.push_back(static_cast<uint8_t>(v));
    out.push_back(static_cast<uint8_t>(v >> 8));
}

void put32(std::vector<uint8_t>& out, uint32_t v)
{
    put16(out, v & 0xFFFF);
    put16(out, v >> 16);
}

void putText(std::vector<uint8_t>& out, const char (&text)[17])
{
    out.insert(out.end(), text, text + 16);
}

bool writeFile(const std::string& path, const std::vector<uint8_t>& bytes)
{
    FILE* f = std::fopen(path.c_str(), "wb");
    if (!f)
        return false;
    const bool ok = std::fwrite(bytes.data(), 1, bytes.size(), f) == bytes.size();
    return std::fclose(f) == 0 && ok;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: IconGen <output folder>\n");
        return 2;
    }
    const std::string folder = argv[1];
    std::vector<uint8_t> index;
    std::vector<uint8_t> data;
    putText(index, "Sondrix IconIdx1");
    putText(data, "Sondrix IconDat1");
    put16(index, kClassCount);
    for (int c = 0; c < kClassCount; ++c) {
        // Class record: 4 unread bytes, class id, 4 unread bytes, icon count, entries.
        put32(index, 0);
        put16(index, static_cast<uint32_t>(c + 1));
        put32(index, 0);
        put16(index, kIconsPerClass);
        for (int i = 0; i < kIconsPerClass; ++i) {
            const auto id = static_cast<uint16_t>(c * kIdStride + i + 1);
            const Drawing d = draw(c, i, id);
            // Entry: icon id, 4 unread bytes, offset of the record in the data file.
            put16(index, id);
            put32(index, 0);
            put32(index, static_cast<uint32_t>(data.size()));
            // Record: 6 unread bytes, width, height, bytes per row, bits per pixel, pixels,
            // colour count, transparent flag, colours 0x00BBGGRR, 4 unread bytes.
            put32(data, 0);
            put16(data, 0);
            put16(data, static_cast<uint32_t>(d.width));
            put16(data, static_cast<uint32_t>(d.height));
            put16(data, static_cast<uint32_t>(d.width));
            put16(data, 8);
            data.insert(data.end(), d.pixels.begin(), d.pixels.end());
            const uint32_t fill = id == 103 ? 0x000000E0 : kClassFill[c];
            put32(data, 4);
            data.push_back(1);
            for (const uint32_t colour : {kKey, kOutline, fill, kHighlight})
                put32(data, colour);
            put32(data, 0);
        }
    }
    if (!writeFile(folder + "/Icon.idx", index) || !writeFile(folder + "/Icon.dat", data)) {
        std::fprintf(stderr, "IconGen: cannot write into %s\n", folder.c_str());
        return 1;
    }
    return 0;
}
