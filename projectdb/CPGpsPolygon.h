#pragma once

#include "projectdb/CPGpsLine.h"

// An area feature: a closed ring with its area, the running shoelace sum of the appended
// vertices (without the closing term) and its fill; colour, style and width are the outline's.
class MORVASK_EXPORT CPGpsPolygon : public CPGpsLine
{
public:
    using CPGpsBaseLine::CalLength;
    void ReSet() override;
    // Perimeter including the closing edge from last to first; stored.
    double CalLength() override;
    // Area of the ring; the open sum is stored, the area is not.
    double CalArea() override;
    // Replaces the closing edge previous-first by previous-last and last-first.
    double ReCalLengthAtInsertPt() override;
    // Folds the vertex just appended (first, previous, last, count up to date) into the area.
    double ReCalAreaAtInsertPt();
    // Folds a run of new positions into area and open sum; the members first, last, previous
    // and count are not changed.
    double ReCalAreaAtInsertPt(const PosList& added);

    double m_area = 0.0;
    double m_openSum = 0.0;
    uint8_t m_fillStyle = 0;
    uint32_t m_fillColor = 0;

protected:
    using CPGpsBaseLine::CalArea;
    static double ReCalAreaAtInsertPt(const PositionInfo& first, const PositionInfo& previous,
                                      const PositionInfo& last, double& area, double& openSum,
                                      int count);
};
