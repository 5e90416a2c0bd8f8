/*
 * Runs a page harness with the two attribute pages under ids 255 and 256 and gives the tests
 * shared tools for switching pages, feeding a receiver, closing message boxes and building menus.
 * Page switches end later than the call that starts them, so open() waits through settle(), which
 * watches the global g_MainFrm. Receiver sends NMEA bytes to the document's GPS object and
 * collects what comes back through its signal.
 */
#include "AttributesFixture.h"

#include "app/collect/CPFrmPropertyMenu.h"
#include "app/collect/CPfrmProperty.h"
#include "framework/mapview/record/CPGisRecorder.h"
#include "framework/widgets/CPMsgDialog.h"

#include <QProcess>
#include <QStandardPaths>
#include <QTableWidget>

namespace sondrix::test {

AttributesHarness::AttributesHarness(QSize screen,
                                     const std::function<void(PageHarness&)>& beforeStart)
{
    HarnessOptions options;
    options.screen = screen;
    m_harness = std::make_unique<PageHarness>(options);
    m_harness->registerPage(255, [] { return new CPfrmProperty(); });
    m_harness->registerPage(256, [] { return new CPFrmPropertyMenu(); });
    if (beforeStart)
        beforeStart(*m_harness);
    m_harness->start(101);
}

AttributesHarness::~AttributesHarness()
{
    // Both settings are static and outlive the harness, so they are reset here to keep one test's
    // state out of the next.
    CPGisRecorder::threadBelong = ThreadBelongNone;
    CPfrmPropertyWords::SetPropertySource(0, 0, 0);
}

bool AttributesHarness::settle()
{
    return PageHarness::waitFor([] { return g_MainFrm && !g_MainFrm->IsSwitching(); });
}

CPFormBase* AttributesHarness::open(int id)
{
    if (!settle() || !frame().SwitchToView(id, CPPageMgr::SwitchEffect(2), false) || !settle())
        return nullptr;
    // Settling shows only that a switch ended, not where, so the page id is checked before the
    // page is handed out.
    return currentId() == id ? frame().GetCurrentView() : nullptr;
}

bool AttributesHarness::back()
{
    return settle();
}

bool AttributesHarness::hasSqlite3()
{
    return !QStandardPaths::findExecutable(QStringLiteral("sqlite3")).isEmpty();
}

QStringList AttributesHarness::sqlite(const QString& sql)
{
    QProcess tool;
    tool.start(QStringLiteral("sqlite3"), {project().GetDbFullPath(), sql});
    tool.waitForFinished(-1);
    return QString::fromUtf8(tool.readAllStandardOutput())
        .split(QLatin1Char('\n'), Qt::SkipEmptyParts);
}

Receiver::Receiver(AttributesHarness& h) : m_gps(*h.harness().document().GetGpsMain())
{
    m_gps.Reader().SetPacing(CGpsAnaThread::Pacing{0, 0, 0});
    QObject::connect(&m_gps, &CGPSMan::GPSUpdated, &m_gps, [this](const CPGpsInfo& fix) {
        // Mode 1 means no fix, which keeps the closing epoch from feed() out of the list.
        if (fix.nFixMode != 1)
            published.append(fix);
    });
}

void Receiver::feed(const QList<WalkFix>& fixes)
{
    QList<WalkFix> stream = fixes;
    WalkFix closing = fixes.isEmpty() ? WalkFix() : fixes.last();
    closing.quality = 0;
    closing.fixMode = 1;
    stream.append(closing);
    const QByteArray bytes = nmeaWalk(stream, m_clock);
    // The closing epoch takes a second too: four fixes move the clock on by five, so the next feed
    // starts later than this one ended.
    m_clock = m_clock.addSecs(stream.size());
    m_gps.Reader().FeedBytes(bytes.constData(), int(bytes.size()));
}

BoxCloser::BoxCloser()
{
    m_timer.setInterval(20);
    connect(&m_timer, &QTimer::timeout, this, &BoxCloser::poll);
    m_timer.start();
}

void BoxCloser::poll()
{
    if (!g_MainFrm)
        return;
    for (CPMsgDialog* box : g_MainFrm->findChildren<CPMsgDialog*>()) {
        if (box->isVisible()) {
            seen = box->Text();
            // Stopped before closing, so events handled while the box closes cannot trigger a
            // second poll.
            m_timer.stop();
            box->OnCloseButton();
            return;
        }
    }
}

void fillMenu(AttributeMenu& menu, const char* root, std::initializer_list<const char*> items)
{
    menu.SetRoot(root, 0);
    // Points at the link to fill next: the root's child slot, then the sibling slot of the item
    // just added. Items keep their order.
    TreeNode** next = &menu.GetRoot()->m_firstChild;
    for (const char* item : items) {
        *next = new TreeNode(item);
        next = &(*next)->m_nextSibling;
    }
    menu.RenumberAll();
}

int rowOfTitle(const QTableWidget& table, const QString& title, int titleColumn)
{
    for (int row = 0; row < table.rowCount(); ++row) {
        const QTableWidgetItem* item = table.item(row, titleColumn);
        if (item && item->text() == title)
            return row;
    }
    return -1;
}

} // namespace sondrix::test
