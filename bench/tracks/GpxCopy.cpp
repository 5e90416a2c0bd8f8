// The track store's GPX writer and reader as a whole process, the jobs "gpsbabel -t -i gpx -f IN
// -o gpx -F OUT" and "... -o unicsv -F OUT" do, so they can be timed and their peak memory
// compared side by side.
//   gpx_copy make POINTS OUT   writes a generated track of POINTS points
//   gpx_copy copy IN OUT       reads the track of IN and writes it to OUT
//   gpx_copy csv IN OUT        reads the track of IN and writes its points as unicsv rows

#include "tracks/GPXTransmit.h"

#include <QFile>
#include <QString>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>

namespace {

std::u16string widePath(const char* path)
{
    return QString::fromLocal8Bit(path).toStdU16String();
}

TckPtList generated(long count)
{
    TckPtList points;
    points.reserve(static_cast<std::size_t>(count));
    for (long i = 0; i < count; ++i) {
        TckPt p;
        p.dLat = 30.0 + 0.001 * std::sin(static_cast<double>(i) * 0.01);
        p.dLon = 120.0 + 1e-5 * static_cast<double>(i);
        p.dEle = 10.0 + 0.1 * static_cast<double>(i % 50);
        p.lTime = 1406195937 + static_cast<int32_t>(i);
        points.push_back(p);
    }
    return points;
}

bool write(TckPtList& points, const char* name, const char* path)
{
    TckInfo info;
    std::strncpy(info.szName, name, 32);
    info.iCount = static_cast<int32_t>(points.size());
    info.bVisible = true;
    info.pPtList = &points;
    CGPXTransmit transmit;
    transmit.SetTrkInfo(&info);
    return transmit.WriteTrkFile(widePath(path));
}

bool read(const char* path, TckPtList& points, TckInfo& info)
{
    info.pPtList = &points;
    CGPXTransmit reader;
    return reader.ReadTrkFile(widePath(path), &info);
}

// The columns of gpsbabel's unicsv for a track, CR LF ended as it writes them: No, Latitude,
// Longitude, Altitude, Date, Time (UTC).
bool writeCsv(const TckPtList& points, const char* path)
{
    QFile out(QString::fromLocal8Bit(path));
    if (!out.open(QIODevice::WriteOnly))
        return false;
    QByteArray text("No,Latitude,Longitude,Altitude,Date,Time\r\n");
    char when[24];
    long number = 0;
    for (const TckPt& p : points) {
        const std::time_t seconds = p.lTime;
        std::tm utc{};
        gmtime_r(&seconds, &utc);
        std::strftime(when, sizeof when, "%Y/%m/%d,%H:%M:%S\r\n", &utc);
        // Numbers in the C locale whatever the user's: QByteArray::number never reads it.
        text += QByteArray::number(++number) + ',' + QByteArray::number(p.dLat, 'f', 6) + ',' +
                QByteArray::number(p.dLon, 'f', 6) + ',' + QByteArray::number(p.dEle, 'f', 1) +
                ',' + when;
        if (text.size() >= 1 << 16) {
            if (out.write(text) != text.size())
                return false;
            text.clear();
        }
    }
    return out.write(text) == text.size();
}

} // namespace

// No application object: the track store needs none, and a command-line tool starts sooner
// without it.
int main(int argc, char** argv)
{
    if (argc == 4 && std::strcmp(argv[1], "make") == 0) {
        TckPtList points = generated(std::strtol(argv[2], nullptr, 10));
        return write(points, "bench", argv[3]) ? 0 : 1;
    }
    if (argc == 4 && std::strcmp(argv[1], "copy") == 0) {
        TckPtList points;
        TckInfo info;
        return read(argv[2], points, info) && write(points, info.szName, argv[3]) ? 0 : 1;
    }
    if (argc == 4 && std::strcmp(argv[1], "csv") == 0) {
        TckPtList points;
        TckInfo info;
        return read(argv[2], points, info) && writeCsv(points, argv[3]) ? 0 : 1;
    }
    std::fprintf(stderr,
                 "usage: gpx_copy make POINTS OUT | gpx_copy copy IN OUT | gpx_copy csv IN OUT\n");
    return 2;
}
