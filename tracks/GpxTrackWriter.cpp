/*
 * Builds a GPX document in a memory buffer and hands it to a sink in pieces of about 64 KiB. Write
 * sets the order: opening tags, metadata, track head, points, closing tags. The printing methods
 * append to m_buffer, and Put empties it through Flush once it is full. When the sink refuses a
 * piece, m_failed stays set and later text is dropped, so the printing methods need no error
 * checks of their own and Write takes the outcome from its last Flush.
 */
#include "tracks/GpxTrackWriter.h"

#include "tracks/TrackHelpers.h"

#include <charconv>
#include <cmath>
#include <cstring>

namespace {

constexpr char kGpxAttributes[] = " version=\"1.0\" creator=\"Sondrix\" "
                                  "xmlns:xsi=\"http://www.w3.org/2001/XMLSchema-instance\" "
                                  "xmlns=\"http://www.topografix.com/GPX/1/0\" "
                                  "xsi:schemaLocation=\"http://www.topografix.com/GPX/1/0 "
                                  "http://www.topografix.com/GPX/1/0/gpx.xsd\"";
// GPX 1.0 admits foreign elements only from another namespace, so the track's own values
// (colour, visibility, statistics) sit in one of their own. Readers match them by name.
constexpr char kExtensionAttributes[] = " xmlns=\"urn:sondrix:track:1\"";
// The buffer can pass this somewhat, since text is appended before the size is tested.
constexpr std::size_t kFlushBytes = 1 << 16;

// "%f": six decimals in the C locale.
std::string fixed6(double value)
{
    // GPX coordinates are plain decimals, with no form for NaN or infinity, so both print as
    // 0.000000.
    if (!std::isfinite(value))
        value = 0.0;
    // The largest double has 309 digits before the point; with sign, point and six decimals that
    // makes 317 characters, so to_chars cannot run out of room.
    char text[400];
    const auto result = std::to_chars(text, text + sizeof text, value, std::chars_format::fixed, 6);
    return std::string(text, result.ptr);
}

std::string decimal(long long value)
{
    char text[32];
    const auto result = std::to_chars(text, text + sizeof text, value);
    return std::string(text, result.ptr);
}

// Tests the bit pattern, not the number: -0.0 has its sign bit set, so Point counts it as an
// elevation and prints -0.000000.
bool allZero(double value)
{
    unsigned char bytes[sizeof value];
    std::memcpy(bytes, &value, sizeof value);
    for (unsigned char b : bytes)
        if (b)
            return false;
    return true;
}

} // namespace

bool GpxTrackWriter::Write(const GpxMetadata& metadata, const TckInfo& info)
{
    Put("\xEF\xBB\xBF<?xml version=\"1.0\" encoding=\"utf-8\" standalone=\"yes\"?>\n");
    Open(0, "gpx", kGpxAttributes);
    Metadata(metadata);
    Open(1, "trk");
    Head(info);
    Points(info);
    Close(1, "trk");
    Close(0, "gpx");
    return Flush();
}

void GpxTrackWriter::Metadata(const GpxMetadata& m)
{
    // The GPX 1.0 schema fixes the sequence of these elements, with bounds after them.
    const std::pair<const char*, const char*> texts[] = {
        {"name", m.name}, {"desc", m.desc},       {"author", m.author}, {"email", m.email},
        {"url", m.url},   {"urlname", m.urlname}, {"time", m.time},     {"keywords", m.keywords}};
    for (const auto& [name, field] : texts)
        Text8(1, name, field, 64);
    // Four zeros count as no bounds; one non-zero edge is enough to have them written.
    if (m.minlat == 0.0f && m.minlon == 0.0f && m.maxlat == 0.0f && m.maxlon == 0.0f)
        return;
    Indent(1);
    Put("<bounds minlat=\"" + fixed6(m.minlat) + "\" minlon=\"" + fixed6(m.minlon) +
        "\" maxlat=\"" + fixed6(m.maxlat) + "\" maxlon=\"" + fixed6(m.maxlon) + "\"/>\n");
}

void GpxTrackWriter::Head(const TckInfo& info)
{
    Text8(2, "name", info.szName, 32);
    if (info.iCount != 0)
        Value(2, "number", decimal(info.iCount));
    Open(2, "extensions", kExtensionAttributes);
    // The colour is printed as a signed number: 0xFF0000FF comes out as -16776961.
    Value(3, "color", decimal(static_cast<int32_t>(info.ulColor)));
    Value(3, "visible", info.bVisible ? "1" : "0");
    // A figure of a millionth or less is left out, and so is NaN, which fails the comparison.
    // Narrowing to float keeps about seven digits: 16777217 prints as 16777216.000000.
    if (std::fabs(info.dLength) > 1e-6)
        Value(3, "length", fixed6(static_cast<float>(info.dLength)));
    if (std::fabs(info.dArea) > 1e-6)
        Value(3, "area", fixed6(static_cast<float>(info.dArea)));
    if (info.lStartTime != 0)
        Value(3, "starttime", FormatGpxTime(info.lStartTime));
    if (info.lEndTime != 0)
        Value(3, "endtime", FormatGpxTime(info.lEndTime));
    Close(2, "extensions");
}

// Further segments begin where the head says, the first one at index 0 always.
void GpxTrackWriter::Points(const TckInfo& info)
{
    const std::size_t count = info.pPtList ? info.pPtList->size() : 0;
    if (count == 0) {
        Indent(2);
        Put("<trkseg/>\n");
        return;
    }
    Open(2, "trkseg");
    std::size_t nextStart = 0;
    for (std::size_t i = 0; i < count && !m_failed; ++i) {
        if (info.pSegmentStarts) {
            const std::vector<int>& starts = *info.pSegmentStarts;
            // The implicit first segment is already open, so starts at 0 or below are skipped.
            // With starts {0, 3} and five points, the split falls before point 3 and gives points
            // 0-2 and 3-4. Starts must rise strictly, because the cursor moves past one when i
            // reaches it.
            while (nextStart < starts.size() && starts[nextStart] <= 0)
                ++nextStart;
            if (nextStart < starts.size() && static_cast<std::size_t>(starts[nextStart]) == i) {
                Close(2, "trkseg");
                Open(2, "trkseg");
                ++nextStart;
            }
        }
        Point((*info.pPtList)[i]);
    }
    Close(2, "trkseg");
}

void GpxTrackWriter::Point(const TckPt& point)
{
    Indent(3);
    Put("<trkpt lat=\"" + fixed6(point.dLat) + "\" lon=\"" + fixed6(point.dLon) + "\"");
    const bool hasEle = !allZero(point.dEle);
    if (!hasEle && point.lTime == 0) {
        Put("/>\n");
        return;
    }
    Put(">\n");
    if (hasEle)
        Value(4, "ele", fixed6(static_cast<float>(point.dEle)));
    if (point.lTime != 0)
        Value(4, "time", FormatGpxTime(point.lTime));
    Close(3, "trkpt");
}

void GpxTrackWriter::Indent(int depth)
{
    m_buffer.append(static_cast<std::size_t>(depth), '\t');
}

void GpxTrackWriter::Open(int depth, std::string_view name, std::string_view attributes)
{
    Indent(depth);
    Put("<");
    Put(name);
    Put(attributes);
    Put(">\n");
}

void GpxTrackWriter::Close(int depth, std::string_view name)
{
    Indent(depth);
    Put("</");
    Put(name);
    Put(">\n");
}

void GpxTrackWriter::Text8(int depth, std::string_view name, const char* field, std::size_t size)
{
    // The bound keeps the scan inside a field that is filled to its end without a terminator; the
    // string copy below then supplies one.
    const std::size_t length = strnlen(field, size);
    if (length == 0)
        return;
    char utf8[513] = {};
    AnsicToUTF_8(std::string(field, length).c_str(), utf8, sizeof utf8);
    Indent(depth);
    Put("<");
    Put(name);
    Put(">");
    Escaped(utf8);
    Put("</");
    Put(name);
    Put(">\n");
}

// The value goes out unescaped, so it must hold no markup characters; text from the user belongs
// in Text8.
void GpxTrackWriter::Value(int depth, std::string_view name, std::string_view value)
{
    Indent(depth);
    Put("<");
    Put(name);
    Put(">");
    Put(value);
    Put("</");
    Put(name);
    Put(">\n");
}

void GpxTrackWriter::Escaped(std::string_view text)
{
    for (const char c : text) {
        switch (c) {
        case '<':
            Put("&lt;");
            break;
        case '>':
            Put("&gt;");
            break;
        case '&':
            Put("&amp;");
            break;
        case '"':
            Put("&quot;");
            break;
        case '\'':
            Put("&apos;");
            break;
        default:
            // Bytes of multi-byte UTF-8 characters pass unchanged. The size is not tested here but
            // at the next Put.
            m_buffer.push_back(c);
        }
    }
}

void GpxTrackWriter::Put(std::string_view text)
{
    m_buffer.append(text);
    if (m_buffer.size() >= kFlushBytes)
        Flush();
}

bool GpxTrackWriter::Flush()
{
    if (!m_failed && !m_buffer.empty() && !m_sink(m_buffer))
        m_failed = true;
    // Cleared after a failure too, so the buffer does not grow while the rest of the document is
    // printed in vain.
    m_buffer.clear();
    return !m_failed;
}
