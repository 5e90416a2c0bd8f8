#pragma once

#include "tracks/GPXTransmit.h"

#include <functional>
#include <string>
#include <string_view>

// Prints one track as a GPX 1.0 document, piece by piece, into a sink: the text of a long track
// is never held whole. The layout is one element per line, indented by tabs.
class GpxTrackWriter
{
public:
    // Takes the next piece of text; false stops the writing.
    using Sink = std::function<bool(std::string_view)>;

    explicit GpxTrackWriter(Sink sink) : m_sink(std::move(sink)) {}

    // The byte-order mark, the declaration, the metadata and the track. False when the sink
    // refused a piece.
    bool Write(const GpxMetadata& metadata, const TckInfo& info);

private:
    void Metadata(const GpxMetadata& metadata);
    void Head(const TckInfo& info);
    void Points(const TckInfo& info);
    void Point(const TckPt& point);

    void Indent(int depth);
    void Open(int depth, std::string_view name, std::string_view attributes = {});
    void Close(int depth, std::string_view name);
    // One element holding an 8-bit (GB2312) text, converted to UTF-8 and escaped.
    void Text8(int depth, std::string_view name, const char* field, std::size_t size);
    void Value(int depth, std::string_view name, std::string_view value);
    void Escaped(std::string_view text);
    void Put(std::string_view text);
    bool Flush();

    Sink m_sink;
    std::string m_buffer;
    bool m_failed = false;
};
