#pragma once

#include <QStringList>

class QLabel;
class QVBoxLayout;
class QWidget;

// Pieces the line and area recording pages share.
namespace VertexPageParts {

// The popup entries: the short list while the object runs, the long one otherwise.
QStringList MenuEntries(bool running);

// A caption and value row of the centre group (margins 10 left and right).
void AddValueRow(QVBoxLayout* rows, QLabel* caption, QLabel* value, int captionMaxWidth);

// The hand-over to a style page, which keeps its style in properties of these names.
extern const char* const kColor;
extern const char* const kLineColor;
extern const char* const kFillColor;
extern const char* const kPenStyle;
extern const char* const kPenWidth;

} // namespace VertexPageParts
