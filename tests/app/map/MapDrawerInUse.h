#pragma once

#include "framework/mapview/CPMapView.h"
#include "mapengine/MapDrawer.h"
#include "mapengine/ScreenSize.h"

#include <QSize>

namespace sondrix::test {

// The map drawer start-up makes before any page: without it units are read but not drawn.
class MapDrawerInUse
{
public:
    explicit MapDrawerInUse(const QSize& screen)
    {
        SetScreenWidth(CPMapView::BufferSide(screen.width()));
        SetScreenHeight(CPMapView::BufferSide(screen.height()));
        CMapDrawer::CreateDrawer();
    }
    ~MapDrawerInUse() { CMapDrawer::DestroyDrawer(); }
    MapDrawerInUse(const MapDrawerInUse&) = delete;
    MapDrawerInUse& operator=(const MapDrawerInUse&) = delete;
};

} // namespace sondrix::test
