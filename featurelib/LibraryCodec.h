#pragma once

#include "featurelib/ByteCursor.h"
#include "featurelib/FeatureItem.h"

#include <cstdint>

// Styles and attribute lists as the binary library files lay them out. Version 3 stores line
// styles minus 1, writes only number, text, menu and group attributes and nests a group's
// members as an attribute list; the older format stores every attribute with nothing after a
// group's title.
namespace librarycodec {

enum class Format
{
    Version3,
    Older
};

// Bytes of the style of a kind: 4, 12, 20, 28, or 0 for another kind.
uint32_t styleSize(uint32_t kind);
void writeStyle(bytes::Writer& out, const FeatureItem& item, Format format);
// Fills the style of the item's kind.
bool readStyle(bytes::Reader& in, FeatureItem& item, Format format);

uint64_t attributeListSize(const AttributeList& list, Format format);
void writeAttributeList(bytes::Writer& out, const AttributeList& list, Format format);
// Appends the read attributes to list; false when a field runs past the data or groups nest
// deeper than any library has reason to.
bool readAttributeList(bytes::Reader& in, AttributeList& list, Format format);

// True when every group of the list fits the format: version 3 keeps members but no repeat
// flag, the older format neither.
bool groupsFit(const FeatureItemList& list, Format format);

} // namespace librarycodec
