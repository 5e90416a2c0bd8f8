// Exports a track of a few hundred points as GPX: "replace" over the file at the path, or "new"
// to a name that must be free. Exits with 0 when the export said it succeeded, 1 when it failed.
#include "tracks/Track.h"

#include <cstring>
#include <string>

int main(int argc, char** argv)
{
    if (argc != 3 || (std::strcmp(argv[1], "replace") != 0 && std::strcmp(argv[1], "new") != 0))
        return 2;
    CTrack track;
    track.SetName("Walk");
    for (int i = 0; i < 400; ++i) {
        TckPt point;
        point.dLat = 30.0 + i * 1e-5;
        point.dLon = 120.0 + i * 1e-5;
        point.lTime = 1406195937 + i;
        point.dEle = 12.5;
        track.AppendPt(point, true);
    }
    return track.Save(argv[2], std::strcmp(argv[1], "replace") == 0) ? 0 : 1;
}
