#pragma once

#include "common/MyRect.h"
#include "projectdb/CPGpsGisData.h"
#include "projectdb/PosList.h"

// A feature made of a run of positions (line, area, track). The object owns its position
// records; copies get records of their own.
class MORVASK_EXPORT CPGpsBaseLine : public CPGpsGisData
{
public:
    CPGpsBaseLine();
    CPGpsBaseLine(const CPGpsBaseLine& other);
    CPGpsBaseLine& operator=(const CPGpsBaseLine& other);
    ~CPGpsBaseLine();

    void ReSet() override;
    // Stores and returns the length of the positions (metres).
    virtual double CalLength();
    // Area of the positions taken as a closed ring (square metres); stores nothing.
    virtual double CalArea();
    // Sum of the great-circle distances between neighbouring positions (metres).
    double CalLength(const PosList& list) const;
    void ClearGeometry();
    // Border = bounding rectangle of the positions; false for an empty list.
    bool CalBorderRect();
    // Widens the border by one position.
    void CalBorderRectAtInsertPt(const PositionInfo& pos);

    double m_length = 0.0;
    PosList m_posList;
    MyRect m_border; // left/right: latitudes, top/bottom: longitudes
    uint32_t m_color = 0;
    uint16_t m_lineStyle = 1;
    uint16_t m_lineWidth = 1;

protected:
    // Area of a ring by the shoelace sum; openSum receives the sum without the closing term.
    double CalArea(const PosList& list, double& openSum) const;
};
