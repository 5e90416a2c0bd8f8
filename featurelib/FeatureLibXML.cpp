/*
 * Writes a feature library as XML text and reads it back into feature items. FormatLibrary builds
 * the whole document in one string, going from library to feature to attribute list, and the
 * attribute step calls itself for groups. Loading runs the other way: the bytes are checked,
 * TinyXML builds a tree, the library header is verified, and only then is the caller's list
 * refilled. Writer and reader share nothing but the attribute keys, so a key changed on one side
 * must change on the other. An item's kind has to be set before its style or template is touched,
 * because the kind decides what the untyped data pointer is cast to.
 */
#include "featurelib/FeatureLibXML.h"

#include "featurelib/AttribMenuProxy.h"
#include "featurelib/AttributeMenu.h"
#include "featurelib/AttributeNumber.h"
#include "featurelib/AttributeText.h"
#include "featurelib/Kinds.h"
#include "featurelib/NumberText.h"
#include "featurelib/TextCodec.h"
#include "featurelib/XmlText.h"

#include <QFile>

#include <tinyxml.h>

#include <cstring>
#include <memory>

namespace {

// 64 << 20 is 67,108,864 bytes. LoadFeatureFromXML refuses a larger file before reading any of it.
constexpr qint64 kMaxFileBytes = 64 << 20;
// A feature's own attribute list is depth 0 and each group adds one, so lists down to depth 16 are
// read. A group found in the depth 16 list is kept, but its members are not loaded.
constexpr int kMaxGroupDepth = 16;
const char kGroupType[] = "group";

// Escaping comes before the quotes are added; in the other order the delimiting quotes would be
// escaped too.
std::string attributeValue(const std::string& text)
{
    return "\"" + xmltext::escape(text) + "\"";
}

std::string number(long long value)
{
    return "\"" + numbertext::integer(value) + "\"";
}

std::string decimal(double value)
{
    return "\"" + numbertext::exact(value) + "\"";
}

// Each byte gives two lower-case digits, high half first, so 0xA7 becomes "a7". A null uuid gives
// 32 zeros, which keeps the id attribute present, as the reader requires.
std::string uuidText(const uint8_t* uuid)
{
    static const char kDigits[] = "0123456789abcdef";
    std::string text;
    for (int i = 0; i < 16; ++i) {
        const uint8_t byte = uuid ? uuid[i] : 0;
        text += kDigits[byte >> 4];
        text += kDigits[byte & 0x0F];
    }
    return text;
}

// A character that is not a hex digit counts as 0 rather than stopping the decoding.
int hexValue(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return 0;
}

// Stops after 16 bytes or at the last complete pair, so "a7f" sets only the first byte, to 16 * 10
// + 7 = 167. Bytes of uuid beyond the text keep what the caller had in them.
void decodeUuid(const char* id, uint8_t* uuid)
{
    const size_t length = std::strlen(id);
    for (size_t i = 0; i < 16 && 2 * i + 1 < length; ++i)
        uuid[i] = static_cast<uint8_t>(16 * hexValue(id[2 * i]) + hexValue(id[2 * i + 1]));
}

// A missing attribute arrives as null and never matches, not even another null.
bool sameIgnoringCase(const char* a, const char* b)
{
    return a && b && QByteArray(a).compare(QByteArray(b), Qt::CaseInsensitive) == 0;
}

// Turns the parsed UTF-8 back into the code-page bytes the model holds. A missing attribute and an
// empty one both give an empty string, so a caller that must tell them apart has to test for the
// attribute itself.
std::string textAttribute(const TiXmlElement& element, const char* name)
{
    const char* value = element.Attribute(name);
    return value ? Utf8ToGb(value) : std::string();
}

// An absent attribute leaves the field alone, so the value the new item started with acts as the
// default.
void readInt(const TiXmlElement& element, const char* name, int32_t& field)
{
    if (const char* value = element.Attribute(name))
        field = xmltext::leadingInt(value);
}

void readDouble(const TiXmlElement& element, const char* name, double& field)
{
    if (const char* value = element.Attribute(name))
        field = xmltext::leadingDouble(value);
}

// Appends to a start tag that is still open. The separators come from the leading space of each
// piece, since the type attribute before it ends directly at its quote. A kind without a style
// adds nothing.
void writeStyle(std::string& out, const FeatureItem& item)
{
    const void* style = item.GetFeatureData();
    switch (item.GetFeatureType()) {
    case featurekind::Point:
        out += " pticon =" + number(static_cast<const FeaturePoint*>(style)->m_icon) + " ";
        break;
    case featurekind::Line: {
        const auto* line = static_cast<const FeatureLine*>(style);
        out += " linetype=" + number(line->m_style) + " ";
        out += " linecolor=" + number(line->m_color) + " ";
        out += " linewidth=" + number(line->m_width) + " ";
        break;
    }
    case featurekind::Area: {
        const auto* area = static_cast<const FeatureArea*>(style);
        out += " linetype=" + number(area->m_lineType) + " ";
        out += " linecolor=" + number(area->m_lineColor) + " ";
        out += " linewidth=" + number(area->m_lineWidth);
        out += " filltype=" + number(area->m_fillStyle) + " ";
        out += " fillcolor=" + number(area->m_fillColor) + " ";
        break;
    }
    case featurekind::Grid: {
        const auto* grid = static_cast<const FeatureGrid*>(style);
        out += " row=" + number(grid->m_row) + " ";
        out += " column=" + number(grid->m_column) + " ";
        out += " gridcolor=" + number(grid->m_gridColor) + " ";
        out += " spacing= " + decimal(grid->m_spacing) + " ";
        out += " heading=" + decimal(grid->m_heading) + " ";
        break;
    }
    default:
        break;
    }
}

// Mirrors writeStyle key for key. The item must already have its kind, because the cast follows
// GetFeatureType; style values missing from the element stay as they are.
void readStyle(const TiXmlElement& element, FeatureItem& item)
{
    void* style = item.GetFeatureData();
    switch (item.GetFeatureType()) {
    case featurekind::Point:
        readInt(element, "pticon", static_cast<FeaturePoint*>(style)->m_icon);
        break;
    case featurekind::Line: {
        auto* line = static_cast<FeatureLine*>(style);
        readInt(element, "linetype", line->m_style);
        readInt(element, "linecolor", line->m_color);
        readInt(element, "linewidth", line->m_width);
        break;
    }
    case featurekind::Area: {
        auto* area = static_cast<FeatureArea*>(style);
        readInt(element, "linetype", area->m_lineType);
        readInt(element, "linecolor", area->m_lineColor);
        readInt(element, "linewidth", area->m_lineWidth);
        readInt(element, "filltype", area->m_fillStyle);
        readInt(element, "fillcolor", area->m_fillColor);
        break;
    }
    case featurekind::Grid: {
        auto* grid = static_cast<FeatureGrid*>(style);
        readInt(element, "row", grid->m_row);
        readInt(element, "column", grid->m_column);
        readInt(element, "gridcolor", grid->m_gridColor);
        readDouble(element, "spacing", grid->m_spacing);
        readDouble(element, "heading", grid->m_heading);
        break;
    }
    default:
        break;
    }
}

} // namespace

// The result depends only on the arguments and no file is touched, so the document can be had
// without a stream. The list's pointers are dereferenced unchecked and must not be null.
std::string CFeatureLibXML::FormatLibrary(const std::string& name, const uint8_t* uuid,
                                          const FeatureItemList& list)
{
    std::string out = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n";
    out += "<lib name=" + attributeValue(name) + " id=\"" + uuidText(uuid) +
           "\" corp =\"Tervalink\" version = \"2.0\" >\n";
    for (const FeatureItem* item : list)
        SaveFeatureDataToXML(out, *item);
    out += "</lib>\n";
    return out;
}

bool CFeatureLibXML::SaveFeatureToFileXML(FILE* stream, const std::string& name,
                                          const uint8_t* uuid, const FeatureItemList& list)
{
    if (!stream)
        return false;
    // The document is complete before the first byte is written, so comparing one fwrite count
    // with its size covers the whole write. The stream stays open and belongs to the caller.
    const std::string document = FormatLibrary(name, uuid, list);
    return std::fwrite(document.data(), 1, document.size(), stream) == document.size();
}

// The start tag is left open after the type so that writeStyle can add its attributes, and is
// closed before the nested attribute elements follow.
void CFeatureLibXML::SaveFeatureDataToXML(std::string& out, const FeatureItem& item)
{
    std::string kind;
    FeatureTypeString(static_cast<int>(item.GetFeatureType()), kind);
    out += "<feature name = " + attributeValue(item.GetTitle()) + " type = " + attributeValue(kind);
    writeStyle(out, item);
    out += ">\n";
    SaveAttributeList(out, item.GetAttributeList());
    out += "</feature>\n";
}

// Group members are written by a recursive call between the group's start and end tags, which
// gives the nesting that ReadAttributeList walks. There is no depth limit here, while the reader
// has one.
void CFeatureLibXML::SaveAttributeList(std::string& out, const AttributeList& list)
{
    for (const AttributeItem* item : list) {
        const uint32_t kind = item->GetAttributeType();
        std::string type = kGroupType;
        if (kind != attrkind::Group)
            AttribTypeString(static_cast<int>(kind), type);
        out += "<attribute name = " + attributeValue(item->GetTitle()) + " ";
        out += " type = " + attributeValue(type) + "  ";
        if (item->GetHidden())
            out += " hidden = \"1\" ";
        // Each case must end the start tag with its own ">", because some kinds add more
        // attributes first. A new case that forgets it would leave the closing tag below inside an
        // open one.
        switch (kind) {
        case attrkind::Number: {
            const auto* n = static_cast<const AttributeNumber*>(item->GetAttributeData());
            // The reader looks this key up letter for letter, so its spelling is part of the file
            // format.
            out += " prcsicion=" + number(n->m_precision) + " ";
            out += " minval =" + decimal(n->m_minVal) + " ";
            out += " maxval =" + decimal(n->m_maxVal) + " ";
            out += " defaultval = " + decimal(n->m_defaultVal) + ">\n ";
            break;
        }
        case attrkind::Text: {
            const auto* t = static_cast<const AttributeText*>(item->GetAttributeData());
            out += " maxlength=" + number(t->m_maxLength) + " ";
            out += " defaulttext = " + attributeValue(t->m_defaultText) + ">\n ";
            break;
        }
        case attrkind::Menu: {
            std::string items;
            AttribMenuProxy::AttribMenuToString(
                static_cast<AttributeMenu*>(item->GetAttributeData()), items, true);
            // Menu items are element content, not attributes, so the tag is closed before their
            // text is added.
            out += " >\n  " + items;
            break;
        }
        case attrkind::Group: {
            const auto* g = static_cast<const AttributeGroup*>(item->GetAttributeData());
            out += " repeat = " + number(g->m_repeat ? 1 : 0) + " >\n  ";
            SaveAttributeList(out, g->m_members);
            break;
        }
        default:
            out += " >\n  ";
            break;
        }
        out += "</attribute>\n";
    }
}

// The size is tested before readAll, so a file over the limit is never brought into memory. The
// parsing itself is left to LoadFeatureFromXMLText.
bool CFeatureLibXML::LoadFeatureFromXML(const char* path, std::string& name, uint8_t* uuid,
                                        FeatureItemList& list)
{
    if (!path)
        return false;
    QFile file(QFile::decodeName(path));
    if (!file.open(QIODevice::ReadOnly) || file.size() > kMaxFileBytes)
        return false;
    const QByteArray bytes = file.readAll();
    // readAll returns whatever it got and has no failure result of its own, so a broken read shows
    // only in the file's error state.
    if (file.error() != QFileDevice::NoError)
        return false;
    return LoadFeatureFromXMLText(bytes.toStdString(), name, uuid, list);
}

// The text passes through a series of checks, and name and list are changed only after the last
// one. From then on nothing returns false.
bool CFeatureLibXML::LoadFeatureFromXMLText(const std::string& text, std::string& name,
                                            uint8_t* uuid, FeatureItemList& list)
{
    // These tests must come before Parse: TinyXML descends recursively into nested elements, so
    // the nesting has to be bounded before it starts.
    if (!xmltext::isValidUtf8(text) || !xmltext::nestingWithin(text, xmltext::MaxNesting))
        return false;
    TiXmlDocument document;
    document.Parse(text.c_str(), nullptr, TIXML_ENCODING_UTF8);
    if (document.Error())
        return false;
    const TiXmlNode* libNode = document.FirstChild("lib");
    const TiXmlElement* lib = libNode ? libNode->ToElement() : nullptr;
    if (!lib)
        return false;
    const char* id = lib->Attribute("id");
    if (!id)
        return false;
    // The id is decoded before corp and version are compared, so uuid may have been overwritten
    // even when the result is false. A null uuid means the caller does not want the id.
    if (uuid)
        decodeUuid(id, uuid);
    // Both values are compared as text, ignoring only case, so a version written as "2" is refused
    // although it is the same number.
    if (!sameIgnoringCase(lib->Attribute("corp"), "Tervalink") ||
        !sameIgnoringCase(lib->Attribute("version"), "2.0"))
        return false;
    name = textAttribute(*lib, "name");
    // The old items are dropped only now that the file is accepted; a refused file leaves the
    // caller's list as it was.
    DeleteFeatureList(list);
    for (const TiXmlNode* node = lib->FirstChild("feature"); node;
         node = node->NextSibling("feature")) {
        if (const TiXmlElement* element = node->ToElement()) {
            // The unique_ptr owns the item while it is being filled, and release then hands it to
            // the list.
            auto item = std::make_unique<FeatureItem>();
            ReadFeature(*element, *item);
            list.push_back(item.release());
        }
    }
    return true;
}

// The kind is set first because readStyle asks the item for it. A missing type attribute gives
// kind 0, and the feature still joins the list with its title and attributes.
void CFeatureLibXML::ReadFeature(const TiXmlElement& element, FeatureItem& item)
{
    item.SetTitle(textAttribute(element, "name"));
    const char* type = element.Attribute("type");
    item.SetFeatureType(type ? static_cast<uint32_t>(FeatureType(Utf8ToGb(type))) : 0);
    readStyle(element, item);
    ReadAttributeList(element, item.GetAttributeList(), 0);
}

// Appends to the list without clearing it. Past the depth limit it returns silently, so a library
// nested too deeply still loads, without its deepest members.
void CFeatureLibXML::ReadAttributeList(const TiXmlElement& parent, AttributeList& list, int depth)
{
    if (depth > kMaxGroupDepth)
        return;
    for (const TiXmlNode* node = parent.FirstChild("attribute"); node;
         node = node->NextSibling("attribute")) {
        const TiXmlElement* element = node->ToElement();
        if (!element)
            continue;
        auto item = std::make_unique<AttributeItem>(attrkind::Number);
        item->SetTitle(textAttribute(*element, "name"));
        const char* type = element->Attribute("type");
        uint32_t kind = 0;
        // The word for groups is handled here and other type names go to AttribType, matching the
        // writer, which also bypasses the name lookup for groups.
        if (type)
            kind = std::strcmp(type, kGroupType) == 0 ? attrkind::Group
                                                      : static_cast<uint32_t>(AttribType(type));
        item->SetAttributeType(kind);
        if (const char* hidden = element->Attribute("hidden"))
            item->SetHidden(xmltext::leadingInt(hidden) != 0);
        // Switches on the kind the item reports after SetAttributeType, not on the requested one,
        // so each cast fits the template the item really holds.
        switch (item->GetAttributeType()) {
        case attrkind::Number: {
            auto* n = static_cast<AttributeNumber*>(item->GetAttributeData());
            readInt(*element, "prcsicion", n->m_precision);
            readDouble(*element, "minval", n->m_minVal);
            readDouble(*element, "maxval", n->m_maxVal);
            readDouble(*element, "defaultval", n->m_defaultVal);
            break;
        }
        case attrkind::Text: {
            auto* t = static_cast<AttributeText*>(item->GetAttributeData());
            readInt(*element, "maxlength", t->m_maxLength);
            // textAttribute gives an empty string for a missing attribute, so without this test an
            // absent default text would wipe the one the template began with.
            if (element->Attribute("defaulttext"))
                t->m_defaultText = textAttribute(*element, "defaulttext");
            break;
        }
        case attrkind::Menu:
            // The whole element is passed on, since the menu items lie in its content.
            AttribMenuProxy::XmlElementToAttribMenu(
                static_cast<AttributeMenu*>(item->GetAttributeData()), element, false);
            break;
        case attrkind::Group: {
            auto* g = static_cast<AttributeGroup*>(item->GetAttributeData());
            if (const char* repeat = element->Attribute("repeat"))
                g->m_repeat = xmltext::leadingInt(repeat) != 0;
            // Members go into the group's own list, one level deeper, which is what makes the
            // depth limit count.
            ReadAttributeList(*element, g->m_members, depth + 1);
            break;
        }
        default:
            break;
        }
        list.push_back(item.release());
    }
}

// Free-function entry point with the same result as the class method; it adds no checks of its
// own.
bool SaveFeatureToFileXML(FILE* stream, const std::string& name, const uint8_t* uuid,
                          const FeatureItemList& list)
{
    return CFeatureLibXML::SaveFeatureToFileXML(stream, name, uuid, list);
}

bool LoadFeatureFromXML(const char* path, std::string& name, uint8_t* uuid, FeatureItemList& list)
{
    return CFeatureLibXML::LoadFeatureFromXML(path, name, uuid, list);
}
