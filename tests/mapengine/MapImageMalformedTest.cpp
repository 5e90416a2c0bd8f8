// Damaged images: every row starts from a good one-unit image, breaks one thing and checks that
// the reader refuses the image or skips the unit, with nothing read out of bounds (the suite runs
// under AddressSanitizer and UBSan).

#include "tests/mapengine/MapImageFixture.h"

#include "mapengine/MapPool.h"
#include "mapengine/MapQuery.h"
#include "mapengine/VectorMap.h"

#include <QFile>

#include <gtest/gtest.h>
#include <zlib.h>

#include <functional>
#include <set>

namespace MapImageMalformedTest_cpp {

using sondrix::test::getU32;
using sondrix::test::MapImageFiles;
using sondrix::test::putU32;
using sondrix::test::units;

namespace {

// One unit holding one road of three points (layer kind 1 first) and one named POI.
mapwriter::MapDescription tinyDescription(int version)
{
    mapwriter::MapDescription description;
    description.version = version;
    description.mapId = 3;
    description.west = 116.0;
    description.south = 40.0;
    description.east = 116.1;
    description.north = 40.1;
    description.maxScale = 100000;
    description.levels = {{0, 0.0f, 100000.0f, 1.0}};
    mapwriter::MapObject road;
    road.kind = mapwriter::ObjectKind::Road;
    road.classCode = 2;
    road.parts = {{{units(116.01), units(40.01)},
                   {units(116.02), units(40.02)},
                   {units(116.03), units(40.01)}}};
    mapwriter::MapObject poi;
    poi.kind = mapwriter::ObjectKind::Poi;
    poi.name = "station";
    poi.parts = {{{units(116.05), units(40.05)}}};
    description.objects = {road, poi};
    return description;
}

QByteArray inflate(const QByteArray& image, std::uint64_t at, std::uint32_t packed,
                   std::uint32_t size)
{
    QByteArray out(size, '\0');
    uLongf length = size;
    uncompress(reinterpret_cast<Bytef*>(out.data()), &length,
               reinterpret_cast<const Bytef*>(image.constData() + at), packed);
    return out;
}

QByteArray deflate(const QByteArray& raw)
{
    uLongf length = compressBound(raw.size());
    QByteArray out(static_cast<qsizetype>(length), '\0');
    compress(reinterpret_cast<Bytef*>(out.data()), &length,
             reinterpret_cast<const Bytef*>(raw.constData()), raw.size());
    out.resize(static_cast<qsizetype>(length));
    return out;
}

struct Image
{
    QByteArray bytes;
    mapwriter::Manifest manifest;

    const mapwriter::UnitInfo& unit() const { return manifest.units.front(); }
    const mapwriter::BlockInfo& block(const char* kind, int n = 0) const
    {
        for (const auto& b : manifest.blocks)
            if (b.kind == kind && n-- == 0)
                return b;
        throw std::logic_error("no such block");
    }
    // The unit's directory entry (version 1: keyed by unit id).
    std::uint64_t directoryEntry() const { return manifest.directoryOffset + 4; }
    std::uint64_t levelRecord() const { return manifest.levels.front().recordOffset; }
    std::uint64_t indexHeader() const { return manifest.indexOffset; }

    // Inflates a version-1 unit, changes its data and stores it anew at the end of the file.
    void rewriteUnitV1(const std::function<void(QByteArray&)>& change)
    {
        const auto& b = block("unit");
        QByteArray raw = inflate(bytes, b.offset, b.compressedSize, b.decompressedSize);
        change(raw);
        const QByteArray packed = deflate(raw);
        const std::uint64_t at = bytes.size();
        bytes.append(QByteArray(16, '\0') + packed);
        putU32(bytes, at, unit().key);
        putU32(bytes, at + 4, raw.size());
        putU32(bytes, at + 8, packed.size());
        putU32(bytes, at + 12, getU32(bytes, unit().position + 12));
        putU32(bytes, directoryEntry() + 4, at - manifest.unitBase);
    }

    // Inflates layer entry n of the version-2 unit, changes it and stores it at the end.
    void rewriteLayerV2(int n, const std::function<void(QByteArray&)>& change)
    {
        const auto& b = block("layer", n);
        QByteArray raw = inflate(bytes, b.offset, b.compressedSize, b.decompressedSize);
        change(raw);
        const QByteArray packed = deflate(raw);
        const std::uint64_t count = getU32(bytes, unit().position);
        const std::uint64_t base = unit().position + 4 + 20 * count;
        const std::uint64_t entry = unit().position + 4 + 20 * n;
        putU32(bytes, entry + 4, bytes.size() - base);
        putU32(bytes, entry + 12, raw.size());
        putU32(bytes, entry + 16, packed.size());
        bytes.append(packed);
    }

    // Inflates the level's R-tree block, changes it and stores it at the end.
    void rewriteRTree(const std::function<void(QByteArray&)>& change)
    {
        const auto& b = block("rtree");
        QByteArray raw = inflate(bytes, b.offset, b.compressedSize, b.decompressedSize);
        change(raw);
        const QByteArray packed = deflate(raw);
        const std::uint64_t node = manifest.levels.front().dataOffset; // the root owns the tree
        putU32(bytes, node + 20, bytes.size() - manifest.levels.front().dataOffset);
        putU32(bytes, node + 28, packed.size());
        putU32(bytes, node + 32, raw.size());
        bytes.append(packed);
    }
};

// The most a block may inflate to by the format's ratio: compressed size x 1040 + 64.
std::uint32_t allowedClaim(const mapwriter::BlockInfo& block)
{
    return block.compressedSize * 1040u + 64u;
}

enum class Expect
{
    Refused,      // OpenMap fails
    UnitSkipped,  // the unit is found but does not load
    NothingFound, // the index reports no unit (the directory may still serve it)
    NoDirectory,  // the index reports the unit, but no unit can be loaded
    LoadsAnyway,  // harmless damage: the unit loads
};

struct Row
{
    const char* what;
    int version;
    std::function<void(Image&)> damage;
    Expect expect;
};

const Row kRows[] = {
    {"level count 0x7FFFFFFF", 1,
     [](Image& i) { putU32(i.bytes, i.indexHeader() + 56, 0x7FFFFFFF); }, Expect::Refused},
    {"negative level count", 2, [](Image& i) { putU32(i.bytes, i.indexHeader() + 56, 0xFFFFFFFF); },
     Expect::Refused},
    {"file ends inside the level records", 1,
     [](Image& i) { i.bytes.truncate(i.levelRecord() + 30); }, Expect::Refused},
    {"index offset past the end", 2, [](Image& i) { putU32(i.bytes, 36, 0xFFFFFFF0); },
     Expect::Refused},
    {"map edge not a number", 1,
     [](Image& i) { putU32(i.bytes, i.indexHeader() + 20, 0x7FF80000); }, Expect::Refused},
    {"directory count 0x7FFFFFFF", 1,
     [](Image& i) { putU32(i.bytes, i.manifest.directoryOffset, 0x7FFFFFFF); },
     Expect::NoDirectory},
    {"directory offset past the end", 2, [](Image& i) { putU32(i.bytes, 44, 0x7FFFFFF0); },
     Expect::NoDirectory},
    {"v1 unit size 0xFFFFFFFF", 1,
     [](Image& i) { putU32(i.bytes, i.unit().position + 4, 0xFFFFFFFF); }, Expect::UnitSkipped},
    {"v1 block of 524289 bytes", 1,
     [](Image& i) { putU32(i.bytes, i.unit().position + 8, 524289); }, Expect::UnitSkipped},
    {"v1 compressed size past the end", 1,
     [](Image& i) { putU32(i.bytes, i.unit().position + 8, 0x7FFFFFFF); }, Expect::UnitSkipped},
    {"v1 bad zlib", 1, [](Image& i) { i.bytes[qsizetype(i.unit().position + 16)] = 0x13; },
     Expect::UnitSkipped},
    {"v1 inflates short of its size", 1,
     [](Image& i) { putU32(i.bytes, i.unit().position + 4, i.unit().dataSize + 8); },
     Expect::UnitSkipped},
    {"v1 unit claims the most its block may inflate to", 1,
     [](Image& i) { putU32(i.bytes, i.unit().position + 4, allowedClaim(i.block("unit"))); },
     Expect::UnitSkipped},
    {"v1 layer count 0xFFFFFFFF", 1,
     [](Image& i) { putU32(i.bytes, i.unit().position + 12, 0xFFFFFFFF); }, Expect::UnitSkipped},
    {"v1 one layer too many", 1, [](Image& i) { putU32(i.bytes, i.unit().position + 12, 3); },
     Expect::UnitSkipped},
    {"v1 parts not adding up", 1,
     [](Image& i) { i.rewriteUnitV1([](QByteArray& d) { putU32(d, 44, 4); }); },
     Expect::UnitSkipped},
    {"v1 negative part", 1,
     [](Image& i) {
         i.rewriteUnitV1([](QByteArray& d) {
             putU32(d, 16, 2);
             putU32(d, 44, 0xFFFFFFFF);
         });
     },
     Expect::UnitSkipped},
    {"v1 point count past the data", 1,
     [](Image& i) {
         i.rewriteUnitV1([](QByteArray& d) {
             putU32(d, 12, 0x10000000);
             putU32(d, 44, 0x10000000);
         });
     },
     Expect::UnitSkipped},
    {"v1 object count 0x7FFFFFFF", 1,
     [](Image& i) { i.rewriteUnitV1([](QByteArray& d) { putU32(d, 0, 0x7FFFFFFF); }); },
     Expect::UnitSkipped},
    {"v1 layer kind 9", 1, [](Image& i) { i.rewriteUnitV1([](QByteArray& d) { d[4] = 9; }); },
     Expect::UnitSkipped},
    {"v1 name length past the data", 1,
     [](Image& i) { i.rewriteUnitV1([](QByteArray& d) { putU32(d, d.size() - 12, 0xFFFF0000); }); },
     Expect::UnitSkipped},
    {"v1 catalog count 0x7FFFFFFF", 1,
     [](Image& i) { putU32(i.bytes, i.levelRecord() + 12, 0x7FFFFFFF); }, Expect::NothingFound},
    {"v1 negative catalog count", 1,
     [](Image& i) { putU32(i.bytes, i.levelRecord() + 24 + 12, 0x80000000); },
     Expect::NothingFound},
    {"v1 catalog offset past the end", 1,
     [](Image& i) { putU32(i.bytes, i.levelRecord() + 16, 0x7FFFFFF0); }, Expect::NothingFound},
    {"v1 level without its three followers", 1,
     [](Image& i) { putU32(i.bytes, i.indexHeader() + 56, 3); }, Expect::NothingFound},
    {"v1 unit size 0 is an empty unit", 1,
     [](Image& i) { putU32(i.bytes, i.unit().position + 4, 0); }, Expect::LoadsAnyway},
    {"v2 layer count 33", 2, [](Image& i) { putU32(i.bytes, i.unit().position, 33); },
     Expect::UnitSkipped},
    {"v2 negative layer count", 2, [](Image& i) { putU32(i.bytes, i.unit().position, 0xFFFFFFFF); },
     Expect::UnitSkipped},
    {"v2 layer block of 524289 bytes", 2,
     [](Image& i) { putU32(i.bytes, i.unit().position + 4 + 16, 524289); }, Expect::UnitSkipped},
    {"v2 layer sizes overflow 32 bits", 2,
     [](Image& i) {
         putU32(i.bytes, i.unit().position + 4 + 12, 0xFFFFFFF0);
         putU32(i.bytes, i.unit().position + 24 + 12, 0xFFFFFFF0);
     },
     Expect::UnitSkipped},
    {"v2 layer inflates to another size", 2,
     [](Image& i) {
         putU32(i.bytes, i.unit().position + 4 + 12, i.block("layer").decompressedSize - 4);
     },
     Expect::UnitSkipped},
    {"v2 layer claims 64 MiB from its small block", 2,
     [](Image& i) { putU32(i.bytes, i.unit().position + 4 + 12, 64u * 1024 * 1024 - 64); },
     Expect::UnitSkipped},
    {"v2 layer claims the most its block may inflate to", 2,
     [](Image& i) { putU32(i.bytes, i.unit().position + 4 + 12, allowedClaim(i.block("layer"))); },
     Expect::UnitSkipped},
    {"v2 layer inflates beyond its size", 2,
     [](Image& i) {
         putU32(i.bytes, i.unit().position + 4 + 12, i.block("layer").decompressedSize - 1);
     },
     Expect::UnitSkipped},
    {"v2 layer offset past the end", 2,
     [](Image& i) { putU32(i.bytes, i.unit().position + 4 + 4, 0xFFFFFF00); }, Expect::UnitSkipped},
    {"v2 bad zlib", 2, [](Image& i) { i.bytes[qsizetype(i.block("layer").offset + 1)] = 0x7F; },
     Expect::UnitSkipped},
    {"v2 DEM layer selected", 2,
     [](Image& i) { i.rewriteLayerV2(1, [](QByteArray& d) { d[4] = 3; }); }, Expect::UnitSkipped},
    {"v2 parts not adding up", 2,
     [](Image& i) { i.rewriteLayerV2(0, [](QByteArray& d) { putU32(d, 44, 2); }); },
     Expect::UnitSkipped},
    {"v2 layer number outside 0-63 is never selected", 2,
     [](Image& i) {
         putU32(i.bytes, i.unit().position + 4, 64);
         putU32(i.bytes, i.unit().position + 24, 0xFFFFFFFF);
     },
     Expect::UnitSkipped},
    {"v2 partition block size past the end", 2,
     [](Image& i) { putU32(i.bytes, i.levelRecord() + 20, 0x7FFFFFFF); }, Expect::NothingFound},
    {"v2 partition node claims children it lacks", 2,
     [](Image& i) { i.bytes[qsizetype(i.manifest.levels.front().dataOffset + 16)] = 1; },
     Expect::NothingFound},
    {"v2 R-tree block of 524289 bytes", 2,
     [](Image& i) { putU32(i.bytes, i.manifest.levels.front().dataOffset + 28, 524289); },
     Expect::NothingFound},
    {"v2 R-tree inflated size 0xFFFFFFFF", 2,
     [](Image& i) { putU32(i.bytes, i.manifest.levels.front().dataOffset + 32, 0xFFFFFFFF); },
     Expect::NothingFound},
    {"v2 R-tree block past the end claims 64 MiB", 2,
     [](Image& i) {
         putU32(i.bytes, i.manifest.levels.front().dataOffset + 28, 524288);
         putU32(i.bytes, i.manifest.levels.front().dataOffset + 32, 64u * 1024 * 1024);
     },
     Expect::NothingFound},
    {"v2 R-tree claims the most its block may inflate to", 2,
     [](Image& i) {
         putU32(i.bytes, i.manifest.levels.front().dataOffset + 32, allowedClaim(i.block("rtree")));
     },
     Expect::NothingFound},
    {"v2 R-tree node of 5 branches", 2,
     [](Image& i) { i.rewriteRTree([](QByteArray& d) { putU32(d, 0, 5); }); },
     Expect::NothingFound},
    {"v2 R-tree inner node without children", 2,
     [](Image& i) { i.rewriteRTree([](QByteArray& d) { d[88] = 1; }); }, Expect::NothingFound},
};

void PrintTo(const Row& row, std::ostream* out)
{
    *out << row.what;
}

class MalformedImage : public ::testing::TestWithParam<Row>
{};

std::set<std::uint32_t> reported(CVectorMap& map)
{
    CMapQuery::DeleteQuery();
    MAP_RECT r = map.GetMapRect();
    map.Find(&r);
    std::set<std::uint32_t> out;
    for (int i = 0; i < CMapQuery::GetQuery()->GetMapCount(); ++i)
        for (const TUnit& u : CMapQuery::GetQuery()->GetMap(i)->Units())
            out.insert(u.unit);
    CMapQuery::DeleteQuery();
    return out;
}

TEST_P(MalformedImage, IsRefusedOrSkippedWithoutReadingPastItsBytes)
{
    const Row& row = GetParam();
    const auto written = mapwriter::writeMapImage(tinyDescription(row.version), nullptr);
    ASSERT_TRUE(written);
    Image image{written->image, written->manifest};
    ASSERT_EQ(image.manifest.units.size(), 1u);
    row.damage(image);
    MapImageFiles files;
    const QString path = files.writeBytes("damaged.img", image.bytes);
    CVectorMap map;
    const long opened = map.OpenMap(QFile::encodeName(path).constData());
    if (row.expect == Expect::Refused) {
        EXPECT_EQ(opened, 0);
        EXPECT_FALSE(map.IsOpen());
        return;
    }
    ASSERT_EQ(opened, 1);
    map.OnChangeScale(50000);
    const std::set<std::uint32_t> found = reported(map);
    const std::uint32_t key = image.unit().key;
    CMapUnit* unit = row.version == 1 ? map.GetMapUnit(key) : map.GetMapUnitV2(key);
    switch (row.expect) {
    case Expect::NothingFound:
        EXPECT_TRUE(found.empty());
        break;
    case Expect::NoDirectory:
        EXPECT_EQ(found, std::set<std::uint32_t>{key});
        EXPECT_EQ(unit, nullptr);
        EXPECT_EQ(map.Pool().DirectoryCount(), 0);
        break;
    case Expect::UnitSkipped:
        EXPECT_EQ(found, std::set<std::uint32_t>{key});
        EXPECT_EQ(unit, nullptr);
        EXPECT_EQ(map.Pool().CachedCount(), 0);
        break;
    default:
        ASSERT_NE(unit, nullptr);
        EXPECT_EQ(unit->IsOpened(), 1);
        break;
    }
}

INSTANTIATE_TEST_SUITE_P(Rows, MalformedImage, ::testing::ValuesIn(kRows), [](const auto& info) {
    std::string name;
    for (const char c : std::string(info.param.what))
        name += std::isalnum(static_cast<unsigned char>(c)) ? c : '_';
    return name;
});

// The good image the rows start from loads, so every refusal above is the damage's doing.
TEST(MalformedImageBase, TheUndamagedImageLoads)
{
    for (const int version : {1, 2}) {
        const auto written = mapwriter::writeMapImage(tinyDescription(version), nullptr);
        MapImageFiles files;
        CVectorMap map;
        ASSERT_EQ(map.OpenMap(
                      QFile::encodeName(files.writeBytes("good.img", written->image)).constData()),
                  1);
        map.OnChangeScale(50000);
        const std::uint32_t key = written->manifest.units.front().key;
        EXPECT_EQ(reported(map), std::set<std::uint32_t>{key});
        CMapUnit* unit = version == 1 ? map.GetMapUnit(key) : map.GetMapUnitV2(key);
        ASSERT_NE(unit, nullptr);
        EXPECT_EQ(unit->GetLayerCount(), 2);
    }
}

// A version-2 unit of 32 layers is the most the format allows; 33 is refused above.
TEST(MalformedImageBase, AVersion2UnitOf32LayersLoads)
{
    mapwriter::MapDescription description = tinyDescription(2);
    description.objects.clear();
    for (int n = 0; n < 32; ++n) {
        mapwriter::MapObject poi;
        poi.kind = mapwriter::ObjectKind::Poi;
        poi.layerNumber = n;
        poi.parts = {{{units(116.01 + 0.001 * n), units(40.01)}}};
        description.objects.push_back(poi);
    }
    const auto written = mapwriter::writeMapImage(description, nullptr);
    ASSERT_TRUE(written);
    MapImageFiles files;
    CVectorMap map;
    ASSERT_EQ(
        map.OpenMap(QFile::encodeName(files.writeBytes("l32.img", written->image)).constData()), 1);
    map.OnChangeScale(50000);
    CMapUnit* unit = map.GetMapUnitV2(written->manifest.units.front().key);
    ASSERT_NE(unit, nullptr);
    EXPECT_EQ(unit->GetLayerCount(), 32);
}

// A damaged layer is read once: a selection holding it skips the unit without reading it again,
// while a selection without it still loads the unit.
TEST(MalformedImageBase, ADamagedLayerIsReadOnceAndASelectionWithoutItLoads)
{
    const auto written = mapwriter::writeMapImage(tinyDescription(2), nullptr);
    ASSERT_TRUE(written);
    Image image{written->image, written->manifest};
    const std::uint64_t poiEntry = image.unit().position + 4 + 20; // layer 2, the POI
    ASSERT_EQ(getU32(image.bytes, poiEntry), 2u);
    putU32(image.bytes, poiEntry + 12, allowedClaim(image.block("layer", 1)));
    MapImageFiles files;
    CVectorMap map;
    ASSERT_EQ(map.OpenMap(QFile::encodeName(files.writeBytes("poi.img", image.bytes)).constData()),
              1);
    map.OnChangeScale(50000);
    CMapPool& pool = map.Pool();
    const std::uint32_t every[2] = {0xFFFFFFFFu, 0xFFFFFFFFu};
    const std::uint32_t poiOnly[2] = {1u << 2, 0};
    const std::uint32_t roadOnly[2] = {1u << 1, 0};
    const std::uint32_t key = image.unit().key;
    for (const std::uint32_t* selection : {every, every, poiOnly, every}) {
        EXPECT_EQ(pool.GetUnitV2(0, key, selection), nullptr);
        EXPECT_EQ(pool.ReadCount(), 1u);
    }
    const CMapUnit* road = pool.GetUnitV2(0, key, roadOnly);
    ASSERT_NE(road, nullptr);
    EXPECT_EQ(road->GetLayerCount(), 1);
    EXPECT_EQ(road->GetLayer(0)->Kind(), kLayerRoad);
    EXPECT_EQ(pool.ReadCount(), 2u);
}

} // namespace

} // namespace MapImageMalformedTest_cpp
