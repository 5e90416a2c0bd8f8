/*
 * Draws a name, position, altitude and time onto a photo and writes the position into its GPS
 * tags. Control starts in the WritingStavrin that takes the fix: the lines are built, a font size
 * is fitted to the photo's width, each line gets its place in m_texts, and the picture is loaded,
 * drawn on and replaced before the tags are written. The two halves keep their failure reasons
 * apart in m_stampFailure and m_gpsFailure. File name, outline colour and placed texts make up a
 * drawing job, which WriteToBuffer and LoadFromBuffer turn into bytes and back.
 */
#include "framework/mapview/QDrawTexts2Image.h"

#include "camera/exif/CExifLIB.h"
#include "framework/core/frameGlobal.h"
#include "gnss/CPGpsInfo.h"
#include "platform/SaveFile.h"

#include <QBuffer>
#include <QDataStream>
#include <QDateTime>
#include <QFileInfo>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QImage>
#include <QImageReader>
#include <QPainter>
#include <QtDebug>

#include <array>
#include <cerrno>
#include <cmath>
#include <memory>
#include <string>

// Written as the first field by WriteToBuffer. LoadFromBuffer compares with a literal 1, so a new
// number has to be changed in both places.
int QDrawTexts2Image::version = 1;

namespace {

// Measuring and drawing both take their font from here, so a width found while fitting also holds
// for the text drawn.
QFont fontOfSize(int pixelSize)
{
    QFont font = QGuiApplication::font();
    font.setPixelSize(pixelSize);
    return font;
}

// Drops the sign, so the caller has to put the hemisphere in front.
QString degreesText(double degrees)
{
    return QString::number(std::fabs(degrees), 'f', 7) + QObject::tr("DD2");
}

// Encodes first and writes the bytes through a temporary file: the photo is replaced only by a
// complete picture. why: the reason of a failure.
bool saveReplacing(const QImage& image, const QString& path, int quality, QString& why)
{
    QByteArray encoded;
    QBuffer buffer(&encoded);
    buffer.open(QIODevice::WriteOnly);
    // The buffer has no file name from which Qt could infer a format, so the photo's suffix
    // supplies it.
    const QByteArray format = QFileInfo(path).suffix().toLatin1();
    if (!image.save(&buffer, format.isEmpty() ? nullptr : format.constData(), quality)) {
        why = QObject::tr("it could not be encoded");
        return false;
    }
    return platform::saveWhole(path, encoded, &why);
}

} // namespace

bool QDrawTexts2Image::WritingStavrin(CPGpsInfo* fix, const QString& photoPath, const QString& name)
{
    const std::unique_ptr<CExifLIB, void (*)(CExifLIB*)> exif(CreateExifLib(), ReleaseExifLib);
    // Asks the reader for the size, which spares decoding the whole picture just to fit the text.
    const int width = QImageReader(photoPath).size().width();
    QStringList lines;
    createTexts(lines, fix, name);
    m_stampFailure.clear();
    m_gpsFailure.clear();
    // The stamp goes first because it replaces the whole file; tags written earlier would be
    // replaced with it. A failed stamp does not stop the tags from being tried.
    const bool stamped = WritingStavrin(width, kMargin, lines, photoPath);
    if (!stamped)
        qWarning().noquote() << "The position could not be written on the photo"
                             << photoPath + QLatin1Char(':') << m_stampFailure;
    // Cleared so that an error left by an earlier call is not reported as the reason here.
    errno = 0;
    const std::wstring widePath = photoPath.toStdWString();
    // Longitude is passed before latitude.
    if (!exif || !exif->WriteGPSInfo(widePath.c_str(), static_cast<float>(fix->dLon),
                                     static_cast<float>(fix->dLat))) {
        // A missing library object counts as out of memory. An errno still 0 means the call failed
        // without a system error, and the text then blames the EXIF data.
        const int error = exif ? errno : ENOMEM;
        m_gpsFailure =
            error != 0 ? qt_error_string(error) : QObject::tr("its EXIF data is not readable");
        qWarning().noquote() << "The GPS tags could not be written into the photo"
                             << photoPath + QLatin1Char(':') << m_gpsFailure;
    }
    return stamped && m_gpsFailure.isEmpty();
}

bool QDrawTexts2Image::WritingStavrin(int imageWidth, int margin, QStringList& lines,
                                      const QString& photoPath)
{
    int pixelSize = kStartPixelSize;
    int x = 0;
    calcFitFontSizeAndPosToWrite(imageWidth, lines, pixelSize, x);
    calcStringsPosToWrite(lines, pixelSize, x, margin);
    m_fileName = photoPath;
    m_outlineColour = QColor(0, 0, 0, 255);
    return WriteText2File();
}

void QDrawTexts2Image::createTexts(QStringList& lines, const CPGpsInfo* fix,
                                   const QString& name) const
{
    lines.append(QObject::tr("Name: ") + name);
    // A latitude of -33.5 gives the South word and 33.5000000. Exactly 0 falls to South and West.
    lines.append(
        (fix->dLat > 0 ? QObject::tr("North: ") : QObject::tr("South: ")) + degreesText(fix->dLat) +
        (fix->dLon > 0 ? QObject::tr("East: ") : QObject::tr("West: ")) + degreesText(fix->dLon));
    // The sign stays: a height below the sea must not read as one above it.
    lines.append(QObject::tr("Alt: ") + QString::number(fix->dAltitude, 'f', 1));
    const std::tm& utc = fix->tmUtc;
    // std::tm counts years from 1900 and months from 0, while QDate takes the full year and months
    // from 1. The time is read as UTC and shown in the device's zone.
    const QDateTime time(QDate(utc.tm_year + 1900, utc.tm_mon + 1, utc.tm_mday),
                         QTime(utc.tm_hour, utc.tm_min, utc.tm_sec, 0), Qt::UTC);
    lines.append(QObject::tr("time:") +
                 time.toLocalTime().toString(QStringLiteral("yyyy-MM-dd hh-mm-ss")));
}

// Looks for the widest line at the starting size, then shrinks the font until that line fits; the
// other lines are not measured again. The results come back through pixelSize and x.
void QDrawTexts2Image::calcFitFontSizeAndPosToWrite(int imageWidth, QStringList& lines,
                                                    int& pixelSize, int& x) const
{
    int widest = 0;
    int widestWidth = -1;
    const QFontMetrics start(fontOfSize(pixelSize));
    for (int i = 0; i < lines.size(); ++i) {
        const int width = start.horizontalAdvance(lines[i]);
        if (width > widestWidth) {
            widestWidth = width;
            widest = i;
        }
    }
    while (widestWidth > imageWidth) {
        // With a larger start, 5 pixels is the smallest size tried. If the line is still too wide
        // there, the text starts near the left edge and may run past the right one.
        if (pixelSize <= 5) {
            x = static_cast<int>(10 * frameGlobal::GetResizeX());
            return;
        }
        --pixelSize;
        widestWidth = QFontMetrics(fontOfSize(pixelSize)).horizontalAdvance(lines.value(widest));
    }
    // The widest line ends at the right edge and the others start at the same x: an image 1000
    // wide and a line of 300 give x = 700.
    x = imageWidth - widestWidth;
}

void QDrawTexts2Image::calcStringsPosToWrite(QStringList& lines, int pixelSize, int x, int margin)
{
    // The y value is a baseline, so pixelSize is added to keep the first line below the margin.
    // With margin 10, size 20 and a gap of 4 the baselines would be 30, 54 and 78.
    for (int i = 0; i < lines.size(); ++i)
        m_texts.append({QPoint(x, margin + pixelSize + i * (pixelSize + kLineGap)),
                        fontOfSize(pixelSize), lines[i], QColor(255, 255, 255, 255)});
}

bool QDrawTexts2Image::WriteText2File()
{
    qDebug("WriteText2File...");
    QImage image;
    // A photo that cannot be decoded ends the work here, before anything is written to its path.
    if (!image.load(m_fileName)) {
        m_stampFailure = QObject::tr("the photo cannot be read or decoded");
        return false;
    }
    qDebug("img.load(filename))...");
    WriteText(image);
    const bool saved = saveReplacing(image, m_fileName, kJpegQuality, m_stampFailure);
    qDebug("img.save(filename))...");
    return saved;
}

void QDrawTexts2Image::WriteText(QImage& image) const
{
    qDebug("WriteText...");
    // The eight neighbours of the text's position: drawing at each of them gives an outline one
    // pixel wide, readable on light and dark ground.
    static constexpr std::array<QPoint, 8> kOutline{QPoint(-1, -1), QPoint(-1, 0), QPoint(0, -1),
                                                    QPoint(1, 0),   QPoint(1, -1), QPoint(0, 1),
                                                    QPoint(1, 1),   QPoint(-1, 1)};
    QPainter painter(&image);
    for (const TextInfo& text : m_texts) {
        painter.setFont(text.font);
        painter.setPen(m_outlineColour);
        for (const QPoint& offset : kOutline)
            painter.drawText(text.position + offset, text.text);
        // The fill comes last, otherwise the outline copies would cover it.
        painter.setPen(text.colour);
        painter.drawText(text.position, text.text);
    }
}

// Qt data stream, default version: version (int32), file name, outline colour, count (uint32),
// then per text: position, font, text, colour.
bool QDrawTexts2Image::WriteToBuffer(QByteArray& buffer) const
{
    // The default stream version depends on the Qt in use, so writer and reader should run on the
    // same one.
    QDataStream out(&buffer, QIODevice::WriteOnly);
    out << static_cast<qint32>(version) << m_fileName << m_outlineColour
        << static_cast<quint32>(m_texts.size());
    for (const TextInfo& text : m_texts)
        out << text.position << text.font << text.text << text.colour;
    return true;
}

bool QDrawTexts2Image::LoadFromBuffer(const QByteArray& buffer)
{
    QDataStream in(buffer);
    qint32 readVersion = 0;
    in >> readVersion;
    if (readVersion != 1)
        return false;
    // Everything is read into locals first, so a refused buffer leaves the current job as it was.
    QString fileName;
    QColor outline;
    quint32 count = 0;
    in >> fileName >> outline >> count;
    QVector<TextInfo> texts;
    // Each text takes well over one byte, so the bytes left bound the count.
    for (quint32 i = 0; i < count && in.status() == QDataStream::Ok && !in.atEnd(); ++i) {
        TextInfo text;
        in >> text.position >> text.font >> text.text >> text.colour;
        texts.append(text);
    }
    // A count of 1000 with bytes for only 3 texts ends the loop early, and 3 against 1000 is
    // refused. Bytes after the last text are not looked at.
    if (in.status() != QDataStream::Ok || static_cast<quint32>(texts.size()) != count)
        return false;
    m_fileName = fileName;
    m_outlineColour = outline;
    m_texts = texts;
    qDebug() << "pic file name is " << m_fileName;
    return true;
}
