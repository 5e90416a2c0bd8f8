#pragma once

#include "mapengine/DispEnv.h"
#include "mapengine/MapDrawer.h"
#include "mapengine/MapTypes.h"
#include "tests/mapengine/ViewFixture.h"

#include <gtest/gtest.h>

#include <memory>

namespace sondrix::test {

// A 360 x 480 view at 116.3 E, 39.9 N with the engine's drawer, for hit tests and grabs.
class MapLayerFixture : public ::testing::Test
{
protected:
    void SetUp() override
    {
        CMapDrawer::CreateDrawer();
        m_view = makeView(360, 480, kLon, kLat, 20000.0);
    }
    void TearDown() override { CMapDrawer::DestroyDrawer(); }

    MAP_POINT centre() const { return m_view->GetMapCenPt(); }

    static constexpr double kLon = 116.3;
    static constexpr double kLat = 39.9;
    std::unique_ptr<CDispEnv> m_view;
};

} // namespace sondrix::test
