/*
 * Puts a position into the GPS directory of a TIFF block, trying the least invasive way first.
 * When IFD0 has a GPS pointer, the four position entries are overwritten where they stand, or else
 * a new directory replaces the old one. Without a pointer, IFD0 gains an entry, either by moving
 * all that lies behind it or by copying IFD0 to the end. Every way but the overwrite appends the
 * directory first and then patches the returned offset into the pointer entry, since that offset
 * is unknown earlier. All numbers are encoded in the block's own byte order.
 */
#include "camera/exif/GpsDirectoryWriter.h"

#include "camera/exif/GpsPosition.h"
#include "camera/exif/JpegSegments.h"

#include <algorithm>
#include <set>

namespace {

// Tag (2 bytes), type (2), count (4) and value field (4).
constexpr qint64 kEntrySize = 12;
// Three rationals of two 32-bit numbers each: 3 * 8.
constexpr qint64 kRationalsSize = 24;
constexpr uint16_t kLastGpsTag = 31;

// A GPS entry other than the position that a rebuilt directory carries over: a GPS tag (0-31)
// of a valid type whose values lie inside the block.
bool keepsInRebuild(const TiffBlock& block, const TiffEntry& entry)
{
    // The position tags are left out because appendDirectory adds fresh ones; keeping them would
    // give duplicates.
    const bool position = entry.tag >= tiff::GpsLatitudeRef && entry.tag <= tiff::GpsLongitude;
    return !position && entry.tag <= kLastGpsTag && entry.validType() &&
           (!entry.outOfLine() || block.contains(entry.value, entry.valueBytes()));
}

// A missing entry (null) has no shape, so callers can pass the result of find() unchecked.
bool hasShape(const TiffEntry* entry, uint16_t type, uint32_t count)
{
    return entry && entry->type == type && entry->count == count;
}

// Half-open ranges, so neighbours that only touch do not overlap: 8..32 and 32..56 give false.
bool overlaps(qint64 a, qint64 aLength, qint64 b, qint64 bLength)
{
    return a < b + bLength && b < a + aLength;
}

// The 32-bit fields holding offsets of a block whose every offset is known, for moving what
// lies behind an insertion point. Refuses maker notes and other opaque pointers: their own
// offsets cannot be found.
class OffsetFields
{
public:
    OffsetFields(const TiffBlock& block, qint64 insertAt) : m_block(block), m_insertAt(insertAt) {}

    // Walks a directory, its entries, its Exif and interoperability children and, for IFD0, the
    // next directory. After false the collected fields are incomplete and must not be used.
    bool collect(const TiffIfd& ifd, bool mayHaveNext)
    {
        // A directory reached twice is refused, which also ends the recursion on a chain that
        // loops.
        if (!m_directories.insert(ifd.offset).second)
            return false;
        for (const TiffEntry& entry : ifd.entries) {
            if (!collectEntry(entry))
                return false;
        }
        // No next directory, so there is no offset to move and the walk of this one is complete.
        if (ifd.nextAt < 0 || ifd.next == 0)
            return true;
        const std::optional<TiffIfd> next = m_block.readIfd(ifd.next);
        // Only the call for IFD0 passes true, so IFD0 may lead to one more directory, but that
        // one, like a child directory, must end its chain.
        return mayHaveNext && next && addField(ifd.nextAt, ifd.next, extent(*next)) &&
               collect(*next, false);
    }

    const std::set<qint64>& fields() const { return m_fields; }

private:
    bool collectEntry(const TiffEntry& entry)
    {
        if (!entry.validType() || entry.type == tiff::IfdPointer || entry.tag == tiff::MakerNote ||
            entry.tag == tiff::SubIfds || entry.tag == tiff::DngPrivateData ||
            entry.tag == tiff::GpsPointer)
            return false;
        // The value field stands 8 bytes into the entry; it holds an offset only when the values
        // do not fit into it.
        if (entry.outOfLine() && !addField(entry.at + 8, entry.value, entry.valueBytes()))
            return false;
        // A LONG of count 1 fits in its value field, so the check above has not added this field
        // yet and the insert in addField succeeds.
        if (entry.tag == tiff::ExifPointer || entry.tag == tiff::InteropPointer) {
            const std::optional<TiffIfd> child = m_block.followPointer(entry);
            return child && addField(entry.at + 8, entry.value, extent(*child)) &&
                   collect(*child, false);
        }
        // These values are themselves offsets to data. With a count above 1 the offsets would
        // stand in an array outside the entry, which is not collected, so only a single LONG
        // passes.
        if (entry.tag == tiff::StripOffsets || entry.tag == tiff::JpegInterchangeFormat)
            return entry.type == tiff::Long && entry.count == 1 &&
                   addField(entry.at + 8, entry.value, 1);
        return true;
    }

    // Count, entries and the 4-byte next-directory offset: 2 + 12 * n + 4, so 18 bytes for one
    // entry.
    static qint64 extent(const TiffIfd& ifd) { return ifd.end() + 4 - ifd.offset; }

    // An offset to what lies wholly behind the insertion point (it moves) or wholly in front of
    // IFD0 (it stays); anything else would be cut by the insertion.
    bool addField(qint64 at, uint32_t offset, qint64 length)
    {
        if (!m_block.contains(offset, length))
            return false;
        // The same comparison as in insertByShift, so a field accepted here as moving is also the
        // one that gets patched there.
        const bool behind = offset >= m_insertAt;
        const bool inFront = offset + length <= m_block.ifd0Offset();
        if (!behind && !inFront)
            return false;
        // A field that is already known means that two structures share it, and the block is
        // refused.
        return m_fields.insert(at).second;
    }

    // Held by reference: collect() has to run before the block is edited.
    const TiffBlock& m_block;
    qint64 m_insertAt;
    std::set<qint64> m_directories;
    // Positions from before the insertion, so the fields must be patched before any bytes are
    // inserted.
    std::set<qint64> m_fields;
};

} // namespace

// Longitude comes first; both are floats, so swapped arguments would compile unnoticed.
GpsDirectoryWriter::GpsDirectoryWriter(float longitude, float latitude)
    : m_longitude(longitude), m_latitude(latitude)
{}

QByteArray GpsDirectoryWriter::newExifSegment() const
{
    // TIFF header "II", 42, IFD0 at 8; IFD0 of one entry, the GPS pointer, and no next directory.
    std::optional<TiffBlock> block =
        TiffBlock::parse(QByteArray("II\x2a\x00\x08\x00\x00\x00", 8) + QByteArray(18, '\0'));
    // The entry count stands at 8, the single entry at 10, its value field at 18 and the zero
    // next-directory offset at 22. The GPS directory therefore starts at 26, and that number goes
    // into the field at 18.
    block->write16(8, 1);
    block->replace(10, entryBytes(*block, tiff::GpsPointer, tiff::Long, 1, block->encode32(0)));
    const uint32_t gpsAt = appendDirectory(*block, {});
    block->write32(18, gpsAt);

    return jpeg::exifSegment(block->bytes());
}

bool GpsDirectoryWriter::write(TiffBlock& block) const
{
    const std::optional<TiffIfd> ifd0 = block.readIfd(block.ifd0Offset());
    if (!ifd0)
        return false;
    // An existing pointer is reused, since a second one in IFD0 would be a duplicate tag.
    if (const TiffEntry* pointer = ifd0->find(tiff::GpsPointer)) {
        const std::optional<TiffIfd> gps = block.followPointer(*pointer);
        // A pointer that leads to no readable directory also ends up in rebuild, which then starts
        // with no kept entries.
        if (gps && replaceInPlace(block, *ifd0, *gps))
            return true;
        return rebuild(block, *pointer);
    }
    // The shift works on a copy that replaces the block only on success, so insertByCopy still
    // finds the block that ifd0 was read from.
    TiffBlock shifted = block;
    if (insertByShift(shifted, *ifd0)) {
        block = shifted;
        return true;
    }
    return insertByCopy(block, *ifd0);
}

// All checks come before the first write, so false leaves the block untouched. The size does not
// change either, so no offset needs adjusting.
bool GpsDirectoryWriter::replaceInPlace(TiffBlock& block, const TiffIfd& ifd0,
                                        const TiffIfd& gps) const
{
    const TiffEntry* latitudeRef = gps.find(tiff::GpsLatitudeRef);
    const TiffEntry* latitude = gps.find(tiff::GpsLatitude);
    const TiffEntry* longitudeRef = gps.find(tiff::GpsLongitudeRef);
    const TiffEntry* longitude = gps.find(tiff::GpsLongitude);
    if (!hasShape(latitudeRef, tiff::Ascii, 2) || !hasShape(longitudeRef, tiff::Ascii, 2) ||
        !hasShape(latitude, tiff::Rational, 3) || !hasShape(longitude, tiff::Rational, 3))
        return false;
    // The rationals must not cover the header or a directory on the way to them.
    for (const TiffEntry* values : {latitude, longitude}) {
        // The range check also meets the precondition of replace() below.
        if (!block.contains(values->value, kRationalsSize) ||
            overlaps(values->value, kRationalsSize, 0, 8) ||
            overlaps(values->value, kRationalsSize, ifd0.offset, ifd0.end() + 4 - ifd0.offset) ||
            overlaps(values->value, kRationalsSize, gps.offset, gps.end() + 4 - gps.offset))
            return false;
    }
    // With shared storage the longitude would overwrite the latitude just written.
    if (overlaps(latitude->value, kRationalsSize, longitude->value, kRationalsSize))
        return false;
    // Two ASCII bytes fit in the value field, so the letter is written into the entry itself,
    // while the rationals go to the offset their entry holds.
    block.replace(latitudeRef->at + 8, refValue(gps::latitudeRef(m_latitude)));
    block.replace(longitudeRef->at + 8, refValue(gps::longitudeRef(m_longitude)));
    block.replace(latitude->value, rationals(block, m_latitude));
    block.replace(longitude->value, rationals(block, m_longitude));
    return true;
}

bool GpsDirectoryWriter::rebuild(TiffBlock& block, const TiffEntry& pointer) const
{
    // Only an entry of this shape can hold the new offset in its value field so that followPointer
    // accepts it afterwards.
    if ((pointer.type != tiff::Long && pointer.type != tiff::IfdPointer) || pointer.count != 1)
        return false;
    std::vector<TiffEntry> kept;
    if (const std::optional<TiffIfd> old = block.followPointer(pointer)) {
        for (const TiffEntry& entry : old->entries) {
            if (keepsInRebuild(block, entry))
                kept.push_back(entry);
        }
    }
    // The old directory and its values stay where they are, so every offset stays valid.
    const uint32_t gpsAt = appendDirectory(block, kept);
    // Appending moves nothing, so the pointer entry is still at the position it was read from.
    block.write32(pointer.at + 8, gpsAt);
    return true;
}

bool GpsDirectoryWriter::insertByShift(TiffBlock& block, const TiffIfd& ifd0) const
{
    // The new IFD0 entry pushes everything behind IFD0's entries 12 bytes on.
    const qint64 insertAt = ifd0.end();
    OffsetFields offsets(block, insertAt);
    // The entry count is 16 bits wide: one more than 0xFFFF would wrap to 0. Nothing has been
    // written yet when this refuses.
    if (ifd0.nextAt < 0 || ifd0.entries.size() >= 0xFFFF || !offsets.collect(ifd0, true))
        return false;
    // Runs before the insertion, while the collected positions still hold. With IFD0 at 8 and
    // three entries, insertAt is 46: an offset of 60 becomes 72, one below 46 stays.
    for (qint64 field : offsets.fields()) {
        uint32_t offset = 0;
        block.read32(field, offset);
        if (offset >= insertAt)
            block.write32(field, offset + kEntrySize);
    }
    // The number of smaller tags is the place that keeps ascending entries in order. For tags 271,
    // 274 and 34665 it is 3, which puts the new entry at 8 + 2 + 36 = 46.
    const auto slot = std::count_if(ifd0.entries.begin(), ifd0.entries.end(),
                                    [](const TiffEntry& e) { return e.tag < tiff::GpsPointer; });
    const qint64 entryAt = ifd0.offset + 2 + kEntrySize * slot;
    // The value is 0 for now: the directory is appended after the insertion, and only then is its
    // final offset known.
    block.insert(entryAt, entryBytes(block, tiff::GpsPointer, tiff::Long, 1, block.encode32(0)));
    block.write16(ifd0.offset, uint16_t(ifd0.entries.size() + 1));
    const uint32_t gpsAt = appendDirectory(block, {});
    block.write32(entryAt + 8, gpsAt);
    return true;
}

// The way for blocks whose offsets cannot all be found, such as those with a maker note. The old
// IFD0 stays behind as unreferenced bytes.
bool GpsDirectoryWriter::insertByCopy(TiffBlock& block, const TiffIfd& ifd0) const
{
    // A copy of IFD0 with the GPS entry behind the block; nothing moves, the header points to it.
    if (ifd0.entries.size() >= 0xFFFF)
        return false;
    // Padding comes first, because copyAt is taken from the size and IFD0 should start at an even
    // offset.
    block.alignEven();
    const qint64 copyAt = block.size();
    QByteArray copy = block.encode16(uint16_t(ifd0.entries.size() + 1));
    qint64 gpsEntryAt = -1;
    bool placed = false;
    for (const TiffEntry& entry : ifd0.entries) {
        // The GPS entry goes in front of the first larger tag. With copyAt 200 and two entries
        // already copied, it stands at 200 + 2 + 24 = 226.
        if (!placed && entry.tag > tiff::GpsPointer) {
            gpsEntryAt = copyAt + copy.size();
            copy += entryBytes(block, tiff::GpsPointer, tiff::Long, 1, block.encode32(0));
            placed = true;
        }
        // The raw bytes are copied, so offsets to values stay right: the values have not moved.
        copy += block.bytes().mid(entry.at, kEntrySize);
    }
    // No tag was larger, or IFD0 was empty, so the GPS entry comes last.
    if (!placed) {
        gpsEntryAt = copyAt + copy.size();
        copy += entryBytes(block, tiff::GpsPointer, tiff::Long, 1, block.encode32(0));
    }
    // The chain to the next directory is carried over; 0 ends it when the block had no room for
    // that offset.
    copy += block.encode32(ifd0.nextAt >= 0 ? ifd0.next : 0);
    block.append(copy);
    const uint32_t gpsAt = appendDirectory(block, {});
    block.write32(gpsEntryAt + 8, gpsAt);
    // Comes last, once the copy and the GPS directory it points to are in place.
    block.setIfd0Offset(uint32_t(copyAt));
    return true;
}

uint32_t GpsDirectoryWriter::appendDirectory(TiffBlock& block,
                                             const std::vector<TiffEntry>& kept) const
{
    block.alignEven();
    const qint64 directoryAt = block.size();
    // The value offsets follow from the entry count before a byte is written. For a directory at
    // 26 with nothing kept, the latitude stands at 26 + 2 + 48 + 4 = 80, the longitude at 104, and
    // the block ends at 128.
    const qint64 count = qint64(kept.size()) + 4;
    const qint64 latitudeAt = directoryAt + 2 + kEntrySize * count + 4;
    const qint64 longitudeAt = latitudeAt + kRationalsSize;

    // Pairs the encoded entry with its tag, so that sorting need not decode the bytes.
    struct Row
    {
        uint16_t tag;
        QByteArray bytes;
    };
    std::vector<Row> rows;
    // Kept entries are copied raw; their outlying values stay where they are in the block.
    for (const TiffEntry& entry : kept)
        rows.push_back({entry.tag, block.bytes().mid(entry.at, kEntrySize)});
    rows.push_back({tiff::GpsLatitudeRef, entryBytes(block, tiff::GpsLatitudeRef, tiff::Ascii, 2,
                                                     refValue(gps::latitudeRef(m_latitude)))});
    rows.push_back({tiff::GpsLatitude, entryBytes(block, tiff::GpsLatitude, tiff::Rational, 3,
                                                  block.encode32(uint32_t(latitudeAt)))});
    rows.push_back({tiff::GpsLongitudeRef, entryBytes(block, tiff::GpsLongitudeRef, tiff::Ascii, 2,
                                                      refValue(gps::longitudeRef(m_longitude)))});
    rows.push_back({tiff::GpsLongitude, entryBytes(block, tiff::GpsLongitude, tiff::Rational, 3,
                                                   block.encode32(uint32_t(longitudeAt)))});
    // Puts a kept tag 0 in front of the position and the rest behind it; stable, so kept entries
    // with equal tags keep their order.
    std::stable_sort(rows.begin(), rows.end(),
                     [](const Row& a, const Row& b) { return a.tag < b.tag; });

    QByteArray directory = block.encode16(uint16_t(count));
    for (const Row& row : rows)
        directory += row.bytes;
    // Zero for no next directory. Latitude must then come before longitude, as the offsets
    // computed above assume.
    directory += block.encode32(0);
    directory += rationals(block, m_latitude);
    directory += rationals(block, m_longitude);
    block.append(directory);
    return uint32_t(directoryAt);
}

QByteArray GpsDirectoryWriter::rationals(const TiffBlock& block, float coordinate) const
{
    const GpsDms dms = GpsDms::fromDegrees(coordinate);
    return block.encode32(dms.degrees) + block.encode32(1) + block.encode32(dms.minutes) +
           block.encode32(1) + block.encode32(dms.secondsThousandths) + block.encode32(1000);
}

// The value must be exactly 4 bytes, or the entry would not fill its 12 and all that follows would
// be misplaced.
QByteArray GpsDirectoryWriter::entryBytes(const TiffBlock& block, uint16_t tag, uint16_t type,
                                          uint32_t count, const QByteArray& value) const
{
    return block.encode16(tag) + block.encode16(type) + block.encode32(count) + value;
}

// The count of 2 covers the letter and the first NUL; the other two bytes fill up the value field.
QByteArray GpsDirectoryWriter::refValue(char letter) const
{
    return QByteArray(1, letter) + QByteArray(3, '\0');
}
