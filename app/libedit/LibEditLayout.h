#pragma once

#include <QString>

class QFrame;
class QHBoxLayout;
class QLabel;
class QPushButton;
class QWidget;

// Pieces the library editing pages share, laid out for the 240 x 300 design and scaled by the
// page's factors.
namespace libedit {

// The page's design size.
constexpr int kDesignWidth = 240;
constexpr int kDesignHeight = 300;

// Fixes the page at the design size times the factors.
void fixPageSize(QWidget* page, float rx, float ry);

// A flat 78 x 37 button of the row at the foot of a page, 16 pt.
QPushButton* rowButton(QWidget* parent, const QString& objectName, float rx, float ry);

// Hides a button that has no text and no task, keeping its place in the row.
void holdPlace(QPushButton* button);

// A framed row of height 37 holding three buttons at its left, middle and right.
QFrame* buttonRow(QWidget* parent, QPushButton* left, QPushButton* middle, QPushButton* right,
                  float ry);

// A label of the given point size and design height.
QLabel* heading(QWidget* parent, const QString& objectName, int pointSize, int height, float ry);

} // namespace libedit
