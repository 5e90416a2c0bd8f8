/*
 * Checks CPDebug by sending real Qt messages and comparing the bytes of log.txt. The fixture
 * installs the handler on a fresh device root, so a message runs from qDebug or qWarning through
 * MessageOutput to the file, which logBytes reads back. Later tests put something in the way:
 * several threads, a log at its limit, a copy that cannot be replaced, a full card. The open log
 * belongs to the whole process, so after mounting a card the tests call Close and the log opens
 * anew there.
 */
#include "common/CPDebug.h"

#include "common/CPSound.h"

#include "platform/DevicePaths.h"
#include "platform/ThreadsAtExit.h"
#include "tests/support/CardFiles.h"
#include "tests/support/SmallCard.h"
#include "tests/support/TempDeviceRoot.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLoggingCategory>
#include <QRegularExpression>

#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>
#include <ostream>
#include <set>
#include <string>
#include <thread>
#include <vector>

namespace CPDebugTest_cpp {

namespace {

using sondrix::test::FolderHashes;
using sondrix::test::TempDeviceRoot;

Q_LOGGING_CATEGORY(libraryCategory, "sondrix.test.library")

// Installs the log handler on a fresh device root and restores Qt's handler afterwards.
class CPDebugTest : public testing::Test
{
protected:
    // The log may still be open in an earlier test's folder. Closing it makes the next message
    // open log.txt under m_root, which as a member exists before SetUp runs.
    void SetUp() override
    {
        CPDebug::Close();
        m_previous = qInstallMessageHandler(CPDebug::MessageOutput);
    }
    void TearDown() override
    {
        // The old handler goes back first, so a later message cannot open the log again. Then the
        // file is let go before m_root is destroyed.
        qInstallMessageHandler(m_previous);
        CPDebug::Close();
    }
    QByteArray logBytes() const
    {
        return sondrix::test::readFile(platform::programFolder() + QStringLiteral("/log.txt"));
    }

    TempDeviceRoot m_root;
    QtMessageHandler m_previous = nullptr;
};

// The whole file is compared after each case, so a late, doubled or misplaced line fails at its
// own case. The earlier line must stay at the top: an existing log is added to, not emptied.
TEST_F(CPDebugTest, OneLinePerMessageWithItsPrefixFlushedAtOnce)
{
    m_root.writeFile(QStringLiteral("Program Files/app/log.txt"), "earlier line\n");

    struct Case
    {
        std::function<void()> log;
        QByteArray line;
    };
    // The fatal message goes straight to the handler, because qFatal would end the test program. A
    // streamed qDebug() is sent when its temporary dies at the end of the statement.
    const std::vector<Case> cases = {
        {[] { qDebug("point %d saved", 7); }, "Debug: point 7 saved\n"},
        {[] { qWarning("x"); }, "Warning: x\n"},
        {[] { qCritical("disk full"); }, "Critical: disk full\n"},
        {[] { CPDebug::MessageOutput(QtFatalMsg, QMessageLogContext(), QStringLiteral("stop")); },
         "Fatal: stop\n"},
        // Info, of the program or of a library's category, is told as debug.
        {[] { qInfo("fix dropped"); }, "Debug: fix dropped\n"},
        {[] { qCInfo(libraryCategory, "a library's %s", "info"); }, "Debug: a library's info\n"},
        {[] { qDebug() << "a" << 2; }, "Debug: a 2\n"},
    };
    QByteArray expected = "earlier line\n";
    for (const Case& c : cases) {
        c.log();
        expected += c.line;
        EXPECT_EQ(logBytes(), expected) << c.line.constData(); // on disk before Close
    }
}

TEST_F(CPDebugTest, CloseThenReopenAppends)
{
    qWarning("before");
    CPDebug::Close();
    EXPECT_EQ(CPDebug::g_DebugFile, nullptr);
    qWarning("after");
    {
        CPDebug scoped; // its destruction closes the file
    }
    EXPECT_EQ(CPDebug::g_DebugFile, nullptr);
    qDebug("again");
    EXPECT_EQ(logBytes(), QByteArray("Warning: before\nWarning: after\nDebug: again\n"));
}

TEST_F(CPDebugTest, LinesStayWholeUnderConcurrentLogging)
{
    constexpr int kThreads = 8;
    constexpr int kLines = 300;
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t) {
        threads.emplace_back([t] {
            platform::noteOwnThread();
            for (int n = 0; n < kLines; ++n) {
                // Each thread closes the log at n = 0, 50 and so on up to 250, 48 times in all,
                // while others may be writing. The next message must reopen it without losing or
                // splitting a line.
                if (n % 50 == 0)
                    CPDebug::Close();
                qDebug("thread %d line %d %s", t, n, "padding-padding-padding-padding");
            }
        });
    }
    for (std::thread& thread : threads)
        thread.join();

    const QList<QByteArray> lines = logBytes().split('\n');
    ASSERT_EQ(lines.size(), kThreads * kLines + 1);
    EXPECT_TRUE(lines.last().isEmpty());
    const QRegularExpression pattern(
        QStringLiteral("^Debug: thread (\\d) line (\\d+) padding-padding-padding-padding$"));
    // The count above is 2400 lines and the empty part after the last newline. With that settled,
    // 2400 different pairs mean no line was lost or written twice; the order between threads is
    // left open.
    std::set<std::pair<int, int>> seen;
    for (int i = 0; i + 1 < lines.size(); ++i) {
        const QRegularExpressionMatch match = pattern.match(QString::fromLatin1(lines[i]));
        ASSERT_TRUE(match.hasMatch()) << lines[i].constData();
        seen.insert({match.captured(1).toInt(), match.captured(2).toInt()});
    }
    EXPECT_EQ(seen.size(), static_cast<std::size_t>(kThreads * kLines));
}

// The full log has 20 bytes left and the first warning needs 30 with its prefix and newline, so it
// goes whole into a new log. The full one replaces the older copy, and the second warning is added
// behind the first.
TEST_F(CPDebugTest, ALineThatWouldPassTheLimitStartsTheNewLogAndTheFullOneIsTheOlderCopy)
{
    const QByteArray full(CPDebug::kMaxLogBytes - 20, 'x');
    m_root.writeFile(QStringLiteral("Program Files/app/log.txt"), full);
    m_root.writeFile(QStringLiteral("Program Files/app/log.txt.1"), "the copy before\n");
    qWarning("would pass the limit");
    qWarning("follows it");
    EXPECT_EQ(logBytes(), QByteArray("Warning: would pass the limit\nWarning: follows it\n"));
    EXPECT_EQ(sondrix::test::readFile(platform::programFolder() + QStringLiteral("/log.txt.1")),
              full);
}

TEST_F(CPDebugTest, EndlessLoggingStaysWithinTwoFilesOfWholeLines)
{
    const QByteArray padding(100, 'p');
    // A line takes 114 bytes plus the digits of its number. Counted as 120 each, the lines come to
    // more than 4.7 times the limit, so the log turns over several times.
    const int lines = static_cast<int>(5 * CPDebug::kMaxLogBytes / (padding.size() + 20));
    for (int n = 0; n < lines; ++n)
        qDebug("line %d %s", n, padding.constData());
    const QByteArray current = logBytes();
    const QByteArray older =
        sondrix::test::readFile(platform::programFolder() + QStringLiteral("/log.txt.1"));
    const QStringList names = QDir(platform::programFolder()).entryList(QDir::Files);
    EXPECT_EQ(names, QStringList({"log.txt", "log.txt.1"}));
    EXPECT_LE(current.size(), CPDebug::kMaxLogBytes);
    EXPECT_LE(older.size(), CPDebug::kMaxLogBytes);
    // A log is put aside when the next line no longer fits, so the room it leaves is less than one
    // line, well under 200 bytes.
    EXPECT_GT(older.size(), CPDebug::kMaxLogBytes - 200);
    // The newest lines, whole and in order, end the current log.
    const QRegularExpression pattern(QStringLiteral("^Debug: line (\\d+) p{100}$"));
    int previous = -1;
    // Older copy first, the two files must form one unbroken run of numbers, across the seam too.
    // The first number is taken as it stands, since the logs before it have been replaced.
    for (const QByteArray& line : (older + current).split('\n')) {
        if (line.isEmpty())
            continue;
        const QRegularExpressionMatch match = pattern.match(QString::fromLatin1(line));
        ASSERT_TRUE(match.hasMatch()) << line.constData();
        const int number = match.captured(1).toInt();
        if (previous >= 0) {
            EXPECT_EQ(number, previous + 1);
        }
        previous = number;
    }
    EXPECT_EQ(previous, lines - 1);
}

// What keeps log.txt from becoming log.txt.1, made in the program folder while the log is open.
enum class Obstacle
{
    ACopyThatIsAFolder,
    ACopyThatCannotBeReplaced, // read-only, mounted over itself
    AReadOnlyProgramFolder,
};

// One way of blocking the move to log.txt.1, and the error it gives: EISDIR for a file renamed
// onto a folder, EBUSY onto a mount point, EROFS on a read-only file system.
struct RotationCase
{
    const char* name;
    Obstacle obstacle;
    bool onCard;    // the program folder on a small card (in a mount namespace of its own)
    int blocksFree; // on the card, after the obstacle is made; -1: not filled
    int error;      // what the rotation meets
};

void PrintTo(const RotationCase& rotation, std::ostream* out)
{
    *out << rotation.name;
}

// Every file of the program folder but the log.
FolderHashes besideTheLog(const QString& folder)
{
    // The log changes with each message, so it is left out; the hashes of the rest then show an
    // altered, missing or added file.
    FolderHashes files = sondrix::test::hashFiles(folder);
    files.remove(QStringLiteral("log.txt"));
    return files;
}

class CPDebugRotation : public CPDebugTest, public testing::WithParamInterface<RotationCase>
{
protected:
    // The obstacle in folder; false when it could not be made.
    static bool make(Obstacle obstacle, const QString& folder)
    {
        const QString copy = folder + QStringLiteral("/log.txt.1");
        if (obstacle == Obstacle::ACopyThatIsAFolder) {
            sondrix::test::writeBytes(copy + QStringLiteral("/kept.txt"), "kept\n");
            return QFileInfo(copy).isDir();
        }
        sondrix::test::writeBytes(copy, "the copy before\n");
        return sondrix::test::mountReadOnly(
            obstacle == Obstacle::ACopyThatCannotBeReplaced ? copy : folder);
    }

    static bool takeAway(Obstacle obstacle, const QString& folder)
    {
        if (obstacle == Obstacle::ACopyThatIsAFolder)
            return true;
        return sondrix::test::unmount(obstacle == Obstacle::ACopyThatCannotBeReplaced
                                          ? folder + QStringLiteral("/log.txt.1")
                                          : folder);
    }
};

// Whatever keeps log.txt from becoming log.txt.1, the log never grows past its limit: it starts
// again in place, saying once why, and the newest lines end it. What was in the way stays.
TEST_P(CPDebugRotation, TheLogStaysWithinItsLimitAndSaysOnceWhy)
{
    const RotationCase& rotation = GetParam();
    if (rotation.onCard) {
        SONDRIX_RUN_ON_SMALL_CARD(4 * CPDebug::kMaxLogBytes);
    }
    const QString folder = platform::programFolder();
    // As an earlier run left it, at its limit.
    m_root.writeFile(QStringLiteral("Program Files/app/log.txt"),
                     QByteArray(CPDebug::kMaxLogBytes - 1, 'x') + '\n');
    if (rotation.onCard) {
        ASSERT_TRUE(sondrix::test::mountCardOver(folder));
    }
    CPDebug::Close(); // opened again, on the card where there is one
    // The log must be open before the obstacle is made: a file already open for writing stays
    // writable when a read-only mount covers its folder, while opening it afresh would be refused.
    ASSERT_TRUE(CPDebug::GetDebugFile()->isOpen());
    ASSERT_TRUE(make(rotation.obstacle, folder));
    if (rotation.blocksFree >= 0) {
        ASSERT_TRUE(
            sondrix::test::leaveRoom(folder, QStringLiteral("filler.bin"), rotation.blocksFree));
    }
    const FolderHashes before = besideTheLog(folder);

    const QByteArray padding(100, 'p');
    // Lines of at least 115 bytes, counted as 120, come to over 2.8 times the limit, so the log
    // must start again more than once.
    const int lines = static_cast<int>(3 * CPDebug::kMaxLogBytes / (padding.size() + 20));
    for (int n = 0; n < lines; ++n)
        qDebug("line %d %s", n, padding.constData());

    const QByteArray log = logBytes();
    EXPECT_LE(log.size(), CPDebug::kMaxLogBytes);
    // The case's error number becomes the text in brackets. This line must head the log as the
    // last restart left it, and stand there once.
    const QByteArray why = "Warning: log.txt could not become log.txt.1 (" +
                           QByteArray(std::strerror(rotation.error)) + "); it starts again empty";
    EXPECT_TRUE(log.startsWith(why + '\n')) << log.left(300).constData();
    EXPECT_EQ(log.count("could not become"), 1);
    EXPECT_TRUE(log.endsWith("Debug: line " + QByteArray::number(lines - 1) + ' ' + padding + '\n'))
        << log.right(300).constData();
    EXPECT_EQ(besideTheLog(folder), before);
    // An open file would keep its file system busy, so the log is closed before unmounting. In the
    // read-only folder case two mounts lie on the same folder: takeAway removes the upper one, the
    // second unmount the card.
    CPDebug::Close();
    EXPECT_TRUE(takeAway(rotation.obstacle, folder));
    if (rotation.onCard) {
        EXPECT_TRUE(sondrix::test::unmount(folder));
    }
}

// The three full cases leave 0, 1 and 2 blocks free and expect the same result. The case names
// become part of the test names, so they may hold only letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(
    Obstacles, CPDebugRotation,
    testing::Values(
        RotationCase{"ACopyThatIsAFolder", Obstacle::ACopyThatIsAFolder, false, -1, EISDIR},
        RotationCase{"ACopyThatCannotBeReplaced", Obstacle::ACopyThatCannotBeReplaced, true, -1,
                     EBUSY},
        RotationCase{"AReadOnlyProgramFolder", Obstacle::AReadOnlyProgramFolder, true, -1, EROFS},
        RotationCase{"AFullProgramFolder0", Obstacle::ACopyThatIsAFolder, true, 0, EISDIR},
        RotationCase{"AFullProgramFolder1", Obstacle::ACopyThatIsAFolder, true, 1, EISDIR},
        RotationCase{"AFullProgramFolder2", Obstacle::ACopyThatIsAFolder, true, 2, EISDIR}),
    [](const testing::TestParamInfo<RotationCase>& info) { return std::string(info.param.name); });

// The program folder full: a line the store refuses is left out whole, never half; once there is
// room the log goes on, first saying how many lines went missing.
TEST_F(CPDebugTest, AFullStoreLeavesLinesOutWholeAndTheLogGoesOnWithTheirCount)
{
    SONDRIX_RUN_ON_SMALL_CARD(1024 * 1024);
    const QString folder = platform::programFolder();
    m_root.writeFile(QStringLiteral("Program Files/app/log.txt"), "earlier line\n");
    ASSERT_TRUE(sondrix::test::mountCardOver(folder));
    CPDebug::Close(); // opened again on the card
    ASSERT_TRUE(sondrix::test::fillUp(folder, QStringLiteral("filler.bin")));
    // The file's last block takes a few lines; the store refuses the rest.
    constexpr int kLines = 2000;
    for (int n = 0; n < kLines; ++n)
        qWarning("line %d of a log whose store is full", n);
    const QByteArray full = logBytes();
    const QList<QByteArray> lines = full.split('\n');
    ASSERT_EQ(lines.first(), "earlier line");
    EXPECT_TRUE(lines.last().isEmpty()) << "half a line at the end: " << lines.last().constData();
    // Two parts are not warnings, the earlier line and the empty one after the last newline: 12
    // parts would mean 10 lines written.
    const int written = static_cast<int>(lines.size()) - 2;
    for (int n = 0; n < written; ++n)
        EXPECT_EQ(lines[n + 1],
                  "Warning: line " + QByteArray::number(n) + " of a log whose store is full");
    ASSERT_LT(written, kLines) << "the store refused nothing";

    ASSERT_TRUE(QFile::remove(folder + QStringLiteral("/filler.bin")));
    // The first message that fits again is preceded by the count of the lines left out: with 50 of
    // the 2000 written, it says 1950.
    qWarning("room again");
    EXPECT_EQ(logBytes(), full + "Warning: " + QByteArray::number(kLines - written) +
                              " lines of this log were lost, the store refused them\n"
                              "Warning: room again\n");
    CPDebug::Close();
    EXPECT_TRUE(sondrix::test::unmount(folder));
}

// Beep and PlayCollectionSound must log nothing: the three parts are the memory line, the shutter
// line and the empty one after the last newline.
TEST_F(CPDebugTest, LinesOfTheMemoryReportAndTheMissingShutterSound)
{
    CPDebug::OutputMemory();
    CPSound::Beep();
    CPSound::PlayCollectionSound();
    ASSERT_FALSE(QFile::exists(QCoreApplication::applicationDirPath() + "/Shutter.wav"))
        << "a shutter sound lies beside the test program";
    CPSound::PlayShutterSound();
    const QList<QByteArray> lines = logBytes().split('\n');
    ASSERT_EQ(lines.size(), 3);
    const QRegularExpression memory(
        QStringLiteral("^Debug: AvailVirtual =  \\d+ ,AvailPhysis \\d+$"));
    EXPECT_TRUE(memory.match(QString::fromLatin1(lines[0])).hasMatch()) << lines[0].constData();
    EXPECT_EQ(lines[1], "Debug: Shutter.wav not exist!");
}

} // namespace

} // namespace CPDebugTest_cpp
