#pragma once

#include "featurelib/AttributeItem.h"
#include "featurelib/FeatureStyles.h"

#include <cstdint>
#include <string>
#include <vector>

// A feature type: title, kind (1 point, 2 line, 3 area, 4 grid, else 0) with the style record
// of that kind, and its ordered attribute templates, all owned by the feature type.
class QUILLON_EXPORT FeatureItem
{
public:
    explicit FeatureItem(uint32_t kind = 0);
    ~FeatureItem();
    FeatureItem(const FeatureItem&) = delete;

    // Deep copy (attribute templates with their group members, style); renumbers the source's
    // menus, so the source is not const.
    FeatureItem& operator=(FeatureItem& source);
    // Title, visibility, kind, templates in order and style; the id is ignored.
    bool operator==(const FeatureItem& other) const;
    bool operator!=(const FeatureItem& other) const { return !(*this == other); }

    std::string GetTitle() const { return m_title; }
    void SetTitle(const std::string& title) { m_title = title; }
    int GetId() const { return m_id; }
    void SetId(int id) { m_id = id; }
    bool GetVisible() const { return m_visible; }
    void SetVisible(bool visible) { m_visible = visible; }

    uint32_t GetFeatureType() const { return m_kind; }
    // The style record of the kind (FeaturePoint, FeatureLine, FeatureArea, FeatureGrid), null
    // for kind 0.
    void* GetFeatureData() const { return m_style; }
    // Replaces the style by a fresh one when the kind changes; an unknown kind leaves 0.
    void* SetFeatureType(uint32_t kind);

    AttributeList& GetAttributeList() { return m_attributes; }
    const AttributeList& GetAttributeList() const { return m_attributes; }
    int GetAttributeListSize() const { return static_cast<int>(m_attributes.size()); }
    AttributeItem* GetAttributeItem(int index) const;
    int GetAttributeIndexFromName(const std::string& name) const;
    int GetGroupAttributeCount() const;
    // Takes ownership.
    void AddAttributeItem(AttributeItem* item);
    // Takes ownership only when 0 <= index < size; otherwise nothing changes.
    void InsertAttributeItem(AttributeItem* item, int index);
    void DeleteAttributeItem(int index);
    void ClearAttributeList();
    static void ClearAttributeList(AttributeList& list);

    void Clear();
    // Copies every style field of a feature type of the same kind; other kinds change nothing.
    void CopyStyle(const FeatureItem& source);
    // The key:value style text of point, line and area types; empty for the others.
    void GetFeaturesStyle(std::string& out) const;

    // The built-in point, line and area types with the titles of the language (1 English,
    // otherwise Chinese).
    static void GetDefaultFeatureItems(FeatureItem& point, FeatureItem& line, FeatureItem& area,
                                       int language);

    static FeatureItem m_defaultPtItem;
    static FeatureItem m_defaultLnItem;
    static FeatureItem m_defaultPgItem;

private:
    static void InitDefaultFeatures();
    void releaseStyle();
    bool sameStyle(const FeatureItem& other) const;

    std::string m_title;
    AttributeList m_attributes;
    int32_t m_id = 0;
    bool m_visible = true;
    uint32_t m_kind = 0;
    void* m_style = nullptr;
};

using FeatureItemList = std::vector<FeatureItem*>;

// Destroys every feature type of the list and empties it.
QUILLON_EXPORT void DeleteFeatureList(FeatureItemList& list);

// Localized default names, as code-page bytes: [language][0 point, 1 line, 2 area, 3 library].
QUILLON_EXPORT const char* DefaultFeatureName(int language, int which);
