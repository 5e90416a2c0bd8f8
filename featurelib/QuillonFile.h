#pragma once

#include "featurelib/FeatureLib.h"

#include <cstdint>
#include <string>
#include <vector>

class CFileBaseIO;

// Reader and writer of the binary feature-library file, version 3: a 256-byte header, a block
// index, the feature index and the feature records, every block guarded by CRC-16.
//
// Header (256 bytes): magic[32] "Dravonelk FeatureLib H3.0" zero-padded, uuid[16], name[32]
// zero-padded, block-index entry count u32 (2), zero[168], CRC word u32 of bytes 0..251.
// Block index (at 256): CRC word u32 of the entries, then entries {id, position, length} u32;
// id 1 is the feature index, id 2 the feature records.
// Feature index: CRC word u32 of the rest, count N u32, N entries of 72 bytes: title[60]
// zero-padded, kind u32, record position u32 (from the records block), record length u32.
// Feature record: CRC word u32 of the rest, kind style, marker u32 = 1, attribute list.
// A CRC word holds the CRC-16 in its low half; its high half is zero.
class QUILLON_EXPORT CQuillonFile
{
public:
    enum Result
    {
        Ok = 0,
        DamagedData = 1,
        NotVersion3 = 2,
        NoStream = 3,
        WriteFailed = 4,
        ReadFailed = 5,
        RecordCrc = 6,
        BadFeatureKind = 7,
        BadMarker = 9,
        // The library holds a repeated group, whose flag the format cannot store.
        CannotStore = 10,
    };

    static constexpr uint32_t HeaderSize = 256;
    static constexpr uint32_t BlockIndexPosition = 256;
    static constexpr uint32_t FeatureIndexPosition = 284;
    static constexpr uint32_t IndexEntrySize = 72;
    static constexpr uint32_t TitleSize = 60;
    static constexpr uint32_t NameSize = 32;

    CQuillonFile();
    virtual ~CQuillonFile();
    CQuillonFile(const CQuillonFile&) = delete;
    CQuillonFile& operator=(const CQuillonFile&) = delete;

    // Attaches the stream and loads header, block index and feature index.
    int ReadFromFile(CFileBaseIO* stream, uint32_t base);
    // Attaches the stream for writing; writes nothing.
    int WriteToFile(CFileBaseIO* stream, uint32_t base);
    int Finished();
    int Clear();

    int SetHeader(const std::string& name, const uint8_t* uuid);
    // Writes the records, the block index and the feature index; the first failure is the
    // result. Nothing is written when a group cannot be stored.
    int WriteFeatureList(const FeatureItemList& list);
    int SaveFeatureLib(FeatureLib& lib);

    int GetVersion() const { return 3; }
    uint32_t GetFeatureCount() const { return static_cast<uint32_t>(m_entries.size()); }
    std::string GetFeatureName(uint32_t index) const;
    uint32_t GetFeatureType(uint32_t index) const;
    int GetInfo(std::string& name, uint8_t* uuid) const;
    int ReadFeature(uint32_t index, FeatureItem& item, bool withAttributes);
    // Loads every readable feature type; the result is the first failure's code.
    int LoadToFeatureLib(FeatureLib& lib, bool withAttributes);
    static int LoadFeatureLibFromDiskFile(const std::string& path, FeatureLib& lib,
                                          bool withAttributes);

protected:
    struct IndexEntry
    {
        std::string title;
        uint32_t kind = 0;
        uint32_t position = 0;
        uint32_t length = 0;
    };

    int ReadData(uint64_t position, uint32_t length, void* buffer);
    int WriteData(uint64_t position, uint32_t length, const void* buffer);
    // Reads a block of any length in pieces, so a damaged length costs no more memory than the
    // file holds.
    int ReadBlock(uint64_t position, uint64_t length, std::vector<uint8_t>& block);
    int LoadFileHeaderInfo();
    int LoadBlockIndex(uint32_t count);
    int LoadFeatureIndex();
    int ReadFeatureData(uint32_t index, std::vector<uint8_t>& data);
    int GetFeatureDataLength(uint32_t index, uint32_t& length) const;
    static bool VerifyCRC(uint64_t length, const uint8_t* data, uint32_t value);
    int WriteBlockIndex(uint32_t recordsLength);
    static uint64_t CountFeatureDataSize(const FeatureItem& item);
    static void WriteFeatureDataToBuffer(const FeatureItem& item, std::vector<uint8_t>& buffer);

private:
    uint32_t m_indexPosition = 0;
    uint32_t m_indexLength = 0;
    uint32_t m_recordsPosition = 0;
    uint32_t m_recordsLength = 0;
    std::vector<IndexEntry> m_entries;
    uint8_t m_uuid[16] = {};
    std::string m_name;
    CFileBaseIO* m_stream = nullptr;
    uint32_t m_base = 0;
};
