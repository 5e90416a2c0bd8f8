// The receiver reader as a whole process, the way gpsdecode is run beside it: reads a recorded
// stream from a file, cuts, checks and parses every frame and prints the number of fixes.

#include "gnss/CGpsAnaThread.h"

#include <QFile>

#include <cstdio>

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: gnss_decode CAPTURE\n");
        return 2;
    }
    QFile file(QFile::decodeName(argv[1]));
    if (!file.open(QIODevice::ReadOnly)) {
        std::fprintf(stderr, "cannot read %s\n", argv[1]);
        return 1;
    }
    long long fixes = 0;
    CGpsAnaThread reader;
    reader.SetPacing({0, 0, 0});
    QObject::connect(&reader, &CGpsAnaThread::GPSUpdated, [&fixes](const CPGpsInfo&) { ++fixes; });
    // Read as a port delivers: a piece at a time, never the whole file in memory.
    char piece[CGpsAnaThread::kStorageSize];
    for (qint64 got = 0; (got = file.read(piece, sizeof piece)) > 0;)
        reader.FeedBytes(piece, static_cast<int>(got));
    std::printf("%lld fixes\n", fixes);
    return 0;
}
