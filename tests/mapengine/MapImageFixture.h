#pragma once

#include "tools/mapwriter/MapDescription.h"
#include "tools/mapwriter/MapImageWriter.h"

#include <QByteArray>
#include <QString>
#include <QTemporaryDir>

#include <cstdint>

namespace sondrix::test {

// A city-sized test map around 116.1 E, 40.05 N: POIs, roads, areas and lines (and, in version
// 1, DEM points and contours) with GB2312 names, cut into units on two levels: (0, 1000] with
// small units and (1000, 100000] with large ones.
mapwriter::MapDescription cityMapDescription(int version, std::uint32_t mapId = 7);

// The version-2 city map laid out as the demo map is (every object on layer 11, so it is drawn at
// every scale; units of 0.025 degree on both levels) with three dense lines, two west and one
// east of the middle, each alone in its unit: their blocks are some 90 KB compressed, large
// enough to pass the inflate ratio check when they claim all 64 MiB, as the demo map's largest
// land outlines do.
mapwriter::MapDescription denseCityMapDescription(std::uint32_t mapId = 7);

// Degrees to map units, as the writer converts them.
std::int32_t units(double degrees);

// Writes images into a temporary folder and keeps what the writer reported.
class MapImageFiles
{
public:
    // Writes the map description to <name>; the test fails (and the path is empty) when it cannot.
    QString write(const QString& name, const mapwriter::MapDescription& description,
                  mapwriter::Manifest* manifest = nullptr);
    QString writeBytes(const QString& name, const QByteArray& bytes);

private:
    QTemporaryDir m_dir;
};

// Little-endian patching of image bytes.
void putU32(QByteArray& bytes, std::uint64_t at, std::uint32_t value);
std::uint32_t getU32(const QByteArray& bytes, std::uint64_t at);

} // namespace sondrix::test
