#pragma once

#include "common_export.h"

// A rectangle of four doubles. It has no rule about which edge is smaller: the users decide what
// the edges hold (the recorded objects keep latitudes in left/right, longitudes in top/bottom).
class COMMON_EXPORT MyRect
{
public:
    MyRect();
    MyRect(double left, double right, double top, double bottom);
    MyRect(const MyRect& other) = default;
    MyRect& operator=(const MyRect& other);

    double Left() const { return m_left; }
    double Right() const { return m_right; }
    double Top() const { return m_top; }
    double Bottom() const { return m_bottom; }
    void SetLeft(double value) { m_left = value; }
    void SetRight(double value) { m_right = value; }
    void SetTop(double value) { m_top = value; }
    void SetBottom(double value) { m_bottom = value; }

private:
    double m_left;
    double m_right;
    double m_top;
    double m_bottom;
};
