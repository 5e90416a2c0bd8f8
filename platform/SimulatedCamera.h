#pragma once

#include "platform/CameraDevice.h"

#include <QColor>
#include <QImage>
#include <QPointer>
#include <QStringList>

// A camera fed from "<root>/devices/camera.ini" (INI, C-locale numbers), read when it is opened:
//   [camera]
//   stills=1600x1200, 640x480      still capabilities in driver order ("WxH", H may be negative);
//                                  none: stills come at the preview format's size
//   previews=640x480, 320x240      preview formats
//   zoom=10, 100, 10, 10           minimum, maximum, step, default
//   focus=0                        the answer of autofocus (negative refuses)
//   stillDelayMs=0                 time a still takes; longer than the caller waits: no still
//   stillJpeg=photo.jpg            hand out this JPEG (relative to the devices folder) instead
//   fail=init, preview, still      what fails: opening, starting the preview, taking a still
//   dialog=take                    scripted answer of the camera dialog: take or cancel
// Frames and stills are drawn: a plain field of frameColour() with a moving bar and a counter.
namespace platform {

class SimulatedCamera final : public CameraDevice
{
public:
    static QString configFile();
    // Null when the file is missing or names the "init" failure.
    static std::unique_ptr<SimulatedCamera> open();

    // The colour that fills every frame and still.
    static QColor frameColour();
    static QImage drawFrame(const QSize& size, int frameNumber);

    ~SimulatedCamera() override;

    QList<QSize> stillSizes() const override { return m_stills; }
    bool setStillSize(int index) override;
    QList<QSize> previewSizes() const override { return m_previews; }
    bool setPreviewSize(int index) override;
    bool startPreview(QWidget* owner, const QRect& rect) override;
    void stopPreview() override;
    bool run() override;
    bool captureStill(const QString& path, int timeoutMs) override;
    int autoFocus() override { return m_focusAnswer; }
    CameraZoomRange zoomRange() const override { return m_zoomRange; }
    int setZoom(int value) override;
    int zoom() const override { return m_zoom; }
    QString scriptedDialogAnswer() const override { return m_dialogAnswer; }

private:
    SimulatedCamera() = default;
    bool fails(const char* what) const;
    QSize currentStillSize() const;

    QList<QSize> m_stills;
    QList<QSize> m_previews;
    int m_stillIndex = 0;
    int m_previewIndex = 0;
    CameraZoomRange m_zoomRange;
    int m_zoom = 0;
    int m_focusAnswer = 0;
    int m_stillDelayMs = 0;
    QString m_stillJpeg;
    QStringList m_failures;
    QString m_dialogAnswer;
    QPointer<QWidget> m_view;
};

} // namespace platform
