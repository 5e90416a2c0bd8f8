// Writing the GPS position into a 5 MB camera JPEG, each way the writer has (a new EXIF segment,
// a GPS directory inserted into EXIF without one, GPS values replaced), beside exiftool and exiv2
// writing the same four tags to copies of the same files in the same run.

#include "camera/exif/CExifLIB.h"

#include <QBuffer>
#include <QFile>
#include <QImage>
#include <QImageWriter>
#include <QProcess>
#include <QRandomGenerator>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

namespace {

enum Way
{
    NewSegment,
    Insert,
    Replace
};

// About 5 MB: a 2900 x 2175 picture with grain, as a camera's sensor gives it.
const QByteArray& cameraJpeg()
{
    static const QByteArray bytes = [] {
        QImage image(2900, 2175, QImage::Format_RGB32);
        QRandomGenerator random(23);
        for (int y = 0; y < image.height(); ++y) {
            auto* line = reinterpret_cast<QRgb*>(image.scanLine(y));
            for (int x = 0; x < image.width(); ++x) {
                const int grain = int(random.bounded(64));
                line[x] =
                    qRgb((x / 10 + grain) % 256, (y / 8 + grain) % 256, (x + y + grain) % 256);
            }
        }
        QByteArray out;
        QBuffer buffer(&out);
        buffer.open(QIODevice::WriteOnly);
        QImageWriter writer(&buffer, "jpeg");
        writer.setQuality(95);
        writer.write(image);
        return out;
    }();
    return bytes;
}

// The first EXIF APP1 segment of a goexif sample.
QByteArray exifOf(const char* name)
{
    QFile file(QStringLiteral(SONDRIX_TEST_DATA_DIR "/exif/") + QLatin1String(name));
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

// The camera JPEG as each way finds it: without EXIF, with the EXIF of a camera that wrote no GPS
// (goexif f1), with the Nikon's EXIF and GPS (goexif sample1); behind the 20 bytes of SOI and APP0.
const QByteArray& photo(Way way)
{
    static const QByteArray photos[3] = {
        cameraJpeg(),
        cameraJpeg().left(20) + exifOf("f1-exif.jpg") + cameraJpeg().mid(20),
        cameraJpeg().left(20) + exifOf("sample1.jpg") + cameraJpeg().mid(20),
    };
    return photos[way];
}

bool freshCopy(const QString& path, Way way)
{
    QFile::remove(path);
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(photo(way)) == photo(way).size();
}

void BM_ExifWriteGPSInfo(benchmark::State& state)
{
    const Way way = Way(state.range(0));
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("photo.jpg"));
    const std::wstring name = path.toStdWString();
    CExifLIB* exif = CreateExifLib();
    for (auto _ : state) {
        state.PauseTiming();
        freshCopy(path, way);
        state.ResumeTiming();
        if (!exif->WriteGPSInfo(name.c_str(), 116.4074f, 39.9042f)) {
            state.SkipWithError("WriteGPSInfo failed");
            break;
        }
    }
    ReleaseExifLib(exif);
    state.SetBytesProcessed(state.iterations() * photo(way).size());
    state.counters["photo_bytes"] = double(photo(way).size());
}

void runPeer(benchmark::State& state, const QString& program, const QStringList& arguments)
{
    if (QStandardPaths::findExecutable(program).isEmpty()) {
        state.SkipWithError("peer not installed (scripts/install-deps)");
        return;
    }
    const Way way = Way(state.range(0));
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("photo.jpg"));
    for (auto _ : state) {
        state.PauseTiming();
        freshCopy(path, way);
        state.ResumeTiming();
        QProcess process;
        process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        process.setStandardOutputFile(QProcess::nullDevice());
        process.start(program, arguments + QStringList{path});
        if (!process.waitForFinished(60000) || process.exitCode() != 0) {
            state.SkipWithError("peer failed");
            break;
        }
    }
    state.SetBytesProcessed(state.iterations() * photo(way).size());
}

void BM_Exiftool(benchmark::State& state)
{
    runPeer(state, QStringLiteral("exiftool"),
            {"-q", "-overwrite_original", "-GPSLatitudeRef=N", "-GPSLatitude=39.9042",
             "-GPSLongitudeRef=E", "-GPSLongitude=116.4074"});
}

void BM_Exiv2(benchmark::State& state)
{
    runPeer(state, QStringLiteral("exiv2"),
            {"-M", "set Exif.GPSInfo.GPSLatitudeRef N", "-M",
             "set Exif.GPSInfo.GPSLatitude 39/1 54/1 15125/1000", "-M",
             "set Exif.GPSInfo.GPSLongitudeRef E", "-M",
             "set Exif.GPSInfo.GPSLongitude 116/1 24/1 26647/1000", "mo"});
}

void ways(benchmark::internal::Benchmark* bench)
{
    bench->ArgName("way")->Arg(NewSegment)->Arg(Insert)->Arg(Replace);
    bench->Unit(benchmark::kMillisecond)->UseRealTime();
}

} // namespace

BENCHMARK(BM_ExifWriteGPSInfo)->Apply(ways);
BENCHMARK(BM_Exiftool)->Apply(ways);
BENCHMARK(BM_Exiv2)->Apply(ways);
