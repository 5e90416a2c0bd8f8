#pragma once

#include "framework/core/CPMainFrame.h"
#include "tests/support/PageHarness.h"

#include <QSize>
#include <QString>
#include <QStringList>
#include <QTimer>

#include <functional>

class CPFileDialog;
class CPPointRecorder;
class CPFormBase;

namespace sondrix::test {

// Answers the modal parts of the library pages as a user would: message boxes in order (a
// button's text, or kCloseBox to close the box without a button) and the file dialog.
class LibEditDriver
{
public:
    static const QString kCloseBox;

    explicit LibEditDriver(PageHarness& harness);
    ~LibEditDriver();

    // The next boxes get these answers in order; every box's text is recorded.
    void answerBoxes(const QStringList& answers);
    const QStringList& boxTexts() const { return m_texts; }
    int unanswered() const { return static_cast<int>(m_answers.size()); }

    // The next file dialog runs these steps while it is shown; they end it.
    void onFileDialog(std::function<void(CPFileDialog*)> steps);
    bool fileDialogSeen() const { return m_dialogSeen; }

    // Steps for the file dialog: enter each folder named, then accept with the file (or, for a
    // save, the folder shown).
    static void enterFolders(CPFileDialog* dialog, const QStringList& folders);
    static void tap(CPFileDialog* dialog, const QString& name);
    static void accept(CPFileDialog* dialog);
    static void cancel(CPFileDialog* dialog);

private:
    void poll();

    PageHarness& m_harness;
    QTimer m_timer;
    QStringList m_answers;
    QStringList m_texts;
    std::function<void(CPFileDialog*)> m_dialogSteps;
    bool m_dialogSeen = false;
};

// The app's library pages registered over the harness, placeholders for their neighbours.
void registerLibEditPages(PageHarness& harness);

// Replays a receiver walk and starts a point collection on it; true once it collects.
bool startPointCollection(PageHarness& harness, CPPointRecorder* recorder);

// Options for a harness at a screen size.
HarnessOptions screenOf(const QSize& size, bool card = true);

// The one line sqlite3 prints for a query on the database; empty when the tool is absent.
QString sqlite(const QString& database, const QString& query);
bool haveTool(const QString& name);

// The current page as the page class, null when another page is shown.
template <class Page>
Page* currentPage(PageHarness& harness)
{
    return qobject_cast<Page*>(harness.frame().GetCurrentView());
}

} // namespace sondrix::test
