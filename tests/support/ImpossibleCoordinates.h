#pragma once

// A GPX file of waypoints and a track from another program, each holding the same positions:
// nine that are no place on the globe (NaN, infinite, overflowing, out of range, not numbers,
// missing) and one sound position.

#include <QByteArray>

#include <iterator>

namespace sondrix::test {

struct GpxPosition
{
    const char* lat; // null: the attribute is missing
    const char* lon;
};

inline constexpr GpxPosition kImpossiblePositions[] = {
    {"NaN", "114"},   {"30", "inf"},  {"1e309", "114"}, {"91", "114"},    {"30", "181"},
    {"1e300", "114"}, {"abc", "114"}, {"30", "12east"}, {nullptr, "114"},
};
inline constexpr int kImpossibleCount = static_cast<int>(std::size(kImpossiblePositions));
inline constexpr GpxPosition kSoundPosition = {"30.5", "114.25"};

inline QByteArray gpxPositionAttributes(const GpxPosition& position)
{
    QByteArray attributes;
    if (position.lat)
        attributes += QByteArray(" lat=\"") + position.lat + '"';
    return attributes + QByteArray(" lon=\"") + position.lon + '"';
}

// Waypoints named "bad1".."bad9" and "sound"; the track "walk" with the same positions in order.
inline QByteArray impossibleCoordinatesGpx()
{
    QByteArray waypoints;
    QByteArray points;
    int number = 0;
    for (const GpxPosition& position : kImpossiblePositions) {
        const QByteArray attributes = gpxPositionAttributes(position);
        waypoints +=
            "<wpt" + attributes + "><name>bad" + QByteArray::number(++number) + "</name></wpt>\n";
        points += "<trkpt" + attributes + "><ele>12</ele></trkpt>\n";
    }
    const QByteArray sound = gpxPositionAttributes(kSoundPosition);
    waypoints += "<wpt" + sound + "><name>sound</name></wpt>\n";
    points += "<trkpt" + sound + "><ele>12</ele></trkpt>\n";
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<gpx version=\"1.1\" creator=\"other\">\n" +
           waypoints + "<trk><name>walk</name><trkseg>\n" + points + "</trkseg></trk>\n</gpx>\n";
}

} // namespace sondrix::test
