#pragma once

#include <QString>

// The device's simple sound function: plays a WAV file to its end. On Linux through ALSA's
// "aplay" when it is installed; without it nothing plays.
namespace platform {

// True when the file was played.
bool playWaveFile(const QString& path);

} // namespace platform
