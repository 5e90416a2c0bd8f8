// What a note names of the card its folder lies on (StagingJournal::volumeOf): the type of the
// file system and the id its volume carries, the same after the card is put back, another on
// another card. xfs keeps its id on the device alone, where blkid reads it too; a FUSE card
// carries none the system tells.

#include "projectdb/StagingJournal.h"
#include "tests/projectdb/FatCard.h"
#include "tests/projectdb/ProgramRuns.h"

#include <QDir>
#include <QFile>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <sys/mount.h>

namespace CardVolumeTest_cpp {

using sondrix::test::FatCard;
using sondrix::test::runProgram;

// An xfs image on a loop device of its own, mounted over a folder.
class XfsCard
{
public:
    ~XfsCard()
    {
        takeOut();
        if (!m_device.isEmpty())
            runProgram(QStringLiteral("losetup"), {QStringLiteral("-d"), m_device});
    }

    // Empty when made, on a loop device and mounted over folder, else why not.
    QString putIn(const QString& image, const QString& folder)
    {
        const QString mkfs = QStandardPaths::findExecutable(
            QStringLiteral("mkfs.xfs"), {QStringLiteral("/usr/sbin"), QStringLiteral("/sbin")});
        if (mkfs.isEmpty())
            return QStringLiteral("mkfs.xfs is installed by scripts/install-deps");
        // xfs takes no smaller file system.
        if (runProgram(QStringLiteral("truncate"),
                       {QStringLiteral("-s"), QStringLiteral("320M"), image})
                    .exitCode != 0 ||
            runProgram(mkfs, {QStringLiteral("-q"), QStringLiteral("-f"), image}).exitCode != 0)
            return QStringLiteral("mkfs.xfs could not make the image");
        const sondrix::test::ProgramRun loop = runProgram(
            QStringLiteral("losetup"), {QStringLiteral("--find"), QStringLiteral("--show"), image});
        m_device = loop.output.trimmed();
        if (loop.exitCode != 0 || !m_device.startsWith(QStringLiteral("/dev/"))) {
            m_device.clear();
            return QStringLiteral("no loop device: the tests need the administrator's capability");
        }
        m_folder = folder;
        return putBack() ? QString() : QStringLiteral("the xfs card was not mounted");
    }
    bool putBack()
    {
        m_in = ::mount(QFile::encodeName(m_device).constData(),
                       QFile::encodeName(m_folder).constData(), "xfs", 0, nullptr) == 0;
        return m_in;
    }
    void takeOut()
    {
        if (m_in)
            m_in = ::umount2(QFile::encodeName(m_folder).constData(), MNT_DETACH) != 0;
    }
    // The volume's UUID as blkid reads it.
    QString uuid() const
    {
        return runProgram(QStringLiteral("blkid"),
                          {QStringLiteral("-p"), QStringLiteral("-s"), QStringLiteral("UUID"),
                           QStringLiteral("-o"), QStringLiteral("value"), m_device})
            .output.trimmed();
    }

private:
    QString m_device;
    QString m_folder;
    bool m_in = false;
};

TEST(CardVolume, OfAnXfsCardIsTheUuidItsDeviceCarries)
{
    QTemporaryDir place;
    ASSERT_TRUE(place.isValid());
    const QString card = place.filePath(QStringLiteral("card"));
    const QString other = place.filePath(QStringLiteral("other"));
    ASSERT_TRUE(QDir().mkpath(card) && QDir().mkpath(other));
    XfsCard one;
    XfsCard two;
    for (auto [xfs, folder, image] : {std::make_tuple(&one, card, QStringLiteral("one.img")),
                                      std::make_tuple(&two, other, QStringLiteral("two.img"))}) {
        const QString why = xfs->putIn(place.filePath(image), folder);
        if (!why.isEmpty())
            GTEST_SKIP() << why.toStdString();
    }
    const QByteArray volume = StagingJournal::volumeOf(card);
    const QString uuid = one.uuid();
    ASSERT_FALSE(uuid.isEmpty());
    EXPECT_EQ(volume, "58465342:" + uuid.toLatin1().toLower().replace("-", ""));
    EXPECT_NE(StagingJournal::volumeOf(other), volume);
    // Below the card's root too, and the same once it is put back.
    ASSERT_TRUE(QDir().mkpath(card + QStringLiteral("/Out")));
    EXPECT_EQ(StagingJournal::volumeOf(card + QStringLiteral("/Out")), volume);
    one.takeOut();
    EXPECT_NE(StagingJournal::volumeOf(card), volume);
    ASSERT_TRUE(one.putBack());
    EXPECT_EQ(StagingJournal::volumeOf(card), volume);
}

TEST(CardVolume, OfAFuseCardIsItsTypeAlone)
{
    QTemporaryDir place;
    ASSERT_TRUE(place.isValid());
    FatCard fat;
    const QString why = fat.mountOver(place.path());
    if (!why.isEmpty())
        GTEST_SKIP() << why.toStdString();
    EXPECT_EQ(StagingJournal::volumeOf(place.path()), "65735546:");
    fat.unmount();
}

} // namespace CardVolumeTest_cpp
