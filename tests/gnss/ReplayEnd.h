#pragma once

#include <QString>
#include <QtGlobal>

namespace sondrix::test {

// Waits until `read` (kept up to date by the reader's raw-bytes signal, delivered by the event
// loop) counts every byte of the replay file at `path`, then adds a line break to the file and
// waits until that was read too. A reader handles a read before it makes the next, so the file
// was then handled whole: an exit asked before would leave part of its last read unhandled.
// False when the reader did not get there within the test's patience.
bool waitUntilReplayHandled(const QString& path, const qint64& read);

} // namespace sondrix::test
