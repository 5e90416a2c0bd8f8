// The static raw recording page (500) in the page harness, with the receiver a pseudo-terminal
// played by the test: the commands the page writes, the file it records, point marks from page
// 103, two starts in one second, a full card and a pulled card.

#include "app/collect/CPPtRecorderFrm.h"
#include "app/tools/CStaticRecordFrm.h"
#include "app/tools/RawRecords.h"
#include "framework/core/CPAppSettings.h"
#include "framework/core/CPDocument.h"
#include "framework/core/CPMainFrame.h"
#include "framework/mapview/record/CPGisRecordCtrl.h"
#include "framework/widgets/CPMsgDialog.h"
#include "framework/widgets/CPRawRecorderTitleItem.h"
#include "framework/widgets/CPTitleBar.h"
#include "gnss/CGPSMan.h"
#include "platform/PseudoTerminal.h"
#include "platform/ThreadsAtExit.h"
#include "projectdb/CPProject.h"
#include "tests/app/raw/RawTestStreams.h"
#include "tests/support/LiveWalk.h"
#include "tests/support/PageHarness.h"
#include "tests/support/SmallCard.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QLabel>
#include <QListWidget>
#include <QProcess>
#include <QPushButton>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QtEndian>

#include <gtest/gtest.h>

#include <atomic>
#include <functional>
#include <thread>

namespace StaticRecordPageTest_cpp {

using namespace sondrix::test;
using namespace sondrix::test::raw;

namespace {

constexpr int kRawPage = 500;
const QByteArray kDeviceText = "PX307K-0042";

QByteArray deviceRecord(const QByteArray& name, uint32_t boardCode)
{
    QByteArray record(60, '\0');
    record.replace(0, name.size(), name);
    qToLittleEndian(boardCode, record.data() + 56);
    return record;
}

QByteArray joined(const QList<QByteArray>& parts)
{
    QByteArray out;
    for (const QByteArray& part : parts)
        out += part;
    return out;
}

struct Options
{
    int machineType = 3;
    uint32_t boardCode = 12;
    QSize screen{480, 640};
};

class RawPage
{
public:
    explicit RawPage(const Options& options)
    {
        HarnessOptions harnessOptions;
        harnessOptions.machineType = options.machineType;
        harnessOptions.screen = options.screen;
        harness = std::make_unique<PageHarness>(harnessOptions);
        harness->root().writeFile(QStringLiteral("devices/BKL1/01049C3C.bin"),
                                  deviceRecord(kDeviceText, options.boardCode));
        harness->registerPage(kRawPage, [] { return new CStaticRecordFrm(); });
        harness->registerPage(103, [] { return new CPPtRecorderFrm(); });
        harness->start(101);
    }

    CPMainFrame& frame() { return harness->frame(); }
    CPDocument& doc() { return harness->document(); }
    CStaticRecordFrm* page()
    {
        return qobject_cast<CStaticRecordFrm*>(frame().getPageMgr().GetPageFromType(kRawPage));
    }
    void open() { frame().SwitchToView(kRawPage, CPPageMgr::SwitchEffect(2), false); }
    QString folder() { return doc().GetRecordCtrl()->GetCurrentProject()->GetDirPath(); }

    // The pseudo-terminal receiver with a 3-D fix published.
    platform::PseudoTerminal& receiverWithFix()
    {
        // No pauses in the reader: the stream goes through as fast as it is written.
        doc().GetGpsMain()->Reader().SetPacing({0, 2, 0});
        platform::PseudoTerminal& receiver = harness->receiverTerminal();
        receiver.write(nmeaWalk(straightWalk(30.5, 114.3, 2, 1e-5), kWalkStart));
        EXPECT_TRUE(PageHarness::waitFor([&] { return doc().GetGpsMain()->IsGPSNormal(); }));
        receiver.read(1 << 20, 50); // anything written so far is not ours
        // A live receiver keeps sending: a silent one has no fix after a few seconds. Written
        // from the event loop, so never inside a stream a test is writing.
        m_fixesSent = 2;
        QObject::connect(&m_liveFeed, &QTimer::timeout, [this, &receiver] {
            const QList<WalkFix> walk = straightWalk(30.5, 114.3, m_fixesSent + 1, 1e-5);
            receiver.write(nmeaWalk({walk.last()}, kWalkStart.addSecs(m_fixesSent)));
            ++m_fixesSent;
        });
        m_liveFeed.start(1000);
        return receiver;
    }
    // From here on the test writes the receiver's whole stream in pieces from the event loop:
    // no fix may fall between two of them.
    void stopLiveFeed() { m_liveFeed.stop(); }

    // Collects what the program writes to the receiver until count bytes came or the time
    // passed, while the event loop runs; read on a thread of its own so that the event loop
    // keeps running meanwhile.
    QByteArray collect(platform::PseudoTerminal& receiver, int count, int waitMs,
                       const std::function<void()>& trigger = nullptr)
    {
        QByteArray got;
        std::atomic<bool> done{false};
        std::thread reader([&] {
            platform::noteOwnThread();
            QElapsedTimer clock;
            clock.start();
            while (got.size() < count && clock.elapsed() < waitMs)
                got += receiver.read(1, 2);
            done = true;
        });
        if (trigger)
            trigger(); // once the reader listens
        PageHarness::waitFor([&] { return done.load(); });
        reader.join();
        got += receiver.read(1 << 20, 30);
        return got;
    }

    void clickStart() { QTest::mouseClick(page()->startButton(), Qt::LeftButton); }

    CPRawRecorderTitleItem::enumRawRecorder titleState()
    {
        auto* item = dynamic_cast<CPRawRecorderTitleItem*>(
            frame().GetTitlebar()->GetTitleItem(QStringLiteral("test")));
        return item ? item->RawRecorder() : CPRawRecorderTitleItem::NotAvailable;
    }

    // Writes the stream in random chunks and waits until the file has grown by the frames.
    void play(platform::PseudoTerminal& receiver, const QByteArray& bytes, qint64 fileSizeAfter,
              uint32_t seed)
    {
        for (const QByteArray& chunk : randomChunks(bytes, 300, seed))
            ASSERT_TRUE(receiver.write(chunk));
        ASSERT_TRUE(PageHarness::waitFor([&] {
            return page()->recorder().fileSize() >= fileSizeAfter;
        })) << page()->recorder().fileSize()
            << " of " << fileSizeAfter;
    }

    std::unique_ptr<PageHarness> harness;
    inline static const QDateTime kWalkStart = sondrix::test::liveWalkStart(QTime(8, 0));

private:
    QTimer m_liveFeed; // stops before the harness and its terminal go
    int m_fixesSent = 0;
};

QByteArray readAll(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Output lines of the sqlite3 tool on a database.
QStringList sqlite(const QString& database, const QString& sql)
{
    QProcess tool;
    tool.start(QStringLiteral("sqlite3"), {database, sql});
    tool.waitForFinished(-1);
    return QString::fromUtf8(tool.readAllStandardOutput())
        .split(QLatin1Char('\n'), Qt::SkipEmptyParts);
}

// RINEX observation epochs that convbin finds in a UBX file.
int convbinEpochs(const QString& ubxFile, const QString& outDir)
{
    const QString obs = outDir + QStringLiteral("/out.obs");
    QFile::remove(obs);
    QProcess convbin;
    convbin.start(QStringLiteral("convbin"),
                  {QStringLiteral("-r"), QStringLiteral("ubx"), QStringLiteral("-v"),
                   QStringLiteral("3.03"), QStringLiteral("-o"), obs, ubxFile});
    if (!convbin.waitForFinished(-1))
        return -1;
    int epochs = 0;
    for (const QByteArray& line : readAll(obs).split('\n'))
        epochs += line.startsWith("> ") ? 1 : 0;
    return epochs;
}

class StaticRecordUblox : public testing::TestWithParam<QSize>
{};

TEST_P(StaticRecordUblox, StartSendsTheUbxSetAndTheFileHoldsTheFramesAndPointMarks)
{
    Options options;
    options.screen = GetParam();
    RawPage raw(options);
    platform::PseudoTerminal& receiver = raw.receiverWithFix();
    raw.open();
    CStaticRecordFrm* page = raw.page();
    ASSERT_EQ(raw.frame().GetCurrentView(), page);
    EXPECT_EQ(page->startButton()->text(), QStringLiteral("Start"));
    EXPECT_EQ(page->elapsedLabel()->text(), QStringLiteral("00:00:00"));
    const QString size =
        QStringLiteral("%1x%2").arg(options.screen.width()).arg(options.screen.height());
    raw.harness->savePng(raw.harness->grab(), QStringLiteral("static-record-idle-") + size);

    const QByteArray expected = joined([] {
        QList<QByteArray> frames;
        const int nmeaIds[] = {0x00, 0x01, 0x02, 0x03, 0x05, 0x08, 0x04};
        for (const int id : nmeaIds)
            frames.append(ubx(0x06, 0x01, QByteArray("\xF0", 1) + char(id) + char(1)));
        const int others[][2] = {
            {0x01, 0x06}, {0x02, 0x31}, {0x02, 0x10}, {0x0B, 0x31}, {0x01, 0x02}};
        for (const auto& o : others)
            frames.append(ubx(0x06, 0x01, QByteArray(1, char(o[0])) + char(o[1]) + char(1)));
        frames.append(ubx(0x06, 0x08, QByteArray("\xE8\x03\x01\x00\x01\x00", 6)));
        return frames;
    }());
    ASSERT_EQ(expected.size(), 12 * 11 + 14);
    // The click writes the first frame only; the rest wait for pauses on the event loop, which
    // does not run here. Order and count only: the pauses' lengths are the chain's, timed at its
    // writes in RawCommandChain.PausesRunOnTheEventLoopAndFailuresAreLogged.
    raw.clickStart();
    ASSERT_TRUE(page->isRecording());
    // Two statements: the operands of a + may be read in either order.
    QByteArray atTheClick = receiver.read(11, kPatienceMs);
    atTheClick += receiver.read(1, 100);
    EXPECT_EQ(atTheClick.toHex(' '), expected.left(11).toHex(' '));
    const QByteArray sent =
        atTheClick + raw.collect(receiver, int(expected.size() - atTheClick.size()), kPatienceMs);
    EXPECT_EQ(raw.titleState(), CPRawRecorderTitleItem::Recording);
    EXPECT_TRUE(raw.frame().getRawRecorderState());
    EXPECT_EQ(sent.toHex(' '), expected.toHex(' '));
    EXPECT_TRUE(
        sent.endsWith(QByteArray("\xB5\x62\x06\x08\x06\x00\xE8\x03\x01\x00\x01\x00\x01\x39", 14)));
    EXPECT_TRUE(raw.collect(receiver, 1, 300).isEmpty()) << "the set is sent once";

    // The receiver stream, a point started and saved on page 103 in the middle of it.
    const MixedStream stream = mixedUbloxStream(30, 11);
    const QByteArray config = RawRecords::configRecord(kDeviceText, "UBLOX-5T");
    const int third = stream.frames.size() / 3;
    const QByteArray firstPart = joined(stream.frames.mid(0, third));
    const QByteArray secondPart = joined(stream.frames.mid(third, third));
    const QByteArray lastPart = joined(stream.frames.mid(2 * third));
    auto bytesUpTo = [&](int frames) {
        qsizetype at = 0;
        for (int i = 0; i < frames; ++i)
            at = stream.bytes.indexOf(stream.frames[i], at) + stream.frames[i].size();
        return at;
    };
    const qsizetype cut1 = bytesUpTo(third);
    const qsizetype cut2 = bytesUpTo(2 * third);
    raw.play(receiver, stream.bytes.left(cut1), config.size() + firstPart.size(), 1);

    raw.frame().SwitchToView(103, CPPageMgr::SwitchEffect(2), false);
    auto* pointPage = qobject_cast<CPPtRecorderFrm*>(raw.frame().GetCurrentView());
    ASSERT_NE(pointPage, nullptr);
    QTest::mouseClick(pointPage->startButton(), Qt::LeftButton);
    CPGisRecordCtrl* ctrl = raw.doc().GetRecordCtrl();
    const QByteArray label = RawRecords::pointLabel(
        ctrl->GetCurrentProject()->GetName() + QString::number(ctrl->GetDefaultPointFeatureID()));
    const QByteArray start = RawRecords::pointStartRecord(label);
    raw.play(receiver, stream.bytes.mid(cut1, cut2 - cut1),
             config.size() + firstPart.size() + 42 + secondPart.size(), 2);
    QTest::mouseClick(pointPage->saveButton(), Qt::LeftButton);
    raw.play(receiver, stream.bytes.mid(cut2),
             config.size() + firstPart.size() + 42 + secondPart.size() + 10 + lastPart.size(), 3);
    if (!QStandardPaths::findExecutable(QStringLiteral("sqlite3")).isEmpty()) {
        // The receiver set the program's clock: the features are dated the receiver's day.
        EXPECT_EQ(
            sqlite(ctrl->GetCurrentProject()->GetDbFullPath(),
                   QStringLiteral("select distinct substr(CREATE_TIME, 1, 10) from Gis_Data;")),
            QStringList{RawPage::kWalkStart.date().toString(Qt::ISODate)});
    }
    raw.frame().GoBack(false);
    raw.open();
    EXPECT_EQ(page->startButton()->text(), QStringLiteral("Stop"));
    EXPECT_TRUE(page->fileList()->currentItem()->text().endsWith(QStringLiteral("Recording...")));
    raw.harness->savePng(raw.harness->grab(), QStringLiteral("static-record-running-") + size);

    const QString path = page->recorder().path();
    raw.clickStart();
    EXPECT_FALSE(page->isRecording());
    EXPECT_EQ(raw.titleState(), CPRawRecorderTitleItem::Ready);
    EXPECT_FALSE(raw.frame().getRawRecorderState());
    EXPECT_TRUE(raw.collect(receiver, 1, 200).isEmpty()) << "u-blox has no stop set";

    const QByteArray file = readAll(path);
    EXPECT_EQ(file.size(),
              config.size() + firstPart.size() + 42 + secondPart.size() + 10 + lastPart.size());
    EXPECT_TRUE(file ==
                config + firstPart + start + secondPart + RawRecords::pointStopRecord() + lastPart);
    EXPECT_EQ(start.right(2), QByteArray("\xF1\xD8"));
    const RawRecords::Parse parsed = RawRecords::parse(file);
    ASSERT_TRUE(parsed.ok) << parsed.error.toStdString();
    EXPECT_EQ(parsed.items.first().deviceText, kDeviceText);
    EXPECT_EQ(parsed.items.size(), 1 + stream.frames.size() + 2);
    EXPECT_EQ(page->fileList()->count(), 1);
    EXPECT_TRUE(page->fileList()->item(0)->text().startsWith(QFileInfo(path).fileName() +
                                                             QStringLiteral("        ")));

    if (QStandardPaths::findExecutable(QStringLiteral("convbin")).isEmpty())
        GTEST_SKIP() << "convbin (rtklib) is not installed; scripts/install-deps installs it";
    QTemporaryDir out;
    const QString framesOnly = out.filePath(QStringLiteral("frames.ubx"));
    QFile framesFile(framesOnly);
    ASSERT_TRUE(framesFile.open(QIODevice::WriteOnly));
    framesFile.write(joined(stream.frames));
    framesFile.close();
    const int fromFrames = convbinEpochs(framesOnly, out.path());
    EXPECT_EQ(fromFrames, stream.rawEpochs);
    EXPECT_EQ(convbinEpochs(path, out.path()), fromFrames);
}

INSTANTIATE_TEST_SUITE_P(Screens, StaticRecordUblox,
                         testing::Values(QSize(240, 320), QSize(480, 640)),
                         [](const testing::TestParamInfo<QSize>& info) {
                             return std::to_string(info.param.width()) + "x" +
                                    std::to_string(info.param.height());
                         });

TEST(StaticRecordBoards, BoardCodesChooseTheNameAndTheCommandSets)
{
    const QList<QByteArray> crescent = {"$JBIN,95,1\r", "$JBIN,96,1\r", "$JBIN,1,1\r"};
    const QList<QByteArray> eclipse = {"$JBIN,95,1\r", "$JBIN,76,1\r", "$JBIN,66,1\r",
                                       "$JBIN,65,1\r", "$JBIN,1,1\r"};
    // Up to the pause of one second after the third command.
    const QList<QByteArray> novatel = {"log com1 RANGECMPB ontime 1\r", "log com1 RAWEPHEMB ONCE\r",
                                       "log com1 GLORAWEPHEMB ONCE\r"};
    const QList<QByteArray> novatelRest = {"log com1 RAWEPHEMB onchanged\r",
                                           "log com1 GLORAWEPHEMB onchanged\r",
                                           "log com1 BESTPOSB ontime 1\r"};
    const QByteArray crescentStop = "$JBIN,95,0\r$JBIN,96,0\r";
    const QByteArray eclipseStop = "$JBIN,95,0\r$JBIN,76,0\r$JBIN,66,0\r$JBIN,65,0\r";
    const QByteArray novatelStop =
        "unlog RANGEB\runlog RAWEPHEMB\runlog IONUTCB\runlog GLORAWEPHEMB\r";
    struct Case
    {
        uint32_t code;
        QByteArray boardName; // empty: no configuration record
        QList<QByteArray> start;
        QByteArray stop;
        bool waitForTheWholeSet;
    };
    const Case cases[] = {
        {8, "Hemis CRESCENT", crescent, crescentStop, true},
        {16, "Hemis Eclipse", eclipse, eclipseStop, true},
        {19, "Hemis Eclipse", eclipse, eclipseStop, true},
        {9, "NovAtel-OEMSTAR", novatel + novatelRest, novatelStop, true},
        {20, "NovAtel-OEMSTAR", novatel, novatelStop, false},
        {21, "NovAtel-OEMSTAR", novatel, novatelStop, false},
        {10, "NovAtel-OEM615", novatel, novatelStop, false},
        {17, "NovAtel-OEM615", novatel, novatelStop, false},
        {12, "", {}, "", true},
        {11, "Hemis CRESCENT", crescent, crescentStop, true}, // keeps the type it had: 0
        {99, "Hemis CRESCENT", crescent, crescentStop, true},
    };
    Options options;
    options.machineType = 2;
    RawPage raw(options);
    platform::PseudoTerminal& receiver = raw.receiverWithFix();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.code);
        raw.harness->root().writeFile(QStringLiteral("devices/BKL1/01049C3C.bin"),
                                      deviceRecord(kDeviceText, c.code));
        CStaticRecordFrm page;
        page.startButton()->click();
        ASSERT_TRUE(page.isRecording());
        const QByteArray start = joined(c.start);
        if (c.waitForTheWholeSet) {
            EXPECT_EQ(raw.collect(receiver, int(start.size()), kPatienceMs), start);
        }
        const QString path = page.recorder().path();
        // Otherwise the stop comes within the pause: the event loop has not run since the start.
        page.startButton()->click();
        EXPECT_FALSE(page.isRecording());
        const QByteArray sent = c.waitForTheWholeSet ? c.stop : start + c.stop;
        EXPECT_EQ(raw.collect(receiver, int(sent.size()), kPatienceMs), sent);
        EXPECT_TRUE(raw.collect(receiver, 1, c.code == 20 ? 1100 : 20).isEmpty())
            << "nothing of the start set after the stop set";
        const QByteArray file = readAll(path);
        if (c.boardName.isEmpty()) {
            EXPECT_TRUE(file.isEmpty());
        } else {
            EXPECT_EQ(file, RawRecords::configRecord(kDeviceText, c.boardName));
        }
        QFile::remove(path);
    }
}

TEST(StaticRecordBoards, FailedCommandWritesAreLoggedAndTheRecordingRuns)
{
    Options options;
    options.machineType = 2;
    options.boardCode = 16;
    RawPage raw(options);
    ASSERT_TRUE(raw.harness->replayWalk(straightWalk(30.5, 114.3, 600, 1e-6),
                                        QDateTime(QDate(2026, 5, 1), QTime(8, 0), Qt::UTC),
                                        CGpsAnaThread::Pacing{0, 2, 0}));
    ASSERT_TRUE(PageHarness::waitFor([&] { return raw.doc().GetGpsMain()->IsGPSNormal(); }));
    raw.open();
    raw.clickStart();
    EXPECT_TRUE(raw.page()->isRecording());
    QStringList failures;
    for (const QString& line : raw.harness->logLines()) {
        if (line.contains(QStringLiteral("COM WRITE")))
            failures.append(line.mid(line.indexOf(QStringLiteral("COM WRITE"))));
    }
    EXPECT_EQ(failures, (QStringList{QStringLiteral("COM WRITE $JBIN,95 failed!"),
                                     QStringLiteral("COM WRITE $JBIN,76 failed!"),
                                     QStringLiteral("COM WRITE $JBIN,66 failed!"),
                                     QStringLiteral("COM WRITE $JBIN,65 failed!"),
                                     QStringLiteral("COM WRITE $JBIN,1 failed!")}));
    raw.clickStart();
    raw.harness->stopReceiver();
}

TEST(StaticRecordPage, WithoutAFixStartShowsTheMessageAndStaysIdle)
{
    RawPage raw(Options{});
    raw.open();
    raw.harness->answerNextBox(QStringLiteral("OK"));
    raw.clickStart();
    EXPECT_TRUE(raw.harness->boxAnswered());
    EXPECT_EQ(raw.harness->seenBox().text, QStringLiteral("GPS is not fixed.\nPlease waiting..."));
    EXPECT_FALSE(raw.page()->isRecording());
    EXPECT_EQ(raw.titleState(), CPRawRecorderTitleItem::NotAvailable);
    EXPECT_TRUE(QDir(raw.folder()).entryList({QStringLiteral("*.raw")}).isEmpty());
}

TEST(StaticRecordPage, TwoStartsInOneSecondLeaveTwoWholeFiles)
{
    RawPage raw(Options{});
    raw.harness->setClock(QDateTime(QDate(2026, 5, 1), QTime(8, 30), Qt::UTC).toMSecsSinceEpoch());
    platform::PseudoTerminal& receiver = raw.receiverWithFix();
    raw.open();
    const MixedStream first = mixedUbloxStream(5, 1);
    const MixedStream second = mixedUbloxStream(7, 2);
    const QByteArray config = RawRecords::configRecord(kDeviceText, "UBLOX-5T");
    QStringList paths;
    for (const MixedStream* stream : {&first, &second}) {
        raw.clickStart();
        ASSERT_TRUE(raw.page()->isRecording());
        raw.play(receiver, stream->bytes, config.size() + joined(stream->frames).size(), 4);
        paths.append(raw.page()->recorder().path());
        raw.clickStart();
        // Drains what the program sent the receiver (nothing of it is checked here); fewer
        // bytes than asked may come, so this is a bounded read, not a wait.
        raw.collect(receiver, 146, 2000);
    }
    ASSERT_NE(paths[0], paths[1]);
    EXPECT_EQ(readAll(paths[0]), config + joined(first.frames));
    EXPECT_EQ(readAll(paths[1]), config + joined(second.frames));
    EXPECT_EQ(raw.page()->fileList()->count(), 2);
}

TEST(StaticRecordPage, SizeTexts)
{
    EXPECT_EQ(CStaticRecordFrm::SizeText(0), QStringLiteral("0.0KB"));
    EXPECT_EQ(CStaticRecordFrm::SizeText(1023.9), QStringLiteral("1023.9KB"));
    EXPECT_EQ(CStaticRecordFrm::SizeText(1536), QStringLiteral("1.5MB"));
    EXPECT_EQ(CStaticRecordFrm::SizeText(3.0 * 1024 * 1024), QStringLiteral("3.0GB"));
    EXPECT_EQ(CStaticRecordFrm::FreeText(2048), QStringLiteral("2.0GB"));
    EXPECT_EQ(CStaticRecordFrm::FreeText(512.4), QStringLiteral("512.4MB"));
}

TEST(StaticRecordPage, AFullCardStopsTheRecordingAndKeepsWholeFrames)
{
    SONDRIX_RUN_ON_SMALL_CARD(512 * 1024);
    RawPage raw(Options{});
    const QString folder = raw.folder();
    // The project folder moves onto the small card.
    QProcess::execute(QStringLiteral("cp"),
                      {QStringLiteral("-a"), folder + QStringLiteral("/."), smallCardPath()});
    if (QProcess::execute(QStringLiteral("mount"),
                          {QStringLiteral("--bind"), smallCardPath(), folder}) != 0)
        GTEST_SKIP() << "the small card cannot be bound onto the project folder";
    platform::PseudoTerminal& receiver = raw.receiverWithFix();
    raw.open();
    raw.clickStart();
    ASSERT_TRUE(raw.page()->isRecording());
    const QString path = raw.page()->recorder().path();
    raw.harness->answerNextBox(QStringLiteral("OK"));
    const MixedStream stream = mixedUbloxStream(200, 9);
    for (int round = 0; round < 40 && raw.page()->isRecording(); ++round) {
        for (const QByteArray& chunk : randomChunks(stream.bytes, 4000, uint32_t(round)))
            receiver.write(chunk);
        PageHarness::runUntil([&] { return !raw.page()->isRecording(); }, 300);
    }
    EXPECT_TRUE(PageHarness::waitFor([&] { return !raw.page()->isRecording(); }));
    EXPECT_TRUE(PageHarness::waitFor([&] { return raw.harness->boxAnswered(); }));
    EXPECT_EQ(raw.titleState(), CPRawRecorderTitleItem::Ready);
    EXPECT_FALSE(raw.frame().getRawRecorderState());
    const QByteArray file = readAll(path);
    EXPECT_GT(file.size(), 50 * 1024);
    const RawRecords::Parse parsed = RawRecords::parse(file);
    EXPECT_TRUE(parsed.ok) << parsed.error.toStdString();
    raw.harness->stopReceiver();
    QProcess::execute(QStringLiteral("umount"), {folder});
}

const QString kCardPulledText =
    QStringLiteral("Sd Card has been pulled out,application will exit!");

// The card pulled (its folder moved away) during the program's event loop while the rest of the
// receiver stream keeps coming: 100 ms in, atPull runs, and the card goes as soon as the boxes
// shown so far make pullNow true. Every box's text is noted and only the card's box is answered,
// as a user might leave another box standing. The loop's exit code (99: the card was never
// missed).
int pullCardWhileRecording(RawPage& raw, platform::PseudoTerminal& receiver, const QByteArray& rest,
                           const QString& pulled, const std::function<void()>& atPull,
                           const std::function<bool(const QStringList&)>& pullNow,
                           QStringList* boxes)
{
    raw.stopLiveFeed();
    QList<QByteArray> chunks = randomChunks(rest, 300, 6);
    QTimer feed;
    QObject::connect(&feed, &QTimer::timeout, [&] {
        if (!chunks.isEmpty())
            receiver.write(chunks.takeFirst());
    });
    feed.start(2);
    const QString inSlot = raw.harness->root().path() + QStringLiteral("/Storage Card");
    bool pulling = false;
    bool gone = false;
    QTimer::singleShot(100, [&] {
        atPull();
        pulling = true;
    });
    QTimer watch; // runs inside the boxes' own loops too
    QObject::connect(&watch, &QTimer::timeout, [&] {
        for (CPMsgDialog* box : raw.frame().findChildren<CPMsgDialog*>()) {
            if (!box->isVisible() || boxes->contains(box->Text()))
                continue;
            boxes->append(box->Text());
            if (box->Text() == kCardPulledText)
                box->Buttons().first()->click();
        }
        if (pulling && !gone && pullNow(*boxes)) {
            gone = true;
            EXPECT_TRUE(QDir().rename(inSlot, pulled));
        }
    });
    watch.start(5);
    QTimer guard;
    guard.setSingleShot(true);
    QObject::connect(&guard, &QTimer::timeout, [] { QCoreApplication::exit(99); });
    guard.start(10000);
    return QApplication::exec();
}

// Where a file of the card lies once the card was moved to pulled.
QString onPulledCard(const RawPage& raw, const QString& path, const QString& pulled)
{
    const QString card = raw.harness->root().path() + QStringLiteral("/Storage Card");
    return path.startsWith(card + QLatin1Char('/')) ? pulled + path.mid(card.size()) : QString();
}

// The bytes of the stream up to the end of its first count frames.
qsizetype bytesUpTo(const MixedStream& stream, int count)
{
    qsizetype at = 0;
    for (int i = 0; i < count; ++i)
        at = stream.bytes.indexOf(stream.frames[i], at) + stream.frames[i].size();
    return at;
}

// A receiver stream cut in half where the card goes: the first half is recorded before the pull,
// the second half arrives while it is pulled.
struct CutStream
{
    explicit CutStream(uint32_t seed)
        : stream(mixedUbloxStream(60, seed)),
          config(RawRecords::configRecord(kDeviceText, "UBLOX-5T")),
          before(int(stream.frames.size()) / 2), cut(bytesUpTo(stream, before))
    {}
    void playFirstHalf(RawPage& raw, platform::PseudoTerminal& receiver, uint32_t seed) const
    {
        raw.play(receiver, stream.bytes.left(cut),
                 config.size() + joined(stream.frames.mid(0, before)).size(), seed);
    }
    QByteArray secondHalf() const { return stream.bytes.mid(cut); }
    // The configuration record, then the frames in order up to where the program ended.
    void expectWholeFrames(const QByteArray& file) const
    {
        const RawRecords::Parse parsed = RawRecords::parse(file);
        ASSERT_TRUE(parsed.ok) << parsed.error.toStdString();
        const int frames = int(parsed.items.size()) - 1;
        EXPECT_GE(frames, before);
        EXPECT_TRUE(file == config + joined(stream.frames.mid(0, frames)));
    }

    const MixedStream stream;
    const QByteArray config;
    const int before;
    const qsizetype cut;
};

TEST(StaticRecordPage, APulledCardEndsTheProgramAndLeavesWholeFrames)
{
    QTemporaryDir outside; // where the pulled card's files live on
    const QString pulled = outside.filePath(QStringLiteral("card"));
    const CutStream recording(21);
    QString path;
    {
        RawPage raw(Options{});
        CPProject* project =
            raw.doc().GetRecordCtrl()->CreateProject(QStringLiteral("OnCard"), QString(), {}, true);
        ASSERT_NE(project, nullptr);
        ASSERT_TRUE(project->GetIsStoredInSd());
        platform::PseudoTerminal& receiver = raw.receiverWithFix();
        raw.open();
        raw.collect(receiver, 146, kPatienceMs, [&] { raw.clickStart(); }); // the start set
        ASSERT_TRUE(raw.page()->isRecording());
        recording.playFirstHalf(raw, receiver, 5);
        path = onPulledCard(raw, raw.page()->recorder().path(), pulled);
        ASSERT_FALSE(path.isEmpty()) << "recording on the card";

        QStringList boxes;
        const auto atOnce = [](const QStringList&) { return true; };
        EXPECT_EQ(pullCardWhileRecording(
                      raw, receiver, recording.secondHalf(), pulled, [] {}, atOnce, &boxes),
                  0);
        EXPECT_EQ(boxes, QStringList{kCardPulledText});
        EXPECT_TRUE(raw.page()->isRecording()) << "the loop ended with the recording running";
    } // the program ends: the frame and its pages go
    recording.expectWholeFrames(readAll(path));
}

// A card that goes while the program writes to it: the writes fail, the recording stops and its
// box shows; the card's box comes up over it and still ends the program.
TEST(StaticRecordPage, ACardPulledDuringAWriteEndsTheProgramOverTheWriteFailure)
{
    SONDRIX_RUN_ON_SMALL_CARD(8 * 1024 * 1024);
    QTemporaryDir outside;
    const QString pulled = outside.filePath(QStringLiteral("card"));
    const CutStream recording(22);
    QString path;
    {
        RawPage raw(Options{});
        // The card's user folder lies on the small card.
        const QString userFolder =
            raw.harness->root().path() + QStringLiteral("/Storage Card/Tervalink");
        QDir().mkpath(userFolder);
        QProcess::execute(
            QStringLiteral("cp"),
            {QStringLiteral("-a"), userFolder + QStringLiteral("/."), smallCardPath()});
        if (QProcess::execute(QStringLiteral("mount"),
                              {QStringLiteral("--bind"), smallCardPath(), userFolder}) != 0)
            GTEST_SKIP() << "the small card cannot be bound onto the card's user folder";
        CPProject* project =
            raw.doc().GetRecordCtrl()->CreateProject(QStringLiteral("OnCard"), QString(), {}, true);
        ASSERT_NE(project, nullptr);
        ASSERT_TRUE(project->GetDirPath().startsWith(userFolder));
        platform::PseudoTerminal& receiver = raw.receiverWithFix();
        raw.open();
        raw.collect(receiver, 146, kPatienceMs, [&] { raw.clickStart(); });
        ASSERT_TRUE(raw.page()->isRecording());
        recording.playFirstHalf(raw, receiver, 7);
        path = onPulledCard(raw, raw.page()->recorder().path(), pulled);
        ASSERT_FALSE(path.isEmpty());

        // Nothing more fits: the next write fails; the card goes while its box shows.
        const auto fill = [] {
            QFile filler(smallCardPath() + QStringLiteral("/filler.bin"));
            ASSERT_TRUE(filler.open(QIODevice::WriteOnly));
            const QByteArray block(64 * 1024, 'f');
            while (filler.write(block) == block.size() && filler.flush()) {
            }
        };
        const QString writeFailed = QStringLiteral("Write file failed!\nRecording stopped.");
        const auto afterTheWriteFailed = [&](const QStringList& shown) {
            return shown.contains(writeFailed);
        };
        QStringList boxes;
        EXPECT_EQ(pullCardWhileRecording(raw, receiver, recording.secondHalf(), pulled, fill,
                                         afterTheWriteFailed, &boxes),
                  0);
        EXPECT_EQ(boxes, (QStringList{writeFailed, kCardPulledText}));
        EXPECT_FALSE(raw.page()->isRecording());
        EXPECT_EQ(raw.titleState(), CPRawRecorderTitleItem::Ready);
    }
    const QByteArray file = readAll(path);
    QProcess::execute(QStringLiteral("umount"),
                      {QStringLiteral("-l"), pulled + QStringLiteral("/Tervalink")});
    recording.expectWholeFrames(file);
}

} // namespace

} // namespace StaticRecordPageTest_cpp
