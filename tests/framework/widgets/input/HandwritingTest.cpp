/*
 * Writes on QHandFrame with a simulated pen and follows the result into the candidate keys, the
 * input line and the edited field. Most tests put a ScriptedRecogniser in place of the real one,
 * so they can fix the candidates and count strokes and calls. Recognition starts only after the
 * pen has rested, so the tests write first and then wait with events running. The recogniser and
 * the dictionary folder are static settings of QHandFrame: they are set before a frame is made and
 * reset afterwards. When WRENLO_WRITINGS is defined, further tests use the program's own
 * dictionary.
 */
#include "tests/framework/widgets/input/InputFixture.h"

#include "framework/widgets/CPfrmPopupMenu.h"
#include "framework/widgets/QHandFrame.h"
#include "handwriting/HZRecog.h"
#include "tests/framework/widgets/input/HandInput.h"
#include "tests/handwriting/TestDictionary.h"
#include "tests/handwriting/UprightWritings.h"
#include "tests/support/ProgramLog.h"
#include "tests/support/TempDeviceRoot.h"
#ifdef WRENLO_WRITINGS
#include "handwriting/dictgen/WritingSet.h"
#include "tests/support/Patience.h"
#endif

#include <QApplication>
#include <QFile>
#include <QImage>
#include <QListWidget>
#include <QSignalSpy>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace HandwritingTest_cpp {

namespace {

using sondrix::test::InputPageFixture;
using sondrix::test::penStroke;
using sondrix::test::sendPen;

// Keeps events running while it waits, which the delayed recognition needs. Returns false if the
// frame is still waiting after kPatienceMs.
bool waitForRecognition(QHandFrame* frame)
{
    return QTest::qWaitFor([frame] { return !frame->IsWaiting(); }, sondrix::test::kPatienceMs);
}

// A small dictionary the recogniser accepts, in a folder of its own, and scripted candidates:
// the fake counts its calls and the strokes of the last input.
class ScriptedRecogniser
{
public:
    // Must be built before the frame or input page that is to use it, and must outlive it, because
    // the installed function keeps a pointer to this object. Declaring it first in a test gives
    // both.
    explicit ScriptedRecogniser(const QString& candidates)
    {
        wrenlo::test::TestDictionary d(300, 64);
        d.Add(100, 0, wrenlo::test::PenInput({{{10, 50}, {90, 50}}}));
        const std::vector<uint8_t> image = d.Image();
        QFile file(m_dir.filePath(QStringLiteral("Big_GBOnly_mQDLDic.dat")));
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(reinterpret_cast<const char*>(image.data()), qint64(image.size()));
        file.close();
        QHandFrame::SetDictionaryFolder(m_dir.path());
        QHandFrame::SetRecognizer([this, candidates](int16_t* points, uint16_t* codes) {
            ++calls;
            strokes = 0;
            // The input is a run of x, y pairs in which (-1, 0) ends a stroke and (-1, -1) ends
            // the writing. For example, (20,20) (60,20) (-1,0) (60,5) (60,80) (-1,0) (-1,-1)
            // counts two strokes. The limit of 2048 values stops the scan if the end mark is
            // absent.
            for (int i = 0; i + 1 < 2048 && !(points[i] == -1 && points[i + 1] == -1); i += 2)
                strokes += points[i] == -1 && points[i + 1] == 0;
            // The codes end with a 0 that the returned count leaves out: four candidates fill
            // codes[0] to codes[3], put 0 in codes[4] and return 4.
            int n = 0;
            for (const QChar c : candidates)
                codes[n++] = c.unicode();
            codes[n] = 0;
            return n;
        });
    }
    // Both settings outlast a test, so they are reset here. This happens before m_dir goes and
    // removes the folder the frames were pointed at.
    ~ScriptedRecogniser()
    {
        QHandFrame::SetRecognizer(nullptr);
        QHandFrame::SetDictionaryFolder(QString());
    }

    // Both are written by the installed function: calls adds up over the object's life, strokes
    // describes the latest writing alone.
    int calls = 0;
    int strokes = 0;

private:
    QTemporaryDir m_dir;
};

// Keys 0 to 9 carry the candidates; the keys from 10 on have fixed jobs, such as the range
// switches 12 and 13.
QStringList candidateKeys(CPKeyBoard* keyboard)
{
    QStringList texts;
    for (int i = 0; i < 10; ++i)
        texts << keyboard->Key(i)->text();
    return texts;
}

TEST(HandwritingTest, PenLiftRecognisesAndInsertsTheFirstCandidate)
{
    ScriptedRecogniser fake(QStringLiteral("中申由甲"));
    InputPageFixture f(QSize(480, 640), 0);
    // Set before the tap on the field, so the page opens with the handwriting keyboard.
    g_KeyBoardType = KeyBoardHand;
    f.tapField();
    QLineEdit* line = f.input()->LineEdit();
    line->clear();
    QHandFrame* frame = f.keyboard()->HandFrame();
    ASSERT_TRUE(frame->isVisible());
    EXPECT_EQ(f.keyboard()->Key(12)->text(), QStringLiteral("en"));

    penStroke(frame, {QPoint(20, 20), QPoint(60, 20), QPoint(100, 22)});
    EXPECT_FALSE(f.keyboard()->KeyPanel()->isVisible()) << "hidden while the pen writes";
    EXPECT_TRUE(frame->IsWaiting());
    penStroke(frame, {QPoint(60, 5), QPoint(60, 80)});
    // The pause is counted from the latest stroke, so the recogniser has not run yet and later
    // sees both strokes as one writing.
    EXPECT_EQ(fake.calls, 0) << "a second stroke within 500 ms joins the character";
    ASSERT_TRUE(waitForRecognition(frame));
    EXPECT_EQ(fake.calls, 1);
    EXPECT_EQ(fake.strokes, 2);
    EXPECT_EQ(line->text(), QStringLiteral("中"));
    EXPECT_TRUE(f.keyboard()->KeyPanel()->isVisible());
    // Four candidates fill the first keys and the other six stay blank, yet all ten are enabled
    // until a choice is made.
    EXPECT_EQ(candidateKeys(f.keyboard()),
              QStringList({"中", "申", "由", "甲", "", "", "", "", "", ""}));
    for (int i = 0; i < 10; ++i)
        EXPECT_TRUE(f.keyboard()->Key(i)->isEnabled());

    // Another candidate replaces the character; then the keys are empty and disabled.
    QTest::mouseClick(f.keyboard()->Key(2), Qt::LeftButton);
    // Key 2 holds the third candidate, which replaces the first one instead of being added after
    // it.
    EXPECT_EQ(line->text(), QStringLiteral("由"));
    EXPECT_EQ(candidateKeys(f.keyboard()), QStringList(10, QString()));
    EXPECT_FALSE(f.keyboard()->Key(0)->isEnabled());

    QTest::mouseClick(f.input()->OkButton(), Qt::LeftButton);
    EXPECT_EQ(f.field->text(), QStringLiteral("由"));
}

TEST(HandwritingTest, SmallMovesAddNoPointAndATapIsAStroke)
{
    ScriptedRecogniser fake(QStringLiteral("一"));
    QHandFrame frame;
    frame.resize(200, 150);
    frame.show();
    sendPen(&frame, QEvent::MouseButtonPress, QPoint(50, 50));
    // The point lies 3 px and 4 px from the last stored one, so it is dropped. The next, at (55,
    // 50), is 5 px away in x, and that is enough.
    sendPen(&frame, QEvent::MouseMove, QPoint(53, 54));
    EXPECT_EQ(frame.PointCount(), 1) << "under 5 px in x and y";
    sendPen(&frame, QEvent::MouseMove, QPoint(55, 50));
    EXPECT_EQ(frame.PointCount(), 2);
    sendPen(&frame, QEvent::MouseButtonRelease, QPoint(55, 50));
    // Two stored points, the point of the release and the stroke end make four, although the
    // release did not move. The end mark (-1, 0) is therefore at index 3.
    EXPECT_EQ(frame.PointCount(), 4);
    EXPECT_EQ(frame.Point(3), QPoint(-1, 0));
    ASSERT_TRUE(waitForRecognition(&frame));
    // A finished recognition empties the store, so the next stroke starts a new character.
    EXPECT_EQ(frame.PointCount(), 0);

    // A tap stores the point twice and the stroke end.
    sendPen(&frame, QEvent::MouseButtonPress, QPoint(30, 30));
    sendPen(&frame, QEvent::MouseButtonRelease, QPoint(30, 30));
    EXPECT_EQ(frame.PointCount(), 3);
    EXPECT_EQ(frame.Point(0), frame.Point(1));
    QStringList returned;
    // ReturnStr passes its text by non-const reference, so the lambda takes a QString&. Connecting
    // after the release is early enough, since the result comes only once events run.
    QObject::connect(&frame, &QHandFrame::ReturnStr, [&returned](QString& c) { returned << c; });
    ASSERT_TRUE(waitForRecognition(&frame));
    EXPECT_EQ(returned, QStringList{QStringLiteral("一")});
}

TEST(HandwritingTest, FullPointStoreStillEndsTheStroke)
{
    ScriptedRecogniser fake(QStringLiteral("一"));
    QHandFrame frame;
    frame.resize(400, 400);
    frame.show();
    sendPen(&frame, QEvent::MouseButtonPress, QPoint(0, 0));
    // Each move shifts the point by at least 7 px in x and 13 px in y, well over the 5 px
    // threshold, and the remainder by 390 keeps it inside the frame.
    for (int i = 1; i < 700; ++i)
        sendPen(&frame, QEvent::MouseMove, QPoint((i * 7) % 390, (i * 13) % 390));
    sendPen(&frame, QEvent::MouseButtonRelease, QPoint(5, 5));
    // The one extra place is for the stroke end: however many moves were dropped, the last entry
    // must be (-1, 0), or the recogniser could not tell where the stroke stops.
    EXPECT_LE(frame.PointCount(), QHandFrame::kMaxPoints + 1);
    EXPECT_EQ(frame.Point(frame.PointCount() - 1), QPoint(-1, 0));
    ASSERT_TRUE(waitForRecognition(&frame));
    EXPECT_EQ(fake.calls, 1);
}

TEST(HandwritingTest, EnglishAndChineseKeysSwapTheRange)
{
    // The braces matter: with round brackets this line would declare a function. An empty script
    // returns no candidates.
    ScriptedRecogniser fake{QString()};
    InputPageFixture f(QSize(240, 320), 0);
    g_KeyBoardType = KeyBoardHand;
    f.tapField();
    QPushButton* en = f.keyboard()->Key(12);
    QPushButton* cn = f.keyboard()->Key(13);
    // The key of the active range is the disabled one, so the page starts with Chinese.
    EXPECT_TRUE(en->isEnabled());
    EXPECT_FALSE(cn->isEnabled());
    QTest::mouseClick(en, Qt::LeftButton);
    // The range lives in the recogniser's own parameter 1, so the switch can be checked there even
    // while the scripted function is installed.
    EXPECT_EQ(HZGetParam(1), QHandFrame::kEnglishRange);
    EXPECT_FALSE(en->isEnabled());
    EXPECT_TRUE(cn->isEnabled());
    QTest::mouseClick(cn, Qt::LeftButton);
    EXPECT_EQ(HZGetParam(1), QHandFrame::kChineseRange);
    EXPECT_TRUE(en->isEnabled());
    EXPECT_FALSE(cn->isEnabled());

    f.input()->LineEdit()->clear();
    QTest::mouseClick(f.keyboard()->Key(11), Qt::LeftButton);
    QTest::mouseClick(f.keyboard()->Key(10), Qt::LeftButton);
    // Key 11 types the space and key 10 the comma; the order of the clicks gives the order in the
    // line.
    EXPECT_EQ(f.input()->LineEdit()->text(), QStringLiteral(" ,"));
}

TEST(HandwritingTest, WithoutDictionaryNothingIsRecognised)
{
    QTemporaryDir empty;
    QHandFrame::SetDictionaryFolder(empty.path());
    const sondrix::test::TempDeviceRoot root;
    // Must exist before the frame, whose construction logs the failed dictionary.
    const sondrix::test::ProgramLog log;
    auto frame = std::make_unique<QHandFrame>();
    // The frame has already looked in the empty folder; resetting the path now protects later
    // tests and does not give this frame a dictionary.
    QHandFrame::SetDictionaryFolder(QString());
    EXPECT_TRUE(log.lines().contains(QStringLiteral("Debug: Dict init Failed")))
        << log.text().toStdString();

    frame->resize(200, 150);
    frame->show();
    QStringList returned;
    QObject::connect(frame.get(), &QHandFrame::ReturnStr,
                     [&returned](QString& c) { returned << c; });
    penStroke(frame.get(), {QPoint(20, 20), QPoint(150, 100)});
    ASSERT_TRUE(waitForRecognition(frame.get()));
    // The frame still reports once, with an empty string, so whoever waits for the result is
    // released.
    EXPECT_EQ(returned, QStringList{QString()});

    // The frame says so where the user writes: grey text on the white canvas.
    EXPECT_FALSE(QHandFrame::HasDictionary());
    EXPECT_TRUE(
        QHandFrame::MissingDictionaryText().contains(QStringLiteral("Big_GBOnly_mQDLDic.dat")))
        << qPrintable(QHandFrame::MissingDictionaryText());
    const QImage seen = frame->grab().toImage();
    int text = 0;
    // The 3 px margin keeps the frame's border out of the count of pixels that are not white.
    for (int y = 3; y < seen.height() - 3; ++y)
        for (int x = 3; x < seen.width() - 3; ++x)
            text += QColor(seen.pixel(x, y)) != QColor(Qt::white);
    EXPECT_GT(text, 50) << "no message in the writing frame";
}

TEST(HandwritingTest, DictionaryPathHasNoLengthLimit)
{
    QTemporaryDir base;
    // A folder name of 120 letters alone pushes the full path past the 100 characters checked
    // below.
    const QString deep = base.filePath(QString(120, QLatin1Char('d')));
    ASSERT_TRUE(QDir().mkpath(deep));
    wrenlo::test::TestDictionary d(300, 64);
    d.Add(100, 0, wrenlo::test::PenInput({{{10, 50}, {90, 50}}}));
    const std::vector<uint8_t> image = d.Image();
    QFile file(deep + QStringLiteral("/Big_GBOnly_mQDLDic.dat"));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(reinterpret_cast<const char*>(image.data()), qint64(image.size()));
    file.close();
    QHandFrame::SetDictionaryFolder(deep);
    EXPECT_GT(QHandFrame::DictionaryPath().size(), 100);
    EXPECT_TRUE(QHandFrame::MapHandwritingDictionary());
    QHandFrame::SetDictionaryFolder(QString());
    // Called while the temporary folder still exists; base removes it when the test returns.
    HZExitCharacterRecognition();
}

#ifdef WRENLO_WRITINGS
// Points from one corner of a stroke to the other, as a finger draws it.
std::vector<QPoint> straight(QPoint from, QPoint to)
{
    // Nine points including both ends: from (0, 0) to (80, 0) they lie 10 px apart. Multiplying
    // before dividing makes the last point exactly the target.
    std::vector<QPoint> points;
    for (int i = 0; i <= 8; ++i)
        points.push_back(from + (to - from) * i / 8);
    return points;
}

// With the program's own dictionary: the handwriting keyboard chosen from the page's menu, 十
// written across and then down, and the best candidate is the one in the line.
TEST(HandwritingTest, TenWrittenOnTheInputPageComesFirst)
{
    ASSERT_TRUE(QFile::exists(QHandFrame::DictionaryPath()))
        << qPrintable(QHandFrame::DictionaryPath());
    InputPageFixture f(QSize(480, 640), 0);
    f.tapField();
    QTest::mouseClick(f.input()->SwitchButton(), Qt::LeftButton);
    QListWidget* menu = f.input()->Menu()->menuList();
    const QList<QListWidgetItem*> hand =
        menu->findItems(QStringLiteral("Hand Input"), Qt::MatchExactly);
    ASSERT_EQ(hand.size(), 1);
    QTest::mouseClick(menu->viewport(), Qt::LeftButton, {},
                      menu->visualItemRect(hand.first()).center());
    QHandFrame* frame = f.keyboard()->HandFrame();
    ASSERT_TRUE(frame->isVisible());

    const int w = frame->width();
    const int h = frame->height();
    // Positions are fractions of the frame, so the strokes cross in its middle whatever size the
    // page gives it.
    penStroke(frame, straight(QPoint(w / 4, h / 2), QPoint(w * 3 / 4, h / 2)));
    penStroke(frame, straight(QPoint(w / 2, h / 5), QPoint(w / 2, h * 4 / 5)));
    ASSERT_TRUE(waitForRecognition(frame));
    EXPECT_EQ(f.input()->LineEdit()->text(), QStringLiteral("十"));
    EXPECT_EQ(f.keyboard()->Key(0)->text(), QStringLiteral("十"));
    f.harness->savePng(f.harness->grab(), QStringLiteral("handwriting-ten-480x640"));

    QTest::mouseClick(f.input()->OkButton(), Qt::LeftButton);
    EXPECT_EQ(f.field->text(), QStringLiteral("十"));
}

// 口 as the report wrote it on the small screen's frame (on the large screen twice the size),
// on the input page's handwriting keyboard: 口 is typed, not the enclosure radical 囗, and
// Done puts U+53E3 in the field.
TEST(HandwritingTest, MouthWrittenOnTheInputPageIsTypedAsMouth)
{
    ASSERT_TRUE(QFile::exists(QHandFrame::DictionaryPath()))
        << qPrintable(QHandFrame::DictionaryPath());
    for (const QSize screen : {QSize(240, 320), QSize(480, 640)}) {
        SCOPED_TRACE(screen.width());
        // The strokes are given in pixels of the 240 px screen, so the factor is 1 there and 2 on
        // the 480 px screen.
        const int scale = screen.width() / 240;
        InputPageFixture f(screen, 0);
        f.tapField();
        f.input()->LineEdit()->clear();
        QHandFrame* frame = sondrix::test::chooseHandInput(f.input());
        ASSERT_NE(frame, nullptr);
        // Checks that the frame has room for the writing before the pen starts.
        ASSERT_GE(frame->width(), 150 * scale);
        ASSERT_GE(frame->height(), 152 * scale);
        ASSERT_TRUE(sondrix::test::writeByHand(frame, wrenlo::test::Mouth(), scale));
        EXPECT_EQ(f.input()->LineEdit()->text(), QStringLiteral("口"));
        EXPECT_EQ(f.keyboard()->Key(0)->text(), QStringLiteral("口"));
        QTest::mouseClick(f.input()->OkButton(), Qt::LeftButton);
        ASSERT_EQ(f.field->text().size(), 1);
        // Compared by code because the character and the radical look almost alike, also in a
        // failure message.
        EXPECT_EQ(f.field->text().at(0).unicode(), 0x53E3);
    }
}

// 口 as the report wrote it, 0.7 and 1.3 times as large about the frame's middle and 1.15 times
// as large in the frame's top left corner (as 70 x 70 pixels there), on both screens: typed as
// 口 each time, never as the enclosure radical 囗, and Done puts U+53E3 in the field.
TEST(HandwritingTest, MouthWrittenSmallerLargerOrInACornerIsTypedAsMouth)
{
    ASSERT_TRUE(QFile::exists(QHandFrame::DictionaryPath()))
        << qPrintable(QHandFrame::DictionaryPath());
    struct Writing
    {
        double size;
        QPoint offset;
    };
    const QPoint middle(118, 120);
    // The offsets are in small-screen pixels and move the writing after it was enlarged about the
    // middle; an empty offset leaves it there.
    const Writing writings[] = {{0.7, {}}, {1.3, {}}, {1.15, {-76, -78}}};
    for (const QSize screen : {QSize(240, 320), QSize(480, 640)}) {
        const int scale = screen.width() / 240;
        InputPageFixture f(screen, 0);
        f.tapField();
        f.input()->LineEdit()->clear();
        QHandFrame* frame = sondrix::test::chooseHandInput(f.input());
        ASSERT_NE(frame, nullptr);
        EXPECT_EQ(frame->size(), wrenlo::test::WritingFrame(scale))
            << "the frame the recogniser's tables of sizes and places write on";
        for (const Writing& w : writings) {
            SCOPED_TRACE(QStringLiteral("%1x%2, size %3")
                             .arg(screen.width())
                             .arg(screen.height())
                             .arg(w.size)
                             .toStdString());
            const std::vector<wrenlo::test::Polyline> strokes =
                wrenlo::test::Scaled(wrenlo::test::Mouth(), w.size, middle, w.offset);
            for (const wrenlo::test::Polyline& line : strokes) {
                // A point outside the frame would spoil the test's meaning, so each one is checked
                // at the screen's scale before the pen writes.
                for (const QPoint p : line)
                    ASSERT_TRUE(frame->rect().contains(p * scale)) << p.x() << "," << p.y();
            }
            // Without this the character typed by the previous writing would still be in the line.
            f.input()->LineEdit()->clear();
            ASSERT_TRUE(sondrix::test::writeByHand(frame, strokes, scale));
            EXPECT_EQ(f.input()->LineEdit()->text(), QStringLiteral("口"));
            EXPECT_EQ(f.keyboard()->Key(0)->text(), QStringLiteral("口"));
        }
        // Done is pressed once per screen, so the field receives the character of the last
        // writing.
        QTest::mouseClick(f.input()->OkButton(), Qt::LeftButton);
        ASSERT_EQ(f.field->text().size(), 1);
        EXPECT_EQ(f.field->text().at(0).unicode(), 0x53E3);
    }
}

// The real recogniser on writings of its own generated set, written on the frame.
TEST(HandwritingTest, RealRecogniserFindsWrittenCharacters)
{
    std::vector<wrenlo::SimulatedWriting> writings;
    ASSERT_TRUE(wrenlo::LoadWritings(QString::fromUtf8(WRENLO_WRITINGS), writings));
    QHandFrame frame;
    ASSERT_TRUE(QFile::exists(QHandFrame::DictionaryPath()))
        << qPrintable(QHandFrame::DictionaryPath());
    frame.resize(400, 300);
    frame.show();
    QStringList returned;
    QObject::connect(&frame, &QHandFrame::ReturnStr, [&returned](QString& c) { returned << c; });
    int tried = 0;
    int found = 0;
    QStringList missed;
    // Steps of 97 spread the sample over the whole set, and at most twelve characters are written
    // to keep the test short.
    for (size_t k = 0; k < writings.size() && tried < 12; k += 97) {
        const wrenlo::SimulatedWriting& w = writings[k];
        // U+4E00 begins the main block of Chinese characters; letters, digits and signs before it
        // are passed over and not counted as tried.
        if (w.unicode < 0x4E00)
            continue;
        // Scale the pen values into the frame, keeping the shape.
        int minX = INT_MAX, minY = INT_MAX, maxX = INT_MIN, maxY = INT_MIN;
        for (size_t i = 0; i + 1 < w.pen.size(); i += 2) {
            // A negative x belongs to an end mark, not to a position, and would distort the
            // bounds.
            if (w.pen[i] < 0)
                continue;
            minX = std::min<int>(minX, w.pen[i]);
            maxX = std::max<int>(maxX, w.pen[i]);
            minY = std::min<int>(minY, w.pen[i + 1]);
            maxY = std::max<int>(maxY, w.pen[i + 1]);
        }
        // The longer side becomes 260 px: a writing of 100 by 50 is scaled by 2.6 to 260 by 130
        // and, with the offset of 20, ends at x = 280 in the 400 by 300 frame. The inner 1 avoids
        // a division by zero when all points coincide.
        const double scale = 260.0 / std::max(1, std::max(maxX - minX, maxY - minY));
        std::vector<QPoint> current;
        for (size_t i = 0; i + 1 < w.pen.size(); i += 2) {
            if (w.pen[i] == -1) {
                // penStroke reads the first and last point, so it must not be given an empty
                // stroke.
                if (!current.empty())
                    penStroke(&frame, current);
                current.clear();
                if (w.pen[i + 1] == -1)
                    break;
                continue;
            }
            current.push_back(QPoint(20 + int((w.pen[i] - minX) * scale),
                                     20 + int((w.pen[i + 1] - minY) * scale)));
        }
        returned.clear();
        ASSERT_TRUE(waitForRecognition(&frame));
        // Exactly one report shows that the strokes were taken together as a single character.
        ASSERT_EQ(returned.size(), 1);
        ++tried;
        const QString candidates = returned.first();
        // Any place among the candidates counts here, not just the first.
        if (candidates.contains(QChar(w.unicode)))
            ++found;
        else
            missed << QString(QChar(w.unicode));
    }
    // Guards the next check, which would also hold if nothing had been tried.
    EXPECT_GE(tried, 8);
    EXPECT_EQ(found, tried) << "missed: " << qPrintable(missed.join(' '));
}
#endif

} // namespace

} // namespace HandwritingTest_cpp
