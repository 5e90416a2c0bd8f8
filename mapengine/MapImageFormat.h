#pragma once

#include "mapengine/MapTypes.h"
#include "mapengine/RectOps.h"

#include <cstddef>
#include <cstdint>
#include <memory>

// Structures of the base-map image. All fields are little-endian; the object heads are read in
// place from the inflated unit data, which keeps every object 4-byte aligned.
static_assert(__BYTE_ORDER__ == __ORDER_LITTLE_ENDIAN__, "object heads are read in place");

constexpr std::uint64_t kImageHeaderSize = 60;
constexpr std::uint64_t kIndexHeaderSize = 64;
constexpr std::uint64_t kLevelRecordSize = 24;
constexpr std::uint64_t kCatalogEntrySize = 28;
constexpr std::uint64_t kPartitionNodeSize = 44;
constexpr std::uint64_t kRTreeNodeSize = 92;
constexpr std::uint64_t kUnitHeadSize = 16;
constexpr std::uint64_t kLayerEntrySize = 20;
constexpr std::uint64_t kLayerHeaderSize = 12;
// Longest compressed block a map image may hold (512 KiB); a block read whole never needs more.
constexpr std::uint64_t kMaxCompressedBlock = 524288;
// Largest inflated block we accept: far above any real unit, far below what hurts.
constexpr std::uint64_t kMaxInflatedBlock = 64u * 1024 * 1024;
constexpr int kMaxV2UnitLayers = 32;

// Image header, 60 bytes: 33 unread, offset flag (33), index version (34), 1 unread, index
// offset (36), 4 unread, unit directory offset (44), 4 unread, unit base (52), 4 unread.
struct IMGHEADER
{
    std::uint8_t offsetFlag = 0;
    std::uint8_t version = 0;
    std::uint32_t indexOffset = 0;
    std::uint32_t directoryOffset = 0;
    std::uint32_t unitBase = 0;
};

// Index header, 64 bytes: map id, 12 unread, west, south, east, north (float64 degrees),
// smallest and largest scale (float32), level count, 4 unread.
struct FILEMAPINDEXHEADER
{
    std::uint32_t mapId = 0;
    double west = 0, south = 0, east = 0, north = 0;
    float minScale = 0;
    float maxScale = 0;
    std::int32_t levelCount = 0;
};

// Level record, 24 bytes: level id, smallest scale (exclusive), largest scale (inclusive),
// catalog entry count (version 1), data offset from the index offset, partition block size
// (version 2). dataOffset here is absolute: the reader adds the index offset.
struct MAPLEVELINFO
{
    std::int32_t levelId = 0;
    float minScale = 0;
    float maxScale = 0;
    std::int32_t entryCount = 0;
    std::uint64_t dataOffset = 0;
    std::uint32_t blockSize = 0;
};

// Layer header, 12 bytes: object count, layer kind, 6 unread.
struct LAYERHEADER
{
    std::int32_t objectCount;
    std::int16_t kind;
    std::uint8_t unread[6];
};
static_assert(sizeof(LAYERHEADER) == 12);

enum MapLayerKind : std::int16_t
{
    kLayerBackground = 0,
    kLayerRoad = 1,
    kLayerPOI = 2,
    kLayerDEMPoint = 3,
    kLayerContour = 4,
};

// Background and contour head, 40 bytes: point count N, part count M, bounds, 4 unread, class
// code (28), geometry 1 line / 2 area (30), name length (31), line width (32), line colour (34),
// fill colour (36), 2 unread.
struct BACKGROUNDOBJHEAD
{
    std::int32_t pointCount;
    std::int32_t partCount;
    MAP_RECT bounds;
    std::uint8_t unread[4];
    std::uint16_t classCode;
    std::uint8_t geometry;
    std::uint8_t nameLength;
    std::uint16_t lineWidth;
    std::uint16_t lineColor;
    std::uint16_t fillColor;
    std::uint8_t unread2[2];
};
static_assert(sizeof(BACKGROUNDOBJHEAD) == 40 && offsetof(BACKGROUNDOBJHEAD, classCode) == 28 &&
              offsetof(BACKGROUNDOBJHEAD, fillColor) == 36);

// Road head, 32 bytes: N, M, bounds, 4 unread, road class (28), second attribute (29), 1 unread,
// name length (31).
struct ROADOBJHEAD
{
    std::int32_t pointCount;
    std::int32_t partCount;
    MAP_RECT bounds;
    std::uint8_t unread[4];
    std::uint8_t roadClass;
    std::uint8_t attribute;
    std::uint8_t unread2;
    std::uint8_t nameLength;
};
static_assert(sizeof(ROADOBJHEAD) == 32 && offsetof(ROADOBJHEAD, roadClass) == 28);

// POI head, 16 bytes: 4 unread, position (4), code (12), name length (14).
struct POIOBJHEAD
{
    std::uint8_t unread[4];
    MAP_POINT position;
    std::uint16_t code;
    std::uint16_t nameLength;
};
static_assert(sizeof(POIOBJHEAD) == 16 && offsetof(POIOBJHEAD, code) == 12);

// DEM point head, 24 bytes: 4 unread, position (4), 8 unread, code (20), name length (22).
struct DEMPTOBJHEAD
{
    std::uint8_t unread[4];
    MAP_POINT position;
    std::uint8_t unread2[8];
    std::uint16_t code;
    std::uint16_t nameLength;
};
static_assert(sizeof(DEMPTOBJHEAD) == 24 && offsetof(DEMPTOBJHEAD, code) == 20);

// A 4-byte aligned block of inflated data; its length is kept by whoever owns it.
using AlignedBytes = std::unique_ptr<std::uint32_t[]>;

// Whether a declared inflated size is plausible for its compressed size.
bool InflatedSizeAllowed(std::uint64_t compressedSize, std::uint64_t decompressedSize);
