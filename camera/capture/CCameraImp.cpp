/*
 * Drives one platform camera behind the IEgrelle interface. Init opens the device and sets
 * m_ready; until then the other operations return 0, zero their outputs or do nothing. Sizes are
 * chosen by matching a request against the lists the camera reports and passing the matching index
 * back to it. The OEM path first swaps the request for a registry size where one applies, then
 * goes through SetStillResolution like a direct call.
 */
#include "camera/capture/CCameraImp.h"

#include "platform/CameraDevice.h"
#include "platform/Registry.h"

#include <QRect>
#include <QThread>
#include <QWidget>

#include <cmath>

namespace {

constexpr int kStillTimeoutMs = 5000;
constexpr int kFocusSettleMs = 250;
constexpr int kLastOemKey = 50;
constexpr double kAspectTolerance = 0.2;

const QString kOemResolutionKey =
    QStringLiteral("Software\\Microsoft\\Pictures\\Camera\\OEM\\PictureResolution");
const QString kUserCameraKey = QStringLiteral("Software\\Microsoft\\Pictures\\Camera\\USER");

struct OemSize
{
    int width;
    int height;
};

// The sizes the device maker lists: keys 0 to 50 in order, until "OptionNum" were found. A key
// counts when its colour-format subkey names a class and it carries both dimensions.
QVector<OemSize> readOemSizes()
{
    using platform::RegistryRoot;
    uint32_t wanted = 0;
    platform::readRegistryDword(RegistryRoot::LocalMachine, kOemResolutionKey,
                                QStringLiteral("OptionNum"), wanted);
    QVector<OemSize> sizes;
    // Incomplete keys are skipped without leaving a gap: with an OptionNum of 2 and only keys 0
    // and 3 complete, the list holds them at positions 0 and 1. A position in the list therefore
    // need not equal its key number. With wanted at 0 the loop does not run.
    for (int i = 0; i <= kLastOemKey && static_cast<uint32_t>(sizes.size()) < wanted; ++i) {
        const QString key = kOemResolutionKey + QLatin1Char('\\') + QString::number(i);
        QString colourClass;
        uint32_t height = 0;
        uint32_t width = 0;
        if (!platform::readRegistryString(RegistryRoot::LocalMachine,
                                          key + QStringLiteral("\\PreviewColorFormatCLSID"),
                                          QStringLiteral("IClass"), colourClass) ||
            !platform::readRegistryDword(RegistryRoot::LocalMachine, key, QStringLiteral("Height"),
                                         height) ||
            !platform::readRegistryDword(RegistryRoot::LocalMachine, key, QStringLiteral("Width"),
                                         width))
            continue;
        sizes.append({static_cast<int>(width), static_cast<int>(height)});
    }
    return sizes;
}

} // namespace

IEgrelle::~IEgrelle() = default;

IEgrelle* CreateEgrelle()
{
    return new (std::nothrow) CCameraImp;
}

void ReleaseEgrelle(IEgrelle* egrelle)
{
    // For an object from CreateEgrelle, the virtual destructor leads to ~CCameraImp, which calls
    // StopPreview before the device goes.
    delete egrelle;
}

CCameraImp::~CCameraImp()
{
    // Runs before the members are destroyed, so m_camera still exists for stopPreview().
    if (m_ready)
        StopPreview();
}

int CCameraImp::Init()
{
    m_camera = platform::openCamera();
    if (!m_camera)
        return 0;
    m_previewFormats.clear();
    const QList<QSize> previews = m_camera->previewSizes();
    // Each entry keeps its position in the camera's list, because setPreviewSize takes that index
    // and not a size.
    for (int i = 0; i < previews.size(); ++i)
        m_previewFormats.append({i, qAbs(previews[i].width()), qAbs(previews[i].height())});
    m_ready = true;
    return 1;
}

int CCameraImp::IsInit()
{
    return m_ready ? 1 : 0;
}

int CCameraImp::StartPreview(QWidget* owner, const QRect* rect)
{
    if (!m_ready || !owner || !rect)
        return 0;
    m_previewOwner = owner;
    m_previewStarted = m_camera->startPreview(owner, *rect);
    return m_previewStarted ? 1 : 0;
}

void CCameraImp::StopPreview()
{
    if (!m_ready || !m_previewStarted)
        return;
    m_camera->stopPreview();
}

void CCameraImp::Run()
{
    if (m_ready)
        m_camera->run();
}

int CCameraImp::TakeStill(const QString& path)
{
    if (m_ready && !m_camera->captureStill(path, kStillTimeoutMs))
        qWarning() << "Egrelle: no still arrived for" << path;
    return 0;
}

int CCameraImp::GetStillCapCount()
{
    return m_ready ? static_cast<int>(m_camera->stillSizes().size()) : 0;
}

// Both outputs are cleared before the remaining checks, so a call before Init also reads as 0 by
// 0. If either pointer is null, the other output stays untouched.
void CCameraImp::GetStillCap(int index, int* width, int* height)
{
    if (!width || !height)
        return;
    *width = 0;
    *height = 0;
    if (!m_ready)
        return;
    const QList<QSize> stills = m_camera->stillSizes();
    if (index < 0 || index >= stills.size())
        return;
    *width = stills[index].width();
    *height = stills[index].height();
}

int CCameraImp::SetStillResolution(int width, int height)
{
    if (!m_ready)
        return 0;
    const QList<QSize> stills = m_camera->stillSizes();
    for (int i = 0; i < stills.size(); ++i) {
        // Reported sizes may be signed, so a capability of 640 by -480 matches a request for 640
        // and 480. The first match decides, even when setting it fails.
        if (qAbs(stills[i].width()) == width && qAbs(stills[i].height()) == height)
            return m_camera->setStillSize(i) ? 1 : 0;
    }
    // Nothing was set: the still would come at whatever size the camera has, so say so.
    return 0;
}

// A requested size that is on the OEM list is kept. Otherwise the user's Resolution value picks a
// list entry, which overwrites *width and *height even if setting it then fails. With no list or
// no user value the request goes on unchanged.
int CCameraImp::SetStillResolutionFromOem(int* width, int* height)
{
    if (!m_ready || !width || !height)
        return 0;
    const QVector<OemSize> sizes = readOemSizes();
    const bool listed = std::any_of(sizes.cbegin(), sizes.cend(), [&](const OemSize& size) {
        return size.width == *width && size.height == *height;
    });
    uint32_t choice = 0;
    if (!listed && !sizes.isEmpty() &&
        platform::readRegistryDword(platform::RegistryRoot::CurrentUser, kUserCameraKey,
                                    QStringLiteral("Resolution"), choice)) {
        // Resolution is a position in the list; a value of 7 with three sizes listed falls back to
        // entry 0.
        const OemSize& chosen = sizes[choice < static_cast<uint32_t>(sizes.size()) ? choice : 0];
        *width = chosen.width;
        *height = chosen.height;
    }
    return SetStillResolution(*width, *height);
}

int CCameraImp::SetPreviewFormat(int* width, int* height)
{
    if (!m_ready || !width || !height || *width <= 0 || *height <= 0 || m_previewFormats.isEmpty())
        return 0;
    const double ratio = static_cast<double>(*width) / *height;
    const PreviewFormat* best = nullptr;
    // Starting at *width also limits the search: a format must be less than the requested width
    // away. For 320 by 240, 352 by 288 passes (ratios 1.33 and 1.22, distance 32), 640 by 360
    // fails on aspect, and 640 by 480 fails because its distance of 320 is not below 320.
    int bestDistance = *width;
    for (const PreviewFormat& format : m_previewFormats) {
        if (format.height == 0 || std::fabs(static_cast<double>(format.width) / format.height -
                                            ratio) >= kAspectTolerance)
            continue;
        const int distance = std::abs(format.width - *width);
        if (distance < bestDistance) {
            bestDistance = distance;
            best = &format;
        }
    }
    if (!best || !m_camera->setPreviewSize(best->index))
        return 0;
    *width = best->width;
    *height = best->height;
    return 1;
}

int CCameraImp::AutoFocus()
{
    if (!m_ready)
        return 0;
    const int result = m_camera->autoFocus();
    // Holds the calling thread for 250 ms after an accepted request; a negative result returns at
    // once.
    if (result >= 0)
        QThread::msleep(kFocusSettleMs);
    return result;
}

void CCameraImp::GetZoomRange(int* minimum, int* maximum, int* step, int* defaultValue)
{
    if (!m_ready || !minimum || !maximum || !step || !defaultValue)
        return;
    const platform::CameraZoomRange range = m_camera->zoomRange();
    *minimum = range.minimum;
    *maximum = range.maximum;
    *step = range.step;
    *defaultValue = range.defaultValue;
}

int CCameraImp::SetZoom(int value)
{
    return m_ready ? m_camera->setZoom(value) : 0;
}

int CCameraImp::GetZoom()
{
    return m_ready ? m_camera->zoom() : 0;
}
