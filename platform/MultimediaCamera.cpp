/*
 * Drives the default camera through one capture session that joins the camera, the still capture
 * and a video sink. Preview frames travel from the sink to a child widget of the caller's window,
 * which keeps the newest one and repaints; stills come back as a signal and are written as JPEG.
 * Sizes are chosen by index into the lists the object hands out. A still needs a capture that
 * reports itself ready, so the camera has to be started first.
 */
#include "platform/MultimediaCamera.h"
#include "platform/SaveFile.h"

#include <QEventLoop>
#include <QImageWriter>
#include <QMediaDevices>
#include <QPainter>
#include <QTimer>
#include <QVideoFrame>
#include <QWidget>

namespace platform {
namespace {

constexpr int kZoomScale = 100;
constexpr int kJpegQuality = 90;

// Paints the newest frame of the sink over its whole area.
class VideoView final : public QWidget
{
public:
    // The view is the context object of the connection, so deleting the view also ends the
    // delivery of frames to it.
    VideoView(QWidget* owner, QVideoSink& sink) : QWidget(owner)
    {
        // Qt then does not clear the background, so paintEvent must cover every pixel itself; that
        // is why it paints black before the first frame. A frame is stretched to the widget,
        // whatever its proportions.
        setAttribute(Qt::WA_OpaquePaintEvent);
        connect(&sink, &QVideoSink::videoFrameChanged, this, [this](const QVideoFrame& frame) {
            m_frame = frame.toImage();
            update();
        });
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        if (m_frame.isNull())
            painter.fillRect(rect(), Qt::black);
        else
            painter.drawImage(rect(), m_frame);
    }

private:
    QImage m_frame;
};

} // namespace

std::unique_ptr<MultimediaCamera> MultimediaCamera::open()
{
    const QCameraDevice device = QMediaDevices::defaultVideoInput();
    if (device.isNull())
        return nullptr;
    // The constructor is private, out of reach of std::make_unique.
    return std::unique_ptr<MultimediaCamera>(new MultimediaCamera(device));
}

MultimediaCamera::MultimediaCamera(const QCameraDevice& device)
    : m_device(device), m_camera(device), m_stills(device.photoResolutions())
{
    m_session.setCamera(&m_camera);
    m_session.setImageCapture(&m_capture);
    m_session.setVideoSink(&m_sink);
    m_capture.setFileFormat(QImageCapture::JPEG);
}

// The view may already be gone with its owner widget; the QPointer is null then and the delete
// does nothing.
MultimediaCamera::~MultimediaCamera()
{
    m_camera.stop();
    delete m_view.data();
}

bool MultimediaCamera::setStillSize(int index)
{
    if (index < 0 || index >= m_stills.size())
        return false;
    m_stillSize = m_stills[index];
    m_capture.setResolution(m_stillSize);
    return true;
}

// One entry per video format, so a resolution offered in several formats appears several times.
// Keep the duplicates: setPreviewSize uses the same index into the format list.
QList<QSize> MultimediaCamera::previewSizes() const
{
    QList<QSize> sizes;
    for (const QCameraFormat& format : m_device.videoFormats())
        sizes.append(format.resolution());
    return sizes;
}

bool MultimediaCamera::setPreviewSize(int index)
{
    const QList<QCameraFormat> formats = m_device.videoFormats();
    if (index < 0 || index >= formats.size())
        return false;
    m_camera.setCameraFormat(formats[index]);
    // A camera that names no photo size takes its stills at the size it shows.
    if (m_stills.isEmpty())
        m_capture.setResolution(formats[index].resolution());
    return true;
}

bool MultimediaCamera::startPreview(QWidget* owner, const QRect& rect)
{
    if (!owner)
        return false;
    // A second start replaces the earlier view instead of stacking another one over it.
    delete m_view.data();
    auto* view = new VideoView(owner, m_sink);
    view->setGeometry(rect);
    view->show();
    m_view = view;
    m_camera.start();
    return m_camera.isActive() && m_camera.error() == QCamera::NoError;
}

// The view is only hidden, so that run can show it again at the same place.
void MultimediaCamera::stopPreview()
{
    m_camera.stop();
    if (m_view)
        m_view->hide();
}

bool MultimediaCamera::run()
{
    m_camera.start();
    if (m_view)
        m_view->show();
    return m_camera.isActive();
}

bool MultimediaCamera::captureStill(const QString& path, int timeoutMs)
{
    if (!m_capture.isReadyForCapture())
        return false;
    QImage still;
    // A local event loop turns the asynchronous capture into a blocking call. The image, an error
    // or the timeout ends it, and only the image fills still. Other events of this thread are
    // handled meanwhile, so callers can be re-entered.
    QEventLoop loop;
    QTimer::singleShot(timeoutMs, &loop, &QEventLoop::quit);
    const auto captured = QObject::connect(&m_capture, &QImageCapture::imageCaptured, &loop,
                                           [&](int, const QImage& image) {
                                               still = image;
                                               loop.quit();
                                           });
    const auto failed =
        QObject::connect(&m_capture, &QImageCapture::errorOccurred, &loop, &QEventLoop::quit);
    m_capture.capture();
    loop.exec();
    // The handler writes to locals of this call, so it must not stay connected after it.
    QObject::disconnect(captured);
    QObject::disconnect(failed);
    if (still.isNull())
        return false;
    platform::SaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    QImageWriter writer(&file, "jpeg");
    writer.setQuality(kJpegQuality);
    // The file is committed only once the whole image has been encoded.
    return writer.write(still) && file.commit();
}

// Returns 0 once the mode is set, which does not mean that the picture is in focus yet; -1 when
// the camera lacks the mode.
int MultimediaCamera::autoFocus()
{
    if (!m_camera.isFocusModeSupported(QCamera::FocusModeAuto))
        return -1;
    m_camera.setFocusMode(QCamera::FocusModeAuto);
    return 0;
}

// Factors from 1.0 to 4.0 give a range of 100 to 400.
CameraZoomRange MultimediaCamera::zoomRange() const
{
    return {qRound(m_camera.minimumZoomFactor() * kZoomScale),
            qRound(m_camera.maximumZoomFactor() * kZoomScale), 1, kZoomScale};
}

// A value outside the range is refused with -1, not clamped; 250 sets a factor of 2.5.
int MultimediaCamera::setZoom(int value)
{
    const CameraZoomRange range = zoomRange();
    if (value < range.minimum || value > range.maximum)
        return -1;
    m_camera.setZoomFactor(static_cast<float>(value) / kZoomScale);
    return 0;
}

int MultimediaCamera::zoom() const
{
    // Rounded, not cut off, so that a float just below the wanted factor does not lose a unit.
    return qRound(m_camera.zoomFactor() * kZoomScale);
}

} // namespace platform
