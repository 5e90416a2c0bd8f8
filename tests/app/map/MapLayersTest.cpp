// The layer table model and the map layers page (260) over the document's layers.

#include "app/shell/CPFrmMapLayer.h"
#include "framework/core/CPDocument.h"
#include "framework/core/CPMainFrame.h"
#include "framework/mapview/CPMapUserDataMgr.h"
#include "framework/mapview/CPMapUserLayer.h"
#include "framework/mapview/record/CPGisRecordCtrl.h"
#include "framework/widgets/CPMapLayerTableModel.h"
#include "tests/support/ChineseChild.h"
#include "tests/support/PageHarness.h"

#include <QAbstractItemModelTester>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QPushButton>
#include <QScreen>
#include <QSignalSpy>
#include <QStyle>
#include <QStyleOptionViewItem>
#include <QTableView>
#include <QTest>

#include <gtest/gtest.h>

namespace MapLayersTest_cpp {

using sondrix::test::HarnessOptions;
using sondrix::test::PageHarness;

namespace {

// Both names get the same text, so a later check on either name tells whether an edit reached the
// row.
CPMapLayer row(const QString& name, bool visible, bool selectable, int id)
{
    CPMapLayer layer;
    layer.name = name;
    layer.showName = name;
    layer.visible = visible;
    layer.selectable = selectable;
    layer.layerId = id;
    return layer;
}

TEST(MapLayerTableModelTest, SwitchesFollowEachOtherAndRedrawBothCells)
{
    CPMapLayerTableModel model;
    // The tester stays attached for the whole test and checks the model's indexes and signals
    // after each change. In Warning mode a breach is logged and does not fail the test.
    QAbstractItemModelTester tester(&model,
                                    QAbstractItemModelTester::FailureReportingMode::Warning);
    // The first row starts with both switches on and the second with both off, so one serves for
    // switching off and the other for switching on.
    model.AddLayer(row(QStringLiteral("Points"), true, true, 1));
    model.AddLayer(row(QStringLiteral("Tracks"), false, false, 2));
    // Made after the rows are in, so the count checked below belongs to the edit alone.
    QSignalSpy changed(&model, &QAbstractItemModel::dataChanged);

    // Column 1 holds the visible switch and column 2 the selectable one. Clearing the first must
    // clear the second too, since a hidden layer may not stay selectable.
    EXPECT_TRUE(model.setData(model.index(0, 1), Qt::Unchecked, Qt::CheckStateRole));
    EXPECT_FALSE(model.GetLayers()[0].visible);
    EXPECT_FALSE(model.GetLayers()[0].selectable);
    EXPECT_EQ(model.data(model.index(0, 2), Qt::CheckStateRole).toInt(), Qt::Unchecked);
    EXPECT_EQ(model.data(model.index(0, 2)).toString(), QStringLiteral("Not Optional"));
    // One signal from column 1 to column 2 covers both cells. If it named just the edited cell, a
    // view would keep the old tick in the other one.
    ASSERT_EQ(changed.count(), 1);
    EXPECT_EQ(changed.at(0).at(0).toModelIndex(), model.index(0, 1));
    EXPECT_EQ(changed.at(0).at(1).toModelIndex(), model.index(0, 2));

    // The link also works the other way: making a hidden layer selectable has to make it visible,
    // so one edit turns both flags from false to true.
    EXPECT_TRUE(model.setData(model.index(1, 2), Qt::Checked, Qt::CheckStateRole));
    EXPECT_TRUE(model.GetLayers()[1].visible);
    EXPECT_TRUE(model.GetLayers()[1].selectable);

    // A true result does not mean that something changed. The text edit of the name column and the
    // edit under a foreign role both return true and leave the row as it was.
    EXPECT_TRUE(model.setData(model.index(1, 0), QStringLiteral("Renamed"), Qt::EditRole));
    EXPECT_EQ(model.GetLayers()[1].showName, QStringLiteral("Tracks"));
    EXPECT_TRUE(model.setData(model.index(1, 1), false, Qt::ToolTipRole));
    EXPECT_TRUE(model.GetLayers()[1].visible);

    // Header text exists for the horizontal display role; a vertical header or another role gets
    // an invalid QVariant.
    EXPECT_EQ(model.headerData(2, Qt::Horizontal).toString(), QStringLiteral("Optional layer"));
    EXPECT_FALSE(model.headerData(0, Qt::Vertical).isValid());
    EXPECT_FALSE(model.headerData(0, Qt::Horizontal, Qt::ToolTipRole).isValid());
    // The name column carries no check box, so a view offers nothing to tick there.
    EXPECT_EQ(model.flags(model.index(0, 0)) & Qt::ItemIsUserCheckable, 0);
    EXPECT_NE(model.flags(model.index(0, 1)) & Qt::ItemIsUserCheckable, 0);

    // The rows keep the manager's order.
    model.SwapLayerByIndex(0, 1);
    // The swap, the removal and the sort are all called on purpose and must leave the table alone:
    // a removal that took effect would leave one row instead of the two counted below.
    model.RemoveLayer(0);
    model.SortLayersByID();
    ASSERT_EQ(model.rowCount(), 2);
    EXPECT_EQ(model.GetLayers()[0].name, QStringLiteral("Points"));
}

TEST(MapLayerTableModelTest, FillsInIndexOrderAndSkipsLayersNoLongerKnown)
{
    CPMapUserDataMgr manager(nullptr);
    manager.AddLayer(7);
    manager.AddLayer(8);
    CPMapLayerTableModel model;
    model.InitFromMapLayerMgr(manager);
    // Compared with the manager's own count rather than with 2, so the test holds whatever other
    // layers the manager has.
    ASSERT_EQ(model.rowCount(), manager.GetLayerCount());
    for (int i = 0; i < manager.GetLayerCount(); ++i)
        EXPECT_EQ(model.GetLayers()[i].name, manager.GetLayerFromIndex(i)->GetName()) << i;

    // The id is taken before the layer goes, which leaves the model with one row more than the
    // manager has layers.
    const int last = model.rowCount() - 1;
    const int goneId = model.GetLayers()[last].layerId;
    // Two rows are edited: the write-back has nowhere to put the last one, and must still carry
    // the first one over.
    model.setData(model.index(last, 1), false, Qt::CheckStateRole);
    model.setData(model.index(0, 1), false, Qt::CheckStateRole);
    manager.RemoveLayerFromID(goneId);
    model.UpdateToMapLayerMgr(manager);
    EXPECT_FALSE(manager.GetLayerFromIndex(0)->IsVisible());

    // A second fill replaces the rows instead of adding to them, so the row of the removed layer
    // disappears.
    model.InitFromMapLayerMgr(manager);
    EXPECT_EQ(model.rowCount(), manager.GetLayerCount());
}

// The map layers page over the harness's document.
class MapLayersPageTest : public testing::Test
{
protected:
    // The order matters. The page is registered before it is asked for, and the default layers
    // exist before the switch to page 260, because the page fills its table when it is about to
    // show; layers made later would be absent until the next fill.
    void SetUp() override
    {
        HarnessOptions options;
        options.screen = QSize(240, 320);
        m_harness = std::make_unique<PageHarness>(options);
        m_harness->registerPage(260, [] { return new CPFrmMapLayer(); });
        m_harness->start(101);
        // The default layers, as the record controller makes them for a project.
        layers().GetDefaultPointLayer();
        layers().GetDefaultLineLayer();
        layers().GetDefaultPolygonLayer();
        ASSERT_TRUE(m_harness->frame().SwitchToView(260, CPPageMgr::NoEffect, false));
        // The cast gives null if page 260 is of another class. A fatal failure in SetUp keeps the
        // test body from running, so the tests can use m_page without checking it.
        m_page = qobject_cast<CPFrmMapLayer*>(m_harness->frame().getPageMgr().GetPageFromType(260));
        ASSERT_NE(m_page, nullptr);
    }

    // This is the manager the page writes to on leaving, so a test can compare a layer's real
    // state with the copy held in the page's rows.
    CPMapUserDataMgr& layers()
    {
        return *m_harness->document().GetRecordCtrl()->GetMapUserDatMgr();
    }
    // Rows are found by layer id, not by position or name. The result is -1 when no row has the
    // id, so callers assert on it before using it as an index.
    int rowOf(int layerId) const
    {
        const QList<CPMapLayer>& rows = m_page->model().GetLayers();
        for (int i = 0; i < rows.size(); ++i) {
            if (rows[i].layerId == layerId)
                return i;
        }
        return -1;
    }
    // The check box of a cell in the view's viewport.
    QRect checkBox(int row, int column) const
    {
        // The style computes the box from an option filled much as a delegate would fill it: the
        // cell's rectangle, the check and text features, and the text. Taps and screen grabs both
        // use the result, so it must match what the view draws.
        QTableView* view = m_page->layerView();
        QStyleOptionViewItem option;
        option.initFrom(view->viewport());
        option.rect = view->visualRect(view->model()->index(row, column));
        option.features =
            QStyleOptionViewItem::HasCheckIndicator | QStyleOptionViewItem::HasDisplay;
        option.text = view->model()->index(row, column).data().toString();
        return view->style()->subElementRect(QStyle::SE_ItemViewItemCheckIndicator, &option, view);
    }
    // What the screen shows of a viewport rectangle, without repainting anything.
    QImage onScreen(const QRect& inViewport) const
    {
        // The screen is read instead of calling QWidget::grab, which would render the cells anew
        // and so hide a cell that the view failed to redraw. The rectangle is first moved from
        // viewport to window coordinates, which grabWindow expects. One fixed format is needed
        // because QImage equality compares formats too.
        QWidget* viewport = m_page->layerView()->viewport();
        const QPoint topLeft = viewport->mapTo(viewport->window(), inViewport.topLeft());
        QScreen* screen = QGuiApplication::primaryScreen();
        return screen
            ->grabWindow(viewport->window()->winId(), topLeft.x(), topLeft.y(), inViewport.width(),
                         inViewport.height())
            .toImage()
            .convertToFormat(QImage::Format_RGB32);
    }

    std::unique_ptr<PageHarness> m_harness;
    // Borrowed from the harness's page manager; not to be used once m_harness is gone.
    CPFrmMapLayer* m_page = nullptr;
};

TEST_F(MapLayersPageTest, UntickingVisibilityRedrawsOptionalAndWritesBackOnLeaving)
{
    CPMapUserLayer* points = layers().GetDefaultPointLayer();
    ASSERT_TRUE(points->IsVisible());
    ASSERT_TRUE(points->IsSelectable());
    const int r = rowOf(points->GetUserLayer()->GetID());
    ASSERT_GE(r, 0);
    EXPECT_FALSE(m_page->upButton()->isVisible());
    EXPECT_FALSE(m_page->downButton()->isVisible());

    // Lets the first paint reach the screen, so that the image taken before the tap really holds
    // the ticked box.
    QTest::qWait(20);
    const QImage optionalBefore = onScreen(checkBox(r, 2));
    // The kinetic scroller hands the tap on as a posted click.
    QTest::mouseClick(m_page->layerView()->viewport(), Qt::LeftButton, {}, checkBox(r, 1).center());
    ASSERT_TRUE(PageHarness::waitFor([&] { return !m_page->model().GetLayers()[r].visible; }));
    EXPECT_FALSE(m_page->model().GetLayers()[r].selectable);
    // The model changes before the view paints. Without this pause the grab could still catch the
    // old picture.
    QTest::qWait(50);
    const QImage optionalAfter = onScreen(checkBox(r, 2));
    const QImage visibleAfter = onScreen(checkBox(r, 1));
    m_harness->savePng(optionalBefore, QStringLiteral("layers-optional-before"));
    m_harness->savePng(optionalAfter, QStringLiteral("layers-optional-after"));
    // The first comparison finds a tick left standing in column 2. The second uses the box of
    // column 1, which was itself just unticked, as the pattern of an empty box.
    EXPECT_NE(optionalAfter, optionalBefore) << "the Optional box still shows its tick";
    EXPECT_EQ(optionalAfter, visibleAfter) << "both boxes are drawn unticked";

    // The layer changes only when the page is left.
    EXPECT_TRUE(points->IsVisible());
    EXPECT_TRUE(points->IsSelectable());
    // Leaving writes the rows back within the click, so the layer is checked at once, without
    // waiting.
    QTest::mouseClick(m_page->backButton(), Qt::LeftButton);
    EXPECT_FALSE(points->IsVisible());
    EXPECT_FALSE(points->IsSelectable());
}

TEST_F(MapLayersPageTest, TickingOptionalShowsAHiddenLayer)
{
    CPMapUserLayer* lines = layers().GetDefaultLineLayer();
    // The layer is changed behind the page's back. The rows are copies, so they would keep showing
    // it as visible until the page fills again.
    lines->SetVisible(false);
    lines->SetSelectable(false);
    // Fill again with the layer hidden.
    m_page->slotBeforeShow();
    const int r = rowOf(lines->GetUserLayer()->GetID());
    ASSERT_GE(r, 0);
    QTest::mouseClick(m_page->layerView()->viewport(), Qt::LeftButton, {}, checkBox(r, 2).center());
    ASSERT_TRUE(PageHarness::waitFor([&] { return m_page->model().GetLayers()[r].visible; }));
    EXPECT_TRUE(m_page->model().GetLayers()[r].selectable);
    // Both flags are set in the row by now, yet the layer itself stays hidden until the back
    // button is pressed.
    EXPECT_FALSE(lines->IsVisible());
    // Tapping a name makes its row current; even then the buttons for moving a row must stay
    // hidden.
    QTest::mouseClick(
        m_page->layerView()->viewport(), Qt::LeftButton, {},
        m_page->layerView()->visualRect(m_page->layerView()->model()->index(r, 0)).center());
    QTest::qWait(20);
    EXPECT_FALSE(m_page->upButton()->isVisible());
    EXPECT_FALSE(m_page->downButton()->isVisible());
    QTest::mouseClick(m_page->backButton(), Qt::LeftButton);
    EXPECT_TRUE(lines->IsVisible());
    EXPECT_TRUE(lines->IsSelectable());
    // The view has no model after leaving, so everything that goes through view->model() has to
    // happen before the back button.
    EXPECT_EQ(m_page->layerView()->model(), nullptr) << "the next show fills afresh";
}

TEST_F(MapLayersPageTest, ATapOnTheWordsOfACheckCellSwitchesItAsTheBoxDoes)
{
    CPMapUserLayer* areas = layers().GetDefaultPolygonLayer();
    ASSERT_TRUE(areas->IsVisible());
    const int r = rowOf(areas->GetUserLayer()->GetID());
    ASSERT_GE(r, 0);
    QTableView* view = m_page->layerView();
    const QRect cell = view->visualRect(view->model()->index(r, 1));
    const QRect box = checkBox(r, 1);
    // On "Visible", right of the box.
    const QPoint words(std::max(box.right() + 12, cell.center().x()), cell.center().y());
    // The point lies 12 pixels right of the box, or at the cell's centre if that is farther right.
    // These two checks prove that it hits the cell and misses the box; otherwise the test would
    // only repeat a tap on the box.
    ASSERT_TRUE(cell.contains(words));
    ASSERT_FALSE(box.contains(words));

    QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, words);
    ASSERT_TRUE(PageHarness::waitFor([&] { return !m_page->model().GetLayers()[r].visible; }));
    // The cell's words change with the flag, from "Visible" to "Not Visible".
    EXPECT_EQ(view->model()->index(r, 1).data().toString(), QStringLiteral("Not Visible"));
    QTest::qWait(400); // two taps, not a double tap
    QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, words);
    ASSERT_TRUE(PageHarness::waitFor([&] { return m_page->model().GetLayers()[r].visible; }));

    // A tap on the layer's name switches nothing.
    QTest::qWait(400);
    QTest::mouseClick(view->viewport(), Qt::LeftButton, {},
                      view->visualRect(view->model()->index(r, 0)).center());
    QTest::qWait(50);
    EXPECT_TRUE(m_page->model().GetLayers()[r].visible);
    // Hiding and showing are not mirror images: visible goes true, false, true, while selectable
    // goes true, false and stays false.
    EXPECT_FALSE(m_page->model().GetLayers()[r].selectable) << "hiding the layer cleared it";
}

// In a Chinese session the page names the default layers in Chinese, each within its cell.
TEST_F(MapLayersPageTest, DefaultLayersAreNamedInChinese)
{
    // The string repeats this test's suite and name and has to change with them. Where the call
    // returns true, the checks below are left out of this run.
    if (sondrix::test::ranInChineseChild("MapLayersPageTest.DefaultLayersAreNamedInChinese"))
        return;
    // SetUp made three of the five layers. The other two are added here, and the page must fill
    // again to get rows for them.
    layers().GetDefaultTrackLayer();
    layers().GetDefaultWayPointLayer();
    m_page->slotBeforeShow();
    const struct
    {
        int id;
        const char* name;
    } rows[] = {{0x2000001, "默认点图层"},
                {0x2000002, "默认线图层"},
                {0x2000003, "默认面图层"},
                {0x2000004, "航迹图层"},
                {0x2000007, "航点图层"}};
    QTableView* view = m_page->layerView();
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        // Looked up by id, so the order of the rows plays no part in this check.
        const int r = rowOf(row.id);
        ASSERT_GE(r, 0);
        const QModelIndex cell = view->model()->index(r, 0);
        EXPECT_EQ(cell.data().toString(), QString::fromUtf8(row.name));
        // Measured in the view's own font against the cell's full width on the 240-pixel screen,
        // where the columns are narrowest.
        EXPECT_LE(QFontMetrics(view->font()).horizontalAdvance(cell.data().toString()),
                  view->visualRect(cell).width());
    }
    m_harness->savePng(m_harness->grab(), QStringLiteral("layers-zh-240"));
}

} // namespace

} // namespace MapLayersTest_cpp
