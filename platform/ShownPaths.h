#pragma once

#include <QString>

namespace platform {

// A path as the device's user sees it: from the device root, with slashes ("/Storage Card/F"),
// never the host folder the root lies in. Takes a native path (also one reached through a card's
// link to where the card is mounted) or a rooted backslash path. A native path outside the
// device's folders (the install folder) has no device form: it is shown whole, made absolute.
// Only for what is shown: files and the log keep native paths.
QString shownPath(const QString& path);

} // namespace platform
