/*
 * Takes one still to a file, either at once when the camera scripts an answer or through a
 * full-screen preview dialog. cameraCapture opens the camera, picks the still size and maps the
 * outcome to a result code; the dialog borrows the camera and lets its Take button write the file.
 */
#include "platform/CameraCaptureDialog.h"

#include "platform/CameraDevice.h"

#include <QDir>
#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>

namespace platform {
namespace {

constexpr int kStillTimeoutMs = 5000;

// Compares absolute sizes, since a listed height may be negative: 640 x -480 matches a request for
// 640 x 480. Without a match the first size is used; -1 means the camera lists none.
int chooseStill(CameraDevice& camera, const QSize& resolution)
{
    const QList<QSize> stills = camera.stillSizes();
    for (int i = 0; i < stills.size(); ++i) {
        if (qAbs(stills[i].width()) == resolution.width() &&
            qAbs(stills[i].height()) == resolution.height())
            return i;
    }
    return stills.isEmpty() ? -1 : 0;
}

} // namespace

int cameraCapture(const CameraCaptureRequest& request)
{
    std::unique_ptr<CameraDevice> camera = openCamera();
    if (!camera || request.defaultFileName.isEmpty())
        return kCaptureFailed;
    const int still = chooseStill(*camera, request.resolution);
    if (still < 0 || !camera->setStillSize(still))
        return kCaptureFailed;
    const QString path = QDir(request.initialDir).filePath(request.defaultFileName);

    const QString answer = camera->scriptedDialogAnswer();
    if (answer == QLatin1String("cancel"))
        return kCaptureCancelled;
    if (answer == QLatin1String("take"))
        return camera->captureStill(path, kStillTimeoutMs) ? kCaptureTaken : kCaptureFailed;

    // Declared after camera, so the dialog, which holds a reference to it, is destroyed first.
    CameraCaptureDialog dialog(*camera, path);
    dialog.showFullScreen();
    if (dialog.exec() != QDialog::Accepted)
        return kCaptureCancelled;
    return QFile::exists(path) ? kCaptureTaken : kCaptureFailed;
}

CameraCaptureDialog::CameraCaptureDialog(CameraDevice& camera, const QString& path, QWidget* parent)
    : QDialog(parent), m_camera(camera), m_path(path)
{
    setWindowTitle(tr("Camera"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    m_preview = new QWidget(this);
    m_preview->setStyleSheet(QStringLiteral("background: black"));
    m_preview->setAttribute(Qt::WA_StyledBackground);
    layout->addWidget(m_preview, 1);
    auto* buttons = new QHBoxLayout;
    m_take = new QPushButton(tr("Take"), this);
    m_cancel = new QPushButton(tr("Cancel"), this);
    buttons->addWidget(m_take);
    buttons->addWidget(m_cancel);
    layout->addLayout(buttons);
    connect(m_take, &QPushButton::clicked, this, &CameraCaptureDialog::take);
    connect(m_cancel, &QPushButton::clicked, this, &QDialog::reject);
}

void CameraCaptureDialog::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    // Waits for the first show because the layout has not sized m_preview in the constructor. A
    // failed start leaves the flag false, so the next show tries again.
    if (!m_previewStarted)
        m_previewStarted = m_camera.startPreview(m_preview, m_preview->rect());
}

// The preview stops before the still is requested. A failed still rejects the dialog, which
// cameraCapture returns as kCaptureCancelled.
void CameraCaptureDialog::take()
{
    m_camera.stopPreview();
    if (m_camera.captureStill(m_path, kStillTimeoutMs))
        accept();
    else
        reject();
}

} // namespace platform
