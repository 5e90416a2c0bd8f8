#pragma once

#include "barometer/Barometer.h"
#include "tests/barometer/SteppedClock.h"
#include "tests/support/TempDeviceRoot.h"

#include <QDateTime>
#include <QString>

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

namespace sondrix::test {

// 2014-03-23 10:00:00 UTC.
constexpr qint64 kStartMSecs = 1395568800000LL;

int64_t fileTimeOfMSecs(qint64 msecs);

// What the test's GNSS provider hands to the sampler.
extern BAROMETER_GPS g_fix;
int copyFix(BAROMETER_GPS* gps);

// Runs the sqlite3 command-line tool on a database; its output without the last line break.
QString sqliteCli(const QString& database, const QString& sql);

// A fresh sampler over a temporary device root, with the "BMT1:" driver answering 1000 hPa, the
// clock stepped by the test, the provider registered and the local zone a European one (so
// local and UTC times differ). Every test ends with an intact database.
class BarometerTest : public ::testing::Test
{
protected:
    BarometerTest();
    void SetUp() override;
    void TearDown() override;

    void setPressure(int32_t pascals);
    // Starts the sampler and waits for its first pass.
    void start();
    void stop();
    // A new sampler in its initial state, stepped by the clock and asking the test's provider.
    void resetSampler();

    QString databasePath() const;
    QString sql(const QString& statement) const;
    // Creates "barometer.db" with its four empty tables.
    void createDatabase() const;
    // Appends count rows to a table by a recursive CTE: times from firstUtc, secondsApart apart,
    // pressure 100000 + i, height 10.5 + i, position 11.25 / 48.5, altitude 512.25.
    void seed(const QString& table, int count, int64_t firstUtc, int secondsApart) const;
    int64_t countRows(const QString& table) const;
    std::vector<int64_t> storedTimes() const;

    // Barometer_GetData copied out and released; times are local.
    static std::vector<BAROMETER_DATA> query(int64_t start, int64_t end, int step);

    TempDeviceRoot root;
    SteppedClock clock{kStartMSecs};
};

} // namespace sondrix::test
