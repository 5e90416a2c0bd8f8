#pragma once

#include "quillon_export.h"

#include <cstdint>

// Drawing styles of the feature kinds. The numbers belong to the map's drawing code; the model
// only stores and compares them.

struct QUILLON_EXPORT FeaturePoint
{
    int32_t m_icon = 103;

    bool operator==(const FeaturePoint& other) const;
    bool operator!=(const FeaturePoint& other) const { return !(*this == other); }
};

struct QUILLON_EXPORT FeatureLine
{
    int32_t m_style = 0;
    int32_t m_color = 0;
    int32_t m_width = 0;

    bool operator==(const FeatureLine& other) const;
    bool operator!=(const FeatureLine& other) const { return !(*this == other); }
};

struct QUILLON_EXPORT FeatureArea
{
    int32_t m_lineType = 0;
    int32_t m_lineColor = 0;
    int32_t m_lineWidth = 0;
    int32_t m_fillStyle = 0;
    int32_t m_fillColor = 0;

    bool operator==(const FeatureArea& other) const;
    bool operator!=(const FeatureArea& other) const { return !(*this == other); }
};

struct QUILLON_EXPORT FeatureGrid
{
    int32_t m_row = 0;
    int32_t m_column = 0;
    double m_spacing = 0.0;
    int32_t m_gridColor = 0;
    double m_heading = 0.0;

    // Spacing and heading compare within 1e-8.
    bool operator==(const FeatureGrid& other) const;
    bool operator!=(const FeatureGrid& other) const { return !(*this == other); }
};
