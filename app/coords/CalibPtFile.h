#pragma once

#include "app/coords/CalibPtPair.h"

#include <QByteArray>
#include <QString>

#include <optional>
#include <vector>

// Control-point files "calibrationpts<N>.csv": one pair a line, six comma-separated values
// B,L,H,x,y,h in the C locale with six decimals, no header, no quoting.
namespace CalibPtFile {

// "B,L,H,x,y,h\n", each value as "%f" in the C locale.
QByteArray formatLine(const CalibPtPair& pair);
// One line without or with its CR LF / LF. False for anything but six fields; a field that is
// no number (a letter, an empty field) reads as 0. False too for a value that is not finite
// and for a source latitude beyond ±90 or longitude beyond ±180.
bool parseLine(QByteArray line, CalibPtPair& pair);
// Every good line of the text, in order; bad lines are skipped.
std::vector<CalibPtPair> parseText(const QByteArray& text);
// The pairs of the file; nothing when it cannot be opened or is larger than kMaxFileBytes.
std::optional<std::vector<CalibPtPair>> readFile(const QString& path);

// "calibrationpts" + N + ".csv" of the smallest N not yet taken in the folder.
QString nextFreePath(const QString& folder);
// Written beside the target and renamed on success; a failure leaves no file behind.
bool writeFile(const QString& path, const std::vector<CalibPtPair>& pairs);

constexpr qint64 kMaxFileBytes = 64 * 1024 * 1024;

} // namespace CalibPtFile
