#pragma once

// A GPX file of waypoints and a track from another program, each holding the same positions:
// nine that are no place on the globe (NaN, infinite, overflowing, out of range, not numbers,
// missing) and one sound position. A second file holds elevations at a sound position: seven
// that no stored height can be (not numbers, infinite, beyond a float) and four that can.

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

// Elevations that are no finite number a float holds: left out, the point kept without one.
inline constexpr const char* kImpossibleElevations[] = {"NaN",   "inf",   "-inf",  "1e39",
                                                        "-1e39", "1e309", "nan(7)"};
inline constexpr int kImpossibleElevationCount = static_cast<int>(std::size(kImpossibleElevations));

struct GpxElevation
{
    const char* text;
    double height; // as stored
};

// Elevations kept as they read: a float's largest is one, and text that is no number and a
// number too small for a double are 0, as without ele.
inline constexpr GpxElevation kSoundElevations[] = {
    {"8848.5", 8848.5}, {"-3.4e38", -3.4e38}, {"+-5", 0.0}, {"1e-400", 0.0}};
inline constexpr int kSoundElevationCount = static_cast<int>(std::size(kSoundElevations));

// Waypoints "ele1".."ele7" with the impossible elevations and "sound1".."sound4" with the sound
// ones, all at the sound position; the track "climb" with the same elevations in that order.
inline QByteArray impossibleElevationsGpx()
{
    QByteArray waypoints;
    QByteArray points;
    const QByteArray at = gpxPositionAttributes(kSoundPosition);
    auto add = [&](const QByteArray& name, const char* elevation) {
        const QByteArray ele = QByteArray("<ele>") + elevation + "</ele>";
        waypoints += "<wpt" + at + ">" + ele + "<name>" + name + "</name></wpt>\n";
        points += "<trkpt" + at + ">" + ele + "</trkpt>\n";
    };
    int number = 0;
    for (const char* elevation : kImpossibleElevations)
        add("ele" + QByteArray::number(++number), elevation);
    number = 0;
    for (const GpxElevation& elevation : kSoundElevations)
        add("sound" + QByteArray::number(++number), elevation.text);
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<gpx version=\"1.1\" creator=\"other\">\n" +
           waypoints + "<trk><name>climb</name><trkseg>\n" + points + "</trkseg></trk>\n</gpx>\n";
}

} // namespace sondrix::test
