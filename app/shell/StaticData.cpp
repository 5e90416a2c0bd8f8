#include "app/shell/StaticData.h"

namespace StaticData {
namespace {

QString toolPicture(const char* name, const char* suffix)
{
    return QStringLiteral(":/images/tool/sondrix/%1%2.png")
        .arg(QLatin1String(name), QLatin1String(suffix));
}

#define SONDRIX_TOOL_PICTURES(suffix, back)                                                        \
    {                                                                                              \
        toolPicture("satellite", suffix), toolPicture("compass", suffix),                          \
            toolPicture("travel", suffix), toolPicture("track", suffix),                           \
            toolPicture("barometer", suffix), toolPicture("adjustpt", suffix),                     \
            toolPicture("ptlayout", suffix), QStringLiteral(back)                                  \
    }

} // namespace

const QString g_toolChineseNormal[kToolPictureCount] =
    SONDRIX_TOOL_PICTURES("", ":/images/common/back.png");
const QString g_toolChinesePressed[kToolPictureCount] =
    SONDRIX_TOOL_PICTURES("_active", ":/images/common/back_active.png");
const QString g_toolEnglishNormal[kToolPictureCount] =
    SONDRIX_TOOL_PICTURES("_en", ":/images/common/back.png");
const QString g_toolEnglishPressed[kToolPictureCount] =
    SONDRIX_TOOL_PICTURES("_active_en", ":/images/common/back_active.png");

#undef SONDRIX_TOOL_PICTURES

const QString g_upDownPictures[4] = {
    QStringLiteral(":/images/common/up.png"), QStringLiteral(":/images/common/up_active.png"),
    QStringLiteral(":/images/common/down.png"), QStringLiteral(":/images/common/down_active.png")};

int g_toolGroupIndex = 0;
bool g_toolScrollDown = true;

const ST_ELLIPSE_PARA g_wgs84Ellipse("WGS84", 6378137.0, 298.257223563, EllipWGS84);

} // namespace StaticData
