#pragma once

#include "featurelib/FeatureItem.h"

#include <string>

class AttributeMenu;

// Free functions over lists of feature types and attribute templates. Objects they create belong
// to the caller or to the list they were appended to.

QUILLON_EXPORT FeatureItem* FindFeatureItem(const FeatureItemList& list, std::string title,
                                            int kind);
QUILLON_EXPORT AttributeItem* FindAttribute(FeatureItem* feature, std::string title);

// Titles of 32 bytes or more are cut to 31 bytes.
QUILLON_EXPORT FeatureItem* CreateFeature(std::string title, int kind);
QUILLON_EXPORT AttributeItem* CreateAttribute(std::string title, int kind, bool hidden, bool);

// Index of the first menu item with that text; -1 for none, an empty text or an empty menu.
QUILLON_EXPORT int GetMenuSel(const std::string& text, AttributeMenu* menu);
// The text of item index, or an empty text.
QUILLON_EXPORT void GetMenuSelString(std::string& text, int index, AttributeMenu* menu);
// Removes every node of the menu with that text (the root too, which empties the menu).
QUILLON_EXPORT void DeleteMenuAttribute(AttributeItem* item, const std::string& text);
QUILLON_EXPORT void DeleteMenuAttribute(const FeatureItemList& list, const std::string& text);

// A new copy with the source's kind, title and template (group members included); id 0 and not
// hidden.
QUILLON_EXPORT AttributeItem* CopyAttributeItem(AttributeItem* source);
QUILLON_EXPORT void CopyAttributeList(const AttributeList& source, AttributeList& target);
// A new copy with kind, title, style and attribute copies; id and visibility are not copied.
QUILLON_EXPORT FeatureItem* CopyFeatureItem(FeatureItem* source);
// Copies style and, when the template counts match, each template's title and content into the
// existing target. False when either is null.
QUILLON_EXPORT bool CopyFeatureItem(FeatureItem** target, FeatureItem** source);
QUILLON_EXPORT bool CopyFeatureList(FeatureItemList* target, FeatureItemList* source);
// Appends copies of the source types whose title and kind the target lacks; true when any was.
QUILLON_EXPORT bool CombineFeatureList(FeatureItemList& target, const FeatureItemList& source,
                                       bool);
