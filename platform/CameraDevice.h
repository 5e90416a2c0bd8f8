#pragma once

#include <QList>
#include <QRect>
#include <QSize>
#include <QString>

#include <memory>

class QWidget;

// The device camera: still and preview formats, a live preview painted into a widget of the
// caller, stills written as JPEG files, focus and zoom. Two kinds stand behind it: the simulated
// camera set up by "<root>/devices/camera.ini" (see SimulatedCamera.h) and the Qt Multimedia camera
// of the host. GUI thread only.
namespace platform {

struct CameraZoomRange
{
    int minimum = 0;
    int maximum = 0;
    int step = 0;
    int defaultValue = 0;
};

class CameraDevice
{
public:
    virtual ~CameraDevice() = default;

    // Sizes as the driver lists them; a height may be negative (bottom-up formats).
    virtual QList<QSize> stillSizes() const = 0;
    virtual bool setStillSize(int index) = 0;
    virtual QList<QSize> previewSizes() const = 0;
    virtual bool setPreviewSize(int index) = 0;

    // The live picture as a child of owner, over rect (owner's coordinates).
    virtual bool startPreview(QWidget* owner, const QRect& rect) = 0;
    virtual void stopPreview() = 0;
    virtual bool run() = 0;

    // Writes a whole JPEG at the still size to path (a file appears only complete). False, and
    // no file, when no still arrived within timeoutMs.
    virtual bool captureStill(const QString& path, int timeoutMs) = 0;

    // Negative when the camera refuses.
    virtual int autoFocus() = 0;
    virtual CameraZoomRange zoomRange() const = 0;
    // The camera's result code, 0 on success.
    virtual int setZoom(int value) = 0;
    virtual int zoom() const = 0;

    // What the shell's camera dialog answers without a user: "take", "cancel" or empty (ask).
    virtual QString scriptedDialogAnswer() const { return QString(); }
};

// The simulated camera when its file exists, else the host's first camera, else null.
std::unique_ptr<CameraDevice> openCamera();

} // namespace platform
