/*
 * Measures a closed ring, either from the whole list or by folding in new vertices. The
 * incremental methods read first, previous, last and count, so the recorder must update these
 * before calling them.
 */
#include "projectdb/CPGpsPolygon.h"

#include "projectdb/GeoMath.h"

void CPGpsPolygon::ReSet()
{
    CPGpsBaseLine::ReSet();
    m_area = 0.0;
    m_openSum = 0.0;
}

double CPGpsPolygon::CalLength()
{
    if (m_count < 2)
        return 0.0;
    // The base sum covers the open run. With two vertices 10 m apart the result is 20 m, out and
    // back, which matches the incremental method.
    m_length = CPGpsBaseLine::CalLength() + geomath::distance(m_first, m_last);
    return m_length;
}

double CPGpsPolygon::CalArea()
{
    return CPGpsBaseLine::CalArea(m_posList, m_openSum);
}

double CPGpsPolygon::ReCalLengthAtInsertPt()
{
    if (m_count < 2)
        return 0.0;
    m_length += geomath::distance(m_first, m_last);
    m_length += geomath::distance(m_previous, m_last);
    // The old closing edge goes. At the second vertex previous is first, so this subtracts zero.
    m_length -= geomath::distance(m_previous, m_first);
    return m_length;
}

double CPGpsPolygon::ReCalAreaAtInsertPt()
{
    return ReCalAreaAtInsertPt(m_first, m_previous, m_last, m_area, m_openSum, m_count);
}

double CPGpsPolygon::ReCalAreaAtInsertPt(const PosList& added)
{
    if (added.empty())
        return m_area;
    const PositionInfo& reference = m_count < 1 ? *added.front() : m_first;
    // With no vertex recorded yet, the run starts at its own first position, whose term with
    // itself adds nothing; otherwise it continues from m_last.
    const PositionInfo* running = m_count < 1 ? added.front() : &m_last;
    for (const PositionInfo* current : added) {
        m_openSum += geomath::shoelaceTerm(*running, *current);
        running = current;
    }
    const double total = m_openSum + geomath::shoelaceTerm(*added.back(), reference);
    m_area = geomath::ringArea(total, reference.dLat);
    return m_area;
}

double CPGpsPolygon::ReCalAreaAtInsertPt(const PositionInfo& first, const PositionInfo& previous,
                                         const PositionInfo& last, double& area, double& openSum,
                                         int count)
{
    if (count <= 1) {
        area = 0.0;
        openSum = 0.0;
    } else if (count == 2) {
        // Two vertices only start the open sum; area keeps its value.
        openSum += geomath::shoelaceTerm(first, last);
    } else {
        openSum += geomath::shoelaceTerm(previous, last);
        area = geomath::ringArea(openSum + geomath::shoelaceTerm(last, first), first.dLat);
    }
    return area;
}
