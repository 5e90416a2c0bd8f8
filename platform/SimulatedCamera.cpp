/*
 * Stands in for a camera, driven by a settings file: the file gives the sizes, zoom, delays and
 * the steps that are to fail. Opening screens that file before reading it and yields no camera
 * when the file is absent, is refused by the screen or asks for a failing start. The preview is a
 * child widget that repaints itself on a timer, while stills are either a copy of a configured
 * JPEG or a frame drawn by the same painting code. The settings are read once at opening, so later
 * edits to the file do not reach an open camera.
 */
#include "platform/SimulatedCamera.h"

#include "platform/CameraScript.h"
#include "platform/DevicePaths.h"
#include "platform/SaveFile.h"
#include "platform/StoredVariantScreen.h"

#include <QDir>
#include <QFile>
#include <QImageWriter>
#include <QPainter>
#include <QRegularExpression>
#include <QSettings>
#include <QThread>
#include <QTimer>
#include <QWidget>

namespace platform {
namespace {

constexpr int kMaxSide = 10000;
constexpr int kFrameIntervalMs = 66;
constexpr int kJpegQuality = 90;

// "WxH" with an optional sign on the height; QSize(0, 0) for anything else or an absurd size.
QSize parseSize(const QString& text)
{
    static const QRegularExpression pattern(QStringLiteral("^\\s*(\\d+)\\s*[xX]\\s*(-?\\d+)\\s*$"));
    const QRegularExpressionMatch match = pattern.match(text);
    if (!match.hasMatch())
        return QSize(0, 0);
    const int width = match.captured(1).toInt();
    const int height = match.captured(2).toInt();
    // The height keeps its sign, so "640x-480" is a valid size. A number too long for an int
    // converts to 0 and is refused here too, and QSize(0, 0) can serve as the failure value
    // because no accepted size has a zero side.
    if (width < 1 || width > kMaxSide || height == 0 || height < -kMaxSide || height > kMaxSide)
        return QSize(0, 0);
    return QSize(width, height);
}

// Skipped entries leave no gap, so the indexes used by the size setters count accepted sizes only:
// "640x480, bad, 320x240" yields index 0 and index 1.
QList<QSize> parseSizes(const QVariant& value)
{
    QList<QSize> sizes;
    for (const QString& text : value.toStringList()) {
        const QSize size = parseSize(text);
        if (size.isNull())
            qWarning() << "simulated camera: skipping the size" << text;
        else
            sizes.append(size);
    }
    return sizes;
}

// A configured height may be negative, but an image to be drawn needs positive sides.
QSize absolute(const QSize& size)
{
    return QSize(qAbs(size.width()), qAbs(size.height()));
}

void paintFrame(QPainter& painter, const QSize& size, int frameNumber)
{
    painter.fillRect(QRect(QPoint(0, 0), size), SimulatedCamera::frameColour());
    // A bar sweeping across the top tenth shows that frames keep coming.
    const int barWidth = qMax(1, size.width() / 8);
    // The bar moves half its width a frame and wraps at the right edge. At a width of 240 it is 30
    // wide, starts at 15 in frame 1 and is back at 0 in frame 16. The lower bounds of 1 keep a
    // very narrow widget from a modulo by zero and from an invisible bar.
    const int barLeft = (frameNumber * barWidth / 2) % qMax(1, size.width());
    painter.fillRect(QRect(barLeft, 0, barWidth, qMax(1, size.height() / 10)), Qt::white);
}

class SimulatedPreview final : public QWidget
{
public:
    explicit SimulatedPreview(QWidget* owner) : QWidget(owner)
    {
        // The fill in paintFrame covers the whole widget, so Qt need not erase the background
        // before each frame. A paint that left parts uncovered would have to drop this attribute.
        setAttribute(Qt::WA_OpaquePaintEvent);
        m_timer.setInterval(kFrameIntervalMs);
        QObject::connect(&m_timer, &QTimer::timeout, this, [this] {
            ++m_frameNumber;
            update();
        });
        m_timer.start();
    }
    // The frame number survives a pause, so the bar goes on from where it stopped.
    void pause() { m_timer.stop(); }
    void resume() { m_timer.start(); }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        paintFrame(painter, size(), m_frameNumber);
    }

private:
    QTimer m_timer;
    int m_frameNumber = 0;
};

} // namespace

QString SimulatedCamera::configFile()
{
    return simulatedCameraFile();
}

std::unique_ptr<SimulatedCamera> SimulatedCamera::open()
{
    if (!QFile::exists(configFile()) || !platform::screenSettingsFile(configFile()))
        return nullptr;
    const QSettings settings(configFile(), QSettings::IniFormat);
    std::unique_ptr<SimulatedCamera> camera(new SimulatedCamera);
    camera->m_failures = settings.value(QStringLiteral("camera/fail")).toStringList();
    if (camera->fails("init"))
        return nullptr;
    camera->m_stills = parseSizes(settings.value(QStringLiteral("camera/stills")));
    camera->m_previews = parseSizes(settings.value(QStringLiteral("camera/previews")));
    const QStringList zoom = settings.value(QStringLiteral("camera/zoom")).toStringList();
    // The zoom is taken only as a complete list of four numbers; with any other count the range
    // and the current zoom stay as constructed.
    if (zoom.size() == 4) {
        camera->m_zoomRange = {zoom[0].trimmed().toInt(), zoom[1].trimmed().toInt(),
                               zoom[2].trimmed().toInt(), zoom[3].trimmed().toInt()};
        camera->m_zoom = camera->m_zoomRange.defaultValue;
    }
    camera->m_focusAnswer = settings.value(QStringLiteral("camera/focus"), 0).toInt();
    camera->m_stillDelayMs = settings.value(QStringLiteral("camera/stillDelayMs"), 0).toInt();
    const QString jpeg = settings.value(QStringLiteral("camera/stillJpeg")).toString();
    // A relative name is taken from the devices folder, an absolute one stays as it is. Whether
    // the file can be opened shows only at the capture.
    if (!jpeg.isEmpty())
        camera->m_stillJpeg = QDir(devicesFolder()).absoluteFilePath(jpeg);
    camera->m_dialogAnswer = scriptedCameraAnswer();
    return camera;
}

QColor SimulatedCamera::frameColour()
{
    return QColor(40, 120, 200);
}

QImage SimulatedCamera::drawFrame(const QSize& size, int frameNumber)
{
    // A new QImage has uninitialised pixels; the first fill in paintFrame sets every one of them.
    QImage image(size, QImage::Format_RGB32);
    QPainter painter(&image);
    paintFrame(painter, size, frameNumber);
    return image;
}

SimulatedCamera::~SimulatedCamera()
{
    // The view's parent is the owner widget, which may live longer than the camera, so the view is
    // not left for it to delete.
    delete m_view.data();
}

bool SimulatedCamera::fails(const char* what) const
{
    // Entries are trimmed but compared with their case, so "init, still" names two failures and
    // "Init" none.
    for (const QString& failure : m_failures) {
        if (failure.trimmed() == QLatin1String(what))
            return true;
    }
    return false;
}

bool SimulatedCamera::setStillSize(int index)
{
    if (index < 0 || index >= m_stills.size())
        return false;
    m_stillIndex = index;
    return true;
}

bool SimulatedCamera::setPreviewSize(int index)
{
    if (index < 0 || index >= m_previews.size())
        return false;
    m_previewIndex = index;
    return true;
}

bool SimulatedCamera::startPreview(QWidget* owner, const QRect& rect)
{
    if (!owner || fails("preview"))
        return false;
    // The earlier view goes first, so that repeated starts do not stack previews on the owner. A
    // start that is refused above leaves the earlier view running.
    delete m_view.data();
    auto* view = new SimulatedPreview(owner);
    view->setGeometry(rect);
    view->show();
    m_view = view;
    return true;
}

void SimulatedCamera::stopPreview()
{
    // The view is only hidden and its timer stopped; run brings the same one back. Without a
    // started preview both do nothing, and run still reports success.
    if (auto* view = static_cast<SimulatedPreview*>(m_view.data())) {
        view->pause();
        view->hide();
    }
}

bool SimulatedCamera::run()
{
    if (auto* view = static_cast<SimulatedPreview*>(m_view.data())) {
        view->resume();
        view->show();
    }
    return true;
}

QSize SimulatedCamera::currentStillSize() const
{
    if (m_stillIndex < m_stills.size())
        return absolute(m_stills[m_stillIndex]);
    // Without still formats the still is a frame of the preview.
    if (m_stills.isEmpty() && m_previewIndex < m_previews.size())
        return absolute(m_previews[m_previewIndex]);
    // This invalid size counts as empty, which makes captureStill fail when it has to draw the
    // still.
    return QSize();
}

bool SimulatedCamera::captureStill(const QString& path, int timeoutMs)
{
    // Delays are kept short in tests; one past the caller's wait is answered at once, as if the
    // still arrived after the caller had given up.
    if (fails("still") || m_stillDelayMs > timeoutMs)
        return false;
    // The wait blocks the calling thread, but never beyond timeoutMs: with a timeout of 200, a
    // delay of 200 is slept in full and one of 300 has already returned false.
    if (m_stillDelayMs > 0)
        QThread::msleep(static_cast<unsigned long>(m_stillDelayMs));

    platform::SaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    // A configured JPEG is copied byte for byte, so its own dimensions apply and the chosen still
    // size has no effect. Each failure from here on returns before commit, and the still counts as
    // taken only when commit succeeds.
    if (!m_stillJpeg.isEmpty()) {
        QFile source(m_stillJpeg);
        if (!source.open(QIODevice::ReadOnly) || file.write(source.readAll()) < 0)
            return false;
    } else {
        const QSize size = currentStillSize();
        if (size.isEmpty())
            return false;
        QImageWriter writer(&file, "jpeg");
        writer.setQuality(kJpegQuality);
        // The frame number is fixed at 0, so stills of one size show the same picture, with the
        // bar at the left edge.
        if (!writer.write(drawFrame(size, 0)))
            return false;
    }
    return file.commit();
}

int SimulatedCamera::setZoom(int value)
{
    // Both ends of the range are allowed. A refused value leaves the current zoom as it was.
    if (value < m_zoomRange.minimum || value > m_zoomRange.maximum)
        return -1;
    m_zoom = value;
    return 0;
}

} // namespace platform
