/*
 * Stores and copies the four edges exactly as given, without ordering or checking them; a default
 * rectangle is all zeros.
 */
#include "common/MyRect.h"

MyRect::MyRect() : m_left(0.0), m_right(0.0), m_top(0.0), m_bottom(0.0) {}

MyRect::MyRect(double left, double right, double top, double bottom)
    : m_left(left), m_right(right), m_top(top), m_bottom(bottom)
{}

MyRect& MyRect::operator=(const MyRect& other)
{
    m_left = other.m_left;
    m_right = other.m_right;
    m_top = other.m_top;
    m_bottom = other.m_bottom;
    return *this;
}
