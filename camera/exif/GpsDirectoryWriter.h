#pragma once

#include "camera/exif/TiffBlock.h"

#include <QByteArray>

// Writes a position (latitude and longitude, degrees, already checked to be in range) into the
// GPS directory of an EXIF TIFF block: GPSLatitudeRef, GPSLatitude, GPSLongitudeRef and
// GPSLongitude, the references as a letter and a NUL, the magnitudes as three rationals.
class GpsDirectoryWriter
{
public:
    GpsDirectoryWriter(float longitude, float latitude);

    // A whole APP1 segment (138 bytes with its marker) holding only the position, Intel order.
    QByteArray newExifSegment() const;

    // Writes the position into an existing block, keeping every offset in it valid: in place when
    // the four entries have the usual types and counts, else a new GPS directory behind the
    // block's bytes; a block without one gets the IFD0 entry and a new directory. False, with the
    // block unchanged, when the block is not sound enough to do that.
    bool write(TiffBlock& block) const;

private:
    bool replaceInPlace(TiffBlock& block, const TiffIfd& ifd0, const TiffIfd& gps) const;
    bool rebuild(TiffBlock& block, const TiffEntry& pointer) const;
    bool insertByShift(TiffBlock& block, const TiffIfd& ifd0) const;
    bool insertByCopy(TiffBlock& block, const TiffIfd& ifd0) const;
    // Appends a GPS directory of the kept entries and the four position entries, sorted by tag,
    // with its next-directory offset and the rationals; returns its offset.
    uint32_t appendDirectory(TiffBlock& block, const std::vector<TiffEntry>& kept) const;
    QByteArray rationals(const TiffBlock& block, float coordinate) const;
    QByteArray entryBytes(const TiffBlock& block, uint16_t tag, uint16_t type, uint32_t count,
                          const QByteArray& value) const;
    QByteArray refValue(char letter) const;

    float m_longitude;
    float m_latitude;
};
