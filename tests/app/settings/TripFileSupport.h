#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

namespace sondrix::test::settings {

// A stored value of a type the program does not store: a list claiming 4294967280 entries.
constexpr char kUnreadableTripValue[] = "@Variant(\\0\\0\\0\\t\\xff\\xff\\xff\\xf0)";

// The start notice of travel.ini when key of [TrackRecorder] was not read (named with its
// section) and the others of the trip started again with it, the file as it was kept beside it.
QString tripRestartNotice(const char* key, const char* others);
// The sentence that ends a start notice when the file as it was is kept beside it.
QString keptBesideSentence();

// A speed and a distance as the trip page shows them in metric units.
QString tripSpeedText(double metresPerSecond);
QString tripJourneyText(double metres);

// Waits for the next of the track recorder's saves (every 5 s): the file is written anew.
bool nextTripSave(const QString& path);
// The copies of the settings file kept beside it.
QStringList keptCopies(const QString& path);

} // namespace sondrix::test::settings
