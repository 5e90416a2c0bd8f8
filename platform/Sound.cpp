/*
 * Runs aplay as a child process and blocks the caller until it ends, for at most ten seconds.
 */
#include "platform/Sound.h"

#include <QProcess>
#include <QStandardPaths>

namespace platform {

bool playWaveFile(const QString& path)
{
    const QString player = QStandardPaths::findExecutable(QStringLiteral("aplay"));
    if (player.isEmpty())
        return false;
    QProcess process;
    process.start(player, {QStringLiteral("-q"), path});
    // A player that cannot start also ends the wait with false.
    return process.waitForFinished(10000) && process.exitStatus() == QProcess::NormalExit &&
           process.exitCode() == 0;
}

} // namespace platform
