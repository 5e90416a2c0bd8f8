#pragma once

#include <QProcess>
#include <QString>
#include <QTemporaryDir>

#include <sys/types.h>

namespace sondrix::test {

class TempDeviceRoot;

// The program on a device root, offscreen: started up to its home page, then ended by SIGTERM,
// as the system ends it.
class ProgramAtHome
{
public:
    ProgramAtHome(const QString& program, const TempDeviceRoot& root);

    // False when it ended before its home page.
    bool startHome();
    pid_t pid() const { return static_cast<pid_t>(m_process.processId()); }
    // True when it exited by itself with status 0.
    bool end();

private:
    QString m_program;
    QTemporaryDir m_runtime;
    QProcess m_process;
};

} // namespace sondrix::test
