#pragma once

#include "gnss/CPGpsInfo.h"

#include <QColor>
#include <QImage>
#include <QVector>

#include <map>

namespace sondrix::test {

// Sets the screen factors of a 240 x 320 or 480 x 640 screen; the old ones come back after.
class ScreenFactors
{
public:
    explicit ScreenFactors(int screenWidth);
    ~ScreenFactors();
    ScreenFactors(const ScreenFactors&) = delete;
    ScreenFactors& operator=(const ScreenFactors&) = delete;

private:
    float m_oldX;
    float m_oldY;
};

// One satellite of an independent decode's SKY report.
struct SkySatellite
{
    int prn = 0;
    bool glonass = false;
    double azimuth = 0;
    double elevation = 0;
    int snr = 0; // 0 when the report gives none
    bool used = false;
};

// The last SKY report with satellites of each UTC second of a capture's .chk file.
std::map<qint64, QVector<SkySatellite>> skyReports(const QString& chkPath);
// The fixes Curvale decodes from a capture of tests/data (fed as a receiver sends it).
QVector<CPGpsInfo> replayFixes(const QString& testDataFile);
qint64 secondsOf(const CPGpsInfo& fix);
// The second of the SKY report that a fix's satellites come from: Curvale publishes a fix when
// the next epoch's first sentence arrives, stamped with that epoch's time, so its satellites are
// those the decode reported in the second before.
qint64 skySecondOf(const CPGpsInfo& fix);
// The fix's satellite of that number, or null.
const PLANET_INFO* findPlanet(const CPGpsInfo& fix, int number);

PLANET_INFO planet(int number, int system, double elevation, double azimuth, int snr, bool used);

} // namespace sondrix::test
