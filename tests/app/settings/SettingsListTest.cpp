// The settings list (180): row descriptions from app.ini, their placement, and the way to the
// sub-pages and back.

#include "app/shell/CPSettingItemDelegate.h"
#include "app/shell/CPSettingListModel.h"
#include "app/shell/CPfrmRecordSet.h"
#include "app/shell/CPfrmSet.h"
#include "framework/core/CPDocument.h"
#include "framework/core/CPMainFrame.h"
#include "framework/widgets/CPImageItem.h"
#include "gnss/CGPSMan.h"
#include "platform/PseudoTerminal.h"
#include "tests/app/settings/SettingsTestSupport.h"
#include "tests/support/LiveWalk.h"
#include "tests/support/NmeaWalk.h"

#include <QAbstractItemModelTester>
#include <QComboBox>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QListView>
#include <QPainter>
#include <QPushButton>
#include <QRegularExpression>
#include <QTest>

#include <gtest/gtest.h>

namespace SettingsListTest_cpp {

using namespace sondrix::test;
using namespace sondrix::test::settings;

namespace {

const CGpsAnaThread::Pacing kFast{0, 2, 0};

// Runs each test once per screen size. The application version is pinned because the list prints
// it in row 9; it belongs to the whole process, so TearDown puts the old one back for the tests
// that follow.
class SettingsListTest : public testing::TestWithParam<QSize>
{
protected:
    void SetUp() override
    {
        m_version = QCoreApplication::applicationVersion();
        QCoreApplication::setApplicationVersion(QStringLiteral("2.2.0.11"));
    }
    void TearDown() override { QCoreApplication::setApplicationVersion(m_version); }

    QString m_version;
};

// Reads the text the model hands out under Qt::UserRole, not what is painted, so wrapping and
// fonts have no effect on these comparisons.
QString description(CPfrmSet* page, int row)
{
    return page->model()->data(page->model()->index(row, 0), Qt::UserRole).toString();
}

// Writes the keys from outside the application with crudini, so a test checks how the file is read
// and not just a round trip through the settings code. The ASSERT inside the loop requires a
// function that returns void.
void seed(PageHarness& harness, const QString& port)
{
    const QString ini = appIni(harness);
    const struct
    {
        const char* section;
        const char* key;
        QString value;
    } keys[] = {{"GisModeSet", "LineMode", "2"},
                {"GisModeSet", "DisPara", "5"},
                {"GisModeSet", "PolyMode", "1"},
                {"GisModeSet", "TimePara", "1"},
                {"Navigation", "PtNaviMinDis", "7"},
                {"Language", "language", "1"},
                {"Com", "name", port},
                {"gps", "opened", "false"}};
    for (const auto& key : keys)
        ASSERT_TRUE(crudiniSet(ini, QLatin1String(key.section), QLatin1String(key.key), key.value));
}

// The settings list over app.ini seeded with the port; null when it does not show.
CPfrmSet* openList(PageHarness& harness, const QString& port)
{
    // The order matters: the pages are registered and the keys written before start(), so the
    // application comes up with them already in app.ini. The function returns a value, so it can
    // only use EXPECT; callers must check the result for null.
    registerSettingsPages(harness);
    seed(harness, port);
    harness.start(101);
    EXPECT_TRUE(harness.frame().SwitchToView(180, CPPageMgr::SlideRight, false));
    return currentPage<CPfrmSet>(harness);
}

// Columns of a row band that hold text (dark pixels), as a sorted list of x.
QVector<int> inkColumns(const QImage& image, const QRect& band)
{
    // x runs upwards and the inner loop stops at the first dark pixel, so a column enters the list
    // once and the list is sorted without further work.
    QVector<int> columns;
    for (int x = band.left(); x <= band.right(); ++x) {
        for (int y = band.top(); y <= band.bottom(); ++y) {
            // qGray gives 0 for black and 255 for white; the limit of 110 takes in the strokes of
            // dark text and leaves out their pale antialiased edges.
            if (qGray(image.pixel(x, y)) < 110) {
                columns.append(x);
                break;
            }
        }
    }
    return columns;
}

// The first ink column after a blank run of at least gap columns that follows the title.
int descriptionStart(const QVector<int>& columns, int gap)
{
    // Neighbouring entries that differ by more than gap have at least gap blank columns between
    // them: with gap 10, ink at 12 and then at 23 leaves 13 to 22 blank, so 23 is returned. An
    // empty list or ink without such a break gives -1.
    for (int i = 1; i < columns.size(); ++i) {
        if (columns[i] - columns[i - 1] > gap)
            return columns[i];
    }
    return -1;
}

// Dark pixels of a band of an image.
int inkPixels(const QImage& image, const QRect& band)
{
    // Counts every dark pixel instead of stopping at one per column, so the result measures how
    // much text is drawn and not merely where.
    int count = 0;
    for (int y = band.top(); y <= band.bottom(); ++y) {
        for (int x = band.left(); x <= band.right(); ++x)
            count += qGray(image.pixel(x, y)) < 110 ? 1 : 0;
    }
    return count;
}

// Dark pixels of a text drawn on one line in a font, with room to spare.
int inkPixelsOfText(const QString& text, const QFont& font)
{
    const QFontMetrics metrics(font);
    // The extra 20 px leave a margin of 10 on each side, so glyphs that reach past their advance
    // are still counted.
    QImage image(metrics.horizontalAdvance(text) + 20, metrics.height() + 20, QImage::Format_RGB32);
    // A new QImage holds undefined pixels; without the fill, leftovers in memory could count as
    // ink.
    image.fill(Qt::white);
    QPainter painter(&image);
    painter.setFont(font);
    painter.setPen(Qt::black);
    // drawText() with a point takes the baseline, hence the ascent on top of the margin.
    painter.drawText(QPoint(10, 10 + metrics.ascent()), text);
    painter.end();
    return inkPixels(image, image.rect());
}

} // namespace

TEST_P(SettingsListTest, RowsDescribeTheStoredSettings)
{
    if (!haveCrudini())
        GTEST_SKIP() << "crudini is not installed (scripts/install-deps installs it)";
    PageHarness harness(screen(GetParam().width(), GetParam().height()));
    auto* page = openList(harness, QStringLiteral("COM3:"));
    ASSERT_NE(page, nullptr);
    // Watches the model for the rest of the test. In Warning mode an inconsistency is logged and
    // does not end the program. Being declared after the harness, the tester is destroyed before
    // it.
    QAbstractItemModelTester tester(page->model(),
                                    QAbstractItemModelTester::FailureReportingMode::Warning);

    ASSERT_EQ(page->model()->rowCount(), 10);
    // The line part comes from LineMode 2 with DisPara 5, the area part from PolyMode 1 with
    // TimePara 1, so the row shows that each mode picks its own interval and unit.
    EXPECT_EQ(description(page, 3), QStringLiteral("Line By 5M,Area By 1s"));
    EXPECT_EQ(description(page, 8), QStringLiteral("Point Alarm Dis: 7M"));
    EXPECT_EQ(description(page, 4), QStringLiteral("English"));
    // The version text is padded with trailing spaces, three on the narrow screen and six on the
    // other.
    const int spaces = GetParam().width() == 240 ? 3 : 6;
    EXPECT_EQ(description(page, 9), QStringLiteral(" V2.2.0.11") + QString(spaces, ' '));
    EXPECT_EQ(description(page, 1), QStringLiteral("Unplaced, COM3:"));
    EXPECT_EQ(description(page, 2), QString());

    // A receiver with a fix: the next showing reads "Has been positioning".
    ASSERT_TRUE(harness.replayCapture(QStringLiteral("nmea/bu353s4.log"), kFast));
    ASSERT_TRUE(
        PageHarness::waitFor([&] { return harness.document().GetGpsMain()->IsGPSNormal(); }));
    // Going to another page and back shows the list again, which is the moment the receiver row
    // must pick up the fix.
    ASSERT_TRUE(harness.frame().SwitchToView(186, CPPageMgr::SlideRight, false));
    ASSERT_TRUE(harness.frame().GoBack(false));
    // GoBack returns to the same list object, so page and the tester's model are still valid here.
    ASSERT_EQ(currentPage<CPfrmSet>(harness), page);
    EXPECT_EQ(description(page, 1), QStringLiteral("Has been positioning, COM3:"));
    harness.stopReceiver();

    const QImage grab = harness.grab();
    harness.savePng(
        grab,
        QStringLiteral("settings-list-s%1x%2").arg(GetParam().width()).arg(GetParam().height()));
}

TEST_P(SettingsListTest, ShortDescriptionsStandRightLongOnesWrapAfterTheTitle)
{
    if (!haveCrudini())
        GTEST_SKIP() << "crudini is not installed (scripts/install-deps installs it)";
    PageHarness harness(screen(GetParam().width(), GetParam().height()));
    // Row 1 gets a port name far wider than the row.
    auto* page = openList(
        harness, QStringLiteral("/dev/serial/by-id/usb-u-blox_AG_GNSS_receiver-if00-port0"));
    ASSERT_NE(page, nullptr);
    QListView* view = page->listView();
    // Grabs the viewport and not the whole view, because visualRect() gives viewport coordinates
    // and the bands below index straight into this image.
    const QImage image = view->viewport()->grab().toImage();
    const QFontMetrics titleMetrics(view->font());

    // Row 4 "View" / "English" fits: flush right, 15 px from the edge.
    const QRect shortRow = view->visualRect(page->model()->index(4, 0));
    const QVector<int> shortInk = inkColumns(image, shortRow);
    // last() on an empty vector is undefined, so the test must stop here if the row has no ink.
    ASSERT_FALSE(shortInk.isEmpty());
    // right() is the last column inside the row: for a row from 0 to 239 the text should end near
    // 224, and the tolerance of 2 accepts 222 to 226.
    EXPECT_NEAR(shortInk.last(), shortRow.right() - 15, 2);
    // A description that had been wrapped would begin 15 px after the title; this one has to begin
    // further right. A result of -1, no gap found, fails as well.
    EXPECT_GT(descriptionStart(shortInk, 10),
              shortRow.left() + titleMetrics.horizontalAdvance(QStringLiteral("View")) + 15);

    // Row 1 does not fit: it starts 15 px after the title and stays inside the right margin.
    const QRect longRow = view->visualRect(page->model()->index(1, 0));
    const QVector<int> longInk = inkColumns(image, longRow);
    ASSERT_FALSE(longInk.isEmpty());
    const int titleEnd = longRow.left() + titleMetrics.horizontalAdvance(QStringLiteral("GNSS"));
    // The gap must be wider than the space between the letters of the title and narrower than the
    // 15 px that separate it from the description; 6 lies between the two.
    const int start = descriptionStart(longInk, 6);
    EXPECT_NEAR(start, titleEnd + 15, 3);
    EXPECT_LE(longInk.last(), longRow.right() - 15 + 1);

    // It wraps: its row grows, and all of it is drawn inside the row, right of the title.
    EXPECT_GE(longRow.height(),
              shortRow.height() + page->delegate()->DescriptionFont().pixelSize());
    // Starts 5 px past the title so that none of its ink is counted as description.
    const QRect descriptionPart(titleEnd + 5, longRow.top(), longRow.right() - titleEnd - 5,
                                longRow.height());
    const int drawn = inkPixels(image, descriptionPart);
    // The same text drawn on one line tells how much ink to expect. Wrapping moves the glyphs but
    // hardly changes their number of dark pixels, so for 1000 expected the row may hold 801 to
    // 1199. Lines cut off at the row's edge push the count below that range.
    const int whole = inkPixelsOfText(description(page, 1), page->delegate()->DescriptionFont());
    EXPECT_GT(drawn, whole * 8 / 10) << drawn << " of " << whole;
    EXPECT_LT(drawn, whole * 12 / 10) << drawn << " of " << whole;

    // The row below shows its title alone: nothing of the description spills into it.
    const QRect nextRow = view->visualRect(page->model()->index(2, 0));
    // Row 2 has an empty description, so its last ink must be the end of its own title; 2 px allow
    // for glyph edges.
    const QVector<int> nextInk = inkColumns(image, nextRow);
    ASSERT_FALSE(nextInk.isEmpty());
    EXPECT_LE(nextInk.last(),
              nextRow.left() + titleMetrics.horizontalAdvance(QStringLiteral("calibration")) + 2);
}

TEST_P(SettingsListTest, BackFromAcquisitionShowsTheNewValueAndARowSwitchesOnce)
{
    PageHarness harness(screen(GetParam().width(), GetParam().height()));
    registerSettingsPages(harness);
    // A test page takes the place of the calibration page, so that its slotBeforeShow calls land
    // in the hook log counted below.
    harness.registerTestPage(183);
    harness.start(101);
    ASSERT_TRUE(harness.frame().SwitchToView(180, CPPageMgr::SlideRight, false));
    auto* list = currentPage<CPfrmSet>(harness);
    ASSERT_NE(list, nullptr);
    QListView* view = list->listView();

    view->setFocus();
    view->setCurrentIndex(list->model()->index(3, 0));
    // The row is opened from the keyboard, so the view needs the focus and a current index before
    // the key arrives.
    QTest::keyClick(view, Qt::Key_Return);
    auto* acquisition = currentPage<CPfrmRecordSet>(harness);
    ASSERT_NE(acquisition, nullptr);
    choose(child<QComboBox>(acquisition, "lineModeCombo"), QStringLiteral("Distance Mode"));
    typeInto(child<QComboBox>(acquisition, "disParaCombo"), QStringLiteral("5"));
    clickOn(child<QPushButton>(acquisition, "backBtn"));
    ASSERT_EQ(currentPage<CPfrmSet>(harness), list);
    // Only the line part is compared: the area part depends on defaults that this test does not
    // seed.
    EXPECT_TRUE(description(list, 3).startsWith(QStringLiteral("Line By 5M,")))
        << description(list, 3).toStdString();

    // Clears the calls recorded so far, so the count below belongs to this one key press.
    harness.hookLog().clear();
    view->setFocus();
    view->setCurrentIndex(list->model()->index(2, 0));
    QTest::keyClick(view, Qt::Key_Return);
    // Lets posted events run before counting, so a second switch still waiting in the queue would
    // show up as a count of 2.
    QCoreApplication::processEvents();
    EXPECT_EQ(harness.hookLog().count(QStringLiteral("Page 183 slotBeforeShow")), 1)
        << harness.hookLog().join('|').toStdString();
    EXPECT_EQ(harness.frame().getPageMgr().GetTypeFromPage(harness.frame().GetCurrentView()), 183);

    // Back deletes the list: the next visit builds it anew.
    ASSERT_TRUE(harness.frame().GoBack(false));
    ASSERT_EQ(currentPage<CPfrmSet>(harness), list);
    list->backButton()->btnClicked();
    // deleteLater() only posts an event, and processEvents() called from a test body does not
    // deliver it. Sending that event type explicitly carries out the deletion; list must not be
    // used after this line.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_NE(harness.frame().GetCurrentView(), nullptr);
    EXPECT_EQ(currentPage<CPfrmSet>(harness), nullptr);
}

// A receiver that goes silent while the list shows: its row turns from positioning to unplaced
// within a few epochs, on the list as it stands.
TEST_P(SettingsListTest, ReceiverRowFollowsAFeedThatStops)
{
    if (!haveCrudini())
        GTEST_SKIP() << "crudini is not installed (scripts/install-deps installs it)";
    PageHarness harness(screen(GetParam().width(), GetParam().height()));
    auto* page = openList(harness, QStringLiteral("COM3:"));
    ASSERT_NE(page, nullptr);
    ASSERT_TRUE(PageHarness::waitFor(
        [&] { return description(page, 1) == QStringLiteral("Unplaced, COM3:"); }));
    const QRect row = page->listView()->visualRect(page->model()->index(1, 0));
    // The row's rectangle is in viewport coordinates, while the pictures below are cut from a grab
    // of the harness; mapping through the frame lines the two up.
    const QRect band(page->listView()->viewport()->mapTo(&harness.frame(), row.topLeft()),
                     row.size());

    platform::PseudoTerminal& receiver = harness.receiverTerminal();
    // The sentences go in through the pseudo terminal, so this run covers the serial reading as
    // well, unlike replayCapture in the first test.
    ASSERT_TRUE(receiver.write(
        nmeaWalk(straightWalk(30.5, 114.3, 3, 1e-5), sondrix::test::liveWalkStart(QTime(8, 0)))));
    ASSERT_TRUE(PageHarness::waitFor(
        [&] { return description(page, 1) == QStringLiteral("Has been positioning, COM3:"); }));
    QTest::qWait(50); // the repaint
    const QImage positioning = harness.grab().copy(band);

    // The sentences stop; the port stays open.
    QElapsedTimer silent;
    silent.start();
    ASSERT_TRUE(PageHarness::waitFor(
        [&] { return description(page, 1) == QStringLiteral("Unplaced, COM3:"); }));
    // The wait may last as long as the stale limit itself, plus three seconds for the check to
    // come round and the row to change.
    EXPECT_LT(silent.elapsed(), CGPSMan::kStaleFixMs + 3000); // a deadline owed to the user
    EXPECT_EQ(currentPage<CPfrmSet>(harness), page) << "on the list as it stands";
    const QRegularExpression dropped(
        QStringLiteral("^Debug: no fix from the receiver for \\d+ ms: fix dropped$"));
    // The pattern is anchored and leaves the milliseconds open. Exactly one match means the fix is
    // dropped once, not reported again while the silence lasts.
    EXPECT_EQ(harness.logLines().filter(dropped).size(), 1)
        << harness.logLines().join(QLatin1Char('\n')).toStdString();
    QTest::qWait(50);
    const QImage shot = harness.grab();
    // Only the row's band is compared, so a change elsewhere on the screen cannot make this pass.
    EXPECT_NE(shot.copy(band), positioning) << "the row is drawn anew";
    harness.savePng(shot, QStringLiteral("settings-list-silent-receiver-s%1x%2")
                              .arg(GetParam().width())
                              .arg(GetParam().height()));
    harness.stopReceiver();
}

INSTANTIATE_TEST_SUITE_P(Screens, SettingsListTest,
                         testing::Values(QSize(240, 320), QSize(480, 640)),
                         [](const testing::TestParamInfo<QSize>& info) {
                             // googletest accepts only letters, digits and underscores in these
                             // names; 240 by 320 becomes "s240x320".
                             return "s" + std::to_string(info.param.width()) + "x" +
                                    std::to_string(info.param.height());
                         });

} // namespace SettingsListTest_cpp
