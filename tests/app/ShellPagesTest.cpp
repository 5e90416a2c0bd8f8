// Page registration, the hardware-key hook, the no-space callback and the home page, driven
// through the page harness (real frame and document over a temporary device root).

#include "app/shell/CPKeyHook.h"
#include "app/shell/CPMainPage.h"
#include "app/shell/CPPlaceholderPage.h"
#include "app/shell/PageRegistry.h"
#include "common/CPPowerManager.h"
#include "framework/core/CPAppSettings.h"
#include "framework/core/CPDocument.h"
#include "framework/core/CPMainFrame.h"
#include "framework/widgets/CPImageItem.h"
#include "framework/widgets/CPInputDialog.h"
#include "framework/widgets/CPMsgDialog.h"
#include "platform/StoredVariantScreen.h"
#include "tests/app/CountingPage.h"
#include "tests/app/ShownMessage.h"
#include "tests/support/KeptAside.h"
#include "tests/support/PageHarness.h"

#include <QDateTime>
#include <QSettings>
#include <QTemporaryDir>
#include <QTest>
#include <QVBoxLayout>

#include <gtest/gtest.h>

namespace ShellPagesTest_cpp {

using sondrix::test::HarnessOptions;
using sondrix::test::PageHarness;

namespace {

// A key press and release as the device's keys arrive (no text; QTest::keyClick knows only the
// keys of a keyboard).
void pressKey(QWidget* widget, Qt::Key key)
{
    // One call sends both halves of a key stroke, and the hook treats them differently: it may
    // swallow the press, while the release has to pass.
    QTest::sendKeyEvent(QTest::Press, widget, key, QString(), Qt::NoModifier);
    QTest::sendKeyEvent(QTest::Release, widget, key, QString(), Qt::NoModifier);
}

QImage argb(const QPixmap& picture)
{
    // QImage compares the format as well as the pixels, so pictures from different sources are
    // brought to one format before they are compared.
    return picture.toImage().convertToFormat(QImage::Format_ARGB32);
}

HarnessOptions screen(int width, int height)
{
    HarnessOptions options;
    options.screen = QSize(width, height);
    return options;
}

// Counting pages for the ids the frame creates at start and the photo page.
void registerCountingPages(PageHarness& harness)
{
    // The factory runs after the loop has moved on, so each lambda holds its own copy of the id.
    for (int id : {100, 101, 103, 104, 105, 140, 500})
        harness.registerPage(id, [id] { return new CountingPage(id); });
}

CountingPage* countingPage(PageHarness& harness, int id)
{
    // This is null when the id has no page or its page is not a CountingPage; asking for an id may
    // also create the page.
    return qobject_cast<CountingPage*>(harness.frame().getPageMgr().GetPageFromType(id));
}

TEST(PageRegistryTest, EveryRowCreatesItsPageAndUnknownIdsNothing)
{
    PageHarness harness(screen(240, 320));
    harness.start(0);
    PageRegistry::RegisterForms();
    int count = 0;
    const PageRegistry::Row* rows = PageRegistry::rows(count);
    // The fixed count makes any added or dropped row show up here, where the table is walked as a
    // whole.
    ASSERT_EQ(count, 59);
    CPPageMgr& pages = harness.frame().getPageMgr();
    for (int i = 0; i < count; ++i) {
        const PageRegistry::Row& row = rows[i];
        // A page that already exists for the id would be handed back without using the row. It is
        // removed, and deletions posted for later are carried out at once because no event loop
        // runs inside this loop.
        pages.RemovePage(row.id);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        CPFormBase* page = pages.GetPageFromType(row.id);
        ASSERT_NE(page, nullptr) << row.id;
        EXPECT_EQ(pages.GetTypeFromPage(page), row.id);
        if (row.id == 101) {
            EXPECT_STREQ(page->metaObject()->className(), "CPMainPage");
        } else if (row.id == 333) {
            // Comparing the factory's address shows that the row names the dialog's own function,
            // and the class name shows what that function creates.
            EXPECT_EQ(row.factory, &CPInputDialog::CreateObject);
            EXPECT_STREQ(page->metaObject()->className(), "CPInputDialog");
        } else if (!row.factory) {
            EXPECT_EQ(page->GetTitleName(), QString::fromLatin1(row.title)) << row.id;
        }
    }
    // Ids without a row have no factory: nothing is created (the page manager logs only a
    // factory that fails).
    for (int unknown : {111, 250})
        EXPECT_EQ(pages.GetPageFromType(unknown), nullptr) << unknown;
}

struct KeyCase
{
    const char* name;
    // The page that is started and on view when the key arrives; the hook's decision depends on
    // it.
    int page;
    Qt::Key key;
    bool cameraRunning;
    bool frameActive;
    int photosOnPage; // camera key turned into a photo on the page
    bool reachesPage; // the key itself reaches the page
};

class KeyHookTest : public testing::TestWithParam<KeyCase>
{};

// Each case starts one page, sets the frame's active state, installs the hook and sends one key.
// What the page counted then tells whether the key was turned into a photo, swallowed or let
// through.
TEST_P(KeyHookTest, KeysAreDecidedByPage)
{
    const KeyCase& c = GetParam();
    PageHarness harness(screen(240, 320));
    registerCountingPages(harness);
    harness.start(c.page);
    // The frame learns its active state from this signal, so emitting it stands for the window
    // gaining or losing the foreground. The assertion below makes sure the state holds before the
    // key is sent.
    emit harness.document().GetPowerManager()->WindowActiveChange(c.frameActive);
    ASSERT_EQ(harness.frame().GetActiveState(), c.frameActive);
    CPKeyHook hook;
    // The hook asks this function whether the camera runs, so the case decides the answer without
    // a camera. The reference stays valid because the parameter outlives the hook.
    hook.cameraRunning = [&c] { return c.cameraRunning; };
    ASSERT_TRUE(hook.InstallKeyHook());
    CountingPage* page = countingPage(harness, c.page);
    ASSERT_NE(page, nullptr);
    // The key is sent straight to this page, so it must also be the current view, or the case
    // would test another page's rule.
    ASSERT_EQ(harness.frame().GetCurrentView(), page);
    pressKey(page, c.key);
    EXPECT_EQ(page->photos, c.photosOnPage) << c.name;
    // A key the hook swallows never gets into keysPressed, so the list separates swallowed keys
    // from passed ones.
    EXPECT_EQ(page->keysPressed.contains(c.key), c.reachesPage) << c.name;
    EXPECT_TRUE(page->keysReleased.contains(c.key)) << c.name << ": releases always pass";
    hook.RemoveKeyHook();
    // The camera key is the one the hook holds back on pages 100, 101, 103 and 105, so its arrival
    // at the page shows that the hook no longer filters.
    pressKey(page, Qt::Key_Camera);
    EXPECT_TRUE(page->keysPressed.contains(Qt::Key_Camera)) << "the hook is gone";
}

// On page 140 the talk and end keys are held back when the camera runs or the frame is active, and
// the F3 row with neither lets the key through. On page 100 the end key passes even with an active
// frame. A camera key is held back in all its rows but becomes a photo only on 103 and 105.
const KeyCase kKeyCases[] = {
    {"camera key on the point page takes a photo", 103, Qt::Key_Camera, false, true, 1, false},
    {"camera key on the area page takes a photo", 105, Qt::Key_Camera, false, true, 1, false},
    {"camera key on the home page is swallowed", 101, Qt::Key_Camera, false, true, 0, false},
    {"camera key on the map page is swallowed", 100, Qt::Key_Camera, false, true, 0, false},
    {"end key on the photo page while the camera runs", 140, Qt::Key_F4, true, false, 0, false},
    {"talk key on the active photo page", 140, Qt::Key_F3, false, true, 0, false},
    {"talk key on the inactive photo page without camera", 140, Qt::Key_F3, false, false, 0, true},
    {"end key on the map page gives way", 100, Qt::Key_F4, false, true, 0, true},
    {"other keys pass", 103, Qt::Key_A, false, true, 0, true},
};

INSTANTIATE_TEST_SUITE_P(Table, KeyHookTest, testing::ValuesIn(kKeyCases));

TEST(KeyHookMapTest, KeyMapFromAppIniWithFallbacks)
{
    QTemporaryDir folder;
    QSettings ini(folder.filePath(QStringLiteral("app.ini")), QSettings::IniFormat);
    // An entry is named by the device code, and its value is a Qt key given by name or by number.
    // The three entries cover a valid name, an unknown name and a number.
    ini.setValue(QStringLiteral("KeyMap/114"), QStringLiteral("F9"));
    ini.setValue(QStringLiteral("KeyMap/115"), QStringLiteral("no such key"));
    ini.setValue(QStringLiteral("KeyMap/195"), int(Qt::Key_Space));
    CPKeyHook hook;
    hook.LoadKeyMap(ini);
    // Code 114 moves from F3 to F9, so F3 no longer has a code and gives 0. Likewise 195 moves to
    // the space key, which leaves the camera key with 0.
    EXPECT_EQ(hook.deviceCode(Qt::Key_F9), 114);
    EXPECT_EQ(hook.deviceCode(Qt::Key_F3), 0);
    EXPECT_EQ(hook.deviceCode(Qt::Key_F4), 115) << "unreadable entry keeps the default";
    EXPECT_EQ(hook.deviceCode(Qt::Key_Space), 195);
    EXPECT_EQ(hook.deviceCode(Qt::Key_Camera), 0);
}

// The start reads the key map after the settings, which may have met a line that no setting may
// hold and found no free name to keep the file aside under: the user's keys still count, and the
// file stays as it is for the settings' own save.
TEST(KeyHookMapTest, KeyMapBesideALineThatCannotBeKeptAside)
{
    PageHarness harness(screen(240, 320));
    // The clock is fixed so that the names for keeping the file aside, which depend on the time,
    // can all be worked out and taken beforehand.
    const QDateTime now(QDate(2026, 7, 3), QTime(10, 20, 30), Qt::UTC);
    harness.setClock(now.toMSecsSinceEpoch());
    // The doubled backslashes put the escape sequences themselves into the file as text, which is
    // the form an ini file holds them in.
    const QByteArray contents = "[COORD]\nDATUM0=@Variant(\\0\\0\\0\\t\\xff\\xff\\xff\\xf0)\n\n"
                                "[KeyMap]\n195=F9\n114=F7\n";
    const QString path = harness.root().writeFile(QStringLiteral("app.ini"), contents);
    // The names must be taken before the settings file is first handled. The assertion that
    // follows proves the situation was really reached, since the rest of the test would pass just
    // as well with a file that could be moved.
    sondrix::test::takeEveryKeptAsideName(path, now);
    ASSERT_FALSE(platform::screenSettingsFile(path)) << "the file could be kept aside";

    registerCountingPages(harness);
    harness.start(103);
    CPKeyHook hook;
    hook.cameraRunning = [] { return false; };
    // The map is loaded before the hook is installed, so the first key already meets the user's
    // assignment.
    hook.LoadKeyMapFrom(path);
    ASSERT_TRUE(hook.InstallKeyHook());
    CountingPage* page = countingPage(harness, 103);
    ASSERT_NE(page, nullptr);
    pressKey(page, Qt::Key_F9);
    // F9 holds code 195 in this file, so on the point page it acts as the camera key: one photo is
    // taken and the press does not reach the page.
    EXPECT_EQ(page->photos, 1) << "the user's camera key takes the photo";
    EXPECT_FALSE(page->keysPressed.contains(Qt::Key_F9));
    pressKey(page, Qt::Key_Camera);
    // The camera key has lost its code to F9 and is now an ordinary key: the photo count stays at
    // 1 and the press arrives at the page.
    EXPECT_EQ(page->photos, 1);
    EXPECT_TRUE(page->keysPressed.contains(Qt::Key_Camera)) << "the default no longer counts";
    EXPECT_EQ(hook.deviceCode(Qt::Key_F7), CPKeyHook::kTalkKey);
    // The file has no entry for the end key, so F4 keeps its default while the talk key has moved
    // to F7.
    EXPECT_EQ(hook.deviceCode(Qt::Key_F4), CPKeyHook::kEndKey);
    hook.RemoveKeyHook();
    // Comparing all the bytes shows that neither the start nor loading the key map rewrote the
    // file.
    EXPECT_EQ(sondrix::test::readFile(path), contents);
}

struct NoSpaceCase
{
    const char* name;
    // The flags are given in the order point, line, area, matching pages 103, 104 and 105.
    PageRegistry::RecordingState recording;
    bool raw;
    int expectedPage; // 0: none
};

class NoSpaceTest : public testing::TestWithParam<NoSpaceCase>
{};

TEST_P(NoSpaceTest, StopsTheFirstRecordingAndTheRawRecorder)
{
    const NoSpaceCase& c = GetParam();
    PageHarness harness(screen(240, 320));
    registerCountingPages(harness);
    harness.start(101);
    // The query is static and holds a reference to this case, so it is taken away again at the end
    // of the test.
    PageRegistry::SetRecordingQuery([&c] { return c.recording; });
    harness.frame().SetRawRecordeState(c.raw);
    int rawStops = 0;
    // The raw recorder has no page here; the frame's signal is the only trace of its being
    // stopped, so its emissions are counted.
    QObject::connect(&harness.frame(), &CPMainFrame::cancelrawrecord, [&rawStops] { ++rawStops; });
    PageRegistry::OnNoEnoughSpace();
    // All three pages are checked, not just the expected one. In "line before area", page 104 must
    // show 1 while 103 and 105 stay at 0, although an area is being recorded too.
    for (int id : {103, 104, 105})
        EXPECT_EQ(countingPage(harness, id)->onOrOff, id == c.expectedPage ? 1 : 0)
            << c.name << " page " << id;
    // Stopping the raw recorder does not depend on the page choice: "point and raw" expects both a
    // stop on 103 and one signal.
    EXPECT_EQ(rawStops, c.raw ? 1 : 0) << c.name;
    PageRegistry::SetRecordingQuery(nullptr);
}

// The rows fix the order of precedence, with a line chosen ahead of an area. An expected page of 0
// equals none of the ids checked, so all three pages must stay untouched.
const NoSpaceCase kNoSpaceCases[] = {
    {"point and raw", {true, false, false}, true, 103},
    {"area only", {false, false, true}, false, 105},
    {"line before area", {false, true, true}, false, 104},
    {"nothing", {false, false, false}, false, 0},
};

INSTANTIATE_TEST_SUITE_P(Table, NoSpaceTest, testing::ValuesIn(kNoSpaceCases));

struct HomeScreen
{
    const char* name;
    QSize size;
};

class HomePageTest : public testing::TestWithParam<HomeScreen>
{
protected:
    // recordExit is static and has no object to write to, so what it notes is static as well and
    // SetUp has to reset it for each test.
    static int s_exitCode;
    static int s_exits;
    static void recordExit(int code)
    {
        s_exitCode = code;
        ++s_exits;
    }
    void SetUp() override
    {
        s_exits = 0;
        // The exit code starts at -1 so that an expected 0 can only come from a real call.
        s_exitCode = -1;
        // The page calls this function in place of ending the program, which would take the test
        // run down with it.
        CPMainPage::SetExitFun(&recordExit);
    }
    void TearDown() override
    {
        CPMainPage::SetExitFun(nullptr);
        PageRegistry::SetRecordingQuery(nullptr);
    }
};

int HomePageTest::s_exitCode = -1;
int HomePageTest::s_exits = 0;

TEST_P(HomePageTest, LayoutPicturesAndTitleBar)
{
    const QSize size = GetParam().size;
    PageHarness harness(screen(size.width(), size.height()));
    harness.registerPage(101, [] { return new CPMainPage(); });
    harness.start(101);
    auto* page = qobject_cast<CPMainPage*>(harness.frame().GetCurrentView());
    ASSERT_NE(page, nullptr);
    // Positions are written at the 240-pixel design width and multiplied by this factor, which is
    // 1 for 240 by 320 and 2 for 480 by 640.
    const int f = size.width() / 240;
    const QImage shot = harness.grab();
    harness.savePng(shot, QStringLiteral("home-%1").arg(GetParam().name));

    // Title bar: black with amber text.
    const int bar = 20 * f;
    EXPECT_EQ(harness.frame().GetTitlebarHeight(), bar);
    // The text covers part of the bar, so only more than half has to be black: over 2400 of 4800
    // pixels on the small screen and over 9600 of 19200 on the large one.
    EXPECT_GT(sondrix::test::countPixels(shot, QRect(0, 0, size.width(), bar), QColor(0, 0, 0)),
              size.width() * bar / 2);
    int amber = 0;
    // Each exact match adds 1. Smoothed letter edges blend with the black, so a single pixel of
    // the pure colour is enough.
    for (int y = 0; y < bar; ++y)
        for (int x = 0; x < size.width(); ++x)
            amber += QColor(shot.pixel(x, y)) == QColor(244, 177, 28);
    EXPECT_GT(amber, 0) << "the page name in amber";

    // Small buttons below the bar.
    const std::pair<const char*, int> small[] = {
        {"settingBtn", 70}, {"toolBtn", 150}, {"exitBtn", 225}};
    for (const auto& [name, y] : small) {
        auto* button = page->findChild<CPImageItem*>(QString::fromLatin1(name));
        ASSERT_NE(button, nullptr) << name;
        EXPECT_EQ(button->geometry(), QRect(200 * f, y * f, 41 * f, 41 * f)) << name;
    }
    // Big buttons: margins 30 and 50 at the design size.
    const QMargins margins = page->layout()->contentsMargins();
    EXPECT_EQ(margins, QMargins(30 * f, 50 * f, 30 * f, 50 * f));
    EXPECT_EQ(page->gisButton()->normalPixmap().size(), QSize(160 * f, 100 * f));

    // English pictures after language 1, on the next show (the harness's system is not Chinese).
    harness.document().GetSettings().SetLanguage(0);
    page->slotBeforeShow();
    const QImage chinese = argb(page->gisButton()->normalPixmap());
    EXPECT_NE(chinese, argb(QPixmap(QStringLiteral(":/images/main/sondrix/EN-GIS-collect.png"))));
    harness.document().GetSettings().SetLanguage(1);
    page->slotBeforeShow();
    EXPECT_EQ(argb(page->gisButton()->normalPixmap()),
              argb(QPixmap(QStringLiteral(":/images/main/sondrix/EN-GIS-collect.png"))));
    EXPECT_EQ(argb(page->mapButton()->normalPixmap()),
              argb(QPixmap(QStringLiteral(":/images/main/sondrix/EN-map.png"))));
    // Going back to language 0 must bring back the very picture kept above, so the choice is made
    // anew on each show and not just once.
    harness.document().GetSettings().SetLanguage(0);
    page->slotBeforeShow();
    EXPECT_EQ(argb(page->gisButton()->normalPixmap()), chinese);
}

TEST_P(HomePageTest, ExitAsksAndEndsOnlyOnOk)
{
    const QSize size = GetParam().size;
    PageHarness harness(screen(size.width(), size.height()));
    harness.registerPage(101, [] { return new CPMainPage(); });
    harness.start(101);
    auto* exit =
        harness.frame().GetCurrentView()->findChild<CPImageItem*>(QStringLiteral("exitBtn"));
    ASSERT_NE(exit, nullptr);

    // The answer is arranged before the click because the box opens and is answered while
    // mouseClick runs; afterwards it would be too late.
    harness.answerNextBox(QStringLiteral("OK"));
    QTest::mouseClick(exit, Qt::LeftButton);
    ASSERT_TRUE(harness.boxAnswered());
    EXPECT_EQ(harness.seenBox().buttons, (QStringList{"OK", "Cancel"}));
    // The box wraps its text for the label: compare without the line feeds.
    auto unwrapped = [&harness] {
        return QString(harness.seenBox().text).remove(QLatin1Char('\n'));
    };
    EXPECT_EQ(unwrapped(), QStringLiteral("Are You Sure To Exit Collection Terminal?"));
    EXPECT_EQ(s_exits, 1);
    EXPECT_EQ(s_exitCode, 0);

    // With a line being recorded the page must ask a different question, one that says what
    // happens to the feature.
    PageRegistry::SetRecordingQuery([] {
        return PageRegistry::RecordingState{false, true, false};
    });
    harness.answerNextBox(QStringLiteral("Cancel"));
    QTest::mouseClick(exit, Qt::LeftButton);
    ASSERT_TRUE(harness.boxAnswered());
    EXPECT_EQ(harness.seenBox().text,
              QStringLiteral("The feature being collected stays in its project, paused.\n\nExit "
                             "Application?"));
    // The count is still the 1 from the first click, so the second click added no exit.
    EXPECT_EQ(s_exits, 1) << "Cancel leaves everything running";
}

// The exit questions wrap by the box's rule, within the box, and keep their buttons on screen.
TEST_P(HomePageTest, ExitQuestionsWrapByTheBoxRule)
{
    const QSize size = GetParam().size;
    PageHarness harness(screen(size.width(), size.height()));
    harness.registerPage(101, [] { return new CPMainPage(); });
    harness.start(101);
    auto* exit =
        harness.frame().GetCurrentView()->findChild<CPImageItem*>(QStringLiteral("exitBtn"));
    ASSERT_NE(exit, nullptr);
    // Both questions are measured: the short one when nothing is recorded and the longer one with
    // its blank line while a line is recorded.
    for (const bool recording : {false, true}) {
        PageRegistry::SetRecordingQuery([recording] {
            return PageRegistry::RecordingState{false, recording, false};
        });
        ShownMessage shown;
        // The callback receives the box while it is still open, so its lines and the screen are
        // captured then. After the click only this copy is left to examine.
        harness.answerNextBox(QStringLiteral("Cancel"),
                              [&shown](CPMsgDialog* box) { shown = ShownMessage::of(*box); });
        QTest::mouseClick(exit, Qt::LeftButton);
        ASSERT_TRUE(harness.boxAnswered()) << recording;
        // Comparing with an empty list makes a failure print the faults themselves, followed by
        // the lines as they were wrapped.
        EXPECT_EQ(shown.faults(), QStringList()) << shown.lines.join('\n').toStdString();
        harness.savePng(shown.screen, QStringLiteral("home-exit-%1-%2")
                                          .arg(recording ? "recording" : "idle")
                                          .arg(GetParam().name));
    }
    EXPECT_EQ(s_exits, 0);
}

TEST_P(HomePageTest, ButtonsOpenTheirPages)
{
    const QSize size = GetParam().size;
    PageHarness harness(screen(size.width(), size.height()));
    harness.registerPage(101, [] { return new CPMainPage(); });
    for (int id : {102, 180, 240})
        harness.registerTestPage(id);
    harness.start(101);
    // A null name stands for a big button, which the page offers through an accessor; the target
    // then tells which one, 102 for gisButton and 100 for mapButton.
    const std::pair<const char*, int> buttons[] = {
        {"toolBtn", 240}, {"settingBtn", 180}, {nullptr, 102}, {nullptr, 100}};
    for (const auto& [name, target] : buttons) {
        // On the first pass the home page is already on view, so being there counts as much as a
        // successful return to it.
        ASSERT_TRUE(harness.frame().GoBackTo(101) ||
                    harness.frame().GetTypeFromPage(harness.frame().GetCurrentView()) == 101);
        // A page change goes on after the call that began it, so the click waits until the switch
        // is over.
        ASSERT_TRUE(PageHarness::waitFor([&] { return !harness.frame().IsSwitching(); }));
        auto* home = qobject_cast<CPMainPage*>(harness.frame().GetCurrentView());
        ASSERT_NE(home, nullptr);
        CPImageItem* button = name ? home->findChild<CPImageItem*>(QString::fromLatin1(name))
                                   : (target == 102 ? home->gisButton() : home->mapButton());
        QTest::mouseClick(button, Qt::LeftButton);
        // A structured binding cannot be captured directly by a lambda in C++17, so target is
        // copied into a capture of its own.
        EXPECT_TRUE(PageHarness::waitFor([&, target = target] {
            return harness.frame().GetTypeFromPage(harness.frame().GetCurrentView()) == target;
        })) << target;
        // The switch must be finished before the next pass goes back, or before the harness is
        // destroyed after the last button.
        ASSERT_TRUE(PageHarness::waitFor([&] { return !harness.frame().IsSwitching(); }));
    }
}

const HomeScreen kHomeScreens[] = {{"s240x320", QSize(240, 320)}, {"s480x640", QSize(480, 640)}};

INSTANTIATE_TEST_SUITE_P(BothScreens, HomePageTest, testing::ValuesIn(kHomeScreens),
                         [](const testing::TestParamInfo<HomeScreen>& info) {
                             // The screen's name becomes the ending of the test's name, where
                             // GoogleTest takes only letters, digits and underscores. The same
                             // name goes into the saved pictures' file names.
                             return std::string(info.param.name);
                         });

} // namespace

} // namespace ShellPagesTest_cpp
