#include "platform/CameraDevice.h"

#include "platform/MultimediaCamera.h"
#include "platform/SimulatedCamera.h"

#include <QFile>

namespace platform {

std::unique_ptr<CameraDevice> openCamera()
{
    // A simulated camera that is set up wins, so tests never reach the host's camera.
    if (QFile::exists(SimulatedCamera::configFile()))
        return SimulatedCamera::open();
    return MultimediaCamera::open();
}

} // namespace platform
