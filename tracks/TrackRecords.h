#pragma once

#include "harnex_export.h"

#include <cstddef>
#include <cstdint>
#include <string>

// Byte layouts of the track store's own binary files.
//
// Head record, 96 bytes, little-endian:
//    0  32  magic "Dravonelk Trace H1.0", zero-padded
//   32  32  track name (8-bit text), zero-padded; 32 bytes fill the field without a terminator
//   64   4  visible (uint32, 1 shown)
//   68   4  colour (uint32, 0x00BBGGRR)
//   72   4  start time (int32, UTC seconds)
//   76   4  end time (int32)
//   80   8  length in metres (double)
//   88   8  area in square metres (double, written as its absolute value)
// Binary track file: head record, int32 point count (0..10000), then the 48-byte points.
// Log point file "Log.dat": uint16 start slot, uint16 count, then count 48-byte slots.
constexpr std::size_t kHeadRecordSize = 96;
constexpr std::size_t kHeadFieldSize = 32;
constexpr std::size_t kLogHeaderSize = 4;
constexpr int kMaxTrackPoints = 10000;

struct HARNEX_EXPORT TrackHeadRecord
{
    std::string name;
    uint32_t visible = 0;
    uint32_t color = 0;
    int32_t startTime = 0;
    int32_t endTime = 0;
    double length = 0.0;
    double area = 0.0;
};

HARNEX_EXPORT void EncodeTrackHead(const TrackHeadRecord& head, unsigned char* out);
// False when fewer than 96 bytes are given or the magic field is not exactly the magic.
HARNEX_EXPORT bool DecodeTrackHead(const unsigned char* in, std::size_t size,
                                   TrackHeadRecord& head);
// Whether the first 32 bytes are the magic followed by zero bytes up to the first zero.
HARNEX_EXPORT bool IsTrackMagic(const unsigned char* field);

struct LogHeader
{
    uint16_t start = 0;
    uint16_t count = 0;
};

HARNEX_EXPORT void EncodeLogHeader(const LogHeader& header, unsigned char* out);
HARNEX_EXPORT LogHeader DecodeLogHeader(const unsigned char* in);
// A point file is consistent when empty, or when start <= count <= capacity and its length is
// exactly 4 + 48 * count.
HARNEX_EXPORT bool IsLogFileConsistent(uint64_t length, const LogHeader& header, int capacity);
