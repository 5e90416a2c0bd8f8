// The program's touch style: a tap opens a row of a list that scrolls by flicking.

#include "app/shell/TouchStyle.h"
#include "framework/core/CPFormBase.h"
#include "framework/core/frameGlobal.h"
#include "framework/widgets/FlickCharm.h"

#include <QCheckBox>
#include <QComboBox>
#include <QListWidget>
#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

namespace TouchStyleTest_cpp {

namespace {

// A list of 50 rows scrolled by flicking, its rows opened through itemActivated as the pages do.
class FlickedList
{
public:
    explicit FlickedList(QStyle* style)
    {
        if (style)
            list.setStyle(style);
        for (int i = 0; i < 50; ++i)
            list.addItem(QStringLiteral("Row %1").arg(i));
        list.setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
        list.resize(240, 300);
        list.show();
        QCoreApplication::processEvents();
        charm.activateOn(&list);
    }
    QWidget* viewport() { return list.viewport(); }
    QPoint rowCentre(int row) const { return list.visualItemRect(list.item(row)).center(); }

    QListWidget list;
    FlickCharm charm;
    QSignalSpy opened{&list, &QListWidget::itemActivated};
    QSignalSpy clicked{&list, &QListWidget::itemClicked};
    QSignalSpy doubleClicked{&list, &QListWidget::itemDoubleClicked};
};

TEST(TouchStyleTest, ATapOpensTheRowOnceAndADragOpensNothing)
{
    TouchStyle style;
    FlickedList flicked(&style);
    QTest::mouseClick(flicked.viewport(), Qt::LeftButton, {}, flicked.rowCentre(3));
    QCoreApplication::processEvents(); // the flick filter replays the tap as a posted click
    ASSERT_EQ(flicked.opened.count(), 1);
    EXPECT_EQ(flicked.opened.at(0).at(0).value<QListWidgetItem*>(), flicked.list.item(3));
    EXPECT_EQ(flicked.list.currentRow(), 3);

    const QPoint from = flicked.rowCentre(6);
    QTest::mousePress(flicked.viewport(), Qt::LeftButton, {}, from);
    for (int step = 1; step <= 4; ++step)
        QTest::mouseMove(flicked.viewport(), from - QPoint(0, 10 * step));
    QTest::mouseRelease(flicked.viewport(), Qt::LeftButton, {}, from - QPoint(0, 40));
    QCoreApplication::processEvents();
    EXPECT_EQ(flicked.opened.count(), 1) << "a drag scrolls and opens no row";
}

// Why the program needs it: the flick filter takes a double click for nothing, so on a desktop
// style that opens rows on a double click such a list's rows could not be opened at all.
TEST(TouchStyleTest, AFlickedListNeverSeesADoubleClick)
{
    FlickedList flicked(nullptr);
    // As a window system delivers a double tap: press, release, double click, release.
    const QPoint at = flicked.rowCentre(2);
    QTest::mouseClick(flicked.viewport(), Qt::LeftButton, {}, at);
    QTest::mouseDClick(flicked.viewport(), Qt::LeftButton, {}, at);
    QTest::mouseRelease(flicked.viewport(), Qt::LeftButton, {}, at);
    QCoreApplication::processEvents();
    EXPECT_GE(flicked.clicked.count(), 1) << "the taps arrive as clicks";
    EXPECT_EQ(flicked.doubleClicked.count(), 0);
}

// Check boxes grow with the screen: a tap on the box of a 480 x 640 screen meets as much of it
// as on the small screen.
TEST(TouchStyleTest, CheckBoxesGrowWithTheScreen)
{
    const float before = frameGlobal::GetResizeY();
    TouchStyle style;
    QCheckBox box(QStringLiteral("Visible"));
    box.setStyle(&style);
    frameGlobal::SetResizeY(1.0f);
    const int small = style.pixelMetric(QStyle::PM_IndicatorWidth, nullptr, &box);
    frameGlobal::SetResizeY(2.0f);
    EXPECT_EQ(style.pixelMetric(QStyle::PM_IndicatorWidth, nullptr, &box), 2 * small);
    EXPECT_EQ(style.pixelMetric(QStyle::PM_ExclusiveIndicatorHeight, nullptr, &box),
              2 * style.baseStyle()->pixelMetric(QStyle::PM_ExclusiveIndicatorHeight));
    frameGlobal::SetResizeY(before);
}

// The rows of a combo box's drop-down list are finger targets: they take the height a page gives
// its items, and grow with the screen where a page gives none.
TEST(TouchStyleTest, ComboRowsTakeTheHeightTheirPageGivesAndGrowWithTheScreen)
{
    const float before = frameGlobal::GetResizeY();
    frameGlobal::SetResizeY(2.0f);
    TouchStyle style;
    struct Case
    {
        int given;
        int least;
    };
    for (const Case c : {Case{46, 46}, Case{0, 46}, Case{60, 60}}) {
        SCOPED_TRACE(c.given);
        QWidget window;
        window.resize(480, 640);
        auto* combo = new QComboBox(&window);
        // As the program's application style, the list's style too.
        combo->setStyle(&style);
        combo->view()->setStyle(&style);
        combo->setGeometry(10, 10, 300, 40);
        combo->addItems({QStringLiteral("Time Mode"), QStringLiteral("Distance Mode")});
        CPFormBase::ReSetComboxItemHeight(c.given, combo);
        window.show();
        combo->showPopup();
        QCoreApplication::processEvents();
        const QAbstractItemView* rows = combo->view();
        ASSERT_TRUE(rows->isVisible());
        for (int row = 0; row < combo->count(); ++row) {
            const int height = rows->visualRect(combo->model()->index(row, 0)).height();
            EXPECT_GE(height, c.least) << "row " << row;
            if (c.given > 0)
                EXPECT_EQ(height, c.given) << "row " << row;
        }
        combo->hidePopup();
    }
    frameGlobal::SetResizeY(before);
}

} // namespace

} // namespace TouchStyleTest_cpp
