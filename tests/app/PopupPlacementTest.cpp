// Every page's popup menu, opened by the page's menu button, lies over the page just below the
// title bar, wherever the program's window stands on the screen and at both screen sizes.

#include "app/collect/CPFrmPhotoShow.h"
#include "app/collect/CPRecorderPage.h"
#include "app/collect/CPfrmProperty.h"
#include "app/collect/PageHandOver.h"
#include "app/coords/CPfrmAdjustPtRlt.h"
#include "app/libedit/libInfoFrm.h"
#include "app/libedit/modifyFeatureFrm.h"
#include "app/libedit/modifyMenuPropertyFrm.h"
#include "app/projects/CPCurProSetFrm.h"
#include "app/projects/CPDataListFrm.h"
#include "app/projects/CPPointDataFrm.h"
#include "app/projects/CPProjectListFrm.h"
#include "app/projects/CPShapeDataFrm.h"
#include "app/shell/PageRegistry.h"
#include "app/tools/CPTrackDataFrm.h"
#include "app/tools/CPfrmCompass.h"
#include "app/tools/frmAltimeter.h"
#include "framework/core/CPDocument.h"
#include "framework/core/CPMainFrame.h"
#include "framework/mapview/record/CPGisRecordCtrl.h"
#include "framework/widgets/CPMsgDialog.h"
#include "framework/widgets/CPfrmPopupMenu.h"
#include "projectdb/CPGpsLine.h"
#include "projectdb/CPGpsPoint.h"
#include "projectdb/CPGpsPolygon.h"
#include "projectdb/CPProject.h"
#include "projectdb/KZX2_Global.h"
#include "tests/support/PageHarness.h"

#include <QPushButton>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <tuple>

namespace PopupPlacementTest_cpp {

using sondrix::test::HarnessOptions;
using sondrix::test::PageHarness;

namespace {

using MenuButtonOf = QPushButton* (*)(CPFormBase*);

// Hides the page class behind one function type, so that a single table can hold buttons of
// unrelated classes. A page of another class gives null, which the test reports instead of calling
// menuButton() on the wrong type.
template <class Page>
QPushButton* menuButtonOf(CPFormBase* page)
{
    auto* typed = qobject_cast<Page*>(page);
    return typed ? typed->menuButton() : nullptr;
}

// The id links three things: the registry row that supplies the factory, the page to switch to,
// and, for the data pages, the stored object to select.
struct PopupPage
{
    int id;
    const char* name;
    MenuButtonOf menuButton;
};

// A class may serve several ids: the three recording pages are checked through CPRecorderPage, and
// line and area data through CPShapeDataFrm. A new page with a popup menu needs a row here to be
// covered.
const PopupPage kPages[] = {
    {103, "point recording", &menuButtonOf<CPRecorderPage>},
    {104, "line recording", &menuButtonOf<CPRecorderPage>},
    {105, "area recording", &menuButtonOf<CPRecorderPage>},
    {140, "photos", &menuButtonOf<CPFrmPhotoShow>},
    {186, "current project", &menuButtonOf<CPCurProSetFrm>},
    {187, "project list", &menuButtonOf<CPProjectListFrm>},
    {189, "data list", &menuButtonOf<CPDataListFrm>},
    {190, "point data", &menuButtonOf<CPPointDataFrm>},
    {191, "line data", &menuButtonOf<CPShapeDataFrm>},
    {192, "area data", &menuButtonOf<CPShapeDataFrm>},
    {195, "library information", &menuButtonOf<libInfoFrm>},
    {197, "feature", &menuButtonOf<modifyFeatureFrm>},
    {200, "menu values", &menuButtonOf<modifyMenuPropertyFrm>},
    {217, "track data", &menuButtonOf<CPTrackDataFrm>},
    {241, "compass", &menuButtonOf<CPfrmCompass>},
    {243, "altimeter", &menuButtonOf<frmAltimeter>},
    {245, "calibration result", &menuButtonOf<CPfrmAdjustPtRlt>},
    {255, "attributes", &menuButtonOf<CPfrmProperty>},
};

// Takes the first row that has both the id and a factory. A missing one is recorded as a failure
// with its id, and the empty factory lets the remaining pages still be registered.
CPPageMgr::PageFactory programPage(int id)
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

// The position comes from AllocPosInfo() and is handed to the caller; storeObjects() puts it in a
// list that it later passes to ClearPosLst().
PositionInfo* positionAt(double lon, double lat)
{
    PositionInfo* position = PositionInfo::AllocPosInfo();
    position->dLon = lon;
    position->dLat = lat;
    return position;
}

// One stored point, line and area, so that the data pages have an object to show; their ids.
std::map<int, int> storeObjects(CPGisRecordCtrl& ctrl)
{
    // Without a project the map stays empty, and the caller's check for three entries stops the
    // test.
    CPProject* project = ctrl.CreateProject(QStringLiteral("Survey"), QString(), {}, false);
    if (!project)
        return {};
    CPGpsPoint point;
    point.m_name = QStringLiteral("Well");
    point.m_featureTypeId = ctrl.GetDefaultPointFeatureID();
    point.m_pos.dLon = 114.0;
    point.m_pos.dLat = 30.0;
    CPGpsLine line;
    line.m_name = QStringLiteral("Road");
    line.m_featureTypeId = ctrl.GetDefaultLineFeatureID();
    line.m_posList = {positionAt(114.0, 30.0), positionAt(114.01, 30.0)};
    CPGpsPolygon area;
    area.m_name = QStringLiteral("Pond");
    area.m_featureTypeId = ctrl.GetDefaultRegionFeatureID();
    area.m_posList = {positionAt(114.0, 30.0), positionAt(114.01, 30.0), positionAt(114.01, 30.01)};
    EXPECT_TRUE(project->InsertPoint(point, true));
    EXPECT_TRUE(project->InsertLine(line));
    EXPECT_TRUE(project->InsertPolygon(area));
    // The lists are cleared only after the inserts have read them. The returned map is keyed by
    // page id, so page 191 finds the line's id.
    KZX2_Global::ClearPosLst(line.m_posList);
    KZX2_Global::ClearPosLst(area.m_posList);
    return {{190, point.m_id}, {191, line.m_id}, {192, area.m_id}};
}

// The search covers all descendants, and a page may own popups that are not open, so visibility
// decides. Null means that the click opened none.
CPfrmPopupMenu* shownPopup(CPFormBase* page)
{
    for (CPfrmPopupMenu* popup : page->findChildren<CPfrmPopupMenu*>()) {
        if (popup->isVisible())
            return popup;
    }
    return nullptr;
}

// Page and popup may have different parents, so their own coordinates cannot be compared; screen
// coordinates can.
QRect globalRect(const QWidget* widget)
{
    return QRect(widget->mapToGlobal(QPoint(0, 0)), widget->size());
}

// Formats a rectangle for failure messages as size and position: 100 by 80 at (300, 230) reads
// "100x80+300+230".
std::string text(const QRect& rect)
{
    return QStringLiteral("%1x%2+%3+%4")
        .arg(rect.width())
        .arg(rect.height())
        .arg(rect.x())
        .arg(rect.y())
        .toStdString();
}

// Closes every message box a page opens, keeping its text.
class BoxCloser
{
public:
    // Polls every 5 ms whenever an event loop runs, including one nested inside a message box,
    // where the test's own code would be held up. The frame is captured by reference and must
    // outlive this object.
    explicit BoxCloser(CPMainFrame& frame)
    {
        QObject::connect(&m_timer, &QTimer::timeout, [this, &frame] {
            for (CPMsgDialog* box : frame.findChildren<CPMsgDialog*>()) {
                if (box->isVisible() && box->isRunning()) {
                    texts.append(box->Text());
                    box->OnCloseButton();
                }
            }
        });
        m_timer.start(5);
    }

    // Declared before the timer and so destroyed after it: the timer's handler, which appends
    // here, is gone first.
    QStringList texts;

private:
    QTimer m_timer;
};

// The parameter is the screen size and the position the frame is moved to.
class PopupPlacementTest : public testing::TestWithParam<std::tuple<QSize, QPoint>>
{};

TEST_P(PopupPlacementTest, EveryPagesPopupLiesOverThePageBelowTheTitleBar)
{
    const auto [screen, origin] = GetParam();
    HarnessOptions options;
    options.screen = screen;
    PageHarness h(options);
    // The factories are registered before the start, so every id in the table can be switched to
    // later.
    for (const PopupPage& page : kPages)
        h.registerPage(page.id, programPage(page.id));
    h.start(101);
    h.document().setLanguageType(LanguageEnglish);
    h.frame().move(origin);
    ASSERT_TRUE(PageHarness::waitFor([&h] { return !h.frame().IsSwitching(); }));
    const std::map<int, int> objects = storeObjects(*h.document().GetRecordCtrl());
    ASSERT_EQ(objects.size(), 3u);
    // Taken after the move, as it is a screen coordinate: with the frame's content starting at y
    // 200 and a title bar of 30 pixels, it is 230.
    const int titleBottom = h.frame().mapToGlobal(QPoint(0, h.frame().GetTitlebarHeight())).y();
    BoxCloser boxes(h.frame());

    for (const PopupPage& row : kPages) {
        SCOPED_TRACE(row.name);
        // The pages' selections are static and shared, so they are set again before each switch.
        // Page 191 gets the stored line's id; a page without a stored object, such as 103, gets 0.
        CPDataListWords::m_iListMode = CPDataListWords::ProjectObjects;
        const auto object = objects.find(row.id);
        CPDataListWords::m_iSelDataId = object == objects.end() ? 0 : object->second;
        CPTrackDataWords::g_selTrackNo = 0;
        CPTrackDataWords::g_selTrackName = QStringLiteral("Temp Track");
        h.frame().SwitchToView(row.id, CPPageMgr::NoEffect, false);
        ASSERT_TRUE(PageHarness::waitFor([&h] { return !h.frame().IsSwitching(); }));
        CPFormBase* page = h.frame().GetCurrentView();
        // Checked before the button is fetched, since a page may not have stayed open; the
        // collected box texts then help to tell why.
        ASSERT_EQ(h.frame().getPageMgr().GetCurrentPageType(), row.id)
            << boxes.texts.join(QLatin1Char('|')).toStdString();
        QPushButton* menuButton = row.menuButton(page);
        ASSERT_NE(menuButton, nullptr);
        // The click is delivered synchronously, so the popup is looked for right away, without a
        // wait.
        QTest::mouseClick(menuButton, Qt::LeftButton);
        CPfrmPopupMenu* popup = shownPopup(page);
        ASSERT_NE(popup, nullptr);
        const QRect popupRect = globalRect(popup);
        const QRect pageRect = globalRect(page);
        // Equal corners alone would let a popup that is too large pass, so containment is checked
        // too. The title bar check is separate because a page placed too high would satisfy both.
        EXPECT_EQ(popupRect.topLeft(), pageRect.topLeft()) << "at the page's corner";
        EXPECT_TRUE(pageRect.contains(popupRect))
            << "popup " << text(popupRect) << " page " << text(pageRect);
        EXPECT_GE(popupRect.top(), titleBottom) << "the title bar stays visible";
        // Hiding the popup and going back to page 101 gives each row the same starting point.
        popup->hide();
        h.frame().SwitchToView(101, CPPageMgr::NoEffect, false);
        ASSERT_TRUE(PageHarness::waitFor([&h] { return !h.frame().IsSwitching(); }));
    }
    // These statics outlive the test case, so the selections are reset for whatever runs next in
    // the process.
    CPDataListWords::m_iSelDataId = 0;
    CPTrackDataWords::g_selTrackName.clear();
}

// Builds names such as "Screen240At300_200". GoogleTest accepts only letters, digits and
// underscores here, so a negative origin would need another form.
std::string caseName(const testing::TestParamInfo<std::tuple<QSize, QPoint>>& info)
{
    const QSize screen = std::get<0>(info.param);
    const QPoint origin = std::get<1>(info.param);
    return "Screen" + std::to_string(screen.width()) + "At" + std::to_string(origin.x()) + "_" +
           std::to_string(origin.y());
}

// Two sizes combined with two origins give four cases; the origin away from (0, 0) exposes a popup
// placed in page coordinates instead of screen coordinates.
INSTANTIATE_TEST_SUITE_P(Frames, PopupPlacementTest,
                         testing::Combine(testing::Values(QSize(240, 320), QSize(480, 640)),
                                          testing::Values(QPoint(0, 0), QPoint(300, 200))),
                         caseName);

} // namespace

} // namespace PopupPlacementTest_cpp
