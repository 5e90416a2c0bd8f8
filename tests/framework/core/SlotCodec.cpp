/*
 * Turns a slot's fields into big-endian bytes and back, and moves such bytes in and out of the
 * "@Variant(...)" text of an INI file. The put functions append to a growing array. A Reader walks
 * the bytes by moving the caller's offset and remembers a failure, so a decoder reads its fields
 * in a row and asks ok() once at the end. The bytes carry no field tags, so encodeSlot and
 * decodeSlot must name the same fields in the same order. For text, iniVariantText escapes the
 * bytes, iniRawValue finds the stored line, and iniVariantBytes undoes the escaping.
 */
#include "tests/framework/core/SlotCodec.h"

#include <QList>
#include <QtEndian>

#include <cstring>

namespace sondrix::test {
namespace {

void putU32(QByteArray& out, uint32_t value)
{
    char bytes[4];
    qToBigEndian(value, bytes);
    out.append(bytes, 4);
}

// The bits are copied into an integer first, because the byte swap works on integers and memcpy
// avoids reading a double through a pointer of another type.
void putDouble(QByteArray& out, double value)
{
    uint64_t bits = 0;
    std::memcpy(&bits, &value, 8);
    char bytes[8];
    qToBigEndian(bits, bytes);
    out.append(bytes, 8);
}

// The length counts the closing zero, so "abc" becomes 00 00 00 04 61 62 63 00 and an empty text
// still takes five bytes.
void putCString(QByteArray& out, const QByteArray& text)
{
    putU32(out, uint32_t(text.size() + 1));
    out.append(text);
    out.append('\0');
}

// Holds references, so the bytes and the offset must outlive it. After a failed read the later
// ones return zero, false or an empty array and leave the offset where it stands.
class Reader
{
public:
    Reader(const QByteArray& bytes, qsizetype& offset) : m_bytes(bytes), m_offset(offset) {}

    bool ok() const { return m_ok; }

    uint32_t u32()
    {
        if (!take(4))
            return 0;
        // take() has already moved the offset past the value, hence the step back.
        return qFromBigEndian<uint32_t>(m_bytes.constData() + m_offset - 4);
    }
    int32_t i32() { return int32_t(u32()); }
    double f64()
    {
        if (!take(8))
            return 0.0;
        const uint64_t bits = qFromBigEndian<uint64_t>(m_bytes.constData() + m_offset - 8);
        double value = 0.0;
        std::memcpy(&value, &bits, 8);
        return value;
    }
    bool boolean()
    {
        if (!take(1))
            return false;
        return m_bytes.at(m_offset - 1) != 0;
    }
    QByteArray cString()
    {
        const uint32_t length = u32();
        // A zero length gives an empty array without counting as a failure. It is also what u32()
        // returns once reading has failed, and then ok() is already false.
        if (length == 0 || !take(length))
            return QByteArray();
        if (m_bytes.at(m_offset - 1) != '\0') {
            m_ok = false;
            return QByteArray();
        }
        return m_bytes.mid(m_offset - length, length - 1);
    }

private:
    bool take(qsizetype count)
    {
        // Comparing with the bytes that remain, instead of adding count to the offset, keeps a
        // huge length read from the data from overflowing the sum.
        if (!m_ok || count > m_bytes.size() - m_offset) {
            m_ok = false;
            return false;
        }
        m_offset += count;
        return true;
    }

    const QByteArray& m_bytes;
    qsizetype& m_offset;
    bool m_ok = true;
};

} // namespace

QByteArray encodeSlot(const SlotFields& slot)
{
    QByteArray out;
    putCString(out, slot.name);
    putU32(out, uint32_t(slot.coordType));
    putU32(out, uint32_t(slot.poiFormat));
    putU32(out, uint32_t(slot.baseNorth));
    putDouble(out, slot.magAngle);
    putCString(out, slot.ellipseName);
    putU32(out, uint32_t(slot.ellipseType));
    putDouble(out, slot.longAxis);
    putDouble(out, slot.rate);
    putU32(out, uint32_t(slot.projType));
    // The arrays have fixed sizes, so no count goes before their values.
    for (double value : slot.proj)
        putDouble(out, value);
    putCString(out, slot.projName);
    for (double value : slot.bursa)
        putDouble(out, value);
    for (double value : slot.four)
        putDouble(out, value);
    for (double value : slot.height)
        putDouble(out, value);
    out.append(char(slot.fourEnable));
    out.append(char(slot.bursaEnable));
    out.append(char(slot.heightEnable));
    putU32(out, uint32_t(slot.elevationType));
    putDouble(out, slot.txHeight);
    return out;
}

bool decodeSlot(const QByteArray& payload, qsizetype& offset, SlotFields& slot)
{
    // Fields are assigned even after a failure: when this returns false, slot has been partly
    // overwritten, with zeros and empty names from the failing field on.
    Reader in(payload, offset);
    slot.name = in.cString();
    slot.coordType = in.i32();
    slot.poiFormat = in.i32();
    slot.baseNorth = in.i32();
    slot.magAngle = in.f64();
    slot.ellipseName = in.cString();
    slot.ellipseType = in.i32();
    slot.longAxis = in.f64();
    slot.rate = in.f64();
    slot.projType = in.i32();
    for (double& value : slot.proj)
        value = in.f64();
    slot.projName = in.cString();
    for (double& value : slot.bursa)
        value = in.f64();
    for (double& value : slot.four)
        value = in.f64();
    for (double& value : slot.height)
        value = in.f64();
    slot.fourEnable = in.boolean();
    slot.bursaEnable = in.boolean();
    slot.heightEnable = in.boolean();
    slot.elevationType = in.i32();
    slot.txHeight = in.f64();
    return in.ok();
}

QByteArray userTypeHeader(const QByteArray& typeName)
{
    QByteArray out;
    putU32(out, 127);
    putCString(out, typeName);
    return out;
}

bool decodeUserTypeHeader(const QByteArray& bytes, qsizetype& offset, QByteArray& typeName)
{
    Reader in(bytes, offset);
    // The name is read before the type is judged, so offset and typeName change even when the
    // result is false.
    const uint32_t type = in.u32();
    typeName = in.cString();
    return in.ok() && type == 127;
}

QByteArray iniVariantText(const QByteArray& variantBytes)
{
    QByteArray text = "@Variant(";
    // Hex digits are not padded, so zero is written as \x0. That is unambiguous because a
    // backslash or the closing bracket follows each byte. The uchar cast keeps 0xff from turning
    // into a negative number.
    for (char byte : variantBytes)
        text += "\\x" + QByteArray::number(uchar(byte), 16);
    return text + ")";
}

QByteArray iniRawValue(const QByteArray& iniFile, const QByteArray& section, const QByteArray& key)
{
    bool inSection = false;
    for (const QByteArray& line : iniFile.split('\n')) {
        // The header must match as a whole line, and the first matching key wins. A missing key
        // and an empty value both give an empty result.
        if (line.startsWith('['))
            inSection = line == "[" + section + "]";
        else if (inSection && line.startsWith(key + "="))
            return line.mid(key.size() + 1);
    }
    return QByteArray();
}

QByteArray iniVariantBytes(const QByteArray& rawValue)
{
    QByteArray text = rawValue;
    if (text.startsWith('"') && text.endsWith('"'))
        text = text.mid(1, text.size() - 2);
    if (!text.startsWith("@Variant(") || !text.endsWith(')'))
        return QByteArray();
    // "@Variant(" is 9 characters long; the 10 also counts the closing bracket.
    text = text.mid(9, text.size() - 10);
    // Pairs of an escape letter and the byte it stands for, so letters sit at even places: 't' is
    // at 10 and the tab at 11. A hit at an odd place is a raw control character, which stands for
    // itself.
    static const QByteArray simple = "a\ab\bf\fn\nr\rt\tv\v\"\"\\\\''";
    QByteArray out;
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (text[i] != '\\' || i + 1 >= text.size()) {
            out += text[i];
            continue;
        }
        const char c = text[++i];
        const qsizetype at = simple.indexOf(c);
        if (at >= 0 && at % 2 == 0) {
            out += simple[at + 1];
        } else if (c == 'x' || (c >= '0' && c <= '7')) {
            // \x takes every hex digit that follows, \0 to \7 every octal digit.
            const int base = c == 'x' ? 16 : 8;
            int value = c == 'x' ? 0 : c - '0';
            // In \x87@2 the digits give 8, then 8 * 16 + 7 = 0x87, and the '@' ends the run.
            while (i + 1 < text.size()) {
                bool isDigit = false;
                const int digit = QByteArray(1, text[i + 1]).toInt(&isDigit, base);
                if (!isDigit)
                    break;
                value = value * base + digit;
                ++i;
            }
            out += char(value);
        } else {
            out += c;
        }
    }
    return out;
}

} // namespace sondrix::test
