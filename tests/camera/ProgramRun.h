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

// Starts a program as the document does: argument list, no shell, the given working directory,
// this process's device root and the offscreen platform; waits for it to end.
ProgramResult runProgram(const QString& program, const QStringList& arguments,
                         const QString& workingDirectory, const QString& deviceRoot,
                         int timeoutMs = 20000);

// True when path holds a JPEG that decodes; size, when given, must match.
bool decodableJpeg(const QString& path, const QSize& size = QSize());

} // namespace sondrix::test
