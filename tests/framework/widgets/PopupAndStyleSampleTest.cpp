/*
 * Drives a CPfrmPopupMenu and a CPRenderArea with simulated mouse input and checks the signals
 * they send and the pixels they paint. The menu tests share a fixture that sets both global resize
 * factors to 2 and puts the earlier values back, so the pixel sizes they expect hold at that
 * scale. A menu is filled, sized, shown and given a round of event processing before it is tapped
 * or rendered. The sample tests read the zigzag's corner points first and then look for the
 * strokes in a picture of the widget.
 */
#include "framework/core/frameGlobal.h"
#include "framework/widgets/CPRenderArea.h"
#include "framework/widgets/CPfrmPopupMenu.h"

#include <QImage>
#include <QListWidget>
#include <QPixmap>
#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

namespace PopupAndStyleSampleTest_cpp {

namespace {

class PopupMenuTest : public testing::Test
{
protected:
    void SetUp() override
    {
        keptX = frameGlobal::GetResizeX();
        keptY = frameGlobal::GetResizeY();
        frameGlobal::SetResizeX(2.0f);
        frameGlobal::SetResizeY(2.0f);
    }
    void TearDown() override
    {
        frameGlobal::SetResizeX(keptX);
        frameGlobal::SetResizeY(keptY);
    }
    static void fill(CPfrmPopupMenu& menu, int entries)
    {
        menu.Clear();
        for (int i = 0; i < entries; ++i)
            menu.AddMenu(QStringLiteral("Entry %1").arg(i));
    }
    static void tapRow(CPfrmPopupMenu& menu, int row)
    {
        // The click goes to the viewport, because visualItemRect answers in viewport coordinates.
        QListWidget* list = menu.menuList();
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {},
                          list->visualItemRect(list->item(row)).center());
    }

    float keptX = 1;
    float keptY = 1;
};

TEST_F(PopupMenuTest, TwoQuickTapsReportOneChoiceAndTheNextShowingStartsClear)
{
    CPfrmPopupMenu menu;
    QSignalSpy chosen(&menu, &CPfrmPopupMenu::MenuClicked);
    fill(menu, 3);
    menu.setFixedSize(480, 600);
    menu.show();
    QCoreApplication::processEvents();
    tapRow(menu, 1);
    tapRow(menu, 2);
    // The tap on row 2 reports nothing: after one choice the menu stays deaf until it is shown
    // again.
    ASSERT_EQ(chosen.count(), 1);
    EXPECT_EQ(chosen.at(0).at(0).toInt(), 1);

    // Hiding and showing starts a new round: the selection is gone and the tap on row 0 is
    // reported as the second choice.
    menu.hide();
    menu.show();
    EXPECT_TRUE(menu.menuList()->selectedItems().isEmpty());
    EXPECT_EQ(menu.menuList()->currentRow(), -1);
    tapRow(menu, 0);
    ASSERT_EQ(chosen.count(), 2);
    EXPECT_EQ(chosen.at(1).at(0).toInt(), 0);

    // C++ has no arrays of length zero, so one unused string stands in; the count of 0 must leave
    // the three entries alone.
    const QString none[1];
    menu.AddMenus(none, 0);
    EXPECT_EQ(menu.menuList()->count(), 3);
}

TEST_F(PopupMenuTest, ListHeightFollowsEntriesUpToTheMenuLessTheStrip)
{
    CPfrmPopupMenu menu;
    menu.setFixedSize(480, 600);
    struct Case
    {
        int entries;
        int height;
    };
    // At scale 2 a row takes 72 px and the list may use 600 - 80 = 520. Seven rows need 504 and
    // fit; eight need 576 and are cut to 520.
    for (const Case c : {Case{3, 3 * 72}, Case{7, 7 * 72}, Case{8, 600 - 80}, Case{20, 600 - 80}}) {
        fill(menu, c.entries);
        EXPECT_EQ(menu.menuList()->maximumHeight(), c.height) << c.entries;
        EXPECT_EQ(menu.menuList()->minimumHeight(), c.height) << c.entries;
    }
}

TEST_F(PopupMenuTest, TintAndPressOutside)
{
    CPfrmPopupMenu menu;
    fill(menu, 2);
    menu.setFixedSize(480, 600);
    menu.show();
    QCoreApplication::processEvents();
    QImage shot(menu.size(), QImage::Format_ARGB32);
    shot.fill(Qt::transparent);
    // Empty render flags leave out child widgets and the window background, so the pixel holds
    // just what the menu paints itself, alpha 30 included.
    menu.render(&shot, QPoint(), QRegion(), QWidget::RenderFlags());
    EXPECT_EQ(QColor::fromRgba(shot.pixel(10, 10)), QColor(0, 255, 0, 30)) << "the cover";
    QTest::mousePress(&menu, Qt::LeftButton, {}, QPoint(10, 10));
    EXPECT_FALSE(menu.isVisible()) << "a press on the cover hides the menu";
}

TEST(StyleSampleTest, ZigzagAndButtonBehaviour)
{
    CPRenderArea sample;
    sample.resize(90, 30);
    sample.show();
    QCoreApplication::processEvents();
    const QPointF* p = sample.linePoints();
    EXPECT_EQ(p[0], QPointF(0, 0));
    EXPECT_EQ(p[1], QPointF(30, 30));
    EXPECT_EQ(p[2], QPointF(60, 0));
    EXPECT_EQ(p[3], QPointF(90, 30));
    sample.setPenWidth(3);
    const QImage shot = sample.grab().toImage();
    EXPECT_EQ(QColor(shot.pixel(15, 15)), QColor(Qt::black)) << "on the first stroke";
    // At x = 45 the middle stroke passes y = 15, ten pixels higher. Comparing with another bare
    // pixel avoids naming the background colour.
    EXPECT_EQ(QColor(shot.pixel(45, 25)), QColor(shot.pixel(2, 28))) << "between strokes";

    QSignalSpy clicked(&sample, &CPRenderArea::clicked);
    QTest::mousePress(&sample, Qt::LeftButton, {}, QPoint(10, 10));
    QTest::mouseMove(&sample, QPoint(200, 10));
    QTest::mouseRelease(&sample, Qt::LeftButton, {}, QPoint(200, 10));
    EXPECT_EQ(clicked.count(), 0) << "released outside";
    QTest::mousePress(&sample, Qt::LeftButton, {}, QPoint(10, 10));
    QTest::mouseRelease(&sample, Qt::LeftButton, {}, QPoint(12, 10));
    EXPECT_EQ(clicked.count(), 1);
}

// Lists draw their style icons from a sample that is never shown: rendered hidden, it still
// draws its zigzag at its size.
TEST(StyleSampleTest, HiddenSampleRendersItsStroke)
{
    QWidget list;
    auto* sample = new CPRenderArea(&list);
    sample->setFixedSize(90, 30);
    sample->hide();
    sample->setPenWidth(3);
    QPixmap icon(sample->size());
    icon.fill(Qt::white);
    // DrawChildren without DrawWindowBackground keeps the white fill wherever the sample draws no
    // stroke.
    sample->render(&icon, QPoint(), QRegion(), QWidget::DrawChildren);
    const QImage shot = icon.toImage();
    EXPECT_EQ(QColor(shot.pixel(15, 15)), QColor(Qt::black)) << "on the first stroke";
    EXPECT_EQ(QColor(shot.pixel(75, 15)), QColor(Qt::black)) << "on the last stroke";
    EXPECT_EQ(QColor(shot.pixel(45, 25)), QColor(Qt::white)) << "between strokes";
}

} // namespace

} // namespace PopupAndStyleSampleTest_cpp
