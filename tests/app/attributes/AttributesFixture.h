#pragma once

#include "featurelib/AttributeMenu.h"
#include "framework/core/CPDocument.h"
#include "framework/core/CPMainFrame.h"
#include "framework/mapview/record/CPGisRecordCtrl.h"
#include "gnss/CGPSMan.h"
#include "projectdb/CPProject.h"
#include "tests/support/LiveWalk.h"
#include "tests/support/NmeaWalk.h"
#include "tests/support/PageHarness.h"

#include <QSize>
#include <QStringList>
#include <QTimer>

#include <functional>
#include <initializer_list>
#include <memory>

class QTableWidget;

namespace sondrix::test {

// The harness with the real attribute and menu value pages, started on the home page over the
// "Default Project" the record controller opens.
class AttributesHarness
{
public:
    // beforeStart registers pages the frame creates at start (103, say).
    explicit AttributesHarness(QSize screen = QSize(480, 640),
                               const std::function<void(PageHarness&)>& beforeStart = nullptr);
    ~AttributesHarness();

    PageHarness& harness() { return *m_harness; }
    CPMainFrame& frame() { return m_harness->frame(); }
    CPProject& project() { return *m_harness->document().GetRecordCtrl()->GetCurrentProject(); }
    CPGisRecordCtrl& ctrl() { return *m_harness->document().GetRecordCtrl(); }

    // Switches to the page and waits for the switch to end; the page, or null.
    CPFormBase* open(int id);
    bool back();
    int currentId() { return frame().GetTypeFromPage(frame().GetCurrentView()); }
    static bool settle();

    // Output lines of sqlite3 on the current project's database; empty when sqlite3 is absent.
    QStringList sqlite(const QString& sql);
    static bool hasSqlite3();

private:
    std::unique_ptr<PageHarness> m_harness;
};

// The receiver as an NMEA stream parsed on the GUI thread, one epoch at a time.
class Receiver
{
public:
    explicit Receiver(AttributesHarness& h);
    // Feeds the epochs and an empty one that closes the last.
    void feed(const QList<WalkFix>& fixes);

    // The fixes (mode 2 or 3) published so far.
    QList<CPGpsInfo> published;

private:
    CGPSMan& m_gps;
    // Dated as a live receiver reports: the week-rollover rule moves earlier days on.
    QDateTime m_clock = liveWalkStart(QTime(8, 0));
};

// Closes the next message box that shows (pressing none of its buttons) and keeps its text.
class BoxCloser : public QObject
{
public:
    BoxCloser();
    QString seen;

private:
    void poll();
    QTimer m_timer;
};

// A menu template whose root holds the given first-level items.
void fillMenu(AttributeMenu& menu, const char* root, std::initializer_list<const char*> items);

// The row whose title column reads title; -1 when none.
int rowOfTitle(const QTableWidget& table, const QString& title, int titleColumn = 0);

} // namespace sondrix::test
