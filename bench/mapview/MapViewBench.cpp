// GPX waypoint import beside gpsbabel, and the photo stamp beside a plain QImage load and save.
#include "framework/core/frameGlobal.h"
#include "framework/mapview/QDrawTexts2Image.h"
#include "gnss/CPGpsInfo.h"

#include <QFile>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

namespace {

// The import benchmark checks its result against this count, and both import benchmarks use it to
// report items per second.
constexpr int kWayPoints = 10000;

// Created on first use and removed with its contents when the program exits. The GPX file and the
// photos share it.
QTemporaryDir& workDir()
{
    static QTemporaryDir dir;
    return dir;
}

// 10 000 waypoints with the children a receiver writes.
QString gpxFile()
{
    // Written once, on the first call, so both import benchmarks read the same file.
    static const QString path = [] {
        const QString file = workDir().filePath(QStringLiteral("waypoints.gpx"));
        QByteArray text = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
                          "<gpx version=\"1.1\" creator=\"bench\" xmlns=\"http://www.topografix.com/GPX/1/1\">\n";
        for (int i = 0; i < kWayPoints; ++i) {
            // Lays the points out in columns of 1000, so no two coincide: i = 1234 gives latitude
            // 39.5 + 234 * 0.000731 = 39.671054 and longitude 116.2 + 1 * 0.00917 = 116.20917.
            const double lat = 39.5 + (i % 1000) * 0.000731;
            const double lon = 116.2 + (i / 1000) * 0.00917;
            text += "<wpt lat=\"" + QByteArray::number(lat, 'f', 7) + "\" lon=\"" + QByteArray::number(lon, 'f', 7)
                    + "\"><ele>" + QByteArray::number(40 + i % 97) + ".5</ele><time>2013-05-04T05:08:09Z</time><name>WP"
                    + QByteArray::number(i) + "</name><desc>Survey point " + QByteArray::number(i)
                    + "</desc><sym>Flag</sym><sat>9</sat><hdop>1.2</hdop></wpt>\n";
        }
        text += "</gpx>\n";
        QFile out(file);
        if (out.open(QIODevice::WriteOnly))
            out.write(text);
        return file;
    }();
    return path;
}

void BM_ImportGpx10k(benchmark::State& state)
{
    const QString path = gpxFile();
    for (auto _ : state) {
        QList<void*> points;
        FILETYPE encoding = FILETYPE_LOCAL8BIT;
        // A short list counts as a failure too, so a partial import cannot pass for a fast one.
        if (!frameGlobal::ImportWayPointFromGpx(path, &points, &encoding) || points.size() != kWayPoints) {
            state.SkipWithError("import failed");
            return;
        }
        // The list holds untyped pointers that the caller has to free. The cast gives delete the
        // real type, and the cost of freeing is part of the timed iteration.
        for (void* point : points)
            delete static_cast<StGpxWayPoint*>(point);
    }
    state.SetItemsProcessed(state.iterations() * kWayPoints);
}

void BM_GpsbabelUnicsv10k(benchmark::State& state)
{
    const QString gpsbabel = QStandardPaths::findExecutable(QStringLiteral("gpsbabel"));
    if (gpsbabel.isEmpty()) {
        state.SkipWithError("gpsbabel not installed");
        return;
    }
    const QString path = gpxFile();
    for (auto _ : state) {
        // A new process per iteration, so the time includes program start and writing the CSV as
        // well as parsing. The output goes to the null device to keep the disk and a pipe out of
        // it.
        QProcess process;
        process.setStandardOutputFile(QProcess::nullDevice());
        process.start(gpsbabel, {"-w", "-i", "gpx", "-f", path, "-o", "unicsv", "-F", "-"});
        // The wait also returns false when the program fails to start or runs past 120 seconds.
        if (!process.waitForFinished(120000) || process.exitCode() != 0) {
            state.SkipWithError("gpsbabel failed");
            return;
        }
    }
    state.SetItemsProcessed(state.iterations() * kWayPoints);
}

// A 5-megapixel JPEG (2592 x 1944) with gradients and edges, so that encoding does real work.
QByteArray photoBytes()
{
    static const QByteArray bytes = [] {
        QImage image(2592, 1944, QImage::Format_RGB32);
        for (int y = 0; y < image.height(); ++y) {
            // Format_RGB32 stores 32 bits per pixel, so a scan line can be written as an array of
            // QRgb.
            auto* line = reinterpret_cast<QRgb*>(image.scanLine(y));
            for (int x = 0; x < image.width(); ++x)
                line[x] = qRgb((x * 255) / image.width(), (y * 255) / image.height(), ((x ^ y) & 0x3F) * 3);
        }
        const QString path = workDir().filePath(QStringLiteral("source.jpg"));
        // The image goes through a file to get its JPEG bytes, which are then kept in memory. If
        // the file cannot be opened the array is empty, and loading the photo later fails.
        image.save(path, "JPG", 90);
        QFile file(path);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }();
    return bytes;
}

// Puts the original bytes back under the same name. BM_PlainLoadSave5MP saves over its input, so
// without this each pass would start from the previous pass's re-encoded picture.
QString freshPhoto()
{
    const QString path = workDir().filePath(QStringLiteral("photo.jpg"));
    QFile file(path);
    if (file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        file.write(photoBytes());
    return path;
}

void BM_Stamp5MP(benchmark::State& state)
{
    // A fixed position and date for the stamp. tm_year counts from 1900 and tm_mon from 0, so 113,
    // 4 and 4 mean 4 May 2013.
    CPGpsInfo fix;
    fix.nFixMode = 3;
    fix.dLat = 39.9075;
    fix.dLon = 116.3972;
    fix.dAltitude = 43.2;
    fix.tmUtc.tm_year = 113;
    fix.tmUtc.tm_mon = 4;
    fix.tmUtc.tm_mday = 4;
    for (auto _ : state) {
        // Restoring the photo is kept out of the timing; the clock runs again before the stamping
        // object is built.
        state.PauseTiming();
        const QString path = freshPhoto();
        state.ResumeTiming();
        QDrawTexts2Image stamp;
        if (!stamp.WritingStavrin(&fix, path, QStringLiteral("Boundary stone 17"))) {
            state.SkipWithError("stamp failed");
            return;
        }
    }
}

void BM_PlainLoadSave5MP(benchmark::State& state)
{
    for (auto _ : state) {
        state.PauseTiming();
        const QString path = freshPhoto();
        state.ResumeTiming();
        QImage image;
        // Decodes and encodes the same picture without drawing on it, the baseline to hold
        // BM_Stamp5MP against.
        if (!image.load(path) || !image.save(path, "JPG", 75)) {
            state.SkipWithError("load or save failed");
            return;
        }
    }
}

// Wall-clock time is needed for the comparison: gpsbabel works in a child process, whose CPU time
// does not show up in this process's own.
BENCHMARK(BM_ImportGpx10k)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_GpsbabelUnicsv10k)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_Stamp5MP)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_PlainLoadSave5MP)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    // A font configuration already set by the caller wins. The fallback is put in place before the
    // application object exists, so that it is there when fonts are first looked up.
    if (qEnvironmentVariableIsEmpty("FONTCONFIG_FILE"))
        qputenv("FONTCONFIG_FILE", SONDRIX_SOURCE_DIR "/framework/assets/fonts.conf");
    QGuiApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
