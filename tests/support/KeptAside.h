#pragma once

#include <QDateTime>
#include <QString>
#include <QStringList>

#include <memory>

namespace sondrix::test {

// How many names a file can be kept aside under in one second: "<path>.<yyyyMMdd-HHmmss>.bad",
// then with "-1" to "-99" before ".bad".
constexpr int kKeptAsideNamesPerSecond = 100;

// Writes a file under every name the file at path could be kept aside under in that second (UTC),
// so that none is free while the clock stands there. Returns the names written, without folder.
QStringList takeEveryKeptAsideName(const QString& path, const QDateTime& second);

// While it lives, every name the file at path could be kept aside under is taken in each second
// the program's clock hands out, just before it hands that second out. The clock runs on as the
// host's does; only no name is ever free, however long a busy machine takes between two steps.
class EveryKeptAsideNameTaken
{
public:
    explicit EveryKeptAsideNameTaken(const QString& path);
    ~EveryKeptAsideNameTaken();
    EveryKeptAsideNameTaken(const EveryKeptAsideNameTaken&) = delete;
    EveryKeptAsideNameTaken& operator=(const EveryKeptAsideNameTaken&) = delete;

    // The seconds the clock hands out from now on keep their names free.
    void stop();
    // Every name taken so far, without folder.
    QStringList names() const;

private:
    struct State;
    std::shared_ptr<State> m_state;
};

} // namespace sondrix::test
