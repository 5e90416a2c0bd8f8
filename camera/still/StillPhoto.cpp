/*
 * Takes one photo through the camera dialog and turns the outcome into an exit code.
 * takeStillPhoto chooses a still size, splits the target path, removes the file at the target,
 * runs the dialog and then checks that the target decodes. Without the removal, a photo from an
 * earlier run could pass that last check.
 */
#include "camera/still/StillPhoto.h"

#include "platform/CameraCaptureDialog.h"
#include "platform/CameraDevice.h"

#include <QDir>
#include <QFile>
#include <QImageReader>

namespace still {
namespace {

// Still sizes as absolute values; empty when there is no camera.
QList<QSize> readStillSizes()
{
    const std::unique_ptr<platform::CameraDevice> camera = platform::openCamera();
    QList<QSize> sizes;
    if (!camera)
        return sizes;
    // A size may come with a negative side: 640 x -480 becomes 640 x 480 and can match in
    // chooseResolution.
    for (const QSize& size : camera->stillSizes())
        sizes.append(QSize(qAbs(size.width()), qAbs(size.height())));
    return sizes;
}

} // namespace

int chooseResolution(const QList<QSize>& stills)
{
    const int exact = static_cast<int>(stills.indexOf(QSize(640, 480)));
    if (exact >= 0)
        return exact;
    return stills.isEmpty() ? -1 : 0;
}

PhotoPathParts splitPhotoPath(const QString& path, const QString& workingDirectory)
{
    const qsizetype separator =
        qMax(path.lastIndexOf(QLatin1Char('/')), path.lastIndexOf(QLatin1Char('\\')));
    if (separator < 0)
        return {workingDirectory, path};
    QString folder = path.left(separator);
    folder.replace(QLatin1Char('\\'), QLatin1Char('/'));
    // "/a.jpg" splits at position 0 and leaves no folder; the root is put back, because an empty
    // QDir path means the current directory.
    if (folder.isEmpty())
        folder = QStringLiteral("/");
    return {folder, path.mid(separator + 1)};
}

bool photoAt(const QString& path)
{
    QImageReader reader(path, "jpeg");
    return reader.canRead() && !reader.read().isNull();
}

int takeStillPhoto(const QStringList& arguments)
{
    if (arguments.isEmpty() || arguments.first().isEmpty())
        return 0;
    const QList<QSize> stills = readStillSizes();
    const int choice = chooseResolution(stills);
    // No camera and a camera without sizes both end here, before the existing file is removed.
    if (choice < 0)
        return 0;

    const PhotoPathParts parts = splitPhotoPath(arguments.first(), QDir::currentPath());
    const QString target = QDir(parts.folder).filePath(parts.fileName);
    QFile::remove(target);

    platform::CameraCaptureRequest request;
    request.initialDir = parts.folder;
    request.defaultFileName = parts.fileName;
    request.resolution = stills[choice];
    const int result = platform::cameraCapture(request);
    // The dialog's word is not enough: a capture reported as taken still gives 0 unless a JPEG
    // decodes at the target.
    return result == platform::kCaptureTaken && photoAt(target) ? 1 : 0;
}

} // namespace still
