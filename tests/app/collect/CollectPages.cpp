/*
 * Drives the collection pages for tests inside a PageHarness, with the real menu and recorder
 * pages behind 102 to 105 and test pages behind the ids around them. Taps and menu choices go in
 * as mouse clicks, and positions go in as NMEA bytes fed to the GPS reader. Fixes come back
 * through the GPSUpdated signal into published, which the feeding methods use for counting. What
 * was saved is read from the project database with the sqlite3 program. The constructor has to
 * finish starting the harness before any of this works.
 */
#include "tests/app/collect/CollectPages.h"

#include "app/collect/CPGisCollection.h"
#include "app/collect/CPLnRecorderFrm.h"
#include "app/collect/CPPgRecorderFrm.h"
#include "app/collect/CPPtRecorderFrm.h"
#include "framework/mapview/record/CPGisRecorder.h"
#include "framework/widgets/CPfrmPopupMenu.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QListWidget>
#include <QProcess>
#include <QPushButton>
#include <QStandardPaths>
#include <QTest>

#include <gtest/gtest.h>

namespace sondrix::test {

// An empty pointPage means the real point page; an empty homePage leaves 101 as the harness has
// it. beforeStart gets the root folder after the pages are registered but before start, the moment
// to place files the program should find.
CollectPages::CollectPages(QSize screen, CPPageMgr::PageFactory pointPage,
                           const std::function<void(const QString& root)>& beforeStart,
                           CPPageMgr::PageFactory homePage)
{
    HarnessOptions options;
    options.screen = screen;
    m_harness = std::make_unique<PageHarness>(options);
    m_harness->registerPage(102, [] { return new CPGisCollection(); });
    if (!pointPage)
        pointPage = [] { return new CPPtRecorderFrm(); };
    m_harness->registerPage(103, pointPage);
    m_harness->registerPage(104, [] { return new CPLnRecorderFrm(); });
    m_harness->registerPage(105, [] { return new CPPgRecorderFrm(); });
    for (int id : {100, 106, 107, 108, 109, 110, 140, 182, 189, 212, 232, 255})
        m_harness->registerTestPage(id);
    if (homePage)
        m_harness->registerPage(101, homePage);
    if (beforeStart)
        beforeStart(m_harness->root().path());
    m_harness->start(101);
    EXPECT_NE(doc().GetRecordCtrl(), nullptr);
    EXPECT_NE(ctrl().GetCurrentProject(), nullptr);
    gps().Reader().SetPacing(CGpsAnaThread::Pacing{0, 0, 0});
    // Keeps fixes of mode 2 or 3 (2D and 3D), so epochs without a fix never count as published.
    QObject::connect(&gps(), &CGPSMan::GPSUpdated, [this](const CPGpsInfo& fix) {
        if (fix.nFixMode == 2 || fix.nFixMode == 3)
            published.append(fix);
    });
}

CollectPages::~CollectPages()
{
    // This static value outlives the object; clearing it keeps an owner set in one test from
    // reaching the next. The harness is then destroyed while published, which its signal handler
    // writes to, still exists.
    CPGisRecorder::threadBelong = ThreadBelongNone;
    m_harness.reset();
}

int CollectPages::currentPage()
{
    CPMainFrame& frame = m_harness->frame();
    return frame.getPageMgr().GetTypeFromPage(frame.GetCurrentView());
}

// Does nothing when the page is already current, so a caller wanting a fresh showing must visit
// another page first.
void CollectPages::open(int id)
{
    if (currentPage() == id)
        return;
    EXPECT_TRUE(m_harness->frame().SwitchToView(id, CPPageMgr::SlideRight, false));
}

void CollectPages::tap(QWidget* widget)
{
    ASSERT_NE(widget, nullptr);
    QTest::mouseClick(widget, Qt::LeftButton, Qt::NoModifier, widget->rect().center());
}

QStringList CollectPages::menuTexts(CPRecorderPage* page)
{
    QStringList texts;
    QListWidget* list = page->popupMenu()->menuList();
    for (int i = 0; i < list->count(); ++i)
        texts << list->item(i)->text();
    return texts;
}

// Opens the menu and clicks the row. An index outside the list, such as -1, just opens the menu
// and reads it. The texts are collected before the click, since the choice may lead to another
// page.
QStringList CollectPages::tapMenu(CPRecorderPage* page, int index)
{
    tap(page->menuButton());
    EXPECT_TRUE(page->popupMenu()->isVisible());
    const QStringList texts = menuTexts(page);
    QListWidget* list = page->popupMenu()->menuList();
    if (index >= 0 && index < list->count()) {
        const QRect row = list->visualItemRect(list->item(index));
        QTest::mouseClick(list->viewport(), Qt::LeftButton, Qt::NoModifier, row.center());
    }
    return texts;
}

// Feeds one line at a time until count more fixes have been published, then returns the bytes not
// yet fed. With 5 published and a count of 3 the goal is 8. An empty result means that the input
// was used up, whether or not the goal was reached.
QByteArray CollectPages::feedUntil(QByteArray nmea, int count)
{
    const int goal = published.size() + count;
    while (published.size() < goal && !nmea.isEmpty()) {
        qsizetype end = nmea.indexOf('\n');
        end = end < 0 ? nmea.size() : end + 1;
        QByteArray line = nmea.left(end);
        nmea.remove(0, end);
        // Gives a bare line feed the carriage return that NMEA lines end with: "A\n" becomes
        // "A\r\n". A last line without a line feed is fed as it stands.
        if (!line.endsWith("\r\n") && line.endsWith('\n'))
            line.insert(line.size() - 1, '\r');
        gps().Reader().FeedBytes(line.constData(), static_cast<int>(line.size()));
    }
    return nmea;
}

int CollectPages::feedWalk(const QList<WalkFix>& fixes)
{
    QList<WalkFix> stream = fixes;
    // Curvale publishes an epoch when the next begins: a closing epoch without a fix.
    WalkFix closing = fixes.isEmpty() ? WalkFix() : fixes.last();
    closing.quality = 0;
    closing.fixMode = 1;
    stream.append(closing);
    const QByteArray bytes = nmeaWalk(stream, m_clock);
    // The clock moves on by one second per epoch, the closing one included: three fixes advance it
    // by four, so a second walk continues later in time.
    m_clock = m_clock.addSecs(stream.size());
    const int before = published.size();
    gps().Reader().FeedBytes(bytes.constData(), static_cast<int>(bytes.size()));
    // Counting right here relies on the fixes being published within the FeedBytes call.
    return published.size() - before;
}

// Gives one entry per output line and drops empty ones, so a row with an empty value disappears.
// An empty list can also mean that the tool failed.
QStringList CollectPages::sqlite(const QString& sql)
{
    const QByteArray out = runTool(QStringLiteral("sqlite3"), {project().GetDbFullPath(), sql});
    return QString::fromUtf8(out).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
}

// Joins the positions of the object's geometry rows in the order of their ids; a row that cannot
// be decoded is left out.
QList<DecodedPosition> CollectPages::storedGeometry(int dataId)
{
    QList<DecodedPosition> positions;
    const QString sql = QStringLiteral("select hex(Geometry) from Geometry where Gis_Data_ID = "
                                       "%1 order by ID;")
                            .arg(dataId);
    for (const QString& line : sqlite(sql)) {
        const auto records = decodePositions(QByteArray::fromHex(line.toLatin1()));
        if (records)
            positions.append(*records);
    }
    return positions;
}

// Waits without a time limit. A program that does not start or ends with a non-zero code gives an
// empty array, the same as one that prints nothing.
QByteArray runTool(const QString& program, const QStringList& arguments)
{
    QProcess tool;
    tool.start(program, arguments);
    if (!tool.waitForFinished(-1) || tool.exitCode() != 0)
        return {};
    return tool.readAllStandardOutput();
}

// Swaps the leading from for to: with "/a" and "/b", "/a/x/y" becomes "/b/x/y". Both paths must
// therefore agree on a closing slash. Files already at the target are kept, and to itself should
// exist, as only subfolders are created.
void copyTree(const QString& from, const QString& to)
{
    QDirIterator it(from, QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        const QString target = to + path.mid(from.size());
        if (it.fileInfo().isDir())
            QDir().mkpath(target);
        else if (!QFile::exists(target))
            QFile::copy(path, target);
    }
}

bool hasTool(const QString& program)
{
    return !QStandardPaths::findExecutable(program).isEmpty();
}

} // namespace sondrix::test
