// Feeds arbitrary bytes to the PCF font reader of the glyph-table generator.

#include "mapengine/fontgen/PcfFont.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::vector<uint8_t> bytes(data, data + size);
    fontgen::PcfFont font;
    std::string error;
    if (font.parse(bytes, error)) {
        for (uint32_t code : {0x41u, 0x4E2Du, 0xFFFFu}) {
            if (const fontgen::PcfGlyph* g = font.glyph(code))
                (void)g->pixel(0, 0);
        }
    }
    return 0;
}
