#pragma once

#include "platform/CameraDevice.h"

#include <QCamera>
#include <QCameraDevice>
#include <QImage>
#include <QImageCapture>
#include <QMediaCaptureSession>
#include <QPointer>
#include <QVideoSink>

// The host's camera through Qt Multimedia: stills from the device's photo resolutions, preview
// formats from its video formats, the frames of a video sink painted into the owner's widget.
// Zoom values are the zoom factor times 100.
namespace platform {

class MultimediaCamera final : public CameraDevice
{
public:
    // Null when the host has no camera.
    static std::unique_ptr<MultimediaCamera> open();
    ~MultimediaCamera() override;

    QList<QSize> stillSizes() const override { return m_stills; }
    bool setStillSize(int index) override;
    QList<QSize> previewSizes() const override;
    bool setPreviewSize(int index) override;
    bool startPreview(QWidget* owner, const QRect& rect) override;
    void stopPreview() override;
    bool run() override;
    bool captureStill(const QString& path, int timeoutMs) override;
    int autoFocus() override;
    CameraZoomRange zoomRange() const override;
    int setZoom(int value) override;
    int zoom() const override;

private:
    explicit MultimediaCamera(const QCameraDevice& device);

    QCameraDevice m_device;
    QCamera m_camera;
    QImageCapture m_capture;
    QVideoSink m_sink;
    QMediaCaptureSession m_session;
    QList<QSize> m_stills;
    QSize m_stillSize;
    QPointer<QWidget> m_view;
};

} // namespace platform
