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

} // namespace VertexPageParts
