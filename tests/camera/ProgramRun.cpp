/*
 * Helpers for tests that start a real program: one runs it to its end against a given device root,
 * one waits until a running process has written a text to standard error, and one checks a JPEG by
 * decoding it.
 */
#include "tests/camera/ProgramRun.h"

#include <QDeadlineTimer>
#include <QElapsedTimer>
#include <QImageReader>
#include <QProcessEnvironment>

namespace sondrix::test {

ProgramResult runProgram(const QString& program, const QStringList& arguments,
                         const QString& workingDirectory, const QString& deviceRoot, int timeoutMs)
{
    QProcess process;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("SONDRIX_ROOT"), deviceRoot);
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    process.setProcessEnvironment(environment);
    process.setWorkingDirectory(workingDirectory);
    // Standard output passes through to the test's own output, while standard error is kept for
    // errorOutput.
    process.setProcessChannelMode(QProcess::ForwardedOutputChannel);
    QElapsedTimer clock;
    clock.start();
    process.start(program, arguments);
    ProgramResult result;
    if (!process.waitForStarted(kProgramMs))
        return result;
    result.finished = process.waitForFinished(timeoutMs);
    result.milliseconds = clock.elapsed();
    if (!result.finished) {
        process.kill();
        // kill only requests the end; waiting keeps the QProcess from being destroyed while its
        // program still runs.
        process.waitForFinished();
        return result;
    }
    result.exitCode = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
    result.errorOutput = process.readAllStandardError();
    return result;
}

bool waitForErrorOutput(QProcess& process, const QByteArray& text, QByteArray& said, int timeoutMs)
{
    process.setReadChannel(QProcess::StandardError);
    const QDeadlineTimer deadline(timeoutMs);
    for (;;) {
        // Output is collected over all reads, since the text may arrive in pieces. Reading comes
        // before the state check, so the last words of a program that has ended still count.
        said += process.readAllStandardError();
        if (said.contains(text))
            return true;
        if (process.state() == QProcess::NotRunning || deadline.hasExpired())
            return false;
        // At least 1 ms, because a negative timeout would wait without limit.
        process.waitForReadyRead(static_cast<int>(qMax<qint64>(1, deadline.remainingTime())));
    }
}

bool decodableJpeg(const QString& path, const QSize& size)
{
    QImageReader reader(path, "jpeg");
    const QImage image = reader.read();
    return !image.isNull() && (size.isEmpty() || image.size() == size);
}

} // namespace sondrix::test
