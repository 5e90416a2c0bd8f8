#pragma once

#include "featurelib/AttributeGroup.h"

#include <cstdint>
#include <string>

// One attribute template of a feature type: title, id, hidden flag and the template of its
// kind (11 AttributeNumber, 12 AttributeText, 13 AttributeMenu, 14 AttributeGroup), owned by
// the item.
class QUILLON_EXPORT AttributeItem
{
public:
    explicit AttributeItem(uint32_t kind = 11);
    ~AttributeItem();
    AttributeItem(const AttributeItem&) = delete;

    // Deep copy, group members included. Copying a menu renumbers the source's items.
    AttributeItem& operator=(AttributeItem& source);
    // Hidden flags, kinds and templates (groups compare equal); titles and ids are ignored.
    bool operator==(const AttributeItem& other) const;
    bool operator!=(const AttributeItem& other) const { return !(*this == other); }
    // The templates of two items of the same kind; true for groups and items without one.
    bool TemplateEquals(const AttributeItem& other) const;

    std::string GetTitle() const { return m_title; }
    void SetTitle(const std::string& title) { m_title = title; }
    int GetAid() const { return m_aid; }
    void SetAid(int aid) { m_aid = aid; }
    bool GetHidden() const { return m_hidden; }
    void SetHidden(bool hidden) { m_hidden = hidden; }

    uint32_t GetAttributeType() const { return m_kind; }
    // The template of the kind, null for kind 0; cast by the kind.
    void* GetAttributeData() const { return m_data; }
    // Replaces the template by a fresh one when the kind changes; an unknown kind leaves 0.
    void* SetAttributeType(uint32_t kind);

    void Clear();
    // The key:value parameter text of the template; other kinds leave out unchanged.
    void GetAttributeStyle(std::string& out) const;
    // Groups are filled through their template; this always refuses.
    bool InsertGroupItem(AttributeItem* item);

private:
    void RemoveAttributeData();
    void copyTemplateFrom(AttributeItem& source);

    std::string m_title;
    int32_t m_aid = 0;
    bool m_hidden = false;
    uint32_t m_kind = 0;
    void* m_data = nullptr;
};
