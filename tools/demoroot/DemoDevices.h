#pragma once

#include <QString>

namespace demoroot {

// The simulated drivers under <root>/devices: the backlight's device record (BKL1), a compass
// heading (CPS1), a barometer pressure (BMT1) and the camera's settings.
bool writeDevices(const QString& root);

// app.ini: the replay file as receiver, the base map on the card, the map's centre, the
// 480 x 640 screen, the barometer recording from the start and the project opened first.
bool writeAppIni(const QString& root, const QString& replayCePath, const QString& projectName);

} // namespace demoroot
