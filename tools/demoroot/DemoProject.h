#pragma once

#include <QString>

namespace demoroot {

// The demo feature library (point, line and area types with number, text and menu attributes,
// Chinese and English names) in the device's library database, and a demo project that holds it
// with a few objects round the receiver's place. platform::deviceRoot() must be the demo root.
// The project opens on the demo library.
bool writeLibraryAndProject();

// The demo project's name.
QString projectName();

} // namespace demoroot
