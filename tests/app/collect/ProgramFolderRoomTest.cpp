// What the program appends to in its own folder while that folder is a small card that fills up:
// the temporary track ("Log.dat", "LogHd.dat"), with the current project on the device's card
// with room to spare, and the barometer record ("barometer.db"). Each failure is said once, and
// writing goes on when room comes back.

#include "barometer/Barometer.h"
#include "framework/core/CPMainFrame.h"
#include "framework/mapview/record/CPTrackRecorder.h"
#include "tests/app/collect/CollectPages.h"
#include "tests/support/ChineseChild.h"
#include "tests/support/SmallCard.h"
#include "tracks/TckPtList.h"
#include "tracks/TrackMan.h"
#include "tracks/TrackMangSet.h"
#include "tracks/TrackRecords.h"

#include <QDateTime>
#include <QFile>
#include <QLabel>
#include <QtEndian>

#include <gtest/gtest.h>

#include <algorithm>
#include <mutex>
#include <vector>

namespace sondrix::test::ProgramFolderRoomTest_cpp {
namespace {

constexpr qint64 kCardBytes = 4 * 1024 * 1024;
constexpr double kStep = 3e-4;     // degrees a second: about 33 m, every fix a track point
constexpr double kSpeedKnots = 65; // the same 33 m a second
constexpr int kMostWalked = 3000;
constexpr int32_t kLongestGap = 10; // seconds between two stored points of the walk

struct Case
{
    const char* name;
    bool chinese;
    bool fullAtStart; // else the folder fills while the track is recorded
    const char* notWritten;
    const char* writtenAgain;
};

const char* const kEnglishNotWritten =
    "The device memory is full: the temporary track is not written. Its new points are kept "
    "while the program runs and written once there is room.";
const char* const kEnglishWrittenAgain =
    "The temporary track is written again, with the points kept meanwhile.";

const Case kCases[] = {
    {"FillsWhileRecording", false, false, kEnglishNotWritten, kEnglishWrittenAgain},
    {"FullAtStart", false, true, kEnglishNotWritten, kEnglishWrittenAgain},
    {"ChineseFillsWhileRecording", true, false,
     "本机空间已满：临时航迹未能写入。新的航迹点在程序运行期间保留，有空间后即写入。",
     "临时航迹已恢复写入，期间保留的航迹点已一并写入。"},
};

// Log.dat as read from the file: its length, its header and the points of its slots.
struct LogFile
{
    qint64 length = 0;
    int count = 0;
    std::vector<int32_t> times; // of the points, rising
    // Every record whole under its header, or a file that never took a byte.
    bool whole() const
    {
        const auto records = static_cast<qint64>(kLogHeaderSize + count * kTckPtSize);
        return (length == 0 || length == records) && static_cast<int>(times.size()) == count;
    }
};

LogFile readLog(const QString& path)
{
    LogFile log;
    const QByteArray bytes = readFile(path);
    log.length = bytes.size();
    if (bytes.size() < static_cast<qsizetype>(kLogHeaderSize))
        return log;
    const auto* data = reinterpret_cast<const unsigned char*>(bytes.constData());
    log.count = DecodeLogHeader(data).count;
    for (int i = 0; i < log.count; ++i) {
        const std::size_t at = kLogHeaderSize + static_cast<std::size_t>(i) * kTckPtSize;
        if (at + kTckPtSize > static_cast<std::size_t>(bytes.size()) || !IsTckPtRecordOk(data + at))
            break;
        log.times.push_back(DecodeTckPt(data + at).lTime);
    }
    std::sort(log.times.begin(), log.times.end());
    return log;
}

int32_t longestGap(const std::vector<int32_t>& times)
{
    int32_t longest = 0;
    for (std::size_t i = 1; i < times.size(); ++i)
        longest = std::max(longest, times[i] - times[i - 1]);
    return longest;
}

// The notice's text as read, without the breaks the frame puts into words wider than the screen.
QString shown(const QLabel* notice)
{
    return notice->text().remove(QLatin1Char('\n'));
}

// Every message while it lives, beside the log: the log lies on the full card too.
class Messages
{
public:
    Messages() { s_previous = qInstallMessageHandler(&Messages::capture); }
    ~Messages() { qInstallMessageHandler(s_previous); }
    int count(const QString& text) const
    {
        const std::lock_guard<std::mutex> lock(s_mutex);
        return static_cast<int>(s_lines.filter(text).size());
    }

private:
    static void capture(QtMsgType type, const QMessageLogContext& context, const QString& message)
    {
        {
            const std::lock_guard<std::mutex> lock(s_mutex);
            s_lines.append(message);
        }
        if (s_previous)
            s_previous(type, context, message);
    }
    static inline std::mutex s_mutex;
    static inline QStringList s_lines;
    static inline QtMessageHandler s_previous = nullptr;
};

// The card over the program's folder, taken off again after the pages are gone.
struct CardOverFolder
{
    QString folder;
    ~CardOverFolder()
    {
        if (!folder.isEmpty())
            unmount(folder);
    }
};

// File time (100 ns since 1601, UTC) of a moment, as the barometer record stores it.
qint64 fileTimeOf(const QDateTime& moment)
{
    return (moment.toSecsSinceEpoch() + 11644473600LL) * 10000000LL;
}

// One number sqlite3 answers; -1 when it gives none.
qint64 sqliteNumber(const QString& database, const QString& sql)
{
    bool ok = false;
    const qint64 value =
        runTool(QStringLiteral("sqlite3"), {database, sql}).trimmed().toLongLong(&ok);
    return ok ? value : -1;
}

// The sampler stopped, and not storing, when the test ends.
struct SamplerRun
{
    ~SamplerRun()
    {
        Barometer_SetIsSaveData(0);
        Barometer_Stop();
    }
};

class TrackLogRoomTest : public ::testing::TestWithParam<Case>
{};

TEST_P(TrackLogRoomTest, SaidOnceAndTheHeldPointsWrittenWhenRoomComesBack)
{
    const Case c = GetParam();
    if (c.chinese) {
        const ::testing::TestInfo* test = ::testing::UnitTest::GetInstance()->current_test_info();
        const std::string filter = std::string(test->test_suite_name()) + '.' + test->name();
        if (ranInChineseChild(filter.c_str()))
            return;
    }
    SONDRIX_RUN_ON_SMALL_CARD(kCardBytes);
    CardOverFolder card;
    QString filler;
    CollectPages pages(QSize(240, 320), nullptr, [&](const QString& root) {
        const QString folder = root + QStringLiteral("/Program Files/app");
        if (c.chinese) {
            QFile ini(folder + QStringLiteral("/app.ini"));
            ASSERT_TRUE(ini.open(QIODevice::Append));
            ini.write("\n[Language]\nlanguage=0\n");
        }
        ASSERT_TRUE(mountCardOver(folder));
        card.folder = folder;
        filler = folder + QStringLiteral("/filler.bin");
        if (c.fullAtStart) {
            ASSERT_TRUE(fillUp(folder, QStringLiteral("filler.bin")));
        }
    });
    ASSERT_FALSE(card.folder.isEmpty()) << "the small card cannot be put over the program folder";
    const Messages messages;
    CPProject* project = pages.ctrl().CreateProject(QStringLiteral("OnCard"), QString(), {}, true);
    ASSERT_NE(project, nullptr);
    ASSERT_TRUE(project->GetIsStoredInSd());

    CPTrackRecorder* recorder = pages.ctrl().GetTrackRecorder();
    ASSERT_TRUE(PageHarness::waitFor([] { return !CTrackMan::Instance()->IsLoadingDataToMap(); }));
    CTrackMangSet::Instance()->SetTrackRecordMode(RecTrackByDistance, 10, 10);
    recorder->RestartTrackRecord();
    ASSERT_TRUE(recorder->isStart());
    double lat = 30.5;
    const auto walkOn = [&](int fixes) {
        QList<WalkFix> walk = straightWalk(lat, 114.3, fixes, kStep);
        for (WalkFix& fix : walk)
            fix.speedKnots = kSpeedKnots;
        const int fed = pages.feedWalk(walk);
        lat += fixes * kStep;
        return fed;
    };
    const QString logPath = card.folder + QStringLiteral("/Log.dat");
    const QLabel* notice = pages.harness().frame().LaterLabel();
    ASSERT_NE(notice, nullptr);

    LogFile before;
    if (!c.fullAtStart) {
        ASSERT_EQ(walkOn(70), 70);
        before = readLog(logPath);
        ASSERT_GT(before.count, 0) << "the track is written while there is room";
        ASSERT_TRUE(fillUp(card.folder, QStringLiteral("filler.bin")));
    }
    // The store takes what fits in the file's last block: the walk goes on until a write fails.
    const QString refused = QStringLiteral("its folder has no room");
    for (int walked = 0; messages.count(refused) == 0 && walked < kMostWalked; walked += 30)
        walkOn(30);
    EXPECT_TRUE(PageHarness::waitFor([&] {
        return notice->isVisible() && shown(notice) == QString::fromUtf8(c.notWritten);
    })) << shown(notice).toStdString();
    const LogFile full = readLog(logPath);
    EXPECT_TRUE(full.whole()) << "length " << full.length << ", header " << full.count
                              << ": a failed write left part of a record";
    EXPECT_GE(full.times.size(), before.times.size());

    // Five more minutes without room: nothing more said, nothing more written.
    ASSERT_EQ(walkOn(300), 300);
    EXPECT_EQ(messages.count(refused), 1);
    EXPECT_EQ(readLog(logPath).times, full.times);

    ASSERT_TRUE(QFile::remove(filler));
    ASSERT_EQ(walkOn(70), 70);
    const LogFile after = readLog(logPath);
    EXPECT_TRUE(after.whole()) << "length " << after.length << ", header " << after.count;
    ASSERT_GT(after.times.size(), full.times.size() + 300u)
        << "the points of the full time and those after it";
    EXPECT_LE(longestGap(after.times), kLongestGap) << "no stretch of the walk is missing";
    EXPECT_TRUE(PageHarness::waitFor([&] {
        return shown(notice) == QString::fromUtf8(c.writtenAgain);
    })) << shown(notice).toStdString();

    TrackHeadRecord head;
    const QByteArray headBytes = readFile(card.folder + QStringLiteral("/LogHd.dat"));
    EXPECT_EQ(headBytes.size(), static_cast<qsizetype>(kHeadRecordSize));
    EXPECT_TRUE(DecodeTrackHead(reinterpret_cast<const unsigned char*>(headBytes.constData()),
                                static_cast<std::size_t>(headBytes.size()), head));
}

TEST(BarometerRecordRoomTest, SaidOnceAndSamplesStoredAgainWhenRoomComesBack)
{
    SONDRIX_RUN_ON_SMALL_CARD(kCardBytes);
    CardOverFolder card;
    CollectPages pages(QSize(240, 320), nullptr, [&](const QString& root) {
        const QString folder = root + QStringLiteral("/Program Files/app");
        ASSERT_TRUE(mountCardOver(folder));
        card.folder = folder;
        QByteArray pressure(4, '\0');
        qToLittleEndian<qint32>(100000, pressure.data());
        QFile device(root + QStringLiteral("/devices/BMT1/01014E28.bin"));
        ASSERT_TRUE(device.open(QIODevice::WriteOnly));
        device.write(pressure);
    });
    ASSERT_FALSE(card.folder.isEmpty()) << "the small card cannot be put over the program folder";
    const Messages messages;
    const QString database = card.folder + QStringLiteral("/barometer.db");
    const QString filler = card.folder + QStringLiteral("/filler.bin");
    const QString samples = QStringLiteral("select count(*) from barometer;");
    const QLabel* notice = pages.harness().frame().LaterLabel();
    ASSERT_NE(notice, nullptr);
    SamplerRun sampler;
    Barometer_SetIsSaveData(1);
    ASSERT_GT(Barometer_Start(), 0);
    ASSERT_TRUE(PageHarness::waitFor([&] { return sqliteNumber(database, samples) >= 2; }))
        << "sqlite3 is installed by scripts/install-deps";

    ASSERT_TRUE(fillUp(card.folder, QStringLiteral("filler.bin")));
    const QString full = QStringLiteral("The device memory is full: barometer samples are not "
                                        "stored. Storing goes on once there is room.");
    ASSERT_TRUE(PageHarness::waitFor([&] { return shown(notice) == full; }))
        << shown(notice).toStdString();
    EXPECT_TRUE(notice->isVisible());
    // A few samples on, still full: said once. Samples come on the sampler's own clock and a
    // refused one leaves no sign to wait for, so the look spans a few of them; a busy machine can
    // only make it pass wrongly, never fail.
    PageHarness::pause(3000);
    EXPECT_EQ(messages.count(full), 1);

    ASSERT_TRUE(QFile::remove(filler));
    const QDateTime roomAgain = QDateTime::currentDateTimeUtc();
    EXPECT_TRUE(PageHarness::waitFor([&] {
        return shown(notice) == QStringLiteral("Barometer samples are stored again.");
    })) << shown(notice).toStdString();
    EXPECT_TRUE(PageHarness::waitFor([&] {
        return sqliteNumber(database, QStringLiteral("select max(time) from barometer;")) >
               fileTimeOf(roomAgain);
    })) << "no sample stored after room came back";
}

INSTANTIATE_TEST_SUITE_P(TrackLogRoomTest, TrackLogRoomTest, ::testing::ValuesIn(kCases),
                         [](const ::testing::TestParamInfo<Case>& info) {
                             return std::string(info.param.name);
                         });

} // namespace
} // namespace sondrix::test::ProgramFolderRoomTest_cpp
