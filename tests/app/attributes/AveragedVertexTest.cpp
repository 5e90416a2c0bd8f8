/*
 * Drives the averaging page through its buttons while NMEA fixes arrive, and checks what it adds
 * to a paused line. The usual path is pausedLine(), then openAveraging(), a click on Start, some
 * fed epochs, and OK or Cancel. Results are read from the line recorder's vertex count and last
 * vertex, and in the first test also from the saved database. The static record mode is shared
 * between openings and is expected to be 0 again once a page opened in mode 1 has closed.
 */
#include "AttributesFixture.h"
#include "app/collect/AddAveragePt.h"
#include "framework/mapview/record/CPLineRecorder.h"
#include "tests/support/PositionRecordDecoder.h"

#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

namespace sondrix::test::AveragedVertexTest_cpp {
namespace {

WalkFix fixAt(double lat, double lon, double altitude, int mode = 3)
{
    WalkFix fix;
    fix.lat = lat;
    fix.lon = lon;
    fix.altitude = altitude;
    fix.fixMode = mode;
    return fix;
}

// A line started on one fix and paused, as the line page leaves it before opening page 109.
CPLineRecorder& pausedLine(AttributesHarness& h, Receiver& receiver)
{
    // The fix is fed before Start() so that the recorder has a position to begin the line with.
    // Clearing the published list afterwards leaves later counts to the averaged fixes alone.
    receiver.feed({fixAt(30.5, 114.3, 5)});
    CPLineRecorder& line = *h.ctrl().GetLineRecorder();
    EXPECT_EQ(line.Start(), ERR_THREAD_OK);
    line.Stop();
    receiver.published.clear();
    return line;
}

AddAveragePt* openAveraging(AttributesHarness& h, int mode)
{
    h.harness().registerPage(109, [] { return new AddAveragePt(); });
    // Set before the page opens and again for each opening, because leaving the page puts the mode
    // back to 0.
    AddAveragePt::SetRecordMode(mode);
    return qobject_cast<AddAveragePt*>(h.open(109));
}

TEST(AveragedVertexTest, HeightIsTheMeanOfTheThreeDimensionalFixes)
{
    AttributesHarness h(QSize(240, 320));
    Receiver receiver(h);
    CPLineRecorder& line = pausedLine(h, receiver);
    const int countBefore = line.GetLine().m_count;
    AddAveragePt* page = openAveraging(h, 1);
    ASSERT_NE(page, nullptr);
    QTest::mouseClick(page->startButton(), Qt::LeftButton);
    // The second fix is two-dimensional and has altitude 0. It counts toward the position but not
    // the height: (10 + 20 + 30) / 3 = 20, where including it would give 15.
    receiver.feed({fixAt(30.50001, 114.30001, 10), fixAt(30.50003, 114.30002, 0, 2),
                   fixAt(30.50002, 114.30005, 20), fixAt(30.50006, 114.30004, 30)});
    // An assertion rather than an expectation, because the divisor 4 and the indexes 0, 2 and 3
    // below depend on exactly four fixes.
    ASSERT_EQ(receiver.published.size(), 4);
    EXPECT_EQ(page->averagedCount(), 4);
    double lat = 0, lon = 0;
    // The expected mean is built from the published fixes, not the typed coordinates, so digits
    // lost in the NMEA text do not disturb the tight tolerance.
    for (const CPGpsInfo& fix : receiver.published) {
        lat += fix.dLat / 4;
        lon += fix.dLon / 4;
    }
    const double height3d = (receiver.published[0].dHeight + receiver.published[2].dHeight +
                             receiver.published[3].dHeight) /
                            3;
    h.harness().savePng(h.harness().grab(), QStringLiteral("averaged-vertex-240x320"));

    QTest::mouseClick(page->okButton(), Qt::LeftButton);
    ASSERT_TRUE(AttributesHarness::settle());
    EXPECT_EQ(h.currentId(), 101);
    EXPECT_EQ(line.GetLine().m_count, countBefore + 1);
    const PositionInfo& vertex = line.GetLine().m_last;
    EXPECT_NEAR(vertex.dLat, lat, 1e-12);
    EXPECT_NEAR(vertex.dLon, lon, 1e-12);
    EXPECT_NEAR(vertex.dHeight, height3d, 1e-9) << "not pulled toward the 2-D fix's 0";
    EXPECT_NEAR(vertex.dHeight, 20, 1e-6);
    EXPECT_EQ(AddAveragePt::m_iRecordMode, 0) << "the mode is used up";

    // The vertex as the store holds it once the line is saved (the recorder hands vertices to
    // the store in batches), decoded from the line's geometry records.
    if (!AttributesHarness::hasSqlite3())
        GTEST_SKIP() << "sqlite3 missing (scripts/install-deps installs it)";
    const int id = line.GetLine().m_id;
    // A line is saved with two different vertices at least: one more from the receiver.
    ASSERT_EQ(line.Start(), ERR_THREAD_OK);
    receiver.feed({fixAt(30.6, 114.4, 7)});
    line.Stop();
    ASSERT_TRUE(line.Save(true));
    QList<DecodedPosition> stored;
    // hex() turns each blob into one line of text, which suits the line splitting in sqlite().
    // Ordering by ID keeps the vertices of several records in sequence, so they can be indexed
    // after joining.
    const QString sql = QStringLiteral("select hex(Geometry) from Geometry where Gis_Data_ID = "
                                       "%1 order by ID;")
                            .arg(id);
    for (const QString& hex : h.sqlite(sql)) {
        const auto records = decodePositions(QByteArray::fromHex(hex.toLatin1()));
        ASSERT_TRUE(records.has_value());
        stored += *records;
    }
    // The line holds the earlier vertices, the averaged one and the extra one. With countBefore at
    // 1 that makes three, and the averaged vertex sits at index 1.
    ASSERT_EQ(stored.size(), countBefore + 2);
    EXPECT_NEAR(stored[countBefore].height, 20, 1e-6);
    EXPECT_NEAR(stored[countBefore].lat, lat, 1e-12);
    EXPECT_NEAR(stored[countBefore].lon, lon, 1e-12);
}

TEST(AveragedVertexTest, CancelAndAStartWithoutAFixInsertNothing)
{
    AttributesHarness h;
    Receiver receiver(h);
    CPLineRecorder& line = pausedLine(h, receiver);
    const int countBefore = line.GetLine().m_count;

    AddAveragePt* page = openAveraging(h, 1);
    ASSERT_NE(page, nullptr);
    QTest::mouseClick(page->startButton(), Qt::LeftButton);
    receiver.feed({fixAt(30.6, 114.4, 12)});
    // Averaged fixes go only when the user says so.
    h.harness().answerNextBox(QStringLiteral("No"));
    QTest::mouseClick(page->cancelButton(), Qt::LeftButton);
    EXPECT_TRUE(h.harness().boxAnswered());
    EXPECT_EQ(h.harness().seenBox().text, QStringLiteral("Discard the averaged point?"));
    EXPECT_EQ(h.currentId(), 109) << "No keeps the averaged point";
    EXPECT_EQ(page->averagedCount(), 1);
    // The answer is arranged before the click, because the box has already come and gone by the
    // time the click returns.
    h.harness().answerNextBox(QStringLiteral("Yes"));
    QTest::mouseClick(page->cancelButton(), Qt::LeftButton);
    EXPECT_TRUE(h.harness().boxAnswered());
    ASSERT_TRUE(AttributesHarness::settle());
    EXPECT_EQ(h.currentId(), 101);
    EXPECT_EQ(line.GetLine().m_count, countBefore) << "Cancel keeps the count";
    EXPECT_EQ(AddAveragePt::m_iRecordMode, 0);

    // Second round on the same line: the page was closed by the Yes above, so it is opened anew
    // with its mode set again.
    page = openAveraging(h, 1);
    ASSERT_NE(page, nullptr);
    QTest::mouseClick(page->startButton(), Qt::LeftButton);
    receiver.feed({fixAt(0, 0, 0, 1)}); // no fix yet
    h.harness().answerNextBox(QStringLiteral("OK"));
    QTest::mouseClick(page->okButton(), Qt::LeftButton);
    EXPECT_TRUE(h.harness().boxAnswered());
    EXPECT_EQ(h.harness().seenBox().text, QStringLiteral("GPS Unplaced"));
    EXPECT_EQ(h.currentId(), 109) << "the page waits for a fix";
    EXPECT_EQ(line.GetLine().m_count, countBefore);
    // No answer is arranged this time: nothing was averaged, so there is nothing to confirm
    // discarding.
    QTest::mouseClick(page->cancelButton(), Qt::LeftButton);
    ASSERT_TRUE(AttributesHarness::settle());
}

TEST(AveragedVertexTest, ClockReadsTheTimeWithAFixSinceTheStart)
{
    AttributesHarness h;
    Receiver receiver(h);
    AddAveragePt* page = openAveraging(h, 0);
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(page->pdopLabel()->text(), "___") << "no fix yet";
    QTest::mouseClick(page->startButton(), Qt::LeftButton);
    // timeoutUpdate() is called directly, one call standing for one second, so the test need not
    // wait for real time to pass.
    for (int tick = 1; tick <= 5; ++tick)
        page->timeoutUpdate();
    page->timeoutUpdate();
    EXPECT_EQ(page->startButton()->text(), "00:00:00") << "seconds without a fix do not count";
    receiver.feed({fixAt(30.5, 114.3, 5)});
    page->timeoutUpdate();
    EXPECT_EQ(page->startButton()->text(), "00:00:00");
    // The first tick after the fix reads zero, so tick n shows n - 1 seconds. Tick 3661 shows 3660
    // seconds, which is 01:01:00; the six ticks before the fix add nothing.
    for (int tick = 2; tick <= 3661; ++tick)
        page->timeoutUpdate();
    EXPECT_EQ(page->startButton()->text(), "01:01:00");
    // The one fix fed above counts as averaged, so Cancel asks before leaving.
    h.harness().answerNextBox(QStringLiteral("Yes"));
    QTest::mouseClick(page->cancelButton(), Qt::LeftButton);
    ASSERT_TRUE(AttributesHarness::settle());
}

} // namespace
} // namespace sondrix::test::AveragedVertexTest_cpp
