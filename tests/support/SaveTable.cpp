/*
 * Checks that a settings save on a nearly full card reports its outcome truthfully and leaves
 * either the old file or the whole new one. runSaveRow first saves with room, to learn through
 * crudini which values the new file must hold. It then mounts a card over the folder, and
 * saveWithRoom repeats the save there with a set amount of free space. leaveFree sets that amount
 * by filling the card and shrinking the filler.
 */
#include "tests/support/SaveTable.h"

#include "tests/support/SmallCard.h"
#include "tests/support/TempDeviceRoot.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>
#include <QStorageInfo>

#include <gtest/gtest.h>

#include <cstdio>

namespace sondrix::test {

namespace {

constexpr qint64 kBlock = 4096;
const QString kFiller = QStringLiteral("filler.bin");

// Whole blocks needed for a size: 5000 gives 8192, while 4096 stays 4096 and 0 stays 0.
qint64 roundedUp(qint64 bytes)
{
    return (bytes + kBlock - 1) / kBlock * kBlock;
}

// Everything the save may leave beside the file (its temporary files, a lock), and the filler.
void clearBeside(const QFileInfo& file)
{
    QDir folder = file.dir();
    // The pattern needs a dot after the full name, so the settings file itself is not matched.
    const QStringList beside =
        folder.entryList({file.fileName() + QStringLiteral(".*"), kFiller}, QDir::Files);
    for (const QString& name : beside)
        folder.remove(name);
}

// The file as it was, with a time of its own: QSettings reads a file it read before again only
// when its size or time changed.
bool writeBefore(const SettingsSave& save, int second)
{
    QFile file(save.path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) ||
        file.write(save.before) != save.before.size() || !file.flush())
        return false;
    // Each call in a run passes another second (1 with room, 2 on the card), so the two files
    // differ in time even at equal size.
    const QDateTime time = QDateTime(QDate(2020, 1, 1), QTime(0, 0), Qt::UTC).addSecs(second);
    return file.setFileTime(time, QFileDevice::FileModificationTime);
}

void saveWithRoom(const SettingsSave& save, const QList<IniValue>& whole, qint64 freeBytes,
                  bool mustBeWritten)
{
    const QFileInfo file(save.path);
    SCOPED_TRACE(
        QStringLiteral("%1 with %2 bytes free").arg(save.name).arg(freeBytes).toStdString());
    // The old file goes onto the card before the filler, which then takes the space that is left.
    ASSERT_TRUE(writeBefore(save, 2));
    ASSERT_TRUE(leaveFree(file.path(), freeBytes));
    const bool said = save.save();
    clearBeside(file);

    const QByteArray now = readFile(save.path);
    const bool asBefore = now == save.before;
    const bool wholeNew = crudiniValues(save.path) == whole;
    std::printf("%s, %lld KiB free: the save said %s; the file has %lld bytes, %s\n",
                qPrintable(save.name), freeBytes / 1024, said ? "written" : "not written",
                static_cast<long long>(now.size()),
                asBefore   ? "as before"
                : wholeNew ? "the whole new file"
                           : "neither");
    std::fflush(stdout);
    // The save's own answer picks the state required: written needs all the new values, not
    // written needs the old bytes. A truncated or mixed file fails either way.
    if (said)
        EXPECT_TRUE(wholeNew) << now.toStdString();
    else
        EXPECT_TRUE(asBefore) << now.toStdString();
    if (mustBeWritten)
        EXPECT_TRUE(said);
}

} // namespace

bool leaveFree(const QString& folder, qint64 bytes)
{
    QDir(folder).remove(kFiller);
    if (!fillUp(folder, kFiller))
        return false;
    QFile filler(QDir(folder).filePath(kFiller));
    // Succeeds only when the file system then reports exactly the bytes asked for, not merely
    // about as many.
    return (bytes == 0 || filler.resize(filler.size() - bytes)) &&
           QStorageInfo(folder).bytesAvailable() == bytes;
}

std::string saveRoomName(int freeKiB)
{
    return freeKiB == kSizePlusOneBlock ? std::string("SizePlusOneBlock")
                                        : "Free" + std::to_string(freeKiB) + "KiB";
}

void runSaveRow(const SettingsSave& save, int freeKiB)
{
    // crudiniValues gives an empty list when crudini cannot run, which would look like a file
    // without values, so the tool is checked for first.
    ASSERT_FALSE(QStandardPaths::findExecutable(QStringLiteral("crudini")).isEmpty())
        << "crudini is installed by scripts/install-deps";
    ASSERT_TRUE(writeBefore(save, 1));
    ASSERT_TRUE(save.save()) << "with room";
    const QList<IniValue> whole = crudiniValues(save.path);
    for (const IniValue& value : save.changed)
        EXPECT_TRUE(whole.contains(value)) << qPrintable(value.section + u'/' + value.key);

    const QString folder = QFileInfo(save.path).path();
    ASSERT_TRUE(mountCardOver(folder));
    // A working directory inside the folder names the folder under the card only when it is
    // entered again.
    const QString workingDirectory = QDir::currentPath();
    QDir::setCurrent(workingDirectory);
    const bool sizePlusOneBlock = freeKiB == kSizePlusOneBlock;
    // A 5000-byte file with SizePlusOneBlock gets 8192 + 4096 = 12288 bytes free, and there the
    // save must succeed; with any other room it may refuse. A failed ASSERT inside returns from
    // saveWithRoom only, so the unmount below still runs.
    saveWithRoom(save, whole,
                 sizePlusOneBlock ? roundedUp(save.before.size()) + kBlock : freeKiB * 1024,
                 sizePlusOneBlock);
    clearBeside(QFileInfo(save.path));
    // A working directory on the card would keep it busy and make the unmount fail, so the process
    // steps out to the root first and goes back afterwards.
    QDir::setCurrent(QDir::rootPath());
    EXPECT_TRUE(unmount(folder));
    QDir::setCurrent(workingDirectory);
}

bool operator==(const IniValue& a, const IniValue& b)
{
    return a.section == b.section && a.key == b.key && a.value == b.value;
}

// crudini's lines: "[ section ] key = value".
QList<IniValue> crudiniValues(const QString& file)
{
    QProcess crudini;
    crudini.start(QStringLiteral("crudini"),
                  {QStringLiteral("--get"), QStringLiteral("--format=lines"), file});
    QList<IniValue> values;
    if (!crudini.waitForFinished(-1) || crudini.exitCode() != 0)
        return values;
    const QStringList lines =
        QString::fromUtf8(crudini.readAllStandardOutput()).split(u'\n', Qt::SkipEmptyParts);
    for (const QString& line : lines) {
        const qsizetype sectionEnd = line.indexOf(QLatin1String(" ] "));
        // Searching from the section's end skips a " = " inside the section name, and taking the
        // first one lets the value contain more of them.
        const qsizetype equals = line.indexOf(QLatin1String(" = "), sectionEnd);
        if (!line.startsWith(QLatin1String("[ ")) || sectionEnd < 0 || equals < 0)
            continue;
        // For "[ gps ] Machine = 1", sectionEnd is 5 and equals is 15: the section is 3 characters
        // from 2, the key 7 from 8, and the value starts at 18.
        values.append({line.mid(2, sectionEnd - 2),
                       line.mid(sectionEnd + 3, equals - sectionEnd - 3), line.mid(equals + 3)});
    }
    return values;
}

} // namespace sondrix::test
