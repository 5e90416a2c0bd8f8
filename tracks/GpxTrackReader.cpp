#include "tracks/GpxTrackReader.h"

#include "platform/Coordinates.h"
#include "platform/Numbers.h"
#include "tracks/TrackHelpers.h"

#include <charconv>
#include <cmath>
#include <cstring>
#include <limits>
#include <string_view>

namespace {

// Deeper nesting than this is no track file.
constexpr int kMaxNesting = 256;
constexpr std::size_t kMaxAsciiValue = 127;
// A point with elevation and time takes some 100 to 120 bytes in the files programs write.
constexpr qint64 kBytesPerPointGuess = 96;

// Head elements, as bits of Head::seen: only the first of each counts.
enum HeadBit : unsigned
{
    kName = 1u << 0,
    kNumber = 1u << 1,
    kColor = 1u << 2,
    kVisible = 1u << 3,
    kLength = 1u << 4,
    kArea = 1u << 5,
    kStartTime = 1u << 6,
    kEndTime = 1u << 7,
};

struct HeadName
{
    const char* name;
    HeadBit bit;
};

constexpr HeadName kHeadNames[] = {
    {"name", kName},     {"number", kNumber}, {"color", kColor},         {"visible", kVisible},
    {"length", kLength}, {"area", kArea},     {"starttime", kStartTime}, {"endtime", kEndTime},
};

unsigned headBit(QStringView name)
{
    for (const HeadName& head : kHeadNames) {
        if (name == QLatin1StringView(head.name))
            return head.bit;
    }
    return 0;
}

// The text after leading blanks and one '+'; empty when a second sign follows ("+-5"): a number
// has one sign.
std::string_view trimmed(const char* text)
{
    std::string_view view(text);
    while (!view.empty() && (view.front() == ' ' || view.front() == '\t' || view.front() == '\r' ||
                             view.front() == '\n'))
        view.remove_prefix(1);
    if (!platform::dropPlusSign(view))
        return {};
    return view;
}

// atof without the locale: the longest leading number; 0 for none, for overflow and for NaN.
double leadingDouble(const char* text)
{
    const std::string_view view = trimmed(text);
    double value = 0.0;
    const auto result = std::from_chars(view.data(), view.data() + view.size(), value);
    if (result.ec != std::errc() || !std::isfinite(value))
        return 0.0;
    return value;
}

// An elevation as the track file keeps it (a float): false for a number that is not finite or
// more than a float holds (NaN, inf, 1e39), which is left out; text without a number is 0.
bool elevationOf(const char* text, double& elevation)
{
    const std::string_view view = trimmed(text);
    double value = 0.0;
    const auto result = std::from_chars(view.data(), view.data() + view.size(), value);
    if (result.ec == std::errc::result_out_of_range) {
        elevation = 0.0;
        const auto read = static_cast<std::size_t>(result.ptr - view.data());
        return platform::isTooSmallForDouble(view.substr(0, read));
    }
    if (result.ec == std::errc() && !(std::fabs(value) <= std::numeric_limits<float>::max()))
        return false; // NaN fails the comparison too
    elevation = result.ec == std::errc() ? value : 0.0;
    return true;
}

// atoi without its overflow: the leading integer, clamped to 32 bits.
int64_t leadingInteger(const char* text)
{
    const std::string_view view = trimmed(text);
    long long value = 0;
    const auto result = std::from_chars(view.data(), view.data() + view.size(), value);
    if (result.ec == std::errc::result_out_of_range)
        return view.front() == '-' ? std::numeric_limits<int32_t>::min()
                                   : std::numeric_limits<int32_t>::max();
    if (result.ec != std::errc())
        return 0;
    if (value > std::numeric_limits<int32_t>::max())
        return std::numeric_limits<int32_t>::max();
    if (value < std::numeric_limits<int32_t>::min())
        return std::numeric_limits<int32_t>::min();
    return value;
}

// A value as 8-bit text for the number and time readers: its leading ASCII part, which is all a
// number or a date can be.
const char* asciiPrefix(QStringView value, char (&out)[kMaxAsciiValue + 1])
{
    std::size_t i = 0;
    for (; i < kMaxAsciiValue && i < static_cast<std::size_t>(value.size()); ++i) {
        const char16_t c = value[static_cast<qsizetype>(i)].unicode();
        if (c == 0 || c > 0x7F)
            break;
        out[i] = static_cast<char>(c);
    }
    out[i] = '\0';
    return out;
}

// A coordinate attribute in full: ASCII only, a number, a possible place on the globe.
bool coordinateOf(QStringView text, double limit, double& value)
{
    char ascii[kMaxAsciiValue + 1];
    asciiPrefix(text, ascii);
    return std::strlen(ascii) == static_cast<std::size_t>(text.size()) &&
           platform::parseCoordinate(ascii, limit, value);
}

// A time element's leading ASCII text: 0 (absent) when it is empty or not a date.
int32_t timeOf(const char* text)
{
    SYSTEMTIME st;
    DTSTR2SYS(text, st);
    return static_cast<int32_t>(ChangeSYSTIMEToTime_T(st));
}

bool isSpace(QChar c)
{
    return c == u' ' || c == u'\t' || c == u'\r' || c == u'\n';
}

QStringView trimmedView(QStringView text)
{
    while (!text.isEmpty() && isSpace(text.front()))
        text = text.mid(1);
    while (!text.isEmpty() && isSpace(text.back()))
        text.chop(1);
    return text;
}

} // namespace

GpxTrackReader::GpxTrackReader(Source source, CGPXTransmit::ReadPart part, Tokens tokens)
    : m_source(std::move(source)), m_part(part)
{
    if (tokens == Tokens::Plain)
        m_plain = std::make_unique<PlainXmlScanner>(m_source);
    // Names are matched as written, prefixes included, whatever namespaces they declare.
    m_xml.setNamespaceProcessing(false);
}

void GpxTrackReader::ExpectBytes(qint64 bytes)
{
    if (m_part != CGPXTransmit::ReadPart::HeadOnly && bytes > 0)
        m_points.reserve(static_cast<std::size_t>(bytes / kBytesPerPointGuess));
}

QStringView GpxTrackReader::Attribute(QLatin1StringView name) const
{
    if (m_plain)
        return m_plain->attribute(name);
    // The view points into the attributes, so they are kept until the next call.
    m_attributes = m_xml.attributes();
    return m_attributes.value(name);
}

bool GpxTrackReader::Feed()
{
    QByteArray bytes = m_source();
    if (bytes.isEmpty())
        return false;
    if (!m_started) {
        // A byte-order mark picks UTF-16; everything else is read as UTF-8, whatever its
        // declaration says.
        m_started = true;
        m_utf16 = bytes.startsWith("\xFF\xFE") || bytes.startsWith("\xFE\xFF");
        if (m_utf16) {
            m_decoder = QStringDecoder(bytes.startsWith("\xFF\xFE") ? QStringConverter::Utf16LE
                                                                    : QStringConverter::Utf16BE);
        } else {
            if (bytes.startsWith("\xEF\xBB\xBF"))
                bytes.remove(0, 3);
            // Text handed over as a string fixes the reader's decoding to UTF-8 for the bytes
            // that follow, so an encoding declaration cannot change it.
            m_xml.addData(QString());
        }
    }
    if (!m_utf16) {
        if (bytes.contains('\0')) { // no XML text holds one
            m_bad = true;
            return false;
        }
        m_xml.addData(bytes);
        return true;
    }
    const QString text = m_decoder.decode(bytes);
    if (text.contains(QChar(0))) {
        m_bad = true;
        return false;
    }
    m_xml.addData(text);
    return true;
}

QXmlStreamReader::TokenType GpxTrackReader::Next()
{
    if (m_plain) {
        const QXmlStreamReader::TokenType token = m_plain->readNext();
        m_bad = m_bad || token == QXmlStreamReader::Invalid;
        return token;
    }
    for (;;) {
        const QXmlStreamReader::TokenType token = m_xml.readNext();
        if (token == QXmlStreamReader::Invalid &&
            m_xml.error() == QXmlStreamReader::PrematureEndOfDocumentError && !m_bad && Feed())
            continue;
        if (token == QXmlStreamReader::Invalid)
            m_bad = true;
        return token;
    }
}

bool GpxTrackReader::Enter()
{
    return ++m_depth <= kMaxNesting;
}

bool GpxTrackReader::Read(TckInfo& info)
{
    if (!Document() || m_bad)
        return false;
    Commit(info);
    if (m_part == CGPXTransmit::ReadPart::WholeTrack)
        return true;
    return m_firstSegmentHasPoint;
}

bool GpxTrackReader::Document()
{
    for (;;) {
        const QXmlStreamReader::TokenType token = Next();
        if (token == QXmlStreamReader::Invalid || token == QXmlStreamReader::EndDocument)
            return false;
        if (token != QXmlStreamReader::StartElement)
            continue;
        if (Name() != u"gpx" || !Enter())
            return false;
        break;
    }
    // The root's children: the first track counts, everything else is only checked.
    for (;;) {
        const QXmlStreamReader::TokenType token = Next();
        if (token == QXmlStreamReader::Invalid)
            return false;
        if (token == QXmlStreamReader::EndElement)
            return true; // the root ends; what follows it is not read
        if (token != QXmlStreamReader::StartElement)
            continue;
        const bool ok = !m_hasTrack && Name() == u"trk" ? Track() : Skip();
        if (!ok)
            return false;
    }
}

bool GpxTrackReader::Track()
{
    if (!Enter())
        return false;
    m_hasTrack = true;
    bool firstSegment = true;
    for (;;) {
        const QXmlStreamReader::TokenType token = Next();
        if (token == QXmlStreamReader::Invalid)
            return false;
        if (token == QXmlStreamReader::EndElement) {
            Leave();
            return true;
        }
        if (token != QXmlStreamReader::StartElement)
            continue;
        const QStringView name = Name();
        bool ok = true;
        if (name == u"trkseg") {
            ok = Segment(firstSegment);
            firstSegment = false;
        } else if (name == u"extensions" && !m_head.hasExtensions) {
            ok = Extensions();
        } else if (headBit(name) != 0) {
            ok = HeadValue(m_head.values, m_head.seen);
        } else {
            ok = Skip();
        }
        if (!ok)
            return false;
    }
}

bool GpxTrackReader::Extensions()
{
    if (!Enter())
        return false;
    m_head.hasExtensions = true;
    for (;;) {
        const QXmlStreamReader::TokenType token = Next();
        if (token == QXmlStreamReader::Invalid)
            return false;
        if (token == QXmlStreamReader::EndElement) {
            Leave();
            return true;
        }
        if (token != QXmlStreamReader::StartElement)
            continue;
        const bool ok =
            headBit(Name()) != 0 ? HeadValue(m_head.extensions, m_head.seenExt) : Skip();
        if (!ok)
            return false;
    }
}

// One head element: only the first of its name is taken.
bool GpxTrackReader::HeadValue(TckInfo& values, unsigned& seen)
{
    const unsigned bit = headBit(Name());
    if (seen & bit)
        return Skip();
    seen |= bit;
    QString text;
    if (!ElementText([&text](QStringView value) { text = value.toString(); }))
        return false;
    if (bit == kName) {
        std::memset(values.szName, 0, sizeof values.szName);
        UTF_8ToAnsic(text.toUtf8().constData(), values.szName, 32);
        return true;
    }
    char ascii[kMaxAsciiValue + 1];
    const char* value = asciiPrefix(text, ascii);
    switch (bit) {
    case kNumber:
        values.iCount = static_cast<int32_t>(leadingInteger(value));
        break;
    case kColor:
        values.ulColor = static_cast<uint32_t>(static_cast<int32_t>(leadingInteger(value)));
        break;
    case kVisible:
        values.bVisible = leadingInteger(value) != 0;
        break;
    case kLength:
        values.dLength = leadingDouble(value);
        break;
    case kArea:
        values.dArea = leadingDouble(value);
        break;
    case kStartTime:
        values.lStartTime = timeOf(value);
        break;
    default:
        values.lEndTime = timeOf(value);
        break;
    }
    return true;
}

bool GpxTrackReader::Segment(bool first)
{
    if (!Enter())
        return false;
    const bool keep = m_part == CGPXTransmit::ReadPart::WholeTrack ||
                      (m_part == CGPXTransmit::ReadPart::FirstSegment && first);
    if (keep)
        m_segmentStarts.push_back(static_cast<int>(m_points.size()));
    for (;;) {
        const QXmlStreamReader::TokenType token = Next();
        if (token == QXmlStreamReader::Invalid)
            return false;
        if (token == QXmlStreamReader::EndElement) {
            Leave();
            return true;
        }
        if (token != QXmlStreamReader::StartElement)
            continue;
        bool ok = true;
        if (Name() == u"trkpt") {
            TckPt point;
            if (!Coordinates(point)) {
                ++m_dropped;
                ok = Skip();
            } else {
                m_firstSegmentHasPoint = m_firstSegmentHasPoint || first;
                ok = keep ? TrackPoint(point) : Skip();
            }
        } else {
            ok = Skip();
        }
        if (!ok)
            return false;
    }
}

// The trkpt just started: false when its lat or lon is missing or no possible coordinate.
bool GpxTrackReader::Coordinates(TckPt& point) const
{
    return coordinateOf(Attribute(QLatin1StringView("lat")), platform::kMaxLatitude, point.dLat) &&
           coordinateOf(Attribute(QLatin1StringView("lon")), platform::kMaxLongitude, point.dLon);
}

// Every point stands alone: a missing elevation or time is absent, never inherited.
bool GpxTrackReader::TrackPoint(TckPt point)
{
    if (!Enter())
        return false;
    char number[kMaxAsciiValue + 1];
    bool hasEle = false;
    bool hasTime = false;
    for (;;) {
        const QXmlStreamReader::TokenType token = Next();
        if (token == QXmlStreamReader::Invalid)
            return false;
        if (token == QXmlStreamReader::EndElement)
            break;
        if (token != QXmlStreamReader::StartElement)
            continue;
        const QStringView name = Name();
        bool ok = true;
        // Read where the reader holds the text: no string per value.
        if (name == u"ele" && !hasEle) {
            hasEle = true;
            ok = ElementText([&](QStringView text) {
                if (!elevationOf(asciiPrefix(text, number), point.dEle))
                    ++m_droppedElevations;
            });
        } else if (name == u"time" && !hasTime) {
            hasTime = true;
            ok = ElementText(
                [&](QStringView text) { point.lTime = timeOf(asciiPrefix(text, number)); });
        } else {
            ok = Skip();
        }
        if (!ok)
            return false;
    }
    Leave();
    m_points.push_back(point);
    return true;
}

// The element just started: its first text of its own (not of a child), trimmed; nothing when
// it has none.
template <typename Take>
bool GpxTrackReader::ElementText(Take&& take)
{
    if (!Enter())
        return false;
    const int own = m_depth;
    bool found = false;
    for (;;) {
        const QXmlStreamReader::TokenType token = Next();
        if (token == QXmlStreamReader::Invalid)
            return false;
        if (token == QXmlStreamReader::StartElement) {
            if (!Enter())
                return false;
        } else if (token == QXmlStreamReader::EndElement) {
            const bool ownEnd = m_depth == own;
            Leave();
            if (ownEnd)
                return true;
        } else if (token == QXmlStreamReader::Characters && m_depth == own && !found) {
            const QStringView value = trimmedView(Text());
            if (!value.isEmpty()) {
                take(value);
                found = true;
            }
        }
    }
}

// The element just started and everything in it, unread.
bool GpxTrackReader::Skip()
{
    if (!Enter())
        return false;
    const int own = m_depth;
    for (;;) {
        const QXmlStreamReader::TokenType token = Next();
        if (token == QXmlStreamReader::Invalid)
            return false;
        if (token == QXmlStreamReader::StartElement) {
            if (!Enter())
                return false;
        } else if (token == QXmlStreamReader::EndElement) {
            const bool ownEnd = m_depth == own;
            Leave();
            if (ownEnd)
                return true;
        }
    }
}

// The head as the track gives it: name and number from the track itself, the other values from
// its extensions element when it has one, else from the track.
void GpxTrackReader::Commit(TckInfo& info)
{
    const bool wantsHead = m_part != CGPXTransmit::ReadPart::FirstSegment;
    if (wantsHead && m_hasTrack &&
        (m_part == CGPXTransmit::ReadPart::WholeTrack || m_firstSegmentHasPoint)) {
        if (m_head.seen & kName)
            std::memcpy(info.szName, m_head.values.szName, sizeof info.szName);
        if (m_head.seen & kNumber)
            info.iCount = m_head.values.iCount;
        const TckInfo& owner = m_head.hasExtensions ? m_head.extensions : m_head.values;
        const unsigned seen = m_head.hasExtensions ? m_head.seenExt : m_head.seen;
        if (seen & kColor)
            info.ulColor = owner.ulColor;
        if (seen & kVisible)
            info.bVisible = owner.bVisible;
        if (seen & kLength)
            info.dLength = owner.dLength;
        if (seen & kArea)
            info.dArea = owner.dArea;
        if ((seen & kStartTime) && owner.lStartTime != 0)
            info.lStartTime = owner.lStartTime;
        if ((seen & kEndTime) && owner.lEndTime != 0)
            info.lEndTime = owner.lEndTime;
    }
    const bool wantsPoints = m_part == CGPXTransmit::ReadPart::WholeTrack || m_firstSegmentHasPoint;
    if (!wantsPoints || m_part == CGPXTransmit::ReadPart::HeadOnly || !info.pPtList)
        return;
    const int base = static_cast<int>(info.pPtList->size());
    if (info.pSegmentStarts) {
        for (const int start : m_segmentStarts)
            info.pSegmentStarts->push_back(base + start);
    }
    // A document of few points for its size leaves no room unused with the caller.
    if (m_points.capacity() / 2 > m_points.size())
        m_points.shrink_to_fit();
    if (info.pPtList->empty())
        info.pPtList->swap(m_points);
    else
        info.pPtList->insert(info.pPtList->end(), m_points.begin(), m_points.end());
}
