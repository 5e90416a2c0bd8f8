#pragma once

#include "framework/core/CPDocument.h"
#include "framework/core/CPMainFrame.h"
#include "framework/mapview/record/CPGisRecordCtrl.h"
#include "framework/mapview/record/CPPointRecorder.h"
#include "gnss/CGPSMan.h"
#include "projectdb/CPProject.h"
#include "tests/support/NmeaWalk.h"
#include "tests/support/PageHarness.h"
#include "tests/support/PositionRecordDecoder.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QList>
#include <QProcess>
#include <QStandardPaths>

#include <gtest/gtest.h>

#include <memory>
#include <optional>

namespace sondrix::test {

// The real frame and document over a temporary device root, loaded (so the record controller
// has opened "Default Project"), with page 182 registered for the no-fix box. Fixes are
// synthetic NMEA parsed by Curvale on the GUI thread, one GPSUpdated per epoch, in order.
class RecordTest : public ::testing::Test
{
public:
    void SetUp() override
    {
        harness = std::make_unique<PageHarness>();
        harness->registerTestPage(182, QStringLiteral("Page 182"));
        harness->start(101);
        ASSERT_NE(doc().GetRecordCtrl(), nullptr);
        ASSERT_NE(ctrl().GetCurrentProject(), nullptr);
        gps().Reader().SetPacing(CGpsAnaThread::Pacing{0, 0, 0});
        QObject::connect(&gps(), &CGPSMan::GPSUpdated, [this](const CPGpsInfo& fix) {
            if (fix.nFixMode != 1)
                published.append(fix);
        });
    }

    void TearDown() override
    {
        CPGisRecorder::threadBelong = ThreadBelongNone;
        harness.reset();
    }

    CPDocument& doc() { return harness->document(); }
    CPGisRecordCtrl& ctrl() { return *doc().GetRecordCtrl(); }
    CPPointRecorder& pointRecorder() { return *ctrl().GetPointRecorder(); }
    CPProject& project() { return *ctrl().GetCurrentProject(); }
    CGPSMan& gps() { return *doc().GetGpsMain(); }

    // Feeds the fixes as one receiver stream; returns how many of them were published. Curvale
    // publishes an epoch when the next one begins, so an epoch without a fix closes the stream
    // (it is published, and ignored as invalid, when the next stream begins). The event loop then
    // runs once, as it does after each read of the receiver, unless the test holds it back.
    enum class Events
    {
        Run,
        Hold
    };
    int feed(const QList<WalkFix>& fixes, Events events = Events::Run)
    {
        QList<WalkFix> stream = fixes;
        WalkFix closing = fixes.isEmpty() ? WalkFix() : fixes.last();
        closing.quality = 0;
        closing.fixMode = 1;
        stream.append(closing);
        const QByteArray bytes = nmeaWalk(stream, m_clock);
        m_clock = m_clock.addSecs(stream.size());
        const int before = published.size();
        gps().Reader().FeedBytes(bytes.constData(), static_cast<int>(bytes.size()));
        if (events == Events::Run)
            QCoreApplication::processEvents();
        return published.size() - before;
    }

    // Valid three-dimensional fixes going north, with heights rising by a metre.
    static QList<WalkFix> walk(int count, double lat = 30.5, double lon = 114.3, double height = 20)
    {
        QList<WalkFix> fixes = straightWalk(lat, lon, count, 1e-5);
        for (int i = 0; i < fixes.size(); ++i)
            fixes[i].altitude = height + i;
        return fixes;
    }

    // The stored geometry of an object: its rows' ids and the decoded positions (by sqlite3).
    struct StoredGeometry
    {
        QList<qint64> rowIds;
        QList<DecodedPosition> positions;
    };
    StoredGeometry storedGeometry(int dataId)
    {
        StoredGeometry stored;
        const QString sql =
            QStringLiteral("select ID, hex(Geometry) from Geometry where Gis_Data_ID = %1 "
                           "order by ID;")
                .arg(dataId);
        for (const QString& line : sqlite(sql)) {
            const QStringList cells = line.split(QLatin1Char('|'));
            if (cells.size() != 2)
                continue;
            stored.rowIds.append(cells[0].toLongLong());
            const auto records = decodePositions(QByteArray::fromHex(cells[1].toLatin1()));
            if (records)
                stored.positions.append(*records);
        }
        return stored;
    }

    // Output lines of the sqlite3 tool on the current project's database.
    QStringList sqlite(const QString& sql)
    {
        QProcess tool;
        tool.start(QStringLiteral("sqlite3"), {project().GetDbFullPath(), sql});
        tool.waitForFinished(-1);
        return QString::fromUtf8(tool.readAllStandardOutput())
            .split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    }

    static bool hasSqlite3() { return !QStandardPaths::findExecutable("sqlite3").isEmpty(); }

    std::unique_ptr<PageHarness> harness;
    // The fixes (mode 2 or 3) published so far.
    QList<CPGpsInfo> published;

private:
    QDateTime m_clock{QDate(2026, 5, 1), QTime(8, 0), Qt::UTC};
};

} // namespace sondrix::test
