#pragma once

#include "quillon_export.h"

#include <cstdint>

// CRC-16/X.25 (reflected polynomial 0x8408, initial 0xFFFF, complemented result). Guards the
// blocks of the binary feature-library file and the records of the track log.

// The CRC of length bytes; 0 when length is 0 or less.
QUILLON_EXPORT uint16_t GetCrc16(const unsigned char* data, int32_t length);

// True when length bytes are data followed by its CRC, low byte first (the register ends at the
// residue 0xF0B8). False for an empty run.
QUILLON_EXPORT bool IsCrc16_OK(const unsigned char* data, int32_t length);
