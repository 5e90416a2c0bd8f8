#include "framework/mapview/CGPXTransmit.h"

#include "platform/Coordinates.h"
#include "platform/Numbers.h"

#include <QFile>
#include <QFileInfo>

#include <rapidxml/rapidxml.hpp>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstring>
#include <limits>
#include <memory>
#include <new>
#include <string_view>

namespace kelvane {

namespace {

using Node = rapidxml::xml_node<char>;

constexpr qint64 kReadPiece = 1024 * 1024;

std::string_view valueOf(const Node* element)
{
    return element ? std::string_view(element->value(), element->value_size()) : std::string_view();
}

std::string_view childText(const Node* parent, const char* name)
{
    return valueOf(parent->first_node(name));
}

std::string_view attributeText(const Node* element, const char* name)
{
    const rapidxml::xml_attribute<char>* attribute = element->first_attribute(name);
    return attribute ? std::string_view(attribute->value(), attribute->value_size())
                     : std::string_view();
}

// The leading number of a text in the C locale, after blanks and an optional '+': "1.5" read as
// an int gives 1, text without a number (also "+-5": one sign) gives 0.
template <typename Number>
Number leadingNumber(std::string_view text)
{
    const auto start = text.find_first_not_of(" \t\r\n");
    if (start == std::string_view::npos)
        return 0;
    text.remove_prefix(start);
    if (!platform::dropPlusSign(text) || text.empty())
        return 0;
    Number value = 0;
    const auto result = std::from_chars(text.data(), text.data() + text.size(), value);
    if (result.ec == std::errc::result_out_of_range) {
        const auto read = static_cast<std::size_t>(result.ptr - text.data());
        if (platform::isTooSmallForDouble(text.substr(0, read)))
            return 0;
        return text.front() == '-' ? std::numeric_limits<Number>::lowest()
                                   : std::numeric_limits<Number>::max();
    }
    return result.ec == std::errc() ? value : 0;
}

int32_t intOf(std::string_view text)
{
    const auto value = leadingNumber<long long>(text);
    return static_cast<int32_t>(std::clamp<long long>(value, std::numeric_limits<int32_t>::min(),
                                                      std::numeric_limits<int32_t>::max()));
}

// A float field's value; 0 when the text's number is not finite or more than a float holds
// (NaN, "inf", 1e39), with held set false.
float floatOf(std::string_view text, bool* held = nullptr)
{
    const double value = leadingNumber<double>(text);
    const bool fits = std::isfinite(value) && std::fabs(value) <= std::numeric_limits<float>::max();
    if (held)
        *held = fits;
    return fits ? static_cast<float>(value) : 0.0f;
}

// Bytes of the character that starts at text[at]: UTF-8 by its lead byte; in the GB2312 family
// one byte below 0x80, four for a lead followed by a digit (GB18030), two otherwise.
std::size_t characterLength(std::string_view text, std::size_t at, FILETYPE encoding)
{
    const auto lead = static_cast<unsigned char>(text[at]);
    if (lead < 0x80)
        return 1;
    if (encoding == FILETYPE_UTF8)
        return lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : lead >= 0xC0 ? 2 : 1;
    const bool digitFollows = at + 1 < text.size() && text[at + 1] >= '0' && text[at + 1] <= '9';
    return digitFollows ? 4 : 2;
}

// Copies as many whole characters as fit before the field's ending zero.
template <std::size_t Size>
void copyText(char (&field)[Size], std::string_view text, FILETYPE encoding)
{
    std::size_t used = 0;
    while (used < text.size()) {
        const std::size_t next = used + characterLength(text, used, encoding);
        if (next > Size - 1)
            break;
        used = next;
    }
    used = std::min(used, text.size());
    if (used > 0)
        std::memcpy(field, text.data(), used);
    field[used] = '\0';
}

// Element nesting of the text, counted the way an XML parser opens and closes elements
// (comments, CDATA, declarations and quoted attribute values skipped). Stops counting once the
// limit is passed.
int nestingDepth(std::string_view text, int limit)
{
    int depth = 0;
    int deepest = 0;
    std::size_t at = 0;
    auto skipPast = [&](std::string_view end) {
        const auto found = text.find(end, at);
        at = found == std::string_view::npos ? text.size() : found + end.size();
    };
    while (at < text.size() && deepest <= limit) {
        at = text.find('<', at);
        if (at == std::string_view::npos)
            break;
        const std::string_view rest = text.substr(at);
        if (rest.rfind("<!--", 0) == 0) {
            skipPast("-->");
        } else if (rest.rfind("<![CDATA[", 0) == 0) {
            skipPast("]]>");
        } else if (rest.rfind("<?", 0) == 0) {
            skipPast("?>");
        } else if (rest.rfind("<!", 0) == 0 || rest.rfind("</", 0) == 0) {
            depth -= rest[1] == '/' ? 1 : 0;
            skipPast(">");
        } else {
            char quote = 0;
            std::size_t end = at + 1;
            for (; end < text.size(); ++end) {
                const char c = text[end];
                if (quote)
                    quote = c == quote ? 0 : quote;
                else if (c == '"' || c == '\'')
                    quote = c;
                else if (c == '>')
                    break;
            }
            const bool selfClosing = end < text.size() && text[end - 1] == '/';
            if (!selfClosing)
                deepest = std::max(deepest, ++depth);
            at = end + 1;
        }
    }
    return deepest;
}

// One wpt element: attributes lat and lon, child elements by name (the first of each name).
// Null when lat or lon is missing or no possible coordinate. An elevation a float cannot hold is
// left out (0, as without ele) and elevationHeld set false.
StGpxWayPoint* readWayPoint(const Node* wpt, FILETYPE encoding, bool& elevationHeld)
{
    double latitude = 0.0;
    double longitude = 0.0;
    if (!platform::parseCoordinate(attributeText(wpt, "lat"), platform::kMaxLatitude, latitude) ||
        !platform::parseCoordinate(attributeText(wpt, "lon"), platform::kMaxLongitude, longitude))
        return nullptr;
    auto* point = new StGpxWayPoint;
    std::memset(point, 0, sizeof *point);
    point->latitude = latitude;
    point->longitude = longitude;
    point->elevation = floatOf(childText(wpt, "ele"), &elevationHeld);
    point->speed = floatOf(childText(wpt, "speed"));
    point->azimuth = floatOf(childText(wpt, "dbAzimuth"));
    copyText(point->time, childText(wpt, "time"), encoding);
    point->magvar = floatOf(childText(wpt, "magvar"));
    point->geoHeight = intOf(childText(wpt, "geoidheight"));
    copyText(point->name, childText(wpt, "name"), encoding);
    copyText(point->comment, childText(wpt, "cmt"), encoding);
    copyText(point->description, childText(wpt, "desc"), encoding);
    copyText(point->source, childText(wpt, "src"), encoding);
    copyText(point->symbol, childText(wpt, "sym"), encoding);
    copyText(point->type, childText(wpt, "type"), encoding);
    copyText(point->fix, childText(wpt, "fix"), encoding);
    point->satellites = intOf(childText(wpt, "sat"));
    point->hdop = intOf(childText(wpt, "hdop"));
    point->vdop = intOf(childText(wpt, "vdop"));
    point->pdop = intOf(childText(wpt, "pdop"));
    point->ageOfDgps = intOf(childText(wpt, "ageofdgpsdata"));
    point->dgpsStation = intOf(childText(wpt, "dgpsid"));
    if (const Node* extension = wpt->first_node("extension")) {
        point->icon = intOf(childText(extension, "icon"));
        point->style = intOf(childText(extension, "style"));
    }
    return point;
}

} // namespace

CGPXTransmit::~CGPXTransmit() = default; // the records belong to the caller

FILETYPE CGPXTransmit::ProbeEncoding(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return FILETYPE_LOCAL8BIT;
    const QByteArray head = file.read(64);
    if (head.startsWith("\xFF\xFE") || head.startsWith("\xFE\xFF"))
        return FILETYPE_UTF16;
    if (head.startsWith("\xEF\xBB\xBF") || head.contains("UTF-8"))
        return FILETYPE_UTF8;
    return FILETYPE_LOCAL8BIT;
}

bool CGPXTransmit::ReadWayPointsFromGpx(const QString& path)
{
    m_list.clear();
    m_refused = 0;
    m_droppedElevations = 0;
    const QFileInfo info(path);
    if (info.suffix().toLower() != QLatin1String("gpx") || info.baseName().isEmpty())
        return false;
    m_encoding = ProbeEncoding(path);
    if (m_encoding == FILETYPE_UTF16)
        return false;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly) || file.size() > kMaxFileBytes)
        return false;
    // In pieces, so a file that is not what its size says (a pipe, a growing file) stops at the
    // cap.
    const qint64 pieceSize = std::clamp<qint64>(file.size() + 1, 4096, kReadPiece);
    QByteArray text;
    text.reserve(file.size());
    for (QByteArray piece = file.read(pieceSize); !piece.isEmpty(); piece = file.read(pieceSize)) {
        text += piece;
        if (text.size() > kMaxFileBytes)
            return false;
    }
    if (nestingDepth(std::string_view(text.constData(), static_cast<std::size_t>(text.size())),
                     kMaxDepth) > kMaxDepth)
        return false;
    return ParseDocument(text.data()); // QByteArray keeps a zero byte after its data
}

bool CGPXTransmit::ParseDocument(char* text)
{
    try {
        auto document = std::make_unique<rapidxml::xml_document<char>>();
        document->parse<rapidxml::parse_validate_closing_tags>(text);
        const Node* root = document->first_node("gpx");
        if (!root)
            return false;
        for (const Node* wpt = root->first_node("wpt"); wpt; wpt = wpt->next_sibling("wpt")) {
            bool elevationHeld = true;
            if (StGpxWayPoint* point = readWayPoint(wpt, m_encoding, elevationHeld)) {
                m_list.append(point);
                m_droppedElevations += elevationHeld ? 0 : 1;
            } else {
                ++m_refused;
            }
        }
        return true;
    } catch (const rapidxml::parse_error&) {
        return false;
    } catch (const std::bad_alloc&) {
        return false;
    }
}

void CGPXTransmit::GetWayPointList(QList<void*>& list) const
{
    list = m_list;
}

} // namespace kelvane
