/*
 * Holds one feature type: an owned list of attribute templates and an owned style behind an
 * untyped pointer whose class follows the kind. SetFeatureType and releaseStyle change kind and
 * pointer together, which the casts in copying, comparing and text output rely on. Assignment
 * clears the target, clones the attributes, creates a style of the source's kind and then copies
 * its values. The three static default items are shared state that InitDefaultFeatures refills and
 * GetDefaultFeatureItems titles and copies out.
 */
#include "featurelib/FeatureItem.h"

#include "featurelib/Kinds.h"

// These exist from static initialisation with a style of their kind, but get their titles and
// style values when InitDefaultFeatures runs.
FeatureItem FeatureItem::m_defaultPtItem(featurekind::Point);
FeatureItem FeatureItem::m_defaultLnItem(featurekind::Line);
FeatureItem FeatureItem::m_defaultPgItem(featurekind::Area);

namespace {

// GB2312 bytes of 点, 线, 面 and 默认, then the English names.
const char* const kDefaultNames[2][4] = {
    {"\xB5\xE3", "\xCF\xDF", "\xC3\xE6", "\xC4\xAC\xC8\xCF"},
    {"Point", "Line", "Area", "Default"},
};

} // namespace

const char* DefaultFeatureName(int language, int which)
{
    // Any language other than 1 falls back to the GB2312 row.
    if (language != 1)
        language = 0;
    // An index outside 0 to 3 gives an empty string, not null, so the result can go straight into
    // a std::string.
    if (which < 0 || which > 3)
        return "";
    return kDefaultNames[language][which];
}

void DeleteFeatureList(FeatureItemList& list)
{
    for (FeatureItem* item : list)
        delete item;
    list.clear();
}

FeatureItem::FeatureItem(uint32_t kind)
{
    SetFeatureType(kind);
}

FeatureItem::~FeatureItem()
{
    Clear();
}

void FeatureItem::releaseStyle()
{
    // Deletes through the concrete class, as a void pointer carries no destructor. Kind and
    // pointer are then reset together, so a repeated call does nothing.
    switch (m_kind) {
    case featurekind::Point:
        delete static_cast<FeaturePoint*>(m_style);
        break;
    case featurekind::Line:
        delete static_cast<FeatureLine*>(m_style);
        break;
    case featurekind::Area:
        delete static_cast<FeatureArea*>(m_style);
        break;
    case featurekind::Grid:
        delete static_cast<FeatureGrid*>(m_style);
        break;
    default:
        break;
    }
    m_style = nullptr;
    m_kind = featurekind::None;
}

void* FeatureItem::SetFeatureType(uint32_t kind)
{
    // The same kind keeps the current style and its values; Clear first if fresh ones are needed.
    if (kind == m_kind)
        return m_style;
    releaseStyle();
    switch (kind) {
    case featurekind::Point:
        m_style = new FeaturePoint;
        break;
    case featurekind::Line:
        m_style = new FeatureLine;
        break;
    case featurekind::Area:
        m_style = new FeatureArea;
        break;
    case featurekind::Grid:
        m_style = new FeatureGrid;
        break;
    default:
        // The old style is already released, so an unknown kind leaves the item with kind None and
        // no style.
        return nullptr;
    }
    m_kind = kind;
    return m_style;
}

AttributeItem* FeatureItem::GetAttributeItem(int index) const
{
    if (index < 0 || index >= GetAttributeListSize())
        return nullptr;
    return m_attributes[static_cast<size_t>(index)];
}

int FeatureItem::GetAttributeIndexFromName(const std::string& name) const
{
    // When titles repeat, the first one wins.
    for (size_t i = 0; i < m_attributes.size(); ++i) {
        if (m_attributes[i]->GetTitle() == name)
            return static_cast<int>(i);
    }
    return -1;
}

int FeatureItem::GetGroupAttributeCount() const
{
    int count = 0;
    for (const AttributeItem* item : m_attributes) {
        if (item->GetAttributeType() == attrkind::Group)
            ++count;
    }
    return count;
}

void FeatureItem::AddAttributeItem(AttributeItem* item)
{
    // The pointer itself is stored, not a copy: the item now belongs to this list and is deleted
    // with it.
    m_attributes.push_back(item);
}

void FeatureItem::InsertAttributeItem(AttributeItem* item, int index)
{
    // The index must name an existing item. With three items, 0 to 2 insert and 3 does nothing, as
    // does any index on an empty list; the caller then still owns the item. Use AddAttributeItem
    // to append.
    if (index < 0 || index >= GetAttributeListSize())
        return;
    m_attributes.insert(m_attributes.begin() + index, item);
}

void FeatureItem::DeleteAttributeItem(int index)
{
    if (index < 0 || index >= GetAttributeListSize())
        return;
    // Erasing drops only the pointer, so the item is deleted first.
    delete m_attributes[static_cast<size_t>(index)];
    m_attributes.erase(m_attributes.begin() + index);
}

void FeatureItem::ClearAttributeList()
{
    DeleteAttributeList(m_attributes);
}

void FeatureItem::ClearAttributeList(AttributeList& list)
{
    DeleteAttributeList(list);
}

void FeatureItem::Clear()
{
    ClearAttributeList();
    // Leaves kind None, so SetFeatureType has to run before the style is used again.
    releaseStyle();
    m_id = -1;
    m_visible = true;
    m_title.clear();
}

void FeatureItem::CopyStyle(const FeatureItem& source)
{
    // Different kinds are skipped without a sign to the caller, so the target must be given the
    // source's kind beforehand.
    if (source.m_kind != m_kind || !source.m_style)
        return;
    switch (m_kind) {
    case featurekind::Point:
        *static_cast<FeaturePoint*>(m_style) = *static_cast<const FeaturePoint*>(source.m_style);
        break;
    case featurekind::Line:
        *static_cast<FeatureLine*>(m_style) = *static_cast<const FeatureLine*>(source.m_style);
        break;
    case featurekind::Area:
        *static_cast<FeatureArea*>(m_style) = *static_cast<const FeatureArea*>(source.m_style);
        break;
    case featurekind::Grid:
        *static_cast<FeatureGrid*>(m_style) = *static_cast<const FeatureGrid*>(source.m_style);
        break;
    default:
        break;
    }
}

FeatureItem& FeatureItem::operator=(FeatureItem& source)
{
    if (this == &source)
        return *this;
    // Without this the cloned attributes would be added behind the old ones.
    Clear();
    m_visible = source.m_visible;
    m_id = source.m_id;
    m_title = source.m_title;
    for (AttributeItem* item : source.m_attributes) {
        // Kind None avoids building a template that the assignment below would replace.
        auto* copy = new AttributeItem(attrkind::None);
        *copy = *item;
        m_attributes.push_back(copy);
    }
    // Has to come before CopyStyle, which copies nothing while the kinds differ.
    SetFeatureType(source.m_kind);
    CopyStyle(source);
    return *this;
}

bool FeatureItem::sameStyle(const FeatureItem& other) const
{
    // Expects equal kinds, since other's style is cast by this item's kind; operator== checks that
    // first.
    switch (m_kind) {
    case featurekind::Point:
        return *static_cast<const FeaturePoint*>(m_style) ==
               *static_cast<const FeaturePoint*>(other.m_style);
    case featurekind::Line:
        return *static_cast<const FeatureLine*>(m_style) ==
               *static_cast<const FeatureLine*>(other.m_style);
    case featurekind::Area:
        return *static_cast<const FeatureArea*>(m_style) ==
               *static_cast<const FeatureArea*>(other.m_style);
    case featurekind::Grid:
        return *static_cast<const FeatureGrid*>(m_style) ==
               *static_cast<const FeatureGrid*>(other.m_style);
    default:
        return true;
    }
}

bool FeatureItem::operator==(const FeatureItem& other) const
{
    // Ids are not compared, so the same definition under two ids is equal.
    if (m_title != other.m_title || m_visible != other.m_visible || m_kind != other.m_kind ||
        m_attributes.size() != other.m_attributes.size())
        return false;
    for (size_t i = 0; i < m_attributes.size(); ++i) {
        if (*m_attributes[i] != *other.m_attributes[i])
            return false;
    }
    return sameStyle(other);
}

void FeatureItem::GetFeaturesStyle(std::string& out) const
{
    // Numbers come out in decimal, so a colour of 0xFF0000 reads 16711680.
    const auto text = [](int value) { return std::to_string(value); };
    switch (m_kind) {
    case featurekind::Point:
        out = "icon:" + text(static_cast<const FeaturePoint*>(m_style)->m_icon);
        break;
    case featurekind::Line: {
        const auto* line = static_cast<const FeatureLine*>(m_style);
        out = "color:" + text(line->m_color) + ";style:" + text(line->m_style) +
              ";width:" + text(line->m_width);
        break;
    }
    case featurekind::Area: {
        const auto* area = static_cast<const FeatureArea*>(m_style);
        out = "mFillColor:" + text(area->m_fillColor) + ";mFillStyle:" + text(area->m_fillStyle) +
              ";mLineColor:" + text(area->m_lineColor) + ";mLineType:" + text(area->m_lineType) +
              ";mLineWidth:" + text(area->m_lineWidth);
        break;
    }
    default:
        // Grids and items without a style have no text, and old contents of the string are
        // removed.
        out.clear();
        break;
    }
}

void FeatureItem::InitDefaultFeatures()
{
    // Also drops attributes and the old style, so SetFeatureType builds a new one instead of
    // returning the one in use.
    m_defaultPtItem.Clear();
    m_defaultPtItem.SetFeatureType(featurekind::Point);
    m_defaultPtItem.SetTitle("Point");
    static_cast<FeaturePoint*>(m_defaultPtItem.GetFeatureData())->m_icon = 103;

    m_defaultLnItem.Clear();
    auto* line = static_cast<FeatureLine*>(m_defaultLnItem.SetFeatureType(featurekind::Line));
    m_defaultLnItem.SetTitle("Line");
    *line = FeatureLine{1, 0xFF0000, 1};

    m_defaultPgItem.Clear();
    auto* area = static_cast<FeatureArea*>(m_defaultPgItem.SetFeatureType(featurekind::Area));
    m_defaultPgItem.SetTitle("Area");
    *area = FeatureArea{1, 0, 1, 1, 0xFF00};

    for (FeatureItem* item : {&m_defaultPtItem, &m_defaultLnItem, &m_defaultPgItem}) {
        item->SetVisible(true);
        // Clear left the id at -1; the defaults carry 0.
        item->SetId(0);
    }
}

void FeatureItem::GetDefaultFeatureItems(FeatureItem& point, FeatureItem& line, FeatureItem& area,
                                         int language)
{
    // Must run before the titles are set, because it puts the English ones back.
    InitDefaultFeatures();
    m_defaultPtItem.SetTitle(DefaultFeatureName(language, 0));
    m_defaultLnItem.SetTitle(DefaultFeatureName(language, 1));
    m_defaultPgItem.SetTitle(DefaultFeatureName(language, 2));
    // The assignments are deep copies, so callers can change theirs freely. The shared items keep
    // the titles of the last language asked for.
    point = m_defaultPtItem;
    line = m_defaultLnItem;
    area = m_defaultPgItem;
}
