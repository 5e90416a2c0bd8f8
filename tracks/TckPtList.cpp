/*
 * Converts track points to and from their 48-byte file record and handles the checksum in it.
 * Stamping encodes the point first, because the CRC covers the stored bytes, not the struct in
 * memory.
 */
#include "tracks/TckPtList.h"

#include "featurelib/Crc16.h"
#include "tracks/ByteOrder.h"

#include <cstring>

using namespace harnex;

void EncodeTckPt(const TckPt& point, unsigned char* out)
{
    le::putF64(out + 0, point.dLat);
    le::putF64(out + 8, point.dLon);
    le::putF64(out + 16, point.dEle);
    le::putF64(out + 24, point.dSpeed);
    // The cast keeps the bits, so a time before 1970 survives: -1 is stored as 0xFFFFFFFF and
    // decodes to -1.
    le::putU32(out + 32, static_cast<uint32_t>(point.lTime));
    le::putF32(out + 36, point.fCourse);
    le::putU16(out + 40, point.usCrc);
    std::memcpy(out + 42, point.reserved, sizeof point.reserved);
}

TckPt DecodeTckPt(const unsigned char* in)
{
    TckPt point;
    point.dLat = le::getF64(in + 0);
    point.dLon = le::getF64(in + 8);
    point.dEle = le::getF64(in + 16);
    point.dSpeed = le::getF64(in + 24);
    point.lTime = static_cast<int32_t>(le::getU32(in + 32));
    point.fCourse = le::getF32(in + 36);
    point.usCrc = le::getU16(in + 40);
    std::memcpy(point.reserved, in + 42, sizeof point.reserved);
    return point;
}

void StampTckPtCrc(TckPt& point)
{
    unsigned char bytes[kTckPtSize];
    EncodeTckPt(point, bytes);
    // The old CRC in the encoded copy does no harm, as it lies beyond the covered bytes.
    point.usCrc = GetCrc16(bytes, kTckPtCrcCovered);
}

bool IsTckPtRecordOk(const unsigned char* record)
{
    return IsCrc16_OK(record, kTckPtCrcChecked);
}
