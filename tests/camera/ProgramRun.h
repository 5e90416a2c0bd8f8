#pragma once

#include <QProcess>
#include <QSize>
#include <QString>
#include <QStringList>

namespace sondrix::test {

struct ProgramResult
{
    bool finished = false;
    int exitCode = -1;
    qint64 milliseconds = 0;
    QByteArray errorOutput; // what the program wrote to its standard error
};

// What a program under the sanitizers on a busy machine may take to start or to end.
constexpr int kProgramMs = 120000;

// Starts a program as the document does: argument list, no shell, the given working directory,
// this process's device root and the offscreen platform; waits for it to end.
ProgramResult runProgram(const QString& program, const QStringList& arguments,
                         const QString& workingDirectory, const QString& deviceRoot,
                         int timeoutMs = kProgramMs);

// Reads the running program's standard error into said until it holds text; false when the
// program ends or timeoutMs pass first.
bool waitForErrorOutput(QProcess& process, const QByteArray& text, QByteArray& said,
                        int timeoutMs = kProgramMs);

// True when path holds a JPEG that decodes; size, when given, must match.
bool decodableJpeg(const QString& path, const QSize& size = QSize());

} // namespace sondrix::test
