#pragma once

#include "featurelib/FeatureItem.h"

#include <cstdint>
#include <string>
#include <vector>

// The body of the older library (".kzw", H1.0) and data (".kzx") files, after their 32-byte
// magic: uuid[16], name length u32 + bytes, feature count u32, then per feature type: kind u32,
// title length u32 + bytes, the style of the kind as in memory (line types not adjusted),
// attribute count u32 and the attribute records (kind u32, title, parameters; nothing after a
// group's title).
namespace olderformat {

constexpr size_t MagicSize = 32;
extern const char LibraryMagic[];     // "Dravonelk FeatureLib H1.0"
extern const char DataMagicWritten[]; // "Dravonelk GisData H2.0"
extern const char DataMagicRead[];    // "Dravonelk GisData H1.0"

// The 32-byte field of a magic text.
std::vector<uint8_t> magicField(const char* text);

// Cuts default texts longer than their maximum length in the templates themselves, as the
// format asks, then lays out the body. False, with nothing laid out, when a group holds members
// or a repeat flag the format cannot store.
bool writeBody(std::vector<uint8_t>& out, const std::string& name, const uint8_t* uuid,
               const FeatureItemList& list);
// Appends the feature types to list only when the whole body reads; name and uuid are set then.
bool readBody(const uint8_t* data, uint64_t size, std::string& name, uint8_t* uuid,
              FeatureItemList& list);

} // namespace olderformat
