#pragma once

#include "framework/core/ConstTables.h"

#include <QColor>

class QComboBox;

// The lists of the line and area style pages. Each item carries its value as item data. A
// current value that no entry of the table holds gets one extra last entry showing it, so that
// a style from elsewhere (a feature library, an older project) comes back unchanged unless the
// user picks another. Each fill returns the index that shows the current value.
namespace stylechoices {

int fillColours(QComboBox& combo, const colStruct* table, int count, const QColor& current);
int fillWidths(QComboBox& combo, const QString* table, int count, int current);
int fillTypes(QComboBox& combo, const lineTypeStruct* table, int count, int current);

QColor colourAt(const QComboBox& combo, int index);
int intAt(const QComboBox& combo, int index);

} // namespace stylechoices
