#pragma once

#include "egrelle_export.h"

#include <QString>

class QRect;
class QWidget;

// The camera as the camera program drives it: one object, created by CreateEgrelle and destroyed
// by ReleaseEgrelle. Operations in a fixed order; each gives 0 or does nothing before Init.
class EGRELLE_EXPORT IEgrelle
{
public:
    IEgrelle() = default;
    IEgrelle(const IEgrelle&) = default;
    IEgrelle& operator=(const IEgrelle&) = default;
    virtual ~IEgrelle();

    // 1 when the camera is ready.
    virtual int Init() = 0;
    virtual int IsInit() = 0;
    // The live picture over rect (owner's coordinates); 1 when it runs.
    virtual int StartPreview(QWidget* owner, const QRect* rect) = 0;
    virtual void StopPreview() = 0;
    virtual void Run() = 0;
    // Writes the still to path, waiting at most 5000 ms. Always 0: success shows in the file.
    virtual int TakeStill(const QString& path) = 0;
    virtual int GetStillCapCount() = 0;
    // The capability's size as the driver gives it (signed); 0 and 0 for a bad index.
    virtual void GetStillCap(int index, int* width, int* height) = 0;
    // 1 when set; 0 when no capability has that size (nothing changes then) or setting fails.
    virtual int SetStillResolution(int width, int height) = 0;
    // Chooses among the sizes the device maker lists in the registry; 0 when none can be chosen.
    virtual int SetStillResolutionFromOem(int* width, int* height) = 0;
    // Sets the preview format nearest to the size in the same aspect; 1 when one was set, and
    // the size becomes the format's.
    virtual int SetPreviewFormat(int* width, int* height) = 0;
    // Negative when the camera refuses.
    virtual int AutoFocus() = 0;
    virtual void GetZoomRange(int* minimum, int* maximum, int* step, int* defaultValue) = 0;
    virtual int SetZoom(int value) = 0;
    virtual int GetZoom() = 0;
};

// Null when memory runs out.
EGRELLE_EXPORT IEgrelle* CreateEgrelle();
// Null is ignored.
EGRELLE_EXPORT void ReleaseEgrelle(IEgrelle* egrelle);
