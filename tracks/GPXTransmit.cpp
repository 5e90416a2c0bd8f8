#include "tracks/GPXTransmit.h"

#include "platform/FileMove.h"
#include "tracks/TrackHelpers.h"

#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QString>
#include <QTemporaryFile>

#include <rapidxml/rapidxml.hpp>
#include <rapidxml/rapidxml_print.hpp>

#include <charconv>
#include <cmath>
#include <cstring>
#include <iterator>
#include <limits>
#include <new>
#include <vector>

namespace {

using Document = rapidxml::xml_document<char>;
using Node = rapidxml::xml_node<char>;

constexpr char kCreator[] = "Sondrix";
constexpr char kXsiNamespace[] = "http://www.w3.org/2001/XMLSchema-instance";
constexpr char kGpxNamespace[] = "http://www.topografix.com/GPX/1/0";
constexpr char kSchemaLocation[] =
    "http://www.topografix.com/GPX/1/0 http://www.topografix.com/GPX/1/0/gpx.xsd";
// GPX 1.0 admits foreign elements only from another namespace, so the track's own values
// (colour, visibility, statistics) sit in one of their own. Readers match them by name.
constexpr char kExtensionNamespace[] = "urn:sondrix:track:1";
// Deeper nesting than this is no track file and would only exhaust the parser's stack.
constexpr int kMaxNesting = 256;
constexpr int kMaxTimeBytes = 31;

// ---- writing -------------------------------------------------------------------------------

class DocumentBuilder
{
public:
    explicit DocumentBuilder(Document& document) : m_document(document) {}

    Node* element(Node* parent, const char* name, const char* value = nullptr)
    {
        Node* node = m_document.allocate_node(rapidxml::node_element, name,
                                              value ? m_document.allocate_string(value) : nullptr);
        parent->append_node(node);
        return node;
    }

    void attribute(Node* node, const char* name, const char* value)
    {
        node->append_attribute(
            m_document.allocate_attribute(name, m_document.allocate_string(value)));
    }

private:
    Document& m_document;
};

// "%f": six decimals in the C locale.
std::string fixed6(double value)
{
    if (!std::isfinite(value))
        value = 0.0;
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

bool allZero(double value)
{
    unsigned char bytes[sizeof value];
    std::memcpy(bytes, &value, sizeof value);
    for (unsigned char b : bytes)
        if (b)
            return false;
    return true;
}

// Copies a fixed text field, which may lack its terminator, into a terminated string.
std::string fieldText(const char* field, std::size_t size)
{
    return std::string(field, strnlen(field, size));
}

// ---- reading -------------------------------------------------------------------------------

// Whether the element nesting of the document stays within kMaxNesting. Comments, CDATA,
// declarations and processing instructions are skipped; quotes inside tags are respected.
bool nestingWithinLimit(const char* text, std::size_t size)
{
    const char* p = text;
    const char* end = text + size;
    int depth = 0;
    auto skipPast = [&](const char* marker) {
        const std::size_t length = std::strlen(marker);
        while (p < end) {
            if (static_cast<std::size_t>(end - p) >= length &&
                std::memcmp(p, marker, length) == 0) {
                p += length;
                return;
            }
            ++p;
        }
    };
    while (p < end) {
        if (*p != '<') {
            ++p;
            continue;
        }
        ++p;
        if (p < end && *p == '!') {
            if (end - p >= 3 && std::memcmp(p, "!--", 3) == 0)
                skipPast("-->");
            else if (end - p >= 8 && std::memcmp(p, "![CDATA[", 8) == 0)
                skipPast("]]>");
            else
                skipPast(">");
            continue;
        }
        if (p < end && *p == '?') {
            skipPast("?>");
            continue;
        }
        const bool closing = p < end && *p == '/';
        char quote = 0;
        const char* tagEnd = p;
        while (tagEnd < end && (quote || *tagEnd != '>')) {
            if (quote && *tagEnd == quote)
                quote = 0;
            else if (!quote && (*tagEnd == '"' || *tagEnd == '\''))
                quote = *tagEnd;
            ++tagEnd;
        }
        const bool selfClosing = tagEnd < end && tagEnd > p && tagEnd[-1] == '/';
        if (closing)
            --depth;
        else if (!selfClosing && ++depth > kMaxNesting)
            return false;
        p = tagEnd;
    }
    return true;
}

// The text of an element: its value, or its first data or CDATA child.
const char* textOf(const Node* node)
{
    if (!node)
        return "";
    if (node->value_size() > 0)
        return node->value();
    for (const Node* child = node->first_node(); child; child = child->next_sibling())
        if (child->type() == rapidxml::node_data || child->type() == rapidxml::node_cdata)
            return child->value();
    return "";
}

std::string_view trimmed(const char* text)
{
    std::string_view view(text);
    while (!view.empty() && (view.front() == ' ' || view.front() == '\t' || view.front() == '\r' ||
                             view.front() == '\n'))
        view.remove_prefix(1);
    if (!view.empty() && view.front() == '+')
        view.remove_prefix(1);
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

// A time element: 0 (absent) when it is empty or not a date.
int32_t timeOf(const Node* node)
{
    char text[kMaxTimeBytes + 1] = {};
    UTF_8ToAnsic(textOf(node), text, kMaxTimeBytes);
    SYSTEMTIME st;
    DTSTR2SYS(text, st);
    return static_cast<int32_t>(ChangeSYSTIMEToTime_T(st));
}

void readHead(const Node* trk, TckInfo& info)
{
    if (const Node* name = trk->first_node("name")) {
        std::memset(info.szName, 0, sizeof info.szName);
        UTF_8ToAnsic(textOf(name), info.szName, 32);
    }
    if (const Node* number = trk->first_node("number"))
        info.iCount = static_cast<int32_t>(leadingInteger(textOf(number)));
    const Node* extensions = trk->first_node("extensions");
    const Node* owner = extensions ? extensions : trk;
    if (const Node* color = owner->first_node("color"))
        info.ulColor = static_cast<uint32_t>(static_cast<int32_t>(leadingInteger(textOf(color))));
    if (const Node* visible = owner->first_node("visible"))
        info.bVisible = leadingInteger(textOf(visible)) != 0;
    if (const Node* length = owner->first_node("length"))
        info.dLength = leadingDouble(textOf(length));
    if (const Node* area = owner->first_node("area"))
        info.dArea = leadingDouble(textOf(area));
    if (const Node* start = owner->first_node("starttime"))
        if (const int32_t t = timeOf(start))
            info.lStartTime = t;
    if (const Node* end = owner->first_node("endtime"))
        if (const int32_t t = timeOf(end))
            info.lEndTime = t;
}

double attributeDouble(const Node* node, const char* name)
{
    const rapidxml::xml_attribute<char>* attribute = node->first_attribute(name);
    return attribute ? leadingDouble(attribute->value()) : 0.0;
}

void readSegment(const Node* segment, TckInfo& info)
{
    if (!info.pPtList)
        return;
    if (info.pSegmentStarts)
        info.pSegmentStarts->push_back(static_cast<int>(info.pPtList->size()));
    for (const Node* trkpt = segment->first_node("trkpt"); trkpt;
         trkpt = trkpt->next_sibling("trkpt")) {
        // Every point stands alone: a missing elevation or time is absent, never inherited.
        TckPt point;
        point.dLat = attributeDouble(trkpt, "lat");
        point.dLon = attributeDouble(trkpt, "lon");
        if (const Node* ele = trkpt->first_node("ele"))
            point.dEle = leadingDouble(textOf(ele));
        if (const Node* time = trkpt->first_node("time"))
            point.lTime = timeOf(time);
        info.pPtList->push_back(point);
    }
}

// UTF-16 files (either byte order, marked by their byte-order mark) become UTF-8 in memory;
// everything else is parsed as it stands.
QByteArray decodedText(const QByteArray& bytes)
{
    if (bytes.size() < 2)
        return bytes;
    const auto b0 = static_cast<unsigned char>(bytes[0]);
    const auto b1 = static_cast<unsigned char>(bytes[1]);
    const bool little = b0 == 0xFF && b1 == 0xFE;
    const bool big = b0 == 0xFE && b1 == 0xFF;
    if (!little && !big)
        return bytes;
    const qsizetype units = (bytes.size() - 2) / 2;
    std::u16string text(static_cast<std::size_t>(units), u'\0');
    for (qsizetype i = 0; i < units; ++i) {
        const auto lo = static_cast<unsigned char>(bytes[2 + 2 * i + (big ? 1 : 0)]);
        const auto hi = static_cast<unsigned char>(bytes[2 + 2 * i + (big ? 0 : 1)]);
        text[static_cast<std::size_t>(i)] = static_cast<char16_t>(lo | (hi << 8));
    }
    return QString::fromStdU16String(text).toUtf8();
}

bool hasGpxSuffix(const std::u16string& path, bool needBaseName)
{
    const std::size_t slash = path.find_last_of(u"\\/");
    const std::u16string name = slash == std::u16string::npos ? path : path.substr(slash + 1);
    const std::size_t dot = name.rfind(u'.');
    std::u16string suffix = dot == std::u16string::npos ? name : name.substr(dot + 1);
    UpWString(suffix);
    if (suffix != u"GPX")
        return false;
    return !needBaseName || (dot != std::u16string::npos && dot > 0);
}

} // namespace

CGPXTransmit::CGPXTransmit() = default;

CGPXTransmit::~CGPXTransmit()
{
    Release();
}

void CGPXTransmit::Release()
{
    m_document.reset();
}

bool CGPXTransmit::BuildTrkDocument(std::string& out)
{
    if (!m_pTrkInfo)
        return false;
    try {
        m_document = std::make_unique<Document>();
        Document& doc = *m_document;
        DocumentBuilder build(doc);

        Node* declaration = doc.allocate_node(rapidxml::node_declaration);
        doc.append_node(declaration);
        build.attribute(declaration, "version", "1.0");
        build.attribute(declaration, "encoding", "utf-8");
        build.attribute(declaration, "standalone", "yes");

        Node* gpx = build.element(&doc, "gpx");
        build.attribute(gpx, "version", "1.0");
        build.attribute(gpx, "creator", kCreator);
        build.attribute(gpx, "xmlns:xsi", kXsiNamespace);
        build.attribute(gpx, "xmlns", kGpxNamespace);
        build.attribute(gpx, "xsi:schemaLocation", kSchemaLocation);

        const std::pair<const char*, const char*> texts[] = {
            {"name", m_metadata.name},     {"desc", m_metadata.desc},
            {"author", m_metadata.author}, {"email", m_metadata.email},
            {"url", m_metadata.url},       {"urlname", m_metadata.urlname},
            {"time", m_metadata.time},     {"keywords", m_metadata.keywords}};
        for (const auto& [name, field] : texts) {
            const std::string text = fieldText(field, 64);
            if (text.empty())
                continue;
            AnsicToUTF_8(text.c_str(), m_szUtf8, sizeof m_szUtf8);
            build.element(gpx, name, m_szUtf8);
        }
        if (m_metadata.minlat != 0.0f || m_metadata.minlon != 0.0f || m_metadata.maxlat != 0.0f ||
            m_metadata.maxlon != 0.0f) {
            Node* bounds = build.element(gpx, "bounds");
            build.attribute(bounds, "minlat", fixed6(m_metadata.minlat).c_str());
            build.attribute(bounds, "minlon", fixed6(m_metadata.minlon).c_str());
            build.attribute(bounds, "maxlat", fixed6(m_metadata.maxlat).c_str());
            build.attribute(bounds, "maxlon", fixed6(m_metadata.maxlon).c_str());
        }

        const TckInfo& info = *m_pTrkInfo;
        Node* trk = build.element(gpx, "trk");
        const std::string name = fieldText(info.szName, 32);
        if (!name.empty()) {
            AnsicToUTF_8(name.c_str(), m_szUtf8, sizeof m_szUtf8);
            build.element(trk, "name", m_szUtf8);
        }
        if (info.iCount != 0)
            build.element(trk, "number", decimal(info.iCount).c_str());
        Node* extensions = build.element(trk, "extensions");
        build.attribute(extensions, "xmlns", kExtensionNamespace);
        build.element(extensions, "color", decimal(static_cast<int32_t>(info.ulColor)).c_str());
        build.element(extensions, "visible", info.bVisible ? "1" : "0");
        if (std::fabs(info.dLength) > 1e-6)
            build.element(extensions, "length", fixed6(static_cast<float>(info.dLength)).c_str());
        if (std::fabs(info.dArea) > 1e-6)
            build.element(extensions, "area", fixed6(static_cast<float>(info.dArea)).c_str());
        if (info.lStartTime != 0)
            build.element(extensions, "starttime", FormatGpxTime(info.lStartTime).c_str());
        if (info.lEndTime != 0)
            build.element(extensions, "endtime", FormatGpxTime(info.lEndTime).c_str());

        Node* segment = build.element(trk, "trkseg");
        if (info.pPtList) {
            std::size_t nextStart = 0;
            for (std::size_t i = 0; i < info.pPtList->size(); ++i) {
                // Further segments begin where the head says, the first one at index 0 always.
                if (info.pSegmentStarts) {
                    const std::vector<int>& starts = *info.pSegmentStarts;
                    while (nextStart < starts.size() && starts[nextStart] <= 0)
                        ++nextStart;
                    if (nextStart < starts.size() &&
                        static_cast<std::size_t>(starts[nextStart]) == i) {
                        segment = build.element(trk, "trkseg");
                        ++nextStart;
                    }
                }
                const TckPt& point = (*info.pPtList)[i];
                Node* trkpt = build.element(segment, "trkpt");
                build.attribute(trkpt, "lat", fixed6(point.dLat).c_str());
                build.attribute(trkpt, "lon", fixed6(point.dLon).c_str());
                if (!allZero(point.dEle))
                    build.element(trkpt, "ele", fixed6(static_cast<float>(point.dEle)).c_str());
                if (point.lTime != 0)
                    build.element(trkpt, "time", FormatGpxTime(point.lTime).c_str());
            }
        }

        out.assign("\xEF\xBB\xBF");
        rapidxml::print(std::back_inserter(out), doc);
    } catch (const std::bad_alloc&) {
        Release();
        return false;
    }
    Release();
    return true;
}

bool CGPXTransmit::WriteTrkFile(const std::u16string& path, bool replaceExisting)
{
    std::string text;
    if (!BuildTrkDocument(text))
        return false;
    const QString target = HarnexNativePath(QString::fromStdU16String(path));
    if (!replaceExisting) {
        // Written aside, then moved to a name that must still be free.
        QTemporaryFile file(QFileInfo(target).absolutePath() + QStringLiteral("/.gpx-XXXXXX"));
        const qint64 size = static_cast<qint64>(text.size());
        if (!file.open() || file.write(text.data(), size) != size || !file.flush())
            return false;
        file.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner |
                            QFileDevice::ReadGroup | QFileDevice::ReadOther);
        if (!platform::moveNoReplace(file.fileName(), target))
            return false;
        file.setAutoRemove(false);
        return true;
    }
    QSaveFile file(target);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    const qint64 size = static_cast<qint64>(text.size());
    if (file.write(text.data(), size) != size) {
        file.cancelWriting();
        return false;
    }
    return file.commit();
}

bool CGPXTransmit::ReadTrkFile(const std::u16string& path, TckInfo* info)
{
    return Read(path, info, ReadPart::WholeTrack);
}

bool CGPXTransmit::ReadTrkHead(const std::u16string& path, TckInfo* info)
{
    return Read(path, info, ReadPart::HeadOnly);
}

bool CGPXTransmit::ReadTrkPoints(const std::u16string& path, TckInfo* info)
{
    return Read(path, info, ReadPart::FirstSegment);
}

bool CGPXTransmit::Read(const std::u16string& path, TckInfo* info, ReadPart part)
{
    if (!hasGpxSuffix(path, part != ReadPart::WholeTrack))
        return false;
    QFile file(HarnexNativePath(QString::fromStdU16String(path)));
    if (!file.open(QIODevice::ReadOnly) || file.size() > kMaxFileBytes)
        return false;
    const QByteArray bytes = file.readAll();
    file.close();
    return ReadTrkData(bytes, info, part);
}

bool CGPXTransmit::ReadTrkData(const QByteArray& bytes, TckInfo* info, ReadPart part)
{
    m_pTrkInfo = info;
    if (!info || bytes.size() > kMaxFileBytes)
        return false;
    const QByteArray text = decodedText(bytes);
    if (!nestingWithinLimit(text.constData(), static_cast<std::size_t>(text.size())))
        return false;
    std::vector<char> buffer(text.constData(), text.constData() + text.size());
    buffer.push_back('\0');

    bool found = false;
    try {
        m_document = std::make_unique<Document>();
        m_document->parse<rapidxml::parse_trim_whitespace>(buffer.data());
        const Node* gpx = m_document->first_node("gpx");
        if (gpx) {
            const Node* trk = gpx->first_node("trk");
            const Node* segment = trk ? trk->first_node("trkseg") : nullptr;
            const Node* trkpt = segment ? segment->first_node("trkpt") : nullptr;
            switch (part) {
            case ReadPart::WholeTrack:
                found = true;
                if (trk) {
                    readHead(trk, *info);
                    for (const Node* s = trk->first_node("trkseg"); s;
                         s = s->next_sibling("trkseg"))
                        readSegment(s, *info);
                }
                break;
            case ReadPart::HeadOnly:
                found = trkpt != nullptr;
                if (found)
                    readHead(trk, *info);
                break;
            case ReadPart::FirstSegment:
                found = trkpt != nullptr;
                if (found)
                    readSegment(segment, *info);
                break;
            }
        }
    } catch (const rapidxml::parse_error&) {
        found = false;
    } catch (const std::bad_alloc&) {
        found = false;
    }
    Release();
    return found;
}
