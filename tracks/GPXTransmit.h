#pragma once

#include "harnex_export.h"
#include "tracks/TckPtList.h"

#include <QByteArray>

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

// The head of a track as it is written to and read from a GPX file.
struct HARNEX_EXPORT TckInfo
{
    char szName[33] = {};
    int32_t iCount = 0;
    uint32_t ulColor = 0;
    bool bVisible = false;
    double dLength = 0.0;
    double dArea = 0.0;
    int32_t lStartTime = 0;
    int32_t lEndTime = 0;
    TckPtList* pPtList = nullptr; // points to write, or the list reading appends to
    // Optional: where each segment begins in the point list; reading fills it, writing starts a
    // new trkseg at each of these indexes. Without it all points form one segment.
    std::vector<int>* pSegmentStarts = nullptr;
};

// File-level metadata: eight texts of at most 64 bytes and the bounds.
struct HARNEX_EXPORT GpxMetadata
{
    char name[65] = {};
    char desc[65] = {};
    char author[65] = {};
    char email[65] = {};
    char url[65] = {};
    char urlname[65] = {};
    char time[65] = {};
    char keywords[65] = {};
    float minlat = 0.0f;
    float minlon = 0.0f;
    float maxlat = 0.0f;
    float maxlon = 0.0f;
};

class QIODevice;

// Writes and reads one track as GPX 1.0. One transmitter serves one operation. Both directions
// stream: the text of a long track is never held whole, only its points. Reading never writes:
// line ends and UTF-16 are handled in memory.
class HARNEX_EXPORT CGPXTransmit
{
public:
    enum class ReadPart
    {
        WholeTrack,   // head and the points of every segment of the first track
        HeadOnly,     // head of a track that has a segment with a point
        FirstSegment, // points of the first segment of such a track, no head values
    };

    CGPXTransmit();
    virtual ~CGPXTransmit();
    CGPXTransmit(const CGPXTransmit&) = delete;
    CGPXTransmit& operator=(const CGPXTransmit&) = delete;

    void Release();
    void SetMetadata(const GpxMetadata& metadata) { m_metadata = metadata; }
    void SetTrkInfo(TckInfo* info) { m_pTrkInfo = info; }

    // False when the document cannot be built or the file cannot be written completely; an
    // existing file is then left as it was. Without replaceExisting an existing file is never
    // replaced and the write fails.
    bool WriteTrkFile(const std::u16string& path, bool replaceExisting = true);
    bool ReadTrkFile(const std::u16string& path, TckInfo* info);
    bool ReadTrkHead(const std::u16string& path, TckInfo* info);
    bool ReadTrkPoints(const std::u16string& path, TckInfo* info);

    // The reader behind the three above, on the file's bytes (also used by the fuzz target).
    bool ReadTrkData(const QByteArray& bytes, TckInfo* info, ReadPart part);
    // The printed document with its byte-order mark, as WriteTrkFile stores it.
    bool BuildTrkDocument(std::string& out);

    // Points of the track the last read left out because their lat or lon was missing or no
    // possible coordinate (also logged for a file).
    int DroppedPoints() const { return m_droppedPoints; }
    // Elevations of the points the last read kept that were left out (0): no finite number, or
    // more than the float a track file holds (also logged for a file).
    int DroppedElevations() const { return m_droppedElevations; }

    // Files above this size are refused before they are read.
    static constexpr qint64 kMaxFileBytes = 256LL * 1024 * 1024;

private:
    bool Read(const std::u16string& path, TckInfo* info, ReadPart part);
    // source gives the document of that many bytes a piece at a time; rewind starts it again.
    bool ReadFrom(const std::function<QByteArray()>& source, const std::function<bool()>& rewind,
                  qint64 bytes, TckInfo& info, ReadPart part);
    bool WriteTo(QIODevice& file);

    GpxMetadata m_metadata;
    TckInfo* m_pTrkInfo = nullptr;
    int m_droppedPoints = 0;
    int m_droppedElevations = 0;
};
