#pragma once

#include "harnex_export.h"
#include "platform/JeMalloc.h"
#include "tracks/TckPt.h"

#include <cstdint>
#include <vector>

using TckPtList = std::vector<TckPt, je_allocator<TckPt>>;

constexpr int kTckPtSize = 48;
// Bytes 0-39 of a point carry the CRC-16 at offset 40; the check runs over 42 bytes.
constexpr int kTckPtCrcCovered = 40;
constexpr int kTckPtCrcChecked = 42;

// The 48-byte little-endian form of a point, field by field (layout in TckPt.h).
HARNEX_EXPORT void EncodeTckPt(const TckPt& point, unsigned char* out);
HARNEX_EXPORT TckPt DecodeTckPt(const unsigned char* in);
// Sets the point's CRC field from its encoded first 40 bytes.
HARNEX_EXPORT void StampTckPtCrc(TckPt& point);
// Whether the 48 bytes carry a CRC that matches their first 40.
HARNEX_EXPORT bool IsTckPtRecordOk(const unsigned char* record);
