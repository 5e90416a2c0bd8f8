#include "tests/projectdb/CardSlot.h"

#include "tests/projectdb/ProgramRuns.h"
#include "tests/support/Patience.h"

#include <QDeadlineTimer>
#include <QThread>

#include <QFile>
#include <QStandardPaths>
#include <QStringList>

#include <cerrno>
#include <cstring>

#include <fcntl.h>
#include <sys/mount.h>
#include <unistd.h>

namespace sondrix::test {

namespace {

// No other program has put an image into the loop device (it may still be open).
bool isUnbound(const QString& device)
{
    return runProgram(QStringLiteral("losetup"), {device}).exitCode != 0;
}

} // namespace

QString tool(const char* name)
{
    return QStandardPaths::findExecutable(QLatin1String(name),
                                          {QStringLiteral("/usr/sbin"), QStringLiteral("/sbin"),
                                           QStringLiteral("/usr/bin"), QStringLiteral("/bin")});
}

CardSlot::CardSlot(QString folder) : m_folder(std::move(folder)) {}

CardSlot::~CardSlot()
{
    takeOut();
    letGoOfTheDevice();
}

QString CardSlot::format(const QString& image, const QString& type)
{
    const QString mkfs = tool(QStringLiteral("mkfs.%1").arg(type).toLatin1().constData());
    if (mkfs.isEmpty())
        return QStringLiteral("mkfs.%1 is installed by scripts/install-deps").arg(type);
    // xfs takes no smaller file system; the image stays sparse.
    const QString size =
        type == QLatin1String("xfs") ? QStringLiteral("320M") : QStringLiteral("16M");
    if (runProgram(QStringLiteral("truncate"), {QStringLiteral("-s"), size, image}).exitCode != 0 ||
        runProgram(mkfs, {QStringLiteral("-q"), image}).exitCode != 0)
        return QStringLiteral("mkfs.%1 could not make the image").arg(type);
    return QString();
}

QString CardSlot::putIn(const QString& image, const QString& type)
{
    if (image != m_image)
        letGoOfTheDevice();
    if (!m_attached) {
        // The device of the slot, at once after the last card let go of it; or, where another
        // program took it all the same, another.
        ProgramRun loop;
        if (!m_device.isEmpty())
            loop = attachToTheSlotsDevice(image);
        if (loop.exitCode != 0) {
            loop = runProgram(QStringLiteral("losetup"),
                              {QStringLiteral("--find"), QStringLiteral("--show"), image});
            m_device = loop.output.trimmed();
        }
        if (loop.exitCode != 0 || !m_device.startsWith(QStringLiteral("/dev/"))) {
            m_device.clear();
            return QStringLiteral(
                       "no loop device: the tests need the administrator's capability: ") +
                   loop.output;
        }
        m_attached = true;
        m_image = image;
    }
    // A byte copy carries the UUID of the card it copies, which xfs refuses while it remembers
    // that card's mount.
    const char* options = type == QLatin1String("xfs") ? "nouuid" : nullptr;
    m_in = ::mount(QFile::encodeName(m_device).constData(), QFile::encodeName(m_folder).constData(),
                   type.toLatin1().constData(), 0, options) == 0;
    return m_in ? QString()
                : QStringLiteral("%1 was not mounted from %2: %3")
                      .arg(image, m_device, QString::fromLocal8Bit(std::strerror(errno)));
}

void CardSlot::takeOut()
{
    if (m_in) {
        // What the card holds is on its image before it is copied or another card goes in, even
        // where a process looking into the folder keeps the mount busy: then it is let go of
        // lazily.
        const QByteArray folder = QFile::encodeName(m_folder);
        const int fd = ::open(folder.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        if (fd >= 0) {
            ::syncfs(fd);
            ::close(fd);
        }
        m_in =
            ::umount2(folder.constData(), 0) != 0 && ::umount2(folder.constData(), MNT_DETACH) != 0;
    }
}

ProgramRun CardSlot::attachToTheSlotsDevice(const QString& image) const
{
    // Let go of, the device may still be open a moment (udev looks at what was in it).
    const QDeadlineTimer patience(kPatienceMs);
    ProgramRun loop = runProgram(QStringLiteral("losetup"), {m_device, image});
    while (loop.exitCode != 0 && !patience.hasExpired() && isUnbound(m_device)) {
        QThread::msleep(20);
        loop = runProgram(QStringLiteral("losetup"), {m_device, image});
    }
    return loop;
}

void CardSlot::letGoOfTheDevice()
{
    if (m_attached && !m_in)
        m_attached =
            runProgram(QStringLiteral("losetup"), {QStringLiteral("-d"), m_device}).exitCode != 0;
    if (!m_attached)
        m_image.clear();
}

} // namespace sondrix::test
