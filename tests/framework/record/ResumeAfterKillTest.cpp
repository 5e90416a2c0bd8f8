/*
 * Checks that a point survives the sudden death of the process that collects it. The test starts
 * its own executable again as a helper, which records past one periodic write, reports the written
 * state through a status file and then idles. The parent kills it, copies its data folder under a
 * fresh harness and starts that, so the recorder must restore the point from disk alone. The
 * expected position is the one at the last write, not the one held when the helper died.
 */
#include "RecordFixture.h"

#include <QCoreApplication>
#include <QDir>
#include <QDirIterator>
#include <QElapsedTimer>
#include <QFile>
#include <QProcessEnvironment>
#include <QTemporaryDir>
#include <QThread>

#include <csignal>
#include <cstring>

namespace sondrix::test::ResumeAfterKillTest_cpp {
namespace {

// Carries the path of the status file from parent to helper; the helper refuses to run when it is
// empty.
const char kStatusVariable[] = "SONDRIX_RECORD_CHILD_STATUS";
// Must lie above kWriteEveryFixes and below twice that number, so that the helper dies with
// exactly one periodic write done and further fixes only in memory.
constexpr int kKilledAfter = 45;

// Passes the exact bits as hexadecimal text, so the restored value can be compared with EXPECT_EQ
// without decimal rounding. For example, 1.0 becomes 3ff0000000000000.
QByteArray doubleBits(double value)
{
    quint64 bits = 0;
    std::memcpy(&bits, &value, sizeof bits);
    return QByteArray::number(bits, 16);
}

// Reverses doubleBits. Text that is not hexadecimal converts to 0 and so gives 0.0.
double fromBits(const QByteArray& hex)
{
    const quint64 bits = hex.toULongLong(nullptr, 16);
    double value = 0;
    std::memcpy(&value, &bits, sizeof value);
    return value;
}

// Copies the tree below from into to, folders and files.
void copyTree(const QString& from, const QString& to)
{
    QDirIterator it(from, QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        // The part after from keeps its leading slash, so from must not end in one: with from /a/b
        // and to /x, /a/b/c.db goes to /x/c.db.
        const QString target = to + path.mid(from.size());
        if (it.fileInfo().isDir())
            QDir().mkpath(target);
        else
            QFile::copy(path, target);
    }
}

// The helper process: collects a point, reports, and waits to be killed.
// Disabled, so it runs only as the helper process of ResumeAfterKillTest.
using DISABLED_ResumeChild = RecordTest;

TEST_F(DISABLED_ResumeChild, CollectsUntilKilled)
{
    const QString status = qEnvironmentVariable(kStatusVariable);
    ASSERT_FALSE(status.isEmpty()) << "runs only as the helper process of ResumeAfterKillTest";
    ASSERT_EQ(feed(walk(1, 30.4)), 1);
    CPPointRecorder& recorder = pointRecorder();
    ASSERT_EQ(recorder.Start(), ERR_THREAD_OK);
    // The counter has to start at 0, so that the batch fed next ends exactly on a write.
    ASSERT_EQ(CPPointRecorder::WriteCounter(), 0);
    ASSERT_EQ(feed(walk(CPPointRecorder::kWriteEveryFixes)), CPPointRecorder::kWriteEveryFixes);
    // Copied right after the write. The remaining fixes lie at latitude 30.7 and pull the mean
    // away, so restoring anything later than this write would show.
    const PositionInfo written = recorder.GetPoint().m_pos;
    ASSERT_EQ(feed(walk(kKilledAfter - CPPointRecorder::kWriteEveryFixes, 30.7)),
              kKilledAfter - CPPointRecorder::kWriteEveryFixes);
    QFile file(status);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    // Root, id, name and the three coordinates fill entries 0 to 5 and ready is entry 6. It comes
    // last, so a partly written file is not taken for a full report.
    file.write(harness->root().path().toUtf8() + '\n' +
               QByteArray::number(recorder.GetPoint().m_id) + '\n' +
               recorder.GetPoint().m_name.toUtf8() + '\n' + doubleBits(written.dLat) + '\n' +
               doubleBits(written.dLon) + '\n' + doubleBits(written.dHeight) + "\nready\n");
    file.close();
    // The helper never returns, so no teardown gets a chance to save the point in an orderly way.
    for (;;)
        QThread::msleep(50);
}

TEST(ResumeAfterKillTest, KilledAfter45FixesResumesAtTheMeanOfFix30)
{
    QTemporaryDir work;
    const QString status = work.filePath(QStringLiteral("status"));
    QProcess child;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QString::fromLatin1(kStatusVariable), status);
    // Leaks of a killed process are not leaks.
    env.insert(QStringLiteral("ASAN_OPTIONS"), QStringLiteral("detect_leaks=0"));
    child.setProcessEnvironment(env);
    child.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    child.start(QCoreApplication::applicationFilePath(),
                {QStringLiteral("--gtest_also_run_disabled_tests"),
                 QStringLiteral("--gtest_filter=DISABLED_ResumeChild.CollectsUntilKilled")});
    ASSERT_TRUE(child.waitForStarted(-1));
    QElapsedTimer waited;
    waited.start();
    QList<QByteArray> report;
    // Ends on the report, on the helper's exit or when patience runs out; the assertion after the
    // loop tells success from the other two.
    while (waited.elapsed() < sondrix::test::kPatienceMs && child.state() == QProcess::Running) {
        report = readFile(status).split('\n');
        if (report.size() >= 7 && report[6] == "ready")
            break;
        QThread::msleep(20);
    }
    ASSERT_TRUE(report.size() >= 7 && report[6] == "ready") << "the helper never got ready";
    ::kill(static_cast<pid_t>(child.processId()), SIGKILL);
    ASSERT_TRUE(child.waitForFinished(-1));
    // QProcess reports a death by signal as CrashExit, which shows that the helper did not end by
    // itself.
    EXPECT_EQ(child.exitStatus(), QProcess::CrashExit);

    const QString childRoot = QString::fromUtf8(report[0]);
    const int id = report[1].toInt();
    const QString name = QString::fromUtf8(report[2]);
    const double lat = fromBits(report[3]);
    const double lon = fromBits(report[4]);
    const double height = fromBits(report[5]);

    PageHarness harness;
    // The copy goes between making the harness and starting it, because the project is opened
    // during start.
    copyTree(childRoot + QStringLiteral("/My Documents"),
             harness.root().path() + QStringLiteral("/My Documents"));
    // The slash keeps the removal to folders really below the temporary path; a sibling whose name
    // merely begins the same does not match.
    if (childRoot.startsWith(QDir::tempPath() + QLatin1Char('/')))
        QDir(childRoot).removeRecursively(); // the killed helper's temporary root
    harness.start(101);
    CPGisRecordCtrl* ctrl = harness.document().GetRecordCtrl();
    ASSERT_NE(ctrl, nullptr);
    CPPointRecorder& recorder = *ctrl->GetPointRecorder();
    EXPECT_EQ(recorder.GetPoint().m_id, id);
    EXPECT_EQ(recorder.GetPoint().m_name, name);
    EXPECT_TRUE(recorder.IsRecording()) << "resumed, not fresh";
    EXPECT_EQ(recorder.GetPoint().m_pos.dLat, lat);
    EXPECT_EQ(recorder.GetPoint().m_pos.dLon, lon);
    EXPECT_EQ(recorder.GetPoint().m_pos.dHeight, height);

    CGPSMan& gps = *harness.document().GetGpsMain();
    gps.Reader().SetPacing(CGpsAnaThread::Pacing{0, 0, 0});
    QList<WalkFix> fix = straightWalk(30.9, 114.3, 2, 1e-5);
    // An epoch is published only when the next begins, so the second one, marked as having no fix,
    // serves to push out the first.
    fix[1].quality = 0;
    fix[1].fixMode = 1;
    const QByteArray bytes = nmeaWalk(fix, QDateTime(QDate(2026, 5, 1), QTime(9, 0), Qt::UTC));
    gps.Reader().FeedBytes(bytes.constData(), static_cast<int>(bytes.size()));
    ASSERT_EQ(recorder.Start(), ERR_THREAD_OK);
    EXPECT_EQ(recorder.GetPoint().m_id, id) << "the same row goes on collecting";
    EXPECT_EQ(recorder.GetPoint().m_name, name);
    ASSERT_TRUE(recorder.Stop());
}

} // namespace
} // namespace sondrix::test::ResumeAfterKillTest_cpp
