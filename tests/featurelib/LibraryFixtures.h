#pragma once

#include "featurelib/FeatureItem.h"

#include <string>

namespace featurelibtest {

// A library with a feature type of every kind and attributes of every kind: Chinese and
// reserved-character titles, a hidden attribute, 10-digit numbers, a menu and a group with
// members (repeat off unless asked, since the binary format cannot store the flag).
void buildSampleLibrary(FeatureItemList& list, bool repeatGroup = false);

// Deep comparison of two feature-type lists, group members and hidden flags included.
// Returns an empty text when equal, else what differs.
std::string describeDifference(const FeatureItemList& a, const FeatureItemList& b,
                               bool compareHidden = true);

// Owns a list and destroys its feature types.
struct OwnedList
{
    FeatureItemList items;
    OwnedList() = default;
    OwnedList(const OwnedList&) = delete;
    ~OwnedList() { DeleteFeatureList(items); }
};

} // namespace featurelibtest
