/*
 * Makes a FAT image in a temporary folder and runs fusefat as a child process that mounts it over
 * the caller's folder. mountOver sets the image and folder paths that each later mount reuses, so
 * it comes first. m_fusefat is held from the start of a mount until its process has been waited
 * for, and unmount does nothing without it.
 */
#include "tests/projectdb/FatCard.h"

#include "tests/projectdb/CardImage.h"
#include "tests/projectdb/ProgramRuns.h"
#include "tests/support/Patience.h"

#include <QDeadlineTimer>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>
#include <QStorageInfo>

#include <sys/mount.h>

namespace sondrix::test {

namespace {

bool toolPresent(const char* tool)
{
    return !QStandardPaths::findExecutable(QLatin1String(tool)).isEmpty();
}

bool mountedAt(const QString& folder)
{
    // For a plain folder QStorageInfo describes the file system that holds it, so the root path
    // must be the folder itself.
    const QStorageInfo storage(folder);
    return storage.isValid() && storage.rootPath() == folder &&
           storage.fileSystemType().startsWith("fuse");
}

} // namespace

FatCard::~FatCard()
{
    unmount();
}

QString FatCard::mountOver(const QString& folder)
{
    if (!QFileInfo::exists(QStringLiteral("/dev/fuse")))
        return QStringLiteral("/dev/fuse is missing");
    for (const char* tool : {"fusefat", "fusermount"})
        if (!toolPresent(tool))
            return QLatin1String(tool) + QStringLiteral(" is installed by scripts/install-deps");
    if (!m_dir.isValid())
        return QStringLiteral("no temporary folder for the image");
    m_image = m_dir.filePath(QStringLiteral("card.img"));
    if (const QString why = makeCardImage(m_image, QStringLiteral("fat"), QStringLiteral("64M"));
        !why.isEmpty())
        return why;
    // mountedAt compares paths as text, so links are resolved here.
    m_folder = QFileInfo(folder).canonicalFilePath();
    return mount();
}

QString FatCard::mount()
{
    m_fusefat = std::make_unique<QProcess>();
    // To a file: a full pipe nobody reads while a test waits would stall every file operation.
    m_fusefat->setProcessChannelMode(QProcess::MergedChannels);
    m_fusefat->setStandardOutputFile(m_dir.filePath(QStringLiteral("fusefat.log")));
    // In the foreground, so that its end can be waited for after the unmount.
    m_fusefat->start(QStringLiteral("fusefat"), {QStringLiteral("-f"), QStringLiteral("-o"),
                                                 QStringLiteral("rw+"), m_image, m_folder});
    // The mount is there once fusefat has read the image; it may also give up.
    const QDeadlineTimer patience(kPatienceMs);
    // Each wait of up to 20 ms also updates state(), with no event loop needed.
    while (!mountedAt(m_folder) && m_fusefat->state() != QProcess::NotRunning &&
           !patience.hasExpired())
        m_fusefat->waitForFinished(20);
    if (mountedAt(m_folder))
        return QString();
    // Ends fusefat first, so that the log is read with its last output in it.
    unmount();
    QFile log(m_dir.filePath(QStringLiteral("fusefat.log")));
    const QString output =
        log.open(QIODevice::ReadOnly) ? QString::fromUtf8(log.readAll()) : QString();
    return QStringLiteral("fusefat could not mount the image: ") + output;
}

bool FatCard::remount()
{
    unmount();
    return mount().isEmpty();
}

bool FatCard::pullOut()
{
    // Leaves m_fusefat alone, since a QProcess belongs to one thread; putBack does the waiting.
    return ::umount2(QFile::encodeName(m_folder).constData(), MNT_DETACH) == 0;
}

bool FatCard::putBack()
{
    // On a timeout, as when a file is still open, m_fusefat is kept so that unmount can still end
    // it.
    if (!m_fusefat ||
        (m_fusefat->state() != QProcess::NotRunning && !m_fusefat->waitForFinished(kPatienceMs)))
        return false;
    m_fusefat.reset();
    return mount().isEmpty();
}

void FatCard::unmount()
{
    if (!m_fusefat)
        return;
    if (mountedAt(m_folder) &&
        runProgram(QStringLiteral("fusermount"), {QStringLiteral("-u"), m_folder}).exitCode != 0) {
        // Still busy: detached now, gone once the last user lets go.
        runProgram(QStringLiteral("fusermount"),
                   {QStringLiteral("-u"), QStringLiteral("-z"), m_folder});
    }
    // After pullOut nothing is mounted and the code comes straight here; a file held open past the
    // patience gets fusefat killed.
    if (!m_fusefat->waitForFinished(kPatienceMs)) {
        m_fusefat->kill();
        m_fusefat->waitForFinished();
    }
    m_fusefat.reset();
}

} // namespace sondrix::test
