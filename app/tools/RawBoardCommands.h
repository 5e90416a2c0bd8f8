#pragma once

#include <QByteArray>
#include <QObject>
#include <QTimer>
#include <QVector>

#include <cstdint>
#include <functional>

// The commands that switch a board's raw output on at the start of a recording and off at its
// end, by machine type and board type.
namespace RawBoardCommands {

struct Command
{
    QByteArray bytes;       // exactly what goes to the port
    QByteArray failureLine; // logged when the write fails
    int pauseAfterMs = 0;
};

// A UBX message: B5 62, class, id, payload length (uint16), payload, checksum A and B over
// class through payload.
QByteArray ubxFrame(uint8_t messageClass, uint8_t id, const QByteArray& payload);

// The start set of machine type 2 for a board type (empty for board type 4 and others).
QVector<Command> boardStart(int boardType);
// The start set of machine type 3 (u-blox).
QVector<Command> ubloxStart();
// The stop set of a board type (empty for u-blox and others).
QVector<Command> boardStop(int boardType);

} // namespace RawBoardCommands

// Writes a command set in order, waiting the commands' pauses on a timer so the event loop runs
// meanwhile. A failed write is logged with its line and the set goes on.
class RawCommandChain : public QObject
{
    Q_OBJECT

public:
    using PortWriter = std::function<bool(const QByteArray& bytes)>;

    explicit RawCommandChain(PortWriter writer, QObject* parent = nullptr);

    // Drops what is left of a running set and begins this one.
    void run(const QVector<RawBoardCommands::Command>& commands);
    // Drops what is left of a running set.
    void cancel();
    bool isRunning() const { return m_next < m_commands.size(); }

signals:
    void finished();

private:
    void sendFromNext();

    PortWriter m_writer;
    QVector<RawBoardCommands::Command> m_commands;
    qsizetype m_next = 0;
    QTimer m_pause;
};
