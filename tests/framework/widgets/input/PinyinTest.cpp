#include "framework/widgets/CPKeyBoard.h"
#include "framework/widgets/KeyBoardTypes.h"
#include "framework/widgets/PinyinTable.h"
#include "framework/widgets/QKeyBoardBtn.h"
#include "tests/framework/core/ToolRun.h"

#include <QProcess>
#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

namespace PinyinTest_cpp {

namespace {

// Syllables of the keyboard's table by first letter; markers are the records without characters.
const int kLetterCounts[26] = {5,  17, 36, 24, 5,  11, 20, 20, 1, 15, 20, 29, 20,
                               28, 2,  18, 15, 16, 36, 21, 1,  1, 10, 15, 17, 38};

QString syllableOf(int record)
{
    for (int letter = 0; letter < 26; ++letter) {
        const int first = kPinyinLetterFirst[letter];
        if (record >= first && record < first + kPinyinLetterCounts[letter])
            return QChar(u'a' + letter) + QString::fromUtf16(kPinyinRecords[record].rest);
    }
    return QString();
}

QStringList matchesOf(const char* typed, QString* next = nullptr)
{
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

QString charactersOf(const QString& syllable)
{
    for (int r = 0; r < 441; ++r) {
        if (syllableOf(r) == syllable && kPinyinRecords[r].characters != kNoCharacters)
            return QString::fromUtf16(kPinyinRecords[r].characters);
    }
    return QString();
}

TEST(PinyinTableTest, HasTheSyllablesAndMarkersOfTheList)
{
    int markers = 0;
    int characters = 0;
    for (int letter = 0; letter < 26; ++letter) {
        EXPECT_EQ(kPinyinLetterCounts[letter], kLetterCounts[letter]) << char('a' + letter);
        if (letter > 0) {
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
    EXPECT_EQ(markers, 21);
    EXPECT_GT(characters, 20000);
    EXPECT_EQ(charactersOf(QStringLiteral("yai")), QStringLiteral("崖"));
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
    process.waitForFinished(60000);
    return QString::fromUtf8(process.readAllStandardOutput())
        .simplified()
        .split(QLatin1Char(' '), Qt::SkipEmptyParts);
}

// Every character of a syllable reads so according to an independent converter. All
// characters go in one run (the converter loads its dictionary at each start).
TEST(PinyinTableTest, ReadingsAgreeWithGoPinyin)
{
    if (!sondrix::test::hasTool(QStringLiteral("pinyin")))
        GTEST_SKIP() << "pinyin (golang-github-mozillazg-go-pinyin-dev) is not installed";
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
    ASSERT_EQ(words.size(), hanzi.size()) << "one word per character";
    QStringList mismatches;
    for (int i = 0; i < hanzi.size(); ++i) {
        // go-pinyin writes lüe and nüe as lve and nve.
        QString expected = syllables[i];
        if (expected == QLatin1String("lue") || expected == QLatin1String("nue"))
            expected.replace(1, 1, QLatin1Char('v'));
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
    const QStringList b = matchesOf("B", &next);
    EXPECT_EQ(next, QStringLiteral("aeiou"));
    QStringList expected;
    for (const char* s : {"ba", "bai", "ban", "bang", "bao", "bei", "ben", "beng", "bi", "bian",
                          "biao", "bie", "bin", "bing", "bo", "bu"})
        expected << charactersOf(QString::fromLatin1(s));
    EXPECT_EQ(b, expected);

    EXPECT_EQ(matchesOf("zuo", &next), QStringList{charactersOf(QStringLiteral("zuo"))});
    EXPECT_EQ(next, QString());
    matchesOf("n", &next);
    EXPECT_TRUE(next.contains(QLatin1Char('g')));
    const QStringList m = matchesOf("m");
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
        m_saved = g_KeyBoardType;
        keyboard = std::make_unique<CPKeyBoard>();
        keyboard->resize(480, 400);
        keyboard->show();
        keyboard->SetKeyBoardType(KeyBoardPinyin);
    }
    void TearDown() override
    {
        keyboard.reset();
        g_KeyBoardType = m_saved;
    }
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
    void letter(char c) { click(keyboard->Key(c - 'a')); }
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

TEST_F(PinyinKeyBoard, LettersEnableWhatCanFollow)
{
    EXPECT_EQ(enabledLetters(), QStringLiteral("abcdefghjklmnopqrstwxyz"));
    QStringList spaces;
    QObject::connect(keyboard.get(), &CPKeyBoard::SendSpeStr,
                     [&spaces](QString& text) { spaces << text; });
    click(keyboard->Key(26));
    EXPECT_EQ(spaces, QStringList{QStringLiteral(" ")});

    letter('b');
    EXPECT_EQ(keyboard->PinyinDisplay()->text(), QStringLiteral("B"));
    EXPECT_EQ(enabledLetters(), QStringLiteral("aeiou"));
    EXPECT_EQ(page(), charactersOf(QStringLiteral("ba")).left(6));

    click(keyboard->PinyinBackspace());
    EXPECT_EQ(keyboard->PinyinDisplay()->text(), QString());
    EXPECT_EQ(page(), QString());
    EXPECT_EQ(enabledLetters(), QStringLiteral("abcdefghjklmnopqrstwxyz"));

    letter('z');
    letter('u');
    letter('o');
    EXPECT_EQ(enabledLetters(), QString());
    EXPECT_EQ(keyboard->CandidateCount(), charactersOf(QStringLiteral("zuo")).size());
}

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
    const QString shown = page();
    click(keyboard->CandidateKey(2));
    EXPECT_EQ(chosen, QStringList{shown.mid(1, 1)});
    EXPECT_EQ(keyboard->PinyinDisplay()->text(), QString());
    EXPECT_EQ(page(), QString());

    letter('d');
    letter('e');
    click(keyboard->Key(26));
    EXPECT_EQ(first, QStringList{QStringLiteral("的")});
}

// With 14 candidates: ">>" to 6 then 8 (the last six), "<<" to 2, then nothing.
TEST_F(PinyinKeyBoard, PagesTurnWithinTheCandidates)
{
    // A syllable with exactly 14 characters.
    QString fourteen;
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
    ASSERT_EQ(keyboard->CandidateCount(), 14);
    QPushButton* back = keyboard->CandidateKey(0);
    QPushButton* forward = keyboard->CandidateKey(7);
    click(back);
    EXPECT_EQ(keyboard->PageOffset(), 0);
    click(forward);
    EXPECT_EQ(keyboard->PageOffset(), 6);
    click(forward);
    EXPECT_EQ(keyboard->PageOffset(), 8);
    click(forward);
    EXPECT_EQ(keyboard->PageOffset(), 8);
    EXPECT_EQ(page(), charactersOf(fourteen).mid(8));
    click(back);
    EXPECT_EQ(keyboard->PageOffset(), 2);
    click(back);
    EXPECT_EQ(keyboard->PageOffset(), 2);
}

} // namespace

} // namespace PinyinTest_cpp
