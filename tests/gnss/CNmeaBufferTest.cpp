/*
 * Pushes hand-built receiver bytes through CNmeaBuffer and compares the frames that come out,
 * their types and the bytes left behind, then runs whole frames through the checks of
 * CGpsAnaThread. BufferHarness owns the storage and plays the reader: add() asks for a write
 * position, copies and reports the length, and cutAll() calls GetFrame until it refuses. The
 * tables of CutCase and CheckCase drive the two parameterised suites. Separate tests cover split
 * reads, oversized frames, a full buffer and the sum functions.
 */
#include "gnss/CNmeaBuffer.h"
#include "gnss/CGpsAnaThread.h"
#include "tests/gnss/NmeaText.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

namespace CNmeaBufferTest_cpp {

namespace {

using sondrix::test::binFrame;
using sondrix::test::nmea;

// The sum of this sentence is 47 hex; the check cases write 48 over it to get a frame that is
// wrong in one digit.
const QByteArray kGga = nmea("GPGGA,123519,4807.038,N,01131.000,E,1,08,0.9,545.4,M,46.9,M,,");

struct Cut
{
    // Empty when the frame was too long for the text array, although the frame was still cut and
    // has a type.
    QByteArray text;
    int32_t type;
};

// Storage with a buffer over it, fed the way the reader feeds it.
class BufferHarness
{
public:
    // A small capacity lets a test fill the buffer with few bytes, as the 64-byte cases do.
    explicit BufferHarness(int32_t capacity = CGpsAnaThread::kStorageSize)
        : m_storage(static_cast<size_t>(capacity))
    {
        // The buffer works in m_storage through this pointer, so the vector must not be resized
        // afterwards.
        m_buffer.SetBuffer(m_storage.data(), capacity);
    }

    bool add(const QByteArray& bytes)
    {
        char* at = nullptr;
        int32_t freeSize = 0;
        // Refuses instead of copying a part: a full buffer or too little room gives false with
        // nothing written.
        if (!m_buffer.GetWritePos(at, freeSize) || freeSize < bytes.size())
            return false;
        std::memcpy(at, bytes.constData(), static_cast<size_t>(bytes.size()));
        // The buffer learns of the copied bytes through this call, so it has to follow the memcpy.
        m_buffer.AddDataLen(static_cast<int32_t>(bytes.size()));
        return true;
    }

    std::vector<Cut> cutAll()
    {
        std::vector<Cut> cuts;
        char text[kNmeaFrameTextSize];
        int32_t len = 0;
        int32_t type = -1;
        // GetFrame reports the true length even when the frame did not fit, so len may exceed the
        // array. Building the text from it unchecked would read past the end of text.
        while (m_buffer.GetFrame(text, kNmeaFrameTextSize, len, type))
            cuts.push_back({len < kNmeaFrameTextSize ? QByteArray(text, len) : QByteArray(), type});
        return cuts;
    }

    CNmeaBuffer& buffer() { return m_buffer; }
    // Reads from the start of the storage, so it relies on uncut bytes being moved to the front
    // after a cut.
    QByteArray held() const { return QByteArray(m_storage.data(), m_buffer.GetUsed()); }

private:
    std::vector<char> m_storage;
    CNmeaBuffer m_buffer;
};

struct CutCase
{
    const char* name;
    QByteArray input;
    std::vector<Cut> frames;
    QByteArray left; // bytes still held afterwards
};

class FrameCuttingTest : public ::testing::TestWithParam<CutCase>
{};

TEST_P(FrameCuttingTest, CutsClassifiesAndKeepsTheRest)
{
    const CutCase& c = GetParam();
    BufferHarness harness;
    ASSERT_TRUE(harness.add(c.input));
    const std::vector<Cut> cuts = harness.cutAll();
    // Stops on a count mismatch, because the loop below indexes both vectors with the same i.
    ASSERT_EQ(cuts.size(), c.frames.size());
    for (size_t i = 0; i < cuts.size(); ++i) {
        EXPECT_EQ(cuts[i].text, c.frames[i].text) << i;
        EXPECT_EQ(cuts[i].type, c.frames[i].type) << i;
    }
    EXPECT_EQ(harness.held(), c.left);
}

const QByteArray kGsvGn = nmea("GNGSV,1,1,01,05,40,083,46");
const QByteArray kUnknown = nmea("GPHDT,274.07,T");
// The address is 32 characters long, which puts its comma at offset 33 counted from the dollar
// sign.
const QByteArray kLongAddress = nmea("GPVERYLONGADDRESSFIELD0123456789,1");
// The 52 payload bytes become a frame of 64: 8 bytes stand before the payload and 4 after it.
const QByteArray kBin52 = binFrame(QByteArray(52, '\x07'));

// The same sentence as logs copied by other tools keep it: ending in a bare LF.
QByteArray bareLf(QByteArray frame)
{
    // The line ending lies behind the checksum digits, so the shortened frame still passes its
    // check.
    frame.replace("\r\n", "\n");
    return frame;
}

const QByteArray kGgaLf = bareLf(kGga);
const QByteArray kGsvGnLf = bareLf(kGsvGn);

// A binary frame whose payload holds LF bytes.
QByteArray binWithLfInside()
{
    QByteArray payload(52, '\x0A');
    payload[5] = '\r'; // a CR not followed by LF does not end it either
    // Without this byte the CR at 5 would be followed by an LF, and that pair does end a binary
    // frame.
    payload[6] = 'x';
    return binFrame(payload);
}

// A sentence ends at LF, with or without CR, while a binary frame waits for CR LF. A new dollar
// sign before the end discards the sentence begun earlier, so "$GPRMC,123519,A,48" vanishes when a
// GGA follows it. Bytes without any dollar sign stay held. An unlisted address is still cut, as
// kFrameUnknown, and for PASHR the second field decides the type.
INSTANTIATE_TEST_SUITE_P(
    Frames, FrameCuttingTest,
    ::testing::Values(
        CutCase{"gga", kGga, {{kGga, kFrameGGA}}, {}},
        CutCase{"junk_before_dollar", "xx\r\n12" + kGga, {{kGga, kFrameGGA}}, {}},
        CutCase{"cut_short_by_newer", "$GPRMC,123519,A,48" + kGga, {{kGga, kFrameGGA}}, {}},
        CutCase{"waits_for_crlf", kGga + "$GPRMC,1235", {{kGga, kFrameGGA}}, "$GPRMC,1235"},
        CutCase{"no_dollar_stays", "garbage\r\n", {}, "garbage\r\n"},
        CutCase{"gn_talker_gsv", kGsvGn, {{kGsvGn, kFrameGSV}}, {}},
        CutCase{"unlisted_address", kUnknown, {{kUnknown, kFrameUnknown}}, {}},
        CutCase{"comma_at_32", kLongAddress, {{kLongAddress, kFrameUnknown}}, {}},
        CutCase{"pashr_snv", "$PASHR,SNV,1\r\n", {{"$PASHR,SNV,1\r\n", kFramePashrSNV}}, {}},
        CutCase{"pashr_pbn", "$PASHR,PBN,1\r\n", {{"$PASHR,PBN,1\r\n", kFramePashrPBN}}, {}},
        CutCase{"pashr_other", "$PASHR,POS,1\r\n", {{"$PASHR,POS,1\r\n", kFrameUnknown}}, {}},
        CutCase{"pashr_mca", "$PASHR,MCA,0\r\n", {{"$PASHR,MCA,0\r\n", kFramePashrMCA}}, {}},
        CutCase{"bin", kBin52, {{kBin52, kFrameBIN}}, {}},
        CutCase{"two_frames", kGga + kGsvGn, {{kGga, kFrameGGA}, {kGsvGn, kFrameGSV}}, {}},
        CutCase{"bare_lf", kGgaLf + kGsvGnLf, {{kGgaLf, kFrameGGA}, {kGsvGnLf, kFrameGSV}}, {}},
        CutCase{
            "bare_lf_then_crlf", kGgaLf + kGsvGn, {{kGgaLf, kFrameGGA}, {kGsvGn, kFrameGSV}}, {}},
        CutCase{
            "bare_lf_cut_short_by_newer", "$GPRMC,123519,A,48" + kGgaLf, {{kGgaLf, kFrameGGA}}, {}},
        CutCase{
            "waits_for_lf", kGgaLf + "$GPRMC,1235*00\r", {{kGgaLf, kFrameGGA}}, "$GPRMC,1235*00\r"},
        CutCase{"bin_with_lf_in_payload",
                binWithLfInside() + kGgaLf,
                {{binWithLfInside(), kFrameBIN}, {kGgaLf, kFrameGGA}},
                {}},
        CutCase{"sentence_cut_short_by_bin_with_lf",
                "$GPRMC,12" + binWithLfInside(),
                {{binWithLfInside(), kFrameBIN}},
                {}},
        CutCase{
            "bin_waits_for_crlf", binWithLfInside().chopped(1), {}, binWithLfInside().chopped(1)}),
    [](const ::testing::TestParamInfo<CutCase>& info) { return std::string(info.param.name); });

// Plain tests may share this name because the parameterised ones run under the prefix "Frames/".
TEST(FrameCuttingTest, SentenceCompletedByALaterReadIsCut)
{
    BufferHarness harness;
    ASSERT_TRUE(harness.add(kGga.left(20)));
    EXPECT_TRUE(harness.cutAll().empty());
    ASSERT_TRUE(harness.add(kGga.mid(20)));
    const std::vector<Cut> cuts = harness.cutAll();
    ASSERT_EQ(cuts.size(), 1u);
    EXPECT_EQ(cuts[0].text, kGga);
}

TEST(FrameCuttingTest, FrameTooLongForTheRecordIsRemovedWithoutText)
{
    BufferHarness harness;
    // 7 + 1100 + 2 bytes make 1109, more than the text array takes; the GGA behind it shows that
    // the cut ended at the right place.
    const QByteArray huge = "$GPTXT," + QByteArray(1100, 'a') + "\r\n";
    ASSERT_TRUE(harness.add(huge + kGga));
    char text[kNmeaFrameTextSize];
    // Filled with 'x' so that the terminator checked below can have come from GetFrame alone.
    std::memset(text, 'x', sizeof text);
    int32_t len = 0;
    int32_t type = 0;
    ASSERT_TRUE(harness.buffer().GetFrame(text, kNmeaFrameTextSize, len, type));
    EXPECT_EQ(len, huge.size());
    EXPECT_EQ(text[0], '\0');
    ASSERT_TRUE(harness.buffer().GetFrame(text, kNmeaFrameTextSize, len, type));
    EXPECT_EQ(QByteArray(text, len), kGga);
}

TEST(FrameCuttingTest, FullBufferWithoutFrameDropsStaleBytes)
{
    struct Case
    {
        QByteArray fill;
        QByteArray kept;
    };
    const QByteArray partial = "$GPGGA,1235";
    // Each fill is exactly 64 bytes, for example 53 + 11 in the second row. In the third row the
    // dollar sign is the first byte, so keeping the sentence would free no room.
    const Case cases[] = {
        {QByteArray(64, 'g'), {}},                // no "$" at all
        {QByteArray(53, 'g') + partial, partial}, // a sentence may still be completed
        {"$" + QByteArray(63, 'g'), {}},          // one sentence longer than the storage
    };
    for (const Case& c : cases) {
        BufferHarness harness(64);
        ASSERT_TRUE(harness.add(c.fill));
        EXPECT_TRUE(harness.cutAll().empty());
        char* at = nullptr;
        int32_t freeSize = 0;
        EXPECT_FALSE(harness.buffer().GetWritePos(at, freeSize));
        // Has to come after cutAll(), which shows that no complete frame is left to lose.
        harness.buffer().DropStale();
        EXPECT_EQ(harness.held(), c.kept);
        EXPECT_TRUE(harness.buffer().GetWritePos(at, freeSize));
    }
}

TEST(FrameCuttingTest, FindStrFindsTheFirstOccurrenceWithinTheRun)
{
    // The first "$GP" takes offsets 2 to 4, so a run of 4 bytes holds just "$G" and gives null.
    const char bytes[] = "ab$GPab$GP";
    EXPECT_EQ(CNmeaBuffer::FindStr(bytes, "$GP", 10), bytes + 2);
    EXPECT_EQ(CNmeaBuffer::FindStr(bytes, "$GP", 4), nullptr);
    EXPECT_EQ(CNmeaBuffer::FindStr(bytes, "zz", 10), nullptr);
}

struct CheckCase
{
    const char* name;
    QByteArray frame;
    bool passes;
};

class FrameCheckTest : public ::testing::TestWithParam<CheckCase>
{};

TEST_P(FrameCheckTest, AppliesTheCheckOfTheFrameType)
{
    const CheckCase& c = GetParam();
    int32_t type = 0;
    // The type found here selects the check, so a case tests both functions together.
    CNmeaBuffer::GetFrameType(c.frame.constData(), static_cast<int32_t>(c.frame.size()), type);
    EXPECT_EQ(
        CGpsAnaThread::CheckFrame(c.frame.constData(), static_cast<int32_t>(c.frame.size()), type),
        c.passes);
}

QByteArray withChecksum(QByteArray frame, const char* digits)
{
    // The frame must contain a '*'; without one, lastIndexOf gives -1 and the first two bytes
    // would be replaced.
    const qsizetype star = frame.lastIndexOf('*');
    frame.replace(star + 1, 2, digits);
    return frame;
}

QByteArray binWithCrLfInside()
{
    QByteArray payload(52, '\x01');
    payload[10] = '\r';
    payload[11] = '\n';
    return binFrame(payload);
}

// The digits have to be upper case: the GSA sum is 3D, and "3d" is refused. PASHR passes whatever
// its digits say, as the sum of "PASHR,SNV,1" is 22 hex and "00" is accepted. An unknown address
// with a good sum passes too.
INSTANTIATE_TEST_SUITE_P(
    Checks, FrameCheckTest,
    ::testing::Values(
        CheckCase{"good_gga", kGga, true},
        CheckCase{"wrong_digit", withChecksum(kGga, "48"), false},
        CheckCase{"upper_case_digits", nmea("GPGSA,A,3,09,,,,,,,,,,,,2.5,1.3,2.1"), true},
        CheckCase{"lower_case_digits",
                  withChecksum(nmea("GPGSA,A,3,09,,,,,,,,,,,,2.5,1.3,2.1"), "3d"), false},
        CheckCase{"no_star", "$GPGGA,123519,4807.038,N\r\n", false},
        CheckCase{"one_digit_after_star", "$GPGGA,1*4\r\n", false},
        CheckCase{"unknown_with_good_sum", kUnknown, true},
        CheckCase{"pashr_unchecked", "$PASHR,SNV,1*00\r\n", true},
        CheckCase{"bin_good", kBin52, true}, CheckCase{"bare_lf_good", kGgaLf, true},
        CheckCase{"bare_lf_wrong_digit", withChecksum(kGgaLf, "48"), false},
        CheckCase{"bin_with_lf_in_payload", binWithLfInside(), true},
        CheckCase{"bin_bad_sum", binFrame(QByteArray(52, '\x07'), 1), false},
        CheckCase{"bin_too_short", "$BIN\x01\x00\r\n", false}),
    [](const ::testing::TestParamInfo<CheckCase>& info) { return std::string(info.param.name); });

TEST(FrameCheckTest, BinaryFrameWithCrLfInItsPayloadIsCutThereAndFails)
{
    BufferHarness harness;
    ASSERT_TRUE(harness.add(binWithCrLfInside()));
    const std::vector<Cut> cuts = harness.cutAll();
    ASSERT_FALSE(cuts.empty());
    EXPECT_EQ(cuts[0].type, kFrameBIN);
    // The CR LF sits at payload offsets 10 and 11, so the cut comes after 8 header bytes and 12
    // payload bytes.
    EXPECT_EQ(cuts[0].text.size(), 8 + 12);
    EXPECT_FALSE(CGpsAnaThread::CheckSumOfBin(cuts[0].text.constData(),
                                              static_cast<int32_t>(cuts[0].text.size())));
    EXPECT_EQ(kBin52.size(), 64);
}

TEST(FrameCheckTest, XorSumAndByteSum)
{
    EXPECT_EQ(CGpsAnaThread::GetXorSum("abc", 0), 0);
    EXPECT_EQ(CGpsAnaThread::GetXorSum("ab", 2), 'a' ^ 'b');
    // Bytes count as unsigned: 255 + 255 + 2 is 0x200, while signed ones would give -1 - 1 + 2 =
    // 0.
    const char bytes[] = {'\xFF', '\xFF', '\x02'};
    EXPECT_EQ(CGpsAnaThread::CheckSum(bytes, 3), 0x200);
}

} // namespace

} // namespace CNmeaBufferTest_cpp
