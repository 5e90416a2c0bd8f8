#pragma once

#include <QByteArray>

// The id a card's file system carries on its block device, for the ones whose statfs id does
// not come from the volume (exFAT, xfs, f2fs, NTFS, FAT mounted otherwise than by vfat).
namespace platform {

// The UUID or serial of the file system on the block device that /proc/self/mountinfo names for
// the mount the open folder fd lies on, as libblkid reads it from the device now, in lower-case
// hex. Empty where that mount is on no block device (FUSE, overlay, a network folder), the device
// is not the mount's, this user cannot read it, or its file system carries no id (none, or all
// zeros, as a FAT serial of 0). libblkid is loaded at the first call.
QByteArray blockVolumeId(int folderFd);

} // namespace platform
