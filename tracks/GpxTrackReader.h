#pragma once

#include "tracks/GPXTransmit.h"

#include <QByteArray>
#include <QStringDecoder>
#include <QXmlStreamReader>

#include <functional>

// Reads the first track of a GPX document as a stream: the text is decoded and parsed a piece at
// a time and only the points are kept, so memory stays near the size of the points themselves.
// Nothing reaches the caller's track unless the whole document parsed.
class GpxTrackReader
{
public:
    // Gives the next piece of the file; an empty piece ends it.
    using Source = std::function<QByteArray()>;

    GpxTrackReader(Source source, CGPXTransmit::ReadPart part);

    // True when the document is well formed and holds what the part asks for; info then holds
    // the head and its list the points.
    bool Read(TckInfo& info);

private:
    struct Head
    {
        TckInfo values;     // the values found directly under the track
        TckInfo extensions; // the values found in its extensions element
        bool hasExtensions = false;
        unsigned seen = 0; // bits of the head elements already taken, per owner
        unsigned seenExt = 0;
    };

    QXmlStreamReader::TokenType Next();
    bool Feed();
    bool Document();
    bool Track();
    bool Segment(bool first);
    bool TrackPoint();
    bool HeadValue(TckInfo& values, unsigned& seen);
    bool Extensions();
    bool Skip();
    // take gets the text while the reader still holds it.
    template <typename Take>
    bool ElementText(Take&& take);
    bool Enter();
    void Leave() { --m_depth; }
    void Commit(TckInfo& info);

    Source m_source;
    CGPXTransmit::ReadPart m_part;
    QXmlStreamReader m_xml;
    QStringDecoder m_decoder;
    bool m_started = false;
    bool m_utf16 = false;
    bool m_bad = false;
    int m_depth = 0;

    bool m_hasTrack = false;
    bool m_firstSegmentHasPoint = false;
    Head m_head;
    TckPtList m_points;
    std::vector<int> m_segmentStarts;
};
