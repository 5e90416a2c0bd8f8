#pragma once

#include "featurelib/FeatureItem.h"

#include <cstdint>
#include <string>

// A feature library: UUID, name and its ordered feature types, owned by the library.
class QUILLON_EXPORT FeatureLib
{
public:
    static constexpr int UuidSize = 16;

    FeatureLib();
    ~FeatureLib();
    FeatureLib(const FeatureLib&) = delete;

    // Deep copy of UUID, name, visibility and feature types; the target keeps its id.
    FeatureLib& operator=(FeatureLib& source);
    // Names and feature types; UUID, id and visibility are ignored.
    bool operator==(const FeatureLib& other) const;
    bool operator!=(const FeatureLib& other) const { return !(*this == other); }
    bool isFeaLstEqual(const FeatureItemList& other) const;

    std::string GetLibName() const { return m_name; }
    void SetLibName(const std::string& name) { m_name = name; }
    const uint8_t* GetLibUUId() const { return m_uuid; }
    uint8_t* GetLibUUId() { return m_uuid; }
    // Zeroes the UUID, then copies the first min(length, 16) bytes.
    void SetLibUUId(const uint8_t* bytes, int length);

    int GetId() const { return m_id; }
    void SetId(int id) { m_id = id; }
    bool GetVisible() const { return m_visible; }
    void SetVisible(bool visible) { m_visible = visible; }
    void SetAllFeatureItemsVisible(bool visible);

    // No feature types and an empty name.
    bool IsEmpty() const;

    FeatureItemList& GetFeatureList() { return m_features; }
    const FeatureItemList& GetFeatureList() const { return m_features; }
    int GetFeatureItemCounts() const { return static_cast<int>(m_features.size()); }
    FeatureItem* GetFeatureItem(int index) const;
    FeatureItem* GetFeatureItem(const std::string& title) const;
    FeatureItem* GetFeatureItem(const std::string& title, int kind) const;
    FeatureItem* GetFeatureItemById(int id) const;
    int GetFeatureIndex(const FeatureItem* item) const;
    // Takes ownership and returns the index; -1 (nothing changes) when already in the list.
    int AddFeatureItem(FeatureItem* item);
    // Appends a deep copy and returns its index.
    int AddFeatureItem(FeatureItem& item);
    // Unlinks the object without destroying it; false when it is not in the list.
    bool DeleteFeatureItem(FeatureItem* item);
    void DeleteFeatureList();
    static void DeleteFeatureList(FeatureItemList& list);
    // Replaces the feature types by deep copies of the given ones, which stay the caller's.
    void SetFeatureList(const FeatureItemList& list);
    // Feature types, name and UUID; id and visibility stay.
    void Clear();

    // True when one title stands for different kinds in this library and the other.
    bool isExistSameNameAndDiffTypeFea(const FeatureLib& other) const;

    // The built-in library in the language (1 English, otherwise Chinese); lib keeps its id.
    static void GetDefaultLib(FeatureLib& lib, int language);
    bool isDefaultLib() const;

    static FeatureLib m_defaultLib;

private:
    static void InitDefaultLib();

    uint8_t m_uuid[UuidSize] = {};
    std::string m_name;
    FeatureItemList m_features;
    bool m_visible = true;
    int32_t m_id = 0;
};
