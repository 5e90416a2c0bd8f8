// The attribute page's Add on a repeatable group of 20 members holding 49 repetitions (the
// table is rebuilt with 50 x 20 rows), beside filling the same 1000 rows of editors into a
// plain QTableWidget; a photo from the camera's exit to its stored attachment row (no outside
// program does that job; the GPS tags written by a process beside exiftool are bench/exif's
// bench_exif_process); one step of browsing the photos.

#include "app/collect/CPFrmPhotoShow.h"
#include "app/collect/CPfrmProperty.h"
#include "bench/support/Scale.h"
#include "featurelib/AttributeItem.h"
#include "featurelib/AttributeNumber.h"
#include "featurelib/FeatureStyles.h"
#include "featurelib/Kinds.h"
#include "framework/core/CPDocument.h"
#include "framework/core/CPMainFrame.h"
#include "framework/mapview/record/CPGisRecordCtrl.h"
#include "framework/widgets/CPMyLineEdit.h"
#include "gnss/CGPSMan.h"
#include "projectdb/Attachment.h"
#include "projectdb/CPProject.h"
#include "tests/support/NmeaWalk.h"
#include "tests/support/PageHarness.h"

#include <QApplication>
#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QLabel>
#include <QTableWidget>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <memory>

namespace {

using sondrix::test::PageHarness;

constexpr int kMembers = 20;
// The count after Add has run; the stored object holds one less, so the finished table has 20 x 50
// = 1000 rows.
constexpr int kRepetitions = 50;

// Runs until the main frame has finished switching pages. Callers need it before they take the
// current view, which could otherwise still be the page being left.
bool settle()
{
    return PageHarness::waitFor([] { return !g_MainFrm->IsSwitching(); });
}

// Both pointers are followed unchecked, so the harness must have been started and a project must
// be open.
CPProject& project(PageHarness& h)
{
    return *h.document().GetRecordCtrl()->GetCurrentProject();
}

// A stored object whose feature type has one repeatable group of 20 number members with 49
// repetitions stored; returns the group's attribute id.
int storeGroupObject(PageHarness& h, int dataId, int& featureId)
{
    // Builds the type first and the data second: the feature type, then its group, then the
    // object's values, which are read back, extended and stored again.
    cpFeatureLibMgr& libs = project(h).GetLibMgr();
    FeaturePoint style;
    libs.insertPtFeature(style, QStringLiteral("Bench"), project(h).GetCurLibID(), featureId);
    AttributeGroup group;
    group.m_repeat = true;
    for (int m = 0; m < kMembers; ++m) {
        auto* member = new AttributeItem(attrkind::Number);
        member->SetTitle("M" + std::to_string(m));
        // The cast relies on the item having been created with the Number kind just above.
        static_cast<AttributeNumber*>(member->GetAttributeData())->m_precision = 2;
        group.m_members.push_back(member);
    }
    int groupId = 0;
    libs.insertGroupProperty(group, QStringLiteral("Parts"), featureId, groupId);
    // Read only after the group is inserted, so that the values include it. The group is the new
    // type's only property and therefore stands at index 0.
    AttrValueList values;
    QVector<int> ids;
    project(h).GetAttrValue(dataId, featureId, values, ids);
    CAttrGroup& rows = values[0].GetGroup();
    // Copies repetition 0 for r = 1 to 48; with the one already present that makes 49. The group
    // must therefore hold one repetition before the loop.
    for (int r = 1; r < kRepetitions - 1; ++r)
        rows.addVal(rows.getVals(0), -1);
    // rows refers into values, so the added repetitions are stored by this call.
    project(h).ModifyAttr(dataId, featureId, values, ids);
    return groupId;
}

void BM_GroupAddOnThePage(benchmark::State& state)
{
    PageHarness h;
    // The page is registered before the harness starts and is later opened by the same number,
    // 255.
    h.registerPage(255, [] { return new CPfrmProperty(); });
    h.start(101);
    int featureId = 0;
    storeGroupObject(h, 9, featureId);
    for (auto _ : state) {
        // Opening the page and selecting the group are not timed. The page is opened anew each
        // time because every Add lengthens the table; the next one has to begin from 49
        // repetitions again.
        state.PauseTiming();
        CPfrmProperty::SetPropertySource(4, 9, featureId);
        g_MainFrm->SwitchToView(255, CPPageMgr::SwitchEffect(2), false);
        settle();
        auto* page = qobject_cast<CPfrmProperty*>(g_MainFrm->GetCurrentView());
        // The first row's cell in column 1 is passed to the click handler, so that the group is
        // the chosen item when Add runs.
        auto* groupCell = qobject_cast<CPSgClkLineEdit*>(page->table()->cellWidget(0, 1));
        page->groupItemClicked(groupCell);
        state.ResumeTiming();
        page->onBtnAddClick();
        // Events are processed inside the timed part, so layout and painting that Add leaves
        // queued are counted too.
        QCoreApplication::processEvents();
        state.PauseTiming();
        // Guards the measurement: if the page did not start from 49 repetitions or Add did
        // nothing, the run is reported as an error and not as a fast result.
        if (page->table()->rowCount() != kMembers * kRepetitions)
            state.SkipWithError("the table does not hold 50 repetitions");
        g_MainFrm->GoBack(true);
        settle();
        state.ResumeTiming();
    }
    state.counters["rows"] = kMembers * kRepetitions;
}
// The iteration count is set here instead of being found by the library, as each pass needs costly
// untimed preparation.
BENCHMARK(BM_GroupAddOnThePage)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(sondrix::bench::iterations(5));

// The peer: the same 1000 rows of index, title and a number editor in a plain table.
void BM_PlainTableFill(benchmark::State& state)
{
    QTableWidget table;
    table.resize(480, 600);
    table.show();
    for (auto _ : state) {
        // Setting zero rows deletes the previous pass's items and editors, so every pass fills an
        // empty table. That removal is part of the measured time.
        table.setRowCount(0);
        table.setColumnCount(3);
        table.setRowCount(kMembers * kRepetitions);
        for (int row = 0; row < kMembers * kRepetitions; ++row) {
            // Row 25 shows index 25 / 20 + 1 = 2 and title M5, the same grouping of 20 members per
            // repetition as on the page.
            table.setItem(row, 0, new QTableWidgetItem(QString::number(row / kMembers + 1)));
            table.setItem(row, 1, new QTableWidgetItem(QStringLiteral("M%1").arg(row % kMembers)));
            // The table takes ownership of the editor through setCellWidget, so nothing is deleted
            // here.
            auto* edit = new QLineEdit(QStringLiteral("0.00"), &table);
            table.setCellWidget(row, 2, edit);
        }
        table.resizeColumnToContents(0);
        table.resizeColumnToContents(1);
        table.resizeRowsToContents();
        // Matches the page benchmark, which also counts the queued layout and painting.
        QCoreApplication::processEvents();
    }
}
BENCHMARK(BM_PlainTableFill)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(sondrix::bench::iterations(5));

// A 5-megapixel photo as the camera leaves it.
QByteArray fiveMegapixelJpeg()
{
    // 2592 x 1944 is 5,038,848 pixels. The pixels vary in all three channels, because a flat image
    // would compress to a far smaller file and be quicker to decode.
    QImage image(2592, 1944, QImage::Format_RGB32);
    for (int y = 0; y < image.height(); ++y) {
        auto* line = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int x = 0; x < image.width(); ++x)
            line[x] = qRgb(x & 0xFF, y & 0xFF, (x ^ y) & 0xFF);
    }
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "JPEG", 90);
    return bytes;
}

void writeFile(const QString& path, const QByteArray& bytes)
{
    // Creates missing parent folders first. Opening with WriteOnly truncates, so a file already at
    // the path is replaced whole.
    QDir().mkpath(QFileInfo(path).path());
    QFile file(path);
    if (file.open(QIODevice::WriteOnly))
        file.write(bytes);
}

// Photos of data id -1 in the images folder with their rows.
void storePhotos(CPProject& store, const QByteArray& photo, int count)
{
    // The index goes into the name to keep the photos apart. The file is written before its row,
    // so a stored row has its image from the start.
    for (int i = 0; i < count; ++i) {
        Attachment attachment;
        attachment.dataId = -1;
        attachment.name = QStringLiteral("17000000000%1.jpg").arg(i);
        attachment.lat = attachment.lon = QStringLiteral("___");
        attachment.createTime = QDateTime::currentDateTimeUtc();
        writeFile(store.GetDirPath() + "/images/" + attachment.name, photo);
        store.InsertAttachment(attachment);
    }
}

void BM_PhotoFromCameraExitToRow(benchmark::State& state)
{
    PageHarness h;
    h.registerPage(140, [] { return new CPFrmPhotoShow(); });
    h.start(101);
    CGPSMan& gps = *h.document().GetGpsMain();
    // Set before any bytes are fed, so that it applies to the whole walk.
    gps.Reader().SetPacing(CGpsAnaThread::Pacing{0, 0, 0});
    sondrix::test::WalkFix fix;
    fix.lat = 30.26;
    fix.lon = 120.17;
    fix.altitude = 12;
    // Repeats the position with quality 0 and fix mode 1, the NMEA values for no fix, so the fed
    // data ends with a sentence group that follows the valid one.
    sondrix::test::WalkFix closing = fix;
    closing.quality = 0;
    closing.fixMode = 1;
    const QByteArray nmea =
        sondrix::test::nmeaWalk({fix, closing}, QDateTime(QDate(2026, 5, 1), QTime(8, 0), Qt::UTC));
    gps.Reader().FeedBytes(nmea.constData(), int(nmea.size()));
    const QByteArray photo = fiveMegapixelJpeg();
    // One photo stored already, so that opening the page does not start the camera.
    storePhotos(project(h), photo, 1);
    // The source is set before the page opens, and its data id -1 is the one storePhotos gives its
    // rows.
    CPFrmPhotoShow::SetPhotoSource(-1, QStringLiteral("Bench"), 0, 0);
    g_MainFrm->SwitchToView(140, CPPageMgr::SwitchEffect(2), false);
    settle();
    auto* page = qobject_cast<CPFrmPhotoShow*>(g_MainFrm->GetCurrentView());
    for (auto _ : state) {
        state.PauseTiming();
        // The camera's file is written anew before each pass, outside the timing, so every pass
        // handles the same full photo.
        writeFile(CPFrmPhotoShow::CameraFilePath(), photo);
        const int before = CPFrmPhotoShow::m_vecAttachIds.size();
        state.ResumeTiming();
        // Invoked by name on an object of this thread, so the slot runs at once and has returned
        // before the clock stops and the count is checked.
        QMetaObject::invokeMethod(page, "OnCameraFinished", Q_ARG(bool, true));
        state.PauseTiming();
        // Exactly one new attachment id must have appeared; otherwise the time would describe a
        // photo that was not stored.
        if (CPFrmPhotoShow::m_vecAttachIds.size() != before + 1)
            state.SkipWithError("no attachment row");
        state.ResumeTiming();
    }
    state.counters["bytes"] = double(photo.size());
}
BENCHMARK(BM_PhotoFromCameraExitToRow)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(sondrix::bench::iterations(5));

void BM_BrowseOneStep(benchmark::State& state)
{
    PageHarness h;
    h.registerPage(140, [] { return new CPFrmPhotoShow(); });
    h.start(101);
    const QByteArray photo = fiveMegapixelJpeg();
    // Three photos are stored so that a step has another photo to move to.
    storePhotos(project(h), photo, 3);
    CPFrmPhotoShow::SetPhotoSource(-1, QStringLiteral("Bench"), 0, 0);
    g_MainFrm->SwitchToView(140, CPPageMgr::SwitchEffect(2), false);
    settle();
    auto* page = qobject_cast<CPFrmPhotoShow*>(g_MainFrm->GetCurrentView());
    for (auto _ : state) {
        // The step and the events it queues are timed together; without processing them, the
        // repaint would be left out.
        page->DoNext();
        QCoreApplication::processEvents();
    }
}
BENCHMARK(BM_BrowseOneStep)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(sondrix::bench::iterations(10));

} // namespace

int main(int argc, char** argv)
{
    // Set without regard to the caller's value, and before QApplication, which reads it when
    // constructed.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    // QApplication has already taken its own options out of argv, so the benchmark library parses
    // what remains.
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
