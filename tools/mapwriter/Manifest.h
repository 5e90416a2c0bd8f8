#pragma once

#include "tools/mapwriter/MapDescription.h"

#include <QJsonObject>
#include <QString>

#include <cstdint>
#include <vector>

namespace mapwriter {

// One compressed block of the image: where it lies and what it inflates to.
struct BlockInfo
{
    QString kind; // "unit", "rtree" or "layer"
    std::uint64_t offset = 0;
    std::uint32_t compressedSize = 0;
    std::uint32_t decompressedSize = 0;
};

struct LevelInfo
{
    std::int32_t id = 0;
    float minScale = 0;
    float maxScale = 0;
    std::uint64_t recordOffset = 0; // position of the level record in the file
    std::uint64_t dataOffset = 0;   // absolute position of the catalogs or the partition tree
};

struct UnitInfo
{
    std::int32_t levelId = 0;
    std::uint32_t key = 0;      // version 1: unit id; version 2: reference from the level base
    std::uint64_t position = 0; // absolute position of the unit record
    Rect bounds;
    std::vector<int> objects;   // indexes into the input objects
    std::uint32_t dataSize = 0; // version 1: decompressed size; version 2: sum of all layers
};

// What the writer put where, for tests and for whoever checks an image by hand.
struct Manifest
{
    int version = 0;
    std::uint32_t mapId = 0;
    Rect mapRect;
    float minScale = 0;
    float maxScale = 0;
    std::uint64_t indexOffset = 0;
    std::uint64_t directoryOffset = 0;
    std::uint64_t unitBase = 0;
    std::vector<LevelInfo> levels;
    std::vector<UnitInfo> units;
    std::vector<BlockInfo> blocks;

    QJsonObject toJson() const;
};

} // namespace mapwriter
