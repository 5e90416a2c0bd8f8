#pragma once

#include "camera/exif/CExifLIB.h"
#include "camera/exif/TiffBlock.h"

#include <optional>

class QString;

// The EXIF reader-writer behind CExifLIB. It keeps only what the last read learnt: the byte
// order, the hemisphere flags and the thumbnail information.
class CExif final : public CExifLIB
{
public:
    CExif();
    ~CExif() override;

    bool ReadGPSInfo(const std::wstring& path, GPSDATAINFO* info) override;
    bool WriteGPSInfo(const wchar_t* path, float longitude, float latitude) override;
    bool HasGPSInfo(const std::wstring& path) override;
    bool GetImageSize(const std::wstring& path, int* width, int* height) override;
    bool ReadThumbInfo(const std::wstring& path, tag_ThumbInfo* info) override;
    int GetThumbnail(const std::wstring& path, unsigned char* buffer,
                     std::size_t bufferSize) override;
    int HasThumbInfo() override;

private:
    // The TIFF block of the file's first "Exif" APP1 segment; null without one. With
    // minimumFileSize, smaller files give null too.
    std::optional<TiffBlock> readTiff(const QString& path, qint64 minimumFileSize = 0);
    void readGpsEntries(const TiffBlock& block, const TiffIfd& gps, GPSDATAINFO& info,
                        bool& haveLatitude, bool& haveLongitude);
    void copyUncompressedThumbnail(const TiffBlock& block, unsigned char* buffer,
                                   std::size_t bufferSize) const;
    void copyJpegThumbnail(const TiffBlock& block, unsigned char* buffer,
                           std::size_t bufferSize) const;

    bool m_bigEndian = false;
    bool m_latitudeNorth = true;
    bool m_longitudeEast = true;
    bool m_aboveSeaLevel = true;
    tag_ThumbInfo m_thumbInfo;
    int m_hasThumbInfo = 0;
};
