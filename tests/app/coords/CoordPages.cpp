/*
 * Runs the program's pages inside the test harness's frame at a chosen screen size and works them
 * by mouse clicks. The constructor registers the page factories and starts on page 101; the other
 * methods tap fields, list rows and dialog buttons, or read the settings back from memory or disk.
 * The helpers for file dialogs and message boxes only arm a polling timer and return, so a test
 * calls them before the step that opens the dialog.
 */
#include "tests/app/coords/CoordPages.h"

#include "app/shell/PageRegistry.h"
#include "framework/core/CPAppSettings.h"
#include "framework/core/CPDocument.h"
#include "framework/core/CSetCoord.h"
#include "framework/widgets/CPFileDialog.h"
#include "framework/widgets/CPInputDialog.h"
#include "framework/widgets/CPMsgDialog.h"
#include "framework/widgets/CPMyLineEdit.h"

#include <QApplication>
#include <QDir>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

namespace sondrix::test {

namespace {

// Polls with the event loop running until the widget shows, then runs the action once.
template <class Widget>
void whenShown(QWidget* host, std::function<void(Widget*)> action)
{
    // The host owns the timer, so a poll whose widget never shows ends with the host.
    auto* timer = new QTimer(host);
    timer->setInterval(10);
    QObject::connect(timer, &QTimer::timeout, host, [host, timer, action] {
        for (Widget* widget : host->findChildren<Widget*>()) {
            if (!widget->isVisible())
                continue;
            // Stopped before the action runs: if the action spins the event loop, a live timer
            // would fire again and act twice. deleteLater() is needed because this code runs
            // inside the timer's own signal.
            timer->stop();
            timer->deleteLater();
            action(widget);
            return;
        }
    });
    timer->start();
}

} // namespace

// The result also serves as a test name suffix, where gtest accepts letters, digits and
// underscores: 240 by 320 gives "240x320".
QString screenName(const QSize& screen)
{
    return QStringLiteral("%1x%2").arg(screen.width()).arg(screen.height());
}

CoordPages::CoordPages(QSize screen)
{
    HarnessOptions options;
    options.screen = screen;
    m_harness = std::make_unique<PageHarness>(options);
    // The pages of this folder as the program registers them.
    int count = 0;
    const PageRegistry::Row* rows = PageRegistry::rows(count);
    for (int i = 0; i < count; ++i) {
        const int id = rows[i].id;
        if ((id >= 230 && id <= 232) || id == 245 || id == 246 || id == 400 || id == 401) {
            // EXPECT rather than ASSERT, since ASSERT returns from the function and cannot be used
            // in a constructor.
            EXPECT_NE(rows[i].factory, nullptr) << "page " << id;
            m_harness->registerPage(id, rows[i].factory);
        }
    }
    m_harness->start(101);
    frame().activateWindow();
    QApplication::setActiveWindow(&frame());
}

CSetCoord& CoordPages::coord()
{
    return *m_harness->document().GetSettings().GetCoordParam();
}

CSetCoord CoordPages::savedCoord()
{
    // A fresh settings object reads the file, so values changed only in memory do not show up
    // here. The result is a copy because the object is local.
    CPAppSettings saved;
    saved.Load(QStringLiteral("app.ini"));
    return *saved.GetCoordParam();
}

void CoordPages::type(CPMyLineEdit* edit, const QString& text)
{
    ASSERT_TRUE(edit->isVisible());
    edit->setFocus(Qt::MouseFocusReason);
    QTest::mouseClick(edit, Qt::LeftButton, {}, QPoint(5, 5));
    CPInputDialog* input = frame().GetMyKeyBoard();
    ASSERT_TRUE(input->isVisible()) << "the input page opens on a tap";
    // The edit may still hold the field's old text, and insert() would add to it.
    input->LineEdit()->clear();
    input->LineEdit()->insert(text);
    QTest::mouseClick(input->OkButton(), Qt::LeftButton);
    ASSERT_FALSE(input->isVisible());
}

void CoordPages::onNextFileDialog(std::function<void(CPFileDialog*)> steps, bool accept)
{
    whenShown<CPFileDialog>(&frame(), [steps, accept](CPFileDialog* dialog) {
        if (steps)
            steps(dialog);
        QPushButton* button = dialog->findChild<QPushButton*>(accept ? QStringLiteral("btnExec")
                                                                     : QStringLiteral("btnExit"));
        ASSERT_NE(button, nullptr);
        QTest::mouseClick(button, Qt::LeftButton);
    });
}

void CoordPages::closeNextBox()
{
    whenShown<CPMsgDialog>(&frame(), [this](CPMsgDialog* box) {
        closedText = box->Text();
        box->OnCloseButton();
    });
}

void CoordPages::answerThenClose(const QString& buttonText)
{
    // Emptied first, so a text left from an earlier box cannot pass for the new one.
    closedText.clear();
    // The second poll is armed from the callback; armed here, it could catch the first box
    // instead.
    m_harness->answerNextBox(buttonText, [this](CPMsgDialog*) { closeNextBox(); });
}

QString CoordPages::card() const
{
    return QDir::cleanPath(m_harness->root().filePath(QStringLiteral("Storage Card")));
}

void CoordPages::tapEntry(CPFileDialog* dialog, const QString& name)
{
    QListWidget* list = dialog->findChild<QListWidget*>();
    const QList<QListWidgetItem*> found = list->findItems(name, Qt::MatchExactly);
    ASSERT_EQ(found.size(), 1) << name.toStdString();
    // visualItemRect() answers in viewport coordinates, so the click goes to the viewport and not
    // to the list.
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {},
                      list->visualItemRect(found.first()).center());
    QCoreApplication::processEvents();
}

} // namespace sondrix::test
