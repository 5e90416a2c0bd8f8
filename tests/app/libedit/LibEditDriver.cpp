/*
 * Answers the dialogs that the library pages open, and supplies the helpers with which the tests
 * set up pages, a running collection and database queries. A repeating timer calls poll(), which
 * works even while a page is blocked in a dialog, since the dialog's own event loop delivers the
 * timer. Tests therefore queue answers or dialog steps first and trigger the page afterwards. Each
 * round of poll() handles at most one dialog, with waiting file dialog steps coming before message
 * boxes.
 */
#include "tests/app/libedit/LibEditDriver.h"

#include "app/libedit/CPLibListFrm.h"
#include "app/libedit/createLibFrm.h"
#include "app/libedit/featurePropertyListFrm.h"
#include "app/libedit/libInfoFrm.h"
#include "app/libedit/modifyFeatureFrm.h"
#include "app/libedit/modifyFeaturePropertyFrm.h"
#include "app/libedit/modifyLibFrm.h"
#include "app/libedit/modifyMenuPropertyFrm.h"
#include "framework/core/CPDocument.h"
#include "framework/core/CPMainFrame.h"
#include "framework/mapview/record/CPPointRecorder.h"
#include "framework/widgets/CPFileDialog.h"
#include "framework/widgets/CPMsgDialog.h"
#include "gnss/CGPSMan.h"
#include "tests/support/NmeaWalk.h"

#include <QCoreApplication>
#include <QListWidget>
#include <QProcess>
#include <QPushButton>
#include <QStandardPaths>
#include <QTest>

#include <gtest/gtest.h>

namespace sondrix::test {

const QString LibEditDriver::kCloseBox = QStringLiteral("<close>");

LibEditDriver::LibEditDriver(PageHarness& harness) : m_harness(harness)
{
    m_timer.setInterval(10);
    QObject::connect(&m_timer, &QTimer::timeout, [this] { poll(); });
    m_timer.start();
}

LibEditDriver::~LibEditDriver() = default;

void LibEditDriver::answerBoxes(const QStringList& answers)
{
    // Answers are added behind those still waiting, so one left over from an earlier action would
    // be given to the next box.
    m_answers += answers;
}

void LibEditDriver::onFileDialog(std::function<void(CPFileDialog*)> steps)
{
    m_dialogSteps = std::move(steps);
    // Reset with each new set of steps, so fileDialogSeen() speaks of the latest request.
    m_dialogSeen = false;
}

void LibEditDriver::poll()
{
    if (m_dialogSteps) {
        for (CPFileDialog* dialog : m_harness.frame().findChildren<CPFileDialog*>()) {
            if (!dialog->isVisible())
                continue;
            m_dialogSeen = true;
            // The steps are moved out and the member cleared before they run. tap() processes
            // events, so the timer can call poll() again in the middle of them, and they must not
            // start a second time.
            const auto steps = std::move(m_dialogSteps);
            m_dialogSteps = nullptr;
            steps(dialog);
            return;
        }
    }
    for (CPMsgDialog* box : m_harness.frame().findChildren<CPMsgDialog*>()) {
        // Boxes that were closed may still be children of the frame, so just a visible and running
        // one is answered.
        if (!box->isVisible() || !box->isRunning())
            continue;
        m_texts << box->Text();
        // An unexpected box fails the test but is still closed; otherwise the page would wait in
        // it and the test would hang.
        if (m_answers.isEmpty()) {
            ADD_FAILURE() << "unexpected box: " << box->Text().toStdString();
            box->OnCloseButton();
            return;
        }
        const QString answer = m_answers.takeFirst();
        if (answer == kCloseBox) {
            box->OnCloseButton();
            return;
        }
        for (QPushButton* button : box->Buttons()) {
            if (button->text() == answer) {
                button->click();
                return;
            }
        }
        ADD_FAILURE() << "no button " << answer.toStdString() << " on "
                      << box->Text().toStdString();
        box->OnCloseButton();
        return;
    }
}

void LibEditDriver::tap(CPFileDialog* dialog, const QString& name)
{
    auto* list = dialog->findChild<QListWidget*>();
    ASSERT_NE(list, nullptr);
    const QList<QListWidgetItem*> found = list->findItems(name, Qt::MatchExactly);
    ASSERT_EQ(found.size(), 1) << name.toStdString();
    // Item rectangles are in viewport coordinates, so the click goes to the viewport and not to
    // the list.
    const QPoint at = list->visualItemRect(found.first()).center();
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, at);
    // Lets the dialog react to the click, so that the next tap finds the entries of the folder
    // just entered.
    QCoreApplication::processEvents();
}

void LibEditDriver::enterFolders(CPFileDialog* dialog, const QStringList& folders)
{
    for (const QString& folder : folders)
        tap(dialog, folder);
}

void LibEditDriver::accept(CPFileDialog* dialog)
{
    QTest::mouseClick(dialog->findChild<QPushButton*>(QStringLiteral("btnExec")), Qt::LeftButton);
}

void LibEditDriver::cancel(CPFileDialog* dialog)
{
    QTest::mouseClick(dialog->findChild<QPushButton*>(QStringLiteral("btnExit")), Qt::LeftButton);
}

void registerLibEditPages(PageHarness& harness)
{
    harness.registerPage(193, [] { return new CPLibListFrm(); });
    harness.registerPage(194, [] { return new createLibFrm(); });
    harness.registerPage(195, [] { return new libInfoFrm(); });
    harness.registerPage(196, [] { return new modifyLibFrm(); });
    harness.registerPage(197, [] { return new modifyFeatureFrm(); });
    harness.registerPage(198, [] { return new featurePropertyListFrm(); });
    harness.registerPage(199, [] { return new modifyFeaturePropertyFrm(); });
    harness.registerPage(200, [] { return new modifyMenuPropertyFrm(); });
    for (int id : {106, 107, 108, 180, 189})
        harness.registerTestPage(id);
}

bool startPointCollection(PageHarness& harness, CPPointRecorder* recorder)
{
    // Fifty fixes a second for two minutes and more: a walk that ran out before a loaded
    // machine's first look went stale, and the collection could not start.
    const CGpsAnaThread::Pacing brisk{0, 2, 20};
    if (!harness.replayWalk(straightWalk(30.5, 114.3, 6000, 1e-6),
                            QDateTime(QDate(2026, 5, 1), QTime(9, 0), Qt::UTC), brisk))
        return false;
    CGPSMan* gps = harness.document().GetGpsMain();
    // The position has to be normal before Start(), and the wait afterwards makes sure that the
    // caller gets a recorder already collecting.
    if (!PageHarness::waitFor([gps] { return gps->IsGPSNormal(); }))
        return false;
    recorder->Start();
    return PageHarness::waitFor([recorder] { return recorder->IsRecording(); });
}

HarnessOptions screenOf(const QSize& size, bool card)
{
    HarnessOptions options;
    options.screen = size;
    options.storageCard = card;
    return options;
}

bool haveTool(const QString& name)
{
    return !QStandardPaths::findExecutable(name).isEmpty();
}

QString sqlite(const QString& database, const QString& query)
{
    QProcess process;
    process.start(QStringLiteral("sqlite3"), {database, query});
    // Waits without a time limit. A program that could not be started gives an empty string, the
    // same as a query without rows, so tests check haveTool() first.
    if (!process.waitForFinished(-1))
        return QString();
    // Trimming removes the final line break; breaks between several rows stay.
    return QString::fromUtf8(process.readAllStandardOutput()).trimmed();
}

} // namespace sondrix::test
