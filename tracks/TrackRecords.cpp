/*
 * Converts track heads and log headers between structs and fixed little-endian bytes, and tests
 * whether such bytes fit together. The encoders write into a buffer the caller has sized.
 * DecodeTrackHead checks size and magic before it changes its output, while DecodeLogHeader takes
 * its four bytes as they are and leaves the judgement to IsLogFileConsistent.
 */
#include "tracks/TrackRecords.h"

#include "tracks/ByteOrder.h"
#include "tracks/TckPtList.h"
#include "tracks/Track.h"

#include <cmath>
#include <cstring>

using namespace harnex;

bool IsTrackMagic(const unsigned char* field)
{
    const char* magic = CTrack::g_strTrackFlag;
    const std::size_t length = std::strlen(magic);
    return std::memcmp(field, magic, length) == 0 && field[length] == 0;
}

void EncodeTrackHead(const TrackHeadRecord& head, unsigned char* out)
{
    // Zeroing first supplies the padding, including the zero after the magic that IsTrackMagic
    // looks for.
    std::memset(out, 0, kHeadRecordSize);
    std::memcpy(out, CTrack::g_strTrackFlag, std::strlen(CTrack::g_strTrackFlag));
    std::memcpy(out + 32, head.name.data(), std::min(head.name.size(), kHeadFieldSize));
    le::putU32(out + 64, head.visible);
    le::putU32(out + 68, head.color);
    le::putU32(out + 72, static_cast<uint32_t>(head.startTime));
    le::putU32(out + 76, static_cast<uint32_t>(head.endTime));
    le::putF64(out + 80, head.length);
    le::putF64(out + 88, std::fabs(head.area));
}

bool DecodeTrackHead(const unsigned char* in, std::size_t size, TrackHeadRecord& head)
{
    // The size test must come first, because IsTrackMagic reads the field without knowing its
    // length.
    if (!in || size < kHeadRecordSize || !IsTrackMagic(in))
        return false;
    const auto* name = reinterpret_cast<const char*>(in + 32);
    // A full 32-byte name has no terminator, so the search must stop at the field's end.
    head.name.assign(name, strnlen(name, kHeadFieldSize));
    head.visible = le::getU32(in + 64);
    head.color = le::getU32(in + 68);
    head.startTime = static_cast<int32_t>(le::getU32(in + 72));
    head.endTime = static_cast<int32_t>(le::getU32(in + 76));
    head.length = le::getF64(in + 80);
    head.area = le::getF64(in + 88);
    return true;
}

void EncodeLogHeader(const LogHeader& header, unsigned char* out)
{
    le::putU16(out, header.start);
    le::putU16(out + 2, header.count);
}

LogHeader DecodeLogHeader(const unsigned char* in)
{
    return LogHeader{le::getU16(in), le::getU16(in + 2)};
}

bool IsLogFileConsistent(uint64_t length, const LogHeader& header, int capacity)
{
    if (length == 0)
        return true;
    if (header.start > header.count || header.count > capacity)
        return false;
    // Two slots need exactly 4 + 48 * 2 = 100 bytes.
    return length == kLogHeaderSize + static_cast<uint64_t>(kTckPtSize) * header.count;
}
