// The unit cache: bounded memory across all maps, least recently used first, the unit loaded
// last always kept, and the registry of open maps that a shrink may close.

#include "tests/mapengine/MapImageFixture.h"

#include "mapengine/MapMgr.h"
#include "mapengine/MapPool.h"
#include "mapengine/VectorMap.h"

#include <QFile>

#include <gtest/gtest.h>

namespace MapCacheTest_cpp {

using sondrix::test::MapImageFiles;
using sondrix::test::units;

namespace {

// The cache's bounds, pinned here so that a wrong constant fails: 7 MiB high, 2 MiB low.
constexpr std::uint64_t kHighWater = 7340032;
constexpr std::uint64_t kLowWater = 2097152;

// One level cut into cells of 0.01 degree, each holding one contour of pointsPerUnit points in a
// short repeating pattern (tiny when compressed, large when inflated).
mapwriter::MapDescription bulkyDescription(std::uint32_t id, double west, int columns, int rows,
                                           int pointsPerUnit)
{
    mapwriter::MapDescription description;
    description.version = 1;
    description.mapId = id;
    description.west = west;
    description.south = 40.0;
    description.east = west + 0.01 * columns;
    description.north = 40.0 + 0.01 * rows;
    description.maxScale = 100000;
    description.levels = {{0, 0.0f, 100000.0f, 0.01}};
    for (int c = 0; c < columns; ++c) {
        for (int r = 0; r < rows; ++r) {
            mapwriter::MapObject line;
            line.kind = mapwriter::ObjectKind::Contour;
            line.classCode = 12;
            std::vector<mapwriter::Point> points;
            const std::int32_t x0 = units(west + 0.01 * c + 0.001);
            const std::int32_t y0 = units(40.0 + 0.01 * r + 0.001);
            for (int i = 0; i < pointsPerUnit; ++i)
                points.push_back({x0 + i % 16, y0 + (i / 16) % 16});
            line.parts = {points};
            description.objects.push_back(line);
        }
    }
    return description;
}

class UnitCache : public ::testing::Test
{
protected:
    void TearDown() override { CMapMgr::m_rectCurMap = kEmptyRect; }

    MapImageFiles m_files;
};

TEST_F(UnitCache, TwentyMegabytesOfUnitsNeverTakeMoreThanSevenMegabytes)
{
    mapwriter::Manifest manifest;
    const QString path =
        m_files.write("bulky.img", bulkyDescription(51, 116.0, 6, 5, 90000), &manifest);
    std::uint64_t total = 0;
    for (const auto& u : manifest.units)
        total += u.dataSize;
    ASSERT_GE(total, 20u * 1024 * 1024) << "the map must hold 20 MiB of unit data";

    CVectorMap map;
    ASSERT_EQ(map.OpenMap(QFile::encodeName(path).constData()), 1);
    map.OnChangeScale(500);
    const std::uint64_t before = CMapPool::TotalSize();
    int shrinks = 0;
    for (const auto& u : manifest.units) {
        const std::uint64_t previous = CMapPool::TotalSize();
        ASSERT_NE(map.GetMapUnit(u.key), nullptr);
        const std::uint64_t now = CMapPool::TotalSize();
        EXPECT_LE(now, kHighWater);
        if (previous + u.dataSize > kHighWater) {
            ++shrinks;
            EXPECT_TRUE(now - before <= kLowWater || map.Pool().CachedCount() == 1)
                << "after a shrink " << now - before << " bytes remain";
        } else {
            EXPECT_EQ(now, previous + u.dataSize);
        }
    }
    EXPECT_GE(shrinks, 2);
    // The unit used last stays; the least recently used went first.
    EXPECT_TRUE(map.Pool().IsCached(manifest.units.back().key));
    EXPECT_FALSE(map.Pool().IsCached(manifest.units.front().key));
    map.Close();
    EXPECT_EQ(CMapPool::TotalSize(), before);
}

TEST_F(UnitCache, AUnitLargerThanTheBoundStaysAsTheOnlyOne)
{
    mapwriter::Manifest manifest;
    const QString path =
        m_files.write("huge.img", bulkyDescription(52, 116.0, 1, 1, 1000000), &manifest);
    ASSERT_EQ(manifest.units.size(), 1u);
    ASSERT_GT(manifest.units.front().dataSize, 8000000u);
    CVectorMap map;
    ASSERT_EQ(map.OpenMap(QFile::encodeName(path).constData()), 1);
    map.OnChangeScale(500);
    const std::uint64_t before = CMapPool::TotalSize();
    ASSERT_NE(map.GetMapUnit(manifest.units.front().key), nullptr);
    EXPECT_EQ(map.Pool().CachedCount(), 1);
    EXPECT_EQ(CMapPool::TotalSize() - before, manifest.units.front().dataSize);
}

// Past the bound, the first other registered map outside the latest drawn rectangle drops its
// units; the map that is loading never drops the unit it is about to hand out.
TEST_F(UnitCache, AShrinkClosesAnOtherMapOutsideTheDrawnRectangle)
{
    mapwriter::Manifest farManifest, nearManifest;
    const QString farPath =
        m_files.write("far.img", bulkyDescription(61, 100.0, 2, 2, 90000), &farManifest);
    const QString nearPath =
        m_files.write("near.img", bulkyDescription(62, 116.0, 6, 2, 90000), &nearManifest);
    CVectorMap far, near;
    ASSERT_EQ(far.OpenMap(QFile::encodeName(farPath).constData()), 1);
    ASSERT_EQ(near.OpenMap(QFile::encodeName(nearPath).constData()), 1);
    far.OnChangeScale(500);
    near.OnChangeScale(500);
    CMapPool::RegisterMap(&far);
    CMapPool::RegisterMap(&near);
    CMapMgr::m_rectCurMap = near.GetMapRect();
    for (const auto& u : farManifest.units)
        ASSERT_NE(far.GetMapUnit(u.key), nullptr);
    ASSERT_EQ(far.Pool().CachedCount(), 4);
    for (const auto& u : nearManifest.units)
        ASSERT_NE(near.GetMapUnit(u.key), nullptr) << "a loaded unit must survive its own shrink";
    EXPECT_EQ(far.Pool().CachedCount(), 0) << "the map outside the view gave its memory back";
    EXPECT_GT(near.Pool().CachedCount(), 0);
    EXPECT_LE(CMapPool::TotalSize(), kHighWater);

    // Before any draw the rectangle is empty and overlaps no map, the loading one included: its
    // shrink must still hand out a live unit.
    CMapMgr::m_rectCurMap = kEmptyRect;
    CMapPool::UnregisterMap(&far);
    near.Close();
    for (const auto& u : nearManifest.units) {
        const CMapUnit* unit = near.GetMapUnit(u.key);
        ASSERT_NE(unit, nullptr);
        EXPECT_EQ(unit->GetLayerCount(), 1);
        EXPECT_EQ(unit->GetMapSize(), u.dataSize);
    }
    CMapPool::UnregisterMap(&near);
}

// A scale change drops the most recently used units loaded under another layer selection.
TEST_F(UnitCache, ScaleChangesDropUnitsOfAnotherSelection)
{
    mapwriter::Manifest manifest;
    auto description = sondrix::test::cityMapDescription(2);
    const QString path = m_files.write("city2.img", description, &manifest);
    CVectorMap map;
    ASSERT_EQ(map.OpenMap(QFile::encodeName(path).constData()), 1);
    map.OnChangeScale(500);
    ASSERT_NE(map.GetMapUnitV2(manifest.units.front().key), nullptr); // loaded with all layers
    EXPECT_EQ(map.Pool().CachedCount(), 1);
    map.OnChangeScale(600);
    EXPECT_EQ(map.Pool().CachedCount(), 0) << "all ones is not the selection of scale 600";
    map.OnChangeScale(1000000);
    EXPECT_EQ(map.GetCurrentLevel(), -1) << "no level takes the scale";
}

} // namespace

} // namespace MapCacheTest_cpp
