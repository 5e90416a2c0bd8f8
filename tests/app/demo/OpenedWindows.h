#pragma once

#include "tests/app/demo/PageTaps.h"

#include <QList>
#include <QString>
#include <QStringList>

class CPFormBase;
class CPfrmPopupMenu;
class QAbstractButton;
class QImage;
class QWidget;

namespace sondrix::test {
class PageHarness;
}

// The windows and dialogs that pages open over themselves when the user taps: popup menus, the
// file dialog, message boxes and the input page with its keyboard menu. Each is checked as the
// page is: every control takes a tap anywhere on it, and every list row across its designed
// height.
class OpenedWindows
{
public:
    explicit OpenedWindows(sondrix::test::PageHarness& harness);

    // Checks what the user sees inside within (or the whole window top) under that name.
    void check(QWidget* top, const QWidget* within, const QString& name);

    // Taps each ≡ button of the page and checks every menu that opens; the menus are closed.
    void openMenus(CPFormBase* page, const QString& where);
    // Taps the first field of the page that the input page edits, checks the input page and its
    // keyboard menu, and leaves it by Cancel; false when the page has no such field.
    bool openInputPage(CPFormBase* page, const QString& where);

    // What each check found, one line per finding.
    const QStringList& findings() const { return m_findings; }
    // The names of the windows checked, in order.
    const QStringList& checked() const { return m_checked; }

    // The design's row heights of the lists the check knows, in pixels of this screen.
    PageTaps::DesignedRowHeight designedRows() const;

    // The shown popup menus: windows of their own.
    static QList<CPfrmPopupMenu*> shownMenus();

private:
    QImage seenWith(QWidget* window) const;

    sondrix::test::PageHarness& m_harness;
    QStringList m_findings;
    QStringList m_checked;
};
