/*
 * Implements an owning, ordered container of feature types, with lookup, deep copying and
 * comparison. The list holds raw pointers that Clear and the destructor destroy, and assignment
 * clones each feature type through SetFeatureList. GetDefaultLib rebuilds the shared m_defaultLib
 * in the requested language and copies it out; isDefaultLib goes the other way and checks a
 * library against freshly made built-in types.
 */
#include "featurelib/FeatureLib.h"

#include "featurelib/Kinds.h"

#include <algorithm>
#include <cstring>

FeatureLib FeatureLib::m_defaultLib;

namespace {

bool defaultLibInitialised = false;

} // namespace

FeatureLib::FeatureLib() = default;

FeatureLib::~FeatureLib()
{
    Clear();
}

// A null pointer or a length of 0 or less leaves the UUID all zero. With length 4 the other 12
// bytes stay zero; with length 20 only 16 are copied.
void FeatureLib::SetLibUUId(const uint8_t* bytes, int length)
{
    std::memset(m_uuid, 0, sizeof m_uuid);
    if (bytes && length > 0)
        std::memcpy(m_uuid, bytes, static_cast<size_t>(std::min(length, UuidSize)));
}

void FeatureLib::SetAllFeatureItemsVisible(bool visible)
{
    for (FeatureItem* item : m_features)
        item->SetVisible(visible);
}

bool FeatureLib::IsEmpty() const
{
    return m_features.empty() && m_name.empty();
}

FeatureItem* FeatureLib::GetFeatureItem(int index) const
{
    if (index < 0 || index >= GetFeatureItemCounts())
        return nullptr;
    return m_features[static_cast<size_t>(index)];
}

// The first match in list order wins; a later feature type with the same title but another kind
// needs the overload that takes the kind.
FeatureItem* FeatureLib::GetFeatureItem(const std::string& title) const
{
    for (FeatureItem* item : m_features) {
        if (item->GetTitle() == title)
            return item;
    }
    return nullptr;
}

FeatureItem* FeatureLib::GetFeatureItem(const std::string& title, int kind) const
{
    for (FeatureItem* item : m_features) {
        if (item->GetFeatureType() == static_cast<uint32_t>(kind) && item->GetTitle() == title)
            return item;
    }
    return nullptr;
}

FeatureItem* FeatureLib::GetFeatureItemById(int id) const
{
    for (FeatureItem* item : m_features) {
        if (item->GetId() == id)
            return item;
    }
    return nullptr;
}

int FeatureLib::GetFeatureIndex(const FeatureItem* item) const
{
    const auto found = std::find(m_features.begin(), m_features.end(), item);
    return found == m_features.end() ? -1 : static_cast<int>(found - m_features.begin());
}

int FeatureLib::AddFeatureItem(FeatureItem* item)
{
    // A second entry of the same pointer would be destroyed twice by DeleteFeatureList, so it is
    // refused.
    if (!item || GetFeatureIndex(item) >= 0)
        return -1;
    m_features.push_back(item);
    return GetFeatureItemCounts() - 1;
}

int FeatureLib::AddFeatureItem(FeatureItem& item)
{
    // The copy constructor is deleted, so the clone is default-constructed and then assigned.
    auto* copy = new FeatureItem;
    *copy = item;
    m_features.push_back(copy);
    return GetFeatureItemCounts() - 1;
}

// After true the list no longer destroys the object, so the caller has to.
bool FeatureLib::DeleteFeatureItem(FeatureItem* item)
{
    const int index = GetFeatureIndex(item);
    if (index < 0)
        return false;
    m_features.erase(m_features.begin() + index);
    return true;
}

void FeatureLib::DeleteFeatureList()
{
    ::DeleteFeatureList(m_features);
}

// The leading :: selects the free function; without it the call would find this member and recurse
// without end.
void FeatureLib::DeleteFeatureList(FeatureItemList& list)
{
    ::DeleteFeatureList(list);
}

void FeatureLib::SetFeatureList(const FeatureItemList& list)
{
    // Copy first: the given list may hold this library's own feature types.
    FeatureItemList copies;
    for (FeatureItem* item : list) {
        auto* copy = new FeatureItem;
        *copy = *item;
        copies.push_back(copy);
    }
    DeleteFeatureList();
    m_features = std::move(copies);
}

void FeatureLib::Clear()
{
    DeleteFeatureList();
    m_name.clear();
    std::memset(m_uuid, 0, sizeof m_uuid);
}

FeatureLib& FeatureLib::operator=(FeatureLib& source)
{
    // Without this check Clear would destroy the feature types that are about to be copied.
    if (this == &source)
        return *this;
    Clear();
    std::memcpy(m_uuid, source.m_uuid, sizeof m_uuid);
    m_name = source.m_name;
    m_visible = source.m_visible;
    SetFeatureList(source.m_features);
    return *this;
}

bool FeatureLib::isFeaLstEqual(const FeatureItemList& other) const
{
    if (m_features.size() != other.size())
        return false;
    // Position matters: the same feature types in another order compare unequal.
    for (size_t i = 0; i < m_features.size(); ++i) {
        if (*m_features[i] != *other[i])
            return false;
    }
    return true;
}

bool FeatureLib::operator==(const FeatureLib& other) const
{
    return m_name == other.m_name && m_features.size() == other.m_features.size() &&
           isFeaLstEqual(other.m_features);
}

bool FeatureLib::isExistSameNameAndDiffTypeFea(const FeatureLib& other) const
{
    // Pairs are formed across the two libraries, so a clash inside one library alone is not
    // reported.
    for (const FeatureItem* mine : m_features) {
        for (const FeatureItem* theirs : other.m_features) {
            if (mine->GetTitle() == theirs->GetTitle() &&
                mine->GetFeatureType() != theirs->GetFeatureType())
                return true;
        }
    }
    return false;
}

void FeatureLib::InitDefaultLib()
{
    m_defaultLib.SetLibName("Default");
}

// Pointers taken earlier from m_defaultLib dangle after this call, because Clear destroys its
// feature types before the three are built again.
void FeatureLib::GetDefaultLib(FeatureLib& lib, int language)
{
    lib.Clear();
    m_defaultLib.Clear();
    if (!defaultLibInitialised) {
        InitDefaultLib();
        defaultLibInitialised = true;
    }
    m_defaultLib.SetLibName(DefaultFeatureName(language, 3));
    m_defaultLib.SetVisible(false);
    FeatureItem point, line, area;
    FeatureItem::GetDefaultFeatureItems(point, line, area, language);
    m_defaultLib.AddFeatureItem(point);
    m_defaultLib.AddFeatureItem(line);
    m_defaultLib.AddFeatureItem(area);
    // The assignment also hands over the cleared visibility and the zeroed UUID, so lib comes out
    // hidden.
    lib = m_defaultLib;
}

namespace {

// Accepts the title in either language, then compares only the style records. Both items must have
// the same kind, 1, 2 or 3, because the casts rely on it: whatever is not point or line is read as
// a FeatureArea.
bool matchesBuiltIn(const FeatureItem& item, const FeatureItem& builtIn, int which)
{
    const std::string title = item.GetTitle();
    if (title != DefaultFeatureName(0, which) && title != DefaultFeatureName(1, which))
        return false;
    switch (item.GetFeatureType()) {
    case featurekind::Point:
        return *static_cast<const FeaturePoint*>(item.GetFeatureData()) ==
               *static_cast<const FeaturePoint*>(builtIn.GetFeatureData());
    case featurekind::Line:
        return *static_cast<const FeatureLine*>(item.GetFeatureData()) ==
               *static_cast<const FeatureLine*>(builtIn.GetFeatureData());
    default:
        return *static_cast<const FeatureArea*>(item.GetFeatureData()) ==
               *static_cast<const FeatureArea*>(builtIn.GetFeatureData());
    }
}

} // namespace

bool FeatureLib::isDefaultLib() const
{
    if (m_name != DefaultFeatureName(0, 3) && m_name != DefaultFeatureName(1, 3))
        return false;
    // Fewer than three is accepted: a library that lost some built-in types still counts, even
    // with none left.
    if (m_features.size() > 3)
        return false;
    FeatureItem point, line, area;
    // Language 0 serves for both languages, since matchesBuiltIn takes the titles from
    // DefaultFeatureName and only the style from these objects.
    FeatureItem::GetDefaultFeatureItems(point, line, area, 0);
    for (const FeatureItem* item : m_features) {
        switch (item->GetFeatureType()) {
        case featurekind::Point:
            if (!matchesBuiltIn(*item, point, 0))
                return false;
            break;
        case featurekind::Line:
            if (!matchesBuiltIn(*item, line, 1))
                return false;
            break;
        case featurekind::Area:
            if (!matchesBuiltIn(*item, area, 2))
                return false;
            break;
        default:
            break;
        }
    }
    return true;
}
