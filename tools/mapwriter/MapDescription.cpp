/*
 * Reads a GeoJSON-like description into the structures the writer works on and supplies their
 * rectangle arithmetic. parseMapDescription takes the map-wide values first, then hands each
 * feature to readObject, which checks the kind, reads the geometry through nested part, line and
 * position readers, and converts degrees to integer map units on the way. Missing numbers mostly
 * fall back to defaults, while a wrong bounds array, an unknown kind or an unusable geometry ends
 * the whole parse with a reason.
 */
#include "tools/mapwriter/MapDescription.h"

#include "platform/Text.h"

#include <QJsonArray>

#include <algorithm>
#include <cmath>

namespace mapwriter {

Rect Rect::united(const Rect& o) const
{
    return {std::min(left, o.left), std::min(top, o.top), std::max(right, o.right),
            std::max(bottom, o.bottom)};
}

bool Rect::overlaps(const Rect& o) const
{
    // Strict comparisons: rectangles that merely share an edge do not overlap, as with 0..10 and
    // 10..20, where 10 < 10 fails.
    return left < o.right && o.left < right && top < o.bottom && o.top < bottom;
}

std::int32_t Rect::centreX() const
{
    // Summed in 64 bits because two large 32-bit edges of the same sign would overflow. The
    // division truncates towards zero: -3 and 0 give -1.
    return static_cast<std::int32_t>((std::int64_t(left) + right) / 2);
}

std::int32_t Rect::centreY() const
{
    return static_cast<std::int32_t>((std::int64_t(top) + bottom) / 2);
}

Rect MapObject::bounds() const
{
    // Starts inside out so that the first point replaces all four edges. An object without points
    // returns this inverted rectangle; the parser does not let such objects through.
    Rect r{INT32_MAX, INT32_MAX, INT32_MIN, INT32_MIN};
    for (const auto& part : parts)
        for (const Point& p : part)
            r = r.united(Rect::around(p));
    return r;
}

int MapObject::pointCount() const
{
    int n = 0;
    for (const auto& part : parts)
        n += static_cast<int>(part.size());
    return n;
}

int MapObject::effectiveLayerNumber() const
{
    // Any negative number selects the default, which is the enum value of the kind: a road goes to
    // layer 1, a POI to layer 2.
    if (layerNumber >= 0)
        return layerNumber;
    return static_cast<int>(kind);
}

std::int32_t degreesToUnits(double degrees)
{
    // 8388608 is 2^23, so 116.5 degrees become 977272832. The fraction is cut off towards zero.
    // The input must lie below 256 degrees, since 256 * 2^23 = 2^31 does not fit the result.
    return static_cast<std::int32_t>(degrees * 8388608.0);
}

namespace {

bool fail(QString* error, const QString& why)
{
    if (error)
        *error = why;
    // Returning false lets callers report and leave in one statement; a null error pointer just
    // drops the text.
    return false;
}

bool readPosition(const QJsonValue& v, Point& out)
{
    const QJsonArray a = v.toArray();
    // Further elements, such as a GeoJSON altitude, are ignored.
    if (a.size() < 2 || !a[0].isDouble() || !a[1].isDouble())
        return false;
    out = {degreesToUnits(a[0].toDouble()), degreesToUnits(a[1].toDouble())};
    return true;
}

bool readLine(const QJsonValue& v, std::vector<Point>& out)
{
    for (const QJsonValue& p : v.toArray()) {
        Point pt;
        if (!readPosition(p, pt))
            return false;
        out.push_back(pt);
    }
    // toArray gives an empty array for a value of another type, so a missing coordinate list ends
    // up here as a failure too.
    return !out.empty();
}

bool readParts(const QJsonValue& v, std::vector<std::vector<Point>>& parts)
{
    // Appends without clearing, which lets MultiPolygon gather several polygons in one list. After
    // a failure the list may be partly filled, and the caller discards the object.
    for (const QJsonValue& line : v.toArray()) {
        std::vector<Point> part;
        if (!readLine(line, part))
            return false;
        parts.push_back(std::move(part));
    }
    return !parts.empty();
}

// Points of a GeoJSON geometry as the parts of one object.
bool readGeometry(const QJsonObject& g, MapObject& o)
{
    const QString type = g.value("type").toString();
    const QJsonValue c = g.value("coordinates");
    if (type == "Point") {
        Point p;
        if (!readPosition(c, p))
            return false;
        o.parts = {{p}};
        return true;
    }
    if (type == "LineString") {
        std::vector<Point> line;
        if (!readLine(c, line))
            return false;
        o.parts = {line};
        return true;
    }
    // Polygon rings become plain parts: nothing records which ring is the outline and which is a
    // hole.
    if (type == "MultiLineString" || type == "Polygon")
        return readParts(c, o.parts);
    if (type == "MultiPolygon") {
        // The rings of all polygons land in one flat list, so the borders between polygons are not
        // kept.
        for (const QJsonValue& polygon : c.toArray())
            if (!readParts(polygon, o.parts))
                return false;
        return !o.parts.empty();
    }
    return false;
}

std::optional<ObjectKind> kindFromName(const QString& name)
{
    static const std::pair<const char*, ObjectKind> names[] = {
        {"background", ObjectKind::Background},
        {"road", ObjectKind::Road},
        {"poi", ObjectKind::Poi},
        {"dem", ObjectKind::DemPoint},
        {"contour", ObjectKind::Contour}};
    for (const auto& [text, kind] : names)
        if (name == QLatin1String(text))
            return kind;
    return std::nullopt;
}

bool readObject(const QJsonObject& f, MapObject& o, QString* error)
{
    const QJsonObject props = f.value("properties").toObject();
    const auto kind = kindFromName(props.value("kind").toString());
    if (!kind)
        return fail(error, "unknown object kind " + props.value("kind").toString());
    o.kind = *kind;
    if (!readGeometry(f.value("geometry").toObject(), o))
        return fail(error, "unusable geometry");
    const QString geometryType = f.value("geometry").toObject().value("type").toString();
    // Matches both Polygon and MultiPolygon; everything else counts as a line.
    o.geometry = geometryType.contains("Polygon") ? 2 : 1;
    const bool isPoint = o.kind == ObjectKind::Poi || o.kind == ObjectKind::DemPoint;
    // Both directions are refused: a POI with a line, and a road with a single point. writePoint
    // relies on this when it takes the first point as the position.
    if (isPoint != (geometryType == "Point"))
        return fail(error, "geometry does not fit the object kind");
    o.classCode = static_cast<std::uint16_t>(props.value("class").toInt());
    o.roadAttribute = static_cast<std::uint8_t>(props.value("attribute").toInt());
    o.lineWidth = static_cast<std::uint16_t>(props.value("width").toInt(1));
    o.lineColour = static_cast<std::uint16_t>(props.value("colour").toInt());
    o.fillColour = static_cast<std::uint16_t>(props.value("fill").toInt());
    o.extraCount = props.value("extra").toInt();
    o.layerNumber = props.value("layer").toInt(-1);
    // Converted to bytes at once, because the writer's length fields count bytes, not characters.
    o.name = platform::toGb(props.value("name").toString());
    return true;
}

} // namespace

std::optional<MapDescription> parseMapDescription(const QJsonObject& json, QString* error)
{
    MapDescription description;
    description.version = json.value("version").toInt(1);
    // Read as a double because toInt would return its default for ids above 2^31 - 1.
    description.mapId = static_cast<std::uint32_t>(json.value("mapId").toDouble(1));
    description.gcj02 = json.value("gcj02").toBool();
    const QJsonArray bounds = json.value("bounds").toArray();
    if (bounds.size() != 4) {
        fail(error, "bounds must be [west, south, east, north]");
        return std::nullopt;
    }
    description.west = bounds[0].toDouble();
    description.south = bounds[1].toDouble();
    description.east = bounds[2].toDouble();
    description.north = bounds[3].toDouble();
    const QJsonArray scales = json.value("scales").toArray();
    // at() yields an undefined value past the end, so a missing or short array gives the range 0
    // to 1e9.
    description.minScale = static_cast<float>(scales.at(0).toDouble(0));
    description.maxScale = static_cast<float>(scales.at(1).toDouble(1e9));
    for (const QJsonValue& v : json.value("levels").toArray()) {
        const QJsonObject l = v.toObject();
        description.levels.push_back(
            {l.value("id").toInt(), static_cast<float>(l.value("min").toDouble()),
             static_cast<float>(l.value("max").toDouble()), l.value("cell").toDouble(0.01)});
    }
    for (const QJsonValue& v : json.value("features").toArray()) {
        MapObject o;
        // The first bad feature rejects the whole description, and error keeps its reason.
        if (!readObject(v.toObject(), o, error))
            return std::nullopt;
        description.objects.push_back(std::move(o));
    }
    return description;
}

} // namespace mapwriter
