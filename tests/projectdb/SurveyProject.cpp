/*
 * Makes the input photos of a survey round and exports the project on them through CPProject, with
 * failures given back as false.
 */
#include "tests/projectdb/SurveyProject.h"

#include "projectdb/CPProject.h"

#include <QColor>
#include <QDir>
#include <QImage>

#include <algorithm>

namespace sondrix::test {

bool writeSurveyPhotos(const QString& folder, int round, int count)
{
    if (!QDir().mkpath(folder))
        return false;
    for (int i = 1; i <= count; ++i) {
        QImage photo(32, 24, QImage::Format_RGB32);
        // Hue and brightness both move with the round: photo 1 gets hue 181 at value 180 in round
        // 1, and 351 at 240 in round 2. From round 3 on, std::min caps the value at 255.
        photo.fill(
            QColor::fromHsv((i * 11 + round * 170) % 360, 200, std::min(255, 120 + round * 60)));
        const QString name = QStringLiteral("/p%1.jpg").arg(i, 2, 10, QLatin1Char('0'));
        if (!photo.save(folder + name, "JPG"))
            return false;
    }
    return true;
}

bool exportSurvey(const QString& projectFolder, const QString& target, QString* failure)
{
    CPProject project;
    project.SetDirPath(projectFolder);
    project.SetFileName(QStringLiteral("Survey.kzx2"));
    project.SetName(QStringLiteral("Survey"));
    QString destination = target;
    return project.Load() && project.ExportProject(destination, failure);
}

} // namespace sondrix::test
