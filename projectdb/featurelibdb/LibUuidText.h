#pragma once

#include "morvask_export.h"

#include <QString>

#include <cstdint>

namespace featurelibdb {

constexpr int kUuidBytes = 16;

// A library's 16 UUID bytes as stored in LIB.UUID: two lower-case hexadecimal digits per byte.
MORVASK_EXPORT QString uuidToText(const uint8_t* bytes);

// Reads the text pair by pair into bytes (at most 16). A character that is not a hexadecimal
// digit counts as 0; bytes after the last complete pair keep their value.
MORVASK_EXPORT void uuidFromText(const QString& text, uint8_t* bytes);

} // namespace featurelibdb
