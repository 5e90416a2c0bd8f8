// Writing the GPS position into a camera JPEG as whole processes: our exif_gps_write beside
// exiv2 and exiftool writing the same four tags into copies of the same photo, at 1x (about
// 5 MB) and 10x (about 52 MB) the photo size, with each process's peak resident memory.

#include "bench/support/ProcessBench.h"
#include "bench/support/Scale.h"

#include <QBuffer>
#include <QFile>
#include <QImage>
#include <QImageWriter>
#include <QMap>
#include <QRandomGenerator>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <cmath>

namespace {

using sondrix::bench::findTool;
using sondrix::bench::ProcessRun;
using sondrix::bench::timeProcess;

constexpr int kWidth = 2900;
constexpr int kHeight = 2175;

QTemporaryDir& folder()
{
    static QTemporaryDir dir;
    return dir;
}

// The first EXIF APP1 segment of a camera's photo that carries no GPS (goexif f1).
QByteArray cameraExif()
{
    QFile file(QStringLiteral(SONDRIX_TEST_DATA_DIR "/exif/f1-exif.jpg"));
    if (!file.open(QIODevice::ReadOnly))
        return {};
    const QByteArray jpeg = file.readAll();
    qint64 at = 2;
    while (at + 4 <= jpeg.size()) {
        const qint64 length = (uchar(jpeg.at(at + 2)) << 8 | uchar(jpeg.at(at + 3))) + 2;
        if (uchar(jpeg.at(at + 1)) == 0xE1 && jpeg.mid(at + 4, 4) == "Exif")
            return jpeg.mid(at, length);
        at += length;
    }
    return {};
}

// A picture with grain as a sensor gives it, scale times the pixels of a 6-megapixel camera,
// saved at quality 95 behind the camera's EXIF segment; written once per scale.
QString sourcePhoto(int scale)
{
    static QMap<int, QString> files;
    if (files.contains(scale))
        return files.value(scale);
    const double side = std::sqrt(static_cast<double>(scale));
    QImage image(int(kWidth * side), int(kHeight * side), QImage::Format_RGB32);
    QRandomGenerator random(23);
    for (int y = 0; y < image.height(); ++y) {
        auto* line = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int x = 0; x < image.width(); ++x) {
            const int grain = int(random.bounded(64));
            line[x] = qRgb((x / 10 + grain) % 256, (y / 8 + grain) % 256, (x + y + grain) % 256);
        }
    }
    QByteArray jpeg;
    QBuffer buffer(&jpeg);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, "jpeg");
    writer.setQuality(95);
    writer.write(image);
    const QString path = folder().filePath(QStringLiteral("source-%1.jpg").arg(scale));
    QFile out(path);
    // Behind SOI and the 18-byte APP0 that QImage writes.
    if (out.open(QIODevice::WriteOnly))
        out.write(jpeg.left(20) + cameraExif() + jpeg.mid(20));
    files.insert(scale, path);
    return path;
}

// Each run writes into a fresh copy of the source photo (the copy is not timed).
void writeGps(benchmark::State& state, const QString& program, QStringList arguments)
{
    const QString source = sourcePhoto(static_cast<int>(state.range(0)));
    const QString photo = folder().filePath(QStringLiteral("photo.jpg"));
    state.counters["file_MiB"] = static_cast<double>(QFile(source).size()) / (1024.0 * 1024.0);
    timeProcess(state, ProcessRun{program, arguments << photo, {}, {}}, [&] {
        QFile::remove(photo);
        QFile::copy(source, photo);
    });
}

void BM_Process_ExifGpsWrite(benchmark::State& state)
{
    writeGps(state, QStringLiteral(EXIF_GPS_WRITE_PATH), {});
}

void BM_Process_Exiv2(benchmark::State& state)
{
    writeGps(state, findTool("exiv2"),
             {"-M", "set Exif.GPSInfo.GPSLatitudeRef N", "-M",
              "set Exif.GPSInfo.GPSLatitude 39/1 54/1 15125/1000", "-M",
              "set Exif.GPSInfo.GPSLongitudeRef E", "-M",
              "set Exif.GPSInfo.GPSLongitude 116/1 24/1 26647/1000", "mo"});
}

void BM_Process_Exiftool(benchmark::State& state)
{
    writeGps(state, findTool("exiftool"),
             {"-q", "-overwrite_original", "-GPSLatitudeRef=N", "-GPSLatitude=39.9042",
              "-GPSLongitudeRef=E", "-GPSLongitude=116.4074"});
}

void scales(benchmark::internal::Benchmark* bench)
{
    bench->ArgName("scale")->Arg(1)->Arg(10)->Iterations(sondrix::bench::iterations(5));
    bench->Unit(benchmark::kMillisecond)->UseRealTime();
}

} // namespace

BENCHMARK(BM_Process_ExifGpsWrite)->Apply(scales);
BENCHMARK(BM_Process_Exiv2)->Apply(scales);
BENCHMARK(BM_Process_Exiftool)->Apply(scales);
