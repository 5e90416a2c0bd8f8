/*
 * Builds the surroundings the data page tests run in: a harness with real and test pages, a fixed
 * clock, English texts and a current project. SetUp clears the static list words before the
 * harness starts, then adds the box answerer and the project; TearDown takes the answerer away
 * before the frame it watches. The add helpers store objects through the project, while projectSql
 * reads the database from outside the program, so a test can compare what a page shows with what
 * was stored. Message boxes are answered from a timer while the test is still waiting inside a
 * page call.
 */
#include "tests/app/data/DataPagesFixture.h"

#include "app/collect/PageHandOver.h"
#include "app/shell/PageRegistry.h"
#include "common/Globe.h"
#include "framework/core/CPDocument.h"
#include "framework/core/CPMainFrame.h"
#include "framework/mapview/record/CPGisRecordCtrl.h"
#include "framework/widgets/CPMsgDialog.h"
#include "projectdb/CPGpsLine.h"
#include "projectdb/CPGpsPoint.h"
#include "projectdb/CPGpsPolygon.h"
#include "projectdb/CPLayOut.h"
#include "projectdb/CPProject.h"

#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QSqlDatabase>
#include <QSqlQuery>

namespace sondrix::test {

namespace {

// A row without a factory counts as not found. The failure is only recorded, so the caller goes on
// with an empty factory.
CPPageMgr::PageFactory registeredFactoryOf(int id)
{
    int count = 0;
    const PageRegistry::Row* rows = PageRegistry::rows(count);
    for (int i = 0; i < count; ++i) {
        if (rows[i].id == id && rows[i].factory)
            return rows[i].factory;
    }
    ADD_FAILURE() << "no page " << id << " in the registry";
    return {};
}

// The list holds pointers, so each vertex needs an allocation of its own.
void appendVertex(PosList& list, double lat, double lon)
{
    PositionInfo* position = PositionInfo::AllocPosInfo();
    position->dLat = lat;
    position->dLon = lon;
    list.push_back(position);
}

} // namespace

const QString BoxAnswerer::kCloseBox = QStringLiteral("<close>");

// The timer fires inside the event loop that runs while a box is up, which lets a box be answered
// although the test's own call has not returned yet.
BoxAnswerer::BoxAnswerer(CPMainFrame& frame) : m_frame(frame)
{
    connect(&m_timer, &QTimer::timeout, this, &BoxAnswerer::poll);
    m_timer.start(5);
}

// Handles at most one box per tick: each path that deals with a box returns, and the next tick
// searches the frame's children afresh. Boxes that are hidden or no longer running are passed
// over, so an answered box does not use up a second answer.
void BoxAnswerer::poll()
{
    for (CPMsgDialog* box : m_frame.findChildren<CPMsgDialog*>()) {
        if (!box->isVisible() || !box->isRunning())
            continue;
        boxes.append(box->Text());
        // With no answer queued the string stays empty, and an empty answer matches the first
        // button in the loop below.
        const QString answer = answers.isEmpty() ? QString() : answers.takeFirst();
        if (answer == kCloseBox) {
            box->OnCloseButton();
            return;
        }
        for (QPushButton* button : box->Buttons()) {
            if (answer.isEmpty() || button->text() == answer) {
                // A finger: the window finds what lies under the button's middle.
                PageHarness::tap(button);
                // A box still running after the tap means the tap did not reach its button. It is
                // closed after the failure is recorded, or the test would stay stuck in it.
                if (box->isRunning()) {
                    ADD_FAILURE() << "a tap on " << button->text().toStdString()
                                  << " left the box up: " << box->Text().toStdString();
                    box->OnCloseButton();
                }
                return;
            }
        }
        // No button carries the queued text. The box is closed here too, so that the test can end
        // with the failure.
        ADD_FAILURE() << "no button " << answer.toStdString() << " on "
                      << box->Text().toStdString();
        box->OnCloseButton();
        return;
    }
}

// The screen size is the suite's parameter. A derived fixture can override this to change other
// options, as SetUp asks for them when it makes the harness.
HarnessOptions DataPagesTest::options()
{
    HarnessOptions chosen;
    chosen.screen = GetParam();
    return chosen;
}

void DataPagesTest::SetUp()
{
    // These words are static and outlive a test, so a selection or a deleted mark from the test
    // before would otherwise reach the first page opened here.
    CPDataListWords::m_iListMode = CPDataListWords::ProjectObjects;
    CPDataListWords::m_iSelDataId = 0;
    CPDataListWords::m_strSelDataName.clear();
    CPDataListWords::m_bDataDeleted = false;
    CPDataListWords::m_bDataRenamed = false;
    CPDataListWords::m_iLibId = 0;
    m_harness = std::make_unique<PageHarness>(options());
    for (int id : {189, 190, 191, 192, 249})
        m_harness->registerPage(id, registeredFactoryOf(id));
    for (int id : {140, 241, 255})
        m_harness->registerTestPage(id);
    // 2013-05-21 10:00 UTC.
    m_harness->setClock(1369130400000);
    m_harness->setTimeZone("UTC");
    m_harness->start(101);
    waitIdle();
    // Tests compare button, menu and message texts literally, and the answerer finds its button by
    // text, so the language must be English.
    m_harness->document().setLanguageType(LanguageEnglish);
    // Made before the project, so that a box raised while the project is created would be answered
    // as well.
    m_user = std::make_unique<BoxAnswerer>(frame());
    m_project = ctrl().CreateProject(QStringLiteral("Survey"), QString(), {}, false);
    ASSERT_NE(m_project, nullptr);
}

void DataPagesTest::TearDown()
{
    // The answerer keeps a reference to the frame and polls it, so it must go before the harness
    // that provides the frame.
    m_user.reset();
    m_harness.reset();
    CPDataListWords::m_iListMode = CPDataListWords::ProjectObjects;
}

CPGisRecordCtrl& DataPagesTest::ctrl()
{
    return *harness().document().GetRecordCtrl();
}

QString DataPagesTest::projectDb() const
{
    return m_project->GetDbFullPath();
}

QString DataPagesTest::layOutDb() const
{
    return m_harness->document().GetLayOutDbMgr().GetDbFullPath();
}

// The result of the wait is dropped, so returning from here does not prove that the frame is idle.
// A test that depends on a certain page checks it with waitForPage or currentPageId.
void DataPagesTest::waitIdle()
{
    // The frame hides its "Reading Data" label a moment after a reload.
    PageHarness::waitFor([this] {
        return !frame().IsSwitching() &&
               (!frame().LaterLabel() || !frame().LaterLabel()->isVisible());
    });
}

bool DataPagesTest::waitForPage(int id)
{
    return PageHarness::waitFor([this, id] {
        return !frame().IsSwitching() && frame().getPageMgr().GetCurrentPageType() == id;
    });
}

// Returns the page that belongs to the id, even when another page has ended up on the screen, for
// example because the opened one sent the user back.
CPFormBase* DataPagesTest::open(int id)
{
    frame().SwitchToView(id, CPPageMgr::NoEffect, false);
    waitIdle();
    return frame().getPageMgr().GetPageFromType(id);
}

void DataPagesTest::setListMode(int mode)
{
    CPDataListWords::m_iListMode = mode;
}

int DataPagesTest::currentPageId()
{
    waitIdle();
    return frame().getPageMgr().GetCurrentPageType();
}

// The id is read from the point after the insert. A failed insert is recorded as a failure, but
// the id is still returned.
int DataPagesTest::addPoint(const QString& name, int symbol, double lat, double lon)
{
    CPGpsPoint point;
    point.m_name = name;
    point.m_projectId = m_project->GetID();
    point.m_libId = 1;
    point.m_featureTypeId = ctrl().GetDefaultPointFeatureID();
    point.m_style = symbol;
    point.m_pos.dLat = lat;
    point.m_pos.dLon = lon;
    EXPECT_TRUE(m_project->InsertPoint(point, true)) << name.toStdString();
    return point.m_id;
}

int DataPagesTest::addLine(const QString& name, const QColor& pen, int vertices)
{
    CPGpsLine line;
    line.m_name = name;
    line.m_projectId = m_project->GetID();
    line.m_libId = 1;
    line.m_featureTypeId = ctrl().GetDefaultLineFeatureID();
    line.m_color = Globe::QColorToRGB(pen);
    line.m_lineStyle = 1;
    line.m_lineWidth = 2;
    // The vertices go north in steps of 0.001 degrees and swing east and back: three of them lie
    // at 30.000/114.000, 30.001/114.001 and 30.002/114.000.
    for (int i = 0; i < vertices; ++i)
        appendVertex(line.m_posList, 30.0 + 0.001 * i, 114.0 + 0.001 * (i % 2));
    EXPECT_TRUE(m_project->InsertLine(line)) << name.toStdString();
    return line.m_id;
}

int DataPagesTest::addArea(const QString& name, const QColor& fill, const QColor& outline)
{
    CPGpsPolygon area;
    area.m_name = name;
    area.m_projectId = m_project->GetID();
    area.m_libId = 1;
    area.m_featureTypeId = ctrl().GetDefaultRegionFeatureID();
    area.m_fillColor = Globe::QColorToRGB(fill);
    area.m_color = Globe::QColorToRGB(outline);
    area.m_lineStyle = 1;
    area.m_lineWidth = 1;
    // Four corners of a square of 0.001 degrees; the first one is not repeated to close the ring.
    appendVertex(area.m_posList, 30.0, 114.0);
    appendVertex(area.m_posList, 30.001, 114.0);
    appendVertex(area.m_posList, 30.001, 114.001);
    appendVertex(area.m_posList, 30.0, 114.001);
    EXPECT_TRUE(m_project->InsertPolygon(area)) << name.toStdString();
    return area.m_id;
}

// Writes the column directly, so texts that the pages themselves would not produce can be stored.
// The check covers only the statement: an id without a row changes nothing and still passes.
void DataPagesTest::setStyles(int id, const QString& styles)
{
    QSqlQuery query(*m_project->GetDabaBase());
    query.prepare(QStringLiteral("update Gis_Data set Styles=? where ID=?"));
    query.addBindValue(styles);
    query.addBindValue(id);
    EXPECT_TRUE(query.exec());
}

QString DataPagesTest::projectSql(const QString& sql)
{
    return sqlite(projectDb(), sql);
}

// Splitting an empty text would give a list with one empty string, so no result is turned into an
// empty list first. A single row with an empty value therefore also counts as none.
QStringList DataPagesTest::projectRows(const QString& sql)
{
    const QString text = projectSql(sql);
    return text.isEmpty() ? QStringList() : text.split(QLatin1Char('\n'));
}

QStringList DataPagesTest::rowTexts(const QListWidget& list)
{
    QStringList texts;
    for (int i = 0; i < list.count(); ++i)
        texts.append(list.item(i)->text());
    return texts;
}

} // namespace sondrix::test
