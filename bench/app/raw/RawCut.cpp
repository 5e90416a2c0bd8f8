// The raw recorder's stream cutter as a whole process, the way gpsdecode is run beside it: reads
// a u-blox receiver stream from a file in random pieces of 1 to 8192 bytes, as a port delivers
// it, cuts it into whole messages and prints their count, their bytes and the buffer's peak.

#include "app/tools/RawStreamCutter.h"

#include <QFile>
#include <QRandomGenerator>

#include <cstdio>

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: raw_cut STREAM\n");
        return 2;
    }
    QFile file(QFile::decodeName(argv[1]));
    if (!file.open(QIODevice::ReadOnly)) {
        std::fprintf(stderr, "cannot read %s\n", argv[1]);
        return 1;
    }
    RawStreamCutter cutter(RawStreamCutter::Framing::Ublox);
    QRandomGenerator random(1);
    long long messages = 0;
    long long bytes = 0;
    const auto sink = [&](const char*, qsizetype size) {
        ++messages;
        bytes += size;
        return true;
    };
    static char piece[8192];
    for (qint64 got = 0; (got = file.read(piece, 1 + random.bounded(8192))) > 0;)
        cutter.feed(piece, got, sink);
    std::printf("%lld messages, %lld bytes, peak buffer %lld\n", messages, bytes,
                static_cast<long long>(cutter.peakBuffered()));
    return 0;
}
