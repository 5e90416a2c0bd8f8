#pragma once

#include "tracks/GPXTransmit.h"
#include "tracks/PlainXmlScanner.h"

#include <QByteArray>
#include <QStringDecoder>
#include <QXmlStreamReader>

#include <functional>
#include <memory>

// Reads the first track of a GPX document as a stream: the text is decoded and parsed a piece at
// a time and only the points are kept, so memory stays near the size of the points themselves.
// Nothing reaches the caller's track unless the whole document parsed.
class GpxTrackReader
{
public:
    // Gives the next piece of the file; an empty piece ends it.
    using Source = std::function<QByteArray()>;

    // Which reader takes the document apart: the plain scanner, which gives up on what it does
    // not know (GaveUp(); nothing was handed over then, and the document is for the full
    // reader), or the full XML reader.
    enum class Tokens
    {
        Plain,
        Full
    };

    GpxTrackReader(Source source, CGPXTransmit::ReadPart part, Tokens tokens = Tokens::Full);

    bool GaveUp() const { return m_plain && m_plain->gaveUp(); }
    // Points of the track left out because their lat or lon is missing or no possible
    // coordinate (counted in every segment, whatever part is read).
    int Dropped() const { return m_dropped; }
    // Elevations of the points read left out (0, as without ele): not a finite number, or more
    // than the float a track file keeps.
    int DroppedElevations() const { return m_droppedElevations; }

    // Sizes the point list for a document of that many bytes, so that it rarely grows by copying
    // (each copy takes fresh memory).
    void ExpectBytes(qint64 bytes);

    // True when the document is well formed and holds what `part` asks for; info then holds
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
    QStringView Name() const { return m_plain ? m_plain->qualifiedName() : m_xml.qualifiedName(); }
    QStringView Text() const { return m_plain ? m_plain->text() : m_xml.text(); }
    QStringView Attribute(QLatin1StringView name) const;
    bool Feed();
    bool Document();
    bool Track();
    bool Segment(bool first);
    bool Coordinates(TckPt& point) const;
    bool TrackPoint(TckPt point);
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
    mutable QXmlStreamAttributes m_attributes;
    std::unique_ptr<PlainXmlScanner> m_plain; // set: the tokens come from it, not m_xml
    QStringDecoder m_decoder;
    bool m_started = false;
    bool m_utf16 = false;
    bool m_bad = false;
    int m_depth = 0;
    int m_dropped = 0;
    int m_droppedElevations = 0;

    bool m_hasTrack = false;
    bool m_firstSegmentHasPoint = false;
    Head m_head;
    TckPtList m_points;
    std::vector<int> m_segmentStarts;
};
