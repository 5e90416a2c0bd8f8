#pragma once

#include <QList>
#include <QSize>
#include <QString>
#include <QStringList>

// Fotrand: one photo through the camera dialog into the file named by the first argument.
namespace still {

struct PhotoPathParts
{
    QString folder;
    QString fileName;
};

// The first capability of exactly 640 x 480, else the first; -1 without any.
int chooseResolution(const QList<QSize>& stills);

// Splits at the later of the last "/" and "\". A bare name lies in the working directory.
PhotoPathParts splitPhotoPath(const QString& path, const QString& workingDirectory);

// True when a JPEG that decodes stands at path.
bool photoAt(const QString& path);

// The program's exit code for its arguments (the program name excluded): 1 only when a photo
// stands at the target afterwards.
int takeStillPhoto(const QStringList& arguments);

} // namespace still
