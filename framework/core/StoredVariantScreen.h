#pragma once

#include "kelvane_export.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

namespace kelvane {

// Settings files travel between devices. QSettings turns a value "@Variant(...)" into whatever
// type its bytes name, and for a container first reserves room for the count the bytes claim:
// a few damaged bytes cost gigabytes. Before QSettings sees a file, every line that would be
// read that way must name a type this program stores so (a coordinate-system slot, whose own
// reader is bounded, or a plain number); other such lines are dropped.
//
// The scan is stricter than QSettings: lines are split where QSettings splits them (a backslash
// before a line break joins two), escapes are decoded as QSettings decodes them, and every
// "@Variant(" anywhere in a decoded line is checked, not only at the start of its value.
struct ScreenedSettings
{
    QByteArray contents;  // the file without the rejected lines
    QStringList rejected; // each rejected line's key, as written
};

KELVANE_EXPORT ScreenedSettings screenStoredVariants(const QByteArray& file);

// Screens the settings file at path. When a line is rejected, the file as it was is kept beside
// it as "<file>.<yyyyMMdd-HHmmss>.bad", the rest is written in its place and each rejected key is
// logged. The rejected keys; empty when the file was left as it is. readable is false when a
// rejected file could not be kept or rewritten: then nothing of it may be read.
KELVANE_EXPORT QStringList setAsideUnsafeVariants(const QString& path, bool& readable);

} // namespace kelvane
