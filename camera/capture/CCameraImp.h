/*
 * Declares the IEgrelle implementation that owns one platform camera. A successful Init sets up
 * the device, the ready flag and the preview list together, and the other operations test the flag
 * before touching the device. Copying is off because the device has a single owner.
 */
#pragma once

#include "camera/capture/IEgrelle.h"

#include <QPointer>
#include <QVector>

#include <memory>

namespace platform {
class CameraDevice;
}

class CCameraImp final : public IEgrelle
{
public:
    CCameraImp() = default;
    // Defined in the .cpp file, where CameraDevice is a complete type, as unique_ptr needs to
    // delete it.
    ~CCameraImp() override;
    CCameraImp(const CCameraImp&) = delete;
    CCameraImp& operator=(const CCameraImp&) = delete;

    int Init() override;
    int IsInit() override;
    int StartPreview(QWidget* owner, const QRect* rect) override;
    void StopPreview() override;
    void Run() override;
    int TakeStill(const QString& path) override;
    int GetStillCapCount() override;
    void GetStillCap(int index, int* width, int* height) override;
    int SetStillResolution(int width, int height) override;
    int SetStillResolutionFromOem(int* width, int* height) override;
    int SetPreviewFormat(int* width, int* height) override;
    int AutoFocus() override;
    void GetZoomRange(int* minimum, int* maximum, int* step, int* defaultValue) override;
    int SetZoom(int value) override;
    int GetZoom() override;

private:
    // One preview format: its index in the camera's list and its size as absolute values.
    struct PreviewFormat
    {
        int index;
        int width;
        int height;
    };

    std::unique_ptr<platform::CameraDevice> m_camera;
    bool m_ready = false;
    QPointer<QWidget> m_previewOwner;
    // Result of the last startPreview; StopPreview does nothing while it is false.
    bool m_previewStarted = false;
    QVector<PreviewFormat> m_previewFormats;
};
