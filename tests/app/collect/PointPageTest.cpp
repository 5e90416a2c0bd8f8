// The point recording page (103) driven by taps over the real point recorder.

#include "app/collect/CPPtRecorderFrm.h"
#include "common/CPPowerManager.h"
#include "framework/core/CPMainFrame.h"
#include "framework/mapview/record/CPPointRecorder.h"
#include "framework/widgets/CPInputDialog.h"
#include "framework/widgets/CPMsgDialog.h"
#include "framework/widgets/CPMyLineEdit.h"
#include "framework/widgets/CPfrmPopupMenu.h"
#include "tests/app/collect/CollectPages.h"
#include "tests/support/TempDeviceRoot.h"

#include <QComboBox>
#include <QFontMetrics>
#include <QLabel>
#include <QPushButton>
#include <QRegularExpression>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <cmath>

namespace sondrix::test::PointPageTest_cpp {
namespace {

// Counts the refreshes the fixes cause, so a fix delivered twice shows.
class CountingPointPage : public CPPtRecorderFrm
{
public:
    // Counts first and then runs the page's own refresh, so the page behaves as usual while the
    // test sees each call.
    void ShowPosInfo() override
    {
        ++refreshes;
        CPPtRecorderFrm::ShowPosInfo();
    }
    // Set back to 0 after the page is opened or activated, so that only the fixes fed afterwards
    // are counted.
    int refreshes = 0;
};

// What the photo callback received.
struct PhotoHandOver
{
    int calls = 0;
    int dataId = 0;
    QString name;
};
// The callback is a plain function pointer without a context argument, so what it receives goes to
// a static. A test must reset it before use.
PhotoHandOver s_photo;

void rememberPhoto(int dataId, const QString& name, double, double)
{
    ++s_photo.calls;
    s_photo.dataId = dataId;
    s_photo.name = name;
}

// Types the text on the input page as its keyboards hand it over, one character at a time, after
// clearing the line as a long press on backspace does; Done sends the line back. What the page
// refuses never reaches the edit.
void typeName(CPMainFrame& frame, CPMyLineEdit* edit, const QString& text)
{
    edit->setFocus(Qt::MouseFocusReason);
    QTest::mouseClick(edit, Qt::LeftButton, {}, QPoint(5, 5));
    CPInputDialog* input = frame.GetMyKeyBoard();
    ASSERT_TRUE(input->isVisible()) << "a tap on the name opens the input page";
    input->DelAllStr();
    for (const QChar ch : text) {
        QString key(ch);
        input->ReceivedStr(key);
    }
    QTest::mouseClick(input->OkButton(), Qt::LeftButton);
    ASSERT_FALSE(input->isVisible());
}

// Gives each test its own device and a shown point page with its recorder. page and recorder are
// borrowed from pages and end with it, so nothing may use them after TearDown.
class PointPageTest : public testing::Test
{
protected:
    void SetUp() override
    {
        pages = std::make_unique<CollectPages>();
        pages->open(102);
        pages->open(103);
        page = pages->page<CPPtRecorderFrm>(103);
        ASSERT_NE(page, nullptr);
        recorder = pages->ctrl().GetPointRecorder();
    }
    void TearDown() override { pages.reset(); }

    // One fix makes the receiver usable; Start then averages the following ones.
    void startAveraging()
    {
        ASSERT_EQ(pages->feedWalk(CollectPagesWalk(1)), 1);
        CollectPages::tap(page->startButton());
        ASSERT_TRUE(page->IsCollecting());
    }
    // Heights rise by one from 20, so a mean height depends on which fixes went in: three fixes
    // carry 20, 21 and 22 and have a mean of 21.
    static QList<WalkFix> CollectPagesWalk(int count, double lat = 30.5)
    {
        QList<WalkFix> fixes = straightWalk(lat, 114.3, count, 1e-5);
        for (int i = 0; i < fixes.size(); ++i)
            fixes[i].altitude = 20 + i;
        return fixes;
    }

    std::unique_ptr<CollectPages> pages;
    CPPtRecorderFrm* page = nullptr;
    CPPointRecorder* recorder = nullptr;
};

// Averages a real receiver capture and checks the stored point against gpsbabel's reading of the
// same file. The first fix only makes Start possible; the next 60 are the ones averaged.
TEST_F(PointPageTest, StaticCaptureAveragedAndSavedAsP1)
{
    if (!hasTool(QStringLiteral("sqlite3")) || !hasTool(QStringLiteral("gpsbabel")))
        GTEST_SKIP() << "sqlite3 or gpsbabel missing (scripts/install-deps installs them)";
    const QString capture = testDataPath(QStringLiteral("nmea/ublox-8.log"));
    QByteArray nmea = readFile(capture);
    // feedUntil hands back the part of the capture not yet fed; the next call goes on from there,
    // so no sentence is fed twice.
    nmea = pages->feedUntil(nmea, 1);
    ASSERT_EQ(pages->published.size(), 1);
    CollectPages::tap(page->startButton());
    ASSERT_TRUE(page->IsCollecting());
    nmea = pages->feedUntil(nmea, 60);
    // Index 0 of published is the fix before Start, indices 1 to 60 are the averaged ones; the
    // loops below rely on this split.
    ASSERT_EQ(pages->published.size(), 61);
    CollectPages::tap(page->startButton()); // pause
    EXPECT_FALSE(page->IsCollecting());
    // Id and icon are read before saving, because Save moves the page on to the next point.
    const int id = recorder->GetPoint().m_id;
    const int icon = recorder->GetIconID();
    typeName(pages->harness().frame(), page->nameEdit(), QStringLiteral("P1"));
    CollectPages::tap(page->saveButton());

    // sqlite3 separates columns by a bar: STATE 0 is a saved row, TYPE 1 a point, and Styles holds
    // the icon's id.
    EXPECT_EQ(pages->sqlite(QStringLiteral("select STATE, TYPE, NAME, Styles from Gis_Data "
                                           "where ID = %1;")
                                .arg(id)),
              QStringList{QStringLiteral("0|1|P1|%1").arg(icon)});
    const QList<DecodedPosition> stored = pages->storedGeometry(id);
    ASSERT_EQ(stored.size(), 1);

    // The mean of the 60 averaged fixes as gpsbabel reads the capture.
    const QString gpx = QString::fromUtf8(
        runTool(QStringLiteral("gpsbabel"),
                {QStringLiteral("-t"), QStringLiteral("-i"), QStringLiteral("nmea"),
                 QStringLiteral("-f"), capture, QStringLiteral("-o"), QStringLiteral("gpx"),
                 QStringLiteral("-F"), QStringLiteral("-")}));
    static const QRegularExpression trkpt(
        QStringLiteral("<trkpt lat=\"([-0-9.]+)\" lon=\"([-0-9.]+)\""));
    QList<QPointF> points;
    for (auto it = trkpt.globalMatch(gpx); it.hasNext();) {
        const auto m = it.next();
        points.append(QPointF(m.captured(2).toDouble(), m.captured(1).toDouble()));
    }
    ASSERT_GE(points.size(), 61) << gpx.left(400).toStdString();
    double lat = 0, lon = 0;
    // Starts at 1 to leave out the fix before Start; dividing each term by 60 sums straight to the
    // mean.
    for (int i = 1; i <= 60; ++i) {
        lon += points[i].x() / 60;
        lat += points[i].y() / 60;
    }
    // 1e-9 degree is about 0.1 mm of latitude, tight enough that the stored geometry must keep the
    // mean almost unrounded.
    EXPECT_NEAR(stored[0].lat, lat, 1e-9);
    EXPECT_NEAR(stored[0].lon, lon, 1e-9);
    double height = 0;
    int threeD = 0;
    for (int i = 1; i <= 60; ++i) {
        // Position and height are averaged over different sets: all 60 fixes count for the
        // position, only those in fix mode 3 for the height.
        if (pages->published[i].nFixMode == 3) {
            height += pages->published[i].dHeight;
            ++threeD;
        }
    }
    ASSERT_GT(threeD, 0);
    EXPECT_NEAR(stored[0].height, height / threeD, 1e-6);
    EXPECT_NE(page->nameEdit()->text(), QStringLiteral("P1")) << "the next name is proposed";
}

// The state of the page and its recorder.
enum class PointState
{
    Idle,
    Averaging,
    Paused,
    // A position was typed in instead of measured, which rules averaging out until it is saved or
    // cancelled.
    Typed
};

const char* stateName(PointState state)
{
    switch (state) {
    case PointState::Idle:
        return "idle";
    case PointState::Averaging:
        return "averaging";
    case PointState::Paused:
        return "paused";
    case PointState::Typed:
        return "typed";
    }
    return "?";
}

// Runs four states against four actions on one page, one row after the other. Each row brings the
// page from idle into its state, acts, checks box, page, state and stored rows, and must end idle
// so the next row can start.
TEST_F(PointPageTest, StatesAgainstActionsTable)
{
    enum class Action
    {
        Start,
        Save,
        InputPoint,
        Cancel
    };
    struct Case
    {
        PointState from;
        Action action;
        PointState to;
        const char* message; // null: no box
        // Only InputPoint leads away from page 103, to page 110, and only where no average is
        // under way.
        int pageAfter;
    };
    const char* averaged = "Record As Average Mode,\nCan not Input Point!";
    // Averaging and typing exclude each other: an averaged point, running or paused, refuses
    // InputPoint, and a typed one refuses Start. Save and Cancel end in idle from every state
    // without a box.
    const Case cases[] = {
        {PointState::Idle, Action::Start, PointState::Averaging, nullptr, 103},
        {PointState::Idle, Action::Save, PointState::Idle, nullptr, 103},
        {PointState::Idle, Action::InputPoint, PointState::Idle, nullptr, 110},
        {PointState::Idle, Action::Cancel, PointState::Idle, nullptr, 103},
        {PointState::Averaging, Action::Start, PointState::Paused, nullptr, 103},
        {PointState::Averaging, Action::Save, PointState::Idle, nullptr, 103},
        {PointState::Averaging, Action::InputPoint, PointState::Averaging, averaged, 103},
        {PointState::Averaging, Action::Cancel, PointState::Idle, nullptr, 103},
        {PointState::Paused, Action::Start, PointState::Averaging, nullptr, 103},
        {PointState::Paused, Action::Save, PointState::Idle, nullptr, 103},
        {PointState::Paused, Action::InputPoint, PointState::Paused, averaged, 103},
        {PointState::Paused, Action::Cancel, PointState::Idle, nullptr, 103},
        {PointState::Typed, Action::Start, PointState::Typed,
         "Record As Input Mode,\nCan not Average!", 103},
        {PointState::Typed, Action::Save, PointState::Idle, nullptr, 103},
        {PointState::Typed, Action::InputPoint, PointState::Typed, nullptr, 110},
        {PointState::Typed, Action::Cancel, PointState::Idle, nullptr, 103},
    };
    // The order of the questions matters. A typed point is recognised first; average mode is asked
    // only after a running collection is ruled out, so there it means paused.
    auto stateNow = [this] {
        if (recorder->GetIfInputPoint())
            return PointState::Typed;
        if (page->IsCollecting() && CPGisRecorder::threadBelong == ThreadBelongPoint)
            return PointState::Averaging;
        if (recorder->IsRecordAsAverageMode())
            return PointState::Paused;
        return PointState::Idle;
    };
    ASSERT_EQ(pages->feedWalk(CollectPagesWalk(1)), 1);
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(stateName(c.from)) + " action " +
                     std::to_string(static_cast<int>(c.action)));
        // Into the state from idle.
        if (c.from == PointState::Averaging || c.from == PointState::Paused) {
            CollectPages::tap(page->startButton());
            ASSERT_EQ(pages->feedWalk(CollectPagesWalk(2)), 2);
        }
        if (c.from == PointState::Paused)
            CollectPages::tap(page->startButton());
        // Page 110 is bypassed: its result is handed to the page directly. x is the latitude and y
        // the longitude here, as 114.5 could not be a latitude.
        if (c.from == PointState::Typed) {
            ST_PT typed;
            typed.x = 30.25;
            typed.y = 114.5;
            typed.h = 12;
            page->ptInputComplete(typed);
        }
        ASSERT_EQ(stateNow(), c.from);
        const int savedBefore = pages
                                    ->sqlite(QStringLiteral("select count(*) from Gis_Data "
                                                            "where STATE = 0;"))
                                    .value(0)
                                    .toInt();
        pages->harness().answerNextBox(QStringLiteral("Close"));
        switch (c.action) {
        case Action::Start:
            CollectPages::tap(page->startButton());
            break;
        case Action::Save:
            CollectPages::tap(page->saveButton());
            break;
        case Action::InputPoint:
            // On this page index 3 types a point and index 4 cancels; the line and area menus are
            // numbered differently.
            pages->tapMenu(page, 3);
            break;
        case Action::Cancel:
            pages->tapMenu(page, 4);
            break;
        }
        EXPECT_EQ(pages->harness().boxAnswered(), c.message != nullptr);
        if (c.message) {
            EXPECT_EQ(pages->harness().seenBox().text, QString::fromUtf8(c.message));
        }
        EXPECT_EQ(pages->currentPage(), c.pageAfter);
        // The state is judged on page 103 again, after the round trip to the input page, which
        // must not change it by merely being opened.
        if (pages->currentPage() != 103)
            pages->open(103);
        EXPECT_EQ(stateNow(), c.to);
        const int savedAfter = pages
                                   ->sqlite(QStringLiteral("select count(*) from Gis_Data "
                                                           "where STATE = 0;"))
                                   .value(0)
                                   .toInt();
        // Save adds exactly one finished row, in every state; no other action, cancelling
        // included, may change their number.
        EXPECT_EQ(savedAfter - savedBefore, c.action == Action::Save ? 1 : 0);
        // Back to idle for the next row.
        if (stateNow() != PointState::Idle)
            pages->tapMenu(page, 4);
        ASSERT_EQ(stateNow(), PointState::Idle);
    }
}

// The project database refuses the write (as a full internal store does): the page says so and
// the point stays unfinished, its fixes kept, to be saved again.
TEST_F(PointPageTest, AFailedSaveSaysSoAndKeepsThePoint)
{
    if (!hasTool(QStringLiteral("sqlite3")))
        GTEST_SKIP() << "sqlite3 missing (scripts/install-deps installs it)";
    startAveraging();
    ASSERT_EQ(pages->feedWalk(CollectPagesWalk(5)), 5);
    CollectPages::tap(page->startButton()); // pause
    const int id = recorder->GetPoint().m_id;
    const QString name = page->nameEdit()->text();
    // Both statements are refused, whichever the save uses. The single arg call fills both places
    // of %1, giving for example refuse_insert before insert.
    for (const char* event : {"insert", "update"})
        pages->sqlite(QStringLiteral("create trigger refuse_%1 before %1 on Gis_Data begin select "
                                     "raise(abort, 'database or disk is full'); end;")
                          .arg(QLatin1String(event)));
    pages->harness().answerNextBox(QStringLiteral("Close"));
    CollectPages::tap(page->saveButton());
    ASSERT_TRUE(pages->harness().boxAnswered());
    EXPECT_EQ(pages->harness().seenBox().text, QStringLiteral("Save Point Data Failed!"));
    // The unfinished row was written by the pause, before the triggers existed, and must still be
    // marked unfinished after the refused save.
    EXPECT_EQ(pages->sqlite(QStringLiteral("select STATE from Gis_Data where ID = %1;").arg(id)),
              QStringList{QStringLiteral("1")});
    EXPECT_EQ(page->nameEdit()->text(), name);

    // Room again: the same point is saved.
    pages->sqlite(QStringLiteral("drop trigger refuse_insert; drop trigger refuse_update;"));
    CollectPages::tap(page->saveButton());
    // The same id moves from STATE 1 to 0, so the retry finishes the old row instead of adding
    // another.
    EXPECT_EQ(
        pages->sqlite(QStringLiteral("select STATE, NAME from Gis_Data where ID = %1;").arg(id)),
        QStringList{QStringLiteral("0|%1").arg(name)});
}

// Closes every message box as it shows, keeping its text: how many boxes one tap brought.
class BoxCounter
{
public:
    // Polls every 20 ms, as timers keep firing in the event loop of an open modal box. The lambda
    // captures this, so the object must stay where it was built; the connection ends with the
    // timer member.
    explicit BoxCounter(CPMainFrame& frame) : m_frame(frame)
    {
        QObject::connect(&m_timer, &QTimer::timeout, [this] { closeShown(); });
        m_timer.start(20);
    }
    QStringList texts;

    void closeShown()
    {
        for (CPMsgDialog* box : m_frame.findChildren<CPMsgDialog*>()) {
            // The text is taken before closing. A box closed here is no longer running at the next
            // poll, so it is counted once.
            if (box->isRunning() && box->isVisible()) {
                texts << box->Text();
                box->OnCloseButton();
            }
        }
    }
    CPMainFrame& m_frame;
    QTimer m_timer;
};

// A save the full store refuses is told once, whichever way the point was taken, also when the
// point was paused after the store filled.
TEST_F(PointPageTest, ARefusedSaveIsToldInOneBox)
{
    if (!hasTool(QStringLiteral("sqlite3")))
        GTEST_SKIP() << "sqlite3 missing (scripts/install-deps installs it)";
    // PausedWhenFull differs from Paused in when the pause happens: after the triggers are in
    // place, so pausing itself meets a refused write.
    enum class Taken
    {
        Averaging,
        Paused,
        PausedWhenFull,
        Typed
    };
    for (const Taken taken :
         {Taken::Averaging, Taken::Paused, Taken::PausedWhenFull, Taken::Typed}) {
        SCOPED_TRACE(int(taken));
        if (taken == Taken::Typed) {
            // Longitude, latitude and height in this order, the reverse of the x and y used by
            // ptInputComplete.
            recorder->OnInputPoint(114.3, 30.5, 20);
        } else {
            startAveraging();
            ASSERT_EQ(pages->feedWalk(CollectPagesWalk(3)), 3);
            if (taken == Taken::Paused)
                CollectPages::tap(page->startButton());
        }
        const QStringList before =
            pages->sqlite(QStringLiteral("select count(*) from Gis_Data where STATE = 0;"));
        for (const char* event : {"insert", "update"})
            pages->sqlite(QStringLiteral("create trigger refuse_%1 before %1 on Gis_Data begin "
                                         "select raise(abort, 'database or disk is full'); end;")
                              .arg(QLatin1String(event)));
        {
            BoxCounter boxes(pages->harness().frame());
            // The pause writes the unfinished point and is refused too; the user must still see
            // one box for pause and save together.
            if (taken == Taken::PausedWhenFull)
                CollectPages::tap(page->startButton());
            CollectPages::tap(page->saveButton());
            PageHarness::waitFor([&boxes] { return !boxes.texts.isEmpty(); });
            // And no second box: one that is due shows while pending events are delivered.
            PageHarness::settle();
            boxes.closeShown();
            EXPECT_EQ(boxes.texts, QStringList{QStringLiteral("Save Point Data Failed!")});
        }
        pages->sqlite(QStringLiteral("drop trigger refuse_insert; drop trigger refuse_update;"));
        // Comparing with the count from before shows that the refused save left no finished row
        // behind.
        EXPECT_EQ(pages->sqlite(QStringLiteral("select count(*) from Gis_Data where STATE = 0;")),
                  before);
        // Back to idle for the next row.
        if (page->IsCollecting())
            CollectPages::tap(page->startButton());
        pages->tapMenu(page, 4);
    }
}

TEST_F(PointPageTest, NamesAreTrimmedBoundAndChecked)
{
    if (!hasTool(QStringLiteral("sqlite3")))
        GTEST_SKIP() << "sqlite3 missing (scripts/install-deps installs it)";
    ASSERT_EQ(pages->feedWalk(CollectPagesWalk(1)), 1);
    // Reads the names of finished points in the order of their ids, so the list grows at its end
    // with each save.
    auto savedNames = [this] {
        return pages->sqlite(QStringLiteral("select NAME from Gis_Data where STATE = 0 and "
                                            "TYPE = 1 order by ID;"));
    };
    // Blank: refused with the message, nothing stored.
    typeName(pages->harness().frame(), page->nameEdit(), QStringLiteral("   "));
    pages->harness().answerNextBox(QStringLiteral("OK"));
    CollectPages::tap(page->saveButton());
    EXPECT_EQ(pages->harness().seenBox().text, QStringLiteral("Data name can not be null!"));
    EXPECT_TRUE(savedNames().isEmpty());

    // Quote, semicolon and comment dashes would end a pasted-together statement; stored letter for
    // letter, the text shows that the name is bound as a value.
    const QString injection = QStringLiteral("x'; drop table Gis_Data;--");
    // The input page counts the 51 of the name in device bytes: a Chinese character is two.
    const QString ascii = QString(51, QLatin1Char('n'));
    // 25 characters at two bytes make 50; a 26th would need 52 and passes the limit of 51.
    const QString chinese = QString(25, QChar(0x6D4B));
    struct Case
    {
        QString typed;
        QString stored;
    };
    const Case cases[] = {
        {QStringLiteral("  P2  "), QStringLiteral("P2")},
        {injection, injection},
        {ascii + QLatin1Char('n'), ascii},  // the 52nd cannot be typed
        {chinese + QChar(0x6D4B), chinese}, // nor the 26th, its 52nd and 53rd byte
    };
    QStringList expected;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed.toStdString());
        typeName(pages->harness().frame(), page->nameEdit(), c.typed);
        EXPECT_EQ(page->nameEdit()->text().trimmed(), c.stored);
        CollectPages::tap(page->saveButton());
        expected << c.stored;
        EXPECT_EQ(savedNames(), expected);
    }
    // The edit itself holds 51 characters whatever their bytes: a name that reaches it other than
    // through the input page (a hand-over) keeps 51 Chinese characters and is stored whole.
    const QString longChinese(51, QChar(0x6D4B));
    // 52 characters are set and the edit drops the last one. All 51 are then stored although they
    // take 102 device bytes, as the byte limit belongs to the input page.
    page->nameEdit()->setText(longChinese + QChar(0x6D4B));
    EXPECT_EQ(page->nameEdit()->text(), longChinese) << "a 52nd character does not fit";
    CollectPages::tap(page->saveButton());
    expected << longChinese;
    EXPECT_EQ(savedNames(), expected);

    // After the name with the drop statement, the table must still exist and the database file
    // must pass sqlite's own check.
    EXPECT_EQ(pages->sqlite(QStringLiteral("select count(*) from sqlite_master where "
                                           "name = 'Gis_Data';")),
              QStringList{QStringLiteral("1")});
    EXPECT_EQ(pages->sqlite(QStringLiteral("pragma integrity_check;")),
              QStringList{QStringLiteral("ok")});

    // A used name: the recorder's message, and the name stays in the edit.
    typeName(pages->harness().frame(), page->nameEdit(), QStringLiteral("P2"));
    pages->harness().answerNextBox(QStringLiteral("Close"));
    CollectPages::tap(page->saveButton());
    EXPECT_TRUE(pages->harness().boxAnswered());
    EXPECT_EQ(pages->harness().seenBox().text,
              QStringLiteral("The same named data has already exists!"));
    EXPECT_EQ(page->nameEdit()->text(), QStringLiteral("P2"));
    EXPECT_EQ(savedNames(), expected);
}

TEST_F(PointPageTest, CameraKeyOpensThePhotoPageWithTheNameAsTyped)
{
    if (!hasTool(QStringLiteral("sqlite3")))
        GTEST_SKIP() << "sqlite3 missing (scripts/install-deps installs it)";
    // The callback is static and is set back to null at the end, so later tests do not reach it.
    CPGisRecorder::SetSendPicToShowCallFun(&rememberPhoto);
    s_photo = PhotoHandOver();
    CollectPages::tap(page->menuButton());
    ASSERT_TRUE(page->popupMenu()->isVisible());
    QTest::keyClick(page, Qt::Key_A);
    EXPECT_FALSE(page->popupMenu()->isVisible()) << "any key closes the menu";
    EXPECT_EQ(pages->currentPage(), 103);
    EXPECT_EQ(s_photo.calls, 0);

    // A point not stored yet: the store refuses its row, so the recorder keeps no id.
    pages->sqlite(QStringLiteral("delete from Gis_Data where TYPE = 1 and STATE = 1; create "
                                 "trigger no_point before insert on Gis_Data when new.TYPE = 1 "
                                 "begin select raise(abort, 'refused'); end;"));
    // Makes the recorder look for its unfinished point again; the row is deleted and a new one
    // refused, which leaves the id at -1.
    recorder->OnCurPrjChaged();
    ASSERT_EQ(recorder->GetPoint().m_id, -1);
    typeName(pages->harness().frame(), page->nameEdit(), QStringLiteral(" Well 7 "));
    QTest::sendKeyEvent(QTest::Press, page, static_cast<Qt::Key>(195), QString(), Qt::NoModifier);
    EXPECT_EQ(pages->currentPage(), 140);
    EXPECT_EQ(s_photo.calls, 1);
    EXPECT_EQ(s_photo.dataId, -1);
    // The blanks are still there: trimming belongs to saving, and the photo page gets the text as
    // it stands in the edit.
    EXPECT_EQ(s_photo.name, QStringLiteral(" Well 7 "));
    CPGisRecorder::SetSendPicToShowCallFun(nullptr);
}

TEST_F(PointPageTest, TimeTextsFitTheStartButton)
{
    struct Case
    {
        int seconds;
        const char* text;
    };
    // 3600 s are one hour; 360000 s are 100 hours, the first value with three digits for the hours
    // and so the wider text.
    for (const Case& c : {Case{3600, "01:00:00"}, Case{360000, "100:00:00"}}) {
        page->SetObserverTime(c.seconds);
        QPushButton* start = page->startButton();
        EXPECT_EQ(start->text(), QString::fromLatin1(c.text));
        const QFontMetrics metrics(start->font());
        const int needed = metrics.horizontalAdvance(start->text()) + start->iconSize().width();
        EXPECT_LT(needed, start->width()) << c.text;
    }
    // A negative time is ignored: the button keeps the text of the loop's last case, which makes
    // the order of the cases matter.
    page->SetObserverTime(-5);
    EXPECT_EQ(page->startButton()->text(), QStringLiteral("100:00:00"));
}

TEST(PointPageFeedTest, EachFixReachesTheShownPageOnce)
{
    // The factory puts the counting page in place of the usual one; the cast below gives null if
    // another page was built.
    CollectPages pages(QSize(240, 320), [] { return new CountingPointPage(); });
    auto* page = dynamic_cast<CountingPointPage*>(pages.page<CPPtRecorderFrm>(103));
    ASSERT_NE(page, nullptr);
    auto fixes = [](int count) { return straightWalk(30.5, 114.3, count, 1e-5); };
    // Every epoch Curvale publishes, the closing ones without a fix included.
    int delivered = 0;
    QObject::connect(&pages.gps(), &CGPSMan::GPSUpdated, [&delivered] { ++delivered; });

    EXPECT_EQ(pages.feedWalk(fixes(2)), 2);
    EXPECT_EQ(page->refreshes, 0) << "hidden: no fix";
    pages.open(103);
    page->refreshes = 0;
    delivered = 0;
    EXPECT_EQ(pages.feedWalk(fixes(3)), 3);
    // Compared with the signals counted, not with 3, because closing epochs without a fix refresh
    // the page as well.
    EXPECT_EQ(page->refreshes, delivered);
    // Keeps the comparison above from passing with zero on both sides.
    EXPECT_GE(delivered, 3);

    CPPowerManager* power = pages.doc().GetPowerManager();
    for (int round = 0; round < 2; ++round) {
        emit power->WindowActiveChange(false);
        page->refreshes = 0;
        EXPECT_EQ(pages.feedWalk(fixes(2)), 2);
        EXPECT_EQ(page->refreshes, 0) << "inactive window: no fix";
        emit power->WindowActiveChange(true);
        // Activated twice in a row on purpose: a second connection would deliver each fix twice.
        emit power->WindowActiveChange(true);
        page->refreshes = 0;
        delivered = 0;
        EXPECT_EQ(pages.feedWalk(fixes(2)), 2);
        EXPECT_EQ(page->refreshes, delivered) << "active again: each fix once";
    }

    // Going through inactive and active while another page is shown must not connect this one
    // again.
    pages.open(101);
    emit power->WindowActiveChange(false);
    emit power->WindowActiveChange(true);
    page->refreshes = 0;
    EXPECT_EQ(pages.feedWalk(fixes(2)), 2);
    EXPECT_EQ(page->refreshes, 0) << "activation does not feed a hidden page";
}

} // namespace
} // namespace sondrix::test::PointPageTest_cpp
