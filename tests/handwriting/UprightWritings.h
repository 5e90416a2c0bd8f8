#pragma once

// Characters as a finger writes them in block style on the writing frame of the 240 x 320
// screen, drawn for these tests from the usual stroke order and shapes (not from the data the
// dictionary is trained on): straight pieces in frame pixels, about 60 pixels high.

#include <QPoint>
#include <QSize>
#include <QString>

#include <cmath>
#include <cstdint>
#include <vector>

namespace wrenlo::test {

using Polyline = std::vector<QPoint>;

// The writing frame of the input page on the small screen (1) and on the large one (2), where a
// finger writes twice as large.
inline QSize WritingFrame(int screen)
{
    return screen == 1 ? QSize(234, 225) : QSize(474, 460);
}

struct UprightWriting
{
    char16_t character;
    std::vector<Polyline> strokes;
};

// 口 exactly as the report of it typed as 囗 gives it.
inline const std::vector<Polyline>& Mouth()
{
    static const std::vector<Polyline> strokes = {
        {{90, 90}, {91, 150}}, {{90, 90}, {147, 89}, {146, 150}}, {{91, 149}, {146, 149}}};
    return strokes;
}

// Pairs of look-alikes, the commoner of each first in the list.
inline const std::vector<UprightWriting>& LookAlikes()
{
    static const std::vector<UprightWriting> writings = {
        {u'口', Mouth()},
        {u'日',
         {{{92, 88}, {92, 150}},
          {{92, 88}, {140, 88}, {140, 150}},
          {{92, 119}, {140, 119}},
          {{92, 149}, {140, 149}}}},
        {u'曰',
         {{{80, 96}, {80, 142}},
          {{80, 96}, {152, 96}, {152, 142}},
          {{80, 119}, {140, 119}},
          {{80, 141}, {152, 141}}}},
        {u'已',
         {{{90, 90}, {140, 90}, {140, 116}},
          {{90, 116}, {140, 116}},
          {{90, 100}, {90, 150}, {152, 150}, {152, 138}}}},
        {u'己',
         {{{90, 90}, {140, 90}, {140, 116}},
          {{90, 116}, {140, 116}},
          {{90, 116}, {90, 150}, {152, 150}, {152, 138}}}},
        {u'巳',
         {{{90, 90}, {140, 90}, {140, 116}},
          {{90, 116}, {140, 116}},
          {{90, 90}, {90, 150}, {152, 150}, {152, 138}}}},
        {u'土', {{{96, 108}, {134, 108}}, {{115, 86}, {115, 150}}, {{80, 150}, {150, 150}}}},
        {u'士', {{{80, 108}, {150, 108}}, {{115, 86}, {115, 150}}, {{96, 150}, {134, 150}}}},
        {u'未',
         {{{100, 100}, {130, 100}},
          {{84, 116}, {146, 116}},
          {{115, 84}, {115, 160}},
          {{113, 118}, {84, 150}},
          {{117, 118}, {148, 150}}}},
        {u'末',
         {{{84, 100}, {146, 100}},
          {{100, 116}, {130, 116}},
          {{115, 84}, {115, 160}},
          {{113, 118}, {84, 150}},
          {{117, 118}, {148, 150}}}},
        {u'人', {{{115, 85}, {112, 110}, {84, 150}}, {{112, 112}, {148, 150}}}},
        {u'入', {{{112, 96}, {84, 150}}, {{98, 84}, {116, 100}, {150, 150}}}},
        {u'儿',
         {{{105, 90}, {105, 125}, {84, 150}}, {{125, 90}, {125, 146}, {150, 146}, {150, 134}}}},
        {u'八', {{{106, 94}, {84, 146}}, {{122, 94}, {150, 146}}}},
        {u'囗',
         {{{84, 84}, {84, 156}}, {{84, 84}, {156, 84}, {156, 156}}, {{84, 156}, {156, 156}}}},
        {u'由',
         {{{90, 96}, {90, 152}},
          {{90, 96}, {150, 96}, {150, 152}},
          {{90, 124}, {150, 124}},
          {{120, 76}, {120, 152}},
          {{90, 151}, {150, 151}}}},
        {u'田',
         {{{90, 88}, {90, 152}},
          {{90, 88}, {150, 88}, {150, 152}},
          {{90, 120}, {150, 120}},
          {{120, 88}, {120, 152}},
          {{90, 151}, {150, 151}}}},
    };
    return writings;
}

// The strokes scaled by `factor` about `about`, moved by `offset`, to whole pixels.
inline std::vector<Polyline> Scaled(const std::vector<Polyline>& strokes, double factor,
                                    QPoint about, QPoint offset = QPoint())
{
    std::vector<Polyline> out;
    for (const Polyline& line : strokes) {
        Polyline scaled;
        for (const QPoint p : line)
            scaled.push_back(about + offset +
                             QPoint(int(std::lround((p.x() - about.x()) * factor)),
                                    int(std::lround((p.y() - about.y()) * factor))));
        out.push_back(scaled);
    }
    return out;
}

// One piece-wise straight stroke scaled by `scale` as a finger moves along it on the frame: a
// point every 6 pixels along each piece, and the last point.
inline std::vector<QPoint> PointsEvery6(const Polyline& line, int scale)
{
    std::vector<QPoint> points;
    for (size_t k = 0; k + 1 < line.size(); ++k) {
        const QPoint a = line[k] * scale, b = line[k + 1] * scale;
        const int steps = std::max(1, int(std::hypot(b.x() - a.x(), b.y() - a.y()) / 6));
        for (int i = 0; i < steps; ++i)
            points.push_back(a + (b - a) * i / steps);
    }
    points.push_back(line.back() * scale);
    return points;
}

// Pen input as the frame records the strokes scaled by `scale`: a point every 6 pixels along
// each piece, the last point, (-1, 0) after each stroke, (-1, -1) at the end; 2048 values.
inline std::vector<int16_t> PenInputEvery6(const std::vector<Polyline>& strokes, int scale)
{
    std::vector<int16_t> pen;
    for (const Polyline& line : strokes) {
        for (size_t k = 0; k + 1 < line.size(); ++k) {
            const QPoint a = line[k] * scale, b = line[k + 1] * scale;
            const int steps = std::max(1, int(std::hypot(b.x() - a.x(), b.y() - a.y()) / 6));
            for (int i = 0; i < steps; ++i) {
                pen.push_back(int16_t(a.x() + (b.x() - a.x()) * i / steps));
                pen.push_back(int16_t(a.y() + (b.y() - a.y()) * i / steps));
            }
        }
        pen.push_back(int16_t(line.back().x() * scale));
        pen.push_back(int16_t(line.back().y() * scale));
        pen.push_back(-1);
        pen.push_back(0);
    }
    pen.push_back(-1);
    pen.push_back(-1);
    pen.resize(2048, 0);
    return pen;
}

} // namespace wrenlo::test
