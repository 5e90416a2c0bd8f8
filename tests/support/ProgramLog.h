#pragma once

#include <QString>
#include <QStringList>
#include <QtGlobal>

namespace sondrix::test {

// What log.txt in the program folder of the current device root gained since this was made,
// whichever process wrote it: the log as the user has it.
class LogSince
{
public:
    LogSince();

    // The lines written since, each with its prefix ("Warning: ...").
    QStringList lines() const;
    QString text() const { return lines().join(QLatin1Char('\n')); }
    bool contains(const QString& text) const { return this->text().contains(text); }

private:
    QString m_path;
    qint64 m_start = 0;
};

// The log of this process as the program writes it: while it lives the program's own handler
// writes every message into that log.txt. The handler before it comes back after.
class ProgramLog : public LogSince
{
public:
    ProgramLog();
    ~ProgramLog();
    ProgramLog(const ProgramLog&) = delete;
    ProgramLog& operator=(const ProgramLog&) = delete;

private:
    QtMessageHandler m_previous = nullptr;
};

} // namespace sondrix::test
