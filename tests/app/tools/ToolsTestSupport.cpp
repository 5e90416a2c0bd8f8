/*
 * These helpers act as the user while the code under test waits in a box or file dialog. Their
 * timers fire every 10 ms from the event loop, also from one that runs inside the tested call, and
 * each poll looks for a visible box or dialog. They must therefore exist before the step that
 * opens it. BoxAnswers keeps polling for further boxes, while the two file dialog helpers stop
 * after the first dialog.
 */
#include "tests/app/tools/ToolsTestSupport.h"

#include "framework/core/CPDocument.h"
#include "framework/core/CPMainFrame.h"
#include "framework/mapview/record/CPRlTimeParamCalc.h"
#include "framework/widgets/CPFileDialog.h"
#include "framework/widgets/CPMapInfoWidget.h"
#include "framework/widgets/CPMsgDialog.h"
#include "tests/support/ClockBracket.h"

#include <QApplication>
#include <QCryptographicHash>
#include <QFile>
#include <QListWidget>
#include <QPushButton>
#include <QTest>

namespace sondrix::test {

BoxAnswers::BoxAnswers(CPMainFrame& frame, QStringList answers)
    : m_frame(frame), m_answers(std::move(answers))
{
    m_timer.setInterval(10);
    QObject::connect(&m_timer, &QTimer::timeout, [this] { poll(); });
    m_timer.start();
}

BoxAnswers::~BoxAnswers() = default;

void BoxAnswers::poll()
{
    for (CPMsgDialog* box : m_frame.findChildren<CPMsgDialog*>()) {
        // A box stays visible until its queued answer is handled, so the next poll may meet it
        // again; m_last keeps it from using up a second answer.
        if (!box->isVisible() || !box->isRunning() || box == m_last)
            continue;
        m_last = box;
        m_texts << box->Text();
        if (onBox)
            onBox(box);
        if (m_answers.isEmpty()) {
            ++m_unexpected;
            // Closing is queued, so poll() has returned before the box acts on it.
            QMetaObject::invokeMethod(box, "OnCloseButton", Qt::QueuedConnection);
            return;
        }
        const QString answer = m_answers.takeFirst();
        if (answer.isEmpty()) {
            QMetaObject::invokeMethod(box, "OnCloseButton", Qt::QueuedConnection);
            return;
        }
        for (QPushButton* button : box->Buttons()) {
            if (button->text() == answer) {
                QMetaObject::invokeMethod(button, "click", Qt::QueuedConnection);
                return;
            }
        }
        // The expected button is not on this box. It is closed and counted, so that the test fails
        // on unexpected() and does not wait for ever.
        ++m_unexpected;
        QMetaObject::invokeMethod(box, "OnCloseButton", Qt::QueuedConnection);
        return;
    }
}

FileDialogDriver::FileDialogDriver(QString folder) : m_folder(std::move(folder))
{
    m_timer.setInterval(10);
    QObject::connect(&m_timer, &QTimer::timeout, [this] { poll(); });
    m_timer.start();
}

FileDialogDriver::~FileDialogDriver() = default;

void FileDialogDriver::poll()
{
    for (QWidget* widget : QApplication::allWidgets()) {
        auto* dialog = qobject_cast<CPFileDialog*>(widget);
        if (!dialog || !dialog->isVisible())
            continue;
        // The timer stops before the dialog is used, since the steps may run the event loop and
        // poll() would then start on the same dialog again.
        m_timer.stop();
        m_ran = true;
        if (m_folder.isEmpty()) {
            dialog->findChild<QPushButton*>(QStringLiteral("btnExit"))->click();
            return;
        }
        dialog->dealWithDirBox(m_folder);
        dialog->findChild<QPushButton*>(QStringLiteral("btnExec"))->click();
        return;
    }
}

FileDialogUser::FileDialogUser(std::function<void(CPFileDialog*)> steps) : m_steps(std::move(steps))
{
    m_timer.setInterval(10);
    QObject::connect(&m_timer, &QTimer::timeout, [this] { poll(); });
    m_timer.start();
}

void FileDialogUser::poll()
{
    for (QWidget* widget : QApplication::allWidgets()) {
        auto* dialog = qobject_cast<CPFileDialog*>(widget);
        if (!dialog || !dialog->isVisible())
            continue;
        m_timer.stop();
        m_ran = true;
        m_steps(dialog);
        return;
    }
}

QByteArray sha256(const QString& path)
{
    QFile file(path);
    // A file that cannot be opened gives an empty result, which differs from the 64 hex digits of
    // an empty file.
    if (!file.open(QIODevice::ReadOnly))
        return QByteArray();
    return QCryptographicHash::hash(file.readAll(), QCryptographicHash::Sha256).toHex();
}

void chooseInfoRow(CPMapInfoWidget* panel, int row)
{
    QTest::mouseClick(panel->findChild<QPushButton*>(), Qt::LeftButton);
    QListWidget* list = panel->typeList();
    list->setCurrentRow(row);
    QTest::keyClick(list, Qt::Key_Return);
}

QStringList infoTextsWithin(CPDocument& doc, CPInfoType type, const ClockBracket& bracket)
{
    // Only the time and the date depend on when the page read the clock, so they alone have
    // several valid texts.
    switch (type) {
    case InfoCurrentTime:
        return bracket.localTexts(QStringLiteral("    hh:mm:ss"));
    case InfoCurrentDate:
        return bracket.localTexts(QStringLiteral("  dd.MM.yyyy"));
    default:
        return {doc.GetInfo(type)};
    }
}

} // namespace sondrix::test
