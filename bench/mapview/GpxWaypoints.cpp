// gpx_waypoints GPX: imports the waypoints of a GPX file as the map view does and prints them in
// the columns of gpsbabel's unicsv output (No, Latitude, Longitude, Name, Altitude, Description,
// Symbol, HDOP, Satellites, Date, Time); the whole-process side of bench_mapview_process.

#include "framework/core/frameGlobal.h"
#include "framework/mapview/GpxWayPoint.h"

#include <QString>

#include <charconv>
#include <cstdio>
#include <cstring>
#include <string>

namespace {

void appendNumber(std::string& line, double value, int decimals)
{
    char text[64];
    const auto result =
        std::to_chars(text, text + sizeof text, value, std::chars_format::fixed, decimals);
    line.append(text, result.ptr);
}

// A text field quoted as unicsv does: quotes doubled.
void appendQuoted(std::string& line, const char* text, std::size_t capacity)
{
    line += '"';
    for (std::size_t i = 0; i < capacity && text[i]; ++i) {
        if (text[i] == '"')
            line += '"';
        line += text[i];
    }
    line += '"';
}

// "2013-05-04T05:08:09Z" as "2013/05/04,05:08:09".
void appendDateTime(std::string& line, const char* time, std::size_t capacity)
{
    const std::size_t length = strnlen(time, capacity);
    for (std::size_t i = 0; i < length; ++i) {
        const char c = time[i];
        if (c == 'Z')
            break;
        line += c == '-' ? '/' : c == 'T' ? ',' : c;
    }
}

std::string csvLine(int number, const StGpxWayPoint& point)
{
    std::string line = std::to_string(number) + ',';
    appendNumber(line, point.latitude, 6);
    line += ',';
    appendNumber(line, point.longitude, 6);
    line += ',';
    appendQuoted(line, point.name, sizeof point.name);
    line += ',';
    appendNumber(line, point.elevation, 1);
    line += ',';
    appendQuoted(line, point.description, sizeof point.description);
    line += ',';
    appendQuoted(line, point.symbol, sizeof point.symbol);
    line += ',';
    appendNumber(line, point.hdop, 2);
    line += ',' + std::to_string(point.satellites) + ',';
    appendDateTime(line, point.time, sizeof point.time);
    line += '\n';
    return line;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: gpx_waypoints GPX\n");
        return 2;
    }
    QList<void*> points;
    FILETYPE encoding = FILETYPE_LOCAL8BIT;
    if (!frameGlobal::ImportWayPointFromGpx(QString::fromLocal8Bit(argv[1]), &points, &encoding))
        return 1;
    std::string out = "No,Latitude,Longitude,Name,Altitude,Description,Symbol,HDOP,Satellites,"
                      "Date,Time\n";
    int number = 0;
    for (void* entry : points) {
        const auto* point = static_cast<StGpxWayPoint*>(entry);
        out += csvLine(++number, *point);
        delete point;
    }
    return std::fwrite(out.data(), 1, out.size(), stdout) == out.size() ? 0 : 1;
}
