#include "platform/SaveFile.h"
#include "tests/support/SmallCard.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cerrno>

namespace SaveFileTest_cpp {

namespace {

QByteArray readAll(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

QStringList entriesOf(const QDir& dir)
{
    return dir.entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
}

// While it is written the new file lies beside the old one under a name only the program gives;
// after the commit the folder holds what it held, the file replaced, its permissions kept.
TEST(SaveFileTest, AWholeSaveGoesThroughATemporaryOnlyTheProgramNames)
{
    QTemporaryDir dir;
    const QDir folder(dir.path());
    const QString target = folder.filePath(QStringLiteral("app.ini"));
    QFile old(target);
    ASSERT_TRUE(old.open(QIODevice::WriteOnly));
    old.write("old");
    old.close();
    ASSERT_TRUE(old.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup));
    QFile copy(folder.filePath(QStringLiteral("app.ini.AbCdEf")));
    ASSERT_TRUE(copy.open(QIODevice::WriteOnly));
    copy.close();
    const QStringList before = entriesOf(folder);

    platform::SaveFile file(target);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    QStringList during = entriesOf(folder);
    for (const QString& name : before)
        during.removeOne(name);
    ASSERT_EQ(during.size(), 1);
    EXPECT_TRUE(during.first().startsWith(QStringLiteral(".app.ini.part-")));
    EXPECT_TRUE(platform::isSaveTemporaryOf(during.first(), QStringLiteral("app.ini")));
    EXPECT_EQ(file.write(QByteArray(100000, 'n')), 100000);
    EXPECT_TRUE(file.commit());
    EXPECT_EQ(file.error(), 0);
    EXPECT_EQ(readAll(target), QByteArray(100000, 'n'));
    EXPECT_EQ(entriesOf(folder), before);
    EXPECT_EQ(QFile::permissions(target), QFile::ReadOwner | QFile::WriteOwner | QFile::ReadUser |
                                              QFile::WriteUser | QFile::ReadGroup);
}

// A save that fails keeps the old file whole, leaves no temporary and says the failed call's
// reason.
TEST(SaveFileTest, AFailedSaveKeepsTheFileAndSaysWhy)
{
    QTemporaryDir dir;
    const QDir folder(dir.path());
    // A folder where the file should be: the rename is refused.
    ASSERT_TRUE(folder.mkdir(QStringLiteral("folder")));
    QString why;
    errno = 0;
    EXPECT_FALSE(platform::saveWhole(folder.filePath(QStringLiteral("folder")), "new", &why));
    EXPECT_EQ(errno, EISDIR);
    EXPECT_EQ(why, qt_error_string(EISDIR));
    // A folder that is not there: no temporary can be made.
    const QString missing = folder.filePath(QStringLiteral("missing/file"));
    EXPECT_FALSE(platform::saveWhole(missing, "new", &why));
    EXPECT_EQ(errno, ENOENT);
    EXPECT_EQ(why, qt_error_string(ENOENT));
    // Cancelled: nothing changes.
    const QString target = folder.filePath(QStringLiteral("kept"));
    ASSERT_TRUE(platform::saveWhole(target, "old"));
    {
        platform::SaveFile file(target);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("new");
        file.cancelWriting();
        EXPECT_FALSE(file.commit());
    }
    {
        platform::SaveFile file(target);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("new"); // never committed
    }
    EXPECT_EQ(readAll(target), QByteArray("old"));
    EXPECT_EQ(entriesOf(folder), (QStringList{QStringLiteral("folder"), QStringLiteral("kept")}));
}

// On a full card the final write fails: no success, the reason is the card's, the old bytes stay,
// no temporary file is left.
TEST(SaveFileTest, OnAFullCardTheFileStaysAndTheReasonIsTheCards)
{
    SONDRIX_RUN_ON_SMALL_CARD(64 * 1024);
    const QDir card(sondrix::test::smallCardPath());
    const QString target = card.filePath(QStringLiteral("target.txt"));
    ASSERT_TRUE(platform::saveWhole(target, "old"));
    {
        QFile fill(card.filePath(QStringLiteral("fill")));
        ASSERT_TRUE(fill.open(QIODevice::WriteOnly));
        const QByteArray block(4096, 'f');
        while (fill.write(block) == block.size() && fill.flush()) {
        }
    }
    // Small enough to sit in the buffer until the commit.
    platform::SaveFile file(target);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    EXPECT_EQ(file.write(QByteArray(10000, 'x')), 10000);
    EXPECT_FALSE(file.commit());
    EXPECT_EQ(file.error(), ENOSPC);
    EXPECT_EQ(file.errorString(), qt_error_string(ENOSPC));
    EXPECT_EQ(readAll(target), QByteArray("old"));
    EXPECT_EQ(entriesOf(card), (QStringList{QStringLiteral("fill"), QStringLiteral("target.txt")}));
}

// Only the program's own form is a temporary; a person names files in every other.
TEST(SaveFileTest, OnlyTheProgramsOwnFormIsATemporary)
{
    struct Case
    {
        const char* name;
        bool temporary;
    };
    const Case cases[] = {
        {".app.ini.part-AbC123", true},  {".app.ini.part-abcdef", true},
        {"app.ini.AbCdEf", false},       {"app.ini.backup", false},
        {".app.ini.part-AbC12", false},  {".app.ini.part-AbC1234", false},
        {".app.ini.part-AbC_12", false}, {"app.ini.part-AbC123", false},
        {".app.ini.old-AbC123", false},  {".travel.ini.part-AbC123", false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(platform::isSaveTemporaryOf(QLatin1String(c.name), QStringLiteral("app.ini")),
                  c.temporary)
            << c.name;
        EXPECT_EQ(platform::isSaveTemporary(QLatin1String(c.name)),
                  c.temporary || QLatin1String(c.name) == QLatin1String(".travel.ini.part-AbC123"))
            << c.name;
    }
}

} // namespace

} // namespace SaveFileTest_cpp
