// The receiver reader as a whole process, the way gpsdecode is run beside it: reads a recorded
// stream from a file, cuts, checks and parses every frame and prints the number of fixes.

#include "gnss/CGpsAnaThread.h"

#include <QCoreApplication>
#include <QFile>

#include <cstdio>

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    if (argc != 2) {
        std::fprintf(stderr, "usage: gnss_decode CAPTURE\n");
        return 2;
    }
    QFile file(QFile::decodeName(argv[1]));
    if (!file.open(QIODevice::ReadOnly)) {
        std::fprintf(stderr, "cannot read %s\n", argv[1]);
        return 1;
    }
    const QByteArray bytes = file.readAll();
    long long fixes = 0;
    CGpsAnaThread reader;
    reader.SetPacing({0, 0, 0});
    QObject::connect(&reader, &CGpsAnaThread::GPSUpdated, [&fixes](const CPGpsInfo&) { ++fixes; });
    reader.FeedBytes(bytes.constData(), static_cast<int>(bytes.size()));
    std::printf("%lld fixes\n", fixes);
    return 0;
}
