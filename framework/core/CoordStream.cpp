/*
 * Streams coordinate-system slots and control-point configurations as a plain run of fields. The
 * stream carries no field names, so writer and reader must list the same fields in the same order;
 * a change on one side alone shifts what follows. Reading fills a local copy through FieldReader,
 * whose first failure stops the later reads, so one check at the end is enough. Only a complete
 * record replaces the caller's value; otherwise the caller gets the defaults.
 */
#include "framework/core/CoordRecords.h"

#include <QIODevice>

#include <algorithm>
#include <cstring>
#include <limits>

namespace {

// Just above 100, so a height of 100 carrying a tiny rounding error still passes.
constexpr double kMaxTxHeight = 100.00000001;

// Reads the stream's fields one by one into bounded buffers; the first failure sticks.
class FieldReader
{
public:
    explicit FieldReader(QDataStream& stream) : m_stream(stream) {}

    // The stream's own status counts too, so a number cut short by the end of the data stops the
    // reading just as fail() does.
    bool ok() const { return m_ok && m_stream.status() == QDataStream::Ok; }

    template <typename T>
    void read(T& value)
    {
        if (ok())
            m_stream >> value;
    }

    template <typename Enum>
    void readEnum(Enum& value)
    {
        qint32 number = 0;
        read(number);
        value = static_cast<Enum>(number);
    }

    // A C string: a 32-bit length counting the ending zero byte, the characters and that zero.
    // The field (fieldChars + 1 bytes) receives at most keepChars characters; length 0 leaves it.
    void readCString(char* field, int fieldChars, int keepChars)
    {
        quint32 length = 0;
        read(length);
        if (!ok() || length == 0)
            return;
        const QIODevice* device = m_stream.device();
        // length counts the ending zero, so a string that takes up exactly the remaining bytes
        // passes.
        if (device == nullptr || qint64(length) > device->bytesAvailable()) {
            fail(QDataStream::ReadPastEnd);
            return;
        }
        const qint64 textLength = qint64(length) - 1;
        // A 40-character projection name arrives as length 41: textLength is 40, kept is 32, 8
        // characters are skipped and the zero is read last. Without the skip the next field would
        // start inside the name.
        const int kept = int(std::min<qint64>(textLength, keepChars));
        const qint64 skipped = textLength - kept;
        // Zero-filled and one byte longer than the largest keepChars in use, so the text is
        // terminated whatever kept is; a larger keepChars would overrun it.
        char buffer[kProjectionNameChars + 1] = {};
        if (skipped > std::numeric_limits<int>::max() ||
            m_stream.readRawData(buffer, kept) != kept ||
            m_stream.skipRawData(int(skipped)) != skipped) {
            fail(QDataStream::ReadPastEnd);
            return;
        }
        char terminator = 1;
        if (m_stream.readRawData(&terminator, 1) != 1 || terminator != '\0') {
            fail(QDataStream::ReadCorruptData);
            return;
        }
        copyName(field, fieldChars, buffer);
    }

    void fail(QDataStream::Status status)
    {
        m_ok = false;
        if (m_stream.status() == QDataStream::Ok)
            m_stream.setStatus(status);
    }

private:
    QDataStream& m_stream;
    bool m_ok = true;
};

// Out-of-range values become 0, not the nearest limit: a coordType of 2 checked against CoordPlane
// (1) turns into CoordGeographic.
template <typename Enum>
void clampEnum(Enum& value, int last)
{
    if (value < 0 || value > last)
        value = static_cast<Enum>(0);
}

// Fields 1 to 43 of a slot, in stream order.
void readSlotFields(FieldReader& in, ST_COORSYSPARA& slot)
{
    in.readCString(slot.name, kCoordNameChars, kCoordNameChars);
    in.readEnum(slot.coordType);
    in.readEnum(slot.poiFormat);
    in.readEnum(slot.baseNorth);
    in.read(slot.magAngle);
    ST_ELLIPSE_PARA& ellipse = slot.ellipsePara;
    in.readCString(ellipse.name, kEllipseNameChars, kEllipseNameChars);
    in.readEnum(ellipse.type);
    in.read(ellipse.longAxis);
    in.read(ellipse.rate);
    ST_NATION_PROJECTION& proj = slot.nationProj;
    in.readEnum(proj.type);
    in.read(proj.falseNorthing);
    in.read(proj.falseEasting);
    in.read(proj.originLatitude);
    in.read(proj.extraParam1);
    in.read(proj.scaleFactor);
    in.read(proj.extraParam2);
    in.read(proj.centralMeridian);
    in.read(proj.stdParallel1);
    in.read(proj.stdParallel2);
    in.read(proj.zone);
    // The projection name reads back cut to the slot name's 32 characters.
    in.readCString(proj.name, kProjectionNameChars, kCoordNameChars);
    ST_BURSA_PARA& bursa = slot.bursaPara;
    for (double* value :
         {&bursa.DX, &bursa.DY, &bursa.DZ, &bursa.RX, &bursa.RY, &bursa.RZ, &bursa.K})
        in.read(*value);
    ST_LOCAL_PROJECTION& four = slot.fourPara;
    // The fourth parameter precedes the third, as operator<< writes them. Sorting this list would
    // swap the two values without any error, since both are doubles.
    for (double* value : {&four.fourPara1, &four.fourPara2, &four.fourPara4, &four.fourPara3})
        in.read(*value);
    ST_HEIGHTFIT_PARA& height = slot.heightPara;
    for (double* value : {&height.heightPara1, &height.heightPara2, &height.heightPara3,
                          &height.heightPara4, &height.heightPara5, &height.heightPara6})
        in.read(*value);
    in.read(slot.paraEnable.fourParaEnable);
    in.read(slot.paraEnable.bursaEnable);
    in.read(slot.paraEnable.heightEnable);
    in.readEnum(slot.elevationType);
    in.read(slot.txHeight);
}

// Runs only on a completely read slot. Values out of range are replaced and do not fail the read:
// an antenna height of 150 becomes 0, not 100.
void limitSlotValues(ST_COORSYSPARA& slot)
{
    clampEnum(slot.coordType, CoordPlane);
    clampEnum(slot.poiFormat, PoiDegreeMinuteSecond);
    clampEnum(slot.baseNorth, BaseNorthCorrected2);
    // Written so that NaN fails the test too.
    if (!(slot.txHeight >= 0.0 && slot.txHeight <= kMaxTxHeight))
        slot.txHeight = 0.0;
    clampEnum(slot.ellipsePara.type, EllipUser);
    clampEnum(slot.nationProj.type, ProjUserUTM);
}

} // namespace

// The char arrays go out as C strings: a name of three characters is written as the length 4, then
// the characters and the zero, which is the form readCString expects. Enums are widened to qint32
// for readEnum.
QDataStream& operator<<(QDataStream& out, const ST_COORSYSPARA& slot)
{
    out << slot.name << qint32(slot.coordType) << qint32(slot.poiFormat) << qint32(slot.baseNorth)
        << slot.magAngle;
    const ST_ELLIPSE_PARA& ellipse = slot.ellipsePara;
    out << ellipse.name << qint32(ellipse.type) << ellipse.longAxis << ellipse.rate;
    const ST_NATION_PROJECTION& proj = slot.nationProj;
    out << qint32(proj.type) << proj.falseNorthing << proj.falseEasting << proj.originLatitude
        << proj.extraParam1 << proj.scaleFactor << proj.extraParam2 << proj.centralMeridian
        << proj.stdParallel1 << proj.stdParallel2 << proj.zone << proj.name;
    const ST_BURSA_PARA& bursa = slot.bursaPara;
    out << bursa.DX << bursa.DY << bursa.DZ << bursa.RX << bursa.RY << bursa.RZ << bursa.K;
    const ST_LOCAL_PROJECTION& four = slot.fourPara;
    out << four.fourPara1 << four.fourPara2 << four.fourPara4 << four.fourPara3;
    const ST_HEIGHTFIT_PARA& height = slot.heightPara;
    out << height.heightPara1 << height.heightPara2 << height.heightPara3 << height.heightPara4
        << height.heightPara5 << height.heightPara6;
    out << slot.paraEnable.fourParaEnable << slot.paraEnable.bursaEnable
        << slot.paraEnable.heightEnable << qint32(slot.elevationType) << slot.txHeight;
    return out;
}

QDataStream& operator>>(QDataStream& in, ST_COORSYSPARA& slot)
{
    FieldReader reader(in);
    // Starting from the caller's slot means that a name of length 0 keeps the name already there.
    ST_COORSYSPARA read(slot);
    readSlotFields(reader, read);
    if (!reader.ok()) {
        reader.fail(QDataStream::ReadCorruptData);
        // The error status stays on the stream, so further slots read from it come out as defaults
        // too.
        slot = defaultCoordSystem();
        return in;
    }
    limitSlotValues(read);
    slot = read;
    return in;
}

// value7 to value9 are not streamed; after a successful read they keep what the target held
// before.
QDataStream& operator<<(QDataStream& out, const CTRLPT_CONFIG& config)
{
    out << config.name << config.value1 << config.value2 << config.value3 << config.value4
        << config.value5 << config.value6 << config.flag1 << config.flag2 << config.flag3;
    return out;
}

QDataStream& operator>>(QDataStream& in, CTRLPT_CONFIG& config)
{
    FieldReader reader(in);
    CTRLPT_CONFIG read(config);
    // Cleared first, so here a name of length 0 reads as empty instead of keeping the old one.
    copyName(read.name, kCtrlPtNameChars, "");
    reader.readCString(read.name, kCtrlPtNameChars, kCtrlPtNameChars);
    for (double* value :
         {&read.value1, &read.value2, &read.value3, &read.value4, &read.value5, &read.value6})
        reader.read(*value);
    reader.read(read.flag1);
    reader.read(read.flag2);
    reader.read(read.flag3);
    if (!reader.ok()) {
        reader.fail(QDataStream::ReadCorruptData);
        config = CTRLPT_CONFIG();
        return in;
    }
    config = read;
    return in;
}
