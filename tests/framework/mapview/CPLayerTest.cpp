/*
 * Checks the bookkeeping of map layers: items within one layer, searches and recording slots
 * across a manager's layers, and the order kept by the layers monitor. Each test builds its own
 * objects, so the tests do not depend on one another. Within a test the steps do build on each
 * other, as later expectations rely on what earlier calls added, renamed or removed.
 */
#include "framework/mapview/CPLayer.h"
#include "framework/mapview/CPLayerMgr.h"
#include "framework/mapview/CPLayersMonitor.h"

#include <gtest/gtest.h>

namespace CPLayerTest_cpp {

TEST(CPLayerTest, UpdateRenamesOnlyAndTheFirstMatchWins)
{
    CPLayer layer(4);
    EXPECT_TRUE(layer.AddMapData(1, "one", "k1"));
    // An id may be held once per layer, but a feature key may be shared: the next line adds a
    // second item under "k1".
    EXPECT_FALSE(layer.AddMapData(1, "again", "k9"));
    EXPECT_TRUE(layer.AddMapData(2, "two", "k1"));
    EXPECT_TRUE(layer.UpdateMapData(MapData{1, "renamed", "new key"}));
    MapData out;
    ASSERT_TRUE(layer.FindMapDataByDataID(1, out));
    EXPECT_EQ(out.dataName, "renamed");
    EXPECT_EQ(out.featureKey, "k1");
    ASSERT_TRUE(layer.FindMapDataByFeatureKey("k1", out));
    EXPECT_EQ(out.dataID, 1);
    // Removing by a shared key takes just the first item that has it, so the search below now
    // finds id 2.
    EXPECT_TRUE(layer.RemoveMapDataByFeatureKey("k1"));
    ASSERT_TRUE(layer.FindMapDataByFeatureKey("k1", out));
    EXPECT_EQ(out.dataID, 2);
    EXPECT_FALSE(layer.RemoveMapDataByID(1));
    EXPECT_FALSE(layer.UpdateMapData(MapData{7, "x", ""}));
}

TEST(CPLayerMgrTest, RecordingSlotsAndSearches)
{
    CPLayerMgr mgr;
    // Adding an id again returns the layer already there, which is why the count below is 2 after
    // three calls.
    EXPECT_EQ(mgr.AddLayer(3), mgr.AddLayer(3));
    mgr.AddLayer(5)->SetName("five");
    mgr.GetLayerByID(5)->AddMapData(8, "eight", "key");
    EXPECT_EQ(mgr.LayerCount(), 2);
    EXPECT_EQ(mgr.GetLayerByIndex(2), nullptr);
    EXPECT_EQ(mgr.GetLayerByIndex(-1), nullptr);
    MapData out;
    QString layerName;
    ASSERT_TRUE(mgr.FindMapDataByDataID(8, out, layerName));
    EXPECT_EQ(layerName, "five");
    QString other = "none";
    // In the search by key the layer name is an input: no layer is called "none". The call below
    // succeeds because layerName still holds "five" from the search by id.
    EXPECT_FALSE(mgr.FindMapDataByFeatureKey("key", out, other));
    EXPECT_TRUE(mgr.FindMapDataByFeatureKey("key", out, layerName));

    EXPECT_FALSE(mgr.GetPtInfo(out));
    EXPECT_TRUE(mgr.StartPtRecording());
    EXPECT_FALSE(mgr.StartPtRecording());
    EXPECT_TRUE(mgr.SetPtInfo(MapData{9, "p", "k"}));
    ASSERT_TRUE(mgr.GetPtInfo(out));
    EXPECT_EQ(out.dataID, 9);
    // Points and lines have separate slots, so recording a point leaves the line slot unavailable.
    EXPECT_FALSE(mgr.GetLnInfo(out));
    EXPECT_TRUE(mgr.OverPtRecording());
    // Starting again after the end is allowed and empties the slot, so the id reads 0 and not 9.
    EXPECT_TRUE(mgr.StartPtRecording());
    ASSERT_TRUE(mgr.GetPtInfo(out));
    EXPECT_EQ(out.dataID, 0);
    EXPECT_TRUE(mgr.RemoveLayerByName("five"));
    EXPECT_FALSE(mgr.LayerExist(5));
}

TEST(CPLayersMonitorTest, PositionsAreOneBased)
{
    CPLayersMonitor monitor(nullptr);
    for (const char* name : {"A", "B", "C"})
        EXPECT_TRUE(monitor.InsertLayerToEnd(name));
    EXPECT_FALSE(monitor.InsertLayerToEnd("A"));
    EXPECT_EQ(monitor.GetLayerPos("C"), 3);
    EXPECT_EQ(monitor.GetLayerPos("D"), 0);
    const struct
    {
        int position;
        QStringList order;
    } moves[] = {{3, {"B", "C", "A"}},
                 {9, {"B", "C", "A"}},
                 {0, {"A", "B", "C"}},
                 {-4, {"A", "B", "C"}},
                 {2, {"B", "A", "C"}}};
    for (const auto& move : moves) {
        // A new monitor per row keeps one move from shifting the start of the next.
        CPLayersMonitor m(nullptr);
        for (const char* name : {"A", "B", "C"})
            m.InsertLayerToEnd(name);
        EXPECT_TRUE(m.MoveLayerTo("A", move.position));
        EXPECT_EQ(m.GetAllLayer(), move.order) << move.position;
    }
    EXPECT_FALSE(monitor.MoveLayerTo("D", 1));
    EXPECT_TRUE(monitor.RemoveLayer("B"));
    EXPECT_FALSE(monitor.RemoveLayer("B"));
}

} // namespace CPLayerTest_cpp
