/*
 * Builds the exact texts the trip tests expect on screen, and checks the disk for a new save or
 * for copies of the settings file.
 */
#include "tests/app/settings/TripFileSupport.h"

#include "tests/support/PageHarness.h"

#include <QDateTime>
#include <QDir>
#include <QFileInfo>

namespace sondrix::test::settings {

QString keptBesideSentence()
{
    // The leading space separates it from the sentence it is appended to.
    return QStringLiteral(" The file as it was is kept beside it.");
}

QString tripRestartNotice(const char* key, const char* others)
{
    return QStringLiteral("travel.ini: %1 could not be read, so the trip starts again: %2 start "
                          "again from 0 as well.")
               .arg(QLatin1String("TrackRecorder/") + QLatin1String(key), QLatin1String(others)) +
           keptBesideSentence();
}

QString tripSpeedText(double metresPerSecond)
{
    // 30 m/s gives "  108.00 km/h".
    return QStringLiteral("  ") + QString::number(metresPerSecond * 3.6, 'f', 2) +
           QStringLiteral(" km/h");
}

QString tripJourneyText(double metres)
{
    // The unit is chosen before rounding, so 999.96 shows as "1000.0 m".
    return metres < 1000
               ? QStringLiteral("    ") + QString::number(metres, 'f', 1) + QStringLiteral(" m")
               : QStringLiteral("    ") + QString::number(metres * 0.001, 'f', 2) +
                     QStringLiteral(" km");
}

bool nextTripSave(const QString& path)
{
    // Each poll makes a new QFileInfo, because one object caches the time it read.
    const QDateTime before = QFileInfo(path).lastModified();
    return PageHarness::waitFor([&] { return QFileInfo(path).lastModified() != before; });
}

QStringList keptCopies(const QString& path)
{
    // Returns bare names such as travel.ini.*.bad, so callers must add the folder.
    const QFileInfo file(path);
    return file.dir().entryList({file.fileName() + QStringLiteral(".*.bad")}, QDir::Files,
                                QDir::Name);
}

} // namespace sondrix::test::settings
