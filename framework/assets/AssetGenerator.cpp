// Draws every picture of the manifest and copies every style sheet, at one scale, into a folder,
// and writes the two resource lists that rcc packs (images.qrc, styles.qrc).
// Usage: AssetGenerator <manifest> <style folder> <output folder> <factor>
// Pictures are drawn in the 240 x 320 design's units and scaled by the factor, so a design
// position doubles exactly in the Q426 set. Captions need fonts: run it with the repository's
// fontconfig file and the offscreen platform.

#include <QColor>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QPainterPath>
#include <QRegularExpression>
#include <QTextStream>

#include <cstdio>
#include <functional>
#include <map>

namespace {

const QColor kGrey(0x80, 0x80, 0x80);
const QColor kAmber(244, 177, 28);
const QColor kGreen(0x30, 0xc0, 0x40);
const QColor kRed(0xe0, 0x30, 0x30);
const QColor kButtonFace(0x3a, 0x3a, 0x3a);

// One manifest line as readManifest() parsed it.
struct Entry
{
    QString path; // resource path without ":/" or ":"
    QSize size;   // design size; empty for style sheets
    // Selects the branch in drawPicture(), or writeStyle() when it is "style".
    QString kind;
    // The words after the kind, read by position through arg() and pressed().
    QStringList args;
    QString caption; // text after " | "
    // Counted from 1 and kept for the messages of fail().
    int line = 0;
};

// Ends the program with status 1, so code after a failed check can rely on the checked value.
// Files written before the failure stay in the output folder.
[[noreturn]] void fail(const QString& message)
{
    std::fprintf(stderr, "AssetGenerator: %s\n", qPrintable(message));
    std::exit(1);
}

// The table wins over Qt's own colour names, so "red" gives kRed and not pure red. Any other word
// goes to QColor::fromString, which takes forms such as #1c5a8e.
QColor colourFrom(const QString& name, const Entry& entry)
{
    static const std::map<QString, QColor> named = {
        {"amber", kAmber},   {"black", Qt::black}, {"blue", QColor(0x1c, 0x5a, 0x8e)},
        {"green", kGreen},   {"grey", kGrey},      {"red", kRed},
        {"white", Qt::white}};
    const auto found = named.find(name);
    if (found != named.end())
        return found->second;
    const QColor colour = QColor::fromString(name);
    if (!colour.isValid())
        fail(QStringLiteral("line %1: unknown colour %2").arg(entry.line).arg(name));
    return colour;
}

// Glyphs are drawn in a 24 x 24 box, in the pen and brush colour set by the caller.
using Glyph = std::function<void(QPainter&)>;

// The arrow is laid out around the origin pointing up, then turned about the box centre (12, 12):
// angle 0 points up, 180 down.
void arrowHead(QPainter& p, double angle)
{
    p.save();
    p.translate(12, 12);
    p.rotate(angle);
    p.drawPolygon(QPolygonF({{0, -9}, {8, 1}, {3, 1}, {3, 9}, {-3, 9}, {-3, 1}, {-8, 1}}));
    p.restore();
}

// Built once, on the first call, and keyed by the glyph words of the manifest. A glyph may change
// the pen, brush or transform freely, because drawGlyph() restores the painter afterwards. Glyphs
// meant as outlines have to drop the brush themselves, since it arrives filled.
const std::map<QString, Glyph>& glyphs()
{
    static const std::map<QString, Glyph> table = {
        {"adjust",
         [](QPainter& p) {
             // The lines have the disc's colour, so what shows of them is the ends outside it,
             // from 1 to 4 and from 20 to 23.
             p.drawEllipse(QPointF(12, 12), 8, 8);
             p.drawLine(12, 1, 12, 23);
             p.drawLine(1, 12, 23, 12);
         }},
        {"area",
         [](QPainter& p) {
             p.drawPolygon(QPolygonF({{3, 20}, {6, 4}, {20, 7}, {21, 19}}));
         }},
        {"back",
         [](QPainter& p) {
             p.drawPolygon(
                 QPolygonF({{2, 12}, {11, 4}, {11, 9}, {21, 9}, {21, 15}, {11, 15}, {11, 20}}));
         }},
        {"barometer",
         [](QPainter& p) {
             p.setBrush(Qt::NoBrush);
             p.drawEllipse(QPointF(12, 12), 10, 10);
             p.drawLine(QPointF(12, 12), QPointF(18, 6));
         }},
        {"camera",
         [](QPainter& p) {
             p.drawRoundedRect(QRectF(2, 7, 20, 14), 2, 2);
             p.drawRect(QRectF(8, 4, 8, 4));
             p.setBrush(Qt::NoBrush);
             // The body is already filled with the caller's colour, so the lens needs a different
             // pen to be visible.
             p.setPen(QPen(Qt::black, 2));
             p.drawEllipse(QPointF(12, 14), 4, 4);
         }},
        {"dots",
         [](QPainter& p) {
             for (int i = 0; i < 3; ++i)
                 p.drawEllipse(QPointF(5 + 7 * i, 12), 2, 2);
         }},
        {"file",
         [](QPainter& p) {
             p.setBrush(Qt::NoBrush);
             p.drawPolygon(QPolygonF({{5, 2}, {15, 2}, {20, 7}, {20, 22}, {5, 22}}));
         }},
        {"flag",
         [](QPainter& p) {
             p.drawLine(5, 2, 5, 23);
             p.drawPolygon(QPolygonF({{5, 2}, {20, 7}, {5, 12}}));
         }},
        {"folder",
         [](QPainter& p) {
             p.drawPolygon(QPolygonF({{2, 5}, {9, 5}, {11, 8}, {22, 8}, {22, 20}, {2, 20}}));
         }},
        {"group",
         [](QPainter& p) {
             p.setBrush(Qt::NoBrush);
             p.drawRect(QRectF(2, 2, 20, 20));
             p.drawLine(6, 8, 18, 8);
             p.drawLine(6, 12, 18, 12);
             p.drawLine(6, 16, 18, 16);
         }},
        {"hcal",
         [](QPainter& p) {
             p.setBrush(Qt::NoBrush);
             p.drawEllipse(QRectF(2, 8, 20, 8));
             p.drawLine(12, 4, 12, 20);
         }},
        {"info",
         [](QPainter& p) {
             p.setBrush(Qt::NoBrush);
             p.drawEllipse(QPointF(12, 12), 10, 10);
             p.drawLine(12, 10, 12, 18);
             // The round cap of drawGlyph()'s pen turns this single point into the dot of the "i".
             p.drawPoint(12, 6);
         }},
        {"layers",
         [](QPainter& p) {
             p.drawPolygon(QPolygonF({{12, 3}, {22, 8}, {12, 13}, {2, 8}}));
             p.setBrush(Qt::NoBrush);
             p.drawPolyline(QPolygonF({{2, 13}, {12, 18}, {22, 13}}));
         }},
        {"list",
         [](QPainter& p) {
             // Four rows, 5 units apart: the squares start at y 3, 8, 13 and 18, each with its
             // line one unit below the square's top.
             for (int i = 0; i < 4; ++i) {
                 p.drawRect(QRectF(2, 3 + 5 * i, 3, 3));
                 p.drawLine(8, 4 + 5 * i, 22, 4 + 5 * i);
             }
         }},
        {"menu",
         [](QPainter& p) {
             for (int i = 0; i < 3; ++i)
                 p.drawRect(QRectF(3, 5 + 6 * i, 18, 2));
         }},
        {"minus", [](QPainter& p) { p.drawRect(QRectF(3, 10, 18, 4)); }},
        {"numbers",
         [](QPainter& p) {
             p.setBrush(Qt::NoBrush);
             p.drawRect(QRectF(2, 5, 20, 14));
             p.drawLine(8, 8, 8, 16);
             p.drawPolyline(QPolygonF({{12, 8}, {17, 8}, {12, 16}, {17, 16}}));
         }},
        {"picture",
         [](QPainter& p) {
             p.setBrush(Qt::NoBrush);
             p.drawRect(QRectF(2, 4, 20, 16));
             // The frame needed an empty brush; the fill colour is taken back from the pen, which
             // drawGlyph() sets to the same colour.
             p.setBrush(p.pen().color());
             p.drawPolygon(QPolygonF({{4, 18}, {10, 10}, {14, 15}, {17, 12}, {20, 18}}));
         }},
        {"play",
         [](QPainter& p) {
             p.drawPolygon(QPolygonF({{6, 3}, {20, 12}, {6, 21}}));
         }},
        {"plus",
         [](QPainter& p) {
             p.drawRect(QRectF(3, 10, 18, 4));
             p.drawRect(QRectF(10, 3, 4, 18));
         }},
        {"ring",
         [](QPainter& p) {
             p.setBrush(Qt::NoBrush);
             p.drawEllipse(QPointF(12, 12), 10, 10);
         }},
        {"stop", [](QPainter& p) { p.drawRect(QRectF(5, 5, 14, 14)); }},
        {"text",
         [](QPainter& p) {
             p.drawRect(QRectF(4, 3, 16, 3));
             p.drawRect(QRectF(10, 3, 4, 18));
         }},
        {"vcal",
         [](QPainter& p) {
             p.setBrush(Qt::NoBrush);
             p.drawEllipse(QRectF(8, 2, 8, 20));
             p.drawLine(4, 12, 20, 12);
         }},
        {"collect",
         [](QPainter& p) {
             p.drawEllipse(QPointF(12, 9), 6, 6);
             p.drawPolygon(QPolygonF({{6, 11}, {18, 11}, {12, 23}}));
         }},
        {"compass",
         [](QPainter& p) {
             p.drawPolygon(QPolygonF({{12, 1}, {16, 12}, {12, 23}, {8, 12}}));
         }},
        {"down", [](QPainter& p) { arrowHead(p, 180); }},
        {"exit",
         [](QPainter& p) {
             p.setBrush(Qt::NoBrush);
             // Qt counts arcs in sixteenths of a degree, anticlockwise from three o'clock.
             // Starting at 120 and sweeping 300 degrees ends at 60, which leaves a gap at the top
             // for the vertical stroke.
             p.drawArc(QRectF(3, 4, 18, 18), 120 * 16, 300 * 16);
             p.drawLine(12, 1, 12, 12);
         }},
        {"layout",
         [](QPainter& p) {
             p.setBrush(Qt::NoBrush);
             p.drawEllipse(QPointF(12, 12), 9, 9);
             p.drawEllipse(QPointF(12, 12), 3, 3);
         }},
        {"line",
         [](QPainter& p) {
             p.drawPolyline(QPolygonF({{2, 20}, {9, 6}, {15, 16}, {22, 3}}));
         }},
        {"map",
         [](QPainter& p) {
             p.drawPolygon(QPolygonF(
                 {{2, 5}, {8, 3}, {16, 6}, {22, 4}, {22, 19}, {16, 21}, {8, 18}, {2, 20}}));
         }},
        {"north",
         [](QPainter& p) {
             p.drawPolygon(QPolygonF({{12, 1}, {19, 22}, {12, 17}, {5, 22}}));
         }},
        {"point", [](QPainter& p) { p.drawEllipse(QPointF(12, 12), 6, 6); }},
        {"satellite",
         [](QPainter& p) {
             p.drawRect(QRectF(9, 9, 6, 6));
             p.drawRect(QRectF(1, 10, 6, 4));
             p.drawRect(QRectF(17, 10, 6, 4));
         }},
        {"setting",
         [](QPainter& p) {
             // Four bars through the centre, turned by 0, 45, 90 and 135 degrees, give eight
             // teeth. They reach 11 units out, and the disc of radius 7 covers their crossing.
             for (int i = 0; i < 4; ++i) {
                 p.save();
                 p.translate(12, 12);
                 p.rotate(45 * i);
                 p.drawRect(QRectF(-2, -11, 4, 22));
                 p.restore();
             }
             p.drawEllipse(QPointF(12, 12), 7, 7);
         }},
        {"tool",
         [](QPainter& p) {
             p.save();
             p.translate(12, 12);
             // The tool is drawn upright with its head above the origin; the clockwise turn puts
             // the head at the upper right and the handle at the lower left.
             p.rotate(45);
             p.drawRect(QRectF(-2, -4, 4, 15));
             p.drawEllipse(QPointF(0, -7), 5, 5);
             p.restore();
         }},
        {"track",
         [](QPainter& p) {
             p.setBrush(Qt::NoBrush);
             QPainterPath path(QPointF(3, 21));
             // The control points lie straight above the start and straight below the end, which
             // bends the track into an S.
             path.cubicTo(QPointF(3, 5), QPointF(21, 19), QPointF(21, 3));
             p.drawPath(path);
         }},
        {"travel",
         [](QPainter& p) {
             p.setBrush(Qt::NoBrush);
             // From 0 through 180 degrees is the upper half of the circle, whose centre (12, 14)
             // is also where the needle starts.
             p.drawArc(QRectF(2, 4, 20, 20), 0, 180 * 16);
             p.drawLine(QPointF(12, 14), QPointF(6, 8));
         }},
        {"up", [](QPainter& p) { arrowHead(p, 0); }},
    };
    return table;
}

// The returned reference stays valid for the whole run because the table is static. An unknown
// name ends the program with the manifest line in the message.
const Glyph& glyphFor(const QString& name, const Entry& entry)
{
    const auto found = glyphs().find(name);
    if (found == glyphs().end())
        fail(QStringLiteral("line %1: unknown glyph %2").arg(entry.line).arg(name));
    return found->second;
}

// Draws a glyph scaled into the square of the given side centred on a point.
void drawGlyph(QPainter& p, const Glyph& glyph, QPointF centre, double side, const QColor& colour)
{
    p.save();
    // Maps the 24-unit box onto the square: with side 12 centred on (20, 20) the origin moves to
    // (14, 14) and the scale is 0.5, so box corner (24, 24) lands on (26, 26).
    p.translate(centre.x() - side / 2, centre.y() - side / 2);
    p.scale(side / 24.0, side / 24.0);
    // The width is in box units and scales with the glyph: a side of 48 makes the stroke 4 design
    // units wide.
    p.setPen(QPen(colour, 2, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.setBrush(colour);
    glyph(p);
    p.restore();
}

// For required arguments: a missing one ends the program, so callers can use the result without a
// check.
QString arg(const Entry& entry, int index)
{
    if (index >= entry.args.size())
        fail(QStringLiteral("line %1: %2 needs more arguments").arg(entry.line).arg(entry.kind));
    return entry.args.at(index);
}

// For the optional last argument: a missing word, or one other than "pressed", means the normal
// state and is no error.
bool pressed(const Entry& entry, int index)
{
    return entry.args.size() > index && entry.args.at(index) == QLatin1String("pressed");
}

// Four rising bars; the first `filled` bars in colour, the rest as grey outlines.
void drawBars(QPainter& p, const QSizeF& size, int filled, const QColor& colour)
{
    // The bars are 4, 7, 10 and 13 units high, start at x 2, 7, 12 and 17, and stand one unit
    // above the lower edge. A count of 0 leaves four outlines; 4 or more fills them all.
    for (int i = 0; i < 4; ++i) {
        const double h = 4 + 3 * i;
        const QRectF bar(2 + 5 * i, size.height() - 1 - h, 4, h);
        if (i < filled) {
            p.fillRect(bar, colour);
        } else {
            p.setPen(QPen(kGrey, 1));
            // The pen is centred on its path, so moving the path in by half a unit keeps the
            // outline within the area a filled bar would cover.
            p.drawRect(bar.adjusted(0.5, 0.5, -0.5, -0.5));
        }
    }
}

// Expects a level from 0 to 3, which drawPicture() ensures, and draws one cell more than the
// level: 0 gives a single red cell, 3 gives four green ones at x 3, 7, 11 and 15.
void drawBattery(QPainter& p, const QSizeF& size, int level)
{
    p.setPen(QPen(Qt::white, 1));
    // The half units centre the one-unit pen so that its edges fall on whole design units and stay
    // sharp.
    p.drawRect(QRectF(1.5, 3.5, size.width() - 7, size.height() - 8));
    p.fillRect(QRectF(size.width() - 4, 6, 2, size.height() - 12), Qt::white);
    const QColor fill = level == 0 ? kRed : kGreen;
    for (int i = 0; i <= level; ++i)
        p.fillRect(QRectF(3 + 4 * i, 5, 3, size.height() - 10), fill);
}

// The bolt has fixed coordinates, from x 7 to 18 and y 1 to 15, and does not follow the picture
// size. An entry smaller than that cuts it off.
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
    p.fillPath(bolt, kAmber);
}

void drawRecorder(QPainter& p, const QSizeF& size, const QColor& colour, bool filled, bool down)
{
    const QColor shade = down ? colour.darker(160) : colour;
    p.setPen(QPen(shade, 2));
    p.setBrush(filled ? QBrush(shade) : QBrush(Qt::NoBrush));
    // The inset of 2 leaves room for the outer half of the two-unit pen, which would otherwise be
    // clipped at the edges.
    p.drawEllipse(QRectF(2, 2, size.width() - 4, size.height() - 4));
}

void drawButton(QPainter& p, const QSizeF& size, const Glyph& glyph, bool down)
{
    const QRectF face(1, 1, size.width() - 2, size.height() - 2);
    p.setPen(QPen(down ? kAmber : kGrey, 1.5));
    p.setBrush(down ? kAmber.darker(140) : kButtonFace);
    p.drawRoundedRect(face, 6, 6);
    // The glyph takes 60 percent of the shorter side, so a 40 x 30 button gets a glyph of 18
    // units.
    const double side = qMin(size.width(), size.height()) * 0.6;
    drawGlyph(p, glyph, face.center(), side, Qt::white);
}

void drawTile(QPainter& p, const QSizeF& size, const Glyph& glyph, const QColor& colour, bool down,
              const QString& caption)
{
    const QRectF face(2, 2, size.width() - 4, size.height() - 4);
    p.setPen(QPen(down ? kAmber : colour.lighter(140), 2));
    p.setBrush(down ? colour.darker(150) : colour);
    p.drawRoundedRect(face, 10, 10);
    // A tile without a caption of its own (a page writes one under it) centres its glyph.
    const double captionHeight = caption.isEmpty() ? 0 : 22;
    // The glyph is limited by the height left above the caption and by a third of the width. A 100
    // x 80 tile has a 96 x 76 face: with a caption the limits are 46 and 32, so the side is 32 and
    // the centre is at y 22; without one the side is also 32 and the centre is at y 40.
    const double side = qMin(face.height() - captionHeight - 8, face.width() / 3);
    const double glyphY = caption.isEmpty() ? face.center().y() : face.top() + 4 + side / 2;
    drawGlyph(p, glyph, QPointF(face.center().x(), glyphY), side, Qt::white);
    QFont font(QStringLiteral("黑体"));
    // The size is in design units, because the painter is already scaled: 16 comes out as 32
    // pixels at factor 2.
    font.setPixelSize(16);
    font.setBold(true);
    p.setFont(font);
    p.setPen(down ? kAmber : Qt::white);
    p.drawText(QRectF(face.left(), face.bottom() - captionHeight - 2, face.width(), captionHeight),
               Qt::AlignCenter, caption);
}

void drawSplash(QPainter& p, const QSizeF& size)
{
    QLinearGradient ground(0, 0, 0, size.height());
    ground.setColorAt(0, QColor(0x10, 0x20, 0x30));
    ground.setColorAt(1, QColor(0x20, 0x50, 0x60));
    p.fillRect(QRectF(QPointF(0, 0), size), ground);
    // The heights are fixed for the 320-unit design while the horizontal positions follow the
    // width. The glyph covers y 80 to 160, clear of the title band from 190 to 230.
    drawGlyph(p, glyphs().at(QStringLiteral("collect")), QPointF(size.width() / 2, 120), 80,
              kAmber);
    QFont font(QStringLiteral("黑体"));
    font.setPixelSize(28);
    font.setBold(true);
    p.setFont(font);
    p.setPen(Qt::white);
    p.drawText(QRectF(0, 190, size.width(), 40), Qt::AlignCenter, QStringLiteral("Sondrix"));
}

// Chooses the drawing by kind and fixes which arguments each kind takes. It works in design units,
// as writePicture() has already applied the factor. Style entries do not come here, since main()
// sends them to writeStyle(); a new picture kind needs a branch here or its entry ends the
// program.
void drawPicture(QPainter& p, const Entry& e)
{
    const QSizeF size(e.size);
    if (e.kind == QLatin1String("arrow")) {
        p.setPen(QPen(Qt::white, 2));
        p.setBrush(colourFrom(arg(e, 0), e));
        // Stretches the 24-unit box over the whole picture, so a size that is not square distorts
        // the arrow and its outline. The "icon" kind keeps its proportions by using the shorter
        // side.
        p.scale(size.width() / 24.0, size.height() / 24.0);
        p.drawPolygon(QPolygonF({{12, 1}, {21, 22}, {12, 17}, {3, 22}}));
    } else if (e.kind == QLatin1String("bars")) {
        drawBars(p, size, arg(e, 0).toInt(), colourFrom(arg(e, 1), e));
    } else if (e.kind == QLatin1String("barsclosed")) {
        // With no bar filled the colour goes unused; the result is four grey outlines for the red
        // cross to cover.
        drawBars(p, size, 0, kGrey);
        p.setPen(QPen(kRed, 2));
        p.drawLine(QPointF(3, 3), QPointF(size.width() - 4, size.height() - 3));
        p.drawLine(QPointF(3, size.height() - 3), QPointF(size.width() - 4, 3));
    } else if (e.kind == QLatin1String("battery")) {
        // A word that is not a number reads as 0, the red single cell, and larger levels are held
        // at 3.
        drawBattery(p, size, qBound(0, arg(e, 0).toInt(), 3));
    } else if (e.kind == QLatin1String("button")) {
        drawButton(p, size, glyphFor(arg(e, 0), e), pressed(e, 1));
    } else if (e.kind == QLatin1String("fill")) {
        p.fillRect(QRectF(QPointF(0, 0), size), colourFrom(arg(e, 0), e));
    } else if (e.kind == QLatin1String("icon")) {
        const double side = qMin(size.width(), size.height());
        drawGlyph(p, glyphFor(arg(e, 0), e), QRectF(QPointF(0, 0), size).center(), side,
                  colourFrom(arg(e, 1), e));
    } else if (e.kind == QLatin1String("plug")) {
        drawPlug(p);
    } else if (e.kind == QLatin1String("recorder")) {
        // All three arguments are required. The two flags count as set just for the exact word
        // "1".
        drawRecorder(p, size, colourFrom(arg(e, 0), e), arg(e, 1) == QLatin1String("1"),
                     arg(e, 2) == QLatin1String("1"));
    } else if (e.kind == QLatin1String("splash")) {
        drawSplash(p, size);
    } else if (e.kind == QLatin1String("tile")) {
        drawTile(p, size, glyphFor(arg(e, 0), e), colourFrom(arg(e, 1), e), pressed(e, 2),
                 e.caption);
    } else {
        fail(QStringLiteral("line %1: unknown kind %2").arg(e.line).arg(e.kind));
    }
}

QList<Entry> readManifest(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
        fail(QStringLiteral("cannot read %1").arg(path));
    QList<Entry> entries;
    int lineNumber = 0;
    QString previous;
    while (!file.atEnd()) {
        // Counted before blank lines and '#' lines are skipped, so the numbers in messages match
        // the manifest as an editor shows it.
        ++lineNumber;
        const QString line = QString::fromUtf8(file.readLine()).trimmed();
        if (line.isEmpty() || line.startsWith(QLatin1Char('#')))
            continue;
        Entry entry;
        entry.line = lineNumber;
        // The caption is cut off before the rest is split at spaces, so it may contain spaces
        // itself. The other fields cannot.
        const qsizetype bar = line.indexOf(QLatin1String(" | "));
        const QString head = bar < 0 ? line : line.left(bar);
        if (bar >= 0)
            entry.caption = line.mid(bar + 3).trimmed();
        QStringList fields = head.split(QLatin1Char(' '), Qt::SkipEmptyParts);
        if (fields.size() < 3)
            fail(QStringLiteral("line %1: needs path, size and kind").arg(lineNumber));
        QString resource = fields.takeFirst();
        if (!resource.startsWith(QLatin1Char(':')))
            fail(QStringLiteral("line %1: a resource path starts with ':'").arg(lineNumber));
        // An equal path is refused too, which catches repeated lines. The comparison goes by
        // character code, so upper-case letters sort before lower-case ones.
        if (resource <= previous)
            fail(QStringLiteral("line %1: lines must be sorted and unique").arg(lineNumber));
        previous = resource;
        // The leading slash has to go with the colon: QDir::filePath returns an absolute path
        // unchanged, and the file would land outside the output folder.
        resource.remove(0, resource.startsWith(QLatin1String(":/")) ? 2 : 1);
        entry.path = resource;
        const QString size = fields.takeFirst();
        entry.kind = fields.takeFirst();
        entry.args = fields;
        // A style line must still have a size field to keep the column order, but its content is
        // not looked at.
        if (entry.kind != QLatin1String("style")) {
            static const QRegularExpression sizePattern(QStringLiteral("^(\\d+)x(\\d+)$"));
            const QRegularExpressionMatch match = sizePattern.match(size);
            if (!match.hasMatch())
                fail(QStringLiteral("line %1: size is <width>x<height>").arg(lineNumber));
            entry.size = QSize(match.captured(1).toInt(), match.captured(2).toInt());
        }
        entries.append(entry);
    }
    return entries;
}

// Creates the missing parent folders as well, and succeeds when the folder already exists.
void ensureFolder(const QString& filePath)
{
    if (!QDir().mkpath(QFileInfo(filePath).path()))
        fail(QStringLiteral("cannot make the folder of %1").arg(filePath));
}

void writePicture(const Entry& entry, const QDir& out, int factor)
{
    QImage image(entry.size * factor, QImage::Format_ARGB32_Premultiplied);
    // A new QImage has undefined pixels, so without this fill the parts no glyph covers would show
    // garbage.
    image.fill(Qt::transparent);
    {
        // The inner block ends the painter before the image is saved, so that drawing is finished
        // by then.
        QPainter painter(&image);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setRenderHint(QPainter::TextAntialiasing);
        // From here on, coordinates are design units: a 60 x 40 entry at factor 2 fills an image
        // of 120 x 80 pixels.
        painter.scale(factor, factor);
        drawPicture(painter, entry);
    }
    const QString target = out.filePath(entry.path);
    ensureFolder(target);
    // The suffix may be upper case (".PNG"); the format is always PNG.
    if (!image.save(target, "PNG"))
        fail(QStringLiteral("cannot write %1").arg(target));
}

// Doubles (or multiplies) every px length, so the style sheet fits the larger screen.
QByteArray scaleStyle(const QByteArray& text, int factor)
{
    if (factor == 1)
        return text;
    // Matches just numbers directly followed by px, so colours and other units stay as they are. A
    // minus sign is outside the match and is copied over: at factor 2, "-4px" becomes "-8px" and
    // "1.5px" becomes "3px".
    static const QRegularExpression length(QStringLiteral("(\\d+(?:\\.\\d+)?)px"));
    QString scaled = QString::fromUtf8(text);
    QString result;
    qsizetype last = 0;
    auto it = length.globalMatch(scaled);
    while (it.hasNext()) {
        const QRegularExpressionMatch m = it.next();
        // Copies the text between the previous length and this one; the tail after the last match
        // is added behind the loop.
        result += scaled.mid(last, m.capturedStart() - last);
        result += QString::number(m.captured(1).toDouble() * factor) + QLatin1String("px");
        last = m.capturedEnd();
    }
    result += scaled.mid(last);
    return result.toUtf8();
}

void writeStyle(const Entry& entry, const QDir& styles, const QDir& out, int factor)
{
    QByteArray text;
    // The source is looked up by file name alone, so the folders in the resource path matter just
    // for the target. A sheet absent from the style folder is written empty, so that the path in
    // styles.qrc still has a file.
    QFile source(styles.filePath(QFileInfo(entry.path).fileName()));
    if (source.exists()) {
        if (!source.open(QIODevice::ReadOnly))
            fail(QStringLiteral("cannot read %1").arg(source.fileName()));
        text = source.readAll();
    }
    const QString target = out.filePath(entry.path);
    ensureFolder(target);
    QFile file(target);
    // Zero bytes written is the normal result for an empty sheet, so only a negative count is an
    // error.
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) ||
        file.write(scaleStyle(text, factor)) < 0)
        fail(QStringLiteral("cannot write %1").arg(target));
}

// Paths in a resource list are relative to the list itself, so it has to lie in the output folder.
// With the prefix "/", the entry images/go.png is found at run time as ":/images/go.png".
void writeList(const QString& path, const QStringList& files)
{
    QFile qrc(path);
    if (!qrc.open(QIODevice::WriteOnly | QIODevice::Truncate | QIODevice::Text))
        fail(QStringLiteral("cannot write %1").arg(path));
    QTextStream list(&qrc);
    list << "<!DOCTYPE RCC>\n<RCC version=\"1.0\">\n<qresource prefix=\"/\">\n";
    for (const QString& file : files)
        list << "    <file>" << file << "</file>\n";
    list << "</qresource>\n</RCC>\n";
}

} // namespace

int main(int argc, char** argv)
{
    // Must exist before any text is drawn, as fonts depend on it. It also removes the options Qt
    // knows, such as -platform, from argc, so the count is checked after it.
    QGuiApplication app(argc, argv);
    if (argc != 5) {
        std::fprintf(stderr, "usage: %s <manifest> <style folder> <output folder> <factor>\n",
                     argv[0]);
        return 2;
    }
    const QList<Entry> entries = readManifest(QFile::decodeName(argv[1]));
    const QDir styles(QFile::decodeName(argv[2]));
    const QDir out(QFile::decodeName(argv[3]));
    // Text that is not a number gives 0, which the range check below refuses.
    const int factor = QByteArray(argv[4]).toInt();
    if (factor < 1 || factor > 4)
        fail(QStringLiteral("factor is 1 to 4"));
    QStringList images;
    QStringList sheets;
    for (const Entry& entry : entries) {
        if (entry.kind == QLatin1String("style")) {
            writeStyle(entry, styles, out, factor);
            sheets.append(entry.path);
        } else {
            writePicture(entry, out, factor);
            images.append(entry.path);
        }
    }
    // The lists come last: if a picture or sheet could not be written, fail() has already ended
    // the run, so a fresh list names files that were produced. Both keep the manifest's order.
    writeList(out.filePath(QStringLiteral("images.qrc")), images);
    writeList(out.filePath(QStringLiteral("styles.qrc")), sheets);
    return 0;
}
