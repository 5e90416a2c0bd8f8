#pragma once

#include <QDialog>
#include <QSize>
#include <QString>

#include <memory>

class QPushButton;

// Stand-in for the shell's camera dialog: a full-screen live preview with Take and Cancel over
// the camera layer. The simulated camera's file can script the answer for unattended runs.
namespace platform {

class CameraDevice;

struct CameraCaptureRequest
{
    QString initialDir;
    QString defaultFileName;
    QSize resolution;
};

enum CameraCaptureResult : int
{
    kCaptureTaken = 0,
    kCaptureCancelled = 1,
    kCaptureFailed = -1,
};

// Takes one still into initialDir/defaultFileName at the requested still size.
int cameraCapture(const CameraCaptureRequest& request);

class CameraCaptureDialog final : public QDialog
{
    Q_OBJECT

public:
    CameraCaptureDialog(CameraDevice& camera, const QString& path, QWidget* parent = nullptr);

    QPushButton* takeButton() const { return m_take; }
    QPushButton* cancelButton() const { return m_cancel; }
    QWidget* previewArea() const { return m_preview; }

protected:
    void showEvent(QShowEvent* event) override;

private:
    void take();

    CameraDevice& m_camera;
    QString m_path;
    QWidget* m_preview = nullptr;
    QPushButton* m_take = nullptr;
    QPushButton* m_cancel = nullptr;
    bool m_previewStarted = false;
};

} // namespace platform
