// The widgets the shell's pages are built from: message box, picture buttons, long-press
// button and the title bar with its status items.

#include "framework/core/CPMainFrame.h"
#include "framework/widgets/CPBatteryTitleItem.h"
#include "framework/widgets/CPImageItem.h"
#include "framework/widgets/CPLgPrsPushBtn.h"
#include "framework/widgets/CPMsgDialog.h"
#include "framework/widgets/CPSignalFixTitleItem.h"
#include "framework/widgets/CPSignalTitleItem.h"
#include "framework/widgets/CPTitleBar.h"
#include "platform/PowerStatus.h"
#include "tests/app/ShownMessage.h"
#include "tests/support/ChineseChild.h"
#include "tests/support/PageHarness.h"
#include "tests/support/Patience.h"
#include "tests/support/ProgramLog.h"
#include "tests/support/TempDeviceRoot.h"

#include <QElapsedTimer>
#include <QFontMetrics>
#include <QLabel>
#include <QPushButton>
#include <QResource>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

namespace WidgetsTest_cpp {

using sondrix::test::HarnessOptions;
using sondrix::test::PageHarness;
using sondrix::test::ProgramLog;
using sondrix::test::TempDeviceRoot;

namespace {

// Presses the button of that text once the box runs.
void pressLater(CPMsgDialog& box, const QString& text)
{
    // The zero timer can fire only once an event loop runs, here the one exec() starts, so this
    // helper is called before exec(). The button list is read when the timer fires, which lets it
    // find a button that exec() itself adds. The text is captured by value because callers pass a
    // temporary; the box is captured by reference and has to outlive the call. If no button has
    // the text, nothing is clicked and the box stays open.
    QTimer::singleShot(0, &box, [&box, text] {
        for (QPushButton* button : box.Buttons()) {
            if (button->text() == text)
                button->click();
        }
    });
}

// Buttons count from 0 in the order they were added, so Cancel is 1 and OK is 0. The same box runs
// twice to show that neither the result nor the wrapped text of the first run carries over into
// the second.
TEST(MsgDialogTest, ResultIsThePositionOfThePressedButton)
{
    CPMsgDialog box(QStringLiteral("Delete?"));
    box.AddButton(QStringLiteral("OK"));
    box.AddButton(QStringLiteral("Cancel"));
    // Before the first run the result is -1, the same value a box closed without a button gives.
    EXPECT_EQ(box.Result(), -1);
    pressLater(box, QStringLiteral("Cancel"));
    EXPECT_EQ(box.exec(), 1);
    EXPECT_EQ(box.Result(), 1);
    // The label is found by its object name, and the pointer is used again after the second
    // exec(), so both runs have to use the same label.
    const QLabel* label = box.findChild<QLabel*>(QStringLiteral("label"));
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(label->text(), QStringLiteral("\nDelete?")) << "shown wrapped";
    EXPECT_EQ(box.Text(), QStringLiteral("Delete?"));
    // Wrapping the label's already wrapped text again would give "\n\nDelete?", because a leading
    // line feed counts as an empty line of its own.
    pressLater(box, QStringLiteral("OK"));
    EXPECT_EQ(box.exec(), 0);
    EXPECT_EQ(label->text(), QStringLiteral("\nDelete?")) << "a second show wraps the message once";
    // One position below the range and one just past two buttons: both give null instead of
    // reaching outside the list.
    EXPECT_EQ(box.GetButton(-1), nullptr);
    EXPECT_EQ(box.GetButton(2), nullptr);
    EXPECT_EQ(box.GetButton(1)->text(), QStringLiteral("Cancel"));

    CPMsgDialog plain(QStringLiteral("Saved."));
    // Close does not exist yet when this is queued. It is there by the time the timer fires inside
    // exec().
    pressLater(plain, QStringLiteral("Close"));
    EXPECT_EQ(plain.exec(), 0) << "a box without buttons gets Close";
    EXPECT_EQ(plain.GetButtonsCount(), 1);

    CPMsgDialog closed(QStringLiteral("Left"));
    closed.AddButton(QStringLiteral("OK"));
    // The box has a button, yet closing it gives -1, so a caller can tell closing apart from
    // pressing the button at position 0.
    QTimer::singleShot(0, &closed, &CPMsgDialog::OnCloseButton);
    EXPECT_EQ(closed.exec(), -1);
}

// In a Chinese session the button a box gets when it has none reads Chinese.
TEST(MsgDialogChineseTest, TheAddedButtonIsChinese)
{
    // The string repeats this test's own suite and name, so renaming the test means changing it
    // here as well. Where the helper returns true there is nothing left to check in this process;
    // the lines below run only where it returns false.
    if (sondrix::test::ranInChineseChild("MsgDialogChineseTest.TheAddedButtonIsChinese"))
        return;
    PageHarness harness; // the session's translations
    harness.start(101);
    CPMsgDialog plain(QStringLiteral("已保存。"));
    QString shown;
    // pressLater() would need to know the text that is being tested, so the text is copied out
    // while the box runs. The close call after it ends the run; without it exec() would not
    // return.
    QTimer::singleShot(0, &plain, [&plain, &shown] {
        shown = plain.GetButton(0)->text();
        plain.OnCloseButton();
    });
    plain.exec();
    EXPECT_EQ(shown, QStringLiteral("关闭"));
}

// The second exec() is called from inside the event loop of the first. It has to come back at once
// with -1 and a logged warning, and leave the outer run able to finish normally.
TEST(MsgDialogTest, NestedExecIsRefused)
{
    CPMsgDialog box(QStringLiteral("Outer"));
    box.AddButton(QStringLiteral("OK"));
    // Starting at 0 rather than -1 makes the later check fail if the inner call never took place.
    int nested = 0;
    const TempDeviceRoot root;
    const ProgramLog log;
    QTimer::singleShot(0, &box, [&] {
        // The click must follow the nested call: it ends the outer run with result 0, which shows
        // that the refusal did no harm to the box.
        nested = box.exec();
        box.GetButton(0)->click();
    });
    EXPECT_EQ(box.exec(), 0);
    EXPECT_EQ(nested, -1);
    EXPECT_TRUE(
        log.lines().contains(QStringLiteral("Warning: CPMsgDialog::exec: Recursive call detected")))
        << log.text().toStdString();
}

// The text and the expected result are UTF-8, and the name only labels a failure.
struct WrapCase
{
    const char* name;
    const char* text;
    const char* wrapped;
};

// The texts are far narrower than 200 pixels, so only line feeds split them. Each line gets a line
// feed in front: "a\n\nb" is the lines "a", "" and "b" and becomes "\na\n\nb". A line feed at the
// end opens no further line, and an empty text has no lines at all and stays empty.
TEST(MsgDialogTest, WrapTable)
{
    // A size in pixels instead of points keeps the measured widths independent of the screen's
    // resolution setting.
    QFont font(QStringLiteral("黑体"));
    font.setPixelSize(12);
    const QFontMetrics metrics(font);
    const WrapCase cases[] = {
        {"two line feeds", "a\n\nb", "\na\n\nb"},
        {"trailing line feed", "a\n", "\na"},
        {"empty", "", ""},
        {"one line", "abc", "\nabc"},
    };
    for (const WrapCase& c : cases) {
        EXPECT_EQ(CPMsgDialog::WrapText(QString::fromUtf8(c.text), metrics, 200),
                  QString::fromUtf8(c.wrapped))
            << c.name;
    }
}

// Where a line breaks depends on the font that is installed, so the test checks what must hold for
// every line instead of comparing with fixed strings.
TEST(MsgDialogTest, WrappedLinesFitAndNarrowLabelsStillEnd)
{
    QFont font(QStringLiteral("黑体"));
    font.setPixelSize(12);
    const QFontMetrics metrics(font);
    const QString text = QStringLiteral("The storage card is almost full, please make room "
                                        "before collecting more features.");
    const int width = 80;
    const QString wrapped = CPMsgDialog::WrapText(text, metrics, width);
    // mid(1) drops the line feed in front of the first line; with it, split() would give an empty
    // first entry.
    const QStringList lines = wrapped.mid(1).split(QLatin1Char('\n'));
    // With at least three lines the first one was certainly ended by the width, which the checks
    // on its length below rely on.
    ASSERT_GT(lines.size(), 2);
    for (const QString& line : lines)
        EXPECT_LE(metrics.horizontalAdvance(line), width) << line.toStdString();
    // The last fitting character and the overflowing one begin the next line.
    const QString first = lines.at(0);
    // If the first line kept 11 characters, 12 would still have fitted and 13 would not: the line
    // gives up one character more than it has to.
    EXPECT_LE(metrics.horizontalAdvance(text.left(first.size() + 1)), width);
    EXPECT_GT(metrics.horizontalAdvance(text.left(first.size() + 2)), width);
    // Joining without a separator gives back the whole text, so a break drops nothing, not even a
    // space that falls on it.
    EXPECT_EQ(lines.join(QString()), text);

    // A path breaks as any other text, and nothing of it is lost.
    const QString path = QStringLiteral("/StorageCard/Track/AutoSaveTrk-20140703");
    const QStringList pieces = CPMsgDialog::WrapText(path, metrics, width).mid(1).split('\n');
    ASSERT_GT(pieces.size(), 1);
    EXPECT_EQ(pieces.join(QString()), path);
    for (const QString& piece : pieces)
        EXPECT_LE(metrics.horizontalAdvance(piece), width) << piece.toStdString();

    // Narrower than two characters (or below zero): one character a line, and it ends.
    for (int narrow : {-20, 0, 5}) {
        QElapsedTimer clock;
        clock.start();
        // A line takes at least one character even if that character alone is too wide. This is
        // what moves the wrap forward, so four characters give four lines at each of these widths.
        const QString one = CPMsgDialog::WrapText(QStringLiteral("WWWW"), metrics, narrow);
        EXPECT_EQ(one, QStringLiteral("\nW\nW\nW\nW")) << narrow;
        // On purpose: a wrap that never ends runs until stopped; one that ends takes microseconds.
        EXPECT_LT(clock.elapsed(), 1000);
    }
}

// The wrapped text as the rule makes it, measured character by character.
QString wrapByEveryCharacter(const QString& text, const QFontMetrics& metrics, int width)
{
    // The line feed goes in front of each line and not between lines, so a text without lines
    // gives an empty string, as WrapText does.
    QString wrapped;
    for (const QString& line : ShownMessage::linesByTheRule(text, metrics, width))
        wrapped += QLatin1Char('\n') + line;
    return wrapped;
}

// Compares WrapText with the reference above for five texts, two font sizes and five widths, 50
// combinations in all. An expected string would hold for one font only, while the reference is
// measured with the same metrics as the call it checks.
TEST(MsgDialogTest, WrappingAgreesWithMeasuringEveryCharacter)
{
    // Latin and Chinese characters of different widths share lines here, and the text ends in two
    // line feeds. Repeating it puts those line feeds in the middle as well as at the end.
    const QString mixed = QStringLiteral("The storage card is almost full. 存储卡空间不足，"
                                         "请清理后再采集。\nWWW iii\n\n");
    const QString texts[] = {
        mixed.repeated(2),
        QStringLiteral("一二三四五六七八九十").repeated(8),
        QStringLiteral("averyveryverylongwordwithoutanyspaceatall").repeated(3) +
            QStringLiteral("\n"),
        QStringLiteral("W\nWW\nWWW\n\n\nx"),
        QStringLiteral("Track export to\n/StorageCard/Export/AVeryLongFolderName/Walk.gpx  \n"
                       "  indented   words  "),
    };
    for (const int pixels : {9, 16}) {
        QFont font(QStringLiteral("黑体"));
        font.setPixelSize(pixels);
        const QFontMetrics metrics(font);
        for (const QString& text : texts) {
            // The widths run from below zero, through some that hold only a character or two, to
            // one that takes a good part of a sentence.
            for (const int width : {-5, 10, 25, 80, 190}) {
                EXPECT_EQ(CPMsgDialog::WrapText(text, metrics, width),
                          wrapByEveryCharacter(text, metrics, width))
                    << pixels << " px font, width " << width << ": " << text.left(20).toStdString();
            }
        }
    }
}

// Messages shown through the frame at each screen size, read off the label as laid out.
class MsgDialogScreenTest : public testing::TestWithParam<QSize>
{};

// Shows the message in a box with an OK button over the harness's page, as the user reads it.
ShownMessage showThroughTheFrame(PageHarness& harness, const QString& message)
{
    // The box lives on the stack, so the frame must be done with it before this function returns.
    // Everything the tests look at is therefore copied into the returned ShownMessage.
    CPMsgDialog box(message);
    box.AddButton(QStringLiteral("OK"));
    ShownMessage shown;
    // The reading comes before the click, because the click ends the run and the box is to be
    // measured while it is on the screen.
    QTimer::singleShot(0, &box, [&box, &shown] {
        shown = ShownMessage::of(box);
        box.GetButton(0)->click();
    });
    harness.frame().ShowMessageBox(&box);
    // Result 0 means that the click on OK ended the box. The check is an EXPECT because the ASSERT
    // forms cannot be used in a function that returns a value.
    EXPECT_EQ(box.Result(), 0);
    return shown;
}

// The box's own examples: a leading empty line, a line feed at the end adds none, two in a row
// give an empty line.
TEST_P(MsgDialogScreenTest, ExamplesShowTheirLines)
{
    struct Case
    {
        const char* message;
        const char* shown;
    };
    const Case cases[] = {
        {"a\n\nb", "\na\n\nb"},
        {"a\n", "\na"},
        {"", ""},
    };
    // One harness serves all cases, so the boxes are shown one after another over the same page.
    HarnessOptions options;
    options.screen = GetParam();
    PageHarness harness(options);
    harness.start(101);
    for (const Case& c : cases) {
        const ShownMessage shown = showThroughTheFrame(harness, QString::fromUtf8(c.message));
        EXPECT_EQ(shown.shownText, QString::fromUtf8(c.shown)) << c.message;
        // Comparing with an empty list, rather than asking whether the list is empty, makes a
        // failure print the faults found.
        EXPECT_EQ(shown.faults(), QStringList()) << c.message;
    }
}

// Messages wider than the box: the lines are those the rule makes, so the character that
// overflowed a line and the one before it begin the next, words or not; every line stays within
// the box and the button stays on the screen.
TEST_P(MsgDialogScreenTest, LongLinesBreakByTheBoxRule)
{
    struct Case
    {
        const char* name;
        const char* message;
    };
    const Case cases[] = {
        {"english",
         "Deleting project on use currently will cancel all collectting! The same named project "
         "has already exists, and the Collection Terminal keeps its data.\n\nExit Application?"},
        {"chinese", "正在采集的要素将暂停并保留在其项目中。删除当前使用的项目将取消所有采集，"
                    "同名项目目录已经存在。\n\n退出程序？"},
        {"mixed", "地图字体：文泉驿点阵宋体（GPL-2.0，含字体例外）。手写：Make Me a Hanzi 笔画"
                  "（Arphic PL），Hershey 字体。拼音：Unicode Unihan（Unicode 许可）。"},
        {"long path", "Track export to\n/Storage Card/Exports/AFolderNameLongerThanTheScreen"
                      "IsWide/Walk.gpx"},
    };
    HarnessOptions options;
    options.screen = GetParam();
    PageHarness harness(options);
    harness.start(101);
    for (const Case& c : cases) {
        const ShownMessage shown = showThroughTheFrame(harness, QString::fromUtf8(c.message));
        // A message shown on a single line has no break to examine, so the test stops there
        // instead of passing without having checked one.
        ASSERT_GT(shown.lines.size(), 1) << c.name;
        EXPECT_EQ(shown.faults(), QStringList()) << c.name << "\n"
                                                 << shown.lines.join('\n').toStdString();
        // Spaces become hyphens and the screen width ends the name, as in "message-long-path-240",
        // so the two screen sizes do not overwrite each other's pictures. The box itself is gone
        // by now; the picture was taken while it ran.
        harness.savePng(shown.screen, QStringLiteral("message-%1-%2")
                                          .arg(QString::fromLatin1(c.name).replace(' ', '-'))
                                          .arg(GetParam().width()));
    }
}

// Every test of the class runs once per size. The suffixes w240 and w480 must differ from each
// other, so a further size with one of these widths would need its height in the name too.
INSTANTIATE_TEST_SUITE_P(BothScreens, MsgDialogScreenTest,
                         testing::Values(QSize(240, 320), QSize(480, 640)),
                         [](const testing::TestParamInfo<QSize>& info) {
                             return "w" + std::to_string(info.param.width());
                         });

// Follows one press that leaves the button and comes back, then one that ends outside. The spies
// count across both, so the second set of numbers includes the first.
TEST(ImageItemTest, ClickOnlyOnAReleaseOverTheButton)
{
    QPixmap normal(40, 40);
    normal.fill(Qt::red);
    QPixmap down(40, 40);
    down.fill(Qt::green);
    CPImageItem item(normal, down);
    item.resize(40, 40);
    item.show();
    QSignalSpy clicked(&item, &CPImageItem::btnClicked);
    QSignalSpy pressed(&item, &CPImageItem::pressed);
    QSignalSpy leaved(&item, &CPImageItem::leaved);
    QSignalSpy released(&item, &CPImageItem::released);

    QTest::mousePress(&item, Qt::LeftButton, {}, QPoint(20, 20));
    // The item is 40 by 40, so (80, 80) lies outside it and (10, 10) is inside again.
    QTest::mouseMove(&item, QPoint(80, 80));
    QTest::mouseMove(&item, QPoint(10, 10));
    QTest::mouseRelease(&item, Qt::LeftButton, {}, QPoint(10, 10));
    // Coming back over the button with the mouse still down counts as a second press, which makes
    // two pressed signals for one leaved signal.
    EXPECT_EQ(pressed.count(), 2);
    EXPECT_EQ(leaved.count(), 1);
    EXPECT_EQ(released.count(), 1);
    EXPECT_EQ(clicked.count(), 1) << "press, leave, return, release";

    QTest::mousePress(&item, Qt::LeftButton, {}, QPoint(20, 20));
    QTest::mouseMove(&item, QPoint(80, 80));
    QTest::mouseRelease(&item, Qt::LeftButton, {}, QPoint(80, 80));
    // The release is reported wherever it happens, so released rises to 2 while clicked stays at
    // 1.
    EXPECT_EQ(released.count(), 2);
    EXPECT_EQ(clicked.count(), 1) << "a release off the button clicks nothing";
}

// The 20 pixel normal picture is centred in the 40 pixel item, so its corner is at (10, 10). The
// 30 pixel pressed picture starts from that same corner and covers 10 to 39 both ways. Centred by
// its own size it would cover 5 to 34, and the pixel at (39, 10) would be background.
TEST(ImageItemTest, PressedPictureDrawnFromTheNormalCorner)
{
    QPixmap normal(20, 20);
    normal.fill(Qt::red);
    QPixmap down(30, 30);
    down.fill(Qt::green);
    CPImageItem item(normal, down);
    item.resize(40, 40);
    QTest::mousePress(&item, Qt::LeftButton, {}, QPoint(20, 20));
    // The picture has to be taken between press and release, while the item is in its pressed
    // state.
    const QImage shot = item.grab().toImage();
    EXPECT_EQ(QColor(shot.pixel(10, 10)), QColor(Qt::green));
    EXPECT_EQ(QColor(shot.pixel(39, 5)), QColor(shot.pixel(0, 0))) << "untouched background";
    EXPECT_EQ(QColor(shot.pixel(39, 10)), QColor(Qt::green));
    QTest::mouseRelease(&item, Qt::LeftButton, {}, QPoint(20, 20));
    // After the release the normal picture covers 10 to 29 again, so (15, 15) is red.
    EXPECT_EQ(QColor(item.grab().toImage().pixel(15, 15)), QColor(Qt::red));
}

TEST(LongPressTest, HoldingEmitsEveryTwoSeconds)
{
    CPLgPrsPushBtn button;
    button.resize(40, 40);
    button.show();
    QSignalSpy longPressed(&button, &CPLgPrsPushBtn::lgPressed);
    QSignalSpy clicked(&button, &QPushButton::clicked);
    // The clock starts before the press, so the measured time can only be longer than the hold and
    // the lower bound below stays valid.
    QElapsedTimer held;
    held.start();
    QTest::mousePress(&button, Qt::LeftButton);
    ASSERT_TRUE(
        QTest::qWaitFor([&] { return longPressed.count() >= 2; }, sondrix::test::kPatienceMs));
    // Coarse timers may fire up to 5 % early; a busy machine only makes them late.
    EXPECT_GE(held.elapsed(), 2 * 1900);
    // The release must come before the next two seconds are over, or a third long press would be
    // counted. A held button still gives its ordinary click when it is let go.
    QTest::mouseRelease(&button, Qt::LeftButton);
    EXPECT_EQ(longPressed.count(), 2);
    EXPECT_EQ(clicked.count(), 1);
    QTest::mousePress(&button, Qt::LeftButton);
    QTest::mouseRelease(&button, Qt::LeftButton);
    // The short wait lets pending events run before the counts are read again.
    QTest::qWait(50);
    EXPECT_EQ(longPressed.count(), 2) << "a short press";
    EXPECT_EQ(clicked.count(), 2);
}

// Lays out one supply the way Linux does: a directory per supply with one small file per
// attribute. A further call for the same name overwrites the files it lists and leaves the others
// in place. A failed ASSERT returns from this function only, and the calling test goes on.
void writeSupply(const QString& root, const QString& name,
                 const std::vector<std::pair<const char*, QByteArray>>& attributes)
{
    QDir().mkpath(root + QLatin1Char('/') + name);
    for (const auto& [file, value] : attributes) {
        QFile out(root + QLatin1Char('/') + name + QLatin1Char('/') + QLatin1String(file));
        ASSERT_TRUE(out.open(QIODevice::WriteOnly));
        // The value ends in a line feed, as the kernel writes it. The file closes at the end of
        // each round, so the value is on disk before anyone reads the tree.
        out.write(value + '\n');
    }
}

TEST(TitleBarTest, BatteryStatesFromThePowerSupplyTree)
{
    QTemporaryDir tree;
    // This setting is shared by the whole process, which is why the test sets it again at its end.
    platform::setPowerSupplyRoot(tree.path());
    // The bar is given the address of this item, so the item is declared first and outlives the
    // bar.
    CPBatteryTitleItem battery(QStringLiteral("battery"), 30, false, CPBatteryTitleItem::Battery0);
    CPTitleBar bar;
    bar.titleItems().AddItem(&battery);
    // The pairs sit on both sides of each limit: 20 is still state 0 and 21 is state 1, then 50
    // and 51, then 80 and 81. A reading of 255, above any real percentage, stays in the highest
    // state.
    const std::pair<int, int> levels[] = {{20, 0}, {21, 1}, {50, 1}, {51, 2},
                                          {80, 2}, {81, 3}, {255, 3}};
    // Mains is present but offline, so the state has to come from the battery's capacity.
    writeSupply(tree.path(), QStringLiteral("AC"), {{"type", "Mains"}, {"online", "0"}});
    for (const auto& [percent, state] : levels) {
        writeSupply(tree.path(), QStringLiteral("BAT0"),
                    {{"type", "Battery"},
                     {"present", "1"},
                     {"status", "Discharging"},
                     {"capacity", QByteArray::number(percent)}});
        bar.updateBatteryTitleItem();
        EXPECT_EQ(battery.Battery(), state) << percent << " %";
    }
    // BAT0 keeps the values of the last round, discharging at 255, so the change to external power
    // can come only from the mains entry.
    writeSupply(tree.path(), QStringLiteral("AC"), {{"type", "Mains"}, {"online", "1"}});
    bar.updateBatteryTitleItem();
    EXPECT_EQ(battery.Battery(), CPBatteryTitleItem::ExternalPower);
    // The directory goes away with this test while the setting would stay, and a later reader
    // would be pointed at a path that no longer exists.
    platform::setPowerSupplyRoot(QString());
}

// The text is the precision followed by a word for the quality. Quality 1 has no word but keeps
// the space after the "m", 1234.5 is cut to 999, quality 0 shows nothing whatever the precision,
// and a negative precision leaves out the number, so quality 5 shows "Float" alone.
TEST(TitleBarTest, FixTexts)
{
    CPSignalFixTitleItem item(QStringLiteral("fix"), 50, false, CPSignalFixTitleItem::NoFix);
    struct Case
    {
        int quality;
        double precision;
        const char* text;
    } const cases[] = {{4, 0.0123, "0.0123m Fixed"},
                       {1, 2.5, "2.5m "},
                       {4, 1234.5, "999m Fixed"},
                       {0, 2.5, ""},
                       {5, -1.0, "Float"}};
    for (const Case& c : cases) {
        item.setSignal(static_cast<CPSignalFixTitleItem::enumFixQuality>(c.quality), c.precision);
        EXPECT_EQ(item.ShownString(), QString::fromLatin1(c.text))
            << c.quality << " " << c.precision;
    }
}

TEST(TitleBarTest, SearchAnimationCyclesEvery500Ms)
{
    // The pictures are in a resource file that has to be registered before any ":/images" path can
    // be loaded.
    const QString rcc =
        QDir(QStringLiteral(SONDRIX_ASSET_DIR_LITERAL)).filePath(QStringLiteral("app_Sondrix.rcc"));
    ASSERT_TRUE(QResource::registerResource(rcc));
    // Images in different formats do not compare equal even when they look the same, so both sides
    // are brought to one format first.
    auto argb = [](const QPixmap& picture) {
        return picture.toImage().convertToFormat(QImage::Format_ARGB32);
    };
    const QImage frames[] = {argb(QPixmap(QStringLiteral(":/images/titlebar/signalNULL1.png"))),
                             argb(QPixmap(QStringLiteral(":/images/titlebar/signalNULL2.png"))),
                             argb(QPixmap(QStringLiteral(":/images/titlebar/signalNULL3.png")))};
    // Null images compare equal to each other, so a picture that failed to load must stop the test
    // before any comparison.
    ASSERT_FALSE(frames[0].isNull());
    CPSignalTitleItem item(QStringLiteral("signal"), 30, false, CPSignalTitleItem::Closed);
    QSignalSpy updates(&item, &CPSignalTitleItem::NeedUpdate);
    // The animation's timer starts with the state: time it from there.
    QElapsedTimer clock;
    clock.start();
    item.setSignal(CPSignalTitleItem::NoFix);
    item.setSignal(CPSignalTitleItem::NoFix);
    EXPECT_EQ(updates.count(), 1) << "the same state twice starts nothing new";
    QList<int> seen;
    // Each round waits for one update and notes which frame is shown. A picture that matches none
    // adds nothing, so the list comes out short and the comparison after the loop fails.
    for (int tick = 0; tick < 3; ++tick) {
        ASSERT_TRUE(updates.wait(sondrix::test::kPatienceMs));
        const QImage shown = argb(item.Picture());
        for (int f = 0; f < 3; ++f) {
            if (shown == frames[f])
                seen.append(f);
        }
    }
    // Coarse timers may fire up to 5 % early.
    EXPECT_GE(clock.elapsed(), 3 * 475 - 5);
    EXPECT_EQ(seen, (QList<int>{0, 1, 2}));
    // wait() reports only signals that arrive after it starts, so an update sent directly by this
    // call does not count as a further step of the animation.
    item.setSignal(CPSignalTitleItem::Fix3D);
    // A window over more than one frame (475 ms): a busy machine can only pass it wrongly.
    EXPECT_FALSE(updates.wait(700)) << "the animation stops with a fix";
    QResource::unregisterResource(rcc);
}

class TitleBarFrameTest : public testing::TestWithParam<int>
{};

// The parameter is the machine type. A click on the item at position 2 is reported for type 2 and
// ignored for type 1.
TEST_P(TitleBarFrameTest, RawRecorderItemClicksOnlyOnItsMachines)
{
    HarnessOptions options;
    options.screen = QSize(240, 320);
    options.machineType = GetParam();
    PageHarness harness(options);
    harness.start(101);
    CPTitleBar* bar = harness.frame().GetTitlebar();
    ASSERT_NE(bar, nullptr);
    QSignalSpy clicked(bar, &CPTitleBar::clicked);
    const CPTitleItem* item = bar->titleItems().GetItem(2);
    // The point is worked out from the item's laid out position, so the test does not depend on
    // fixed coordinates in the bar.
    const QPoint centre(item->Left() + item->Width() / 2, bar->height() / 2);
    QTest::mousePress(bar, Qt::LeftButton, {}, centre);
    QTest::mouseRelease(bar, Qt::LeftButton, {}, centre);
    EXPECT_EQ(clicked.count(), GetParam() == 1 ? 0 : 1);
    // at(0) may be read only where a click was recorded; for machine type 1 the list is empty.
    if (GetParam() != 1) {
        EXPECT_EQ(clicked.at(0).at(0).toInt(), 2);
    }
}

INSTANTIATE_TEST_SUITE_P(MachineTypes, TitleBarFrameTest, testing::Values(1, 2));

// Draws the bar with a short name, one of 400 wide letters and one of 60 Chinese characters, and
// counts the amber pixels outside the capture item's cell. Text that is not clipped to the cell
// would show up in a neighbour.
TEST(TitleBarPaintTest, AmberNeverLeavesItsCell)
{
    HarnessOptions options;
    options.screen = QSize(240, 320);
    PageHarness harness(options);
    harness.start(101);
    CPTitleBar* bar = harness.frame().GetTitlebar();
    CPTitleItem* capture = bar->GetTitleItem(QStringLiteral("capture"));
    ASSERT_NE(capture, nullptr);
    for (const QString& name :
         {QStringLiteral("Home"), QString(400, QLatin1Char('W')), QString(60, QChar(0x91c7))}) {
        capture->setShownString(name);
        const QImage shot = bar->grab().toImage();
        int outside = 0;
        for (int y = 0; y < shot.height(); ++y) {
            for (int x = 0; x < shot.width(); ++x) {
                const QColor c(shot.pixel(x, y));
                // The limits are loose so that the blended edges of letters count too. A colour
                // such as (255, 180, 0) passes, while a grey such as (128, 128, 128) fails because
                // of its blue.
                const bool amberish = c.red() > 120 && c.green() > 80 && c.blue() < 80;
                // The left edge belongs to the cell and the right edge does not: a cell at 30 that
                // is 50 wide covers 30 to 79.
                const bool inCell = x >= capture->Left() && x < capture->Left() + capture->Width();
                // Left of the receiver item: the raw recorder and the empty fix text draw no amber.
                if (amberish && !inCell && x < bar->titleItems().GetItem(4)->Left())
                    ++outside;
            }
        }
        // The length is enough to tell which name failed, as the three have 4, 400 and 60
        // characters.
        EXPECT_EQ(outside, 0) << name.size();
    }
}

} // namespace

} // namespace WidgetsTest_cpp
