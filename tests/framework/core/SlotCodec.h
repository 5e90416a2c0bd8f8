#pragma once

#include <QByteArray>
#include <QString>

#include <cstdint>

// Writes and reads a coordinate-system slot from the 43-field table directly, big-endian, so
// the tests check the library's stream operators against the layout and not against themselves.
namespace sondrix::test {

struct SlotFields
{
    QByteArray name;
    int32_t coordType = 0;
    int32_t poiFormat = 0;
    int32_t baseNorth = 0;
    double magAngle = 0.0;
    QByteArray ellipseName = "WGS84";
    int32_t ellipseType = 0;
    double longAxis = 6378137.0;
    double rate = 298.257223563;
    int32_t projType = 7;
    // Stream order: falseNorthing, falseEasting, originLatitude, extraParam1, scaleFactor,
    // extraParam2, centralMeridian, stdParallel1, stdParallel2, zone.
    double proj[10] = {0.0, 500000.0, 0.0, 0.0, 1.0, 0.0, 117.0, 40.0, 50.0, 0.0};
    QByteArray projName = "Transverse_Mercator";
    double bursa[7] = {};                  // DX, DY, DZ, RX, RY, RZ, K
    double four[4] = {0.0, 0.0, 1.0, 0.0}; // fourPara1, fourPara2, fourPara4, fourPara3
    double height[6] = {};
    bool fourEnable = false;
    bool bursaEnable = true;
    bool heightEnable = false;
    int32_t elevationType = 0;
    double txHeight = 0.0;
};

// The fields, back to back; strings as a 32-bit length counting the zero byte, bytes, zero.
QByteArray encodeSlot(const SlotFields& slot);
// Reads the fields from payload at offset; false when the bytes run out or a string lacks its
// zero byte. offset ends after the last field.
bool decodeSlot(const QByteArray& payload, qsizetype& offset, SlotFields& slot);

// The variant header QSettings writes for a user type: 127, then the type name as a C string.
QByteArray userTypeHeader(const QByteArray& typeName);
// Reads that header; false when it is not a user type header.
bool decodeUserTypeHeader(const QByteArray& bytes, qsizetype& offset, QByteArray& typeName);

// "@Variant(...)" with every byte escaped, a value line Qt's INI reader accepts.
QByteArray iniVariantText(const QByteArray& variantBytes);
// The raw text of key in section of an INI file, as written.
QByteArray iniRawValue(const QByteArray& iniFile, const QByteArray& section, const QByteArray& key);
// Undoes Qt's escaping of an INI value and strips "@Variant(" and ")".
QByteArray iniVariantBytes(const QByteArray& rawValue);

} // namespace sondrix::test
