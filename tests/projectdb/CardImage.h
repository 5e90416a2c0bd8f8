#pragma once

#include <QString>

namespace sondrix::test {

// The image of a freshly formatted card at path, of a file system type ("fat" for FAT32, "ext4",
// "xfs") and size ("64M"): a sparse copy of one image formatted once per process for that type
// and size, given a volume identity of its own as a format gives it, so that two cards are never
// taken for one. Formatting flushes the image to the disk, which a busy machine makes slow; a
// copy stays in memory. Empty when it is made, else why not.
QString makeCardImage(const QString& path, const QString& type, const QString& size);

} // namespace sondrix::test
