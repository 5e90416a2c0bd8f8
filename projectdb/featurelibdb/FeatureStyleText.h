#pragma once

#include "morvask_export.h"

#include <QString>

class FeatureItem;
struct FeatureArea;
struct FeatureGrid;
struct FeatureLine;
struct FeaturePoint;

// The style string of a feature type as kept in Feature_TYPE.Styles:
//   point  the icon number alone
//   line   width:W;color:C;type:T
//   area   FillColor:F;FillType:S;LineColor:C;LineType:T;LineWidth:W
//   grid   Row:R;Column:C;Spacing:S;GridColor:G;Heading:H
// Integers are written as the unsigned value of their 32 bits; the grid's doubles in the C
// locale's general format with six significant digits (1234567 as 1.23457e+06). Reading takes
// each key wherever it stands; a missing or bad value reads as 0.
namespace featurelibdb {

MORVASK_EXPORT QString pointStyleText(const FeaturePoint& style);
MORVASK_EXPORT QString lineStyleText(const FeatureLine& style);
MORVASK_EXPORT QString areaStyleText(const FeatureArea& style);
MORVASK_EXPORT QString gridStyleText(const FeatureGrid& style);

// Writes the style string of the item's kind; leaves text alone for a kind without a style.
MORVASK_EXPORT void featureStyleText(const FeatureItem& item, QString& text);
// Fills the item's style record (of its current kind) from a style string.
MORVASK_EXPORT void readFeatureStyle(const QString& text, FeatureItem& item);

// The styles of the three types the default library is created with.
MORVASK_EXPORT void setDefaultStyles(FeaturePoint& point, FeatureLine& line, FeatureArea& area);

} // namespace featurelibdb
