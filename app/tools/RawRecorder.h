#pragma once

#include "app/tools/RawBoardCommands.h"
#include "app/tools/RawRecordFile.h"
#include "app/tools/RawStreamCutter.h"

#include <QByteArray>
#include <QObject>
#include <QString>

// One static raw recording: the file, the board's start and stop commands and the receiver
// stream cut into the board's messages. A failed write ends the recording at once (the file
// keeps its whole records) and is reported through writeFailed().
class RawRecorder : public QObject
{
    Q_OBJECT

public:
    explicit RawRecorder(RawCommandChain::PortWriter writer, QObject* parent = nullptr);
    ~RawRecorder() override;

    struct Board
    {
        int machineType = 1;
        int boardType = 0;
        QByteArray deviceText;
    };

    // Creates the file and sends the start set of the board; false when no file can be made.
    bool start(const QString& folder, const QString& baseName, const Board& board);
    // Sends the stop set when a start set went out, and closes the file.
    void stop();
    bool isRecording() const { return m_file.isOpen(); }

    void receive(const QByteArray& bytes);
    bool writePointStart(const QString& label);
    bool writePointStop();

    QString fileName() const { return m_file.fileName(); }
    QString path() const { return m_file.path(); }
    qint64 fileSize() const { return m_file.size(); }
    const RawStreamCutter& cutter() const { return m_cutter; }

signals:
    void writeFailed();

private:
    bool write(const QByteArray& record);
    void fail();

    RawRecordFile m_file;
    RawStreamCutter m_cutter;
    RawCommandChain m_commands;
    int m_boardType = 0;
    bool m_commandsSent = false;
};
