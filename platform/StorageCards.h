#pragma once

#include <QStringList>

// Storage cards as the device enumerates them. The list is the folder names in the text file
// <root>/devices/cards, one per line, in order (blank lines and names that are not a single
// file-name component are skipped); without that file the device has the one card
// "Storage Card". A card is inserted while its folder <root>/<name> exists; removing the folder
// is pulling the card out.
namespace platform {

QStringList storageCardNames();

// As isLinkOrOutside, within the device's folders: the device root, or a card's folder, which may
// be a link to where the card is mounted.
bool isLinkOrOutsideDevice(const QString& path);

} // namespace platform
