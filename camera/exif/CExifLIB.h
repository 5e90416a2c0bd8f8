#pragma once

#include "exif_export.h"
#include "platform/SystemTime.h"

#include <cstddef>
#include <cstdint>
#include <string>

// A photo's GPS position as read from its EXIF GPS directory.
struct EXIF_EXPORT GPSDATAINFO
{
    GPSDATAINFO();

    float latitude;   // degrees, negative south
    float longitude;  // degrees, negative west
    int32_t altitude; // whole metres, negative below sea level
    SYSTEMTIME time;  // date and time of the GPS stamps; day of week and milliseconds unset
};

// Fourteen values of the thumbnail directory (IFD1), each in the file's byte order: the first two
// bytes of the entry's value field, except the thumbnail offset and length, which are the entry's
// 32-bit value cut to 16 bits.
struct EXIF_EXPORT tag_ThumbInfo
{
    uint16_t ImageWidth = 0;
    uint16_t ImageLength = 0;
    uint16_t BitsPerSample = 0;
    uint16_t Compression = 0;
    uint16_t PhotometricInterpretation = 0;
    uint16_t StripOffsets = 0;
    uint16_t SamplesPerPixel = 0;
    uint16_t RowsPerStrip = 0;
    uint16_t StripByteCounts = 0;
    uint16_t XResolution = 0;
    uint16_t YResolution = 0;
    uint16_t ResolutionUnit = 0;
    uint16_t JPEGInterchangeFormat = 0;
    uint16_t JPEGInterchangeFormatLength = 0;
};
static_assert(sizeof(tag_ThumbInfo) == 28, "fourteen 16-bit values");

// Reader and writer of a JPEG photo's EXIF data, obtained from CreateExifLib. Paths are wide
// strings; no file stays open between calls. The operations read at most the first "Exif" APP1
// segment of the file (64 KiB) for the EXIF data.
class EXIF_EXPORT CExifLIB
{
public:
    CExifLIB() = default;
    CExifLIB(const CExifLIB&) = default;
    CExifLIB& operator=(const CExifLIB&) = default;
    virtual ~CExifLIB();

    // True when both latitude and longitude were read.
    virtual bool ReadGPSInfo(const std::wstring& path, GPSDATAINFO* info) = 0;
    // Writes the position into the GPS directory; false, with the photo unchanged, on any failure:
    // errno then tells the call that failed, 0 for a photo whose JPEG or EXIF data is unusable.
    virtual bool WriteGPSInfo(const wchar_t* path, float longitude, float latitude) = 0;
    virtual bool HasGPSInfo(const std::wstring& path) = 0;
    // Width and height from the baseline start-of-frame segment, both 0 on failure.
    virtual bool GetImageSize(const std::wstring& path, int* width, int* height) = 0;
    virtual bool ReadThumbInfo(const std::wstring& path, tag_ThumbInfo* info) = 0;
    // Copies the thumbnail learnt by the last ReadThumbInfo into the buffer when it fits in
    // bufferSize bytes; always 0.
    virtual int GetThumbnail(const std::wstring& path, unsigned char* buffer,
                             std::size_t bufferSize) = 0;
    // 1 after a successful ReadThumbInfo, else 0.
    virtual int HasThumbInfo() = 0;
};

// A new reader-writer, or null when memory runs out.
EXIF_EXPORT CExifLIB* CreateExifLib();
// Deletes a reader-writer from CreateExifLib; null is ignored.
EXIF_EXPORT void ReleaseExifLib(CExifLIB* lib);
