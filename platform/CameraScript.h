#pragma once

#include <QString>

// The answer that the simulated camera's file ("<root>/devices/camera.ini", key "camera/dialog")
// scripts for a camera window without a user: "take", "cancel" or empty (wait for the user).
namespace platform {

QString simulatedCameraFile();
QString scriptedCameraAnswer();

} // namespace platform
