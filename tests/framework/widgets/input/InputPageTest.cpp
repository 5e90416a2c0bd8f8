/*
 * Drives the text input page through a real main frame: a field on a test page is tapped, text is
 * entered in the page's line, and Done, Enter, Cancel or Escape ends the edit. Until the edit is
 * accepted, the text lives only in the page's line; acceptance writes it to the field and emits
 * ReceivedStr, while cancelling leaves both alone. Each test builds its own InputPageFixture,
 * which also resets the global keyboard type, so no keyboard choice leaks between tests. The
 * checks cover geometry, titles, number limits, physical keys, Chinese texts, and a limit of 31
 * device bytes.
 */
#include "tests/framework/widgets/input/InputFixture.h"

#include "framework/core/CPMainFrame.h"
#include "framework/widgets/CPInputDialog.h"
#include "framework/widgets/CPLgPrsPushBtn.h"
#include "framework/widgets/CPTitleBar.h"
#include "framework/widgets/CPTitleItem.h"
#include "framework/widgets/CPfrmPopupMenu.h"
#include "platform/Text.h"
#include "tests/support/ChineseChild.h"

#include <QClipboard>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QInputMethodEvent>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

#include <functional>
#include <string>

namespace InputPageTest_cpp {

namespace {

using sondrix::test::countPixels;
using sondrix::test::InputPageFixture;
using sondrix::test::PageHarness;

TEST(InputPageTest, PageZeroThreeThreeIsTheInputPage)
{
    // The factory returns the page as its base class and without a parent, so the unique_ptr is
    // its sole owner here; a page with a parent could be deleted twice.
    std::unique_ptr<CPFormBase> page(CPInputDialog::CreateObject());
    ASSERT_TRUE(qobject_cast<CPInputDialog*>(page.get()));
    EXPECT_EQ(page->parent(), nullptr);
    EXPECT_EQ(page->GetTitleName(), QStringLiteral("Input Dialog"));
}

// Follows one edit from tap to Done on both screen sizes: the page covers everything below the
// title bar, takes over the field's text, and gives the field its new value only at the end.
TEST(InputPageTest, TappedFieldIsEditedOnThePageUnderTheTitleBar)
{
    for (const QSize screen : {QSize(240, 320), QSize(480, 640)}) {
        SCOPED_TRACE(screen.width());
        InputPageFixture f(screen);
        f.field->setText(QStringLiteral("OLD"));
        // qOverload<> picks the ReceivedStr overload without arguments. The spy is set before the
        // tap, so a signal sent too early, on opening, would be counted as well.
        QSignalSpy received(f.field, qOverload<>(&CPMyLineEdit::ReceivedStr));
        f.tapField();
        CPInputDialog* input = f.input();
        ASSERT_TRUE(input->isVisible());
        CPMainFrame& frame = f.harness->frame();
        EXPECT_EQ(input->geometry(), QRect(0, frame.GetTitlebarHeight(), screen.width(),
                                           screen.height() - frame.GetTitlebarHeight()));
        EXPECT_FALSE(f.page->isVisible());
        EXPECT_EQ(input->LineEdit()->text(), QStringLiteral("OLD"));
        // The old text arrives fully selected, so the first key replaces it: N, E, W give NEW
        // below and not OLDNEW.
        EXPECT_EQ(input->LineEdit()->selectedText(), QStringLiteral("OLD"));

        const QImage shot = f.harness->grab();
        f.harness->savePng(shot, QStringLiteral("input-page-%1").arg(screen.width()));
        const QRect below(0, frame.GetTitlebarHeight(), screen.width(),
                          screen.height() - frame.GetTitlebarHeight());
        // Geometry alone does not prove what is painted on top, so the grabbed picture is searched
        // for the test page's fill colour; a single pixel of it below the title bar fails the
        // test.
        EXPECT_EQ(countPixels(shot, below, f.page->fill()), 0) << "the page lies over the field";
        const QRect keys = QRect(f.keyboard()->mapTo(&frame, QPoint(0, 0)), f.keyboard()->size());
        EXPECT_GT(countPixels(shot, keys, QColor(0xc0, 0xc0, 0xc0)) +
                      countPixels(shot, keys, Qt::black),
                  0);

        ASSERT_TRUE(f.clickKey(QStringLiteral("N")));
        ASSERT_TRUE(f.clickKey(QStringLiteral("E")));
        ASSERT_TRUE(f.clickKey(QStringLiteral("W")));
        // Three keys have changed the line by now, yet the field has heard nothing; the one signal
        // comes with Done.
        EXPECT_EQ(received.count(), 0);
        QTest::mouseClick(input->OkButton(), Qt::LeftButton);
        EXPECT_EQ(f.field->text(), QStringLiteral("NEW"));
        EXPECT_EQ(received.count(), 1);
        EXPECT_FALSE(input->isVisible());
        EXPECT_TRUE(f.page->isVisible());
        EXPECT_FALSE(frame.IsModal());
    }
}

// A number outside the field's limits, or no number at all, is refused with a message naming
// the limits: the page stays open on what was typed and the field keeps its value.
TEST(InputPageTest, NumberOnlyFieldRefusesWhatIsNoNumberInItsLimits)
{
    InputPageFixture f;
    // Both limits belong to the accepted range: 1 to 10, so 0 and 15 fall just outside or beyond
    // it.
    f.field->SetIntForEdit(1, 10);
    f.field->SetInputType(CPMyLineEdit::kNumberOnly);
    f.field->setText(QStringLiteral("7"));
    struct Case
    {
        const char* typed;
        bool refused;
        const char* kept;
    };
    // One fixture serves the cases in this order. The refused ones come first and must each leave
    // the 7 in place; the accepted 5 comes last because it changes the field's value for good.
    for (const Case& c : {Case{"15", true, "7"}, Case{"abc", true, "7"}, Case{"0", true, "7"},
                          Case{"", true, "7"}, Case{"5", false, "5"}}) {
        SCOPED_TRACE(c.typed);
        QSignalSpy received(f.field, qOverload<>(&CPMyLineEdit::ReceivedStr));
        f.tapField();
        ASSERT_TRUE(f.input()->isVisible());
        // The line opens with the field's 7 in it. Clearing it makes the empty case really submit
        // nothing, and lets the others submit just their own text.
        f.input()->LineEdit()->clear();
        // Digits through the keys; letters only a desktop keyboard can type.
        for (const QChar ch : QString::fromUtf8(c.typed)) {
            // clickKey returns false when no visible, enabled key carries the label, and the
            // character is then inserted into the line directly.
            if (!f.clickKey(QString(ch)))
                f.input()->LineEdit()->insert(QString(ch));
        }
        // The answer has to be arranged before Done is clicked, because that click is what raises
        // the message box.
        if (c.refused)
            f.harness->answerNextBox(QStringLiteral("Close"));
        QTest::mouseClick(f.input()->OkButton(), Qt::LeftButton);
        if (c.refused) {
            ASSERT_TRUE(PageHarness::waitFor([&] { return f.harness->boxAnswered(); }));
            EXPECT_EQ(f.harness->seenBox().text,
                      QStringLiteral("Not accepted: enter a number from 1 to 10."));
            EXPECT_TRUE(f.input()->isVisible()) << "the user types again or cancels";
            EXPECT_EQ(f.input()->LineEdit()->text(), QString::fromUtf8(c.typed));
            // The log keeps growing over the cases, and each refused text must appear exactly
            // once. The empty case also expects 1 although three longer lines with the same
            // beginning came before it, so the comparison is with whole lines.
            EXPECT_EQ(f.harness->logLines().count(QStringLiteral("Debug: number refused: ") +
                                                  QString::fromUtf8(c.typed)),
                      1);
            // A refusal leaves the page open, so it is cancelled here to let the next case start
            // with a fresh tap.
            QTest::mouseClick(f.input()->CancelButton(), Qt::LeftButton);
        }
        EXPECT_FALSE(f.input()->isVisible());
        EXPECT_EQ(f.field->text(), QString::fromUtf8(c.kept));
        // The spy is created anew in each round, so the count is that of this case alone: none for
        // a refusal, one for the 5.
        EXPECT_EQ(received.count(), c.refused ? 0 : 1);
    }
}

// Both ways of leaving without Done change the line first, so the field keeping KEEP shows that
// the typed text was dropped. One spy counts over all three visits.
TEST(InputPageTest, CancelAndEscapeSendNothing)
{
    InputPageFixture f;
    f.field->setText(QStringLiteral("KEEP"));
    QSignalSpy received(f.field, qOverload<>(&CPMyLineEdit::ReceivedStr));

    f.tapField();
    ASSERT_TRUE(f.clickKey(QStringLiteral("X")));
    QTest::mouseClick(f.input()->CancelButton(), Qt::LeftButton);
    EXPECT_FALSE(f.input()->isVisible());
    EXPECT_EQ(f.field->text(), QStringLiteral("KEEP"));

    f.tapField();
    ASSERT_TRUE(f.clickKey(QStringLiteral("Y")));
    QTest::keyClick(f.input()->LineEdit(), Qt::Key_Escape);
    EXPECT_FALSE(f.input()->isVisible()) << "Escape cancels";
    EXPECT_EQ(f.field->text(), QStringLiteral("KEEP"));
    EXPECT_EQ(received.count(), 0);

    // A later Done reaches only the field edited then.
    f.tapField();
    // Done with nothing typed still sends ReceivedStr. The total of 1 also shows that neither
    // cancelled visit delivers its signal late.
    QTest::mouseClick(f.input()->OkButton(), Qt::LeftButton);
    EXPECT_EQ(received.count(), 1);
}

// A keyboard beside the screen: whatever has the focus on the page, keys type into the line,
// a key nobody takes keeps what was typed, and Enter finishes like Done.
TEST(InputPageTest, PhysicalKeysTypeIntoTheLineAndEnterFinishes)
{
    InputPageFixture f;
    f.field->setText(QStringLiteral("OLD"));
    QSignalSpy received(f.field, qOverload<>(&CPMyLineEdit::ReceivedStr));
    f.tapField();
    ASSERT_TRUE(f.input()->isVisible());
    QLineEdit* line = f.input()->LineEdit();
    line->clear();
    ASSERT_TRUE(f.clickKey(QStringLiteral("A")));

    // The focus on a key of the on-screen keyboard, as a tap may leave it.
    QWidget* key = f.keyboard()->Key(0);
    // The key is made focusable explicitly, so that setFocus takes effect and the physical keys
    // arrive at a widget other than the line.
    key->setFocusPolicy(Qt::StrongFocus);
    key->setFocus(Qt::OtherFocusReason);
    QTest::keyClicks(key, QStringLiteral("bc"));
    // F5 types no text. It stands for a key that neither the line nor the page uses, and must
    // neither close the page nor disturb the line.
    QTest::keyClick(key, Qt::Key_F5);
    EXPECT_TRUE(f.input()->isVisible()) << "a key nobody takes leaves the page open";
    // The capital A comes from the on-screen keyboard, which the fixture set to capitals; the
    // lower-case bc comes from the physical keys sent to the focused button.
    EXPECT_EQ(line->text(), QStringLiteral("Abc"));
    EXPECT_EQ(received.count(), 0);

    QTest::keyClick(line, Qt::Key_Return);
    EXPECT_FALSE(f.input()->isVisible());
    EXPECT_EQ(received.count(), 1);
    EXPECT_EQ(f.field->text(), QStringLiteral("Abc"));
}

// The title bar names the input page while it shows and the page below once it is gone.
TEST(InputPageTest, TitleReturnsToThePageBelow)
{
    InputPageFixture f;
    // Reads the title bar afresh at each call, so the same lambda serves before, during and after
    // a visit to the input page.
    const auto title = [&f] {
        return f.harness->frame()
            .GetTitlebar()
            ->GetTitleItem(QStringLiteral("capture"))
            ->ShownString();
    };
    const QString below = title();
    ASSERT_EQ(below, QStringLiteral("Fields"));
    // Both exits are tried on one fixture. The button pointers are fetched before the first tap
    // and used after it, which relies on the frame keeping one input page for all visits.
    for (QPushButton* leave : {f.input()->CancelButton(), f.input()->OkButton()}) {
        f.tapField();
        EXPECT_EQ(title(), f.input()->GetTitleName());
        QTest::mouseClick(leave, Qt::LeftButton);
        EXPECT_EQ(title(), below) << leave->objectName().toStdString();
    }
}

// In a Chinese session the page's title, the keyboard button and the keyboard menu read
// Chinese, and each text fits its button or row on both screens.
TEST(InputPageChineseTest, TitleKeyboardButtonAndMenuAreChinese)
{
    // A true result means the test has been run in the Chinese child, and nothing is left to do
    // here. The string repeats this test's suite and name, so renaming the test means changing it
    // too.
    if (sondrix::test::ranInChineseChild(
            "InputPageChineseTest.TitleKeyboardButtonAndMenuAreChinese"))
        return;
    struct Keyboard
    {
        const char* entry;
        const char* button;
    };
    // In the menu's order.
    const Keyboard keyboards[] = {{"大写字母输入", "大写"}, {"小写字母输入", "小写"},
                                  {"数字输入", "123"},      {"符号输入", "符号"},
                                  {"手写输入", "手写"},     {"拼音输入", "拼音"}};
    for (const QSize screen : {QSize(240, 320), QSize(480, 640)}) {
        SCOPED_TRACE(screen.width());
        InputPageFixture f(screen, 0);
        f.tapField();
        CPInputDialog* input = f.input();
        EXPECT_EQ(f.harness->frame()
                      .GetTitlebar()
                      ->GetTitleItem(QStringLiteral("capture"))
                      ->ShownString(),
                  QStringLiteral("输入"));
        QListWidget* list = input->Menu()->menuList();
        // The row number is the index into keyboards, so the array's order is itself checked. Each
        // round opens the menu again, picks one row, and looks at the button that results.
        for (int row = 0; row < static_cast<int>(std::size(keyboards)); ++row) {
            const Keyboard& keyboard = keyboards[row];
            SCOPED_TRACE(keyboard.button);
            QTest::mouseClick(input->SwitchButton(), Qt::LeftButton);
            ASSERT_TRUE(input->Menu()->isVisible());
            // A fatal check, because item(row) returns null for a row the list does not have and
            // the next lines use it unchecked.
            ASSERT_EQ(list->count(), static_cast<int>(std::size(keyboards)));
            QListWidgetItem* item = list->item(row);
            EXPECT_EQ(item->text(), QString::fromUtf8(keyboard.entry));
            EXPECT_LE(QFontMetrics(list->font()).horizontalAdvance(item->text()),
                      list->visualItemRect(item).width());
            if (row == 0)
                f.harness->savePng(input->Menu()->grab().toImage(),
                                   QStringLiteral("input-menu-zh-%1").arg(screen.width()));
            // visualItemRect is given in viewport coordinates, and an item view receives its mouse
            // events through the viewport, so the click goes there and not to the list itself.
            QTest::mouseClick(list->viewport(), Qt::LeftButton, {},
                              list->visualItemRect(item).center());
            QPushButton* button = input->SwitchButton();
            EXPECT_EQ(button->text(), QString::fromUtf8(keyboard.button));
            EXPECT_LE(QFontMetrics(button->font()).horizontalAdvance(button->text()),
                      button->contentsRect().width());
        }
        f.harness->savePng(f.harness->grab(),
                           QStringLiteral("input-page-zh-%1").arg(screen.width()));
    }
}

// A tap and a long press of the same button differ in reach: ABCD becomes ABC after the tap, then
// empty after the long press, and the page stays open both times.
TEST(InputPageTest, BackspaceTapRemovesOneCharacterAndItsLongPressClearsTheLine)
{
    InputPageFixture f;
    f.tapField();
    QLineEdit* line = f.input()->LineEdit();
    line->setText(QStringLiteral("ABCD"));
    // Puts the cursor behind the D without selecting anything, so the tap has exactly one
    // character to remove.
    line->end(false);
    CPLgPrsPushBtn* back = f.input()->BackButton();
    QTest::mouseClick(back, Qt::LeftButton);
    EXPECT_EQ(line->text(), QStringLiteral("ABC"));
    // The button's own 2 s hold is covered by its test; here the page's answer to it.
    emit back->lgPressed();
    EXPECT_EQ(line->text(), QString());
    EXPECT_TRUE(f.input()->isVisible());
}

TEST(InputPageTest, ReadOnlyFieldDoesNotOpenThePage)
{
    InputPageFixture f;
    f.field->setReadOnly(true);
    f.tapField();
    EXPECT_FALSE(f.input()->isVisible());
}

// Setting 0x10000 does not survive the tap: it becomes 0x3F0000 in language 0 and 0xF0000 in
// language 1. The value 0x40000 is kept in both, so an explicit choice is not overwritten.
TEST(InputPageTest, LanguageDefaultReplacesTheInputTypeAtEachTap)
{
    struct Case
    {
        int language;
        unsigned set;
        unsigned expected;
    };
    for (const Case c : {Case{0, 0x10000, 0x3F0000}, Case{1, 0x10000, 0xF0000},
                         Case{1, 0x40000, 0x40000}, Case{0, 0x40000, 0x40000}}) {
        // A new fixture for each case, since the language is set when the fixture is built.
        InputPageFixture f(QSize(480, 640), c.language);
        f.field->SetInputType(c.set);
        f.tapField();
        EXPECT_EQ(f.field->GetInputType(), c.expected) << c.language << " " << c.set;
    }
}

// Lengths count device bytes: a Chinese character takes two of the 31.
TEST(InputPageTest, LengthCountsDeviceBytes)
{
    InputPageFixture f(QSize(480, 640), 0);
    f.tapField();
    QLineEdit* line = f.input()->LineEdit();
    line->clear();
    QString hanzi = QStringLiteral("中");
    // Fifteen characters take 30 bytes and fit; the sixteenth would need 32, so the last call must
    // leave the line unchanged.
    for (int i = 0; i < 16; ++i)
        f.input()->ReceivedStr(hanzi);
    EXPECT_EQ(line->text().size(), 15) << "the 16th character would make 32 bytes";

    line->setText(QString(31, QLatin1Char('a')));
    line->selectAll();
    ASSERT_TRUE(f.clickKey(QStringLiteral("B")));
    EXPECT_EQ(line->text(), QString(31, QLatin1Char('a')))
        << "a key over a full selection is refused";
    QTest::mouseClick(f.input()->CancelButton(), Qt::LeftButton);

    f.field->setMaxLength(31);
    // Twenty characters are 40 bytes. The field accepts them from code, and the cut to 15
    // characters, 30 bytes, is seen in the line when the page opens.
    f.field->setText(QString(20, QChar(0x4E2D)));
    f.tapField();
    EXPECT_EQ(f.input()->LineEdit()->text(), QString(15, QChar(0x4E2D)))
        << "a handed text is cut to the byte limit";
}

// Types with a keyboard beside the screen into the widget: a key event carrying each character,
// as a desktop's keyboard or its input method sends it.
void typeBeside(QWidget* widget, const QString& text)
{
    // The loop walks UTF-16 units, so a character such as U+1F600 would be sent as two halves; the
    // cases with it use commitFromInputMethod instead.
    for (const QChar ch : text) {
        QTest::sendKeyEvent(QTest::Press, widget, Qt::Key_unknown, QString(ch), Qt::NoModifier);
        QTest::sendKeyEvent(QTest::Release, widget, Qt::Key_unknown, QString(ch), Qt::NoModifier);
    }
}

// Delivers the whole text in a single event, so the line has to take or refuse it as one piece,
// unlike typeBeside, where each character is judged by itself. sendEvent returns after delivery,
// so the event can live on the stack.
void commitFromInputMethod(QWidget* widget, const QString& text)
{
    QInputMethodEvent commit;
    commit.setCommitString(text);
    QApplication::sendEvent(widget, &commit);
}

// However the text comes into the line, the field's 31 bytes hold (two a Chinese character,
// four a four-byte one such as U+1F600): keys of a keyboard beside the screen stop at the last
// character that fits, a paste or an input method's text that would pass the limit is refused
// whole, as the on-screen keys refuse theirs. Done hands the field what the line kept.
TEST(InputPageTest, EveryWayOfTypingKeepsTheByteLimit)
{
    const QString twentyZhong(20, QChar(0x4E2D));
    // Sixteen characters make 32 bytes, one more than the limit: typed singly, 15 of them stay;
    // pasted, none do.
    const QString sixteen = QStringLiteral("北京市海淀区上地信息产业基地测量");
    const QString emoji = QStringLiteral("😀");
    // 29 letters and the four-byte character make 33 bytes, which is too many; 27 letters and the
    // same character make exactly 31, which still fits.
    const QString letters29(29, QLatin1Char('a'));
    const QString letters27(27, QLatin1Char('a'));
    struct Case
    {
        const char* what;
        std::function<void(CPInputDialog*)> type;
        QString kept;
    };
    const Case cases[] = {
        {"keys into the line", [&](CPInputDialog* in) { typeBeside(in->LineEdit(), twentyZhong); },
         twentyZhong.left(15)},
        {"keys while an on-screen key has the focus",
         [&](CPInputDialog* in) {
             QWidget* key = in->KeyBoard()->Key(0);
             key->setFocusPolicy(Qt::StrongFocus);
             key->setFocus(Qt::OtherFocusReason);
             typeBeside(key, sixteen);
         },
         sixteen.left(15)},
        {"a paste",
         [&](CPInputDialog* in) {
             // With ab in the line, a paste cut to size could still add 14 characters (2 + 28
             // bytes). The expected ab shows that it is refused whole instead.
             typeBeside(in->LineEdit(), QStringLiteral("ab"));
             QGuiApplication::clipboard()->setText(sixteen);
             QTest::keyClick(in->LineEdit(), Qt::Key_V, Qt::ControlModifier);
         },
         QStringLiteral("ab")},
        {"an input method's text",
         [&](CPInputDialog* in) { commitFromInputMethod(in->LineEdit(), twentyZhong); }, QString()},
        {"a four-byte character over the limit",
         [&](CPInputDialog* in) {
             commitFromInputMethod(in->LineEdit(), letters29);
             commitFromInputMethod(in->LineEdit(), emoji);
         },
         letters29},
        {"a four-byte character at the limit",
         [&](CPInputDialog* in) {
             commitFromInputMethod(in->LineEdit(), letters27);
             commitFromInputMethod(in->LineEdit(), emoji);
         },
         letters27 + emoji},
    };
    for (const QSize screen : {QSize(240, 320), QSize(480, 640)}) {
        InputPageFixture f(screen, 0);
        for (const Case& c : cases) {
            SCOPED_TRACE(std::to_string(screen.width()) + " " + c.what);
            // The fixture is shared by all cases of a screen, and Done has left the previous text
            // in the field; without clearing, the page would open with it.
            f.field->clear();
            f.tapField();
            ASSERT_TRUE(f.input()->isVisible());
            c.type(f.input());
            EXPECT_EQ(f.input()->LineEdit()->text(), c.kept);
            QTest::mouseClick(f.input()->OkButton(), Qt::LeftButton);
            EXPECT_EQ(f.field->text(), c.kept);
            EXPECT_LE(platform::gbLength(f.field->text()), 31);
        }
        // Typed straight into the field, not through the page, the field keeps the same limit.
        f.field->clear();
        f.field->setFocus(Qt::OtherFocusReason);
        // The field has focus but was not tapped, so the page stays closed and the field itself
        // must stop at the 15th character.
        typeBeside(f.field, twentyZhong);
        EXPECT_FALSE(f.input()->isVisible());
        EXPECT_EQ(f.field->text(), twentyZhong.left(15));
    }
}

// In handwriting mode a received character takes the place of the one before the cursor instead of
// being added after it.
TEST(InputPageTest, HandwritingCandidateReplacesTheCharacterBeforeTheCursor)
{
    InputPageFixture f(QSize(480, 640), 0);
    // Set after the fixture, whose constructor resets the type to capitals, and before the tap
    // that opens the page. The fixture's destructor restores the earlier value.
    g_KeyBoardType = KeyBoardHand;
    f.tapField();
    QLineEdit* line = f.input()->LineEdit();
    line->setText(QStringLiteral("ab"));
    line->setCursorPosition(2);
    QString c = QStringLiteral("c");
    // The b before position 2 gives way to c: the length stays 2 and the cursor does not move.
    f.input()->ReceivedStr(c);
    EXPECT_EQ(line->text(), QStringLiteral("ac"));
    EXPECT_EQ(line->cursorPosition(), 2);
    // At position 0 there is no character to replace, so the c is inserted, ac becomes cac, and
    // the cursor remains at 0.
    line->setCursorPosition(0);
    f.input()->ReceivedStr(c);
    EXPECT_EQ(line->text(), QStringLiteral("cac"));
    EXPECT_EQ(line->cursorPosition(), 0);
}

} // namespace

} // namespace InputPageTest_cpp
