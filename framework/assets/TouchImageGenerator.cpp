// Draws the touch dialogs' pictures (folder and file symbols) into a folder. Shapes only.
// Usage: TouchImageGenerator <output folder>

#include <QColor>
#include <QDir>
#include <QImage>
#include <QPainter>
#include <QPainterPath>

#include <cstdio>

namespace {

constexpr int kSize = 24;

bool save(const QImage& image, const QDir& folder, const char* name)
{
    return image.save(folder.filePath(QString::fromLatin1(name)), "PNG");
}

QImage folder(const QColor& body, bool open)
{
    QImage image(kSize, kSize, QImage::Format_ARGB32);
    image.fill(Qt::transparent);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(body.darker(160), 1));
    p.setBrush(body.darker(115));
    // The .5 coordinates put a 1 px line on the middle of a pixel row or column, so smoothed
    // straight edges stay sharp instead of spreading over two.
    p.drawRect(QRectF(2.5, 5.5, 8, 4));
    p.drawRect(QRectF(2.5, 7.5, 19, 13));
    // The back keeps the darker shade; an open folder gets a slanted front in the plain body
    // colour, which must be drawn last to lie over it.
    if (open) {
        QPainterPath flap;
        flap.moveTo(5.5, 11.5);
        flap.lineTo(22.5, 11.5);
        flap.lineTo(20.5, 20.5);
        flap.lineTo(2.5, 20.5);
        flap.closeSubpath();
        p.setBrush(body);
        p.drawPath(flap);
    }
    return image;
}

QImage file()
{
    QImage image(kSize, kSize, QImage::Format_ARGB32);
    image.fill(Qt::transparent);
    QPainter p(&image);
    p.setPen(QPen(QColor(80, 80, 80), 1));
    p.setBrush(Qt::white);
    QPainterPath sheet;
    sheet.moveTo(5.5, 2.5);
    sheet.lineTo(14.5, 2.5);
    sheet.lineTo(19.5, 7.5);
    sheet.lineTo(19.5, 21.5);
    sheet.lineTo(5.5, 21.5);
    sheet.closeSubpath();
    p.drawPath(sheet);
    // Three text lines at y 10, 13 and 16; the next step, 19, ends the loop.
    for (int y = 10; y <= 18; y += 3)
        p.drawLine(8, y, 17, y);
    return image;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: TouchImageGenerator <output folder>\n");
        return 2;
    }
    QDir out(QString::fromLocal8Bit(argv[1]));
    // cd moves out into the images folder, so the names below are saved there.
    if (!out.mkpath(QStringLiteral("images")) || !out.cd(QStringLiteral("images")))
        return 1;
    // The first failed save stops the rest, and the exit code is then 1.
    const bool ok = save(folder(QColor(244, 200, 80), false), out, "folder1.png") &&
                    save(folder(QColor(244, 200, 80), true), out, "folder2.png") &&
                    save(file(), out, "file1.png");
    return ok ? 0 : 1;
}
