#pragma once

#include "framework/core/CPDocument.h"
#include "framework/core/CPMainFrame.h"
#include "framework/mapview/record/CPGisRecordCtrl.h"
#include "gnss/CGPSMan.h"
#include "gnss/CPGpsInfo.h"
#include "projectdb/CPProject.h"
#include "tests/support/LiveWalk.h"
#include "tests/support/NmeaWalk.h"
#include "tests/support/PageHarness.h"
#include "tests/support/PositionRecordDecoder.h"

#include <QDateTime>
#include <QList>
#include <QStringList>

#include <functional>
#include <memory>

class CPRecorderPage;
class QAbstractButton;
class QWidget;

namespace sondrix::test {

// The real collection pages (102-105) in the page harness, every page they open a test page, the
// record controller on "Default Project", and fixes fed to Curvale on the GUI thread.
class CollectPages
{
public:
    // pointPage replaces the point page's factory when given; beforeStart runs on the device
    // root before the program starts; homePage replaces the test page 101 when given.
    explicit CollectPages(QSize screen = QSize(240, 320),
                          CPPageMgr::PageFactory pointPage = nullptr,
                          const std::function<void(const QString& root)>& beforeStart = nullptr,
                          CPPageMgr::PageFactory homePage = nullptr);
    ~CollectPages();

    PageHarness& harness() { return *m_harness; }
    CPDocument& doc() { return m_harness->document(); }
    CPGisRecordCtrl& ctrl() { return *doc().GetRecordCtrl(); }
    CPProject& project() { return *ctrl().GetCurrentProject(); }
    CGPSMan& gps() { return *doc().GetGpsMain(); }

    // The page of the id through the page manager.
    template <class Page>
    Page* page(int id)
    {
        return qobject_cast<Page*>(m_harness->frame().getPageMgr().GetPageFromType(id));
    }
    int currentPage();
    void open(int id);

    // Taps as a finger does.
    static void tap(QWidget* widget);
    // Opens the page's popup menu and taps the entry of that index; the entries it showed.
    QStringList tapMenu(CPRecorderPage* page, int index);
    QStringList menuTexts(CPRecorderPage* page);

    // Raw NMEA to Curvale, line by line, until count more fixes of mode 2 or 3 are published;
    // returns the bytes not fed yet.
    QByteArray feedUntil(QByteArray nmea, int count);
    // Fixes as a receiver stream; the count published.
    int feedWalk(const QList<WalkFix>& fixes);
    // Fixes (mode 2 or 3) published since construction.
    QList<CPGpsInfo> published;

    // Output lines of sqlite3 on the current project's database.
    QStringList sqlite(const QString& sql);
    // The decoded geometry records of an object, in row order.
    QList<DecodedPosition> storedGeometry(int dataId);

private:
    std::unique_ptr<PageHarness> m_harness;
    // Dated as a live receiver reports: the week-rollover rule moves earlier days on.
    QDateTime m_clock = liveWalkStart(QTime(8, 0));
};

// Runs a tool; its standard output, empty when it failed.
QByteArray runTool(const QString& program, const QStringList& arguments);
bool hasTool(const QString& program);
// Copies the folders and files below from into to; files already there are kept.
void copyTree(const QString& from, const QString& to);

} // namespace sondrix::test
