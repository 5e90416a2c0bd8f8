/*
 * Decides through a lock file whether this start may run, and passes a request to come forward
 * over a local socket. claim() comes first; the start that wins calls listen() once the
 * application object exists, and stopListening() when it begins to shut down. Both file names
 * derive from m_base, and an empty m_base turns the guard off.
 */
#include "app/shell/SingleInstance.h"

#include <QCryptographicHash>
#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QLocalServer>
#include <QLocalSocket>
#include <QStandardPaths>
#include <QtDebug>

#include <cstdio>
#include <cstring>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

namespace {

const char* const kRaise = "raise\n";
// How long a start waits for an instance that neither answers nor ends (one shutting down).
constexpr int kHandOverMs = 10000;
constexpr int kLockRetryMs = 100;

// A folder only this user can enter, or false.
bool isPrivateFolder(const QString& path)
{
    // lstat does not follow links, so a symbolic link to a folder is refused as well.
    struct stat info = {};
    const QByteArray native = QFile::encodeName(path);
    if (::lstat(native.constData(), &info) != 0 || !S_ISDIR(info.st_mode))
        return false;
    return info.st_uid == ::getuid() && (info.st_mode & 0777) == 0700;
}

} // namespace

SingleInstance::SingleInstance(const QString& programPath, QObject* parent) : QObject(parent)
{
    const QString folder = runtimeFolder();
    if (folder.isEmpty())
        return;
    // Lower-casing makes spellings that differ only in case share one guard. The first 16 hex
    // digits of the hash keep the name short and of fixed length, which matters because a socket
    // path has a tight limit.
    const QByteArray key = QCryptographicHash::hash(
        QFileInfo(programPath).absoluteFilePath().toLower().toUtf8(), QCryptographicHash::Sha1);
    m_base = QDir(folder).filePath(QStringLiteral("sondrix-") +
                                   QString::fromLatin1(key.toHex().left(16)));
}

SingleInstance::~SingleInstance()
{
    if (m_server)
        m_server->close();
}

QString SingleInstance::runtimeFolder()
{
    QString base = qEnvironmentVariable("XDG_RUNTIME_DIR");
    if (base.isEmpty() || !isPrivateFolder(base))
        base = QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
    if (base.isEmpty())
        return QString();
    const QString folder = QDir(base).filePath(QStringLiteral("sondrix"));
    const QByteArray native = QFile::encodeName(folder);
    // A folder left by an earlier run is no error; the check below judges it like a new one.
    if (::mkdir(native.constData(), 0700) != 0 && errno != EEXIST)
        return QString();
    if (!isPrivateFolder(folder)) {
        qWarning() << "single instance: runtime folder is not private:" << folder;
        return QString();
    }
    return folder;
}

bool SingleInstance::claim()
{
    if (m_base.isEmpty()) {
        qWarning("single instance: no private runtime folder, running unguarded");
        return true;
    }
    m_lock = std::make_unique<QLockFile>(lockPath());
    // Age never makes the lock stale; a lock whose process is gone is taken over.
    m_lock->setStaleLockTime(0);
    // Zero means do not wait. Only LockFailedError says that another process holds the lock; after
    // other errors the program runs without the guard.
    if (!m_lock->tryLock(0)) {
        if (m_lock->error() != QLockFile::LockFailedError) {
            qWarning() << "single instance: lock file error" << m_lock->error();
            return true;
        }
        // The meaning flips here: true from waitForHandOver() means that this start must end.
        return !waitForHandOver();
    }
    return true;
}

bool SingleInstance::waitForHandOver()
{
    QElapsedTimer clock;
    clock.start();
    bool told = false;
    // Each round asks first and then tries the lock for up to 100 ms. Getting the lock returns
    // false, and this process holds it from then on.
    while (clock.elapsed() < kHandOverMs) {
        if (askToRaise())
            return true;
        if (!told) {
            std::fprintf(stderr, "sondrix: waiting for the running program to end\n");
            told = true;
        }
        if (m_lock->tryLock(kLockRetryMs))
            return false;
    }
    std::fprintf(stderr, "sondrix: another start of the program neither answers nor ends (%s)\n",
                 qPrintable(lockPath()));
    return true;
}

bool SingleInstance::askToRaise() const
{
    // Plain sockets: there is no application object yet.
    const QByteArray path = QFile::encodeName(socketPath());
    sockaddr_un address = {};
    address.sun_family = AF_UNIX;
    // An equal length is refused too, as the path needs one more byte for its closing zero, which
    // the zeroed structure supplies.
    if (path.size() >= static_cast<qsizetype>(sizeof(address.sun_path)))
        return false;
    std::memcpy(address.sun_path, path.constData(), static_cast<size_t>(path.size()));
    const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0)
        return false;
    const auto size = static_cast<ssize_t>(std::strlen(kRaise));
    // Counts as taken once all 6 bytes are written; no reply is awaited.
    const bool taken =
        ::connect(fd, reinterpret_cast<const sockaddr*>(&address), sizeof(address)) == 0 &&
        ::write(fd, kRaise, static_cast<size_t>(size)) == size;
    ::close(fd);
    return taken;
}

void SingleInstance::listen()
{
    // Only the lock's holder may go on, since the next step removes the socket file and would
    // otherwise cut off a running instance.
    if (!m_lock || !m_lock->isLocked())
        return;
    // The socket of a crashed run may still lie there.
    QLocalServer::removeServer(socketPath());
    m_server = new QLocalServer(this);
    m_server->setSocketOptions(QLocalServer::UserAccessOption);
    if (!m_server->listen(socketPath()))
        qWarning() << "single instance: cannot listen:" << m_server->errorString();
    connect(m_server, &QLocalServer::newConnection, this, &SingleInstance::OnConnection);
}

void SingleInstance::stopListening()
{
    if (m_server && m_server->isListening()) {
        m_server->close();
        qDebug("single instance: no longer answering");
    }
}

void SingleInstance::OnConnection()
{
    // One signal may stand for several waiting connections, so all are taken; each socket deletes
    // itself after disconnecting.
    while (QLocalSocket* socket = m_server->nextPendingConnection()) {
        connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
        connect(socket, &QLocalSocket::readyRead, this, [this, socket] {
            if (socket->readAll().startsWith("raise"))
                emit raiseRequested();
        });
    }
}
