#pragma once

#include "mapengine/DispEnv.h"

#include <memory>

namespace sondrix::test {

// A view of the given size whose window is its whole paper, centred on (lon, lat) degrees.
inline std::unique_ptr<CDispEnv> makeView(int width, int height, double lon, double lat,
                                          double scale)
{
    auto view = std::make_unique<CDispEnv>(16);
    view->NewPaper(width, height);
    view->SetWinRect({0, 0, width - 1, height - 1});
    view->SetMapRect(MAP_POINT{static_cast<int32_t>(lon * kUnitsPerDegree),
                               static_cast<int32_t>(lat * kUnitsPerDegree)},
                     scale, false);
    return view;
}

} // namespace sondrix::test
