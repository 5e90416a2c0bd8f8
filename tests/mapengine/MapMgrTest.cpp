// The map manager: adding, refusing and releasing maps, the containment tree and its split,
// visibility and the extent of all data.

#include "tests/mapengine/MapImageFixture.h"

#include "mapengine/MapMgr.h"
#include "mapengine/MapPool.h"
#include "mapengine/VectorMap.h"

#include <QFile>

#include <gtest/gtest.h>

namespace MapMgrTest_cpp {

using sondrix::test::MapImageFiles;
using sondrix::test::units;

namespace {

// A small map of one POI covering the given degrees.
mapwriter::MapDescription boxDescription(std::uint32_t id, double west, double south, double east,
                                         double north)
{
    mapwriter::MapDescription description;
    // Odd ids give version 2 and even ids version 1 (41 gives 2, 12 gives 1), so the trees below
    // mix both versions.
    description.version = 1 + id % 2;
    description.mapId = id;
    description.west = west;
    description.south = south;
    description.east = east;
    description.north = north;
    description.maxScale = 100000;
    description.levels = {{0, 0.0f, 100000.0f, 1.0}};
    mapwriter::MapObject poi;
    poi.kind = mapwriter::ObjectKind::Poi;
    poi.name = "p";
    // The POI sits in the middle of the box, so it lies inside the map's bounds for whatever box
    // is given.
    poi.parts = {{{units((west + east) / 2), units((south + north) / 2)}}};
    description.objects = {poi};
    return description;
}

class MapManager : public ::testing::Test
{
protected:
    // The file name comes from the map id, so two descriptions with the same id would share one
    // file. The path is returned as a string, whose c_str() stays valid until the end of the
    // AddMap call it is used in.
    std::string add(const mapwriter::MapDescription& description)
    {
        return QFile::encodeName(
                   m_files.write(QString("map%1.img").arg(description.mapId), description))
            .toStdString();
    }

    // Yields 0 both for a missing node and for a grouping node without a map, so test maps need
    // ids other than 0.
    std::uint32_t idAt(const CMapTree* node) const
    {
        return node && node->Map() ? node->Map()->GetVectorMapHeader().mapId : 0;
    }

    MapImageFiles m_files;
    CMapMgr m_mgr;
};

TEST_F(MapManager, AddingTheSameMapTwiceReturnsItsIdThenFails)
{
    const std::string path = add(boxDescription(41, 100, 30, 120, 50));
    EXPECT_EQ(m_mgr.AddMap(path.c_str()), 41);
    // A second add of a loaded file gives -1, the same answer as for a file that does not exist,
    // and leaves the count alone.
    EXPECT_EQ(m_mgr.AddMap(path.c_str()), -1);
    EXPECT_EQ(m_mgr.Count(), 1);
    EXPECT_EQ(m_mgr.AddMap("/nonexistent.img"), -1);
    EXPECT_EQ(m_mgr.Count(), 1);
    EXPECT_GE(CMapMgr::MaxMapVersion, 2);
}

// A root map with four maps inside it; a fifth inside map splits the root: the two candidates
// with the smallest union go under a grouping node in slot 3, the other three fill slots 0-2.
TEST_F(MapManager, FiveMapsInsideOneSplitTheNodeByTheSmallestUnion)
{
    ASSERT_EQ(m_mgr.AddMap(add(boxDescription(1, 100, 30, 120, 50)).c_str()), 1);
    const struct
    {
        std::uint32_t id;
        double w, s, e, n;
    } inside[] = {
        {2, 101, 31, 102, 32},    // A
        {3, 110, 40, 111, 41},    // B
        {4, 115, 45, 116, 46},    // C
        {5, 105, 31, 106, 32},    // D
        {6, 102.5, 31, 103.5, 32} // X: closest to A
    };
    // The order is part of the test: maps 2 to 5 take the four slots of the root, and map 6 is the
    // one that finds them full.
    for (const auto& m : inside)
        ASSERT_EQ(m_mgr.AddMap(add(boxDescription(m.id, m.w, m.s, m.e, m.n)).c_str()), int(m.id));
    EXPECT_EQ(m_mgr.Count(), 6);
    const CMapTree* root = m_mgr.Root();
    ASSERT_NE(root, nullptr);
    EXPECT_EQ(idAt(root), 1u) << "the root does not change";
    // 15 is 1 + 2 + 4 + 8, one bit for each of the slots 0 to 3.
    EXPECT_EQ(root->UsedSlots(), 15);
    // In square degrees, A and X together cover 2.5 * 1 = 2.5, D and X 3.5 * 1 = 3.5, A and D 5 *
    // 1 = 5, and B and C 6 * 6 = 36. A and X are therefore grouped, and B, C and D keep their
    // order in the remaining slots.
    EXPECT_EQ(idAt(root->Child(0)), 3u);
    EXPECT_EQ(idAt(root->Child(1)), 4u);
    EXPECT_EQ(idAt(root->Child(2)), 5u);
    const CMapTree* group = root->Child(3);
    ASSERT_NE(group, nullptr);
    EXPECT_EQ(group->Map(), nullptr);
    EXPECT_EQ(group->Parent(), root);
    EXPECT_EQ(idAt(group->Child(0)), 2u);
    EXPECT_EQ(idAt(group->Child(1)), 6u);
    EXPECT_EQ(group->Child(0)->Parent(), group);
    const MAP_RECT expected{units(101), units(31), units(103.5), units(32)};
    EXPECT_EQ(group->Rect(), expected);

    // A sixth map inside A's box descends into the grouping node and below A.
    ASSERT_EQ(m_mgr.AddMap(add(boxDescription(7, 101.2, 31.2, 101.5, 31.5)).c_str()), 7);
    EXPECT_EQ(idAt(group->Child(0)->Child(0)), 7u);
}

TEST_F(MapManager, ContainingAndDisjointMapsMakeNewTops)
{
    ASSERT_EQ(m_mgr.AddMap(add(boxDescription(11, 101, 31, 102, 32)).c_str()), 11);
    ASSERT_EQ(m_mgr.AddMap(add(boxDescription(12, 100, 30, 110, 40)).c_str()), 12);
    // Box 12 encloses box 11 on all sides, so the old root moves below the new one.
    EXPECT_EQ(idAt(m_mgr.Root()), 12u) << "a containing map becomes the top";
    EXPECT_EQ(idAt(m_mgr.Root()->Child(0)), 11u);
    ASSERT_EQ(m_mgr.AddMap(add(boxDescription(13, 120, 30, 121, 31)).c_str()), 13);
    const CMapTree* top = m_mgr.Root();
    // Neither box contains the other, so a node without a map takes both: the old top in slot 0,
    // the new map in slot 1.
    EXPECT_EQ(top->Map(), nullptr) << "a disjoint map makes a grouping top";
    EXPECT_EQ(idAt(top->Child(0)), 12u);
    EXPECT_EQ(idAt(top->Child(1)), 13u);
    // The union of both boxes. The field called top holds the southern edge, as y grows to the
    // north.
    EXPECT_EQ(top->Rect(), (MAP_RECT{units(100), units(30), units(121), units(40)}));
    EXPECT_EQ(top->Child(0)->Parent(), top);
}

TEST_F(MapManager, VisibilityDefaultsToShown)
{
    // No map 99 is loaded, so visibility is kept by id alone and an unknown id counts as shown.
    EXPECT_TRUE(m_mgr.IsVisibled(99));
    m_mgr.SetInvisible(99);
    EXPECT_FALSE(m_mgr.IsVisibled(99));
    m_mgr.SetVisibled(99);
    EXPECT_TRUE(m_mgr.IsVisibled(99));
}

TEST_F(MapManager, ExtentIsTheWorldWithoutDataAndTheMapsWithThem)
{
    MAP_DBRect d{};
    EXPECT_TRUE(m_mgr.GetMapDbRect(&d));
    EXPECT_EQ(d.left, -179.0);
    EXPECT_EQ(d.top, -89.0);
    EXPECT_EQ(d.right, 180.0);
    EXPECT_EQ(d.bottom, 90.0);
    ASSERT_EQ(m_mgr.AddMap(add(boxDescription(21, 116, 40, 116.5, 40.25)).c_str()), 21);
    EXPECT_TRUE(m_mgr.GetMapDbRect(&d));
    // Map coordinates are whole units of 1/2^23 degree, about 1.2e-7, so the tolerance of 1e-6
    // leaves room for rounding by a few units.
    EXPECT_NEAR(d.left, 116.0, 1e-6);
    EXPECT_NEAR(d.top, 40.0, 1e-6);
    EXPECT_NEAR(d.right, 116.5, 1e-6);
    EXPECT_NEAR(d.bottom, 40.25, 1e-6);
}

TEST_F(MapManager, ReleasingAMapKeepsItsNodeAndLeavesTheRegistry)
{
    const std::string loaded = add(boxDescription(31, 100, 30, 101, 31));
    const std::string other = add(boxDescription(32, 102, 30, 103, 31));
    ASSERT_EQ(m_mgr.AddMap(loaded.c_str()), 31);
    EXPECT_EQ(m_mgr.ReleaseMap(other.c_str()), 0) << "a file that is not loaded";
    EXPECT_EQ(m_mgr.ReleaseMap("/nonexistent.img"), 0);
    CVectorMap* map = m_mgr.Root()->Map();
    // Registered by hand so that the release has an entry to remove. The ASSERT on the next line
    // proves the entry was there, without which the later count of 0 would say nothing.
    CMapPool::RegisterMap(map);
    ASSERT_EQ(CMapPool::OpenMaps().count(31), 1u);
    EXPECT_EQ(m_mgr.ReleaseMap(loaded.c_str()), 1);
    EXPECT_EQ(m_mgr.Count(), 0);
    EXPECT_EQ(CMapPool::OpenMaps().count(31), 0u) << "a released map must not stay registered";
    // The count drops to 0 but the tree keeps its now empty node, so a root that is not null does
    // not mean a map is loaded.
    EXPECT_NE(m_mgr.Root(), nullptr);
    // The unsigned literal selects the overload that takes an id; the map is already gone, hence
    // 0.
    EXPECT_EQ(m_mgr.ReleaseMap(31u), 0);
    EXPECT_EQ(m_mgr.AddMap(loaded.c_str()), 31) << "a released map can be added again";
}

TEST(MapManagerSingleton, LivesFromTheFirstReferenceToTheLastRelease)
{
    CMapMgr* a = CMapMgr::GetMapMgr();
    CMapMgr* b = CMapMgr::GetMapMgr();
    EXPECT_EQ(a, b);
    CMapMgr::RelRef();
    EXPECT_EQ(CMapMgr::GetMapMgr(), a) << "still referenced once";
    // The comparison above took a reference too. The count goes 2, 1, 2, and these two calls bring
    // it to 0.
    CMapMgr::RelRef();
    CMapMgr::RelRef();
    // GetCalMgr is paired with its own RelCalRef, not with RelRef.
    CMapMgr* c = CMapMgr::GetCalMgr();
    EXPECT_NE(c, nullptr);
    CMapMgr::RelCalRef();
}

} // namespace

} // namespace MapMgrTest_cpp
