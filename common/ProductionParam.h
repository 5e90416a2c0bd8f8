#pragma once

#include <cstdint>
#include <cstring>

// A 160-byte production parameter block; nothing here defines its content, and assignment copies
// it byte for byte.
struct PRODUCTION_PARAM_STRU
{
    uint8_t bytes[160] = {};

    PRODUCTION_PARAM_STRU() = default;
    PRODUCTION_PARAM_STRU(const PRODUCTION_PARAM_STRU& other) { *this = other; }
    PRODUCTION_PARAM_STRU& operator=(const PRODUCTION_PARAM_STRU& other)
    {
        if (this != &other)
            std::memcpy(bytes, other.bytes, sizeof(bytes));
        return *this;
    }
};

static_assert(sizeof(PRODUCTION_PARAM_STRU) == 160, "the production parameter block is 160 bytes");
