/*
 * Drives the on-screen keyboard through an input page opened by tapping a field, and checks which
 * layouts the page offers, which keys each layout shows and what a tap does. Most tests build
 * their own InputPageFixture, call tapField() and then read keys, menu and switch button through
 * f.input() and f.keyboard(). The current layout lives in the global g_KeyBoardType, which some
 * tests set before the tap to choose the layout the page opens on. Layouts share one array of
 * kKeyCount keys, so the helpers tell them apart by which keys are visible.
 */
#include "tests/framework/widgets/input/InputFixture.h"

#include "framework/widgets/CPfrmPopupMenu.h"
#include "framework/widgets/QHandFrame.h"

#include <QImage>
#include <QListWidget>
#include <QPushButton>
#include <QSignalSpy>

#include <gtest/gtest.h>

#include <algorithm>
#include <map>

namespace KeyBoardTest_cpp {

namespace {

using sondrix::test::InputPageFixture;

// Texts come in the list's own order, so comparing the result with an expected list also checks
// the order of the entries.
QStringList menuEntries(CPInputDialog* input)
{
    QStringList entries;
    for (int i = 0; i < input->Menu()->menuList()->count(); ++i)
        entries << input->Menu()->menuList()->item(i)->text();
    return entries;
}

// Labels come in slot order, not screen order. Qt reports a widget as visible only when its
// ancestors are shown too, so the input page has to be open before this is called.
QStringList shownLabels(CPKeyBoard* keyboard)
{
    QStringList labels;
    for (int i = 0; i < CPKeyBoard::kKeyCount; ++i) {
        if (keyboard->Key(i)->isVisible())
            labels << keyboard->Key(i)->text();
    }
    return labels;
}

// The pixels of a key's grab that stand out from its face: its label's ink.
int labelInk(QWidget* key)
{
    const QImage image = key->grab().toImage().convertToFormat(QImage::Format_RGB32);
    // The face colour is sampled near the left edge at half height, so a label reaching that pixel
    // would turn the count round.
    const QRgb face = image.pixel(3, image.height() / 2);
    int ink = 0;
    // Two pixels are left out on each side, which keeps the key's outer edge from being counted as
    // label.
    for (int y = 2; y < image.height() - 2; ++y) {
        for (int x = 2; x < image.width() - 2; ++x) {
            const QRgb colour = image.pixel(x, y);
            // The channel that differs most decides. A pixel 70 away in red alone counts, while
            // one 50 away in all three channels does not.
            if (std::max({std::abs(qRed(colour) - qRed(face)),
                          std::abs(qGreen(colour) - qGreen(face)),
                          std::abs(qBlue(colour) - qBlue(face))}) > 60)
                ++ink;
        }
    }
    return ink;
}

// A key that cannot be tapped still shows what it is: the handwriting keyboard's "cn" while
// Chinese is being written, the pinyin letters no syllable goes on with.
TEST(KeyBoardTest, DisabledKeysShowTheirLabels)
{
    for (const QSize screen : {QSize(240, 320), QSize(480, 640)}) {
        SCOPED_TRACE(screen.width());
        struct Case
        {
            int type;
            int key;
            const char* label;
        };
        for (const Case c : {Case{KeyBoardHand, 13, "cn"}, Case{KeyBoardPinyin, 8, "I"},
                             Case{KeyBoardPinyin, 20, "U"}}) {
            InputPageFixture f(screen, 0);
            // The type is set before the tap, because the page picks its layout when it opens.
            g_KeyBoardType = c.type;
            f.tapField();
            QKeyBoardBtn* key = f.keyboard()->Key(c.key);
            ASSERT_TRUE(key->isVisible());
            // Both conditions are fatal: ink measured on a hidden or an enabled key would say
            // nothing about the disabled look.
            ASSERT_FALSE(key->isEnabled()) << c.label;
            EXPECT_EQ(key->text(), QString::fromLatin1(c.label));
            // The least amount of ink grows with the screen scale, since a larger screen draws a
            // larger label.
            EXPECT_GE(labelInk(key), 8 * f.harness->scaleY()) << c.label << " draws as a blank key";
            f.harness->savePng(f.harness->grab(), QStringLiteral("keyboard-disabled-%1-%2")
                                                      .arg(QString::fromLatin1(c.label))
                                                      .arg(screen.width()));
        }
    }
}

TEST(KeyBoardTest, MenuOffersTheAllowedKeyboardsInOrder)
{
    struct Case
    {
        int language;
        QStringList entries;
    };
    const Case cases[] = {
        {0,
         {"ABC Input", "abc Input", "Number Input", "symbol Input", "Hand Input", "PinYin Input"}},
        {1, {"ABC Input", "abc Input", "Number Input", "symbol Input"}},
    };
    for (const Case& c : cases) {
        InputPageFixture f(QSize(480, 640), c.language);
        f.tapField();
        // Each menu entry matches one set bit here: 0x3F0000 has six bits set for the six entries
        // of language 0, and 0xF0000 has four for language 1.
        EXPECT_EQ(f.field->GetInputType(), c.language == 0 ? 0x3F0000u : 0xF0000u);
        QTest::mouseClick(f.input()->SwitchButton(), Qt::LeftButton);
        ASSERT_TRUE(f.input()->Menu()->isVisible());
        EXPECT_EQ(menuEntries(f.input()), c.entries) << c.language;

        // Choosing an entry makes its keyboard current and the button follows.
        QListWidget* list = f.input()->Menu()->menuList();
        // Row 2 is "Number Input" in both lists, so the same expectations serve both languages.
        const QRect row = list->visualItemRect(list->item(2));
        // visualItemRect() answers in viewport coordinates, so the click has to go to the viewport
        // and not to the list itself.
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, row.center());
        EXPECT_FALSE(f.input()->Menu()->isVisible());
        EXPECT_EQ(g_KeyBoardType, KeyBoardNumber);
        EXPECT_EQ(f.input()->SwitchButton()->text(), QStringLiteral("123"));
    }
}

TEST(KeyBoardTest, NumberOnlyFieldOpensOnNumberKeysWithoutMenu)
{
    InputPageFixture f(QSize(480, 640), 0);
    // Starting from handwriting proves that the number layout comes from the field's input type
    // and not from the layout used last.
    g_KeyBoardType = KeyBoardHand;
    f.field->SetInputType(CPMyLineEdit::kNumberOnly);
    f.tapField();
    EXPECT_EQ(g_KeyBoardType, KeyBoardNumber);
    EXPECT_EQ(f.input()->SwitchButton()->text(), QStringLiteral("123"));
    QTest::mouseClick(f.input()->SwitchButton(), Qt::LeftButton);
    EXPECT_FALSE(f.input()->Menu()->isVisible());

    // Twelve keys on a panel three key rows high at the bottom of the keyboard; the other 30
    // keys hidden.
    EXPECT_EQ(shownLabels(f.keyboard()),
              QStringList({"0", "1", "2", "3", "4", "5", "6", "7", "8", "9", ".", "-"}));
    EXPECT_EQ(CPKeyBoard::RowsOfType(KeyBoardNumber), 3);
    const QWidget* panel = f.keyboard()->KeyPanel();
    // QRect::bottom() is top + height - 1, so a panel touching the lower edge ends at height() -
    // 1.
    EXPECT_EQ(panel->geometry().bottom(), f.keyboard()->height() - 1);
    // The product is cut to a whole number after the three rows are multiplied, not row by row. A
    // scale of 2 would give (60 + 1) * 3 = 183.
    EXPECT_EQ(panel->height(), int((f.harness->scaleY() * 30 + 1) * 3));

    // Three rows of four keys, each row spanning the panel.
    std::map<int, QStringList> rows;
    // Keys with the same top edge form a row. The map sorts by that edge, so begin() is the top
    // row and rbegin() the bottom one.
    for (int i = 0; i < CPKeyBoard::kKeyCount; ++i) {
        const QPushButton* key = f.keyboard()->Key(i);
        if (key->isVisible())
            rows[key->geometry().top()] << key->text();
    }
    ASSERT_EQ(rows.size(), 3u);
    EXPECT_EQ(rows.begin()->second, QStringList({"0", "1", "2", "3"}));
    EXPECT_EQ(rows.rbegin()->second, QStringList({"8", "9", ".", "-"}));
    // KeySlot() turns a place within a layout into an index of the shared key array; place 11 is
    // the twelfth and last number key.
    const QPushButton* last = f.keyboard()->Key(CPKeyBoard::KeySlot(KeyBoardNumber, 11));
    EXPECT_GE(last->geometry().right(), panel->width() - 4);
    f.harness->savePng(f.harness->grab(), QStringLiteral("keyboard-number-480x640"));
}

TEST(KeyBoardTest, UnknownFlagsAndHandwritingInEnglishAllowOnlyCapitals)
{
    InputPageFixture f(QSize(480, 640), 1);
    // Language 1 is in force throughout. No flags, or 0x100000 alone, leave just the capitals
    // keyboard, while 0x400000 selects the platform one.
    f.input()->SetInpuType(0);
    EXPECT_EQ(f.input()->AllowedKeyBoards(), std::vector<int>({KeyBoardCapitals}));
    f.input()->SetInpuType(0x100000);
    EXPECT_EQ(f.input()->AllowedKeyBoards(), std::vector<int>({KeyBoardCapitals}));
    f.input()->SetInpuType(0x400000);
    EXPECT_EQ(f.input()->AllowedKeyBoards(), std::vector<int>({KeyBoardPlatform}));
    EXPECT_EQ(CPInputDialog::m_imName, QString()) << "no platform input panel here";
}

TEST(KeyBoardTest, SymbolKeysTypeAndSwitch)
{
    InputPageFixture f;
    f.tapField();
    // The spy is attached after the page has opened, so its count starts with the switch to
    // symbols on the next line.
    QSignalSpy changed(f.keyboard(), &CPKeyBoard::InputMethodHasChanged);
    f.keyboard()->SetKeyBoardType(KeyBoardSymbol);
    EXPECT_EQ(f.input()->SwitchButton()->text(), QStringLiteral("Symbol"));
    EXPECT_EQ(shownLabels(f.keyboard()).size(), 26);
    f.input()->LineEdit()->clear();
    // Qt button texts write a literal ampersand as "&&", so the key is looked up by the doubled
    // form and types a single one.
    ASSERT_TRUE(f.clickKey(QStringLiteral("&&")));
    EXPECT_EQ(f.input()->LineEdit()->text(), QStringLiteral("&"));

    ASSERT_TRUE(f.clickKey(QStringLiteral("ab")));
    EXPECT_EQ(g_KeyBoardType, KeyBoardSmall);
    EXPECT_EQ(f.input()->SwitchButton()->text(), QStringLiteral("abc"));
    // The two changes are the direct SetKeyBoardType() call and the tap on "ab"; typing the
    // ampersand adds none.
    EXPECT_EQ(changed.count(), 2);
    // Ten visible labels stand before the letters in slot order, so the letters begin at index 10.
    EXPECT_EQ(shownLabels(f.keyboard()).mid(10, 3), QStringList({"a", "b", "c"}));

    ASSERT_TRUE(f.clickKey(QStringLiteral("AB")));
    EXPECT_EQ(f.input()->SwitchButton()->text(), QStringLiteral("ABC"));
    ASSERT_TRUE(f.clickKey(QStringLiteral(",.")));
    EXPECT_EQ(g_KeyBoardType, KeyBoardSymbol);
}

TEST(KeyBoardTest, LayoutsShowTheirKeys)
{
    InputPageFixture f(QSize(240, 320), 0);
    f.tapField();
    struct Case
    {
        int type;
        int keys;
        bool hand;
        bool pinyinRows;
    };
    for (const Case c :
         {Case{KeyBoardHand, 14, true, false}, Case{KeyBoardPinyin, 27, false, true},
          Case{KeyBoardCapitals, 42, false, false}, Case{KeyBoardSmall, 42, false, false},
          Case{KeyBoardNumber, 12, false, false}, Case{KeyBoardSymbol, 26, false, false},
          Case{KeyBoardPlatform, 0, false, false}}) {
        // One keyboard goes through the layouts in turn, so keys or rows left over from the layout
        // before would spoil the counts. For example, pinyin's 27 keys follow handwriting's 14,
        // and the platform layout must end with none.
        f.keyboard()->SetKeyBoardType(c.type);
        EXPECT_EQ(shownLabels(f.keyboard()).size(), c.keys) << c.type;
        EXPECT_EQ(f.keyboard()->HandFrame()->isVisible(), c.hand) << c.type;
        EXPECT_EQ(f.keyboard()->PinyinRow()->isVisible(), c.pinyinRows) << c.type;
        EXPECT_EQ(f.keyboard()->CandidateRow()->isVisible(), c.pinyinRows) << c.type;
    }
}

} // namespace

} // namespace KeyBoardTest_cpp
