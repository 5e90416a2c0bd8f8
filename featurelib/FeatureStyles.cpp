/*
 * Compares the drawing styles field by field. Integers must match exactly, while the grid's two
 * doubles get a small tolerance.
 */
#include "featurelib/FeatureStyles.h"

#include <cmath>

namespace {

// 50.0 and 50.000000001 count as equal. Because the test is negated, a NaN on either side also
// counts as equal.
bool nearlyEqual(double a, double b)
{
    return !(std::fabs(a - b) > 1e-8);
}

} // namespace

bool FeaturePoint::operator==(const FeaturePoint& other) const
{
    return m_icon == other.m_icon;
}

bool FeatureLine::operator==(const FeatureLine& other) const
{
    return m_style == other.m_style && m_color == other.m_color && m_width == other.m_width;
}

bool FeatureArea::operator==(const FeatureArea& other) const
{
    return m_lineType == other.m_lineType && m_lineColor == other.m_lineColor &&
           m_lineWidth == other.m_lineWidth && m_fillStyle == other.m_fillStyle &&
           m_fillColor == other.m_fillColor;
}

bool FeatureGrid::operator==(const FeatureGrid& other) const
{
    return m_row == other.m_row && m_column == other.m_column && m_gridColor == other.m_gridColor &&
           nearlyEqual(m_spacing, other.m_spacing) && nearlyEqual(m_heading, other.m_heading);
}
