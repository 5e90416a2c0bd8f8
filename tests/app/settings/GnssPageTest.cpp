// The GNSS settings page (182) over a socat pseudo-terminal pair named in the device's
// "serial-ports" list: port and rate choice, the receiver's set-up commands, open and close,
// a port that cannot be opened, the switch from the replay to a port, and the machine type.

#include "app/shell/CPfrmSetGpsCom.h"
#include "framework/core/CPAppSettings.h"
#include "framework/core/CPDocument.h"
#include "framework/core/CPMachTypeConfig.h"
#include "framework/core/CPMainFrame.h"
#include "framework/widgets/CPRawRecorderTitleItem.h"
#include "framework/widgets/CPSignalTitleItem.h"
#include "framework/widgets/CPTitleBar.h"
#include "gnss/CGPSMan.h"
#include "tests/app/settings/SettingsTestSupport.h"

#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QLabel>
#include <QPointer>
#include <QProcess>
#include <QPushButton>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QStyle>
#include <QStyleOptionComboBox>
#include <QTest>

#include <gtest/gtest.h>

#include <fcntl.h>
#include <unistd.h>

namespace GnssPageTest_cpp {

using namespace sondrix::test;
using namespace sondrix::test::settings;

namespace {

// The far end of the receiver's line: what the program writes arrives here, and NMEA written
// here reaches the program.
class FarEnd
{
public:
    // Non-blocking, so that a read of an empty line returns at once and does not hold up the event
    // loop that collect() runs. O_NOCTTY keeps the terminal from becoming the test process's
    // controlling one. If the open fails, m_fd is -1, which isOpen() reports and the destructor
    // skips.
    explicit FarEnd(const QString& path)
        : m_fd(::open(QFile::encodeName(path).constData(), O_RDWR | O_NOCTTY | O_NONBLOCK))
    {}
    ~FarEnd()
    {
        if (m_fd >= 0)
            ::close(m_fd);
    }
    // One object owns the descriptor: a copy would close the same number a second time.
    FarEnd(const FarEnd&) = delete;
    FarEnd& operator=(const FarEnd&) = delete;

    bool isOpen() const { return m_fd >= 0; }
    // Everything written to the line so far, the event loop running meanwhile until enough
    // holds or the time passes.
    QByteArray collect(int milliseconds, const std::function<bool(const QByteArray&)>& enough)
    {
        // The condition reads the line before it asks enough(), so each look judges all the bytes
        // that have come in, not just the latest piece.
        PageHarness::runUntil(
            [&] {
                drain();
                return enough(m_received);
            },
            milliseconds);
        // Picks up what arrived between the last look and the end of the time. The result runs
        // from the first byte this object ever read, so a caller that wants only new output has to
        // compare counts.
        drain();
        return m_received;
    }
    void write(const QByteArray& bytes)
    {
        // A write may take only part of the bytes, so the loop goes on from where the last one
        // ended: of 5000 bytes with 4096 taken, the next call offers the remaining 904. It ends at
        // the first call that takes nothing.
        qsizetype done = 0;
        while (done < bytes.size()) {
            const ssize_t n = ::write(m_fd, bytes.constData() + done, bytes.size() - done);
            if (n <= 0)
                break;
            done += n;
        }
    }

private:
    void drain()
    {
        // Reads pieces of at most 4096 bytes until none is left. On an empty line the non-blocking
        // read returns -1, which is the usual way out and not an error to report.
        char buffer[4096];
        for (;;) {
            const ssize_t n = ::read(m_fd, buffer, sizeof buffer);
            if (n <= 0)
                return;
            m_received.append(buffer, n);
        }
    }

    int m_fd;
    // Never cleared, so the counts taken from it can only grow during a test.
    QByteArray m_received;
};

int count(const QByteArray& bytes, const char* what)
{
    return static_cast<int>(bytes.count(what));
}

class GnssPageTest : public testing::Test
{
protected:
    void SetUp() override
    {
        // A skip or a failed ASSERT leaves SetUp early, but TearDown still runs. It then finds
        // empty pointers and a process that was not started, and has to cope with both.
        if (QStandardPaths::findExecutable(QStringLiteral("socat")).isEmpty())
            GTEST_SKIP() << "socat is not installed (scripts/install-deps installs it)";
        if (!haveCrudini())
            GTEST_SKIP() << "crudini is not installed (scripts/install-deps installs it)";
        m_harness = std::make_unique<PageHarness>(screen(240, 320));
        const QString devices = m_harness->root().makeFolder(QStringLiteral("devices"));
        // COM31 leads to the link A that socat makes below. COM32 is listed too, but nothing
        // creates its node, which gives the tests a port that can be chosen and not opened.
        m_harness->root().writeFile(QStringLiteral("devices/serial-ports"),
                                    "COM31: A\nCOM32: missing-node\n");
        // The links A and B are relative names, so the working directory puts them beside the
        // serial-ports list. Raw mode passes the bytes unchanged, and with echo off neither end
        // gets back what it wrote itself.
        m_socat.setWorkingDirectory(devices);
        m_socat.start(QStringLiteral("socat"), {QStringLiteral("-d"), QStringLiteral("-d"),
                                                QStringLiteral("pty,raw,echo=0,link=A"),
                                                QStringLiteral("pty,raw,echo=0,link=B")});
        ASSERT_TRUE(m_socat.waitForStarted(-1));
        // A started socat has not necessarily made its links yet. Opening B before it exists would
        // fail, so both ends are awaited first.
        ASSERT_TRUE(PageHarness::waitFor([&] {
            return QFileInfo::exists(devices + QStringLiteral("/A")) &&
                   QFileInfo::exists(devices + QStringLiteral("/B"));
        }));
        m_far = std::make_unique<FarEnd>(devices + QStringLiteral("/B"));
        ASSERT_TRUE(m_far->isOpen());
        const QString ini = appIni(*m_harness);
        // The stored state before the program starts: the port that cannot open, 4800 baud,
        // receiver closed. Choosing COM31 or 9600 is then a real change, and no receiver runs
        // until a test asks for one.
        ASSERT_TRUE(crudiniSet(ini, QStringLiteral("Com"), QStringLiteral("name"),
                               QStringLiteral("COM32:")));
        ASSERT_TRUE(crudiniSet(ini, QStringLiteral("Com"), QStringLiteral("baudrate"),
                               QStringLiteral("4800")));
        ASSERT_TRUE(crudiniSet(ini, QStringLiteral("gps"), QStringLiteral("opened"),
                               QStringLiteral("false")));
        registerSettingsPages(*m_harness);
        m_harness->start(101);
        ASSERT_TRUE(m_harness->frame().SwitchToView(182, CPPageMgr::SlideRight, false));
        m_page = currentPage<CPfrmSetGpsCom>(*m_harness);
        ASSERT_NE(m_page, nullptr);
    }

    void TearDown() override
    {
        m_harness.reset(); // stops the reader before the line goes
        m_far.reset();
        // Asks socat to end, allows it 3 s, then kills it. The second wait collects the killed
        // process before the QProcess member is destroyed.
        if (m_socat.state() != QProcess::NotRunning) {
            m_socat.terminate();
            if (!m_socat.waitForFinished(3000))
                m_socat.kill();
            m_socat.waitForFinished(3000);
        }
    }

    // Reads app.ini itself and not the settings in memory, so a check passes only once the page
    // has saved the value.
    QString ini(const char* section, const char* key)
    {
        return crudiniGet(appIni(*m_harness), QLatin1String(section), QLatin1String(key));
    }
    QString prompt() { return child<QLabel>(m_page, "promptLabel")->text(); }
    QString button() { return child<QPushButton>(m_page, "gpsEnable")->text(); }
    QComboBox* combo(const char* name) { return child<QComboBox>(m_page, name); }
    // Chooses the item as a user does with the keys of a focused box.
    void chooseByKeys(QComboBox* box, const QString& text)
    {
        // One key press moves the box by one entry, so every entry on the way is selected for a
        // moment: from index 3 to 1 takes two presses of Up and passes 2. The page reacts to those
        // selections as it would for a user.
        box->setFocus();
        const int target = box->findText(text);
        // Without this the loop would never end on a missing text: the target would be -1, and Up
        // cannot take the box below its first entry. The ASSERT leaves only this helper, so the
        // calling test goes on.
        ASSERT_GE(target, 0) << text.toStdString();
        while (box->currentIndex() != target) {
            QTest::keyClick(box, box->currentIndex() < target ? Qt::Key_Down : Qt::Key_Up);
        }
    }
    CPSignalTitleItem* signalItem()
    {
        return qobject_cast<CPSignalTitleItem*>(
            m_harness->frame().GetTitlebar()->GetTitleItem(QStringLiteral("signal")));
    }

    std::unique_ptr<PageHarness> m_harness;
    QProcess m_socat;
    std::unique_ptr<FarEnd> m_far;
    // Not deleted by the fixture. Tests that change the settings behind the page leave it, come
    // back and fetch this pointer again.
    CPfrmSetGpsCom* m_page = nullptr;
};

} // namespace

TEST_F(GnssPageTest, ChosenPortOpensTheReceiverAndFixesReachTheTitleBar)
{
    EXPECT_EQ(combo("portName")->currentText(), QStringLiteral("COM32:"));
    EXPECT_EQ(combo("portBaudrate")->currentText(), QStringLiteral("4800"));
    EXPECT_EQ(prompt(), QStringLiteral("GPS Closed"));
    EXPECT_EQ(button(), QStringLiteral("Open"));

    // Choosing a port is enough to open the receiver: the button is not clicked, yet "opened" goes
    // from false to true.
    chooseByKeys(combo("portName"), QStringLiteral("COM31:"));
    chooseByKeys(combo("portBaudrate"), QStringLiteral("9600"));
    EXPECT_EQ(ini("Com", "name"), QStringLiteral("COM31:"));
    EXPECT_EQ(ini("Com", "baudrate"), QStringLiteral("9600"));
    EXPECT_EQ(ini("gps", "opened"), QStringLiteral("true"));
    EXPECT_EQ(prompt(), QStringLiteral("Already opened GPS"));
    EXPECT_EQ(button(), QStringLiteral("Close"));
    m_harness->savePng(m_harness->grab(), QStringLiteral("gnss-s240x320"));

    // Waiting for the GGA command alone is enough only because the other two are written before
    // it. The counts are lower bounds, since the port and the rate are changed one after the other
    // and each change may start the set-up again.
    const QByteArray setup = m_far->collect(
        kPatienceMs, [](const QByteArray& got) { return got.contains("$JASC,GPGGA,1"); });
    EXPECT_GE(count(setup, "$JASC,GPRRE,1"), 1) << setup.constData();
    EXPECT_GE(count(setup, "$JASC,GPGST,1"), 1);
    EXPECT_GE(count(setup, "$JASC,GPGGA,1"), 1);
    const int readersBefore = count(setup, "$JASC,GPGGA,1");

    QByteArray nmea = readFile(testDataPath(QStringLiteral("nmea/bu353s4.log")));
    // Two steps give each line exactly one CR LF whatever the log had. Replacing "\n" directly
    // would turn an existing "\r\n" into "\r\r\n".
    nmea.replace("\r\n", "\n");
    nmea.replace("\n", "\r\n");
    m_far->write(nmea);
    EXPECT_TRUE(
        PageHarness::waitFor([&] { return signalItem()->signal() == CPSignalTitleItem::Fix3D; }));

    // The same name again: no change, no second reader. A second reader would write its setup
    // from its own thread as it starts, with no event here to wait for: the look is a window.
    // A busy machine can only make it pass wrongly, never fail.
    m_page->SaveComName(QStringLiteral("COM31:"));
    // The condition is never true, so this listens for the full 400 ms. The bytes include the
    // earlier set-up, so an unchanged count means no further one was written.
    const QByteArray after = m_far->collect(400, [](const QByteArray&) { return false; });
    EXPECT_EQ(count(after, "$JASC,GPGGA,1"), readersBefore);

    clickOn(child<QPushButton>(m_page, "gpsEnable"));
    EXPECT_EQ(prompt(), QStringLiteral("GPS Closed"));
    EXPECT_EQ(button(), QStringLiteral("Open"));
    EXPECT_EQ(ini("gps", "opened"), QStringLiteral("false"));
}

TEST_F(GnssPageTest, PortThatCannotOpenIsRetriedAfterAToggle)
{
    // Starts from a port that opens, so that the failure below also has to undo an open state.
    chooseByKeys(combo("portName"), QStringLiteral("COM31:"));
    ASSERT_EQ(prompt(), QStringLiteral("Already opened GPS"));
    // A listed port whose node is missing.
    chooseByKeys(combo("portName"), QStringLiteral("COM32:"));
    EXPECT_EQ(prompt(), QStringLiteral("Can Not Open GPS"));
    EXPECT_EQ(button(), QStringLiteral("Open"));
    EXPECT_EQ(ini("gps", "opened"), QStringLiteral("false"));
    EXPECT_EQ(ini("Com", "name"), QStringLiteral("COM32:")); // a name not openable stays stored

    clickOn(child<QPushButton>(m_page, "gpsEnable"));
    EXPECT_EQ(prompt(), QStringLiteral("Can Not Open GPS"));
    EXPECT_EQ(button(), QStringLiteral("Open"));
    // The click leaves "opened" at true although nothing opened, unlike the failed choice above,
    // which left it false.
    EXPECT_EQ(ini("gps", "opened"), QStringLiteral("true"));

    // The next showing tries again.
    const auto attempts = [&] {
        // Counts the attempts in the whole log so far, so only the growth over an earlier count
        // tells of a new one.
        return m_harness->logLines().filter(QStringLiteral("Init gps: COM32:")).size();
    };
    const qsizetype before = attempts();
    // Going to another page and back shows this page anew with no click or choice, so a further
    // attempt can only come from the showing.
    ASSERT_TRUE(m_harness->frame().SwitchToView(186, CPPageMgr::SlideRight, false));
    ASSERT_TRUE(m_harness->frame().GoBack(false));
    EXPECT_GT(attempts(), before);
    EXPECT_EQ(prompt(), QStringLiteral("Can Not Open GPS"));
}

// The demo's way in: the replay runs; a port listed while the page shows appears without leaving
// it, choosing it switches the receiver from the replay to the port, Close stops the reader
// before the page answers, and the replay entry brings the replay back.
TEST_F(GnssPageTest, ReplayMakesWayForAPortThatAppearsWhileThePageShows)
{
    CPDocument& doc = m_harness->document();
    // The same file is named twice: here by its place under the test's root folder, below by the
    // backslash path that the program's settings hold.
    m_harness->root().writeFile(QStringLiteral("Program Files/app/walk.nmea"),
                                readFile(testDataPath(QStringLiteral("nmea/ublox-8.log"))));
    CPAppSettings& settings = doc.GetSettings();
    settings.SetGPSDiskFile(QStringLiteral("\\Program Files\\app\\walk.nmea"));
    settings.SetGPSIsDiskFile(true);
    settings.SetGPSOpened(true);
    doc.SaveConfig();
    // The settings were changed behind the page, so it is left and shown again to take them up.
    ASSERT_TRUE(m_harness->frame().SwitchToView(186, CPPageMgr::SlideRight, false));
    ASSERT_TRUE(m_harness->frame().GoBack(false));
    m_page = currentPage<CPfrmSetGpsCom>(*m_harness);
    ASSERT_NE(m_page, nullptr);
    // The entry is built with the page's own translation and the bare file name, without its
    // folder.
    const QString replay = CPfrmSetGpsCom::tr("Replay %1").arg(QStringLiteral("walk.nmea"));
    EXPECT_EQ(combo("portName")->currentText(), replay);
    EXPECT_EQ(prompt(), QStringLiteral("Already opened GPS"));
    EXPECT_TRUE(m_harness->logLines().filter(QStringLiteral("Init Virtual GPS:")).size() > 0);

    // Replaces the whole list: COM31 and COM32 go, and COM33 leads to the same node A, so the far
    // end still hears whatever opens it.
    m_harness->root().writeFile(QStringLiteral("devices/serial-ports"), "COM33: A\n");
    EXPECT_TRUE(PageHarness::waitFor([&] {
        return combo("portName")->findText(QStringLiteral("COM33:")) >= 0;
    })) << "the list follows the ports while the page shows";
    EXPECT_EQ(combo("portName")->findText(QStringLiteral("COM32:")), -1);
    // Refilling the list must not move the selection, as a moved selection would switch the
    // receiver.
    EXPECT_EQ(combo("portName")->currentText(), replay);

    chooseByKeys(combo("portName"), QStringLiteral("COM33:"));
    EXPECT_EQ(ini("gps", "is_diskfile"), QStringLiteral("false"));
    EXPECT_EQ(ini("Com", "name"), QStringLiteral("COM33:"));
    EXPECT_EQ(prompt(), QStringLiteral("Already opened GPS"));
    EXPECT_TRUE(m_harness->logLines().filter(QStringLiteral("Init gps: COM33:")).size() > 0);
    // Nothing has opened the line earlier in this test, so a set-up command here can only come
    // from COM33.
    const QByteArray setup = m_far->collect(
        kPatienceMs, [](const QByteArray& got) { return got.contains("$JASC,GPGGA,1"); });
    EXPECT_TRUE(setup.contains("$JASC,GPGGA,1")) << setup.constData();

    clickOn(child<QPushButton>(m_page, "gpsEnable"));
    // Checked straight after the click with no waiting, so a reader still winding down would fail
    // here.
    EXPECT_FALSE(doc.GetGpsMain()->isRunning()) << "Close stops the reader before it answers";
    EXPECT_EQ(prompt(), QStringLiteral("GPS Closed"));

    chooseByKeys(combo("portName"), replay);
    EXPECT_EQ(ini("gps", "is_diskfile"), QStringLiteral("true"));
    EXPECT_EQ(ini("gps", "opened"), QStringLiteral("true"));
    EXPECT_EQ(prompt(), QStringLiteral("Already opened GPS"));
    EXPECT_TRUE(doc.GetGpsMain()->isRunning());
}

// A replay file of a long name: its entry fits the list's field, the word and the file's end
// shown, and choosing it brings the replay back.
TEST_F(GnssPageTest, ALongReplayNameFitsTheField)
{
    const QString name = QStringLiteral("bend-oregon-loop-walk-recorded-on-2017-01-10.nmea");
    m_harness->root().writeFile(QStringLiteral("Program Files/app/") + name,
                                readFile(testDataPath(QStringLiteral("nmea/ublox-8.log"))));
    CPDocument& doc = m_harness->document();
    doc.GetSettings().SetGPSDiskFile(QStringLiteral("\\Program Files\\app\\") + name);
    doc.SaveConfig();
    ASSERT_TRUE(m_harness->frame().SwitchToView(186, CPPageMgr::SlideRight, false));
    ASSERT_TRUE(m_harness->frame().GoBack(false));
    m_page = currentPage<CPfrmSetGpsCom>(*m_harness);
    ASSERT_NE(m_page, nullptr);

    QComboBox* ports = combo("portName");
    // The replay entry stands last in the list. Its text is taken from the box because the name
    // may be shortened in the middle, which is why only its start and its end are checked.
    const QString entry = ports->itemText(ports->count() - 1);
    EXPECT_TRUE(entry.startsWith(QStringLiteral("Replay "))) << qPrintable(entry);
    EXPECT_TRUE(entry.endsWith(QStringLiteral("10.nmea"))) << qPrintable(entry);
    chooseByKeys(ports, entry);
    // Asks the style for the part of the box that holds text, without the arrow, so the width
    // compared is the one the user can read.
    QStyleOptionComboBox option;
    option.initFrom(ports);
    const QRect field = ports->style()->subControlRect(QStyle::CC_ComboBox, &option,
                                                       QStyle::SC_ComboBoxEditField, ports);
    EXPECT_LE(ports->fontMetrics().horizontalAdvance(ports->currentText()), field.width());
    EXPECT_EQ(ini("gps", "is_diskfile"), QStringLiteral("true"));
    EXPECT_EQ(prompt(), QStringLiteral("Already opened GPS"));
}

TEST_F(GnssPageTest, MachineTypeSetsTheRawRecorderItem)
{
    CPMainFrame& frame = m_harness->frame();
    auto* raw = dynamic_cast<CPRawRecorderTitleItem*>(
        frame.GetTitlebar()->GetTitleItem(QStringLiteral("test")));
    ASSERT_NE(raw, nullptr);
    const QVector<stctMachine>& machines = CPMachTypeConfig::Instance()->GetList();
    // Finds the first machine of each type, -1 meaning none: types 1, 2, 2 give typeOne 0 and
    // typeTwo 1. These positions are then used as indexes of the box, so the box has to list the
    // machines in the same order.
    int typeTwo = -1;
    int typeOne = -1;
    for (int i = 0; i < machines.size(); ++i) {
        if (machines[i].type == 2 && typeTwo < 0)
            typeTwo = i;
        if (machines[i].type == 1 && typeOne < 0)
            typeOne = i;
    }
    ASSERT_GE(typeTwo, 0);
    ASSERT_GE(typeOne, 0);
    EXPECT_EQ(combo("machType")->currentIndex(), typeOne);
    EXPECT_EQ(combo("machType")->itemText(typeOne), QStringLiteral("common"));

    // Set directly and not by keys, so that no machine lying between the two is selected on the
    // way.
    combo("machType")->setCurrentIndex(typeTwo);
    EXPECT_EQ(raw->RawRecorder(), CPRawRecorderTitleItem::Ready);
    // The file holds the machine's type, not its position in the list.
    EXPECT_EQ(ini("gps", "Machine"), QStringLiteral("2"));
    m_harness->savePng(m_harness->grab(), QStringLiteral("gnss-machine2-s240x320"));

    // A QPointer turns null when its page is destroyed, which is how the check at the end can tell
    // that the page is gone.
    QPointer<CPFormBase> rawPage = frame.getPageMgr().GetPageFromType(500);
    ASSERT_FALSE(rawPage.isNull());
    // A recording has to be under way for the change of machine to have something to cancel. The
    // spy is set up before that change because it counts only signals sent after it exists.
    frame.SetRawRecordeState(true);
    QSignalSpy cancelled(&frame, &CPMainFrame::cancelrawrecord);
    combo("machType")->setCurrentIndex(typeOne);
    // A page released with deleteLater() lives until its deferred delete event is handled. This
    // delivers such events now, so that rawPage can be checked without returning to the event
    // loop.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(raw->RawRecorder(), CPRawRecorderTitleItem::NotAvailable);
    EXPECT_EQ(cancelled.count(), 1);
    EXPECT_TRUE(rawPage.isNull());
    EXPECT_EQ(ini("gps", "Machine"), QStringLiteral("1"));
}

} // namespace GnssPageTest_cpp
