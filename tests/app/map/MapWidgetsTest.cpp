// The map's tool bar, info box and bubble on their own.

#include "framework/core/frameGlobal.h"
#include "framework/mapview/CPMapUserLayer.h"
#include "framework/widgets/CPBubbleInfoPanel.h"
#include "framework/widgets/CPFrmMapDataToolbar.h"
#include "framework/widgets/CPMapInfoWidget.h"
#include "tests/support/PageHarness.h"

#include <QDir>
#include <QLabel>
#include <QLayout>
#include <QListWidget>
#include <QPushButton>
#include <QResource>
#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

namespace MapWidgetsTest_cpp {

using sondrix::test::PageHarness;

namespace {

// Each test runs at the 240 x 320 design scale and restores the factors.
class MapWidgetsTest : public testing::Test
{
protected:
    // The tests need the icons in these two resource files, which are registered once before the
    // first test of the suite. A file that does not register is a fatal failure here.
    static void SetUpTestSuite()
    {
        const QDir folder(QStringLiteral(SONDRIX_ASSET_DIR_LITERAL));
        for (const char* name : {"app_Sondrix.rcc", "style_Q418.rcc"})
            ASSERT_TRUE(QResource::registerResource(folder.filePath(QLatin1String(name))));
    }
    static void TearDownTestSuite()
    {
        const QDir folder(QStringLiteral(SONDRIX_ASSET_DIR_LITERAL));
        for (const char* name : {"app_Sondrix.rcc", "style_Q418.rcc"})
            QResource::unregisterResource(folder.filePath(QLatin1String(name)));
    }
    // The old factors are read before they are overwritten, so TearDown can put them back. The
    // factors must be 1 before a test builds its widget for the pixel numbers in the tests to
    // hold. The host has to be shown because a child widget only counts as visible when its parent
    // is.
    void SetUp() override
    {
        m_rx = frameGlobal::GetResizeX();
        m_ry = frameGlobal::GetResizeY();
        frameGlobal::SetResizeX(1.0f);
        frameGlobal::SetResizeY(1.0f);
        m_host.resize(240, 320);
        m_host.move(0, 0);
        m_host.show();
    }
    // Runs even when a test stopped at an ASSERT, so the factors, which outlive the fixture, do
    // not leak into later tests.
    void TearDown() override
    {
        frameGlobal::SetResizeX(m_rx);
        frameGlobal::SetResizeY(m_ry);
    }

    // Parent of the widgets under test. Those are locals of the test body, so they are destroyed
    // first and leave the host's child list before the host goes; the host never deletes an object
    // on the stack.
    QWidget m_host;
    float m_rx = 1.0f;
    float m_ry = 1.0f;
};

// Row i is named "Area i", so a test can tell from the text alone which row is shown. A count of 0
// gives an empty list.
QList<CPMapUserLayer::FindResult> namesOf(int count)
{
    QList<CPMapUserLayer::FindResult> results;
    for (int i = 0; i < count; ++i)
        results.append({3, QStringLiteral("Area %1").arg(i), 100 + i, false});
    return results;
}

TEST_F(MapWidgetsTest, ToolBarStateOutsideTheTableKeepsTheIcon)
{
    CPFrmMapDataToolbar bar(&m_host);
    EXPECT_FALSE(bar.layoutBtn()->icon().isNull());
    EXPECT_FALSE(bar.dataBtn()->icon().isNull());
    EXPECT_TRUE(bar.collectPointBtn()->icon().isNull()) << "no collect icon before a state";

    bar.SetCollectPtBtnSatus(CPFrmMapDataToolbar::Running);
    // The cache key serves as the icon's identity: an equal key after the call with 3 means the
    // icon was left alone, and a different key after Stopped means it was replaced.
    const qint64 running = bar.collectPointBtn()->icon().cacheKey();
    bar.SetCollectPtBtnSatus(static_cast<CPFrmMapDataToolbar::BtnSatus>(3));
    EXPECT_EQ(bar.collectPointBtn()->icon().cacheKey(), running);
    bar.SetCollectPtBtnSatus(CPFrmMapDataToolbar::Stopped);
    EXPECT_NE(bar.collectPointBtn()->icon().cacheKey(), running);
    EXPECT_TRUE(CPFrmMapDataToolbar::LinePicture(3).isEmpty());
    EXPECT_EQ(CPFrmMapDataToolbar::PolygonPicture(1),
              QStringLiteral(":/images/map/polygon_run.png"));
}

TEST_F(MapWidgetsTest, InfoBoxRowsKindsAndFonts)
{
    CPMapInfoWidget box(&m_host);
    box.AddItems(InfoCtrlMap2);
    box.InfoWidgetCreate();
    ASSERT_EQ(box.typeList()->count(), 13);
    // Moves off row 0 first, so that the fall back to 0 on -1 is a real change. With 13 rows the
    // valid indexes are 0 to 12, which makes 13 the first one past the end.
    box.setCurrentIndex(5);
    box.setCurrentIndex(-1);
    EXPECT_EQ(box.GetCurrentIndex(), 0);
    box.setCurrentIndex(13);
    EXPECT_EQ(box.GetCurrentIndex(), 0);
    box.setCurrentType(9999);
    EXPECT_EQ(box.GetCurrentIndex(), 0);
    // Looking up an unknown type reports -1, while setting one as current selects row 0.
    EXPECT_EQ(box.GetItemIndex(9999), -1);
    EXPECT_EQ(box.GetItemType(40), 0);
    box.setCurrentIndex(4);
    EXPECT_EQ(box.GetCurrentType(), InfoHeight);

    // A long title shrinks pixel by pixel, never below 1.
    box.resize(95, 40);
    // A layout is normally applied later, from the event loop. Activating it here gives the labels
    // their final widths before any text is fitted to them.
    box.layout()->activate();
    const int base = box.GetTitleFont().pixelSize();
    // 400 letters do not fit a box 95 pixels wide even at the smallest size, so the shrinking runs
    // down to its floor.
    box.SetTitle(QString(400, QLatin1Char('W')), true);
    EXPECT_EQ(box.GetTitleFont().pixelSize(), 1);
    box.SetTitle(QStringLiteral("Wide enough title"), true);
    EXPECT_LT(box.GetTitleFont().pixelSize(), base);
    EXPECT_GE(box.GetTitleFont().pixelSize(), 1);
    box.SetValue(QString(400, QLatin1Char('8')), true);
    EXPECT_EQ(box.GetValueFont().pixelSize(), 1);

    // Choosing a kind brings the base fonts back.
    QSignalSpy changed(&box, &CPMapInfoWidget::typeChanged);
    box.OnClicked();
    ASSERT_TRUE(box.typeList()->isVisible());
    box.typeList()->setCurrentRow(2);
    // Return on the selected row stands for the user's choice. Both fonts were shrunk before this,
    // so sizes 12 and 14 afterwards show that they were reset.
    QTest::keyClick(box.typeList(), Qt::Key_Return);
    ASSERT_EQ(changed.count(), 1);
    EXPECT_EQ(box.GetTitleFont().pixelSize(), 12);
    EXPECT_EQ(box.GetValueFont().pixelSize(), 14);
    EXPECT_EQ(box.GetTitle(), box.typeList()->item(2)->text());
    EXPECT_TRUE(PageHarness::waitFor([&] { return !box.typeList()->isVisible(); }));
}

// The side depends on the box's bottom edge against half the 320 pixel height: 116 + 44 = 160
// opens above, 115 + 44 = 159 opens below.
TEST_F(MapWidgetsTest, InfoBoxListOpensAboveInTheLowerHalf)
{
    struct Case
    {
        const char* name;
        int y; // box 44 high
        bool above;
    };
    const Case cases[] = {{"bottom at 160", 116, true},
                          {"bottom at 159", 115, false},
                          {"low on screen", 260, true},
                          {"top", 0, false}};
    for (const Case& c : cases) {
        CPMapInfoWidget box(&m_host, &m_host);
        box.AddItems(InfoCtrlMap2);
        box.setGeometry(20, c.y, 60, 44);
        box.show();
        QSignalSpy shown(&box, &CPMapInfoWidget::showListView);
        QSignalSpy hidden(&box, &CPMapInfoWidget::hideListView);
        box.OnClicked();
        QListWidget* list = box.typeList();
        ASSERT_TRUE(list->isVisible()) << c.name;
        // The list and the box share one parent, so their y values can be compared without
        // mapping.
        EXPECT_EQ(list->parentWidget(), &m_host) << c.name;
        EXPECT_EQ(shown.count(), 1) << c.name;
        // QRect::bottom() is the last row inside the rectangle, one less than top plus height,
        // hence the + 1 for edges that touch.
        if (c.above)
            EXPECT_EQ(list->geometry().bottom() + 1, c.y) << c.name;
        else
            EXPECT_EQ(list->y(), c.y + 44) << c.name;
        box.OnClicked();
        EXPECT_FALSE(list->isVisible()) << c.name;
        EXPECT_EQ(hidden.count(), 1) << c.name;
    }
}

TEST_F(MapWidgetsTest, BubbleTipPlacement)
{
    CPBubbleInfoPanel bubble(&m_host);
    bubble.resize(130, 50);
    bubble.SetPointPos(100, 200);
    // The point given is the middle of the bubble's bottom edge: x = 100 - 130 / 2 = 35 and y =
    // 200 - 50 = 150.
    EXPECT_EQ(bubble.pos(), QPoint(35, 150));
}

TEST_F(MapWidgetsTest, BubbleNamesListAndKeyboardChoice)
{
    CPBubbleInfoPanel bubble(&m_host);
    bubble.resize(130, 50);
    bubble.SetPointPos(120, 250);
    bubble.show();
    bubble.SetInfoList(namesOf(20));
    EXPECT_EQ(bubble.ShownText(), QStringLiteral("Area 0"));
    QListWidget* list = bubble.namesList();
    // Rows are fixed at 20 pixels to make the height predictable: 20 rows would take 400, but the
    // list stops at 160, which is eight rows.
    ASSERT_EQ(list->count(), 20);
    for (int row = 0; row < list->count(); ++row)
        list->item(row)->setSizeHint(QSize(100, 20));

    QTest::mouseClick(bubble.moreButton(), Qt::LeftButton);
    ASSERT_TRUE(list->isVisible());
    EXPECT_EQ(list->height(), 160);
    // A window of its own over the panel (the platform may add a small frame offset).
    const QPoint expected = m_host.mapToGlobal(bubble.pos()) - QPoint(0, 80);
    // The bubble's top left is (120 - 65, 250 - 50) = (55, 200), so the list should start at y =
    // 120 in the host. At 160 high it is centred on the bubble's top edge.
    EXPECT_LE((list->pos() - expected).manhattanLength(), 4)
        << list->pos().y() << " " << expected.y();

    // Chosen by keyboard: the name shown and the row asked for are the same object.
    QSignalSpy info(&bubble, &CPBubbleInfoPanel::MoreInfoClicked);
    list->setCurrentRow(3);
    QTest::keyClick(list, Qt::Key_Return);
    EXPECT_EQ(bubble.ShownText(), QStringLiteral("Area 3"));
    QTest::mouseClick(bubble.infoButton(), Qt::LeftButton);
    ASSERT_EQ(info.count(), 1);
    EXPECT_EQ(info.at(0).at(0).toInt(), 3);
    // The list may close a little after the key press, so this waits instead of checking at once.
    EXPECT_TRUE(PageHarness::waitFor([&] { return !list->isVisible(); }));

    // A new list starts again at row 0.
    bubble.SetInfoList(namesOf(2));
    QTest::mouseClick(bubble.infoButton(), Qt::LeftButton);
    // The spy keeps the earlier signal, so the new one is the second entry, at index 1.
    ASSERT_EQ(info.count(), 2);
    EXPECT_EQ(info.at(1).at(0).toInt(), 0);
}

TEST_F(MapWidgetsTest, EmptyResultsKeepTheNameAndAskForRowZero)
{
    CPBubbleInfoPanel bubble(&m_host);
    bubble.resize(130, 50);
    bubble.show();
    QTest::mouseClick(bubble.moreButton(), Qt::LeftButton);
    ASSERT_NE(bubble.namesList(), nullptr);
    EXPECT_EQ(bubble.namesList()->count(), 5) << "1 to 5 before any results";
    QTest::mouseClick(bubble.moreButton(), Qt::LeftButton);

    bubble.SetInfoList(namesOf(1));
    EXPECT_EQ(bubble.ShownText(), QStringLiteral("Area 0"));
    bubble.SetInfoList({});
    EXPECT_EQ(bubble.ShownText(), QStringLiteral("Area 0")) << "the label keeps its text";
    EXPECT_EQ(bubble.namesList()->count(), 0);
    QSignalSpy info(&bubble, &CPBubbleInfoPanel::MoreInfoClicked);
    // The signal is sent even with no results, so a row of 0 does not prove to a receiver that a
    // result exists.
    QTest::mouseClick(bubble.infoButton(), Qt::LeftButton);
    ASSERT_EQ(info.count(), 1);
    EXPECT_EQ(info.at(0).at(0).toInt(), 0);
}

TEST_F(MapWidgetsTest, BubbleBodyTapHidesButNotTheInfoColumnOrPointer)
{
    CPBubbleInfoPanel bubble(&m_host);
    bubble.resize(130, 50);
    bubble.show();
    // Positions are relative to the bubble, 130 by 50. The two taps that must leave it open come
    // first, since the last one hides it: x = 120 lies near the right edge, and (65, 45) at the
    // bottom centre, just above the tip.
    QTest::mouseClick(&bubble, Qt::LeftButton, {}, QPoint(120, 20));
    EXPECT_TRUE(bubble.isVisible()) << "info button column";
    QTest::mouseClick(&bubble, Qt::LeftButton, {}, QPoint(65, 45));
    EXPECT_TRUE(bubble.isVisible()) << "pointer";
    QTest::mouseClick(&bubble, Qt::LeftButton, {}, QPoint(60, 20));
    EXPECT_FALSE(bubble.isVisible());
}

} // namespace

} // namespace MapWidgetsTest_cpp
