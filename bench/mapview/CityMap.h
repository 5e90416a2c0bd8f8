#pragma once

// A generated city for the benchmarks of the map view and the document: a street grid with names,
// filled blocks and named points of interest over 0.2 x 0.1 degrees around (kCityLon, kCityLat),
// written by the map writer. Roads carry detailSteps vertices each, which sets the file's size;
// the writer cuts the map into square units of cellDegrees.

#include "tools/mapwriter/MapImageWriter.h"

#include <QByteArray>
#include <QFile>
#include <QString>

#include <algorithm>
#include <cmath>

namespace bench {

constexpr double kCityLon = 116.10;
constexpr double kCityLat = 40.05;

inline std::int32_t cityUnits(double degrees)
{
    return mapwriter::degreesToUnits(degrees);
}

inline mapwriter::MapDescription cityDescription(int roadsPerAxis, int detailSteps,
                                                 double cellDegrees)
{
    mapwriter::MapDescription description;
    description.version = 1;
    description.mapId = 9;
    description.west = kCityLon - 0.1;
    description.south = kCityLat - 0.05;
    description.east = kCityLon + 0.1;
    description.north = kCityLat + 0.05;
    description.minScale = 1;
    description.maxScale = 1000000;
    description.levels = {{0, 0.0f, 1000000.0f, cellDegrees}};
    const double width = description.east - description.west;
    const double height = description.north - description.south;
    // Long roads go in pieces of at most kPiece steps: the writer files an object in the unit of
    // its centre, and a unit's compressed block has a size limit.
    constexpr int kPiece = 250;
    for (int i = 0; i < roadsPerAxis; ++i) {
        const double y = description.south + height * i / roadsPerAxis;
        const double x = description.west + width * i / roadsPerAxis;
        for (int first = 0; first < detailSteps; first += kPiece) {
            mapwriter::MapObject ew;
            ew.kind = mapwriter::ObjectKind::Road;
            ew.classCode = static_cast<std::uint16_t>(1 + i % 9);
            ew.name = "Road";
            mapwriter::MapObject ns = ew;
            std::vector<mapwriter::Point> across;
            std::vector<mapwriter::Point> along;
            for (int k = first; k <= std::min(first + kPiece, detailSteps); ++k) {
                const double t = static_cast<double>(k) / detailSteps;
                const double wiggle = 0.00002 * std::sin(k * 0.7);
                across.push_back({cityUnits(description.west + width * t), cityUnits(y + wiggle)});
                along.push_back({cityUnits(x + wiggle), cityUnits(description.south + height * t)});
            }
            ew.parts = {across};
            ns.parts = {along};
            description.objects.push_back(ew);
            description.objects.push_back(ns);
        }
    }
    for (int i = 0; i < 400; ++i) {
        mapwriter::MapObject block;
        block.kind = mapwriter::ObjectKind::Background;
        block.classCode = static_cast<std::uint16_t>(10 + i % 5);
        block.geometry = 2;
        block.fillColour = static_cast<std::uint16_t>(0x8000 + i * 97);
        const double x = description.west + 0.01 * (i % 20) + 0.0005;
        const double y = description.south + 0.005 * (i / 20) + 0.0003;
        block.parts = {{{cityUnits(x), cityUnits(y)},
                        {cityUnits(x + 0.008), cityUnits(y)},
                        {cityUnits(x + 0.008), cityUnits(y + 0.004)},
                        {cityUnits(x), cityUnits(y + 0.004)}}};
        description.objects.push_back(block);
    }
    for (int i = 0; i < 1500; ++i) {
        mapwriter::MapObject poi;
        poi.kind = mapwriter::ObjectKind::Poi;
        poi.classCode = static_cast<std::uint16_t>(0x2000 + (i % 12) * 0x1000);
        poi.name = QByteArray("Place ") + QByteArray::number(i);
        poi.parts = {{{cityUnits(description.west + width * ((i * 37) % 1500) / 1500.0),
                       cityUnits(description.south + height * ((i * 91) % 1500) / 1500.0)}}};
        description.objects.push_back(poi);
    }
    return description;
}

// Writes the city to path; the image's size in bytes, or -1 when it could not be written.
inline qint64 writeCity(const QString& path, int roadsPerAxis, int detailSteps,
                        double cellDegrees = 0.02)
{
    QString why;
    const auto written =
        mapwriter::writeMapImage(cityDescription(roadsPerAxis, detailSteps, cellDegrees), &why);
    if (!written)
        qWarning("the map writer refused the city: %s", qPrintable(why));
    QFile file(path);
    if (!written || !file.open(QIODevice::WriteOnly) ||
        file.write(written->image) != written->image.size())
        return -1;
    return written->image.size();
}

} // namespace bench
