/*
 * Checks the pinyin input from the table up to the page the user sees. The first tests read the
 * record arrays directly: their index, their character lists, the order of the characters and,
 * with an outside converter, their readings. MatchPinyin() is then tested on typed prefixes, the
 * PinyinKeyBoard fixture taps a bare CPKeyBoard, and PinyinPages works the whole input page at two
 * screen sizes. Expected candidates are taken from the same table through charactersOf(), so the
 * keyboard tests hold as long as table and keyboard agree.
 */
#include "framework/widgets/CPKeyBoard.h"
#include "framework/widgets/CPLgPrsPushBtn.h"
#include "framework/widgets/CPfrmPopupMenu.h"
#include "framework/widgets/KeyBoardTypes.h"
#include "framework/widgets/PinyinTable.h"
#include "framework/widgets/QKeyBoardBtn.h"
#include "platform/Text.h"
#include "tests/framework/core/ToolRun.h"
#include "tests/framework/widgets/input/InputFixture.h"

#include <QDir>
#include <QFile>
#include <QListWidget>
#include <QProcess>
#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

#include <iostream>

namespace PinyinTest_cpp {

namespace {

// Syllables of the keyboard's table by first letter; markers are the records without characters.
const int kLetterCounts[26] = {5,  17, 36, 24, 5,  11, 20, 20, 1, 15, 20, 29, 20,
                               28, 2,  18, 15, 16, 36, 21, 1,  1, 10, 15, 17, 38};

// Finds the letter whose block of records holds the index and puts that letter before the stored
// rest, as records do not store their first letter. If the block of a starts at 0 with its 5
// records, record 5 is the first one of b. An index in no block gives an empty string.
QString syllableOf(int record)
{
    for (int letter = 0; letter < 26; ++letter) {
        const int first = kPinyinLetterFirst[letter];
        if (record >= first && record < first + kPinyinLetterCounts[letter])
            return QChar(u'a' + letter) + QString::fromUtf16(kPinyinRecords[record].rest);
    }
    return QString();
}

// Wraps MatchPinyin() in Qt strings. The result holds one string of characters per matching
// syllable, in the order MatchPinyin() lists them; next, when given, receives the letters that may
// follow.
QStringList matchesOf(const char* typed, QString* next = nullptr)
{
    // The zeros supply the terminator after the copied letters. With 27 places, typed may hold at
    // most 26 letters.
    char16_t buffer[27] = {};
    for (int i = 0; typed[i]; ++i)
        buffer[i] = char16_t(typed[i]);
    QList<const char16_t*> matches;
    char16_t letters[27] = {};
    MatchPinyin(buffer, &matches, letters);
    if (next)
        *next = QString::fromUtf16(letters);
    QStringList out;
    for (const char16_t* m : matches)
        out << QString::fromUtf16(m);
    return out;
}

// Searches all 441 records from the start and returns the characters of the first one with this
// spelling. An unknown syllable and a marker both give an empty string.
QString charactersOf(const QString& syllable)
{
    for (int r = 0; r < 441; ++r) {
        // The marker is recognised by its pointer value, before anything reads the characters
        // behind it.
        if (syllableOf(r) == syllable && kPinyinRecords[r].characters != kNoCharacters)
            return QString::fromUtf16(kPinyinRecords[r].characters);
    }
    return QString();
}

// Checks the index first, then the contents. The letter counts add up to the 441 records that the
// loops here walk through.
TEST(PinyinTableTest, HasTheSyllablesAndMarkersOfTheList)
{
    int markers = 0;
    int characters = 0;
    for (int letter = 0; letter < 26; ++letter) {
        EXPECT_EQ(kPinyinLetterCounts[letter], kLetterCounts[letter]) << char('a' + letter);
        if (letter > 0) {
            // The blocks must follow each other without a gap or an overlap: each letter starts
            // where the one before it ends. syllableOf() relies on this to find a single letter
            // for a record.
            EXPECT_EQ(kPinyinLetterFirst[letter],
                      kPinyinLetterFirst[letter - 1] + kPinyinLetterCounts[letter - 1]);
        }
    }
    for (int r = 0; r < 441; ++r) {
        const PinyinRecord& record = kPinyinRecords[r];
        if (record.characters == kNoCharacters) {
            ++markers;
            continue;
        }
        const QString chars = QString::fromUtf16(record.characters);
        EXPECT_GT(chars.size(), 0) << qPrintable(syllableOf(r));
        EXPECT_LE(chars.size(), 300) << qPrintable(syllableOf(r));
        characters += int(chars.size());
    }
    // With 21 markers among 441 records, 420 syllables carry characters.
    EXPECT_EQ(markers, 21);
    EXPECT_GT(characters, 20000);
    EXPECT_EQ(charactersOf(QStringLiteral("yai")), QStringLiteral("崖"));
    // Both spellings of the same sound are in the table, and whichever one is typed must offer the
    // same characters in the same order.
    EXPECT_EQ(charactersOf(QStringLiteral("lue")), charactersOf(QStringLiteral("lve")));
    EXPECT_EQ(charactersOf(QStringLiteral("nue")), charactersOf(QStringLiteral("nve")));
}

TEST(PinyinTableTest, CommonCharactersOnTheFirstPage)
{
    struct Case
    {
        const char* syllable;
        const char* character;
    };
    for (const Case c : {Case{"de", "的"}, Case{"shi", "是"}, Case{"yi", "一"}, Case{"zhong", "中"},
                         Case{"ai", "爱"}}) {
        const QString chars = charactersOf(QString::fromLatin1(c.syllable));
        EXPECT_LT(chars.indexOf(QString::fromUtf8(c.character)), 6) << c.syllable;
    }
}

// GB2312 row of a character: 16 to 55 level 1, 56 to 87 level 2, 0 outside GB2312.
int gb2312Row(QChar c)
{
    const QByteArray bytes = platform::toGb(QString(c));
    // A second byte below 0xA1 belongs to the extended GBK range, so such a character counts as
    // outside GB2312 although it has two bytes.
    if (bytes.size() != 2 || uchar(bytes[1]) < 0xA1 || uchar(bytes[1]) > 0xFE)
        return 0;
    // Rows are stored with 0xA0 added: a first byte of 0xB0 is row 16 and 0xF7 is row 87. Smaller
    // first bytes give a row under 16 and end up as 0.
    const int row = uchar(bytes[0]) - 0xA0;
    return row >= 16 && row <= 87 ? row : 0;
}

// A character outside GB2312 never stands ahead of a GB2312 one of the same syllable, so the
// simplified characters of everyday text come first and the traditional forms after them.
TEST(PinyinTableTest, Gb2312CharactersComeFirst)
{
    QStringList misplaced;
    for (int r = 0; r < 441; ++r) {
        if (kPinyinRecords[r].characters == kNoCharacters)
            continue;
        const QString chars = QString::fromUtf16(kPinyinRecords[r].characters);
        // Two positions are enough to judge the order, and -1 means that no such character was
        // found. If the third of four characters is the only one outside GB2312, firstOther is 2
        // and lastGb2312 is 3, so the syllable is reported.
        int lastGb2312 = -1;
        int firstOther = -1;
        for (int i = 0; i < chars.size(); ++i) {
            if (gb2312Row(chars[i]) != 0)
                lastGb2312 = i;
            else if (firstOther < 0)
                firstOther = i;
        }
        if (firstOther >= 0 && firstOther < lastGb2312)
            misplaced << syllableOf(r) + QLatin1Char(':') + chars[firstOther] +
                             QStringLiteral(" before ") + chars[lastGb2312];
    }
    EXPECT_TRUE(misplaced.isEmpty())
        << misplaced.size() << " syllables: " << qPrintable(misplaced.mid(0, 30).join(' '));
}

// Splits a word at its commas and takes the tone marks off each reading. Decomposition separates a
// letter from its accents, which are then dropped as non-spacing marks, so "háng,xíng" becomes
// "hang" and "xing".
QStringList readingsOf(const QString& word)
{
    QStringList out;
    for (const QString& reading : word.split(QLatin1Char(','))) {
        QString plain;
        for (const QChar c : reading.normalized(QString::NormalizationForm_D)) {
            if (c.category() != QChar::Mark_NonSpacing)
                plain += c;
        }
        out << plain;
    }
    return out;
}

// go-pinyin's words for the characters, one per character, heteronyms joined by commas.
QStringList goPinyin(const QStringList& hanzi)
{
    QProcess process;
    process.start(QStringLiteral("pinyin"),
                  QStringList{QStringLiteral("-e"), QStringLiteral("-s"), QStringLiteral("zhao")} +
                      hanzi);
    process.closeWriteChannel(); // it reads standard input when that is no terminal
    // -1 waits without a time limit, as a single run has to convert the whole table.
    process.waitForFinished(-1);
    // simplified() turns line breaks and runs of spaces into single spaces, so the split yields
    // one word per character however the output is broken into lines.
    return QString::fromUtf8(process.readAllStandardOutput())
        .simplified()
        .split(QLatin1Char(' '), Qt::SkipEmptyParts);
}

// Every character of a syllable reads so according to an independent converter. All
// characters go in one run (the converter loads its dictionary at each start).
TEST(PinyinTableTest, ReadingsAgreeWithGoPinyin)
{
    // The converter is an optional tool, so a machine without it skips the test instead of failing
    // it.
    if (!sondrix::test::hasTool(QStringLiteral("pinyin")))
        GTEST_SKIP() << "pinyin (golang-github-mozillazg-go-pinyin-dev) is not installed";
    // The two lists grow together: the syllable at an index is the one under which the character
    // at that index is stored. A character found under several syllables is entered once for each.
    QStringList hanzi;
    QStringList syllables;
    for (int r = 0; r < 441; ++r) {
        const QString syllable = syllableOf(r);
        // yai comes from the override file: no current reading gives it.
        if (kPinyinRecords[r].characters == kNoCharacters || syllable == QLatin1String("yai"))
            continue;
        for (const QChar c : QString::fromUtf16(kPinyinRecords[r].characters)) {
            hanzi << QString(c);
            syllables << syllable;
        }
    }
    const QStringList words = goPinyin(hanzi);
    // This has to be fatal. The loop below pairs words with characters by index, so a single lost
    // word would shift all later pairs or run past the end.
    ASSERT_EQ(words.size(), hanzi.size()) << "one word per character";
    QStringList mismatches;
    for (int i = 0; i < hanzi.size(); ++i) {
        // go-pinyin writes lüe and nüe as lve and nve.
        QString expected = syllables[i];
        if (expected == QLatin1String("lue") || expected == QLatin1String("nue"))
            expected.replace(1, 1, QLatin1Char('v'));
        // One agreeing reading is enough, since a character with several readings stands under a
        // syllable for just one of them.
        if (!readingsOf(words[i]).contains(expected))
            mismatches << syllables[i] + QLatin1Char(':') + hanzi[i] + QLatin1Char('(') + words[i] +
                              QLatin1Char(')');
    }
    EXPECT_GT(hanzi.size(), 20000);
    EXPECT_TRUE(mismatches.isEmpty())
        << mismatches.size() << " mismatches: " << qPrintable(mismatches.mid(0, 60).join(' '));
}

TEST(MatchPinyinTest, FindsSyllablesAndNextLetters)
{
    QString next;
    // Upper case matches as well, which matters because the keyboard displays the typed letters as
    // capitals.
    const QStringList b = matchesOf("B", &next);
    EXPECT_EQ(next, QStringLiteral("aeiou"));
    QStringList expected;
    for (const char* s : {"ba", "bai", "ban", "bang", "bao", "bei", "ben", "beng", "bi", "bian",
                          "biao", "bie", "bin", "bing", "bo", "bu"})
        expected << charactersOf(QString::fromLatin1(s));
    // The table counts 17 records for b, but 16 syllables match. Likewise i, u and v have one
    // record each and match nothing further down.
    EXPECT_EQ(b, expected);

    EXPECT_EQ(matchesOf("zuo", &next), QStringList{charactersOf(QStringLiteral("zuo"))});
    // No syllable goes on from "zuo", so the string of next letters is empty.
    EXPECT_EQ(next, QString());
    matchesOf("n", &next);
    EXPECT_TRUE(next.contains(QLatin1Char('g')));
    const QStringList m = matchesOf("m");
    // "m" is a syllable by itself as well as a prefix, and the exact match comes before the longer
    // ones.
    EXPECT_EQ(m.first(), charactersOf(QStringLiteral("m")));
    EXPECT_EQ(m.size(), 20);
    for (const char* none : {"i", "u", "v", "bx"})
        EXPECT_TRUE(matchesOf(none).isEmpty()) << none;
}

class PinyinKeyBoard : public testing::Test
{
protected:
    void SetUp() override
    {
        // The layout is a global that SetKeyBoardType() changes, so its value is kept before the
        // keyboard is built and switched to pinyin.
        m_saved = g_KeyBoardType;
        keyboard = std::make_unique<CPKeyBoard>();
        keyboard->resize(480, 400);
        keyboard->show();
        keyboard->SetKeyBoardType(KeyBoardPinyin);
    }
    void TearDown() override
    {
        // The keyboard goes first and the global is restored after it, so the restored value is
        // the last one written.
        keyboard.reset();
        g_KeyBoardType = m_saved;
    }
    // On the pinyin layout key slots 0 to 25 are the letters a to z, so the slot number gives the
    // letter directly. The result is in alphabetical order.
    QString enabledLetters() const
    {
        QString letters;
        for (int i = 0; i < 26; ++i) {
            if (keyboard->Key(i)->isEnabled())
                letters += QChar(u'a' + i);
        }
        return letters;
    }
    void click(QPushButton* key) { QTest::mouseClick(key, Qt::LeftButton); }
    // Takes a lower-case letter, as the slot is its distance from 'a'. The tap is a real mouse
    // event, so a disabled key ignores it.
    void letter(char c) { click(keyboard->Key(c - 'a')); }
    // Joins the labels of the six candidate keys; keys 0 and 7 beside them turn the pages. Keys
    // without a label add nothing, so a page without candidates gives an empty string.
    QString page() const
    {
        QString shown;
        for (int i = 1; i <= 6; ++i)
            shown += keyboard->CandidateKey(i)->text();
        return shown;
    }

    std::unique_ptr<CPKeyBoard> keyboard;

private:
    int m_saved = KeyBoardCapitals;
};

// At the start i, u and v are off, because no syllable with characters begins with them. Each
// typed letter narrows the enabled set, and deleting it must bring the former set back.
TEST_F(PinyinKeyBoard, LettersEnableWhatCanFollow)
{
    EXPECT_EQ(enabledLetters(), QStringLiteral("abcdefghjklmnopqrstwxyz"));
    QStringList spaces;
    QObject::connect(keyboard.get(), &CPKeyBoard::SendSpeStr,
                     [&spaces](QString& text) { spaces << text; });
    // Slot 26 is the space key. With no letters typed it sends a plain space through SendSpeStr.
    click(keyboard->Key(26));
    EXPECT_EQ(spaces, QStringList{QStringLiteral(" ")});

    letter('b');
    EXPECT_EQ(keyboard->PinyinDisplay()->text(), QStringLiteral("B"));
    EXPECT_EQ(enabledLetters(), QStringLiteral("aeiou"));
    // "b" matches many syllables. Their characters follow each other in table order, so the first
    // page is filled from "ba".
    EXPECT_EQ(page(), charactersOf(QStringLiteral("ba")).left(6));

    click(keyboard->PinyinBackspace());
    EXPECT_EQ(keyboard->PinyinDisplay()->text(), QString());
    EXPECT_EQ(page(), QString());
    EXPECT_EQ(enabledLetters(), QStringLiteral("abcdefghjklmnopqrstwxyz"));

    letter('z');
    letter('u');
    letter('o');
    EXPECT_EQ(enabledLetters(), QString());
    // The count covers all candidates of the syllable, not just the six on the page.
    EXPECT_EQ(keyboard->CandidateCount(), charactersOf(QStringLiteral("zuo")).size());
}

// A tapped candidate and the space key report through different signals, SendBtnStr and
// SendFirstStr, so each gets its own list to show which path ran.
TEST_F(PinyinKeyBoard, CandidateAndSpaceCommit)
{
    QStringList chosen;
    QStringList first;
    QObject::connect(keyboard.get(), &CPKeyBoard::SendBtnStr,
                     [&chosen](QString& text) { chosen << text; });
    QObject::connect(keyboard.get(), &CPKeyBoard::SendFirstStr,
                     [&first](QString& text) { first << text; });
    click(keyboard->CandidateKey(1));
    EXPECT_EQ(chosen.count(), 0) << "nothing typed: a candidate tap does nothing";

    letter('d');
    letter('e');
    // The page is read before the tap, because choosing a candidate clears both the letters and
    // the candidates.
    const QString shown = page();
    click(keyboard->CandidateKey(2));
    // Candidate keys count from 1 and string positions from 0, so key 2 stands for index 1.
    EXPECT_EQ(chosen, QStringList{shown.mid(1, 1)});
    EXPECT_EQ(keyboard->PinyinDisplay()->text(), QString());
    EXPECT_EQ(page(), QString());

    letter('d');
    letter('e');
    // With letters typed the same space key picks the first candidate instead of sending a space.
    click(keyboard->Key(26));
    EXPECT_EQ(first, QStringList{QStringLiteral("的")});
}

// With 14 candidates: ">>" to 6 then 8 (the last six), "<<" to 2, then nothing.
TEST_F(PinyinKeyBoard, PagesTurnWithinTheCandidates)
{
    // A syllable with exactly 14 characters.
    QString fourteen;
    // The syllable is searched for rather than named, so the test does not depend on which
    // syllable of the table has 14 characters. The loop ends at the first one that fits.
    for (int r = 0; r < 441 && fourteen.isEmpty(); ++r) {
        if (kPinyinRecords[r].characters != kNoCharacters &&
            QString::fromUtf16(kPinyinRecords[r].characters).size() == 14) {
            const QString s = syllableOf(r);
            // Only a syllable no other one continues, so its letters match it alone.
            if (matchesOf(s.toLatin1().constData()).size() == 1)
                fourteen = s;
        }
    }
    ASSERT_FALSE(fourteen.isEmpty());
    for (const QChar c : fourteen)
        letter(char(c.unicode()));
    // The offsets below are worked out for exactly 14 candidates, so any other count ends the test
    // here.
    ASSERT_EQ(keyboard->CandidateCount(), 14);
    QPushButton* back = keyboard->CandidateKey(0);
    QPushButton* forward = keyboard->CandidateKey(7);
    click(back);
    EXPECT_EQ(keyboard->PageOffset(), 0);
    click(forward);
    EXPECT_EQ(keyboard->PageOffset(), 6);
    // A full step would go to 12 and leave two candidates on the page. The offset stops at 14 - 6
    // = 8, which keeps the page full.
    click(forward);
    EXPECT_EQ(keyboard->PageOffset(), 8);
    click(forward);
    EXPECT_EQ(keyboard->PageOffset(), 8);
    EXPECT_EQ(page(), charactersOf(fourteen).mid(8));
    click(back);
    EXPECT_EQ(keyboard->PageOffset(), 2);
    // From 2 a step back would pass the start, so the key does nothing and the offset stays at 2
    // rather than going to 0.
    click(back);
    EXPECT_EQ(keyboard->PageOffset(), 2);
}

// Where a character shows on the candidate pages: its place in the candidates (from 1) and the
// page (from 1); 0 when the pages do not show it.
struct Shown
{
    int position = 0;
    int page = 0;
};

// The input page over a field of the real frame at one screen size, on the pinyin keyboard.
class PinyinPages
{
public:
    // Switches to pinyin through the menu, as a user would, instead of setting the global. The
    // language value 0 is the one whose menu lists pinyin.
    explicit PinyinPages(QSize screen) : f(screen, 0)
    {
        f.tapField();
        QTest::mouseClick(f.input()->SwitchButton(), Qt::LeftButton);
        QListWidget* list = f.input()->Menu()->menuList();
        // The entry is looked up by its text, not by its row. If it is missing nothing is tapped,
        // and the test notices from g_KeyBoardType.
        const auto entries = list->findItems(QStringLiteral("PinYin Input"), Qt::MatchExactly);
        if (!entries.isEmpty())
            QTest::mouseClick(list->viewport(), Qt::LeftButton, {},
                              list->visualItemRect(entries.first()).center());
    }

    CPKeyBoard* keyboard() const { return f.keyboard(); }

    // The candidate keys between "<<" and ">>" that the user sees.
    int keysOnThePage() const
    {
        int shown = 0;
        for (int i = 1; i <= CPKeyBoard::kCandidatesPerPage; ++i) {
            QWidget* key = keyboard()->CandidateKey(i);
            // A key can count as visible in Qt and still lie beyond the edge of its row. Cutting
            // its rectangle with the row's leaves an empty one in that case, so the key is not
            // counted.
            const QRect onRow = key->geometry() & keyboard()->CandidateRow()->rect();
            shown += key->isVisible() && onRow.width() > 0 && onRow.height() > 0 ? 1 : 0;
        }
        return shown;
    }

    // Taps the syllable's letters, then ">>" until the character shows, and taps it. The line
    // then holds just that character.
    Shown type(const QString& syllable, QChar character)
    {
        clearLine();
        for (const QChar letter : syllable) {
            // Key labels are capitals while syllables are written in lower case. A letter that
            // cannot be tapped ends the attempt with position and page 0.
            if (!f.clickKey(QString(letter.toUpper())))
                return Shown();
        }
        QPushButton* forward = keyboard()->CandidateKey(CPKeyBoard::kCandidatesPerPage + 1);
        for (int page = 1;; ++page) {
            for (int i = 1; i <= CPKeyBoard::kCandidatesPerPage; ++i) {
                QPushButton* key = keyboard()->CandidateKey(i);
                if (key->text() == QString(character)) {
                    // The position is the page's offset plus the key number: key 2 at offset 6 is
                    // candidate 8 on page 2. It is worked out before the tap, which clears the
                    // candidates and with them the offset's meaning.
                    const Shown shown{keyboard()->PageOffset() + i, page};
                    QTest::mouseClick(key, Qt::LeftButton);
                    return shown;
                }
            }
            // The number of pages is not asked for. An offset that stays the same after a tap on
            // ">>" shows that the last page has been searched, and this is what ends the outer
            // loop.
            const int offset = keyboard()->PageOffset();
            QTest::mouseClick(forward, Qt::LeftButton);
            if (keyboard()->PageOffset() == offset)
                break;
        }
        // Letters left over from a failed search would be joined to the next syllable, so they are
        // deleted one by one.
        while (!keyboard()->PinyinDisplay()->text().isEmpty())
            QTest::mouseClick(keyboard()->PinyinBackspace(), Qt::LeftButton);
        return Shown();
    }

    QString line() const { return f.input()->LineEdit()->text(); }

private:
    void clearLine()
    {
        // The limit of 40 taps keeps the loop finite even if the back key stops removing text.
        for (int guard = 0; guard < 40 && !line().isEmpty(); ++guard)
            QTest::mouseClick(f.input()->BackButton(), Qt::LeftButton);
    }

    sondrix::test::InputPageFixture f;
};

// What a surveyor types, place names and survey words, is on the first two pages of its
// syllable at each screen size. The table of places goes to pinyin-pages.txt in the test folder.
TEST(PinyinPagesTest, PlaceAndSurveyCharactersOnTheFirstTwoPages)
{
    struct Case
    {
        const char* syllable;
        const char* character;
    };
    const Case cases[] = {
        {"bei", "北"},  {"jing", "京"},  {"shang", "上"}, {"hai", "海"},   {"guang", "广"},
        {"zhou", "州"}, {"shen", "深"},  {"zhen", "圳"},  {"nan", "南"},   {"tian", "天"},
        {"jin", "津"},  {"chong", "重"}, {"qing", "庆"},  {"cheng", "成"}, {"du", "都"},
        {"wu", "武"},   {"han", "汉"},   {"xi", "西"},    {"an", "安"},    {"hang", "杭"},
        {"su", "苏"},   {"lu", "路"},    {"jie", "街"},   {"cun", "村"},   {"zhen", "镇"},
        {"xian", "县"}, {"shi", "市"},   {"qu", "区"},    {"he", "河"},    {"shan", "山"},
        {"qiao", "桥"}, {"zhan", "站"},  {"dian", "点"},  {"xian", "线"},  {"mian", "面"},
        {"dian", "电"}, {"gan", "杆"},   {"dao", "道"},   {"di", "地"},    {"kuai", "块"},
    };
    QString table;
    for (const QSize screen : {QSize(240, 320), QSize(480, 640)}) {
        SCOPED_TRACE(screen.width());
        PinyinPages pages(screen);
        // This is fatal because without the pinyin keyboard all the searches below would fail for
        // the same reason.
        ASSERT_EQ(g_KeyBoardType, KeyBoardPinyin);
        EXPECT_EQ(pages.keysOnThePage(), 6);
        table += QStringLiteral("%1x%2: character syllable position page\n")
                     .arg(screen.width())
                     .arg(screen.height());
        for (const Case& c : cases) {
            const QString syllable = QString::fromLatin1(c.syllable);
            // Takes a single UTF-16 unit, which is enough as long as the characters in the list
            // lie in the Basic Multilingual Plane.
            const QChar character = QString::fromUtf8(c.character).at(0);
            const Shown shown = pages.type(syllable, character);
            table += QStringLiteral("%1 %2 %3 %4\n")
                         .arg(character)
                         .arg(syllable)
                         .arg(shown.position)
                         .arg(shown.page);
            // Page 0 means the character was not found, so this lower limit is needed besides the
            // upper one, which 0 would pass.
            EXPECT_GE(shown.page, 1) << c.syllable << " " << c.character << " not shown";
            EXPECT_LE(shown.page, 2)
                << c.syllable << " " << c.character << " at " << shown.position;
            // Confirms that the tap committed the character and that the line had been emptied of
            // the one before.
            EXPECT_EQ(pages.line(), QString(character)) << c.syllable;
        }
    }
    // The file is written after both screen sizes, in the current working directory. Failed
    // expectations above do not stop the test, so characters that came too late or not at all are
    // listed too.
    QFile file(QDir::current().filePath(QStringLiteral("pinyin-pages.txt")));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(table.toUtf8());
    std::cout << table.toStdString();
}

} // namespace

} // namespace PinyinTest_cpp
