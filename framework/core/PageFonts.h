#pragma once

class QWidget;

namespace PageFonts {

// Grows the point-size fonts of a page laid out for the 240 x 320 design by the screen's
// factor, as the design's sizes grow: the page's font and every child's point-size font,
// each once. Pixel sizes a page gives its children are already fitted to the screen. Table and
// tree columns that were as wide as their contents are fitted to them again.
void scale(QWidget* page, double factor);

} // namespace PageFonts
