#pragma once

#include <QPointer>
#include <QString>
#include <QStringList>
#include <QTimer>

#include <cstdint>
#include <functional>

enum CPInfoType : int32_t;
class CPDocument;
class CPFileDialog;
class CPMainFrame;
class CPMapInfoWidget;
class CPMsgDialog;

namespace sondrix::test {

class ClockBracket;

// Answers the message boxes that show, one answer each in order ("" closes the box without a
// button), and keeps every text seen. A box beyond the answers is closed and counted.
class BoxAnswers
{
public:
    BoxAnswers(CPMainFrame& frame, QStringList answers);
    ~BoxAnswers();
    BoxAnswers(const BoxAnswers&) = delete;
    BoxAnswers& operator=(const BoxAnswers&) = delete;

    const QStringList& texts() const { return m_texts; }
    int unexpected() const { return m_unexpected; }

    // Runs with each box as it shows, before it is answered.
    std::function<void(CPMsgDialog*)> onBox;

private:
    void poll();

    CPMainFrame& m_frame;
    QStringList m_answers;
    QStringList m_texts;
    int m_unexpected = 0;
    QPointer<CPMsgDialog> m_last;
    QTimer m_timer;
};

// Runs the next file dialog that shows: goes to the folder and accepts, or cancels when the
// folder is empty.
class FileDialogDriver
{
public:
    explicit FileDialogDriver(QString folder);
    ~FileDialogDriver();
    FileDialogDriver(const FileDialogDriver&) = delete;
    FileDialogDriver& operator=(const FileDialogDriver&) = delete;

    bool ran() const { return m_ran; }

private:
    void poll();

    QString m_folder;
    bool m_ran = false;
    QTimer m_timer;
};

// Hands the next file dialog that shows to steps, which use it as a user does and end it.
class FileDialogUser
{
public:
    explicit FileDialogUser(std::function<void(CPFileDialog*)> steps);
    FileDialogUser(const FileDialogUser&) = delete;
    FileDialogUser& operator=(const FileDialogUser&) = delete;

    bool ran() const { return m_ran; }

private:
    void poll();

    std::function<void(CPFileDialog*)> m_steps;
    bool m_ran = false;
    QTimer m_timer;
};

QByteArray sha256(const QString& path);

// Picks a row of an information panel as a user does: a tap opens its list, Return takes the row.
void chooseInfoRow(CPMapInfoWidget* panel, int row);

// What an information panel may show for its type when the page read the program's clock inside
// the bracket: the time or the date of each second of it, the one text of every other type.
QStringList infoTextsWithin(CPDocument& doc, CPInfoType type, const ClockBracket& bracket);

} // namespace sondrix::test
