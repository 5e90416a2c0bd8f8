/*
 * Builds the command lists that start and stop raw data on a receiver board, and sends such a list
 * through a port writer. The builders only return data: the bytes, the line to log if the write
 * fails and the pause to keep afterwards. RawCommandChain writes the commands in order and leaves
 * the pauses to a timer, so the calling thread is not held up. A failed write is logged and the
 * chain goes on.
 */
#include "app/tools/RawBoardCommands.h"

#include <QtDebug>
#include <QtEndian>

namespace RawBoardCommands {

namespace {

constexpr int kNovAtelPauseMs = 1000;
constexpr int kNmeaPauseMs = 100;

Command text(const char* command, const char* failureLine, int pauseAfterMs = 0)
{
    // The carriage return ends the command line for the board.
    return Command{QByteArray(command) + '\r', QByteArray(failureLine), pauseAfterMs};
}

// CFG-MSG (06 01): message class, message id, rate.
Command messageRate(uint8_t messageClass, uint8_t id, const char* failureLine, int pauseAfterMs = 0)
{
    QByteArray payload;
    // A rate of 1 asks for the message with every navigation solution, which measurementRate()
    // sets to one a second.
    payload.append(char(messageClass)).append(char(id)).append(char(1));
    return Command{ubxFrame(0x06, 0x01, payload), QByteArray(failureLine), pauseAfterMs};
}

// CFG-RATE (06 08): measurement period (ms), navigation rate, time reference; uint16 each.
Command measurementRate()
{
    // Sized in advance, as the three numbers are written straight into it. The low byte comes
    // first: 1000 is 0x03E8 and goes out as E8 03.
    QByteArray payload(6, '\0');
    qToLittleEndian<uint16_t>(1000, payload.data());
    qToLittleEndian<uint16_t>(1, payload.data() + 2);
    qToLittleEndian<uint16_t>(1, payload.data() + 4);
    return Command{ubxFrame(0x06, 0x08, payload), QByteArray("COM WRITE $RATE1HZ failed!"), 0};
}

} // namespace

QByteArray ubxFrame(uint8_t messageClass, uint8_t id, const QByteArray& payload)
{
    QByteArray frame("\xB5\x62", 2);
    frame.append(char(messageClass)).append(char(id));
    frame.append(char(payload.size() & 0xFF)).append(char((payload.size() >> 8) & 0xFF));
    frame.append(payload);
    uint8_t a = 0;
    uint8_t b = 0;
    // The two running sums start after the sync bytes and cover class, id, length and payload,
    // each wrapping at 256. For 06 01 03 00 F0 00 01 they end as FB and 10.
    for (qsizetype i = 2; i < frame.size(); ++i) {
        a = uint8_t(a + uint8_t(frame[i]));
        b = uint8_t(b + a);
    }
    frame.append(char(a)).append(char(b));
    return frame;
}

QVector<Command> boardStart(int boardType)
{
    switch (boardType) {
    case 0:
        return {text("$JBIN,95,1", "COM WRITE $JBIN,95 failed!"),
                text("$JBIN,96,1", "COM WRITE $JBIN,96 failed!"),
                text("$JBIN,1,1", "COM WRITE $JBIN,1 failed!")};
    case 1:
        return {text("$JBIN,95,1", "COM WRITE $JBIN,95 failed!"),
                text("$JBIN,76,1", "COM WRITE $JBIN,76 failed!"),
                text("$JBIN,66,1", "COM WRITE $JBIN,66 failed!"),
                text("$JBIN,65,1", "COM WRITE $JBIN,65 failed!"),
                text("$JBIN,1,1", "COM WRITE $JBIN,1 failed!")};
    case 2:
    case 3:
        // The pause on the third command puts a second between the ONCE requests and the onchanged
        // logs for the same data.
        return {
            text("log com1 RANGECMPB ontime 1", "COM WRITE log com1 RANGECMPB ontime failed!"),
            text("log com1 RAWEPHEMB ONCE", "COM WRITE log com1 RAWEPHEMB ONCE failed!"),
            text("log com1 GLORAWEPHEMB ONCE", "COM WRITE log com1 GLORAWEPHEMB ONCE failed!",
                 kNovAtelPauseMs),
            text("log com1 RAWEPHEMB onchanged", "COM WRITE log com1 RAWEPHEMB onchanged failed!"),
            text("log com1 GLORAWEPHEMB onchanged",
                 "COM WRITE log com1 GLORAWEPHEMB onchanged failed!"),
            text("log com1 BESTPOSB ontime 1", "COM WRITE log com1 BESTPOSB ontime failed!")};
    default:
        // An unknown type gives an empty list, for which run() emits finished() at once.
        return {};
    }
}

QVector<Command> ubloxStart()
{
    QVector<Command> commands;
    // NMEA GGA, GLL, GSA, GSV, VTG, ZDA, RMC.
    for (const uint8_t id : {0x00, 0x01, 0x02, 0x03, 0x05, 0x08, 0x04})
        commands.append(messageRate(0xF0, id, "COM WRITE $NMEARAWenable failed!", kNmeaPauseMs));
    commands.append(messageRate(0x01, 0x06, "COM WRITE $NAVSOLenable failed!"));
    commands.append(messageRate(0x02, 0x31, "COM WRITE $EPH_Enable failed!"));
    commands.append(messageRate(0x02, 0x10, "COM WRITE $RAWenable failed!"));
    commands.append(messageRate(0x0B, 0x31, "COM WRITE $AIDEPHenablell failed!"));
    commands.append(messageRate(0x01, 0x02, "COM WRITE $NAVPOSLLHenablell failed!"));
    commands.append(measurementRate());
    return commands;
}

QVector<Command> boardStop(int boardType)
{
    // No stop command carries a pause, so a chain writes the whole list in one go.
    switch (boardType) {
    case 0:
        return {text("$JBIN,95,0", "COM WRITE $JBIN,95 failed!"),
                text("$JBIN,96,0", "COM WRITE $JBIN,96 failed!")};
    case 1:
        return {text("$JBIN,95,0", "COM WRITE $JBIN,95 failed!"),
                text("$JBIN,76,0", "COM WRITE $JBIN,76 failed!"),
                text("$JBIN,66,0", "COM WRITE $JBIN,66 failed!"),
                text("$JBIN,65,0", "COM WRITE $JBIN,65 failed!")};
    case 2:
    case 3:
        return {text("unlog RANGEB", "COM WRITE unlog RANGEB failed!"),
                text("unlog RAWEPHEMB", "COM WRITE unlog RAWEPHEMB failed!"),
                text("unlog IONUTCB", "COM WRITE unlog IONUTCB failed!"),
                text("unlog GLORAWEPHEMB", "COM WRITE unlog GLORAWEPHEMB failed!")};
    default:
        return {};
    }
}

} // namespace RawBoardCommands

RawCommandChain::RawCommandChain(PortWriter writer, QObject* parent)
    : QObject(parent), m_writer(std::move(writer))
{
    // Each pause fires once; sendFromNext() starts the timer again for the next one.
    m_pause.setSingleShot(true);
    m_pause.setTimerType(Qt::PreciseTimer); // a coarse timer may end a pause early
    connect(&m_pause, &QTimer::timeout, this, &RawCommandChain::sendFromNext);
}

void RawCommandChain::run(const QVector<RawBoardCommands::Command>& commands)
{
    // Stops a pause still running for an earlier list, which would otherwise fire into the new
    // one. The rest of that list is dropped without finished().
    cancel();
    m_commands = commands;
    m_next = 0;
    // A list without pauses is written completely in this call, so finished() can come before
    // run() returns; connect to it first.
    sendFromNext();
}

void RawCommandChain::cancel()
{
    m_pause.stop();
    m_commands.clear();
    m_next = 0;
}

void RawCommandChain::sendFromNext()
{
    while (m_next < m_commands.size()) {
        // The index moves on before the write, so a failed command is not repeated and a pause
        // resumes with the next one. The writer must not call run() or cancel(), as the reference
        // points into m_commands.
        const RawBoardCommands::Command& command = m_commands.at(m_next++);
        if (!m_writer(command.bytes))
            qDebug().noquote() << QString::fromLatin1(command.failureLine);
        // A pause after the last command is skipped, so finished() follows at once.
        if (command.pauseAfterMs > 0 && m_next < m_commands.size()) {
            m_pause.start(command.pauseAfterMs);
            return;
        }
    }
    // Reset before the signal, so that a slot on finished() can start a new list with run().
    m_commands.clear();
    m_next = 0;
    emit finished();
}
