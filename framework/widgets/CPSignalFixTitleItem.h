#pragma once

#include "kelvane_export.h"

#include "framework/widgets/CPTitleItem.h"

// The fix kind (GGA quality) as a short text, with the horizontal precision when known.
class KELVANE_EXPORT CPSignalFixTitleItem : public CPTitleItem
{
    Q_OBJECT

public:
    enum enumFixQuality
    {
        NoFix = 0,
        Gps = 1,
        Dgps = 2,
        Pps = 3,
        Fixed = 4,
        Float = 5,
        Estimated = 6,
        Manual = 7,
        Simulated = 8,
        Sbas = 9,
    };

    CPSignalFixTitleItem();
    CPSignalFixTitleItem(const QString& name, const int& width, const bool& expanded,
                         enumFixQuality quality);

    // Quality 0 shows nothing; otherwise "<precision>m <kind>" when the precision is positive
    // (at most 999, three significant digits), else the kind alone.
    void setSignal(enumFixQuality quality, double precision);
    enumFixQuality signal() const { return m_quality; }

private:
    enumFixQuality m_quality = NoFix;
};
