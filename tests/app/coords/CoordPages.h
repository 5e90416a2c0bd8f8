#pragma once

#include "framework/core/CPMainFrame.h"
#include "framework/core/CPPageMgr.h"
#include "tests/support/PageHarness.h"

#include <QSize>
#include <QString>

#include <functional>
#include <memory>

class CPFileDialog;
class CPMyLineEdit;
class CSetCoord;

namespace sondrix::test {

// The program's pages in the real frame at one screen size, opened from the home page.
class CoordPages
{
public:
    explicit CoordPages(QSize screen);

    PageHarness& harness() { return *m_harness; }
    CPMainFrame& frame() { return m_harness->frame(); }
    CSetCoord& coord();
    // The coordinate settings as "app.ini" holds them now.
    CSetCoord savedCoord();

    // Switches to the page, keeping the one shown, and returns it.
    template <class Page>
    Page* open(int id)
    {
        frame().SwitchToView(id, CPPageMgr::SlideRight, false);
        return qobject_cast<Page*>(frame().GetCurrentView());
    }
    template <class Page>
    Page* current()
    {
        return qobject_cast<Page*>(frame().GetCurrentView());
    }

    // Taps the field, types the text on the input page and confirms it.
    void type(CPMyLineEdit* edit, const QString& text);
    // Runs steps on the next file dialog that shows, then presses its exec button (or Cancel).
    void onNextFileDialog(std::function<void(CPFileDialog*)> steps, bool accept = true);
    // Closes the next message box without pressing a button; its text lands in closedText.
    void closeNextBox();
    // Presses the button on the next box, then closes the box that follows it.
    void answerThenClose(const QString& buttonText);
    QString closedText;

    // The storage card's folder.
    QString card() const;
    // Taps a file or folder of the dialog's list.
    static void tapEntry(CPFileDialog* dialog, const QString& name);

private:
    std::unique_ptr<PageHarness> m_harness;
};

QString screenName(const QSize& screen);

} // namespace sondrix::test

// Skips the test with a clear message when a checker is missing (scripts/install-deps has it).
#define NEED_TOOL(name)                                                                            \
    do {                                                                                           \
        if (!toolrun::available(QStringLiteral(name)))                                             \
            GTEST_SKIP() << "checker " name " not installed (scripts/install-deps installs it)";   \
    } while (0)
