#pragma once

#include <QString>

class QFontMetrics;

namespace kelvane {

// text with a line feed put into each word wider than width, so that a label that wraps between
// words shows all of it: after the last folder separator ('\' or '/') that lets the piece fit,
// or after the last character that fits when none does. Words that fit stay as they are.
QString breakLongWords(const QString& text, const QFontMetrics& metrics, int width);

} // namespace kelvane
