#pragma once

#include <QString>

// The project "Survey" (Survey.kzx2) that the export tests make, export and kill.
namespace sondrix::test {

// Photos p01.jpg ... in folder (made when missing), of a colour of their own in each round, so
// that each round's export differs from the last; false when one could not be written.
bool writeSurveyPhotos(const QString& folder, int round, int count);

// "Export Project" of Survey.kzx2 in projectFolder into target, in this process; failure, when
// given, gets what the user is told.
bool exportSurvey(const QString& projectFolder, const QString& target, QString* failure = nullptr);

} // namespace sondrix::test
