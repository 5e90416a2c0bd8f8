#include "common/CPDebug.h"

#include "platform/DevicePaths.h"
#include "platform/MemoryStatus.h"

#include <QDebug>
#include <QDir>
#include <QFile>

#include <mutex>

namespace {

// Guards g_DebugFile: its creation, every line written and Close. Recursive, so a message
// raised while a line is written cannot deadlock the thread that writes it.
std::recursive_mutex& logMutex()
{
    static std::recursive_mutex mutex;
    return mutex;
}

QString logPath()
{
    return platform::programFolder() + QStringLiteral("/log.txt");
}

QString rotatedLogPath()
{
    return logPath() + QStringLiteral(".1");
}

// A full log becomes the one older copy (replacing the one before) and a new log starts, so the
// two together never take more than twice the limit on the card.
void rotate(QFile& file)
{
    file.close();
    QFile::remove(rotatedLogPath());
    QFile::rename(logPath(), rotatedLogPath());
    file.open(QIODevice::WriteOnly | QIODevice::Append);
}

const char* prefixOf(QtMsgType type)
{
    switch (type) {
    case QtDebugMsg:
        return "Debug: ";
    case QtWarningMsg:
        return "Warning: ";
    case QtCriticalMsg:
        return "Critical: ";
    case QtFatalMsg:
        return "Fatal: ";
    default:
        return nullptr;
    }
}

} // namespace

QFile* CPDebug::g_DebugFile = nullptr;

CPDebug::CPDebug(QObject* parent) : QObject(parent) {}

CPDebug::~CPDebug()
{
    Close();
}

QFile* CPDebug::GetDebugFile()
{
    std::lock_guard<std::recursive_mutex> lock(logMutex());
    if (!g_DebugFile) {
        const QString folder = platform::programFolder();
        QDir().mkpath(folder);
        g_DebugFile = new QFile(logPath());
        g_DebugFile->open(QIODevice::WriteOnly | QIODevice::Append);
    }
    return g_DebugFile;
}

void CPDebug::MessageOutput(QtMsgType type, const QMessageLogContext&, const QString& message)
{
    std::lock_guard<std::recursive_mutex> lock(logMutex());
    QFile* file = GetDebugFile();
    if (!file)
        return;
    if (const char* prefix = prefixOf(type)) {
        // One write per line keeps the line whole even if the file is shared with another
        // process appending to it.
        QByteArray line(prefix);
        line += message.toUtf8();
        line += '\n';
        file->write(line);
    }
    file->flush();
    if (file->size() >= kMaxLogBytes)
        rotate(*file);
}

void CPDebug::OutputMemory()
{
    qDebug() << "AvailVirtual = " << platform::availableVirtualBytes() << ",AvailPhysis"
             << platform::availablePhysicalBytes();
}

void CPDebug::Close()
{
    std::lock_guard<std::recursive_mutex> lock(logMutex());
    delete g_DebugFile;
    g_DebugFile = nullptr;
}
