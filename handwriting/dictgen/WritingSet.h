#pragma once

#include <QString>

#include <cstdint>
#include <vector>

namespace wrenlo {

// Simulated writings that the generator hands to the tests and the benchmark.
// File: "WRNW", uint32 record count, then per record: uint16 code index, uint16 Unicode code,
// uint8 perturbation family, uint8 0, uint16 value count, that many int16 pen values.
struct SimulatedWriting
{
    uint16_t codeIndex = 0;
    uint16_t unicode = 0;
    uint8_t family = 0;
    std::vector<int16_t> pen;
};

bool SaveWritings(const QString& path, const std::vector<SimulatedWriting>& writings);
// False on a file that does not follow the layout to its last byte.
bool LoadWritings(const QString& path, std::vector<SimulatedWriting>& writings);

} // namespace wrenlo
