// Throughput of the raw recorder's stream cutter over a u-blox stream of RXM-RAW, RXM-EPH and
// NAV-SOL messages among NMEA sentences, fed in random pieces of 1 to 8192 bytes, beside
// gpsdecode on the same bytes in the same run. In process at 25, 50 and 100 MB (linear time),
// and as whole processes on the 100 MB file: raw_cut and "gpsdecode -m".

#include "app/tools/RawStreamCutter.h"

#include <QFile>
#include <QProcess>
#include <QRandomGenerator>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QtEndian>

#include <benchmark/benchmark.h>

namespace {

// Builds one synthetic receiver stream in memory and times cutting it into messages, first through
// the cutter class directly and then through external programs. Single frames and sentences are
// assembled into one-second blocks, and the blocks are repeated until the stream is full.
// Function-local statics build the stream and its copy on disk on first use, and the benchmarks
// request them before their timed loops. Fixed random seeds keep both the content and the piece
// sizes the same from run to run.
constexpr qsizetype kMegabyte = 1024 * 1024;

// The length goes low byte first, so the payload must stay under 65536 bytes: the 296-byte RXM-RAW
// payload is 0x0128 and is written as 28 01.
QByteArray ubx(uint8_t messageClass, uint8_t id, const QByteArray& payload)
{
    QByteArray frame("\xB5\x62", 2);
    frame.append(char(messageClass)).append(char(id));
    frame.append(char(payload.size() & 0xFF)).append(char(payload.size() >> 8));
    frame.append(payload);
    uint8_t a = 0;
    uint8_t b = 0;
    // Starts at 2 because the checksum covers class, id, length and payload but not the two start
    // bytes. b sums the successive values of a, both modulo 256, which makes the result depend on
    // byte order.
    for (qsizetype i = 2; i < frame.size(); ++i) {
        a = uint8_t(a + uint8_t(frame[i]));
        b = uint8_t(b + a);
    }
    return frame.append(char(a)).append(char(b));
}

QByteArray sentence(const QByteArray& body)
{
    uint8_t sum = 0;
    for (const char c : body)
        sum ^= uint8_t(c);
    // The hex form drops a leading zero, so a sum of 5 is padded to "05" to keep the two-digit
    // field.
    return "$" + body + "*" + QByteArray::number(sum, 16).toUpper().rightJustified(2, '0') + "\r\n";
}

// One second of a receiver: RXM-RAW of 12 satellites, NAV-SOL and an RXM-EPH between GGA, GSA,
// GSV and RMC sentences.
QByteArray epoch(uint32_t second, QRandomGenerator& random)
{
    QByteArray raw(8 + 12 * 24, '\0');
    qToLittleEndian<uint32_t>(second * 1000, raw.data());
    qToLittleEndian<uint16_t>(2400, raw.data() + 4);
    raw[6] = 12;
    // Counts 32-bit words, not bytes: 12 * 24 / 4 = 72 words fill the 288 bytes after the 8-byte
    // header.
    random.fillRange(reinterpret_cast<quint32*>(raw.data() + 8), 12 * 24 / 4);
    QByteArray eph(104, '\0');
    random.fillRange(reinterpret_cast<quint32*>(eph.data()), 104 / 4);
    // Stays between 100000 and 149999, so the field has six digits however long the stream grows.
    const QByteArray time = QByteArray::number(100000 + second % 50000);
    return sentence("GPGGA," + time + ".00,3030.0000,N,11418.0000,E,1,08,0.9,25.0,M,-10.0,M,,") +
           ubx(0x02, 0x10, raw) + sentence("GPGSA,A,3,04,05,09,12,,,,,,,,,2.5,1.3,2.1") +
           ubx(0x01, 0x06, QByteArray(52, '\x01')) +
           sentence("GPGSV,3,1,12,01,40,083,46,02,17,308,41,12,07,344,39,14,22,228,45") +
           ubx(0x02, 0x31, eph) +
           sentence("GPRMC," + time + ".00,A,3030.0000,N,11418.0000,E,0.0,0.0,010526,,,A");
}

const QByteArray& stream(qsizetype megabytes)
{
    static QByteArray full = [] {
        QRandomGenerator random(7);
        QByteArray bytes;
        bytes.reserve(100 * kMegabyte + 4096);
        // Stops after the first block that reaches 100 MB, so the full stream runs slightly over;
        // the extra 4096 bytes reserved hold that last block.
        for (uint32_t second = 0; bytes.size() < 100 * kMegabyte; ++second)
            bytes += epoch(second, random);
        return bytes;
    }();
    // The shorter parts are cut at a byte count, so their last message may be incomplete.
    static QByteArray parts[3] = {full.left(25 * kMegabyte), full.left(50 * kMegabyte), full};
    return megabytes <= 25 ? parts[0] : megabytes <= 50 ? parts[1] : parts[2];
}

void BM_CutterInProcess(benchmark::State& state)
{
    const QByteArray& bytes = stream(state.range(0));
    qsizetype peak = 0;
    long long messages = 0;
    for (auto _ : state) {
        // A new cutter and a reseeded generator give each iteration the same pieces and no
        // leftover bytes.
        RawStreamCutter cutter(RawStreamCutter::Framing::Ublox);
        QRandomGenerator random(1);
        for (qsizetype at = 0; at < bytes.size();) {
            const qsizetype n = qMin<qsizetype>(1 + random.bounded(8192), bytes.size() - at);
            cutter.feed(bytes.constData() + at, n, [&](const char*, qsizetype) {
                ++messages;
                return true;
            });
            at += n;
        }
        peak = qMax(peak, cutter.peakBuffered());
    }
    state.SetBytesProcessed(state.iterations() * bytes.size());
    // The count adds up over all iterations, so it is divided back to messages per pass.
    state.counters["messages"] = double(messages) / double(state.iterations());
    state.counters["peak_buffer"] = double(peak);
}
BENCHMARK(BM_CutterInProcess)->Arg(25)->Arg(50)->Arg(100)->Unit(benchmark::kMillisecond);

const QString& streamFile()
{
    // Declared before path, whose initializer writes into this directory; it must outlive every
    // process that reads the file.
    static QTemporaryDir dir;
    static const QString path = [] {
        const QString file = dir.filePath(QStringLiteral("stream.ubx"));
        QFile out(file);
        if (!out.open(QIODevice::WriteOnly) || out.write(stream(100)) != stream(100).size())
            return QString();
        return file;
    }();
    return path;
}

void runProcess(benchmark::State& state, const QString& tool, const QStringList& arguments,
                bool fromStandardInput)
{
    if (tool.isEmpty()) {
        state.SkipWithError("tool not found (gpsdecode: Debian package gpsd-clients)");
        return;
    }
    const QString input = streamFile();
    for (auto _ : state) {
        QProcess process;
        if (fromStandardInput)
            process.setStandardInputFile(input);
        process.setStandardOutputFile(QProcess::nullDevice());
        process.setStandardErrorFile(QProcess::nullDevice());
        process.start(tool, fromStandardInput ? arguments : arguments + QStringList{input});
        // Waits up to ten minutes; a tool that fails to start also ends here.
        if (!process.waitForFinished(600000) || process.exitCode() != 0) {
            state.SkipWithError("process failed");
            return;
        }
    }
    state.SetBytesProcessed(state.iterations() * stream(100).size());
}

void BM_Process_RawCut(benchmark::State& state)
{
    runProcess(state, QStringLiteral(RAW_CUT_PATH), {}, false);
}
// Wall-clock time is used because the work happens in a child process, outside this process's own
// CPU time.
BENCHMARK(BM_Process_RawCut)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_Process_GpsdecodeMinimal(benchmark::State& state)
{
    // An executable that is not found gives an empty path, which runProcess reports as a skip.
    runProcess(state, QStandardPaths::findExecutable(QStringLiteral("gpsdecode")),
               {QStringLiteral("-m")}, true);
}
BENCHMARK(BM_Process_GpsdecodeMinimal)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace
