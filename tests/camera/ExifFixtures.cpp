/*
 * Builds small JPEGs and takes them apart again for the EXIF tests, independently of the library
 * under test. The segment functions walk from the start-of-image marker by each segment's
 * big-endian length, using be16, while le16 and le32 read Intel-order TIFF fields. The rest writes
 * files and runs exiftool as an outside judge of tags and positions.
 */
#include "tests/camera/ExifFixtures.h"

#include <QBuffer>
#include <QFile>
#include <QImage>
#include <QImageWriter>
#include <QPainter>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>

namespace exiftest {

// Pixels follow a fixed formula, so the picture has detail and is the same on each run: x 10, y 20
// gives red 40, green 100, blue 200.
QByteArray cameraJpeg(int width, int height, bool progressive)
{
    QImage image(width, height, QImage::Format_RGB32);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x)
            image.setPixel(x, y, qRgb(x * 4 % 256, y * 5 % 256, (x * y) % 256));
    }
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, "jpeg");
    writer.setProgressiveScanWrite(progressive);
    writer.write(image);
    return bytes;
}

// The length field counts its own two bytes but not the marker, hence the extra 2: a length of 16
// makes 18 bytes. mid() cuts the result short when the length runs past the end of the data.
QByteArray segmentAt(const QByteArray& jpeg, qint64 at)
{
    return jpeg.mid(at, 2 + be16(jpeg, at + 2));
}

qint64 findSegment(const QByteArray& jpeg, uint8_t marker)
{
    qint64 at = 2;
    // Four bytes must remain for the marker and the length to be read; a byte other than 0xFF
    // means the chain is broken and ends the search.
    while (at + 4 <= jpeg.size() && uint8_t(jpeg.at(at)) == 0xFF) {
        const uint8_t found = uint8_t(jpeg.at(at + 1));
        // Compared before the stop below, so that a search for start of scan (0xDA) itself
        // succeeds; imageData relies on this.
        if (found == marker)
            return at;
        if (found == 0xDA || found == 0xD9)
            return -1;
        at += 2 + be16(jpeg, at + 2);
    }
    return -1;
}

static bool isExif(const QByteArray& segment)
{
    // APP1 is shared with other payloads such as XMP, so the signature has to match too. The
    // explicit length 6 keeps the two zero bytes in the comparison.
    return uint8_t(segment.at(1)) == 0xE1 && segment.mid(4, 6) == QByteArray("Exif\0\0", 6);
}

QByteArray exifSegmentOf(const QByteArray& jpeg)
{
    qint64 at = 2;
    while (at + 4 <= jpeg.size() && uint8_t(jpeg.at(at + 1)) != 0xDA) {
        const QByteArray segment = segmentAt(jpeg, at);
        if (isExif(segment))
            return segment;
        at += segment.size();
    }
    return {};
}

int exifSegmentCount(const QByteArray& jpeg)
{
    int count = 0;
    qint64 at = 2;
    while (at + 4 <= jpeg.size() && uint8_t(jpeg.at(at + 1)) != 0xDA) {
        const QByteArray segment = segmentAt(jpeg, at);
        count += isExif(segment) ? 1 : 0;
        at += segment.size();
    }
    return count;
}

QByteArray imageData(const QByteArray& jpeg)
{
    const qint64 at = findSegment(jpeg, 0xDA);
    return at < 0 ? QByteArray() : jpeg.mid(at);
}

QByteArray commentSegment(const QByteArray& text)
{
    // The stored length includes its own two bytes: 5 bytes of text give length 7 and a 9-byte
    // segment. The 16-bit field limits the text to 65533 bytes.
    const int length = int(text.size()) + 2;
    return QByteArray("\xff\xfe", 2) + char(length >> 8) + char(length & 0xff) + text;
}

uint16_t be16(const QByteArray& bytes, qint64 at)
{
    // The casts to uint8_t keep bytes from 0x80 up from being sign-extended where char is signed.
    return uint16_t(uint8_t(bytes.at(at)) << 8 | uint8_t(bytes.at(at + 1)));
}

uint16_t le16(const QByteArray& bytes, qint64 at)
{
    return uint16_t(uint8_t(bytes.at(at + 1)) << 8 | uint8_t(bytes.at(at)));
}

uint32_t le32(const QByteArray& bytes, qint64 at)
{
    return uint32_t(le16(bytes, at + 2)) << 16 | le16(bytes, at);
}

std::wstring wide(const QString& path)
{
    return path.toStdWString();
}

bool writeFile(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

bool haveTool(const QString& program)
{
    return !QStandardPaths::findExecutable(program).isEmpty();
}

ToolRun runTool(const QString& program, const QStringList& arguments)
{
    ToolRun run;
    QProcess process;
    process.start(program, arguments);
    // The -1 lifts QProcess's default limit of 30 seconds. The early return keeps exitCode at -1,
    // the value a crashed tool gets as well.
    if (!process.waitForStarted() || !process.waitForFinished(-1))
        return run;
    run.exitCode = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
    run.out = QString::fromUtf8(process.readAllStandardOutput());
    run.err = QString::fromUtf8(process.readAllStandardError());
    return run;
}

QStringList tagsBesidesGps(const QString& path)
{
    // The first alternative drops lines by their group prefix, the second by tag name in any
    // group. If exiftool does not run, the list is empty, just as for a file with nothing but
    // skipped tags.
    static const QRegularExpression skipped(
        QStringLiteral("^\\[(GPS|System|File|ExifTool|Composite)\\]|"
                       "\\b(ThumbnailOffset|StripOffsets|PreviewImageStart)\\b"));
    QStringList kept;
    const ToolRun run = runTool(QStringLiteral("exiftool"), {"-a", "-G1", "-s", path});
    for (const QString& line : run.out.split(QLatin1Char('\n'), Qt::SkipEmptyParts)) {
        if (!skipped.match(line).hasMatch())
            kept << line;
    }
    return kept;
}

bool exiftoolPosition(const QString& path, double& latitude, double& longitude)
{
    const ToolRun run = runTool(QStringLiteral("exiftool"), {"-n", "-s3", "-Composite:GPSLatitude",
                                                             "-Composite:GPSLongitude", path});
    const QStringList values = run.out.split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    // A file without a position prints fewer than two lines; both outputs then keep their former
    // values.
    if (values.size() != 2)
        return false;
    bool okLatitude = false;
    bool okLongitude = false;
    latitude = values[0].trimmed().toDouble(&okLatitude);
    longitude = values[1].trimmed().toDouble(&okLongitude);
    return okLatitude && okLongitude;
}

} // namespace exiftest
