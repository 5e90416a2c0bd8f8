/*
 * Runs the application's one window: a title bar with one page at a time below it. A switch shows
 * the new page, runs the hooks of both pages, swaps the current and next pointers and may remove
 * the page left; m_switching refuses a second switch meanwhile. Message boxes, file dialogs and
 * the keyboard page first end a switch whose page is already on screen. The wait text and the
 * queued notices share one label and hand it over through m_noticeShown and their timers. Pages
 * come from the page manager by type; settings, receiver and power state come from the document.
 */
#include "framework/core/CPMainFrame.h"

#include "barometer/Barometer.h"
#include "common/CPSound.h"
#include "common/CPSystemFunc.h"
#include "framework/core/CPAppSettings.h"
#include "framework/core/CPDocument.h"
#include "framework/core/CPFormBase.h"
#include "framework/core/LongWords.h"
#include "framework/core/frameGlobal.h"
#include "framework/widgets/CPBatteryTitleItem.h"
#include "framework/widgets/CPFileDialog.h"
#include "framework/widgets/CPInputDialog.h"
#include "framework/widgets/CPMsgDialog.h"
#include "framework/widgets/CPProgressDialog.h"
#include "framework/widgets/CPRawRecorderTitleItem.h"
#include "framework/widgets/CPSignalFixTitleItem.h"
#include "framework/widgets/CPSignalTitleItem.h"
#include "framework/widgets/CPTitleBar.h"
#include "gnss/CGPSMan.h"
#include "platform/DevicePaths.h"
#include "platform/ScreenSize.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QLabel>
#include <QScreen>
#include <QtDebug>

CPMainFrame* g_MainFrm = nullptr;

namespace {

// Clicks, keys and socket data stay queued during a nested pass, so no button can start something
// halfway through a switch. Timers, paints and posted events still run, so slots may be called
// inside processPendingEvents.
constexpr QEventLoop::ProcessEventsFlags kNoUserInput =
    QEventLoop::ExcludeUserInputEvents | QEventLoop::ExcludeSocketNotifiers;

// Turns a designed width into pixels and cuts the fraction: 5 at a factor of 1.5 gives 7, not 8.
int scaledX(int designed)
{
    return static_cast<int>(frameGlobal::GetResizeX() * designed);
}

int scaledY(int designed)
{
    return static_cast<int>(frameGlobal::GetResizeY() * designed);
}

// The wait label's border, 1 or 2 pixels, and a spare one.
constexpr int kLabelBorderRoom = 3;

void processPendingEvents()
{
    QCoreApplication::processEvents(kNoUserInput);
}

} // namespace

CPMainFrame::CPMainFrame(QWidget* parent) : QWidget(parent), m_pageMgr(this)
{
    m_titleBarHeight = scaledY(20);
    m_doc = new CPDocument(this);
    const QSize screen = platform::screenSize();
    // The shorter side is taken as the width, so the frame is upright whatever the screen reports:
    // 800 x 480 gives a frame of 480 x 800.
    m_screenWidth = qMin(screen.width(), screen.height());
    m_screenHeight = qMax(screen.width(), screen.height());
    setFixedSize(m_screenWidth, m_screenHeight);
    qRegisterMetaType<CPPowerManager::PowerState>("CPPowerManager::PowerState");
    // No WA_PaintOnScreen: Qt 6 refuses the frame's own painting with it.
    m_titleBarShown = false;
    // This first call creates the title bar. The document must exist by now, because InitTitleBar
    // takes the receiver and the power manager from it.
    ShowTitlebar(true, false, 1.0f);

    CPPowerManager* power = m_doc->GetPowerManager();
    connect(power, &CPPowerManager::WindowActiveChange, this, &CPMainFrame::OnActiveStateChange);
    connect(power, &CPPowerManager::PowerStateChange, this, &CPMainFrame::OnPowerStateChange);
    connect(power, &CPPowerManager::SDcardStateChange, this, &CPMainFrame::OnSDcardStateChange);
    if (QScreen* primary = QGuiApplication::primaryScreen()) {
        connect(primary, &QScreen::geometryChanged, this,
                [this](const QRect&) { OnScreenResized(0); });
    }
    m_waitLabelTimer.setSingleShot(true);
    InitLaterLabel();
    connect(&m_waitLabelTimer, &QTimer::timeout, this, &CPMainFrame::HideShowLaterSign);
    m_noticeTimer.setSingleShot(true);
    // A coarse timer ends a 15 s notice up to 5% early, before the user has read it for its time.
    m_noticeTimer.setTimerType(Qt::PreciseTimer);
    connect(&m_noticeTimer, &QTimer::timeout, this, &CPMainFrame::OnNoticeTimeout);
    qDebug("finished init main frame");
    m_active = true;
}

CPMainFrame::~CPMainFrame()
{
    // Saved first, while the document and the pages still exist; the document itself goes later,
    // as a child of the frame.
    m_doc->Save();
    qDebug("finished destroy main frame");
    // The label has no parent while it is hidden, so nothing else would delete it then. It goes
    // before the pages because it may also be standing on one of them.
    delete m_waitLabel.data();
    m_pageMgr.RemoveAllPages();
}

void CPMainFrame::InitTitleBar()
{
    m_titleBar = new CPTitleBar(this);
    CPTitleItems& items = m_titleBar->titleItems();
    items.DelAllItems();
    // The order of these calls fixes both the layout and the item indexes: TitleClicked compares
    // with 2, the raw recorder item below. Adding an item before that one means changing the
    // number there.
    items.AddItem(
        new CPTitleItem(QStringLiteral("left_space"), scaledX(5), false, QString(), true));
    // Shown until the first page writes its own title there.
    items.AddItem(new CPTitleItem(QStringLiteral("capture"), scaledX(10), true,
                                  QStringLiteral("R317"), true));
    items.AddItem(new CPRawRecorderTitleItem(QStringLiteral("test"), scaledX(20), false,
                                             CPRawRecorderTitleItem::NotAvailable));
    items.AddItem(new CPSignalFixTitleItem(QStringLiteral("signal_fix"), scaledX(50), false,
                                           CPSignalFixTitleItem::NoFix));
    items.AddItem(new CPSignalTitleItem(QStringLiteral("signal"), scaledX(30), false,
                                        CPSignalTitleItem::Closed));
    items.AddItem(new CPBatteryTitleItem(QStringLiteral("battery"), scaledX(30), false,
                                         CPBatteryTitleItem::Battery3));
    for (int i = 0; i < items.ItemsCount(); ++i)
        items.GetItem(i)->setParent(m_titleBar);
    m_titleBar->setGPSMan(m_doc->GetGpsMain());
    m_titleBar->setPowerMgr(m_doc->GetPowerManager());
    m_titleBar->UpdateConnections();
    connect(m_titleBar, &CPTitleBar::clicked, this, &CPMainFrame::TitleClicked);
}

void CPMainFrame::InitLaterLabel()
{
    // Made without a parent; PlaceLaterLabel puts it on the page that is on screen at that time.
    m_waitLabel = new QLabel(tr("Loading Data,Waitting..."));
    m_waitLabel->setAlignment(Qt::AlignHCenter | Qt::AlignVCenter);
    m_waitLabel->setGeometry(scaledX(32), scaledY(90), scaledX(176), scaledY(40));
    m_waitLabel->hide();
    QFont font = m_waitLabel->font();
    font.setPointSize(11);
    m_waitLabel->setFont(font);
    const char* border = frameGlobal::GetResizeX() > 1.5f ? "border:2px" : "border:1px";
    m_waitLabel->setStyleSheet(QStringLiteral("QLabel \n {%1 solid #000080;border-radius:10px; "
                                              "background-color: #a0a0a4; } \n")
                                   .arg(QLatin1String(border)));
}

void CPMainFrame::PreInitViews()
{
    // The order matters: the forms are registered and the document is loaded before a page is
    // created. Until Load has run, for one, the document's GetRecordCtrl gives null.
    LoadViews();
    CreateStartViews();
}

void CPMainFrame::LoadViews()
{
    QElapsedTimer clock;
    m_pageMgr.RegsterAppForms();
    clock.start();
    m_doc->Load();
    qDebug() << " doc load fun use " << clock.elapsed();
}

// Creates the input page on the first call, hidden, and hands out the same one afterwards.
CPInputDialog* CPMainFrame::GetMyKeyBoard()
{
    if (!m_inputPage) {
        QElapsedTimer clock;
        clock.start();
        m_inputPage = new CPInputDialog(this);
        qDebug() << " CPInputDialog new  use " << clock.elapsed();
        m_inputPage->hide();
    }
    return m_inputPage;
}

// Asks for the input page and the main pages during the start, so that their creation time falls
// here and not into the user's first switch to them.
void CPMainFrame::CreateStartViews()
{
    GetMyKeyBoard();
    QElapsedTimer clock;
    clock.start();
    m_pageMgr.GetPageFromType(CPPageMgr::kPointPage);
    qDebug("create POINT");
    m_pageMgr.GetPageFromType(CPPageMgr::kLinePage);
    qDebug("create LINE");
    m_pageMgr.GetPageFromType(CPPageMgr::kPolygonPage);
    qDebug("create POLYGON");
    m_pageMgr.GetPageFromType(CPPageMgr::kMapPage);
    qDebug("create MAP");
    qDebug() << " create POINT LINE POLYGON MAP forms use " << clock.elapsed();
    m_pageMgr.GetPageFromType(CPPageMgr::kRawRecordPage);
    qDebug("start views created");
}

void CPMainFrame::InitDoc()
{
    if (!m_doc)
        m_doc = new CPDocument(this);
}

void CPMainFrame::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    StartServices();
}

// Runs on every show of the frame. The receiver's present state is pushed into the signal item at
// once, so the title bar does not wait for the next update.
void CPMainFrame::StartServices()
{
    m_doc->StartServices();
    if (m_titleBar && m_doc->GetGpsMain()) {
        CPGpsInfo current;
        m_doc->GetGpsMain()->GetGPSInfo(current);
        m_titleBar->updateSignalTitle(current);
    }
}

// The area below the title bar: with a bar of 40 on a 480 x 800 frame it is 480 x 760, starting at
// y = 40.
QRect CPMainFrame::PageArea() const
{
    return QRect(0, m_titleBarHeight, m_screenWidth, m_screenHeight - m_titleBarHeight);
}

bool CPMainFrame::SwitchToView(int type, CPPageMgr::SwitchEffect effect, bool removeOld)
{
    // Tested before the page manager is touched, so a refused switch changes neither its current
    // page nor m_removeOldPage, which the running switch still needs.
    if (m_switching) {
        qWarning() << "Switch to page" << type << "refused: a switch is under way";
        return false;
    }
    CPFormBase* page = m_pageMgr.GetPageFromType(type);
    // Asking for the page already shown gives false here, while the overload taking a page answers
    // true for it.
    if (!page || page == m_currentPage)
        return false;
    m_removeOldPage = removeOld;
    m_pageMgr.SetCurrentPage(type, CPPageMgr::ReverseEffect(effect));
    return SwitchToView(page, effect);
}

// Carries out the whole switch before it returns. The effect is not used: the new page is simply
// shown and the old one hidden. The new page becomes visible before the old one is hidden, so the
// bare frame does not show between them.
bool CPMainFrame::SwitchToView(CPFormBase* page, CPPageMgr::SwitchEffect)
{
    if (!page)
        return false;
    if (page == m_currentPage)
        return true;
    if (m_switching) {
        qWarning() << "Switch to" << page->GetTitleName() << "refused: a switch is under way";
        return false;
    }
    QApplication::setOverrideCursor(Qt::WaitCursor);
    m_switching = 1;
    m_nextPage = page;
    UpdataTitleName(page->GetTitleName());
    // Re-parenting to the same parent still hides the page and rebuilds its state: skip it.
    if (page->parentWidget() != this)
        page->setParent(this);
    page->setGeometry(PageArea());
    page->UpdateTitleBarPageName();
    // The page refreshes its contents while still hidden, after it has its parent and its final
    // size.
    page->slotBeforeShow();
    page->setVisible(true);
    if (m_currentPage) {
        m_currentPage->slotBeforeHide();
        m_currentPage->setVisible(false);
    }
    // From here until EndShownSwitch the new page is on screen but m_currentPage still names the
    // old one; OverlayHost relies on this flag to choose the right page.
    m_switchShown = true;
    processPendingEvents();
    page->slotFinishShow();
    // Does nothing when slotFinishShow opened a message box, a file dialog or the keyboard, since
    // each of those has already ended the switch.
    EndShownSwitch();
    return true;
}

void CPMainFrame::EndShownSwitch()
{
    if (!m_switchShown)
        return;
    // Cleared before the hooks run, so a box opened from one of them cannot enter this function's
    // work a second time.
    m_switchShown = false;
    if (m_nextPage)
        m_nextPage->repaint();
    if (m_currentPage)
        m_currentPage->slotFinishHide();
    OnSwitchfinished();
}

void CPMainFrame::OnSwitchfinished()
{
    if (m_switching == 1) {
        m_switching = 0;
        // After the swap m_currentPage is the page on screen and m_nextPage the page just left. It
        // keeps pointing there after the switch, unless the page is removed below.
        std::swap(m_currentPage, m_nextPage);
        CPFormBase* oldPage = m_nextPage;
        if (m_currentPage)
            m_currentPage->setEnabled(true);
        if (oldPage)
            oldPage->setEnabled(true);
        if (m_currentPage)
            ShowTitlebar(true, false, 1.0f);
        // Before the page left hides, and may go with the label on it.
        if (m_noticeShown)
            PlaceNotice();
        emit SwitchFinished();
        if (oldPage) {
            oldPage->setVisible(false);
            const int oldType = m_pageMgr.GetTypeFromPage(oldPage);
            // A page whose type comes back as 0 is just hidden, never removed.
            if (m_removeOldPage && oldType != 0) {
                // Deferred: the page may be the one whose handler asked for this switch. Its
                // deletion waits for the loop that asked; the events posted meanwhile run here.
                m_pageMgr.RemovePage(oldType);
                // The removed page may be deleted during the event pass that follows, so the
                // pointer is dropped first.
                m_nextPage = nullptr;
                processPendingEvents();
            }
        }
    }
    m_switching = 0;
    emit hasEndTransition();
    // The message stays readable through the hooks and both signals. A page that opens a message
    // box in slotFinishShow has to read it before that, because the box ends the switch and so
    // clears it.
    m_switchMsg.Clear();
    // Takes back the one wait cursor that SwitchToView set.
    if (QApplication::overrideCursor())
        QApplication::restoreOverrideCursor();
}

bool CPMainFrame::GoBack(bool removeOld)
{
    // Checked before the page manager is asked, so a refused call leaves its way back as it was.
    if (m_switching) {
        qWarning("Going back refused: a switch is under way");
        return false;
    }
    CPPageMgr::SwitchEffect effect = CPPageMgr::NoEffect;
    const int type = m_pageMgr.GoBack(effect);
    CPFormBase* page = m_pageMgr.GetPageFromType(type);
    if (!page)
        return false;
    m_removeOldPage = removeOld;
    return SwitchToView(page, effect);
}

bool CPMainFrame::GoBackTo(int type)
{
    if (m_switching) {
        qWarning("Going back refused: a switch is under way");
        return false;
    }
    CPPageMgr::SwitchEffect effect = CPPageMgr::NoEffect;
    CPFormBase* page = m_pageMgr.GetPageFromType(m_pageMgr.GoBackTo(type, effect));
    if (!page)
        return false;
    // Unlike GoBack, which leaves the choice to the caller, this always removes the page left.
    m_removeOldPage = true;
    return SwitchToView(page, effect);
}

void CPMainFrame::GetPageFromType(int type)
{
    m_pageMgr.GetPageFromType(type);
}

int CPMainFrame::GetTypeFromPage(const CPFormBase* page) const
{
    return m_pageMgr.GetTypeFromPage(page);
}

void CPMainFrame::RemovePage(int type)
{
    m_pageMgr.RemovePage(type);
}

void CPMainFrame::RemoveAllButNeededPages(int keepType)
{
    m_pageMgr.RemoveAllButNeededPages(keepType);
}

void CPMainFrame::CreateCommonPages()
{
    m_pageMgr.CreateCommonPages();
}

int CPMainFrame::GetBackViewType() const
{
    return m_pageMgr.GetBackPageType();
}

// Creates the bar if needed, then acts only on a change of state. With keepWidget the bar stays
// visible and just the flag drops, so the next call with show set places and sizes it again. The
// last parameter is not used.
void CPMainFrame::ShowTitlebar(bool show, bool keepWidget, float)
{
    if (!m_titleBar)
        InitTitleBar();
    if (show && !m_titleBarShown) {
        m_titleBar->move(0, 0);
        m_titleBar->resize(m_screenWidth, m_titleBarHeight);
        m_titleBar->show();
        m_titleBarShown = true;
    } else if (!show && m_titleBarShown) {
        if (!keepWidget)
            m_titleBar->hide();
        m_titleBarShown = false;
    }
}

void CPMainFrame::UpdataTitleName(const QString& name)
{
    if (!m_titleBar)
        return;
    CPTitleItem* capture = m_titleBar->GetTitleItem(QStringLiteral("capture"));
    if (!capture)
        return;
    capture->setShownString(name);
    m_titleBar->update();
}

void CPMainFrame::UpdateTitle()
{
    if (m_currentPage)
        UpdataTitleName(m_currentPage->GetTitleName());
}

void CPMainFrame::TitleClicked(int index)
{
    // Only the raw recorder item reacts, and not while a box or dialog is up, where a switch would
    // change the page under it.
    if (index != 2 || m_modal)
        return;
    const int machineType = m_doc->GetSettings().GetMachineType();
    if (machineType != 2 && machineType != 3)
        return;
    CPFormBase* rawPage = m_pageMgr.GetPageFromType(CPPageMgr::kRawRecordPage);
    if (!rawPage)
        return;
    CPSound::Beep();
    // The item works as a toggle: the first click opens the raw recording page, a click while it
    // is visible goes back. Neither way removes the page left.
    if (!rawPage->isVisible())
        SwitchToView(CPPageMgr::kRawRecordPage, CPPageMgr::SlideRight, false);
    else
        GoBack(false);
}

QWidget* CPMainFrame::OverlayHost()
{
    // m_nextPage alone does not tell that a switch is open, since it still names the page left
    // after one; hence the flag.
    if (m_switchShown && m_nextPage)
        return m_nextPage;
    return m_currentPage ? static_cast<QWidget*>(m_currentPage) : this;
}

// Blocks in the box's own loop until the user answers. The result is 0 in every case and carries
// no answer.
int CPMainFrame::ShowMessageBox(CPMsgDialog* box)
{
    if (!box)
        return 0;
    // A box the page shows as it opens would hold the switch open under its loop, on the page
    // left: the page is on screen, so the switch ends first and the box stands over that page.
    EndShownSwitch();
    m_modal = true;
    QWidget* host = OverlayHost();
    // The host may be hidden, for example while the keyboard page or a file dialog stands in its
    // place. A box on a hidden parent would not appear, so the host is shown for the time of the
    // box and hidden again after it.
    const bool hostWasVisible = host->isVisible();
    if (!hostWasVisible)
        host->show();
    // The input page would compete with the box for the screen; its earlier visibility is
    // remembered and restored below.
    const bool keyboardWasVisible = m_inputPage && m_inputPage->isVisible();
    if (m_inputPage)
        m_inputPage->hide();
    box->setParent(host);
    box->raise();
    box->setFocus();
    box->move((host->rect().width() - box->rect().width()) / 2,
              (host->rect().height() - box->rect().height()) / 2);
    box->exec();
    // Taken off the page again, because the caller owns the box, often on its stack, and the page
    // must not delete it as a child.
    box->setParent(nullptr);
    if (m_inputPage)
        m_inputPage->setVisible(keyboardWasVisible);
    if (!hostWasVisible)
        host->hide();
    m_modal = false;
    return 0;
}

int CPMainFrame::ShowFileDialog(CPFileDialog* dialog)
{
    if (!dialog)
        return 0;
    EndShownSwitch(); // as for a message box: the dialog's loop holds no switch open
    // Every file dialog opens on the card: said and logged only when it is not there.
    const QString card = g_SysFunc.GetSdCardPth();
    if (card.isEmpty() || !QFileInfo(platform::nativePath(card)).isDir()) {
        const QString noCard = tr("Storage Card does not exist!");
        qDebug().noquote() << noCard;
        CPMsgDialog box(noCard);
        box.AddButton(tr("OK"));
        ShowMessageBox(&box);
        return 0;
    }
    const int barHeight = m_titleBar ? m_titleBar->height() : 0;
    // The dialog is a child of the frame and not of the page, since the page is hidden while the
    // dialog takes its place.
    dialog->setParent(this);
    dialog->setGeometry(0, barHeight, m_screenWidth, m_screenHeight - barHeight);
    m_modal = true;
    if (m_currentPage)
        m_currentPage->hide();
    int result = 0;
    CPTitleItem* capture =
        m_titleBar ? m_titleBar->GetTitleItem(QStringLiteral("capture")) : nullptr;
    if (capture) {
        // The page's title is kept as text and put back after the loop, so the bar names the
        // dialog just while it is open.
        const QString kept = capture->ShownString();
        capture->setShownString(dialog->GetTitleBarName());
        m_titleBar->update();
        result = dialog->exec();
        capture->setShownString(kept);
        m_titleBar->update();
    } else {
        result = dialog->exec();
    }
    dialog->hide();
    dialog->setParent(nullptr);
    if (m_currentPage)
        m_currentPage->show();
    m_modal = false;
    return result;
}

// Runs no loop: the box is shown, one event pass lets it paint, and the call returns so that the
// caller can go on working. The caller ends it with hideProgressBox.
int CPMainFrame::ShowProgressBox(CPProgressDialog* box)
{
    if (!box)
        return 0;
    m_modal = true;
    box->setParent(OverlayHost());
    box->setFocus();
    const QRect r = box->rect();
    // The added 1 rounds the margin up: a box 301 wide on a screen of 480 starts at 180 / 2 = 90.
    box->move((m_screenWidth - r.width() + 1) / 2, (m_screenHeight - r.height() + 1) / 2);
    box->show();
    processPendingEvents();
    m_modal = false;
    return 0;
}

int CPMainFrame::hideProgressBox(CPProgressDialog* box)
{
    // Changing the parent also hides a widget in Qt, so no hide call is needed.
    if (box)
        box->setParent(nullptr);
    return 0;
}

void CPMainFrame::ShowMyKeyboard()
{
    EndShownSwitch(); // the keyboard page replaces the page on screen, not the one left
    // No loop runs here: the call returns with the input page up and the flag set. HideMyKeyboard
    // is the counterpart that brings the page back and clears it.
    m_modal = true;
    GetMyKeyBoard();
    m_inputPage->setGeometry(PageArea());
    m_inputPage->slotBeforeShow();
    if (m_currentPage)
        m_currentPage->hide();
    m_inputPage->show();
    m_inputPage->slotFinishShow();
}

void CPMainFrame::HideMyKeyboard()
{
    if (!m_inputPage)
        return; // never shown: nothing to hide
    m_inputPage->slotBeforeHide();
    m_inputPage->hide();
    if (m_currentPage) {
        m_currentPage->show();
        m_currentPage->UpdateTitleBarPageName(); // the title named the input page
    }
    m_inputPage->slotFinishHide();
    m_modal = false;
}

// Shows a wait text in place of a notice, which returns to the queue with its remaining time. The
// event pass paints the label before the caller starts its long work. With -1 no hiding is
// scheduled, and the caller ends the text with HideLaterLabel.
void CPMainFrame::ShowLaterLabel(const QString& text, int milliseconds)
{
    PutNoticeBack();
    PlaceLaterLabel(text);
    processPendingEvents();
    if (milliseconds != -1)
        m_waitLabelTimer.start(milliseconds);
}

void CPMainFrame::PlaceLaterLabel(const QString& text)
{
    // The label is gone if the page it stood on was deleted; a new one is made then.
    if (!m_waitLabel)
        InitLaterLabel();
    QWidget* host = OverlayHost();
    m_waitLabel->setParent(host);
    m_waitLabel->setText(text);
    const int textWidth = QFontMetrics(m_waitLabel->font()).horizontalAdvance(text);
    // Centres the label around its text: 200 wide on a screen of 480 gives x = 138 and a width of
    // 204. A text of 600 would give a negative x, so it starts at 0, takes the full width and
    // wraps.
    const int x = qMax(0, (m_screenWidth - (textWidth + 4)) / 2);
    // A text wider than the screen (what failed at start) wraps and the label grows to hold it.
    const bool wraps = textWidth + 4 > m_screenWidth || text.contains(u'\n');
    m_waitLabel->setWordWrap(wraps);
    const int height =
        wraps ? qMax(scaledY(40), m_waitLabel->heightForWidth(m_screenWidth) + 8) : scaledY(40);
    // A label too tall for the page below its usual place moves up, so that it ends on the page.
    const int y = qMax(0, qMin(scaledY(90), host->height() - height));
    m_waitLabel->setGeometry(x, y, m_screenWidth - 2 * x, height);
    m_waitLabel->show();
    m_waitLabel->raise();
}

void CPMainFrame::HideLaterLabel()
{
    // The hiding is left to the timer's timeout, so the label goes from the event loop and not
    // inside this call.
    m_waitLabelTimer.start();
}

void CPMainFrame::HideShowLaterSign()
{
    // The label shows a notice now, which its own time hides.
    if (m_noticeShown)
        return;
    if (m_waitLabel) {
        m_waitLabel->hide();
        // Off the page, so that removing the page does not delete the label with it.
        m_waitLabel->setParent(nullptr);
    }
    ShowNextNotice();
}

void CPMainFrame::ShowNotice(const QString& text, int milliseconds)
{
    m_waitingNotices.append({text, milliseconds});
    if (!m_noticeShown)
        ShowNextNotice();
}

void CPMainFrame::ShowNoticeAtOnce(const QString& text, int milliseconds)
{
    // Put back before the new notice is prepended, so the queue reads new notice, interrupted
    // notice, then the rest. The other order would show the interrupted one first.
    PutNoticeBack();
    m_waitingNotices.prepend({text, milliseconds});
    ShowNextNotice();
}

// Changes a notice found by its exact text. The shown one gets the new time from the start; a
// waiting one keeps its place in the queue and the longer of the two times. False means no such
// notice is left, and nothing was shown or queued.
bool CPMainFrame::ReplaceNotice(const QString& earlier, const QString& text, int milliseconds)
{
    if (m_noticeShown && m_notice.text == earlier) {
        m_notice = {text, milliseconds};
        PlaceNotice();
        StartNoticeCountdown();
        return true;
    }
    for (Notice& waiting : m_waitingNotices) {
        if (waiting.text == earlier) {
            waiting = {text, qMax(milliseconds, waiting.milliseconds)};
            return true;
        }
    }
    return false;
}

void CPMainFrame::ShowNextNotice()
{
    if (m_waitingNotices.isEmpty())
        return;
    m_notice = m_waitingNotices.takeFirst();
    m_noticeShown = true;
    PlaceNotice();
    StartNoticeCountdown();
}

// A notice's time counts from when the event loop can paint it, not from a start still busy.
void CPMainFrame::StartNoticeCountdown()
{
    m_noticeTimer.stop();
    // The number ties the delayed start to this placing. If notice 5 is replaced by 6 before the
    // event loop runs, the first call finds 6 instead of 5 and leaves the timer alone. The test of
    // m_noticeShown covers a notice put back meanwhile.
    const quint64 placed = ++m_noticesPlaced;
    QTimer::singleShot(0, this, [this, placed] {
        if (m_noticeShown && placed == m_noticesPlaced)
            m_noticeTimer.start(m_notice.milliseconds);
    });
}

// Only places the label and leaves the countdown alone, so OnSwitchfinished can call it to move a
// running notice onto the new page.
void CPMainFrame::PlaceNotice()
{
    if (!m_waitLabel)
        InitLaterLabel();
    const QFontMetrics metrics(m_waitLabel->font());
    // Less the border and the indent a framed label keeps on either side.
    const int room = m_screenWidth - 2 * (kLabelBorderRoom + metrics.horizontalAdvance(u'x'));
    PlaceLaterLabel(kelvane::breakLongWords(m_notice.text, metrics, room));
}

// Returns the shown notice to the head of the queue with the time it has left: one of 15000 ms
// interrupted after 4000 comes back with 11000. One whose time has run out is dropped. The label
// is not hidden, because both callers put a new text on it at once.
void CPMainFrame::PutNoticeBack()
{
    if (!m_noticeShown)
        return;
    m_noticeShown = false;
    // A countdown not yet begun leaves the whole time.
    const int left =
        m_noticeTimer.isActive() ? m_noticeTimer.remainingTime() : m_notice.milliseconds;
    m_noticeTimer.stop();
    if (left > 0)
        m_waitingNotices.prepend({m_notice.text, left});
}

// Frees the label first, then shows the next waiting notice, which puts the label on whatever page
// is on screen by then.
void CPMainFrame::OnNoticeTimeout()
{
    m_noticeShown = false;
    if (m_waitLabel) {
        m_waitLabel->hide();
        m_waitLabel->setParent(nullptr);
    }
    ShowNextNotice();
}

bool CPMainFrame::WindowActived() const
{
    return m_doc->GetPowerManager()->GetWindowActiveState();
}

void CPMainFrame::StopRawRecorder()
{
    emit cancelrawrecord();
}

void CPMainFrame::UpdateView(const QRect& rect)
{
    // An empty rectangle stands for the whole frame.
    if (rect.isEmpty())
        update();
    else
        update(rect);
}

void CPMainFrame::OnPowerStateChange(CPPowerManager::PowerState) {}

void CPMainFrame::SetRawRecordeState(bool recording)
{
    m_rawRecording = recording;
}

void CPMainFrame::OnSDcardStateChange(bool present)
{
    if (present || !g_SysFunc.hasSdCard())
        return;
    CPMsgDialog box(tr("Sd Card has been pulled out,application will exit!"));
    box.AddButton(tr("OK"));
    ShowMessageBox(&box);
    Barometer_Stop(); // its thread and database end before the program does
    QCoreApplication::exit(0);
}

void CPMainFrame::QuitApp()
{
    // Only asks the event loop to end; the settings are written later, in the frame's destructor.
    QCoreApplication::exit(0);
}

void CPMainFrame::OnFillAllSpaceChanged(CPFormBase*, bool) {}

void CPMainFrame::OnShowTitlebarChanged(CPFormBase* page, bool show)
{
    // A page that is not on screen cannot change the bar. Hiding passes keepWidget, so the bar's
    // widget stays.
    if (page == m_currentPage)
        ShowTitlebar(show, true, 1.0f);
}

void CPMainFrame::OnActiveStateChange(bool active)
{
    m_active = active;
    if (m_currentPage && active) {
        ShowTitlebar(true, false, 1.0f);
        frameGlobal::ShowWin(window(), true, false);
    }
}

void CPMainFrame::hideEvent(QHideEvent* event)
{
    ShowTitlebar(false, false, 1.0f);
    frameGlobal::ShowWin(window(), false, true);
    QWidget::hideEvent(event);
}

void CPMainFrame::OnScreenResized(int screen)
{
    // Only screen 0, the one the constructor connects, is handled. The frame keeps the size
    // measured there; the bar and the page are laid out again for it, and without a visible bar
    // the page gets the full height.
    if (screen != 0)
        return;
    showNormal();
    if (m_titleBar && m_titleBar->isVisible()) {
        m_titleBar->setGeometry(0, 0, m_screenWidth, m_titleBarHeight);
        ShowTitlebar(true, false, 1.0f);
        if (m_currentPage)
            m_currentPage->setGeometry(PageArea());
    } else if (m_currentPage) {
        m_currentPage->setGeometry(0, 0, m_screenWidth, m_screenHeight);
    }
    showFullScreen();
}

void CPMainFrame::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    if (m_currentPage && m_currentPage->isVisible())
        m_currentPage->setGeometry(PageArea());
    if (m_titleBar && m_titleBar->isVisible())
        m_titleBar->resize(m_screenWidth, m_titleBarHeight);
}
