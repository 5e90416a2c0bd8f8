#include "tests/support/ProgramLog.h"

#include "common/CPDebug.h"
#include "platform/DevicePaths.h"

#include <QFile>
#include <QFileInfo>

namespace sondrix::test {

LogSince::LogSince()
    : m_path(platform::programFolder() + QStringLiteral("/log.txt")),
      m_start(QFileInfo(m_path).size())
{}

QStringList LogSince::lines() const
{
    QFile file(m_path);
    if (!file.open(QIODevice::ReadOnly) || !file.seek(m_start))
        return {};
    return QString::fromUtf8(file.readAll()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
}

ProgramLog::ProgramLog()
{
    // The log of an earlier device root is closed, so that this root's is opened.
    CPDebug::Close();
    m_previous = CPDebug::Install();
}

ProgramLog::~ProgramLog()
{
    qInstallMessageHandler(m_previous);
    CPDebug::Close();
}

} // namespace sondrix::test
