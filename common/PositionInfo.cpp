/*
 * Converts a position between its in-memory object and the packed little-endian record.
 * RecordWriter and RecordReader each advance an offset by the size of every field, so the order of
 * the put and get calls is itself the layout, and the two lists must stay in step. The QByteArray
 * overloads take care of the size and then hand over to the pointer overloads, which trust the
 * caller for it.
 */
#include "common/PositionInfo.h"

#include "platform/JeMalloc.h"
#include "tracks/TckPt.h"

#include <QtEndian>

#include <new>

namespace {

constexpr int kPackedSize = 109;
// Twelve doubles, two 4-byte fields (time, geoid separation), the satellite count with its
// two spare bytes, and the one-byte flag.
static_assert(12 * sizeof(double) + sizeof(uint32_t) + sizeof(float) + 2 * sizeof(uint16_t) +
                      sizeof(uint8_t) ==
                  kPackedSize,
              "the packed position record is 109 bytes");

// Walks a packed record with a running offset; each field is copied byte for byte.
class RecordWriter
{
public:
    // The buffer is borrowed and put does not check its end; the caller provides the full record
    // size.
    explicit RecordWriter(char* buffer) : m_buffer(buffer) {}
    template <class T>
    void put(T value)
    {
        qToLittleEndian<T>(value, m_buffer + m_offset);
        m_offset += sizeof(T);
    }
    int offset() const { return m_offset; }

private:
    char* m_buffer;
    int m_offset = 0;
};

// Counterpart of RecordWriter, equally without an end check.
class RecordReader
{
public:
    explicit RecordReader(const char* buffer) : m_buffer(buffer) {}
    template <class T>
    void get(T& value)
    {
        // Going through qFromLittleEndian allows the odd offsets from byte 85 on, where a direct
        // double access could be misaligned.
        value = qFromLittleEndian<T>(m_buffer + m_offset);
        m_offset += sizeof(T);
    }
    void skip(int bytes) { m_offset += bytes; }
    int offset() const { return m_offset; }

private:
    const char* m_buffer;
    int m_offset = 0;
};

} // namespace

const int PositionInfo::dataSize = kPackedSize;

PositionInfo::PositionInfo()
    : dLon(0.0), dLat(0.0), dHeight(0.0), uUtcTime(0), dPdop(0.0), dDop2(0.0), dSpeed(0.0),
      usSatNum(0), dHdop(0.0), dReserved1(0.0), dReserved2(0.0), fGeoidSep(0.0f), ucReserved(0),
      dReserved3(0.0), dReserved4(0.0), dReserved5(0.0)
{}

PositionInfo::PositionInfo(const PositionInfo& other) : PositionInfo()
{
    *this = other;
}

// Fields are copied by name, and the copy constructor relies on this too; a field missing from the
// list would not be copied.
PositionInfo& PositionInfo::operator=(const PositionInfo& other)
{
    if (this == &other)
        return *this;
    dLon = other.dLon;
    dLat = other.dLat;
    dHeight = other.dHeight;
    uUtcTime = other.uUtcTime;
    dPdop = other.dPdop;
    dDop2 = other.dDop2;
    dSpeed = other.dSpeed;
    usSatNum = other.usSatNum;
    dHdop = other.dHdop;
    dReserved1 = other.dReserved1;
    dReserved2 = other.dReserved2;
    fGeoidSep = other.fGeoidSep;
    ucReserved = other.ucReserved;
    dReserved3 = other.dReserved3;
    dReserved4 = other.dReserved4;
    dReserved5 = other.dReserved5;
    return *this;
}

PositionInfo* PositionInfo::AllocPosInfo()
{
    void* block = platform::jeMalloc(sizeof(PositionInfo));
    // Checked before the placement new, which must not construct on a null address.
    if (!block)
        return nullptr;
    // The record is trivially destructible, so jeFree alone releases it; constructing it here
    // gives the storage a defined object for the caller's assignment.
    return new (block) PositionInfo;
}

int PositionInfo::readFromBuffer(const char* buffer)
{
    // Only null is caught here; any other pointer must have 109 readable bytes behind it.
    if (!buffer)
        return 0;
    RecordReader in(buffer);
    in.get(dLon);
    in.get(dLat);
    in.get(dHeight);
    in.get(uUtcTime);
    in.get(dPdop);
    in.get(dDop2);
    in.get(dSpeed);
    in.get(usSatNum);
    // usSatNum ends at byte 54 and dHdop starts at 56; without the skip every later field would be
    // read two bytes early.
    in.skip(2);
    in.get(dHdop);
    in.get(dReserved1);
    in.get(dReserved2);
    in.get(fGeoidSep);
    in.get(ucReserved);
    in.get(dReserved3);
    in.get(dReserved4);
    in.get(dReserved5);
    return in.offset();
}

int PositionInfo::readFromBuffer(const QByteArray& buffer)
{
    // Checked before any read, so a short array leaves the object unchanged. Extra bytes are
    // ignored.
    if (buffer.size() < kPackedSize)
        return 0;
    return readFromBuffer(buffer.constData());
}

// The pointer must not be null and needs room for 109 bytes.
int PositionInfo::writeToBuffer(char* buffer) const
{
    RecordWriter out(buffer);
    out.put(dLon);
    out.put(dLat);
    out.put(dHeight);
    out.put(uUtcTime);
    out.put(dPdop);
    out.put(dDop2);
    out.put(dSpeed);
    out.put(usSatNum);
    // Fills the two spare bytes that readFromBuffer skips; the explicit uint16_t makes put advance
    // by exactly 2.
    out.put(uint16_t{0});
    out.put(dHdop);
    out.put(dReserved1);
    out.put(dReserved2);
    out.put(fGeoidSep);
    out.put(ucReserved);
    out.put(dReserved3);
    out.put(dReserved4);
    out.put(dReserved5);
    return out.offset();
}

int PositionInfo::writeToBuffer(QByteArray& buffer) const
{
    // Sized first, because data() must already point at the full record when the fields are
    // written.
    buffer.resize(kPackedSize);
    return writeToBuffer(buffer.data());
}

// The point must not be null; its other fields keep their values.
void PositionInfo::toTckPt(TckPt* point) const
{
    point->dLat = dLat;
    point->dLon = dLon;
    point->dEle = dHeight;
    point->dSpeed = dSpeed;
    point->lTime = static_cast<int32_t>(uUtcTime);
}
