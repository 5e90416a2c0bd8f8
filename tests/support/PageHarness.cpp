/*
 * Runs the program's main frame inside a test, on a seeded device folder and with simple coloured
 * pages. The constructor changes state the whole process shares, such as the message handler, the
 * screen override, the resources and g_MainFrm, and the destructor undoes it, so only one harness
 * may live at a time. A test adds its pages, calls start() or startAsProgram(), feeds the receiver
 * from a file or a pseudo-terminal, then taps, answers message boxes and inspects grabs. Page
 * factories wait in m_factories until the frame asks for them through RegisterForms().
 */
#include "tests/support/PageHarness.h"

#include "common/CPDebug.h"
#include "common/CPSystemFunc.h"
#include "framework/core/CPDocument.h"
#include "framework/core/CPMainFrame.h"
#include "framework/core/frameGlobal.h"
#include "framework/widgets/CPInputDialog.h"
#include "framework/widgets/CPMsgDialog.h"
#include "gnss/CGPSMan.h"
#include "platform/Clock.h"
#include "platform/DevicePaths.h"
#include "platform/ScreenSize.h"
#include "tests/common/DeviceFiles.h"
#include "tracks/TrackMan.h"
#include "tracks/TrackMangSet.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QPainter>
#include <QPushButton>
#include <QResource>
#include <QTest>

#include <gtest/gtest.h>

#include <ctime>

namespace sondrix::test {

namespace {

// RegisterForms() is handed over as a bare function without an object, and finds its harness here.
PageHarness* s_current = nullptr;

// The pages the frame creates at start, with their titles.
const std::pair<int, const char*> kStartPages[] = {
    {100, "Map"}, {101, "Home"}, {103, "Point"}, {104, "Line"}, {105, "Area"}, {500, "Raw"},
};

// Ids that follow each other lie 47 degrees of hue apart: 100 gives 4700 % 360 = 20, 101 gives 67.
QColor fillFor(int id)
{
    // Distinct, opaque, far from the title bar's black and amber.
    return QColor(QColor::fromHsv((id * 47) % 360, 90, 230).rgb());
}

} // namespace

// The button is a child of the page and is deleted with it. Its place is scaled by the resize
// factors, so these must be set before a page is made. hookLog may be null; otherwise it must
// outlive the page.
TestPage::TestPage(const QString& title, const QColor& fill, QStringList* hookLog)
    : m_title(title), m_fill(fill), m_hookLog(hookLog),
      m_button(new QPushButton(QStringLiteral("Back"), this))
{
    m_button->setGeometry(static_cast<int>(GetResizeX() * 20), static_cast<int>(GetResizeY() * 20),
                          static_cast<int>(GetResizeX() * 80), static_cast<int>(GetResizeY() * 30));
    connect(m_button, &QPushButton::clicked, this, [this] {
        if (onButton)
            onButton();
    });
}

TestPage::~TestPage() = default;

QString TestPage::GetTitleName()
{
    if (!m_insideHook)
        record(QStringLiteral("GetTitleName"));
    return m_title;
}

void TestPage::UpdateTitleBarPageName()
{
    record(QStringLiteral("UpdateTitleBarPageName"));
    // The base asks for the title again; that call is part of this hook, not one of its own.
    m_insideHook = true;
    CPFormBase::UpdateTitleBarPageName();
    m_insideHook = false;
}

void TestPage::slotBeforeShow()
{
    record(QStringLiteral("slotBeforeShow"));
}

void TestPage::slotFinishShow()
{
    record(QStringLiteral("slotFinishShow"));
}

void TestPage::slotBeforeHide()
{
    record(QStringLiteral("slotBeforeHide"));
}

void TestPage::slotFinishHide()
{
    record(QStringLiteral("slotFinishHide"));
}

void TestPage::paintEvent(QPaintEvent*)
{
    QPainter(this).fillRect(rect(), m_fill);
}

// Adds an entry such as "Map slotBeforeShow". Test pages of one harness share the log, so it shows
// the order of hooks across pages. onHook runs after the entry is made and can already find it
// there.
void TestPage::record(const QString& hook)
{
    if (m_hookLog)
        m_hookLog->append(m_title + QLatin1Char(' ') + hook);
    if (onHook)
        onHook(hook);
}

// The order of the steps counts: the device files are written before g_SysFunc reads its
// parameters, the screen override is set before the size is asked for, and resize factors,
// resources and page factories are ready before the frame is built.
PageHarness::PageHarness(const HarnessOptions& options)
{
    EXPECT_EQ(s_current, nullptr) << "one page harness at a time";
    s_current = this;
    // A copy of the singleton's settings, written back by the destructor so that a test's changes
    // do not reach the next one.
    m_trackStoreSettings = std::make_unique<CTrackMangSet>(*CTrackMangSet::Instance());
    m_previousHandler = qInstallMessageHandler(CPDebug::MessageOutput);
    seedDevice(options);
    const QString screen =
        QStringLiteral("%1x%2").arg(options.screen.width()).arg(options.screen.height());
    EXPECT_TRUE(platform::setScreenOverride(screen)) << screen.toStdString();
    const QSize size = platform::screenSize();
    frameGlobal::SetResizeFromScreen(size.width(), size.height());
    registerResources(size);
    // The frame does not exist yet, so these factories are only stored.
    for (const auto& [id, title] : kStartPages)
        registerTestPage(id, QString::fromLatin1(title));
    m_previousApplicationName = QCoreApplication::applicationName();
    QCoreApplication::setApplicationName(QStringLiteral("Sondrix"));
    m_frame = new CPMainFrame();
    g_MainFrm = m_frame;
    m_boxPoll.setInterval(5);
    QObject::connect(&m_boxPoll, &QTimer::timeout, [this] { pollForBox(); });
}

PageHarness::~PageHarness()
{
    // A test may have called endProgram() already; the frame is then null and deleting it again
    // does nothing.
    endProgram();
    m_terminal.reset();
    // Objects given to deleteLater() would otherwise wait for an event loop; they go now, while
    // the resources they may use are still registered.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    frameGlobal::SetResizeX(1.0f);
    frameGlobal::SetResizeY(1.0f);
    platform::setScreenOverride(QString());
    for (const QString& file : m_resourceFiles)
        QResource::unregisterResource(file);
    platform::Clock::setSource(nullptr);
    platform::Clock::resetOffset();
    if (m_timeZoneChanged) {
        if (m_hadTimeZone)
            qputenv("TZ", m_savedTimeZone);
        else
            qunsetenv("TZ");
        // The C library takes up the changed TZ only when told to.
        tzset();
    }
    *CTrackMangSet::Instance() = *m_trackStoreSettings;
    QCoreApplication::setApplicationName(m_previousApplicationName);
    // The earlier handler returns before CPDebug closes, so later Qt messages no longer go there.
    qInstallMessageHandler(m_previousHandler);
    CPDebug::Close();
    g_SysFunc = CPSystemFunc();
    s_current = nullptr;
}

void PageHarness::endProgram()
{
    // Stopped first, because pollForBox() searches the frame that is deleted next.
    m_boxPoll.stop();
    delete m_frame;
    m_frame = nullptr;
    g_MainFrm = nullptr;
    // The track store outlives the frame, as in the program, until the program's end takes it
    // with the points it still holds; the next harness starts with a store of its own.
    CTrackMan::ReleaseInstance();
}

void PageHarness::registerResources(const QSize& screen)
{
    // The pair the program registers for this screen (pictures, style sheets, translations).
    const bool small = screen == QSize(240, 320);
    const QDir folder(QStringLiteral(SONDRIX_ASSET_DIR_LITERAL));
    // Only 240 by 320 takes the small pair; any other size takes the Q426 files. The names are
    // kept so that the destructor can unregister them.
    for (const char* name : {small ? "app_Sondrix.rcc" : "app_Sondrix_Q426.rcc",
                             small ? "style_Q418.rcc" : "style_Q426.rcc"}) {
        const QString file = folder.filePath(QString::fromLatin1(name));
        EXPECT_TRUE(QResource::registerResource(file)) << file.toStdString();
        m_resourceFiles.append(file);
    }
}

void PageHarness::seedDevice(const HarnessOptions& options)
{
    writeDeviceInfo(m_root, DeviceInfoBlock().bytes());
    writeCompassHeading(m_root, 0);
    m_root.makeFolder(QStringLiteral("devices/BMT1"));
    if (options.storageCard)
        m_root.makeFolder(QStringLiteral("Storage Card"));
    // The size is written in the form the screen override uses, 240x320 for instance, so both name
    // the same screen.
    const QByteArray ini = "[gps]\nMachine=" + QByteArray::number(options.machineType) +
                           "\n\n[Screen]\nsize=" + QByteArray::number(options.screen.width()) +
                           'x' + QByteArray::number(options.screen.height()) + '\n';
    m_root.writeFile(QStringLiteral("Program Files/app/app.ini"), ini);
    EXPECT_TRUE(g_SysFunc.InitParams());
}

CPDocument& PageHarness::document()
{
    return *m_frame->GetDoc();
}

float PageHarness::scaleX() const
{
    return frameGlobal::GetResizeX();
}

float PageHarness::scaleY() const
{
    return frameGlobal::GetResizeY();
}

// An empty title becomes "Page 7" for id 7. The factory captures this harness, whose log the page
// writes to.
void PageHarness::registerTestPage(int id, const QString& title)
{
    const QString name = title.isEmpty() ? QStringLiteral("Page %1").arg(id) : title;
    registerPage(id, [this, id, name] { return new TestPage(name, fillFor(id), &m_hookLog); });
}

void PageHarness::registerPage(int id, CPPageMgr::PageFactory factory)
{
    // Kept as a copy, since the original is moved away below. A second registration of an id
    // replaces the first, so a test can put its own page in place of a start page. Once the frame
    // exists, its page manager is told directly too.
    m_factories[id] = factory;
    if (m_frame)
        m_frame->getPageMgr().RegisterPage(id, std::move(factory));
}

TestPage* PageHarness::testPage(int id)
{
    // The cast gives null when the page under this id is not a TestPage.
    return qobject_cast<TestPage*>(m_frame->getPageMgr().GetPageFromType(id));
}

void PageHarness::RegisterForms()
{
    for (const auto& [id, factory] : s_current->m_factories)
        g_MainFrm->getPageMgr().RegisterPage(id, factory);
}

void PageHarness::start(int firstPage)
{
    m_frame->getPageMgr().SetRegsterFormCallFun(&PageHarness::RegisterForms);
    m_frame->PreInitViews();
    m_frame->show();
    frameGlobal::ShowWin(m_frame, true, false);
    // With 0 the frame is shown without switching to a page.
    if (firstPage != 0) {
        EXPECT_TRUE(m_frame->SwitchToView(firstPage, CPPageMgr::SlideRight, false));
    }
}

void PageHarness::startAsProgram(int firstPage)
{
    m_frame->getPageMgr().SetRegsterFormCallFun(&PageHarness::RegisterForms);
    m_frame->LoadViews();
    m_frame->show();
    frameGlobal::ShowWin(m_frame, true, false);
    EXPECT_TRUE(m_frame->SwitchToView(firstPage, CPPageMgr::NoEffect, false));
    // Runs when events are next processed, after the first page is up, so a test has to let events
    // run before it looks for the other start pages. If the frame is deleted first, the call is
    // dropped.
    QTimer::singleShot(0, m_frame, &CPMainFrame::CreateStartViews);
}

bool PageHarness::replayFile(const QString& path, const CGpsAnaThread::Pacing& pacing)
{
    CGPSMan* gps = document().GetGpsMain();
    gps->Reader().SetPacing(pacing);
    return gps->InitGPS(path, 0, true);
}

bool PageHarness::replayCapture(const QString& testDataFile, const CGpsAnaThread::Pacing& pacing)
{
    const QByteArray bytes = readFile(testDataPath(testDataFile));
    QByteArray withCrLf;
    // One spare byte for every 40 is an estimate of the added carriage returns; a low guess costs
    // only a reallocation.
    withCrLf.reserve(bytes.size() + bytes.size() / 40);
    for (qsizetype i = 0; i < bytes.size(); ++i) {
        // Only a line feed without a carriage return gets one: "a\nb\r\n" becomes "a\r\nb\r\n".
        if (bytes[i] == '\n' && (i == 0 || bytes[i - 1] != '\r'))
            withCrLf += '\r';
        withCrLf += bytes[i];
    }
    return replayFile(m_root.writeFile(QStringLiteral("capture.nmea"), withCrLf), pacing);
}

bool PageHarness::replayWalk(const QList<WalkFix>& fixes, const QDateTime& start,
                             const CGpsAnaThread::Pacing& pacing)
{
    const QString file = m_root.writeFile(QStringLiteral("walk.nmea"), nmeaWalk(fixes, start));
    return replayFile(file, pacing);
}

platform::PseudoTerminal& PageHarness::receiverTerminal(int baudRate)
{
    // A second call closes the earlier terminal, so the returned reference holds only until the
    // next call or the harness's end.
    m_terminal = std::make_unique<platform::PseudoTerminal>();
    EXPECT_TRUE(m_terminal->isOpen());
    EXPECT_TRUE(document().GetGpsMain()->InitGPS(m_terminal->slavePath(), baudRate, false));
    return *m_terminal;
}

void PageHarness::stopReceiver()
{
    CGPSMan* gps = document().GetGpsMain();
    gps->RequestExit();
    gps->wait(5000);
}

// Arms the poll and returns at once. Call it before the step that opens the box: a box with an
// event loop of its own would hold the test there, while the timer still fires inside that loop.
// One call answers one box, and what was seen of the last one is cleared.
void PageHarness::answerNextBox(const QString& buttonText,
                                std::function<void(CPMsgDialog*)> inspect)
{
    m_boxButton = buttonText;
    m_boxInspect = std::move(inspect);
    m_boxAnswered = false;
    m_seenBox = SeenBox();
    m_boxPoll.start();
}

void PageHarness::pollForBox()
{
    for (CPMsgDialog* box : m_frame->findChildren<CPMsgDialog*>()) {
        if (!box->isVisible())
            continue;
        // Stopped before the inspection and the click, since either may process events and let a
        // further tick enter here again.
        m_boxPoll.stop();
        // The box is recorded while it is open, because the click may close it.
        m_seenBox.text = box->Text();
        for (const QPushButton* button : box->Buttons())
            m_seenBox.buttons.append(button->text());
        m_seenBox.geometry = box->geometry();
        m_seenBox.hostSize = box->parentWidget() ? box->parentWidget()->size() : QSize();
        m_seenBox.keyboardVisible =
            m_frame->GetMyKeyBoard() && m_frame->GetMyKeyBoard()->isVisible();
        if (m_boxInspect)
            m_boxInspect(box);
        for (QPushButton* button : box->Buttons()) {
            if (button->text() == m_boxButton) {
                // Set before the click, whose handlers run inside click() and may already look at
                // it. Nothing touches the box afterwards.
                m_boxAnswered = true;
                button->click();
                return;
            }
        }
        ADD_FAILURE() << "no button " << m_boxButton.toStdString() << " on the box "
                      << m_seenBox.text.toStdString();
        // Closing the box after the failure lets a test that is blocked on it go on.
        box->OnCloseButton();
        return;
    }
}

// The click goes to the window at the widget's centre, not to the widget itself, so whatever
// covers that point receives it, as with a finger. The window must have been shown, or it has no
// handle.
void PageHarness::tap(QWidget* widget)
{
    QWidget* window = widget->window();
    const QPoint point = widget->mapTo(window, widget->rect().center());
    QTest::mouseClick(window->windowHandle(), Qt::LeftButton, {}, point);
}

QImage PageHarness::grab()
{
    return m_frame->grab().toImage().convertToFormat(QImage::Format_RGB32);
}

QString PageHarness::savePng(const QImage& image, const QString& name) const
{
    // SONDRIX_GRAB_DIR puts a run's grabs where a person looks at them.
    const QString folder =
        qEnvironmentVariable("SONDRIX_GRAB_DIR", QStringLiteral(SONDRIX_GRAB_DIR_LITERAL));
    QDir().mkpath(folder);
    const QString path = folder + QLatin1Char('/') + name + QStringLiteral(".png");
    EXPECT_TRUE(image.save(path, "PNG")) << path.toStdString();
    return path;
}

QStringList PageHarness::logLines() const
{
    const QByteArray bytes = readFile(platform::programFolder() + QStringLiteral("/log.txt"));
    return QString::fromUtf8(bytes).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
}

void PageHarness::setClock(qint64 msecsSinceEpoch)
{
    // The clock stands still at this instant until it is set again; the destructor removes the
    // source.
    platform::Clock::setSource([msecsSinceEpoch] { return msecsSinceEpoch; });
}

void PageHarness::setTimeZone(const QByteArray& zone)
{
    // Only the first call saves the zone; a later one would save the test's own. Whether TZ was
    // set at all is kept apart from its value, since an unset variable and an empty one both read
    // as empty.
    if (!m_timeZoneChanged) {
        m_hadTimeZone = qEnvironmentVariableIsSet("TZ");
        m_savedTimeZone = qgetenv("TZ");
        m_timeZoneChanged = true;
    }
    qputenv("TZ", zone);
    tzset();
}

// Events are processed while it waits. False means that pred still did not hold after kPatienceMs.
bool PageHarness::waitFor(const std::function<bool()>& pred)
{
    return QTest::qWaitFor(pred, kPatienceMs);
}

void PageHarness::settle()
{
    // A delivered event can post the next one (a timer of no delay that starts another): a few
    // rounds take such chains to their end.
    for (int round = 0; round < 10; ++round) {
        QCoreApplication::sendPostedEvents();
        QCoreApplication::processEvents(QEventLoop::AllEvents);
    }
}

void PageHarness::runUntil(const std::function<bool()>& pred, int milliseconds)
{
    // The result is dropped: running out of time is an ordinary end here, unlike in waitFor().
    QTest::qWaitFor(pred, milliseconds);
}

void PageHarness::pause(int milliseconds)
{
    QTest::qWait(milliseconds);
}

int countPixels(const QImage& image, const QRect& area, const QColor& colour)
{
    // Clipping keeps pixel() inside the image; an area wholly outside leaves an empty rectangle,
    // whose bottom lies above its top, and the count is 0.
    const QRect inside = area.intersected(image.rect());
    const QRgb wanted = colour.rgb();
    int count = 0;
    for (int y = inside.top(); y <= inside.bottom(); ++y) {
        for (int x = inside.left(); x <= inside.right(); ++x) {
            // The top byte is alpha and is masked out, so only red, green and blue are compared,
            // and they must match exactly.
            if ((image.pixel(x, y) & 0xFFFFFF) == (wanted & 0xFFFFFF))
                ++count;
        }
    }
    return count;
}

} // namespace sondrix::test
