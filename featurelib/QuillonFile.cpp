/*
 * Reads and writes version 3 feature libraries through a stream, with all file positions counted
 * from a base offset. Loading goes from the header to the block index, then to the feature index,
 * whose entries stay in memory so that single records can be fetched later by number. Saving
 * checks that the library can be stored, writes the header, then the records, the block index and
 * the feature index. The header, both indexes and each record carry their own CRC, checked before
 * their contents are parsed. A stream has to be attached before data is moved, and the block
 * positions held in the object link the steps of both directions.
 */
#include "featurelib/QuillonFile.h"

#include "featurelib/ByteCursor.h"
#include "featurelib/Crc16.h"
#include "featurelib/DiskFileIO.h"
#include "featurelib/FileHandle.h"
#include "featurelib/LibraryCodec.h"

#include <algorithm>
#include <climits>
#include <cstring>
#include <memory>

namespace {

using librarycodec::Format;

const char kMagic[] = "Dravonelk FeatureLib H3.0";
// The header holds the magic at 0, the uuid at 32, the name at 48, the block entry count at 80
// and, at 252, a CRC over the 252 bytes before it.
constexpr uint32_t kMagicSize = 32;
constexpr uint32_t kEntryCountOffset = 80;
constexpr uint32_t kHeaderCrcOffset = 252;
constexpr uint32_t kBlockEntrySize = 12;
constexpr uint32_t kFeatureIndexBlock = 1;
constexpr uint32_t kRecordsBlock = 2;
constexpr uint32_t kMarker = 1;
// Limits far above any real library: a damaged count or length must not cost memory or time.
constexpr uint32_t kMaxBlockEntries = 4096;
constexpr uint64_t kMaxBlockBytes = 256u << 20;
constexpr uint32_t kReadPiece = 1u << 20;

uint32_t crcWord(const uint8_t* data, uint64_t length)
{
    // The narrowing to int32_t holds because ReadBlock stops at 256 MB and WriteFeatureList
    // refuses totals above INT32_MAX.
    return GetCrc16(data, static_cast<int32_t>(length));
}

} // namespace

CQuillonFile::CQuillonFile() = default;

CQuillonFile::~CQuillonFile() = default;

int CQuillonFile::ReadFromFile(CFileBaseIO* stream, uint32_t base)
{
    // The stream is kept, not just used for this call: later ReadFeature calls go through it, so
    // it must stay alive until Finished.
    m_stream = stream;
    m_base = base;
    return LoadFileHeaderInfo();
}

int CQuillonFile::WriteToFile(CFileBaseIO* stream, uint32_t base)
{
    // Only attaches the stream; bytes are first written by SetHeader or WriteFeatureList.
    m_stream = stream;
    m_base = base;
    return Ok;
}

int CQuillonFile::Finished()
{
    // Detaches the stream without closing it. The loaded entries remain, so names and kinds can
    // still be asked for, but reading a record now gives NoStream.
    m_stream = nullptr;
    m_base = 0;
    return Ok;
}

int CQuillonFile::Clear()
{
    // Drops only the feature entries; the name, uuid, block positions and stream are kept.
    m_entries.clear();
    return Ok;
}

int CQuillonFile::ReadData(uint64_t position, uint32_t length, void* buffer)
{
    // Seek takes a signed 32-bit offset, so a larger position is refused here before the cast
    // could turn it negative. A failed seek is reported as NoStream too.
    if (!m_stream || position > static_cast<uint64_t>(INT32_MAX) ||
        m_stream->Seek(static_cast<int32_t>(position), CFileBaseIO::SeekBegin) != 0)
        return NoStream;
    return m_stream->Read(length, buffer) == 0 ? Ok : ReadFailed;
}

int CQuillonFile::WriteData(uint64_t position, uint32_t length, const void* buffer)
{
    if (!m_stream || position > static_cast<uint64_t>(INT32_MAX) ||
        m_stream->Seek(static_cast<int32_t>(position), CFileBaseIO::SeekBegin) != 0)
        return NoStream;
    return m_stream->Write(length, buffer) == 0 ? Ok : WriteFailed;
}

int CQuillonFile::ReadBlock(uint64_t position, uint64_t length, std::vector<uint8_t>& block)
{
    block.clear();
    if (length > kMaxBlockBytes)
        return DamagedData;
    // The length comes from the file, so memory grows only as data arrives: 2.5 MB is read as 1, 1
    // and 0.5 MB, and a false length fails at the first piece the stream cannot supply. After a
    // failure the block holds partial data.
    while (block.size() < length) {
        const uint32_t piece =
            static_cast<uint32_t>(std::min<uint64_t>(kReadPiece, length - block.size()));
        const size_t done = block.size();
        block.resize(done + piece);
        if (const int code = ReadData(position + done, piece, block.data() + done))
            return code;
    }
    return Ok;
}

bool CQuillonFile::VerifyCRC(uint64_t length, const uint8_t* data, uint32_t value)
{
    return crcWord(data, length) == value;
}

int CQuillonFile::LoadFileHeaderInfo()
{
    uint8_t header[HeaderSize];
    if (const int code = ReadData(m_base, HeaderSize, header))
        return code;
    // All 32 bytes are compared, including the zero padding after the text. This comes before the
    // CRC check so that a file of another format is reported as NotVersion3 and not as damaged.
    uint8_t magic[kMagicSize] = {};
    std::memcpy(magic, kMagic, sizeof kMagic - 1);
    if (std::memcmp(header, magic, kMagicSize) != 0)
        return NotVersion3;
    if (!VerifyCRC(kHeaderCrcOffset, header, bytes::getU32(header + kHeaderCrcOffset)))
        return DamagedData;
    std::memcpy(m_uuid, header + kMagicSize, sizeof m_uuid);
    m_name = bytes::fixedText(header + 48, NameSize);
    // The block index has to be loaded first, since it tells where the feature index lies.
    if (const int code = LoadBlockIndex(bytes::getU32(header + kEntryCountOffset)))
        return code;
    return LoadFeatureIndex();
}

int CQuillonFile::LoadBlockIndex(uint32_t count)
{
    if (count < 1 || count > kMaxBlockEntries)
        return DamagedData;
    std::vector<uint8_t> block;
    // One CRC word and 12 bytes per entry: two entries make 28 bytes.
    if (const int code = ReadBlock(uint64_t(m_base) + BlockIndexPosition,
                                   4 + uint64_t(kBlockEntrySize) * count, block))
        return code;
    if (!VerifyCRC(block.size() - 4, block.data() + 4, bytes::getU32(block.data())))
        return DamagedData;
    // Each entry is id, position and length. Blocks with other ids are skipped, and if an id is
    // repeated the last entry counts.
    for (uint32_t i = 0; i < count; ++i) {
        const uint8_t* entry = block.data() + 4 + kBlockEntrySize * i;
        const uint32_t id = bytes::getU32(entry);
        if (id == kFeatureIndexBlock) {
            m_indexPosition = bytes::getU32(entry + 4);
            m_indexLength = bytes::getU32(entry + 8);
        } else if (id == kRecordsBlock) {
            m_recordsPosition = bytes::getU32(entry + 4);
            m_recordsLength = bytes::getU32(entry + 8);
        }
    }
    return Ok;
}

int CQuillonFile::LoadFeatureIndex()
{
    // Eight bytes are the CRC word and the feature count; a shorter block could not supply the
    // reads below.
    if (m_indexLength < 8)
        return DamagedData;
    std::vector<uint8_t> block;
    if (const int code = ReadBlock(uint64_t(m_base) + m_indexPosition, m_indexLength, block))
        return code;
    if (!VerifyCRC(block.size() - 4, block.data() + 4, bytes::getU32(block.data())))
        return DamagedData;
    const uint32_t count = bytes::getU32(block.data() + 4);
    // Computed in 64 bits and checked before reserve, so a damaged count can neither wrap the
    // product nor ask for a huge allocation. Extra bytes after the last entry are accepted.
    if (8 + uint64_t(IndexEntrySize) * count > block.size())
        return DamagedData;
    m_entries.clear();
    m_entries.reserve(count);
    for (uint32_t i = 0; i < count; ++i) {
        const uint8_t* at = block.data() + 8 + uint64_t(IndexEntrySize) * i;
        IndexEntry entry;
        entry.title = bytes::fixedText(at, TitleSize);
        entry.kind = bytes::getU32(at + 60);
        entry.position = bytes::getU32(at + 64);
        entry.length = bytes::getU32(at + 68);
        m_entries.push_back(std::move(entry));
    }
    return Ok;
}

std::string CQuillonFile::GetFeatureName(uint32_t index) const
{
    // An index out of range gives an empty name, and GetFeatureType gives 0, which is no valid
    // kind.
    return index < GetFeatureCount() ? m_entries[index].title : std::string();
}

uint32_t CQuillonFile::GetFeatureType(uint32_t index) const
{
    return index < GetFeatureCount() ? m_entries[index].kind : 0;
}

int CQuillonFile::GetInfo(std::string& name, uint8_t* uuid) const
{
    name = m_name;
    if (uuid)
        std::memcpy(uuid, m_uuid, sizeof m_uuid);
    return Ok;
}

int CQuillonFile::GetFeatureDataLength(uint32_t index, uint32_t& length) const
{
    // The stored length includes the record's CRC word: a record of 100 bytes has 96 bytes of
    // data. A length under 4 would wrap in the subtraction.
    if (index >= GetFeatureCount() || m_entries[index].length < 4)
        return DamagedData;
    length = m_entries[index].length - 4;
    return Ok;
}

int CQuillonFile::ReadFeatureData(uint32_t index, std::vector<uint8_t>& data)
{
    uint32_t length = 0;
    if (const int code = GetFeatureDataLength(index, length))
        return code;
    const IndexEntry& entry = m_entries[index];
    // The record must lie inside the records block.
    if (uint64_t(entry.position) + entry.length > m_recordsLength)
        return DamagedData;
    // Three offsets add up: the library's base in the stream, the records block within the library
    // and the record within that block.
    const uint64_t at = uint64_t(m_base) + m_recordsPosition + entry.position;
    if (const int code = ReadBlock(at, entry.length, data))
        return code;
    // The CRC word stays at the front of data, so callers skip 4 bytes. On RecordCrc the bytes
    // read are still in data.
    return VerifyCRC(length, data.data() + 4, bytes::getU32(data.data())) ? Ok : RecordCrc;
}

int CQuillonFile::ReadFeature(uint32_t index, FeatureItem& item, bool withAttributes)
{
    std::vector<uint8_t> data;
    if (const int code = ReadFeatureData(index, data))
        return code;
    const IndexEntry& entry = m_entries[index];
    // Set before the kind is checked, so an item refused with BadFeatureKind already has its
    // title.
    item.SetTitle(entry.title);
    if (entry.kind < 1 || entry.kind > 4)
        return BadFeatureKind;
    item.SetFeatureType(entry.kind);
    const uint64_t payload = data.size() - 4;
    // The marker follows the style, so a payload no longer than the style is damaged. For a
    // 20-byte style, at least 21 bytes are needed here, and the marker read then requires 24.
    if (librarycodec::styleSize(entry.kind) >= payload)
        return DamagedData;
    bytes::Reader in(data.data() + 4, payload);
    uint32_t marker = 0;
    if (!librarycodec::readStyle(in, item, Format::Version3) || !in.u32(marker))
        return DamagedData;
    if (marker != kMarker)
        return BadMarker;
    // Leaving out the attributes saves parsing only; the whole record has been read and its CRC
    // checked by now.
    if (!withAttributes)
        return Ok;
    return librarycodec::readAttributeList(in, item.GetAttributeList(), Format::Version3)
               ? Ok
               : DamagedData;
}

int CQuillonFile::LoadToFeatureLib(FeatureLib& lib, bool withAttributes)
{
    lib.Clear();
    lib.SetLibName(m_name);
    lib.SetLibUUId(m_uuid, sizeof m_uuid);
    int result = Ok;
    // A feature that cannot be read is left out and the loop goes on, so the library may be partly
    // filled when an error is returned. The code kept is that of the first failed read.
    for (uint32_t i = 0; i < GetFeatureCount(); ++i) {
        auto item = std::make_unique<FeatureItem>();
        const int code = ReadFeature(i, *item, withAttributes);
        // Ownership is given up only after the library has accepted the item; until then the
        // unique_ptr frees it.
        if (code == Ok && lib.AddFeatureItem(item.get()) >= 0)
            item.release();
        else if (result == Ok)
            result = code;
    }
    return result;
}

int CQuillonFile::LoadFeatureLibFromDiskFile(const std::string& path, FeatureLib& lib,
                                             bool withAttributes)
{
    void* handle = create_file(path.c_str(), "rb");
    // A file that cannot be opened gives the same code as one with a different magic.
    if (!CheckFileHandle(handle))
        return NotVersion3;
    CDiskFileIO stream(handle);
    CQuillonFile file;
    file.m_stream = &stream;
    int code = file.LoadFileHeaderInfo();
    if (code == Ok)
        code = file.LoadToFeatureLib(lib, withAttributes);
    fb_close(handle);
    return code;
}

int CQuillonFile::SetHeader(const std::string& name, const uint8_t* uuid)
{
    uint8_t header[HeaderSize] = {};
    std::memcpy(header, kMagic, sizeof kMagic - 1);
    if (uuid)
        std::memcpy(header + kMagicSize, uuid, 16);
    // A longer name is cut at NameSize bytes, and a shorter one is followed by the zeros of the
    // cleared header.
    std::memcpy(header + 48, name.data(), std::min<size_t>(name.size(), NameSize));
    // Two is the number of entries WriteBlockIndex lays out; the two must change together.
    bytes::putU32(header + kEntryCountOffset, 2);
    // Comes last because the CRC covers every field set above.
    bytes::putU32(header + kHeaderCrcOffset, crcWord(header, kHeaderCrcOffset));
    return WriteData(m_base, HeaderSize, header);
}

uint64_t CQuillonFile::CountFeatureDataSize(const FeatureItem& item)
{
    // CRC word, style, marker, attributes: a 20-byte style gives 28 bytes plus the attribute list.
    // This must match what WriteFeatureDataToBuffer produces, as the size limit in
    // WriteFeatureList rests on it.
    return 4 + librarycodec::styleSize(item.GetFeatureType()) + 4 +
           librarycodec::attributeListSize(item.GetAttributeList(), Format::Version3);
}

void CQuillonFile::WriteFeatureDataToBuffer(const FeatureItem& item, std::vector<uint8_t>& buffer)
{
    buffer.clear();
    bytes::Writer out(buffer);
    out.u32(0); // CRC word, filled below
    librarycodec::writeStyle(out, item, Format::Version3);
    out.u32(kMarker);
    librarycodec::writeAttributeList(out, item.GetAttributeList(), Format::Version3);
    // The CRC word is left out of its own sum, just as ReadFeatureData checks it.
    bytes::putU32(buffer.data(), crcWord(buffer.data() + 4, buffer.size() - 4));
}

int CQuillonFile::WriteBlockIndex(uint32_t recordsLength)
{
    uint8_t block[4 + 2 * kBlockEntrySize] = {};
    // Uses the index position, index length and records position that WriteFeatureList sets
    // beforehand.
    const uint32_t entries[6] = {kFeatureIndexBlock, m_indexPosition,   m_indexLength,
                                 kRecordsBlock,      m_recordsPosition, recordsLength};
    for (int i = 0; i < 6; ++i)
        bytes::putU32(block + 4 + 4 * i, entries[i]);
    bytes::putU32(block, crcWord(block + 4, sizeof block - 4));
    return WriteData(uint64_t(m_base) + BlockIndexPosition, sizeof block, block);
}

int CQuillonFile::WriteFeatureList(const FeatureItemList& list)
{
    if (!m_stream)
        return NoStream;
    if (!librarycodec::groupsFit(list, Format::Version3))
        return CannotStore;
    const uint64_t count = list.size();
    const uint64_t indexLength = 8 + IndexEntrySize * count;
    // The full size is added up in 64 bits before the first record is written, so the 32-bit casts
    // and positions below cannot overflow.
    uint64_t total = FeatureIndexPosition + indexLength;
    for (const FeatureItem* item : list)
        total += CountFeatureDataSize(*item);
    if (total > static_cast<uint64_t>(INT32_MAX))
        return WriteFailed;

    m_indexPosition = FeatureIndexPosition;
    m_indexLength = static_cast<uint32_t>(indexLength);
    // The records start right after the feature index, whose size is already known from the number
    // of features.
    m_recordsPosition = static_cast<uint32_t>(FeatureIndexPosition + indexLength);
    std::vector<uint8_t> index(indexLength, 0);
    std::vector<uint8_t> record;
    uint32_t position = 0;
    for (size_t i = 0; i < list.size(); ++i) {
        const FeatureItem& item = *list[i];
        WriteFeatureDataToBuffer(item, record);
        const auto length = static_cast<uint32_t>(record.size());
        uint8_t* entry = index.data() + 8 + IndexEntrySize * i;
        const std::string title = item.GetTitle();
        std::memcpy(entry, title.data(), std::min<size_t>(title.size(), TitleSize));
        bytes::putU32(entry + 60, item.GetFeatureType());
        // Positions count from the start of the records block: records of 100 and 60 bytes get 0
        // and 100, and the block ends up 160 bytes long.
        bytes::putU32(entry + 64, position);
        bytes::putU32(entry + 68, length);
        if (const int code =
                WriteData(uint64_t(m_base) + m_recordsPosition + position, length, record.data()))
            return code;
        position += length;
    }
    m_recordsLength = position;
    if (const int code = WriteBlockIndex(position))
        return code;
    // The count is part of the bytes the CRC covers, so it goes in first. The index is written
    // after the records because its entries are filled in while they are laid out.
    bytes::putU32(index.data() + 4, static_cast<uint32_t>(count));
    bytes::putU32(index.data(), crcWord(index.data() + 4, index.size() - 4));
    return WriteData(uint64_t(m_base) + m_indexPosition, m_indexLength, index.data());
}

int CQuillonFile::SaveFeatureLib(FeatureLib& lib)
{
    // WriteFeatureList makes the same check, but only after SetHeader has written; testing here
    // keeps a library that cannot be stored from overwriting the header.
    if (!librarycodec::groupsFit(lib.GetFeatureList(), Format::Version3))
        return CannotStore;
    if (const int code = SetHeader(lib.GetLibName(), lib.GetLibUUId()))
        return code;
    return WriteFeatureList(lib.GetFeatureList());
}
