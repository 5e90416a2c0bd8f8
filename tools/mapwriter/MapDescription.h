#pragma once

#include <QByteArray>
#include <QJsonObject>
#include <QString>

#include <cstdint>
#include <optional>
#include <vector>

namespace mapwriter {

// A point in map units (2^-23 degree).
struct Point
{
    std::int32_t x = 0;
    std::int32_t y = 0;
};

// A rectangle in map units: left west, top south, right east, bottom north.
struct Rect
{
    std::int32_t left = 0;
    std::int32_t top = 0;
    std::int32_t right = 0;
    std::int32_t bottom = 0;

    static Rect around(const Point& p) { return {p.x, p.y, p.x, p.y}; }
    Rect united(const Rect& o) const;
    bool overlaps(const Rect& o) const;
    std::int32_t centreX() const;
    std::int32_t centreY() const;
};

enum class ObjectKind
{
    Background = 0,
    Road = 1,
    Poi = 2,
    DemPoint = 3,
    Contour = 4,
};

// One map object as the writer takes it.
struct MapObject
{
    ObjectKind kind = ObjectKind::Poi;
    std::uint16_t classCode = 0; // background class, road class (low byte) or POI / DEM code
    std::uint8_t geometry = 1;   // background and contour: 1 line, 2 area
    std::uint8_t roadAttribute = 0;
    std::uint16_t lineWidth = 1;
    std::uint16_t lineColour = 0;
    std::uint16_t fillColour = 0;
    int extraCount = 0;   // background: extra entries written as zero bytes
    int layerNumber = -1; // version 2: 0..63; -1 takes the kind's default
    QByteArray name;      // GB2312 bytes without the terminating zero
    std::vector<std::vector<Point>> parts;

    Rect bounds() const;
    int pointCount() const;
    int effectiveLayerNumber() const;
};

struct LevelDescription
{
    std::int32_t id = 0;
    float minScale = 0;
    float maxScale = 0;
    double cellDegrees = 0.01; // side of the square units the level is cut into
};

struct MapDescription
{
    int version = 1;
    std::uint32_t mapId = 1;
    bool gcj02 = false;
    double west = 0, south = 0, east = 0, north = 0;
    float minScale = 0;
    float maxScale = 0;
    std::vector<LevelDescription> levels;
    std::vector<MapObject> objects;
};

std::int32_t degreesToUnits(double degrees);

// Reads the GeoJSON-like description (see README.md beside this file); nullopt with a reason when
// it is not usable.
std::optional<MapDescription> parseMapDescription(const QJsonObject& json, QString* error);

} // namespace mapwriter
