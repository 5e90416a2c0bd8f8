/*
 * Defines the picture tables of the tool launcher, the launcher state that survives its page, and
 * one reference ellipsoid. The four tool tables run in parallel: language and pressed state choose
 * the table, and one index then finds the same tool in each. The launcher state starts at group 0,
 * scrolling down.
 */
#include "app/shell/StaticData.h"

namespace StaticData {

// The order is shared by all four tool tables, so a tool moved or added here must change in the
// others too. An entry left out still compiles and leaves a null string at the end of the table.
const QString g_toolChineseNormal[kToolPictureCount] = {
    QStringLiteral(":/images/tool/sondrix/satellite.png"),
    QStringLiteral(":/images/tool/sondrix/compass.png"),
    QStringLiteral(":/images/tool/sondrix/travel.png"),
    QStringLiteral(":/images/tool/sondrix/track.png"),
    QStringLiteral(":/images/tool/sondrix/barometer.png"),
    QStringLiteral(":/images/tool/sondrix/adjustpt.png"),
    QStringLiteral(":/images/tool/sondrix/ptlayout.png"),
    QStringLiteral(":/images/common/back.png")};

const QString g_toolChinesePressed[kToolPictureCount] = {
    QStringLiteral(":/images/tool/sondrix/satellite_active.png"),
    QStringLiteral(":/images/tool/sondrix/compass_active.png"),
    QStringLiteral(":/images/tool/sondrix/travel_active.png"),
    QStringLiteral(":/images/tool/sondrix/track_active.png"),
    QStringLiteral(":/images/tool/sondrix/barometer_active.png"),
    QStringLiteral(":/images/tool/sondrix/adjustpt_active.png"),
    QStringLiteral(":/images/tool/sondrix/ptlayout_active.png"),
    QStringLiteral(":/images/common/back_active.png")};

// The back button has no picture per language, so its entry equals the one in the Chinese table.
const QString g_toolEnglishNormal[kToolPictureCount] = {
    QStringLiteral(":/images/tool/sondrix/satellite_en.png"),
    QStringLiteral(":/images/tool/sondrix/compass_en.png"),
    QStringLiteral(":/images/tool/sondrix/travel_en.png"),
    QStringLiteral(":/images/tool/sondrix/track_en.png"),
    QStringLiteral(":/images/tool/sondrix/barometer_en.png"),
    QStringLiteral(":/images/tool/sondrix/adjustpt_en.png"),
    QStringLiteral(":/images/tool/sondrix/ptlayout_en.png"),
    QStringLiteral(":/images/common/back.png")};

const QString g_toolEnglishPressed[kToolPictureCount] = {
    QStringLiteral(":/images/tool/sondrix/satellite_active_en.png"),
    QStringLiteral(":/images/tool/sondrix/compass_active_en.png"),
    QStringLiteral(":/images/tool/sondrix/travel_active_en.png"),
    QStringLiteral(":/images/tool/sondrix/track_active_en.png"),
    QStringLiteral(":/images/tool/sondrix/barometer_active_en.png"),
    QStringLiteral(":/images/tool/sondrix/adjustpt_active_en.png"),
    QStringLiteral(":/images/tool/sondrix/ptlayout_active_en.png"),
    QStringLiteral(":/images/common/back_active.png")};

// Index is 2 * direction + pressed, with up as 0 and down as 1: a pressed down arrow is entry 3.
const QString g_upDownPictures[4] = {
    QStringLiteral(":/images/common/up.png"), QStringLiteral(":/images/common/up_active.png"),
    QStringLiteral(":/images/common/down.png"), QStringLiteral(":/images/common/down_active.png")};

int g_toolGroupIndex = 0;
bool g_toolScrollDown = true;

// The third argument is the inverse flattening. The semi-minor axis follows as 6378137 * (1 - 1 /
// 298.257223563), about 6356752.3 m.
const ST_ELLIPSE_PARA g_wgs84Ellipse("WGS84", 6378137.0, 298.257223563, EllipWGS84);

} // namespace StaticData
