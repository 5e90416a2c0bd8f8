/*
 * Taps the controls of a page that bring up further windows and looks for taps lost in each window
 * that appears. openMenus and openInputPage do the tapping and hand what opened to check, which
 * logs the window by name in m_checked and adds a line to m_findings for each covered control or
 * missed row. Both lists only grow here, so a caller that wants the findings of one step notes the
 * size beforehand and reads on from there.
 */
#include "tests/app/demo/OpenedWindows.h"

#include "framework/core/CPFormBase.h"
#include "framework/core/CPMainFrame.h"
#include "framework/widgets/CPInputDialog.h"
#include "framework/widgets/CPMyLineEdit.h"
#include "framework/widgets/CPfrmPopupMenu.h"
#include "tests/support/PageHarness.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QApplication>
#include <QImage>
#include <QPainter>
#include <QPushButton>
#include <QRegularExpression>

#include <iostream>

namespace OpenedWindows_cpp {

namespace {

// The names the pages give their ≡ button.
const QStringList kMenuButtons = {QStringLiteral("menuBtn"), QStringLiteral("MenuBtn"),
                                  QStringLiteral("menupushBtn"), QStringLiteral("btnMenu")};

// The heights the design gives the rows of lists, in design pixels: by the class of the widget
// the list belongs to, and the list's name where that widget has others.
struct DesignedRows
{
    const char* owner;
    const char* list; // null: any list of the owner
    int height;
};
const DesignedRows kDesignedRows[] = {
    {"CPfrmPopupMenu", nullptr, 31},
    {"CPFileDialog", nullptr, 30},
    {"CPDataListFrm", "dataListTreeW", 30},
};

// The nearest ancestor that fits a row of the table decides. A list in a CPDataListFrm under
// another name than dataListTreeW does not stop there: the walk goes on upwards and ends at 0, no
// designed height, if nothing else fits.
int designedHeight(const QAbstractItemView* view)
{
    for (const QWidget* owner = view->parentWidget(); owner; owner = owner->parentWidget()) {
        for (const DesignedRows& rows : kDesignedRows) {
            // inherits compares class names as text, so subclasses fit too, and a renamed class
            // would stop matching without a compile error.
            if (owner->inherits(rows.owner) &&
                (!rows.list || view->objectName() == QLatin1String(rows.list)))
                return rows.height;
        }
    }
    return 0;
}

// "page 193 240x320 English menu of menuBtn" becomes "page-193-240x320-English-menu-of-menuBtn". A
// run of Chinese characters shrinks to one dash, so names that differ only there share a file
// name.
QString fileNameOf(const QString& name)
{
    static const QRegularExpression other(QStringLiteral("[^A-Za-z0-9]+"));
    return QString(name).replace(other, QStringLiteral("-"));
}

} // namespace

} // namespace OpenedWindows_cpp

OpenedWindows::OpenedWindows(sondrix::test::PageHarness& harness) : m_harness(harness) {}

PageTaps::DesignedRowHeight OpenedWindows::designedRows() const
{
    // The function holds this, so it must not outlive the object. It scales design pixels to the
    // harness's screen and keeps 0 as the mark for no designed height.
    return [this](const QAbstractItemView* view) {
        const int designed = OpenedWindows_cpp::designedHeight(view);
        return designed > 0 ? m_harness.sy(designed) : 0;
    };
}

void OpenedWindows::check(QWidget* top, const QWidget* within, const QString& name)
{
    const QStringList lists = PageTaps::lists(top, within);
    std::cout << "[ taps     ] " << name.toStdString() << ": "
              << PageTaps::controls(top, within).join(QStringLiteral(", ")).toStdString()
              << "; lists: " << lists.join(QStringLiteral(", ")).toStdString() << std::endl;
    m_checked << name;
    for (const PageTaps::Cover& cover : PageTaps::coveredControls(top, within)) {
        m_findings << QStringLiteral("%1: %2 under %3: %4 of %5 points lost, first at %6,%7")
                          .arg(name, cover.control, cover.coveredBy)
                          .arg(cover.lost)
                          .arg(cover.points)
                          .arg(cover.firstLost.x())
                          .arg(cover.firstLost.y());
    }
    for (const PageTaps::RowMiss& miss : PageTaps::missedRows(top, within, designedRows())) {
        m_findings << QStringLiteral("%1: %2 row %3 \"%4\" %5 px high, designed %6: %7 of %8 "
                                     "points lost, first at %9,%10")
                          .arg(name, miss.list)
                          .arg(miss.row)
                          .arg(miss.text)
                          .arg(miss.height)
                          .arg(miss.designed)
                          .arg(miss.lost)
                          .arg(miss.points)
                          .arg(miss.firstLost.x())
                          .arg(miss.firstLost.y());
    }
    // A plain page is not saved here, only a window over the frame or a part picked out by within.
    if (top != &m_harness.frame() || within)
        m_harness.savePng(seenWith(top),
                          QStringLiteral("taps-") + OpenedWindows_cpp::fileNameOf(name));
}

QList<CPfrmPopupMenu*> OpenedWindows::shownMenus()
{
    // Menus are gathered first, so callers can hide them while going through the list. A hidden
    // menu may still exist, hence the test for visibility.
    QList<CPfrmPopupMenu*> menus;
    for (QWidget* window : QApplication::topLevelWidgets()) {
        auto* menu = qobject_cast<CPfrmPopupMenu*>(window);
        if (menu && menu->isVisible())
            menus.append(menu);
    }
    return menus;
}

void OpenedWindows::openMenus(CPFormBase* page, const QString& where)
{
    // The current view is asked for again at each button, since an earlier tap may have led to
    // another page.
    for (QAbstractButton* button : page->findChildren<QAbstractButton*>()) {
        if (!OpenedWindows_cpp::kMenuButtons.contains(button->objectName()) ||
            !button->isVisible() || !button->isEnabled() ||
            page != m_harness.frame().GetCurrentView())
            continue;
        sondrix::test::PageHarness::tap(button);
        sondrix::test::PageHarness::settle();
        for (CPfrmPopupMenu* menu : shownMenus()) {
            check(menu, nullptr, QStringLiteral("%1 menu of %2").arg(where, button->objectName()));
            // Left open, this menu would be found again and checked under the next button's name.
            menu->hide();
        }
    }
}

// Tries only the first field that can be typed in. True means the input page opened and went away
// again; on false the caller can try another page.
bool OpenedWindows::openInputPage(CPFormBase* page, const QString& where)
{
    CPInputDialog* input = m_harness.frame().GetMyKeyBoard();
    for (CPMyLineEdit* field : page->findChildren<CPMyLineEdit*>()) {
        if (!field->isVisible() || !field->isEnabled() || field->isReadOnly())
            continue;
        sondrix::test::PageHarness::tap(field);
        if (!sondrix::test::PageHarness::waitFor([input] { return input->isVisible(); }))
            return false;
        sondrix::test::PageHarness::settle();
        // The input page may share its window with other widgets, so the check is narrowed to it.
        check(input->window(), input, where + QStringLiteral(" input page"));
        sondrix::test::PageHarness::tap(input->SwitchButton());
        sondrix::test::PageHarness::settle();
        for (CPfrmPopupMenu* menu : shownMenus()) {
            check(menu, nullptr, where + QStringLiteral(" input page keyboard menu"));
            // The menu has to go before Cancel is tapped, as it could lie over that button.
            menu->hide();
        }
        sondrix::test::PageHarness::tap(input->CancelButton());
        return sondrix::test::PageHarness::waitFor([input] { return !input->isVisible(); });
    }
    return false;
}

// The frame as the screen shows it with the window over it.
QImage OpenedWindows::seenWith(QWidget* window) const
{
    QWidget& frame = m_harness.frame();
    QImage seen = frame.grab().toImage().convertToFormat(QImage::Format_RGB32);
    // grab draws the frame with its child widgets only. A window of its own is painted on top,
    // shifted by the frame's place: at 110,90 over a frame at 100,50 it lands at 10,40.
    if (window->window() != &frame) {
        QPainter painter(&seen);
        painter.drawPixmap(frame.mapFromGlobal(window->mapToGlobal(QPoint(0, 0))), window->grab());
    }
    return seen;
}
