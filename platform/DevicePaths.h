#pragma once

#include <QString>
#include <QStringList>

// The handheld's rooted paths ("\storage card\...", "\My Documents\...", "\Program Files\app\...")
// live as folders under one device root: $SONDRIX_ROOT, else $XDG_DATA_HOME/sondrix, else
// ~/.local/share/sondrix.
namespace platform {

QString deviceRoot();
// Overrides the root for this process (tests); an empty text goes back to the environment.
void setDeviceRoot(const QString& root);

// Maps a rooted backslash path to a native path under the device root. Each component is matched
// without regard to case against the entries that exist, as the device's file system did, so
// "\Program Files\App\Track" and "\Program Files\app" name the same folder.
QString nativePath(const QString& cePath);
// A path that may be either form: one starting with a backslash goes through nativePath, any
// other is taken as native already.
QString resolvePath(const QString& path);

// The writable stand-in for the program's own folder ("\Program Files\app").
QString programFolder();
// The folder that holds the simulated device drivers' files.
QString devicesFolder();
// The name of the program's data folder (projects, libraries, layouts) in "\My Documents" and
// at the root of each card.
QString userDataFolderName();

// Backslash path helpers: split drops empty components; join puts one backslash between parts.
QStringList splitCePath(const QString& cePath);
QString joinCePath(const QString& base, const QString& name);

} // namespace platform
