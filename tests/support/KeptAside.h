#pragma once

#include <QDateTime>
#include <QString>

namespace sondrix::test {

// How many names a file can be kept aside under in one second: "<path>.<yyyyMMdd-HHmmss>.bad",
// then with "-1" to "-99" before ".bad".
constexpr int kKeptAsideNamesPerSecond = 100;

// Writes a file under every name the file at path could be kept aside under in that second (UTC),
// so that none is free while the clock stands there.
void takeEveryKeptAsideName(const QString& path, const QDateTime& second);

} // namespace sondrix::test
