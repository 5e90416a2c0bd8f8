#pragma once

#include "kelvane_export.h"

#include "common/CPPowerManager.h"
#include "framework/core/CPPageMgr.h"
#include "framework/core/CPSwitchViewMsg.h"

#include <QLabel>
#include <QPointer>
#include <QRect>
#include <QTimer>
#include <QWidget>

class CPDocument;
class CPFileDialog;
class CPFormBase;
class CPInputDialog;
class CPMsgDialog;
class CPProgressDialog;
class CPTitleBar;

// The one top-level window: title bar, one page at a time below it, the page manager and its
// history, the switch message, the document, and the overlays (message box, file dialog,
// progress box, keyboard page, wait label) over the current page. The window has the device
// screen's fixed size.
class KELVANE_EXPORT CPMainFrame : public QWidget
{
    Q_OBJECT

public:
    using UsbStateFun = int (*)();

    explicit CPMainFrame(QWidget* parent = nullptr);
    ~CPMainFrame() override;

    // Registers the pages, loads the document, creates the keyboard page and the pages that
    // live as long as the program.
    void PreInitViews();
    // PreInitViews in its two steps, so that the program can show its home page between them:
    // the pages and the document, then the keyboard page and the pages kept from the start.
    void LoadViews();
    void CreateStartViews();
    void InitDoc();
    void StartServices();

    // Switches to the page of an id, created on first use. False when the page cannot be had,
    // is already shown, or a switch is under way.
    bool SwitchToView(int type, CPPageMgr::SwitchEffect effect, bool removeOld);
    bool GoBack(bool removeOld);
    bool GoBackTo(int type);
    void GetPageFromType(int type);
    int GetTypeFromPage(const CPFormBase* page) const;
    void RemovePage(int type);
    void RemoveAllButNeededPages(int keepType);
    void CreateCommonPages();
    int GetBackViewType() const;
    CPPageMgr& getPageMgr() { return m_pageMgr; }
    CPFormBase* GetCurrentView() const { return m_currentPage; }
    CPSwitchViewMsg& GetSwitchViewMsg() { return m_switchMsg; }

    void ShowTitlebar(bool show, bool keepWidget, float scale);
    CPTitleBar* GetTitlebar() const { return m_titleBar; }
    bool TitlebarIsShowed() const { return m_titleBarShown; }
    int GetTitlebarHeight() const { return m_titleBarHeight; }
    void UpdataTitleName(const QString& name);
    void UpdateTitle();

    // Runs the box modally over the page on screen, above its widgets; a switch whose page
    // already shows ends first, so the page works as usual once the box is closed. Always 0
    // (read CPMsgDialog::Result).
    int ShowMessageBox(CPMsgDialog* box);
    int ShowFileDialog(CPFileDialog* dialog);
    int ShowProgressBox(CPProgressDialog* box);
    int hideProgressBox(CPProgressDialog* box);
    void ShowMyKeyboard();
    void HideMyKeyboard();
    // The keyboard page, created on first use.
    CPInputDialog* GetMyKeyBoard();
    // Shows the wait label at once; with a time other than -1 it hides itself after that long.
    void ShowLaterLabel(const QString& text, int milliseconds);
    void HideLaterLabel();
    QLabel* LaterLabel() const { return m_waitLabel; }
    // Tells of something that went wrong, in the wait label for that long. A notice that comes
    // while another shows waits its turn, one that a wait label interrupts comes back for the
    // rest of its time, and it follows page switches: each is on screen for its whole time.
    void ShowNotice(const QString& text, int milliseconds);
    // As ShowNotice, but at once: a notice that shows now waits for the rest of its time.
    void ShowNoticeAtOnce(const QString& text, int milliseconds);
    // Puts text in place of the notice that shows or waits with the text earlier, for the
    // whole time again; false when no notice reads earlier.
    bool ReplaceNotice(const QString& earlier, const QString& text, int milliseconds);

    int GetScreenWidth() const { return m_screenWidth; }
    int GetScreenHeight() const { return m_screenHeight; }
    CPDocument* GetDoc() const { return m_doc; }
    bool GetActiveState() const { return m_active; }
    bool WindowActived() const;
    bool IsModal() const { return m_modal; }
    bool IsSwitching() const { return m_switching != 0; }
    QRect PageArea() const;

    bool getRawRecorderState() const { return m_rawRecording; }
    void StopRawRecorder();
    void SetUsbStateCallFun(UsbStateFun fun) { m_usbState = fun; }

    // Kept for the pages that call them; they have nothing to do.
    void ShowSwitchPage() {}
    void ShowMaskLayer() {}
    void HideMaskLayer() {}
    void InitKeyboardLayer() {}

signals:
    void hasEndTransition();
    void screenResized(int width, int height);
    void SwitchFinished();
    void cancelrawrecord();
    void ExistAPPforNoSD();

public slots:
    void UpdateView(const QRect& rect);
    void OnPowerStateChange(CPPowerManager::PowerState state);
    void SetRawRecordeState(bool recording);
    void OnSDcardStateChange(bool present);
    void QuitApp();
    void TitleClicked(int index);

protected:
    bool SwitchToView(CPFormBase* page, CPPageMgr::SwitchEffect effect);
    void resizeEvent(QResizeEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private slots:
    void OnFillAllSpaceChanged(CPFormBase* page, bool fill);
    void OnShowTitlebarChanged(CPFormBase* page, bool show);
    void OnActiveStateChange(bool active);
    void HideShowLaterSign();
    void OnNoticeTimeout();
    void OnSwitchfinished();
    void OnScreenResized(int screen);

private:
    void InitTitleBar();
    void InitLaterLabel();
    void PlaceLaterLabel(const QString& text);
    void PlaceNotice();
    void ShowNextNotice();
    void PutNoticeBack();
    void StartNoticeCountdown();
    // The widget overlays sit on: the page on screen, or the frame before the first switch.
    QWidget* OverlayHost();
    // Ends the switch under way once its page is on screen (its old page hidden); nothing
    // otherwise. A modal overlay calls it first, so its loop never holds a switch open.
    void EndShownSwitch();

    CPTitleBar* m_titleBar = nullptr;
    CPFormBase* m_currentPage = nullptr;
    CPFormBase* m_nextPage = nullptr;
    bool m_titleBarShown = true;
    int m_screenWidth = 0;
    int m_screenHeight = 0;
    CPDocument* m_doc = nullptr;
    int m_switching = 0;
    // The page switched to is on screen and the old one hidden; the switch is not yet ended.
    bool m_switchShown = false;
    int m_titleBarHeight = 0;
    CPPageMgr m_pageMgr;
    bool m_removeOldPage = false;
    CPSwitchViewMsg m_switchMsg;
    CPInputDialog* m_inputPage = nullptr;
    QTimer m_waitLabelTimer;
    struct Notice
    {
        QString text;
        int milliseconds = 0;
    };
    // Notices have a timer of their own: a wait label's hide request never cuts one short.
    QTimer m_noticeTimer;
    QList<Notice> m_waitingNotices;
    Notice m_notice; // on screen while m_noticeShown
    bool m_noticeShown = false;
    // Counts the notices placed: a countdown asked for an earlier one does not start.
    quint64 m_noticesPlaced = 0;
    // Parented to the page it shows on, so it may go with that page.
    QPointer<QLabel> m_waitLabel;
    bool m_rawRecording = false;
    bool m_modal = false;
    bool m_active = false;
    UsbStateFun m_usbState = nullptr;
};

// The one frame; the program assigns it right after constructing the frame.
KELVANE_EXPORT extern CPMainFrame* g_MainFrm;
