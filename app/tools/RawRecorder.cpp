/*
 * Runs one recording from start to stop, writing our own records and the board's messages into the
 * same file. start() opens the file, sets the cutter's framing, writes the configuration record
 * and then starts the commands; receive() feeds the cutter, whose sink appends each whole message.
 * Failed writes after the start end in fail(), which closes the file, so later calls to receive()
 * do nothing.
 */
#include "app/tools/RawRecorder.h"

#include "app/tools/RawRecords.h"

#include <QFile>

RawRecorder::RawRecorder(RawCommandChain::PortWriter writer, QObject* parent)
    : QObject(parent), m_commands(std::move(writer))
{}

RawRecorder::~RawRecorder()
{
    stop();
}

bool RawRecorder::start(const QString& folder, const QString& baseName, const Board& board)
{
    stop();
    if (!m_file.create(folder, baseName))
        return false;
    // Machine type 3 counts as board type 4 whatever board.boardType holds, which gives it the
    // Ublox framing and the last board name.
    m_boardType = board.machineType == 3 ? 4 : board.boardType;
    m_cutter.clear();
    m_cutter.setFraming(RawStreamCutter::framingOfBoard(m_boardType));
    if (board.machineType != 2 && board.machineType != 3)
        return true;
    const QByteArray name = RawRecords::boardName(m_boardType);
    // The configuration record goes first, before any command.
    const bool hasConfig = board.machineType == 3 || (m_boardType >= 0 && m_boardType <= 3);
    if (hasConfig) {
        const QByteArray config = RawRecords::configRecord(board.deviceText, name);
        if (!m_file.write(config.constData(), config.size())) {
            const QString path = m_file.path();
            m_file.close();
            QFile::remove(path); // only the empty file this start made
            return false;
        }
    }
    m_commandsSent = true;
    m_commands.run(board.machineType == 3 ? RawBoardCommands::ubloxStart()
                                          : RawBoardCommands::boardStart(m_boardType));
    return true;
}

void RawRecorder::stop()
{
    if (m_commandsSent) {
        // Cleared so that a second stop(), such as the destructor's, does not send the stop set
        // again.
        m_commandsSent = false;
        m_commands.run(RawBoardCommands::boardStop(m_boardType));
    } else {
        m_commands.cancel();
    }
    m_file.close();
    m_cutter.clear();
}

void RawRecorder::receive(const QByteArray& bytes)
{
    if (!m_file.isOpen() || bytes.isEmpty())
        return;
    const bool whole =
        m_cutter.feed(bytes.constData(), bytes.size(), [this](const char* message, qsizetype size) {
            return m_file.write(message, size);
        });
    // fail() clears the cutter's buffer, so it runs only after feed() has returned and not from
    // inside the sink.
    if (!whole)
        fail();
}

bool RawRecorder::writePointStart(const QString& label)
{
    return m_file.isOpen() && write(RawRecords::pointStartRecord(RawRecords::pointLabel(label)));
}

bool RawRecorder::writePointStop()
{
    return m_file.isOpen() && write(RawRecords::pointStopRecord());
}

bool RawRecorder::write(const QByteArray& record)
{
    if (m_file.write(record.constData(), record.size()))
        return true;
    fail();
    return false;
}

void RawRecorder::fail()
{
    // m_commandsSent stays as it is, so a later stop() still sends the stop set.
    m_file.close();
    m_cutter.clear();
    emit writeFailed();
}
