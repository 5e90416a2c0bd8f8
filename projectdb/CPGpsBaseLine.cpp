/*
 * Owns a run of position records, copies them deeply and measures them. Copying, assignment, reset
 * and destruction all go through ClearGeometry or copyRecords, so no two objects share a record.
 * Lengths and areas are sums over neighbouring positions, worked out afresh from the list on each
 * call.
 */
#include "projectdb/CPGpsBaseLine.h"

#include "projectdb/GeoMath.h"
#include "projectdb/KZX2_Global.h"

namespace {

void copyRecords(const PosList& from, PosList& to)
{
    to.reserve(from.size());
    for (const PositionInfo* source : from) {
        // The record is raw storage from AllocPosInfo, so the copy is constructed in place. A null
        // ends the loop, leaving only the records copied so far.
        PositionInfo* copy = PositionInfo::AllocPosInfo();
        if (!copy)
            break;
        new (copy) PositionInfo(*source);
        to.push_back(copy);
    }
}

} // namespace

CPGpsBaseLine::CPGpsBaseLine() = default;

CPGpsBaseLine::CPGpsBaseLine(const CPGpsBaseLine& other)
    : CPGpsGisData(other), m_length(other.m_length), m_border(other.m_border),
      m_color(other.m_color), m_lineStyle(other.m_lineStyle), m_lineWidth(other.m_lineWidth)
{
    copyRecords(other.m_posList, m_posList);
}

CPGpsBaseLine& CPGpsBaseLine::operator=(const CPGpsBaseLine& other)
{
    // Without this test, ClearGeometry would empty the very list that copyRecords reads next.
    if (this == &other)
        return *this;
    CPGpsGisData::operator=(other);
    m_length = other.m_length;
    m_border = other.m_border;
    m_color = other.m_color;
    m_lineStyle = other.m_lineStyle;
    m_lineWidth = other.m_lineWidth;
    ClearGeometry();
    copyRecords(other.m_posList, m_posList);
    return *this;
}

CPGpsBaseLine::~CPGpsBaseLine()
{
    ClearGeometry();
}

void CPGpsBaseLine::ReSet()
{
    ClearGeometry();
    m_length = 0.0;
}

double CPGpsBaseLine::CalLength()
{
    m_length = CalLength(m_posList);
    return m_length;
}

double CPGpsBaseLine::CalArea()
{
    double openSum = 0.0;
    return CalArea(m_posList, openSum);
}

double CPGpsBaseLine::CalLength(const PosList& list) const
{
    double length = 0.0;
    for (size_t i = 1; i < list.size(); ++i)
        length += geomath::distance(*list[i - 1], *list[i]);
    return length;
}

void CPGpsBaseLine::ClearGeometry()
{
    KZX2_Global::ClearPosLst(m_posList);
}

bool CPGpsBaseLine::CalBorderRect()
{
    return KZX2_Global::CalBorderRect(m_posList, m_border);
}

void CPGpsBaseLine::CalBorderRectAtInsertPt(const PositionInfo& pos)
{
    KZX2_Global::CalBorderRect(pos, m_border);
}

double CPGpsBaseLine::CalArea(const PosList& list, double& openSum) const
{
    // Two positions enclose nothing. openSum is not written on this path, so the caller must have
    // given it a value.
    if (list.size() < 3)
        return 0.0;
    double sum = 0.0;
    for (size_t i = 1; i < list.size(); ++i)
        sum += geomath::shoelaceTerm(*list[i - 1], *list[i]);
    openSum = sum;
    // The closing term is kept out of openSum, since it changes with each appended vertex while
    // the open sum only grows.
    const double total = sum + geomath::shoelaceTerm(*list.back(), *list.front());
    return geomath::ringArea(total, list.front()->dLat);
}
