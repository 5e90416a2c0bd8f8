#pragma once

#include "common_export.h"

#include <QObject>
#include <QString>
#include <QtGlobal>

class QFile;

// The log file "log.txt" in the program's folder and Qt's message handler that writes to it:
// one line per message, a prefix by kind (info is written as debug), flushed before the handler
// returns. A log that a line would take past kMaxLogBytes becomes "log.txt.1" (replacing the
// older one) and a new "log.txt" begins with the line; where it cannot (a folder of that name, a
// read-only program folder) the log starts again empty, its first line saying why. A line the store
// refuses (no room) is left out whole; the first line written again is preceded by one that says
// how many went missing. Safe to enter from every thread.
class COMMON_EXPORT CPDebug : public QObject
{
    Q_OBJECT

public:
    explicit CPDebug(QObject* parent = nullptr);
    ~CPDebug() override;

    static QFile* g_DebugFile;
    static constexpr qint64 kMaxLogBytes = 1024 * 1024;

    // Opens the file for appending on first use; later calls return the same file.
    static QFile* GetDebugFile();
    static void MessageOutput(QtMsgType type, const QMessageLogContext& context,
                              const QString& message);
    // What a program's start does: opens the log, keeps every line the program logs through
    // Qt's default category enabled and installs MessageOutput; returns the handler before it.
    static QtMessageHandler Install();
    static void OutputMemory();
    // Closes the file; the next message opens it again.
    static void Close();
};
