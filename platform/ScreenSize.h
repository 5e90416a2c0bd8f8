#pragma once

#include <QSize>
#include <QString>

// The handheld's screen in place of the desktop geometry: 240 x 320 or 480 x 640, portrait.
// Chosen, first match wins, by the environment variable SONDRIX_SCREEN (set by the program's
// --screen option, so that the programs it starts inherit it), the key "Screen/size" of "app.ini"
// in the program folder, and the default 480 x 640. The value is written "240x320" or "480x640".
namespace platform {

constexpr const char* kScreenEnvironment = "SONDRIX_SCREEN";

// The screen size; an unknown value in the environment or the file is logged and skipped.
QSize screenSize();

// "240x320" or "480x640" (either side first, case-insensitive 'x'); false for any other text.
bool parseScreenSize(const QString& text, QSize& size);

// Sets SONDRIX_SCREEN for this process and the processes it starts; an empty text removes it.
// False, and nothing changes, when the text is not one of the two sizes.
bool setScreenOverride(const QString& text);

} // namespace platform
