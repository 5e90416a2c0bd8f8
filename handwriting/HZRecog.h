#pragma once

#include "wrenlo_export.h"

#include <cstdint>

// Recogniser of one handwritten character, Chinese or ASCII, or an editing gesture, against a
// dictionary image that the caller keeps mapped. One process-wide state; not re-entrant.
extern "C" {

// Checks every block of the `length`-byte image; 1 when it is accepted, else 0 with the
// state cleared.
WRENLO_EXPORT int HZInitCharacterRecognition(const void* dictionary, uint64_t length);
WRENLO_EXPORT int HZExitCharacterRecognition();
// `points`: (x, y) pairs, (-1, 0) after each stroke, (-1, -1) at the end; overwritten with the
// normalised points. `codes` receives up to parameter 0 codes and a 0. Returns the code count.
WRENLO_EXPORT int HZCharacterRecognize(int16_t* points, uint16_t* codes);
// As above; `scores` (may be null) receives the combined score of each code.
WRENLO_EXPORT int HZCharacterRecognize2(int16_t* points, uint16_t* codes, int32_t* scores);
WRENLO_EXPORT int HZSetParam(unsigned index, int value);
WRENLO_EXPORT int HZGetParam(unsigned index);
// Parameter 4 as a pointer: 36 key codes, one per gesture template, or null to clear them.
WRENLO_EXPORT int HZSetGestureCodes(const uint16_t* codes);
WRENLO_EXPORT const uint16_t* HZGetGestureCodes();

} // extern "C"
