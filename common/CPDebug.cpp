#include "common/CPDebug.h"

#include "platform/DevicePaths.h"
#include "platform/MemoryStatus.h"

#include <QDebug>
#include <QDir>
#include <QFile>
#include <QLoggingCategory>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <mutex>

namespace {

// Guards g_DebugFile: its creation, every line written and Close. Recursive, so a message
// raised while a line is written cannot deadlock the thread that writes it.
std::recursive_mutex& logMutex()
{
    static std::recursive_mutex mutex;
    return mutex;
}

// Lines the store refused since the last one written (guarded by the log mutex). The log cannot
// say its own failure into itself: the first line written again says how many went missing.
qint64 g_lostLines = 0;

// Unbuffered: a line the store refuses fails at once and is not left to land later, half.
constexpr QIODevice::OpenMode kLogMode =
    QIODevice::WriteOnly | QIODevice::Append | QIODevice::Unbuffered;

// Writes the bytes whole or not at all: a short write is cut off again, so the log never holds
// half a line before the next one.
bool writeWhole(QFile& file, const QByteArray& bytes)
{
    const qint64 written = file.write(bytes);
    if (written == bytes.size())
        return true;
    if (written > 0)
        file.resize(file.size() - written);
    return false;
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
// two together never take more than twice the limit on the card. Where the copy cannot be made
// (log.txt.1 a folder or a file that cannot be replaced, a read-only program folder) the log
// starts again in place instead, and its first line says why: it never grows past the limit.
void rotate(QFile& file)
{
    if (std::rename(QFile::encodeName(logPath()).constData(),
                    QFile::encodeName(rotatedLogPath()).constData()) == 0) {
        file.close();
        file.open(kLogMode);
        return;
    }
    const QByteArray reason = std::strerror(errno);
    if (!file.resize(0))
        return;
    writeWhole(file, "Warning: log.txt could not become log.txt.1 (" + reason +
                         "); it starts again empty\n");
}

const char* prefixOf(QtMsgType type)
{
    switch (type) {
    // Info came after the log's four kinds were fixed; it is told as debug so that no line of
    // the program, of Qt or of a library is dropped.
    case QtDebugMsg:
    case QtInfoMsg:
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

QLoggingCategory::CategoryFilter g_previousFilter = nullptr;

// The program logs through Qt's default category: its lines reach the log whatever rules the
// environment sets (QT_LOGGING_RULES, qtlogging.ini); Qt's own categories follow the rules.
void keepProgramLines(QLoggingCategory* category)
{
    if (g_previousFilter)
        g_previousFilter(category);
    if (qstrcmp(category->categoryName(), "default") != 0)
        return;
    for (const QtMsgType type : {QtDebugMsg, QtInfoMsg, QtWarningMsg, QtCriticalMsg})
        category->setEnabled(type, true);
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
        g_DebugFile->open(kLogMode);
    }
    // A log that could not be made (no room for it, no folder yet) is tried again.
    if (!g_DebugFile->isOpen())
        g_DebugFile->open(kLogMode);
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
        QByteArray line;
        if (g_lostLines > 0)
            line = "Warning: " + QByteArray::number(g_lostLines) +
                   " lines of this log were lost, the store refused them\n";
        line += prefix;
        line += message.toUtf8();
        line += '\n';
        // A line that would take the log past its limit begins the next one.
        if (file->isOpen() && file->size() > 0 && file->size() + line.size() > kMaxLogBytes)
            rotate(*file);
        if (file->isOpen() && writeWhole(*file, line))
            g_lostLines = 0;
        else
            ++g_lostLines;
    }
}

QtMessageHandler CPDebug::Install()
{
    GetDebugFile();
    static std::once_flag filterInstalled;
    std::call_once(filterInstalled,
                   [] { g_previousFilter = QLoggingCategory::installFilter(keepProgramLines); });
    return qInstallMessageHandler(MessageOutput);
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
