/*
 * Reads a GNSS receiver, or a recording of one, on a thread of its own and turns the bytes into
 * published fixes. Bytes land in m_storage through m_buffer and are cut into frames; a frame that
 * passes its check is parsed into m_workInfo. When a later frame shows that the epoch is over, a
 * copy goes out by GPSUpdated before that frame is parsed. InitGPS opens the port before Start
 * launches the thread; RequestExit ends the loop, after which run closes the port itself.
 * m_recLock guards the record file, which can be switched while the reader writes to it.
 */
#include "gnss/CGpsAnaThread.h"

#include "gnss/CNmeaParse.h"
#include "gnss/WeekRollover.h"
#include "platform/Clock.h"
#include "platform/DevicePaths.h"
#include "platform/ThreadsAtExit.h"

#include <QDateTime>
#include <QDebug>
#include <QElapsedTimer>

#include <chrono>
#include <cstring>

namespace {

constexpr int32_t kSecondsPerHalfDay = 12 * 3600;

// Set-up commands for the receiver: each text, a CR and a zero byte (15 bytes).
constexpr const char* kSetupCommands[] = {"$JASC,GPRRE,1", "$JASC,GPGST,1", "$JASC,GPGGA,1"};
constexpr int kSetupCommandSize = 15;

// Takes the packed decimal time apart: 123456 gives 12 * 3600 + 34 * 60 + 56 = 45296.
int32_t secondsOfDay(int32_t hhmmss)
{
    return hhmmss / 10000 * 3600 + hhmmss / 100 % 100 * 60 + hhmmss % 100;
}

bool hasDate(const CPGpsInfo& info)
{
    // In std::tm the day of the month counts from 1, so 0 means that no date has been filled in
    // yet.
    return info.tmUtc.tm_mday != 0 && info.tmUtc.tm_year != 0;
}

QString recordFilePath(const QString& path)
{
    return path.startsWith(QLatin1Char('\\')) ? platform::nativePath(path) : path;
}

constexpr int kSecondsPerDay = 24 * 3600;
// Behind the recording by more than this (a busy machine, a stall), the replay stops catching up.
constexpr qint64 kLongestReplayLagMs = 2000;

} // namespace

CGpsAnaThread::CGpsAnaThread()
{
    // Queued signals can carry a CPGpsInfo between threads only once the type is registered.
    qRegisterMetaType<CPGpsInfo>("CPGpsInfo");
    m_buffer.SetBuffer(m_storage, kStorageSize);
}

CGpsAnaThread::~CGpsAnaThread()
{
    // A QThread must not be destroyed while it runs, so the reader is stopped and waited for
    // before the members it uses go away.
    if (isRunning()) {
        RequestExit();
        wait();
    }
    CloseRecFile();
}

// Frame checks ------------------------------------------------------------------------------------

uint16_t CGpsAnaThread::GetXorSum(const char* text, uint16_t count)
{
    uint16_t sum = 0;
    for (uint16_t i = 0; text && i < count; ++i)
        sum ^= static_cast<uint8_t>(text[i]);
    return sum;
}

bool CGpsAnaThread::CheckXOR(const char* text, int32_t len)
{
    if (!text || len < 3)
        return false;
    // Searches backwards, so the last star counts. In "$A*41" with CR LF, len is 7 and the star is
    // at 2; the sum covers only the "A" between "$" and star, 0x41, which matches the digits "41".
    int32_t star = len - 2;
    while (star >= 1 && text[star] != '*')
        --star;
    // Two digits must follow the star within the frame, and the star cannot take the place of the
    // leading "$".
    if (star < 1 || star + 2 >= len)
        return false;
    const uint16_t sum = GetXorSum(text + 1, static_cast<uint16_t>(star - 1));
    // "%02X" of the sum (an exclusive-or of bytes, so at most 0xFF): upper-case digits only.
    static constexpr char kHex[] = "0123456789ABCDEF";
    return text[star + 1] == kHex[(sum >> 4) & 0xF] && text[star + 2] == kHex[sum & 0xF];
}

uint16_t CGpsAnaThread::CheckSum(const char* bytes, int32_t len)
{
    uint16_t sum = 0;
    // The sum wraps at 16 bits, the width of the field it is compared with.
    for (int32_t i = 0; bytes && i < len; ++i)
        sum = static_cast<uint16_t>(sum + static_cast<uint8_t>(bytes[i]));
    return sum;
}

// "$BIN" frame: 0 "$BIN", 4 two unchecked bytes, 6 payload length L (u16), 8 payload,
// 8+L 16-bit sum of the payload bytes, 10+L CR LF.
bool CGpsAnaThread::CheckSumOfBin(const char* bytes, int32_t len)
{
    // Eight bytes are the least that let the length field at 6 and 7 be read.
    if (!bytes || len <= 7)
        return false;
    const auto u16At = [bytes](int32_t at) {
        return static_cast<uint16_t>(static_cast<uint8_t>(bytes[at]) |
                                     static_cast<uint8_t>(bytes[at + 1]) << 8);
    };
    const int32_t payload = u16At(6);
    // 12 is the 8 bytes before the payload plus 2 for the sum and 2 for CR LF, which also puts the
    // sum at len - 4. Checking this first keeps the summing inside the frame.
    if (len != payload + 12)
        return false;
    return CheckSum(bytes + 8, payload) == u16At(len - 4);
}

bool CGpsAnaThread::CheckFrame(const char* text, int32_t len, int32_t type)
{
    switch (type) {
    case kFramePashrPBN:
    case kFramePashrSNV:
    case kFramePashrMCA:
        // These types are accepted by name alone, with no checksum compared.
        return true;
    case kFrameBIN:
        return CheckSumOfBin(text, len);
    default:
        return CheckXOR(text, len);
    }
}

// Control from the GUI thread -----------------------------------------------------------------

bool CGpsAnaThread::InitGPS(const QString& name, int baudRate, bool diskFile)
{
    if (isRunning()) { // a reader still busy with the old port must not share its buffers
        RequestExit();
        wait();
    }
    std::memset(m_storage, 0, sizeof m_storage);
    // Decides later whether set-up commands are sent and whether dates are corrected for week
    // rollover; a recording gets neither.
    m_liveReceiver = !diskFile;
    m_rolloverLogged = false;
    if (!m_com.Open(name, baudRate, diskFile)) {
        emit GPSFailed();
        return false;
    }
    // The port's settling and the receiver's set-up commands follow on the reader thread.
    return Start();
}

void CGpsAnaThread::SendSetupCommands()
{
    for (const char* command : kSetupCommands) {
        // The zero fill supplies the byte after the CR. The commands have 13 characters, so 13 + 1
        // + 1 fills the array exactly; a longer command needs a larger kSetupCommandSize.
        char bytes[kSetupCommandSize] = {};
        const size_t length = std::strlen(command);
        std::memcpy(bytes, command, length);
        bytes[length] = '\r';
        int written = 0;
        if (!m_com.Write(bytes, kSetupCommandSize, written))
            qDebug().noquote()
                << QStringLiteral("COM WRITE %1 failed!").arg(QString::fromLatin1(command, 11));
    }
}

bool CGpsAnaThread::Start()
{
    if (!m_com.IsUsable())
        return false;
    m_workInfo.GpsInfoInit();
    // Cleared before the thread starts, or an exit asked for earlier would end the new run at
    // once.
    m_bExit = false;
    start(QThread::InheritPriority);
    return true;
}

bool CGpsAnaThread::Stop()
{
    // Closes the port but does not end the loop; that takes RequestExit. The reader calls this
    // itself at the end of run, while isRunning still holds.
    if (isRunning())
        m_com.Close();
    return true;
}

bool CGpsAnaThread::RequestExit()
{
    {
        // Under the lock, so a pause that has just checked the flag cannot miss the wake.
        const std::lock_guard<std::mutex> guard(m_pauseLock);
        m_bExit = true;
    }
    m_pauseWake.notify_all();
    return true;
}

void CGpsAnaThread::Pause(int ms)
{
    if (ms <= 0)
        return;
    std::unique_lock<std::mutex> guard(m_pauseLock);
    // The condition is tested before sleeping and after each wake, so an exit already asked for
    // returns at once and a spurious wake goes back to waiting.
    m_pauseWake.wait_for(guard, std::chrono::milliseconds(ms), [this] { return m_bExit.load(); });
}

bool CGpsAnaThread::Write(const char* bytes, int count, int& written)
{
    return m_com.Write(bytes, count, written);
}

void CGpsAnaThread::SetPacing(const Pacing& pacing)
{
    m_pacing = pacing;
}

// The loop ------------------------------------------------------------------------------------

void CGpsAnaThread::BeginRun()
{
    // An invalid clock makes the first publication of the run the zero point of the replay.
    m_replayClock.invalidate();
    m_nGsvRun = 0;
    ClearEpochPosition();
    m_nUsedSats = 0;
    m_buffer.SetBuffer(m_storage, kStorageSize);
}

void CGpsAnaThread::run()
{
    platform::noteOwnThread();
    BeginRun();
    emit GPSStart();
    // The port is left to settle before its first use; an exit asked meanwhile cuts the wait.
    Pause(CCom::kSettleMs);
    if (m_liveReceiver && !m_bExit)
        SendSetupCommands();
    CReadFailures failures;
    while (!m_bExit) {
        ReadPass(failures);
        Pause(m_pacing.idleMs);
    }
    m_workInfo.GpsInfoInit();
    m_bExit = false;
    m_publishedInfo.GpsInfoInit();
    // Listeners get a reinitialised info before GPSStop, so the last fix does not stay on as the
    // current one.
    emit GPSUpdated(CPGpsInfo(m_publishedInfo));
    Stop();
    emit GPSStop();
}

void CGpsAnaThread::ReadPass(CReadFailures& failures)
{
    char* at = nullptr;
    int32_t freeSize = 0;
    if (!m_buffer.GetWritePos(at, freeSize)) {
        // Full without a complete frame: keep only a sentence that may still be completed.
        const int32_t dropped = m_buffer.DropStale();
        qWarning() << "GNSS receive buffer full without a frame; dropped" << dropped << "bytes";
        return;
    }
    QElapsedTimer pass;
    pass.start();
    int got = 0;
    const bool ok = m_com.Read(at, freeSize, got);
    // A failed read is not handled, so its bytes never enter the buffer.
    const bool checkedFrame = ok && HandleRead(at, got);
    if (failures.OnRead(ok, checkedFrame))
        emit GpsNoData();
    const qint64 spent = pass.elapsed();
    // Time spent handling counts towards the pass, including pauses after a publication. With the
    // defaults, 120 ms of work leaves 380 ms here, and run then adds idleMs.
    if (spent < m_pacing.passMs)
        Pause(static_cast<int>(m_pacing.passMs - spent));
}

void CGpsAnaThread::FeedBytes(const char* bytes, int count)
{
    // Not running: an exit asked of an idle reader must not stop the frames being cut.
    m_bExit = false;
    while (count > 0) {
        char* at = nullptr;
        int32_t freeSize = 0;
        if (!m_buffer.GetWritePos(at, freeSize)) {
            // On a full buffer this frees at least one byte, so the loop always gets on.
            m_buffer.DropStale();
            continue;
        }
        const int32_t chunk = count < freeSize ? count : freeSize;
        std::memcpy(at, bytes, static_cast<size_t>(chunk));
        HandleRead(at, chunk);
        bytes += chunk;
        count -= chunk;
    }
}

bool CGpsAnaThread::HandleRead(const char* at, int32_t count)
{
    // The signal carries its own copy, since cutting frames may move the bytes in the storage.
    if (count > 0)
        emit GPSBINUpdated(QByteArray(at, count));
    m_buffer.AddDataLen(count);
    return CutFrames();
}

bool CGpsAnaThread::CutFrames()
{
    bool checked = false;
    int32_t len = 0;
    int32_t type = 0;
    // An exit leaves the rest of a read unhandled rather than waiting out its publications.
    while (!m_bExit && m_buffer.GetFrame(m_frame.szText, kNmeaFrameTextSize, len, type)) {
        m_frame.nLen = len;
        m_frame.nType = type;
        if (len >= kNmeaFrameTextSize)
            continue; // too long for any sentence we know; its text was not kept
        // Recorded before the check, so sentences with a bad checksum reach the file too.
        if (type != kFrameUnknown && type != kFrameBIN)
            WriteRecFile(m_frame.szText, len);
        if (CheckFrame(m_frame.szText, len, type)) {
            checked = true;
            OnGps(m_frame);
        }
    }
    return checked;
}

// Epochs --------------------------------------------------------------------------------------

bool CGpsAnaThread::IsDayRollover(int32_t lastKey, int32_t newKey)
{
    // Tells a new day from a late sentence: 235959 to 000001 falls by 86398 s, more than 43200,
    // and is a rollover; 120001 to 115959 falls by 2 s and is not.
    return newKey < lastKey && secondsOfDay(lastKey) - secondsOfDay(newKey) > kSecondsPerHalfDay;
}

void CGpsAnaThread::OnGps(const NMEA_FRAME& frame)
{
    CNmeaParse parse;
    int32_t key = 0;
    const bool hasKey = parse.GetTimeKey(frame.szText, frame.nLen, key);
    if (hasKey && IsDayRollover(m_workInfo.nTimeKey, key))
        m_workInfo.nTimeKey = 0; // a new UTC day starts the key again
    const bool newerTime = hasKey && key > m_workInfo.nTimeKey;
    // An epoch ends at a later time or at a second GGA. After GGA and RMC of 120000, a GGA of
    // 120001 publishes first and is parsed afterwards, so the published fix holds nothing of the
    // new second.
    const bool complete = (frame.nType == kFrameGGA && m_bGgaPending) || newerTime;
    if (complete && hasDate(m_workInfo))
        Publish();
    if (newerTime)
        m_workInfo.nTimeKey = key;
    ParseFrame(frame);
    // Any other sentence ends the run, so the next GSV starts a fresh satellite list.
    if (frame.nType != kFrameGSV)
        m_nGsvRun = 0;
}

void CGpsAnaThread::Publish()
{
    // Still set when no GSA came since the last publication; with nothing to tell used satellites
    // apart, all in view count as used.
    if (m_bGsaPending) {
        for (PLANET_INFO& planet : m_workInfo.lstPlanet)
            planet.bUsed = true;
    }
    m_publishedInfo = m_workInfo;
    // From here on only the published copy is changed; m_workInfo keeps what the receiver sent, so
    // a corrected date is not corrected again.
    if (!EpochHasFix())
        m_publishedInfo.nFixMode = 1;
    if (m_liveReceiver)
        CorrectWeekRollover(m_publishedInfo.tmUtc);
    emit GPSUpdated(CPGpsInfo(m_publishedInfo));
    if (m_pacing.captureTime && m_com.IsDiskFile())
        PaceToCapture(m_publishedInfo.nTimeKey);
    else
        Pause(m_pacing.publishMs);
    m_bGsaPending = true;
    m_bGgaPending = false;
    ClearEpochPosition();
}

void CGpsAnaThread::PaceToCapture(int32_t timeKey)
{
    const int32_t second = secondsOfDay(timeKey);
    if (!m_replayClock.isValid()) {
        m_replayClock.start();
        m_replayDueMs = 0;
        m_lastReplaySecond = second;
        return;
    }
    int32_t step = second - m_lastReplaySecond;
    if (step < 0)
        step += kSecondsPerDay; // past midnight
    if (step > kLongestReplayGapSeconds)
        step = 1;
    m_lastReplaySecond = second;
    // Due times add up on one clock, so small delays do not accumulate. Seconds 10, 11 and 13 fall
    // due at 0, 1000 and 3000 ms; reaching the last at 2400 ms waits 600 ms.
    m_replayDueMs += step * 1000;
    const qint64 ahead = m_replayDueMs - m_replayClock.elapsed();
    // Too far behind, the schedule restarts from now; a smaller lag is made up by publishing
    // without a wait.
    if (ahead < -kLongestReplayLagMs)
        m_replayDueMs = m_replayClock.elapsed();
    else if (ahead > 0)
        Pause(static_cast<int>(ahead));
}

void CGpsAnaThread::CorrectWeekRollover(std::tm& utc)
{
    const std::tm reported = utc;
    // The correction runs before the logged flag is looked at, so every date is corrected though
    // only the first is reported.
    if (!gnss::correctWeekRollover(utc, gnss::programBuildDate()) || m_rolloverLogged)
        return;
    m_rolloverLogged = true; // once per port: the receiver repeats it every second
    qWarning("receiver date %04d-%02d-%02d is before this program was built: GPS week "
             "rollover, taken as %04d-%02d-%02d",
             reported.tm_year + 1900, reported.tm_mon + 1, reported.tm_mday, utc.tm_year + 1900,
             utc.tm_mon + 1, utc.tm_mday);
}

void CGpsAnaThread::ParseFrame(const NMEA_FRAME& frame)
{
    CNmeaParse parse;
    const char* text = frame.szText;
    const int32_t len = frame.nLen;
    switch (frame.nType) {
    case kFrameGGA:
        parse.ParseGGA(text, len, m_workInfo);
        m_bGgaPending = true;
        break;
    case kFrameGSV:
        if (m_nGsvRun == 0)
            m_workInfo.lstPlanet.clear();
        ++m_nGsvRun;
        parse.ParseGSV(text, len, m_workInfo);
        // Marks are set here and after a GSA, so either sentence may come first.
        SetSatUsed(m_workInfo);
        break;
    case kFrameRRE:
        parse.ParseRRE(text, len, m_workInfo);
        break;
    case kFrameRMC:
        parse.ParseRMC(text, len, m_workInfo);
        break;
    case kFrameGSA:
        ParseActiveSatellites(frame);
        break;
    case kFrameZDA:
        parse.ParseZDA(text, len, m_workInfo);
        break;
    case kFrameGST:
        parse.ParseGST(text, len, m_workInfo);
        break;
    case kFrameBIN:
        parse.ParseBIN(text, len, m_workInfo);
        break;
    default:
        break;
    }
    // Has to follow the parsing, which fills in the quality and validity read there.
    NoteEpochPosition(frame.nType);
}

void CGpsAnaThread::NoteEpochPosition(int32_t type)
{
    if (type == kFrameGGA) {
        bool& flag = m_workInfo.nQuality > 0 ? m_bEpochGoodGga : m_bEpochVoid;
        flag = true;
    } else if (type == kFrameRMC) {
        bool& flag = m_workInfo.bRmcValid ? m_bEpochGoodRmc : m_bEpochVoid;
        flag = true;
    }
}

bool CGpsAnaThread::EpochHasFix() const
{
    // A good GGA outweighs a void RMC, but a valid RMC does not outweigh a GGA of quality 0.
    return m_bEpochGoodGga || (m_bEpochGoodRmc && !m_bEpochVoid);
}

void CGpsAnaThread::ClearEpochPosition()
{
    m_bEpochGoodGga = false;
    m_bEpochGoodRmc = false;
    m_bEpochVoid = false;
}

void CGpsAnaThread::ParseActiveSatellites(const NMEA_FRAME& frame)
{
    uint8_t earlier[sizeof m_workInfo.ucUsedSat] = {};
    // The first GSA of an epoch starts the list again; later ones add to it.
    if (m_bGsaPending) {
        m_nUsedSats = 0;
        m_bGsaPending = false;
    } else {
        std::memcpy(earlier, m_workInfo.ucUsedSat, sizeof earlier);
    }
    // Emptied so that only this sentence's numbers are paired with its system below.
    std::memset(m_workInfo.ucUsedSat, 0, sizeof m_workInfo.ucUsedSat);
    CNmeaParse parse;
    parse.ParseGSA(frame.szText, frame.nLen, m_workInfo);
    const int32_t system = parse.GetGsaSystem(frame.szText, frame.nLen);
    for (uint8_t number : m_workInfo.ucUsedSat) {
        if (number != 0)
            AddUsedSatellite(CNmeaParse::SystemOfSatellite(system, number), number);
    }
    // A receiver of several systems sends one sentence per system in an epoch: keep the numbers
    // of the earlier ones, so the satellites-in-view sentences after them find all of them.
    MergeUsedSatellites(m_workInfo.ucUsedSat, earlier);
    SetSatUsed(m_workInfo);
}

void CGpsAnaThread::AddUsedSatellite(int32_t system, int32_t number)
{
    for (int i = 0; i < m_nUsedSats; ++i) {
        // The same number in two systems makes two entries; beyond kMaxUsedSatellites further ones
        // are dropped.
        if (m_usedSats[i].system == system && m_usedSats[i].number == number)
            return;
    }
    if (m_nUsedSats < kMaxUsedSatellites)
        m_usedSats[m_nUsedSats++] = UsedSatellite{system, number};
}

void CGpsAnaThread::MergeUsedSatellites(uint8_t (&used)[32], const uint8_t (&earlier)[32])
{
    // This sentence's numbers come first, then new earlier ones: {5, 12} with {12, 7} gives {5,
    // 12, 7}, the rest zero. Numbers past 32 are left out.
    uint8_t merged[32] = {};
    size_t count = 0;
    const auto add = [&merged, &count](uint8_t number) {
        if (number == 0 || count == sizeof merged)
            return;
        for (size_t i = 0; i < count; ++i) {
            if (merged[i] == number)
                return;
        }
        merged[count++] = number;
    };
    for (uint8_t number : used)
        add(number);
    for (uint8_t number : earlier)
        add(number);
    std::memcpy(used, merged, sizeof merged);
}

void CGpsAnaThread::SetSatUsed(CPGpsInfo& info) const
{
    for (PLANET_INFO& planet : info.lstPlanet) {
        for (int i = 0; i < m_nUsedSats; ++i) {
            if (planet.nSatNum == m_usedSats[i].number && planet.nSystem == m_usedSats[i].system) {
                // Only ever sets the mark; it goes away when the list is rebuilt.
                planet.bUsed = true;
                break;
            }
        }
    }
}

// Raw record file -----------------------------------------------------------------------------

void CGpsAnaThread::SetRecordGpsConfig(bool on, const QString& path)
{
    {
        // Released before the file is opened or closed, because those methods take the same
        // non-recursive mutex.
        std::lock_guard<std::mutex> lock(m_recLock);
        m_bRecord = on;
        m_recPath = path;
    }
    if (on)
        OpenRecFile();
    else
        CloseRecFile();
}

void CGpsAnaThread::OpenRecFile()
{
    std::lock_guard<std::mutex> lock(m_recLock);
    // A file already open stays in use, so a new path takes effect only after recording has been
    // switched off and on.
    if (m_recFile.isOpen())
        return;
    const QIODevice::OpenMode mode = QIODevice::WriteOnly | QIODevice::Append;
    m_recFile.setFileName(recordFilePath(m_recPath));
    // An empty or unusable path falls back to a fixed file name; if that fails too, WriteRecFile
    // finds no open file and writes nothing.
    if (m_recPath.isEmpty() || !m_recFile.open(mode)) {
        m_recFile.setFileName(platform::nativePath(QStringLiteral("\\RecGpsData.txt")));
        if (!m_recFile.open(mode)) {
            qDebug() << "Failed to create record gps file";
            return;
        }
    }
    const QDateTime now = platform::Clock::nowUtc().toLocalTime();
    const QString header =
        QString::asprintf("\r\n//          New Record Time: %d-%d-%d, %d:%02d:%02d\r\n",
                          now.date().year(), now.date().month(), now.date().day(),
                          now.time().hour(), now.time().minute(), now.time().second());
    m_recFile.write(header.toLatin1());
    m_recFile.flush();
}

void CGpsAnaThread::WriteRecFile(const char* bytes, int count)
{
    std::lock_guard<std::mutex> lock(m_recLock);
    if (!m_bRecord || !m_recFile.isOpen())
        return;
    m_recFile.write(bytes, count);
    m_recFile.flush();
}

void CGpsAnaThread::CloseRecFile()
{
    std::lock_guard<std::mutex> lock(m_recLock);
    if (m_recFile.isOpen())
        m_recFile.close();
}
