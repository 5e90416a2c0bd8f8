#pragma once

#include "common_export.h"

#include "platform/SystemTime.h"

#include <QColor>
#include <QDateTime>
#include <QDir>
#include <QPixmap>
#include <QSize>
#include <QString>

#include <cstdint>
#include <ctime>
#include <string>

// Stateless helpers: great-circle distance and bearing, UTC conversions, colours, file and folder
// helpers, and 8-bit (GB2312) text helpers. Paths may be rooted device paths ("\storage card\x")
// or native paths.
class COMMON_EXPORT Globe
{
public:
    static bool m_bScreen320240;

    // Distance (metres) and initial bearing (degrees, plus offset, not wrapped) from point 1 to
    // point 2 on the sphere whose arc minute is one nautical mile.
    static void CalDistance(double lat1, double lon1, double lat2, double lon2, double angleOffset,
                            double& distance, double& bearing);
    static double CalLens3D(double x1, double y1, double z1, double x2, double y2, double z2);

    static QDateTime UTCTmToQDateTime(const struct tm& utc);
    static QDateTime GetCurrentUTCTime();
    static void TimetToSystemTime(int64_t secs, SYSTEMTIME& time);
    static QString SecsToQTime(int32_t secs);
    static void PrintCurTime(const char* prefix = nullptr);
    static void OutPutCurMem();

    static QColor RGBToQColor(uint32_t rgb);
    static uint32_t QColorToRGB(const QColor& color);
    static bool ZoomForQPixmap(QPixmap& target, const QPixmap& source, const QSize& size);
    static bool IsScreen320240();

    static double GetFreeSpace(const QString& path);
    static double getfilesize(const QString& path);
    static bool DelFile(const QString& path);
    static bool DeleteDirOrFile(const QString& path);
    static bool qCopyDirectory(const QDir& source, const QDir& target, bool overwrite);

    static void Trim(std::string& text);
    static void GetLeftStr(const std::string& source, std::string& target, int n);

private:
    static void GreatCircle(double lat1, double lon1, double lat2, double lon2,
                            double& centralAngle, double& course);
};
