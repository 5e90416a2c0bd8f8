/*
 * Checks that committing a QSaveFile either replaces the target whole or leaves it as it was.
 * QSaveFile writes to a temporary file beside the target and renames it over the target on commit.
 * One test makes the last flush fail on a full card, the other lets it succeed.
 */
#include "platform/FileCommit.h"
#include "tests/support/SmallCard.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace FileCommitTest_cpp {

namespace {

// A file that cannot be opened reads as empty, so a lost target fails the comparison with "old".
QByteArray readAll(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// On a full card the final flush fails: no success, the old bytes stay, no temporary file left.
TEST(FileCommitTest, AFailedFinalFlushKeepsTheOldFile)
{
    SONDRIX_RUN_ON_SMALL_CARD(64 * 1024);
    const QDir card(sondrix::test::smallCardPath());
    const QString target = card.filePath(QStringLiteral("target.txt"));
    {
        QFile old(target);
        ASSERT_TRUE(old.open(QIODevice::WriteOnly));
        old.write("old");
    }
    {
        QFile fill(card.filePath(QStringLiteral("fill")));
        ASSERT_TRUE(fill.open(QIODevice::WriteOnly));
        const QByteArray block(4096, 'f');
        // Flushing after each block is what reveals the full card, since write alone can succeed
        // into the buffer.
        while (fill.write(block) == block.size() && fill.flush()) {
        }
    }
    // Small enough to sit in the buffer until the commit's flush.
    QSaveFile file(target);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    EXPECT_EQ(file.write(QByteArray(10000, 'x')), 10000);
    EXPECT_FALSE(platform::commitSaveFile(file));
    EXPECT_EQ(readAll(target), QByteArray("old"));
    // Hidden files are listed too, so that a leftover with a dot name would count.
    EXPECT_EQ(card.entryList(QDir::Files | QDir::Hidden).size(), 2) << "target and filler only";
}

TEST(FileCommitTest, AWholeWriteReplacesTheTarget)
{
    QTemporaryDir dir;
    const QString target = QDir(dir.path()).filePath(QStringLiteral("t.txt"));
    QSaveFile file(target);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("new");
    // Nothing exists under the target's name until this commit succeeds.
    EXPECT_TRUE(platform::commitSaveFile(file));
    EXPECT_EQ(readAll(target), QByteArray("new"));
}

} // namespace

} // namespace FileCommitTest_cpp
