// The start and stop command sets of the boards and the chain that writes them with their
// pauses.

#include "app/tools/RawBoardCommands.h"
#include "tests/app/raw/RawTestStreams.h"
#include "tests/support/PageHarness.h"

#include <QElapsedTimer>
#include <QList>

#include <gtest/gtest.h>

namespace RawCommandsTest_cpp {

using namespace sondrix::test::raw;
using RawBoardCommands::Command;

namespace {

// Checks the command sets as data and then the chain that sends them. The sets are compared field
// by field with frames and texts spelled out here: bytes, pause after each command and the line
// for a failed write. The chain gets a writer that only records what it is given, so no port is
// needed. Its pauses run on a timer, so the tests have to let the event loop turn before they look
// at the later writes.
QList<QByteArray> bytesOf(const QVector<Command>& commands)
{
    QList<QByteArray> out;
    for (const Command& command : commands)
        out.append(command.bytes);
    return out;
}

// Keeps order and count, so an index into the result is also the index of the command.
QList<QByteArray> linesOf(const QVector<Command>& commands)
{
    QList<QByteArray> out;
    for (const Command& command : commands)
        out.append(command.failureLine);
    return out;
}

} // namespace

// The thirteen frames of the u-blox start set, built here by the UBX rule.
static QList<QByteArray> expectedUbloxStart()
{
    QList<QByteArray> frames;
    // The order counts, since the lists are compared element by element: 0x04 comes last, after
    // 0x08.
    const int nmeaIds[] = {0x00, 0x01, 0x02, 0x03, 0x05, 0x08, 0x04};
    for (const int id : nmeaIds)
        frames.append(ubx(0x06, 0x01, QByteArray("\xF0", 1) + char(id) + char(1)));
    const int others[][2] = {{0x01, 0x06}, {0x02, 0x31}, {0x02, 0x10}, {0x0B, 0x31}, {0x01, 0x02}};
    for (const auto& o : others)
        frames.append(ubx(0x06, 0x01, QByteArray(1, char(o[0])) + char(o[1]) + char(1)));
    // The length is given because the payload contains zero bytes; without it the array would end
    // after the first three.
    frames.append(ubx(0x06, 0x08, QByteArray("\xE8\x03\x01\x00\x01\x00", 6)));
    return frames;
}

namespace {

TEST(RawBoardCommands, UbloxStartSet)
{
    const QVector<Command> commands = RawBoardCommands::ubloxStart();
    const QList<QByteArray> expected = expectedUbloxStart();
    EXPECT_EQ(bytesOf(commands), expected);
    // Eleven bytes are 2 of sync, class, id, 2 of length, 3 of payload and 2 of checksum.
    for (int i = 0; i < 12; ++i)
        EXPECT_EQ(commands[i].bytes.size(), 11) << i;
    // Written out by hand so that one frame does not rest on the ubx() helper. The checksum runs
    // from the class byte to the end of the payload: the first sum ends at 0x01, and the sum of
    // the running sums at 0x39, both modulo 256.
    EXPECT_EQ(commands.back().bytes,
              QByteArray("\xB5\x62\x06\x08\x06\x00\xE8\x03\x01\x00\x01\x00\x01\x39", 14));
    // Only the seven NMEA commands are followed by a pause; the other six go out back to back.
    for (int i = 0; i < 13; ++i)
        EXPECT_EQ(commands[i].pauseAfterMs, i < 7 ? 100 : 0) << i;
    // From index 6, the last NMEA command, to the end: 13 - 6 = 7 lines.
    EXPECT_EQ(
        linesOf(commands).mid(6),
        (QList<QByteArray>{"COM WRITE $NMEARAWenable failed!", "COM WRITE $NAVSOLenable failed!",
                           "COM WRITE $EPH_Enable failed!", "COM WRITE $RAWenable failed!",
                           "COM WRITE $AIDEPHenablell failed!",
                           "COM WRITE $NAVPOSLLHenablell failed!", "COM WRITE $RATE1HZ failed!"}));
}

TEST(RawBoardCommands, TextSetsPerBoard)
{
    struct Case
    {
        int board;
        QList<QByteArray> start;
        QList<QByteArray> stop;
        QList<QByteArray> stopLines;
    };
    const QList<QByteArray> novatelStart = {
        "log com1 RANGECMPB ontime 1\r",     "log com1 RAWEPHEMB ONCE\r",
        "log com1 GLORAWEPHEMB ONCE\r",      "log com1 RAWEPHEMB onchanged\r",
        "log com1 GLORAWEPHEMB onchanged\r", "log com1 BESTPOSB ontime 1\r"};
    const QList<QByteArray> novatelStop = {"unlog RANGEB\r", "unlog RAWEPHEMB\r", "unlog IONUTCB\r",
                                           "unlog GLORAWEPHEMB\r"};
    const QList<QByteArray> novatelStopLines = {
        "COM WRITE unlog RANGEB failed!", "COM WRITE unlog RAWEPHEMB failed!",
        "COM WRITE unlog IONUTCB failed!", "COM WRITE unlog GLORAWEPHEMB failed!"};
    // Boards 2 and 3 share one set, and boards 4 and 7 have none, so they must give empty lists.
    // For boards 0 and 1 the last start command, "$JBIN,1,1", has no counterpart in the stop set.
    const Case cases[] = {
        {0,
         {"$JBIN,95,1\r", "$JBIN,96,1\r", "$JBIN,1,1\r"},
         {"$JBIN,95,0\r", "$JBIN,96,0\r"},
         {"COM WRITE $JBIN,95 failed!", "COM WRITE $JBIN,96 failed!"}},
        {1,
         {"$JBIN,95,1\r", "$JBIN,76,1\r", "$JBIN,66,1\r", "$JBIN,65,1\r", "$JBIN,1,1\r"},
         {"$JBIN,95,0\r", "$JBIN,76,0\r", "$JBIN,66,0\r", "$JBIN,65,0\r"},
         {"COM WRITE $JBIN,95 failed!", "COM WRITE $JBIN,76 failed!", "COM WRITE $JBIN,66 failed!",
          "COM WRITE $JBIN,65 failed!"}},
        {2, novatelStart, novatelStop, novatelStopLines},
        {3, novatelStart, novatelStop, novatelStopLines},
        {4, {}, {}, {}},
        {7, {}, {}, {}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(bytesOf(RawBoardCommands::boardStart(c.board)), c.start) << c.board;
        EXPECT_EQ(bytesOf(RawBoardCommands::boardStop(c.board)), c.stop) << c.board;
        EXPECT_EQ(linesOf(RawBoardCommands::boardStop(c.board)), c.stopLines) << c.board;
    }
    const QVector<Command> novatel = RawBoardCommands::boardStart(2);
    // This one-second pause after the third command is what the last test below uses to interrupt
    // a running set.
    EXPECT_EQ(novatel[2].pauseAfterMs, 1000);
    EXPECT_EQ(novatel[2].failureLine, QByteArray("COM WRITE log com1 GLORAWEPHEMB ONCE failed!"));
}

TEST(RawCommandChain, PausesRunOnTheEventLoopAndFailuresAreLogged)
{
    QList<qint64> times;
    QList<QByteArray> written;
    QElapsedTimer clock;
    clock.start();
    RawCommandChain chain([&](const QByteArray& bytes) {
        times.append(clock.elapsed());
        written.append(bytes);
        // The size is taken after the append, so the first write fails, the second succeeds, and
        // so on. A failed write must not end the chain: all thirteen frames are expected below.
        return written.size() % 2 == 0; // every other write fails
    });
    bool finished = false;
    // Connected before run(), so the signal cannot be missed.
    QObject::connect(&chain, &RawCommandChain::finished, [&] { finished = true; });
    chain.run(RawBoardCommands::ubloxStart());
    // run() writes the first command at once and returns; the next has to wait for the event loop.
    EXPECT_EQ(written.size(), 1) << "the first pause waits on a timer";
    ASSERT_TRUE(sondrix::test::PageHarness::waitFor([&] { return finished; }));
    EXPECT_EQ(written, expectedUbloxStart());
    // Covers the seven gaps that follow a pause, from writes 0 and 1 to writes 6 and 7. Only a
    // lower limit is tested, as a busy machine can stretch a gap; it is 1 ms under the pause
    // because the times are whole milliseconds.
    for (int i = 1; i < 8; ++i)
        EXPECT_GE(times[i] - times[i - 1], 99) << i;
}

TEST(RawCommandChain, ANewSetDropsTheRestOfTheRunningOne)
{
    QList<QByteArray> written;
    RawCommandChain chain([&](const QByteArray& bytes) {
        written.append(bytes);
        return true;
    });
    chain.run(RawBoardCommands::boardStart(2));
    // The first two commands have no pause, so three are written before run() returns and the
    // chain then waits.
    EXPECT_EQ(written.size(), 3);
    chain.run(RawBoardCommands::boardStop(2));
    // The stop set has no pauses, so it is already finished when run() returns.
    EXPECT_FALSE(chain.isRunning());
    // A step still due would come on the chain's timer (1 s apart): no event to settle on, so
    // the look spans one step. A busy machine can only make it pass wrongly, never fail.
    sondrix::test::PageHarness::pause(1100);
    // Everything after the first three writes must be the four stop commands; a start command that
    // was still waiting would appear here as an extra entry.
    EXPECT_EQ(written.mid(3), bytesOf(RawBoardCommands::boardStop(2)));
}

} // namespace

} // namespace RawCommandsTest_cpp
