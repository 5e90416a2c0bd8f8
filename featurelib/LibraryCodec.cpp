/*
 * Converts feature styles and attribute templates to and from the binary library's records, in two
 * layouts chosen by Format. For each record a size function, a writer and a reader describe the
 * same fields in the same order, so a change to one must be made in all three. Attribute lists
 * nest through groups in version 3, which makes sizing, writing and reading recursive there.
 * Readers report failure through their result and may leave partly filled objects behind. What a
 * layout cannot hold is not reported by the writer; groupsFit answers that separately.
 */
#include "featurelib/LibraryCodec.h"

#include "featurelib/AttributeMenu.h"
#include "featurelib/AttributeNumber.h"
#include "featurelib/AttributeText.h"
#include "featurelib/Kinds.h"

#include <memory>

namespace librarycodec {
namespace {

// A feature's own list is depth 0. A list at depth 17 makes the whole read fail.
constexpr int kMaxGroupDepth = 16;

// Line style and area line type: version 3 stores them minus 1.
uint32_t storedLineType(int32_t value, Format format)
{
    // The subtraction is done unsigned so that it wraps in a defined way: 0 is stored as
    // 0xFFFFFFFF, and adding 1 on loading gives 0 again.
    const auto bits = static_cast<uint32_t>(value);
    return format == Format::Version3 ? bits - 1u : bits;
}

int32_t loadedLineType(uint32_t stored, Format format)
{
    return static_cast<int32_t>(format == Format::Version3 ? stored + 1u : stored);
}

// Sizing, counting and writing all ask this one test, which keeps the stored count equal to the
// number of records. The older format takes every kind, version 3 only kinds 11 to 14.
bool written(const AttributeItem& item, Format format)
{
    const uint32_t kind = item.GetAttributeType();
    if (format == Format::Older)
        return true;
    return kind >= attrkind::Number && kind <= attrkind::Group;
}

// Works on the item's own menu, not on a copy, even though the item is const. The root is not
// among the items, so its text is never stored.
AttributeMenu::NodeList menuItems(const AttributeItem& item)
{
    auto* menu = static_cast<AttributeMenu*>(item.GetAttributeData());
    menu->RenumberAll();
    AttributeMenu::NodeList items;
    AttributeMenu::CollectChildren(menu->GetRoot(), items);
    return items;
}

const AttributeList& members(const AttributeItem& item)
{
    return static_cast<const AttributeGroup*>(item.GetAttributeData())->m_members;
}

// Every record starts with a 4-byte kind and a 4-byte title length plus the title. A text
// attribute with a 5-byte title and a 3-byte default text takes 4 + 4 + 5 + 4 + 4 + 3 = 24 bytes.
uint64_t attributeSize(const AttributeItem& item, Format format)
{
    uint64_t size = 4 + 4 + item.GetTitle().size();
    switch (item.GetAttributeType()) {
    case attrkind::Number:
        // 28 is one 4-byte precision plus three 8-byte doubles.
        return size + 28;
    case attrkind::Text:
        return size + 4 + 4 +
               static_cast<const AttributeText*>(item.GetAttributeData())->m_defaultText.size();
    case attrkind::Menu:
        size += 4;
        for (const TreeNode* node : menuItems(item))
            size += 4 + node->m_value.size();
        return size;
    case attrkind::Group:
        // In version 3 even an empty group carries the 4-byte count of its member list; in the
        // older format a group is only kind and title.
        return format == Format::Version3 ? size + attributeListSize(members(item), format) : size;
    default:
        return size;
    }
}

// The field order here is the file format; readTemplate must take the fields in the same order and
// attributeSize must add up the same bytes.
void writeAttribute(bytes::Writer& out, const AttributeItem& item, Format format)
{
    out.u32(item.GetAttributeType());
    out.string(item.GetTitle());
    switch (item.GetAttributeType()) {
    case attrkind::Number: {
        const auto* number = static_cast<const AttributeNumber*>(item.GetAttributeData());
        out.i32(number->m_precision);
        out.f64(number->m_minVal);
        out.f64(number->m_maxVal);
        out.f64(number->m_defaultVal);
        break;
    }
    case attrkind::Text: {
        const auto* text = static_cast<const AttributeText*>(item.GetAttributeData());
        out.i32(text->m_maxLength);
        out.string(text->m_defaultText);
        break;
    }
    case attrkind::Menu: {
        const AttributeMenu::NodeList items = menuItems(item);
        out.u32(static_cast<uint32_t>(items.size()));
        for (const TreeNode* node : items)
            out.string(node->m_value);
        break;
    }
    case attrkind::Group:
        if (format == Format::Version3)
            writeAttributeList(out, members(item), format);
        break;
    default:
        break;
    }
}

// Declared ahead because readTemplate and readList call each other for groups.
bool readList(bytes::Reader& in, AttributeList& list, Format format, int depth);

bool readMenu(bytes::Reader& in, AttributeItem& item)
{
    auto* menu = static_cast<AttributeMenu*>(item.GetAttributeData());
    // The record holds no root text, so the root is rebuilt from the attribute's title. The title
    // must therefore be set on the item before its template is read.
    menu->SetRoot(item.GetTitle(), 0);
    uint32_t count = 0;
    if (!in.u32(count))
        return false;
    // Nothing is allocated from the count in advance; a count larger than the data ends at the
    // first read that fails.
    for (uint32_t i = 0; i < count; ++i) {
        std::string text;
        if (!in.string(text))
            return false;
        int id = 0;
        menu->InsertNode(text, id, menu->GetRoot()->m_id, true);
    }
    return true;
}

bool readTemplate(bytes::Reader& in, AttributeItem& item, Format format, int depth)
{
    switch (item.GetAttributeType()) {
    case attrkind::Number: {
        auto* number = static_cast<AttributeNumber*>(item.GetAttributeData());
        // The && chain reads the fields from left to right in file order and stops at the first
        // failure.
        return in.i32(number->m_precision) && in.f64(number->m_minVal) &&
               in.f64(number->m_maxVal) && in.f64(number->m_defaultVal);
    }
    case attrkind::Text: {
        auto* text = static_cast<AttributeText*>(item.GetAttributeData());
        return in.i32(text->m_maxLength) && in.string(text->m_defaultText);
    }
    case attrkind::Menu:
        return readMenu(in, item);
    case attrkind::Group:
        // The older format stores no members, so reading a list here would consume the next
        // record.
        if (format == Format::Older)
            return true;
        return readList(in, static_cast<AttributeGroup*>(item.GetAttributeData())->m_members,
                        format, depth + 1);
    default:
        // An unknown kind has no template bytes, so the next record follows directly after its
        // title.
        return true;
    }
}

// Appends to the list without clearing it. When a later record fails, the items read before it
// stay in the list and remain the caller's to free.
bool readList(bytes::Reader& in, AttributeList& list, Format format, int depth)
{
    if (depth > kMaxGroupDepth)
        return false;
    uint32_t count = 0;
    if (!in.u32(count))
        return false;
    for (uint32_t i = 0; i < count; ++i) {
        uint32_t kind = 0;
        std::string title;
        if (!in.u32(kind) || !in.string(title))
            return false;
        auto item = std::make_unique<AttributeItem>(attrkind::None);
        // Kind, title and template must come in this order: the kind creates the template that is
        // filled, and readMenu needs the title.
        item->SetAttributeType(kind);
        item->SetTitle(title);
        if (!readTemplate(in, *item, format, depth))
            return false;
        // Version 3 drops records of unknown kinds; the older format keeps them without template.
        if (format == Format::Older || item->GetAttributeType() != attrkind::None)
            list.push_back(item.release());
    }
    return true;
}

// Neither layout has a place for the repeat flag, so a repeating group never fits. The older one
// also cannot hold members, while version 3 accepts them if every nested group fits too.
bool groupFits(const AttributeItem& item, Format format)
{
    if (item.GetAttributeType() != attrkind::Group)
        return true;
    const auto* group = static_cast<const AttributeGroup*>(item.GetAttributeData());
    if (group->m_repeat)
        return false;
    if (format == Format::Older)
        return group->m_members.empty();
    for (const AttributeItem* member : group->m_members) {
        if (!groupFits(*member, format))
            return false;
    }
    return true;
}

} // namespace

// Byte counts of what writeStyle puts out: 4 per integer and 8 per double. The grid has three
// integers and two doubles, so 12 + 16 = 28.
uint32_t styleSize(uint32_t kind)
{
    switch (kind) {
    case featurekind::Point:
        return 4;
    case featurekind::Line:
        return 12;
    case featurekind::Area:
        return 20;
    case featurekind::Grid:
        return 28;
    default:
        return 0;
    }
}

// Fields are written one by one and never as a raw struct, since the grid struct may contain
// padding that the file does not have.
void writeStyle(bytes::Writer& out, const FeatureItem& item, Format format)
{
    const void* style = item.GetFeatureData();
    switch (item.GetFeatureType()) {
    case featurekind::Point:
        out.i32(static_cast<const FeaturePoint*>(style)->m_icon);
        break;
    case featurekind::Line: {
        const auto* line = static_cast<const FeatureLine*>(style);
        out.u32(storedLineType(line->m_style, format));
        out.i32(line->m_color);
        out.i32(line->m_width);
        break;
    }
    case featurekind::Area: {
        const auto* area = static_cast<const FeatureArea*>(style);
        out.u32(storedLineType(area->m_lineType, format));
        out.i32(area->m_lineColor);
        out.i32(area->m_lineWidth);
        out.i32(area->m_fillStyle);
        out.i32(area->m_fillColor);
        break;
    }
    case featurekind::Grid: {
        const auto* grid = static_cast<const FeatureGrid*>(style);
        out.i32(grid->m_row);
        out.i32(grid->m_column);
        out.f64(grid->m_spacing);
        out.i32(grid->m_gridColor);
        out.f64(grid->m_heading);
        break;
    }
    default:
        break;
    }
}

// The item's kind must be set beforehand, because it decides how many bytes are taken. The line
// type is read into a local and stored only when the whole style was read; on failure the other
// fields may already have changed.
bool readStyle(bytes::Reader& in, FeatureItem& item, Format format)
{
    void* style = item.GetFeatureData();
    uint32_t lineType = 0;
    switch (item.GetFeatureType()) {
    case featurekind::Point:
        return in.i32(static_cast<FeaturePoint*>(style)->m_icon);
    case featurekind::Line: {
        auto* line = static_cast<FeatureLine*>(style);
        if (!in.u32(lineType) || !in.i32(line->m_color) || !in.i32(line->m_width))
            return false;
        line->m_style = loadedLineType(lineType, format);
        return true;
    }
    case featurekind::Area: {
        auto* area = static_cast<FeatureArea*>(style);
        if (!in.u32(lineType) || !in.i32(area->m_lineColor) || !in.i32(area->m_lineWidth) ||
            !in.i32(area->m_fillStyle) || !in.i32(area->m_fillColor))
            return false;
        area->m_lineType = loadedLineType(lineType, format);
        return true;
    }
    case featurekind::Grid: {
        auto* grid = static_cast<FeatureGrid*>(style);
        return in.i32(grid->m_row) && in.i32(grid->m_column) && in.f64(grid->m_spacing) &&
               in.i32(grid->m_gridColor) && in.f64(grid->m_heading);
    }
    default:
        return true;
    }
}

// The 4 bytes are the record count, so an empty list still takes 4. The sum is kept in 64 bits so
// that long texts cannot wrap it.
uint64_t attributeListSize(const AttributeList& list, Format format)
{
    uint64_t size = 4;
    for (const AttributeItem* item : list) {
        if (written(*item, format))
            size += attributeSize(*item, format);
    }
    return size;
}

void writeAttributeList(bytes::Writer& out, const AttributeList& list, Format format)
{
    // The count precedes the records, so a first pass finds how many will be written. In version 3
    // a list with kinds 11, 0 and 14 stores the count 2.
    uint32_t count = 0;
    for (const AttributeItem* item : list)
        count += written(*item, format) ? 1 : 0;
    out.u32(count);
    for (const AttributeItem* item : list) {
        if (written(*item, format))
            writeAttribute(out, *item, format);
    }
}

bool readAttributeList(bytes::Reader& in, AttributeList& list, Format format)
{
    return readList(in, list, format, 0);
}

// Meant to be asked before writing: writeAttribute leaves out a repeat flag, and in the older
// format the members, without any sign of it. Each feature's own list is checked here, and
// groupFits follows the nesting.
bool groupsFit(const FeatureItemList& list, Format format)
{
    for (const FeatureItem* feature : list) {
        for (const AttributeItem* item : feature->GetAttributeList()) {
            if (!groupFits(*item, format))
                return false;
        }
    }
    return true;
}

} // namespace librarycodec
