#pragma once

#include "framework/core/CPFormBase.h"
#include "framework/core/CPPageMgr.h"
#include "gnss/CGpsAnaThread.h"
#include "platform/PseudoTerminal.h"
#include "tests/support/NmeaWalk.h"
#include "tests/support/Patience.h"
#include "tests/support/QtPrinters.h"
#include "tests/support/TempDeviceRoot.h"

#include <QColor>
#include <QImage>
#include <QList>
#include <QRect>
#include <QSize>
#include <QStringList>
#include <QTimer>

#include <functional>
#include <map>
#include <memory>

class CPDocument;
class CPMainFrame;
class CTrackMangSet;
class CPMsgDialog;
class QPushButton;

namespace sondrix::test {

// A page for tests: filled with one colour, titled, with one button; every hook it runs is
// appended to a shared log as "<title> <hook>", then onHook runs with the hook's name.
class TestPage : public CPFormBase
{
    Q_OBJECT

public:
    TestPage(const QString& title, const QColor& fill, QStringList* hookLog);
    ~TestPage() override;

    QString GetTitleName() override;
    void UpdateTitleBarPageName() override;
    void slotBeforeShow() override;
    void slotFinishShow() override;
    void slotBeforeHide() override;
    void slotFinishHide() override;

    QColor fill() const { return m_fill; }
    QPushButton* button() const { return m_button; }

    std::function<void(const QString& hook)> onHook;
    std::function<void()> onButton;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void record(const QString& hook);

    QString m_title;
    QColor m_fill;
    QStringList* m_hookLog;
    QPushButton* m_button;
    bool m_insideHook = false;
};

struct HarnessOptions
{
    QSize screen{480, 640};
    int machineType = 1; // seeded in app.ini as gps/Machine
    bool storageCard = true;
};

// What a message box showed when the harness answered it.
struct SeenBox
{
    QString text;
    QStringList buttons;
    QRect geometry; // in the coordinates of the widget it sat on
    QSize hostSize;
    bool keyboardVisible = false;
};

// The real frame and document over a temporary device root, with test pages registered for the
// pages the frame creates at start (100, 101, 103, 104, 105, 500). One harness at a time; its
// destructor releases the frame, the singletons and every global it changed.
class PageHarness
{
public:
    explicit PageHarness(const HarnessOptions& options = HarnessOptions());
    ~PageHarness();
    PageHarness(const PageHarness&) = delete;
    PageHarness& operator=(const PageHarness&) = delete;

    TempDeviceRoot& root() { return m_root; }
    CPMainFrame& frame() { return *m_frame; }
    CPDocument& document();
    float scaleX() const;
    float scaleY() const;
    // Design pixels of the 240 x 320 layout on this screen, truncated as the pages do.
    int sx(int designed) const { return static_cast<int>(scaleX() * designed); }
    int sy(int designed) const { return static_cast<int>(scaleY() * designed); }

    // A test page "Page <id>" (or the title given) for the id; before or after start.
    void registerTestPage(int id, const QString& title = QString());
    void registerPage(int id, CPPageMgr::PageFactory factory);
    // The page of the id, created through the page manager; null when it is no test page.
    TestPage* testPage(int id);
    // Every hook run by test pages, in order.
    QStringList& hookLog() { return m_hookLog; }

    // Registers the pages, runs PreInitViews and shows the frame; with a first page, switches
    // to it.
    void start(int firstPage = 101);
    // Destroys the frame and the track store as the program's end does (the frame saves the
    // settings, the store writes the points it holds); the device root stays for checks until
    // the harness goes.
    void endProgram();
    // Starts as the program does: the pages and the document, the frame shown on the first page,
    // then the pages kept from the start once the event loop turns.
    void startAsProgram(int firstPage = 101);

    // The receiver: a Curvale replay of a file, a designed walk, or a pseudo-terminal.
    bool replayFile(const QString& path, const CGpsAnaThread::Pacing& pacing);
    // A capture of tests/data (LF line ends, as kept) replayed with the CR LF a receiver sends.
    bool replayCapture(const QString& testDataFile, const CGpsAnaThread::Pacing& pacing);
    bool replayWalk(const QList<WalkFix>& fixes, const QDateTime& start,
                    const CGpsAnaThread::Pacing& pacing);
    platform::PseudoTerminal& receiverTerminal(int baudRate = 9600);
    void stopReceiver();

    // Presses the button of that text on the next message box that shows; inspect runs first.
    void answerNextBox(const QString& buttonText,
                       std::function<void(CPMsgDialog*)> inspect = nullptr);
    bool boxAnswered() const { return m_boxAnswered; }
    const SeenBox& seenBox() const { return m_seenBox; }

    // A finger on the middle of the widget: the window finds what lies under that point, so a
    // widget that is hidden or covered there misses the tap, as on the screen.
    static void tap(QWidget* widget);

    QImage grab();
    // Writes the image under the build tree's grab folder; returns the file's path.
    QString savePng(const QImage& image, const QString& name) const;

    QStringList logLines() const;
    // Fixes "now" of the program's clock; restored by the destructor.
    void setClock(qint64 msecsSinceEpoch);
    // Sets TZ for this process; restored by the destructor.
    void setTimeZone(const QByteArray& zone);

    // Waits, with the event loop running, until pred holds; false when it has not held within
    // kPatienceMs. It returns as soon as pred holds, so the limit only guards against a program
    // that never gets there.
    static bool waitFor(const std::function<bool()>& pred);
    // Delivers what is already due: posted events, queued signals and timers of no delay. A check
    // that something never happens settles, then looks, once the work that could make it happen
    // is done; it never waits for a time to pass.
    static void settle();
    // Runs the event loop until pred holds or that long has passed; for pacing only, as its end
    // decides no verdict.
    static void runUntil(const std::function<bool()>& pred, int milliseconds);
    // Runs the event loop for that long, whatever happens.
    static void pause(int milliseconds);

private:
    static void RegisterForms();
    void seedDevice(const HarnessOptions& options);
    void registerResources(const QSize& screen);
    void pollForBox();

    TempDeviceRoot m_root;
    QStringList m_hookLog;
    std::map<int, CPPageMgr::PageFactory> m_factories;
    CPMainFrame* m_frame = nullptr;
    std::unique_ptr<platform::PseudoTerminal> m_terminal;
    QTimer m_boxPoll;
    QString m_boxButton;
    std::function<void(CPMsgDialog*)> m_boxInspect;
    bool m_boxAnswered = false;
    SeenBox m_seenBox;
    QByteArray m_savedTimeZone;
    bool m_hadTimeZone = false;
    bool m_timeZoneChanged = false;
    QtMessageHandler m_previousHandler = nullptr;
    QString m_previousApplicationName;
    QStringList m_resourceFiles;
    std::unique_ptr<CTrackMangSet> m_trackStoreSettings; // as the harness found them
};

// Pixels of one colour inside a rectangle of the image.
int countPixels(const QImage& image, const QRect& area, const QColor& colour);

} // namespace sondrix::test
