// Draws the framework's pictures into a folder and writes the resource list that rcc packs.
// Shapes only (no text), so no fonts and no display are needed at build time.
// Usage: ImageGenerator <output folder>

#include <QColor>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QPainter>
#include <QPainterPath>
#include <QTextStream>

#include <cstdio>
#include <functional>
#include <vector>

namespace {

// Sizes fit the cells of the 240 x 320 title bar (20 px high; items 20 and 30 px wide).
constexpr int kIconHeight = 16;
constexpr int kSignalWidth = 24;
constexpr int kBatteryWidth = 26;
constexpr int kRecorderWidth = 16;

const QColor kGrey(0x80, 0x80, 0x80);
const QColor kAmber(244, 177, 28);
const QColor kGreen(0x30, 0xc0, 0x40);
const QColor kRed(0xe0, 0x30, 0x30);

// One row of the title bar table: writePicture makes a transparent image of this width and the
// shared height, and hands draw a painter on it.
struct Picture
{
    // Serves both as the file name, to which .png is added, and as the entry in the resource list,
    // so the two cannot differ.
    const char* name;
    int width;
    std::function<void(QPainter&)> draw;
};

// Four rising bars; the first `filled` bars in colour, the rest as grey outlines.
void drawBars(QPainter& p, int filled, const QColor& colour)
{
    for (int i = 0; i < 4; ++i) {
        // Heights run 4, 7, 10, 13 and tops 11, 8, 5, 2, so the bars share one base line a pixel
        // above the lower edge.
        const int h = 4 + 3 * i;
        const QRect bar(2 + 5 * i, kIconHeight - 1 - h, 4, h);
        if (i < filled)
            p.fillRect(bar, colour);
        else {
            p.setPen(kGrey);
            // A one-pixel pen draws a rectangle one pixel wider and higher than its size; taking
            // one off each makes the outline cover the same pixels as a filled bar.
            p.drawRect(bar.adjusted(0, 0, -1, -1));
        }
    }
}

void drawClosed(QPainter& p)
{
    // The empty bars go first, since the red cross has to lie over them.
    drawBars(p, 0, kGrey);
    p.setPen(QPen(kRed, 2));
    p.drawLine(3, 3, kSignalWidth - 4, kIconHeight - 3);
    p.drawLine(3, kIconHeight - 3, kSignalWidth - 4, 3);
}

// Level runs from 0 to 3 and draws level + 1 blocks, so level 0 still shows one, in red. At level
// 3 the last block covers x 15 to 17; a further one would run into the outline's right edge at x =
// 21.
void drawBattery(QPainter& p, int level)
{
    p.setPen(QPen(Qt::white, 1));
    p.drawRect(1, 3, kBatteryWidth - 6, kIconHeight - 7);
    p.fillRect(kBatteryWidth - 4, 6, 2, kIconHeight - 12, Qt::white);
    const QColor fill = level == 0 ? kRed : kGreen;
    for (int i = 0; i <= level; ++i)
        p.fillRect(3 + 4 * i, 5, 3, kIconHeight - 10, fill);
}

void drawPlug(QPainter& p)
{
    QPainterPath bolt;
    bolt.moveTo(14, 1);
    bolt.lineTo(7, 9);
    bolt.lineTo(12, 9);
    bolt.lineTo(10, 15);
    bolt.lineTo(18, 6);
    bolt.lineTo(13, 6);
    bolt.closeSubpath();
    p.setRenderHint(QPainter::Antialiasing);
    p.fillPath(bolt, kAmber);
}

void drawRecorder(QPainter& p, const QColor& colour, bool filled, bool pressed)
{
    p.setRenderHint(QPainter::Antialiasing);
    const QRectF disc(2, 2, kRecorderWidth - 4, kIconHeight - 4);
    const QColor shade = pressed ? colour.darker(160) : colour;
    // The 2 px pen reaches one pixel beyond the disc, which spans 2 to 14, so the ring stays
    // within the 16 px image.
    p.setPen(QPen(shade, 2));
    p.setBrush(filled ? QBrush(shade) : QBrush(Qt::NoBrush));
    p.drawEllipse(disc);
}

std::vector<Picture> titleBarPictures()
{
    // A row added here gets both its file and its list entry, since main walks this table for
    // both.
    return {
        {"signalClosed", kSignalWidth, drawClosed},
        {"signalNULL", kSignalWidth, [](QPainter& p) { drawBars(p, 0, kGrey); }},
        {"signalNULL1", kSignalWidth, [](QPainter& p) { drawBars(p, 1, kGrey); }},
        {"signalNULL2", kSignalWidth, [](QPainter& p) { drawBars(p, 2, kGrey); }},
        {"signalNULL3", kSignalWidth, [](QPainter& p) { drawBars(p, 3, kGrey); }},
        {"signal2D", kSignalWidth, [](QPainter& p) { drawBars(p, 3, kAmber); }},
        {"signal3D", kSignalWidth, [](QPainter& p) { drawBars(p, 4, kGreen); }},
        {"battery0", kBatteryWidth, [](QPainter& p) { drawBattery(p, 0); }},
        {"battery1", kBatteryWidth, [](QPainter& p) { drawBattery(p, 1); }},
        {"battery2", kBatteryWidth, [](QPainter& p) { drawBattery(p, 2); }},
        {"battery3", kBatteryWidth, [](QPainter& p) { drawBattery(p, 3); }},
        {"usbpower", kBatteryWidth, drawPlug},
        {"vennork0u", kRecorderWidth, [](QPainter& p) { drawRecorder(p, kGreen, false, false); }},
        {"vennork0d", kRecorderWidth, [](QPainter& p) { drawRecorder(p, kGreen, false, true); }},
        {"vennork1u", kRecorderWidth, [](QPainter& p) { drawRecorder(p, kRed, true, false); }},
        {"vennork1d", kRecorderWidth, [](QPainter& p) { drawRecorder(p, kRed, true, true); }},
        {"vennork2", kRecorderWidth, [](QPainter& p) { drawRecorder(p, kGrey, false, false); }},
    };
}

bool writePicture(const QDir& folder, const Picture& picture)
{
    QImage image(picture.width, kIconHeight, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    {
        // The inner block ends the painter before the image is saved.
        QPainter painter(&image);
        picture.draw(painter);
    }
    return image.save(folder.filePath(QString::fromLatin1(picture.name) + ".png"), "PNG");
}

// The map's position symbol: an arrow pointing north (the view turns it by the course), 24 px.
bool writeMovingSymbol(const QDir& folder)
{
    QImage image(24, 24, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    {
        QPainter painter(&image);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(QPen(Qt::white, 2));
        painter.setBrush(QColor(220, 30, 30));
        // The outline is symmetrical about x = 12, the middle of the image, so turning the image
        // about its centre keeps the arrow's axis there; the point (12, 17) notches the tail.
        painter.drawPolygon(QPolygonF({{12, 1}, {21, 22}, {12, 17}, {3, 22}}));
    }
    return image.save(folder.filePath(QStringLiteral("moving.png")), "PNG");
}

} // namespace

// Exit code 2 means a wrong call, 1 a folder, list file or picture that could not be created.
int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s <output folder>\n", argv[0]);
        return 2;
    }
    const QDir out(QFile::decodeName(argv[1]));
    const QString titleBarFolder = out.filePath(QStringLiteral("images/titlebar"));
    // mkpath also makes the output folder itself, which the list file opened next needs.
    if (!QDir().mkpath(titleBarFolder))
        return 1;
    QFile qrc(out.filePath(QStringLiteral("kelvane_images.qrc")));
    if (!qrc.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return 1;
    // Declared after the file, so it is destroyed first and its buffer is written out while the
    // file is still open.
    QTextStream list(&qrc);
    list << "<!DOCTYPE RCC>\n<RCC version=\"1.0\">\n<qresource prefix=\"/\">\n";
    for (const Picture& picture : titleBarPictures()) {
        if (!writePicture(QDir(titleBarFolder), picture)) {
            std::fprintf(stderr, "cannot write %s\n", picture.name);
            return 1;
        }
        // rcc looks these paths up from the folder of the list file, so they are relative to the
        // output folder; with the prefix / the same text becomes the resource path.
        list << "    <file>images/titlebar/" << picture.name << ".png</file>\n";
    }
    const QString mapFolder = out.filePath(QStringLiteral("images/map"));
    if (!QDir().mkpath(mapFolder) || !writeMovingSymbol(QDir(mapFolder)))
        return 1;
    list << "    <file>images/map/moving.png</file>\n";
    list << "</qresource>\n</RCC>\n";
    return 0;
}
