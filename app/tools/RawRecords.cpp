/*
 * Builds the records that are written between the board's messages and splits a finished file back
 * into both. The builders fill in a zeroed record whose header carries the type and total length.
 * parse() walks the bytes from the front: at the sync bytes it calls readRecord(), elsewhere
 * messageSize(), and it moves on by the size found. The framing is carried along the walk, and a
 * configuration record with a known board name changes it for the messages that follow.
 */
#include "app/tools/RawRecords.h"

#include "platform/Text.h"

#include <QtEndian>

#include <cstring>

namespace RawRecords {

namespace {

constexpr char kSync[] = "\xAC\xE4\x9A\x54";
constexpr char kConfigTitle[] = "gnss config";
constexpr int kTextField = 50;
constexpr int kBoardNameOffset = 60;
constexpr int kLengthByte = 162;
constexpr int kConstantByte = 163;
constexpr int kLabelEnd = 40;

// Indexed by board type. boardName() and boardTypeOfName() both write the range 0 to 4 out, so
// they must change together with this table.
const char* const kBoardNames[] = {"Hemis CRESCENT", "Hemis Eclipse", "NovAtel-OEMSTAR",
                                   "NovAtel-OEM615", "UBLOX-5T"};

// Header (10 bytes): sync AC E4 9A 54, type (uint16 at 4), total length (uint32 at 6).
QByteArray zeroedRecord(uint16_t type, int size)
{
    // Starting from zeros lets the builders skip the gaps and the padding. For a point start, type
    // 3100 is stored as 1C 0C at 4 and length 42 as 2A 00 00 00 at 6.
    QByteArray record(size, '\0');
    std::memcpy(record.data(), kSync, 4);
    qToLittleEndian<uint16_t>(type, record.data() + 4);
    qToLittleEndian<uint32_t>(uint32_t(size), record.data() + 6);
    return record;
}

QByteArray fieldText(const char* field, qsizetype width)
{
    // Stops at the first zero or at the width, so a label that fills all 17 bytes without a
    // terminator is read without running into the next field.
    return QByteArray(field, qsizetype(strnlen(field, size_t(width))));
}

uint16_t u16(const QByteArray& bytes, qsizetype at)
{
    return qFromLittleEndian<uint16_t>(bytes.constData() + at);
}

// One record of ours at the offset; false with the reason when it is not whole and sound.
bool readRecord(const QByteArray& bytes, qsizetype at, Item& item, QString& error)
{
    const qsizetype left = bytes.size() - at;
    if (left < kHeaderSize) {
        error = QStringLiteral("record header cut short");
        return false;
    }
    const uint16_t type = u16(bytes, at + 4);
    // Held in 64 bits so that a stored length above the signed 32-bit range stays positive and
    // fails the checks below.
    const qint64 size = qFromLittleEndian<uint32_t>(bytes.constData() + at + 6);
    item.offset = at;
    item.size = size;
    if (type == kPointStop) {
        item.kind = Item::PointStop;
        // The header is already known to be there, so an exact length of 10 is all that needs
        // checking.
        if (size != kHeaderSize) {
            error = QStringLiteral("point-stop record of length %1").arg(size);
            return false;
        }
        return true;
    }
    if (type == kPointStart) {
        item.kind = Item::PointStart;
        if (size != kPointStartSize || left < size || uint8_t(bytes[at + kLabelEnd]) != 0xF1 ||
            uint8_t(bytes[at + kLabelEnd + 1]) != 0xD8) {
            error = QStringLiteral("bad point-start record");
            return false;
        }
        item.label = fieldText(bytes.constData() + at + kHeaderSize, kLabelBytes);
        return true;
    }
    if (type == kConfig) {
        item.kind = Item::Config;
        // Tested before the text length at 162 and the constant at 163 are read, as both lie
        // inside the fixed part.
        if (left < kConfigFixedSize) {
            error = QStringLiteral("configuration record cut short");
            return false;
        }
        const int n = uint8_t(bytes[at + kLengthByte]);
        // The stored total must agree with the text length: n = 5 needs a size of 169. Only then
        // may the n bytes after the fixed part be read.
        if (n > kMaxDeviceText || size != kConfigFixedSize + n || left < size ||
            fieldText(bytes.constData() + at + kHeaderSize, kTextField) != kConfigTitle) {
            error = QStringLiteral("bad configuration record");
            return false;
        }
        item.boardName = fieldText(bytes.constData() + at + kBoardNameOffset, kTextField);
        // Uses the constant stored in the record, not kScrambleConstant, so a record written with
        // another constant still gives its text back.
        item.deviceText =
            scramble(bytes.mid(at + kConfigFixedSize, n), uint8_t(bytes[at + kConstantByte]));
        return true;
    }
    error = QStringLiteral("unknown record type %1").arg(type);
    return false;
}

// Both sums wrap at 8 bits, and b adds up the successive values of a. The bytes 01 02 give a = 3
// and b = 4, returned as 0x0403, which matches A then B read as a little-endian number.
uint16_t ubloxChecksum(const char* bytes, qsizetype size)
{
    uint8_t a = 0;
    uint8_t b = 0;
    for (qsizetype i = 0; i < size; ++i) {
        a = uint8_t(a + uint8_t(bytes[i]));
        b = uint8_t(b + a);
    }
    return uint16_t(a | b << 8);
}

// The size of a whole board message at the offset, or 0 when there is none.
qsizetype messageSize(const QByteArray& bytes, qsizetype at, RawStreamCutter::Framing framing)
{
    const qsizetype left = bytes.size() - at;
    const char* data = bytes.constData() + at;
    switch (framing) {
    case RawStreamCutter::Framing::Ublox: {
        if (left < 8 || std::memcmp(data, "\xB5\x62", 2) != 0)
            return 0;
        const qsizetype size = 8 + qsizetype(u16(bytes, at + 4));
        // The size is compared with what is left first, so the checksum loop stays inside the
        // data. It covers size - 4 bytes, leaving out the two sync bytes and the two checksum
        // bytes.
        if (size > left || ubloxChecksum(data + 2, size - 4) != u16(bytes, at + size - 2))
            return 0;
        return size;
    }
    case RawStreamCutter::Framing::NovAtel: {
        if (left < 32 || std::memcmp(data, "\xAA\x44\x12", 3) != 0 || uint8_t(data[3]) != 28)
            return 0;
        const qsizetype size = 32 + qsizetype(u16(bytes, at + 8));
        return size <= left ? size : 0;
    }
    case RawStreamCutter::Framing::Hemisphere: {
        if (left < 12 || std::memcmp(data, "$BIN", 4) != 0)
            return 0;
        // Eight bytes come before the data and four after it, the last two being CR LF. A length
        // of 96 gives 108 bytes, with CR at 106 and LF at 107.
        const qsizetype size = 12 + qsizetype(u16(bytes, at + 6));
        if (size > left || data[size - 2] != '\r' || data[size - 1] != '\n')
            return 0;
        return size;
    }
    case RawStreamCutter::Framing::None:
        break;
    }
    return 0;
}

} // namespace

QByteArray scramble(const QByteArray& text, uint8_t constant)
{
    QByteArray out = text;
    // The key is cut to 8 bits: with the constant 0x5D it is 0x5D for byte 0, 0x82 for byte 1 and
    // 0x16 for byte 5, where 278 wraps to 22.
    for (qsizetype i = 0; i < out.size(); ++i)
        out[i] = char(uint8_t(out[i]) ^ uint8_t(constant + 37 * i));
    return out;
}

// Configuration (164 + n bytes): header; "gnss config" (50 bytes at 10); board name (50 at 60);
// zero (2 at 110, 50 at 112); n (1 at 162); scrambling constant (1 at 163); scrambled device
// text (n at 164).
QByteArray configRecord(const QByteArray& deviceText, const QByteArray& boardName)
{
    // Cut to 32 bytes and then at the first zero, so the length fits its single byte. An empty
    // text gives n = 0 and a record of just 164 bytes.
    QByteArray text = deviceText.left(kMaxDeviceText);
    const qsizetype zero = text.indexOf('\0');
    if (zero >= 0)
        text.truncate(zero);
    QByteArray record = zeroedRecord(kConfig, kConfigFixedSize + int(text.size()));
    std::memcpy(record.data() + kHeaderSize, kConfigTitle, sizeof kConfigTitle - 1);
    std::memcpy(record.data() + kBoardNameOffset, boardName.constData(),
                size_t(qMin<qsizetype>(boardName.size(), kTextField)));
    record[kLengthByte] = char(text.size());
    record[kConstantByte] = char(kScrambleConstant);
    const QByteArray stored = scramble(text);
    std::memcpy(record.data() + kConfigFixedSize, stored.constData(), size_t(stored.size()));
    return record;
}

// Point start (42 bytes): header; label (17 bytes at 10, zero-padded, no terminator when full);
// zero (13 at 27); F1 D8 at 40.
QByteArray pointStartRecord(const QByteArray& label)
{
    // A longer label is cut here by bytes. Labels from pointLabel() already fit, so this cut does
    // not split their characters.
    QByteArray record = zeroedRecord(kPointStart, kPointStartSize);
    std::memcpy(record.data() + kHeaderSize, label.constData(),
                size_t(qMin<qsizetype>(label.size(), kLabelBytes)));
    record[kLabelEnd] = char(0xF1);
    record[kLabelEnd + 1] = char(0xD8);
    return record;
}

// Point stop: the header alone.
QByteArray pointStopRecord()
{
    return zeroedRecord(kPointStop, kHeaderSize);
}

QByteArray pointLabel(const QString& label)
{
    QByteArray out;
    for (qsizetype i = 0; i < label.size();) {
        // A surrogate pair is converted as one character; a high surrogate at the very end of the
        // label is taken alone.
        const qsizetype width = label.at(i).isHighSurrogate() && i + 1 < label.size() ? 2 : 1;
        const QByteArray character = platform::toGb(label.mid(i, width));
        // Ends at the first character that does not fit, even if a shorter one follows. With 16
        // bytes written, a two-byte character ends the label at 16.
        if (out.size() + character.size() > kLabelBytes)
            break;
        out += character;
        i += width;
    }
    return out;
}

QByteArray boardName(int boardType)
{
    if (boardType < 0 || boardType > 4)
        return QByteArray();
    return QByteArray(kBoardNames[boardType]);
}

int boardTypeOfName(const QByteArray& name)
{
    for (int type = 0; type <= 4; ++type) {
        if (name == kBoardNames[type])
            return type;
    }
    return -1;
}

Parse parse(const QByteArray& bytes, RawStreamCutter::Framing framing)
{
    Parse result;
    qsizetype at = 0;
    // Each accepted item has a size above zero, so the walk moves forward on every pass. Empty
    // input gives ok with no items.
    while (at < bytes.size()) {
        Item item;
        if (bytes.size() - at >= 4 && std::memcmp(bytes.constData() + at, kSync, 4) == 0) {
            if (!readRecord(bytes, at, item, result.error))
                return result;
            if (item.kind == Item::Config) {
                const int type = boardTypeOfName(item.boardName);
                // An unknown board name leaves the framing as it was.
                if (type >= 0)
                    framing = RawStreamCutter::framingOfBoard(type);
            }
        } else {
            item.offset = at;
            item.size = messageSize(bytes, at, framing);
            if (item.size == 0) {
                result.error = QStringLiteral("no record or message at offset %1").arg(at);
                return result;
            }
        }
        at += item.size;
        result.items.append(item);
    }
    result.ok = true;
    return result;
}

} // namespace RawRecords
