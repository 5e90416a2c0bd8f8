// A grab of every registered page at 240 x 320 and 480 x 640. With SONDRIX_GALLERY_ROOT the
// pages run on a copy of that device root (the demo root of scripts/gallery) and the grabs go to
// SONDRIX_GALLERY_DIR; a grab of one flat colour or smaller than the screen fails, and so does a
// page with a blank button, a cut or clipped text, texts that run together, a Chinese text of
// ours while English is chosen, or list rows or combo box drop-down rows too low for a finger.
// Every shown control of every page is also tapped at a grid of points across it: a point where
// the window finds another widget is a tap the user loses. The tap check's settings make a page
// say something in a box as it opens (the compass calibration's unreadable count): such a box is
// checked as a page is, and must stand over the page it opens on.

#include "app/collect/PageHandOver.h"
#include "app/shell/PageRegistry.h"
#include "app/shell/TouchStyle.h"
#include "framework/core/CPDocument.h"
#include "framework/core/CPMainFrame.h"
#include "framework/core/CPPageMgr.h"
#include "framework/mapview/record/CPGisRecordCtrl.h"
#include "framework/widgets/CPFileDialog.h"
#include "framework/widgets/CPMsgDialog.h"
#include "projectdb/CPGpsPoint.h"
#include "projectdb/CPGpsPolygon.h"
#include "projectdb/CPProject.h"
#include "tests/app/demo/OpenedWindows.h"
#include "tests/app/demo/PageLooks.h"
#include "tests/app/demo/PageTaps.h"
#include "tests/support/ChineseChild.h"
#include "tests/support/PageHarness.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCoreApplication>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QSettings>
#include <QTimer>

#include <gtest/gtest.h>

#include <functional>
#include <iostream>
#include <map>
#include <memory>

namespace GalleryTest_cpp {

namespace {

using sondrix::test::HarnessOptions;
using sondrix::test::PageHarness;

// Copies every file of a device root into another, keeping the harness's screen size.
void copyRoot(const QString& from, const QString& to, const QSize& screen)
{
    QDirIterator it(from, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString source = it.next();
        const QString target = to + QLatin1Char('/') + QDir(from).relativeFilePath(source);
        QDir().mkpath(QFileInfo(target).absolutePath());
        QFile::remove(target);
        ASSERT_TRUE(QFile::copy(source, target)) << target.toStdString();
        QFile::setPermissions(target, QFile::ReadOwner | QFile::WriteOwner);
    }
    QSettings ini(to + QStringLiteral("/Program Files/app/app.ini"), QSettings::IniFormat);
    ini.setValue(QStringLiteral("Screen/size"),
                 QStringLiteral("%1x%2").arg(screen.width()).arg(screen.height()));
}

// The share of the grab in its most common colour.
double commonestColourShare(const QImage& image)
{
    QHash<QRgb, int> counts;
    for (int y = 0; y < image.height(); ++y) {
        const auto* line = reinterpret_cast<const QRgb*>(image.constScanLine(y));
        for (int x = 0; x < image.width(); ++x)
            ++counts[line[x]];
    }
    int most = 0;
    for (const int count : counts)
        most = std::max(most, count);
    return image.isNull() ? 1.0 : double(most) / (double(image.width()) * image.height());
}

// The names the demo root's user gave (project, library, features, attributes and points): they
// may be Chinese whatever the language.
const QStringList kDemoNames = {QStringLiteral("演示项目 Demo"), QStringLiteral("演示 Demo"),
                                QStringLiteral("材质 Material"), QStringLiteral("木 Wood"),
                                QStringLiteral("水泥 Concrete"), QStringLiteral("钢 Steel"),
                                QStringLiteral("高度 Height"),   QStringLiteral("备注 Note"),
                                QStringLiteral("电杆 Pole"),     QStringLiteral("道路 Road"),
                                QStringLiteral("地块 Parcel")};

// Every finding of the looks checks on the shown page, one per line.
std::string looksFindings(QWidget* window, bool english, int leastComboRow, int leastListRow)
{
    QStringList findings;
    for (const QString& line : PageLooks::shrunkPictures(window))
        findings << QStringLiteral("shrunk picture: ") + line;
    for (const QString& line : PageLooks::lowComboRows(window, leastComboRow))
        findings << QStringLiteral("low row: ") + line;
    for (const QString& line : PageLooks::lowListRows(window, leastListRow))
        findings << QStringLiteral("low row: ") + line;
    for (const QString& line : PageLooks::blankButtons(window))
        findings << QStringLiteral("blank button: ") + line;
    for (const QString& line : PageLooks::cutTexts(window))
        findings << QStringLiteral("cut text: ") + line;
    for (const QString& line : PageLooks::clippedTexts(window))
        findings << QStringLiteral("clipped text: ") + line;
    for (const QString& line : PageLooks::runTogetherTexts(window))
        findings << QStringLiteral("run together: ") + line;
    const QStringList chinese =
        english ? PageLooks::chineseTexts(window, kDemoNames) : QStringList();
    for (const QString& line : chinese)
        findings << QStringLiteral("Chinese text: ") + line;
    return findings.join(QLatin1Char('\n')).toStdString();
}

// A stored point, line and area with the widest values a user meets (a four-digit height, a
// two-digit PDOP, a duration past a day, a long line), so that the data pages are seen with
// values in every field; the page id of each data page with its object's id.
std::map<int, int> storeWideObjects(PageHarness& harness)
{
    std::map<int, int> shown;
    CPGisRecordCtrl* ctrl = harness.document().GetRecordCtrl();
    CPProject* project = ctrl ? ctrl->GetCurrentProject() : nullptr;
    if (!project)
        return shown;
    const QDateTime created(QDate(2027, 1, 10), QTime(0, 13, 58), Qt::LocalTime);
    const auto vertex = [](PosList& list, double lat, double lon) {
        PositionInfo* position = PositionInfo::AllocPosInfo();
        new (position) PositionInfo();
        position->dLat = lat;
        position->dLon = lon;
        position->dHeight = 1112.5;
        list.push_back(position);
    };
    const auto fill = [&](CPGpsGisData& object, const char* name, int typeId) {
        object.m_name = QString::fromLatin1(name);
        object.m_projectId = project->GetID();
        object.m_libId = project->GetCurLibID();
        object.m_featureTypeId = typeId;
        object.m_createTime = created;
        object.m_observeTime = 90061;
    };
    CPGpsPoint point;
    fill(point, "Wide point", ctrl->GetDefaultPointFeatureID());
    point.m_pos.dLat = -33.8765432;
    point.m_pos.dLon = -122.8765432;
    point.m_pos.dHeight = 1112.5;
    point.m_pos.dPdop = 12.3;
    point.m_style = ctrl->GetDefIconID();
    if (project->InsertPoint(point, true))
        shown[190] = point.m_id;
    CPGpsLine line;
    fill(line, "Wide line", ctrl->GetDefaultLineFeatureID());
    for (int i = 0; i < 12; ++i)
        vertex(line.m_posList, -33.8 - 0.01 * i, -122.8 - 0.01 * (i % 2));
    line.CalLength();
    if (project->InsertLine(line))
        shown[191] = line.m_id;
    CPGpsPolygon area;
    fill(area, "Wide area", ctrl->GetDefaultRegionFeatureID());
    for (const auto& [lat, lon] :
         {std::pair(-33.8, -122.8), std::pair(-33.9, -122.8), std::pair(-33.9, -122.9)})
        vertex(area.m_posList, lat, lon);
    if (project->InsertPolygon(area))
        shown[192] = area.m_id;
    return shown;
}

// The drop-down rows the pages give their combo boxes, in design pixels: a finger's target.
constexpr int kComboRowHeight = 23;
// The rows of the lists and tables a user taps are 30 design pixels; a table's grid line takes
// one, and a row a little lower still takes a finger.
constexpr int kListRowHeight = 28;

// The pages are seen in the program's own style, as its user sees them.
class GalleryTest : public ::testing::TestWithParam<QSize>
{
protected:
    void SetUp() override
    {
        m_style = QApplication::style()->name();
        QApplication::setStyle(new TouchStyle());
    }
    void TearDown() override { QApplication::setStyle(m_style); }

private:
    QString m_style;
};

// A registered page as a check sees it: shown in the harness's frame at this screen size.
struct ShownPage
{
    PageHarness& harness;
    int id;
    QString size; // "240x320"
    bool english;
};

// A box or file dialog shown while the pages are opened, before it is closed.
using DialogCheck = std::function<void(PageHarness&, QWidget*)>;

// registry.ini with a calibration count that does not read: the compass calibration page says so
// in a box as it opens. Joins the section of a registry.ini the root has.
void unreadableCalibrationCount(PageHarness& harness)
{
    const QString path = harness.root().filePath(QStringLiteral("registry.ini"));
    const QByteArray section = "[HKEY_LOCAL_MACHINE]\n";
    const QByteArray line = "Drivers\\BuiltIn\\Compass\\Calibration_Horizontal="
                            "@Variant(\\0\\0\\0\\t\\xff\\xff\\xff\\xf0)\n";
    QByteArray bytes = QFile::exists(path) ? sondrix::test::readFile(path) : QByteArray();
    const qsizetype at = bytes.indexOf(section);
    if (at < 0)
        bytes += "\n" + section + line;
    else
        bytes.insert(at + section.size(), line);
    harness.root().writeFile(QStringLiteral("registry.ini"), bytes);
}

// Opens every registered page on screen, each on what it shows (the demo root with
// SONDRIX_GALLERY_ROOT), and hands it to check; beforeClosing sees each box and file dialog.
// With notices, the settings hold what the pages that say so as they open say.
void openEveryPage(const QSize& screen, const std::function<void(const ShownPage&)>& check,
                   const DialogCheck& beforeClosing = nullptr, bool notices = false)
{
    HarnessOptions options;
    options.screen = screen;
    PageHarness harness(options);
    const QString demoRoot = qEnvironmentVariable("SONDRIX_GALLERY_ROOT");
    if (!demoRoot.isEmpty())
        copyRoot(demoRoot, harness.root().path(), screen);
    if (notices)
        unreadableCalibrationCount(harness);
    harness.start(0);
    PageRegistry::RegisterForms();
    int count = 0;
    const PageRegistry::Row* rows = PageRegistry::rows(count);
    ASSERT_GT(count, 0);
    // The harness made its stand-ins of the start pages; the registered pages replace them.
    for (int i = 0; i < count; ++i)
        harness.frame().getPageMgr().RemovePage(rows[i].id);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    // Time for the receiver replay of the demo root to give a fix.
    PageHarness::pause(demoRoot.isEmpty() ? 10 : 3000);

    // A page opened without what its caller hands over may say so in a box: the box is left as
    // a user would leave it, and the check sees where that leaves the frame. A file dialog a tap
    // opened is left by Cancel.
    QTimer boxCloser;
    bool closing = false;
    QObject::connect(&boxCloser, &QTimer::timeout, [&] {
        if (closing)
            return;
        closing = true;
        for (QWidget* widget : QApplication::allWidgets()) {
            auto* box = qobject_cast<CPMsgDialog*>(widget);
            if (box && box->isRunning()) {
                if (beforeClosing)
                    beforeClosing(harness, box);
                box->OnCloseButton();
            }
            auto* dialog = qobject_cast<CPFileDialog*>(widget);
            if (dialog && dialog->isVisible()) {
                if (beforeClosing)
                    beforeClosing(harness, dialog);
                dialog->dealWithBtnExit();
            }
        }
        closing = false;
    });
    boxCloser.start(20);

    const bool english = harness.document().GetSettings().GetLanguage() == 1;
    const QString size = QStringLiteral("%1x%2").arg(screen.width()).arg(screen.height());
    const std::map<int, int> dataObjects = storeWideObjects(harness);
    EXPECT_EQ(dataObjects.size(), 3u) << "a point, a line and an area for the data pages";
    for (int i = 0; i < count; ++i) {
        const int id = rows[i].id;
        SCOPED_TRACE(id);
        // The data pages are opened on their object, as the data list opens them.
        if (const auto object = dataObjects.find(id); object != dataObjects.end()) {
            CPDataListWords::m_iListMode = CPDataListWords::ProjectObjects;
            CPDataListWords::m_iSelDataId = object->second;
        }
        harness.frame().SwitchToView(id, CPPageMgr::NoEffect, false);
        PageHarness::pause(50);
        check({harness, id, size, english});
    }
    harness.frame().SwitchToView(101, CPPageMgr::NoEffect, false);
}

// Checks the grab and the looks of every page; with SONDRIX_GALLERY_DIR set, the grabs are kept
// there.
void grabEveryPage(const QSize& screen)
{
    const QString outDir = qEnvironmentVariable("SONDRIX_GALLERY_DIR");
    openEveryPage(screen, [&](const ShownPage& page) {
        PageHarness& harness = page.harness;
        const QImage grab = harness.grab();
        EXPECT_GE(grab.width(), screen.width()) << page.id;
        EXPECT_GE(grab.height(), screen.height()) << page.id;
        EXPECT_LT(commonestColourShare(grab), 0.999) << "page " << page.id << " is one flat colour";
        EXPECT_EQ(looksFindings(&harness.frame(), page.english, harness.sy(kComboRowHeight),
                                harness.sy(kListRowHeight)),
                  "")
            << "page " << page.id << " at " << page.size.toStdString();
        const QString name = QStringLiteral("page-%1-%2").arg(page.id).arg(page.size);
        if (outDir.isEmpty()) {
            harness.savePng(grab, QStringLiteral("gallery-") + name);
        } else {
            QDir().mkpath(outDir);
            EXPECT_TRUE(grab.save(outDir + QLatin1Char('/') + name + QStringLiteral(".png")));
        }
    });
}

// The library list page: its import button opens the file dialog on the card.
constexpr int kLibraryListPage = 193;

// Taps the library list's import button: the file dialog opens on the card, with folders to list.
void openFileDialog(PageHarness& harness, CPFormBase* page)
{
    for (const char* folder : {"Exports", "Libraries"})
        harness.root().makeFolder(QStringLiteral("Storage Card/") + QLatin1String(folder));
    auto* import = page->findChild<QAbstractButton*>(QStringLiteral("importBtn"));
    ASSERT_TRUE(import && import->isVisible()) << "the library list's import button";
    PageHarness::tap(import);
    PageHarness::settle();
}

// The screen size and language of the session, as the tap check names what it checked.
QString sessionName(PageHarness& harness, const QSize& screen)
{
    const bool english = harness.document().GetSettings().GetLanguage() == 1;
    return QStringLiteral("%1x%2 %3")
        .arg(screen.width())
        .arg(screen.height())
        .arg(english ? QStringLiteral("English") : QStringLiteral("Chinese"));
}

// Every shown control of every page, and of every window and dialog the pages open when tapped,
// takes a tap anywhere on it, and every shown row of a list across its designed height; the
// windows, controls and lists checked are listed for the record.
void tapAcrossEveryControl(const QSize& screen)
{
    std::unique_ptr<OpenedWindows> windows;
    const auto windowsOf = [&windows](PageHarness& harness) -> OpenedWindows& {
        if (!windows)
            windows = std::make_unique<OpenedWindows>(harness);
        return *windows;
    };
    bool inputPageOpened = false;
    const auto checkDialog = [&](PageHarness& harness, QWidget* dialog) {
        auto* box = qobject_cast<CPMsgDialog*>(dialog);
        const QString kind =
            box ? QStringLiteral("box \"%1\"").arg(box->Text()) : QStringLiteral("file dialog");
        const QString over =
            dialog->parentWidget()
                ? QString::fromLatin1(dialog->parentWidget()->metaObject()->className())
                : QStringLiteral("nothing");
        PageHarness::settle();
        OpenedWindows& opened = windowsOf(harness);
        const QString name =
            QStringLiteral("%1 %2 over %3").arg(sessionName(harness, screen), kind, over);
        const int before = int(opened.findings().size());
        opened.check(dialog->window(), dialog, name);
        // A box that shows as a page opens is checked here: the page's check comes after it.
        EXPECT_EQ(opened.findings().mid(before).join(QLatin1Char('\n')).toStdString(), "")
            << name.toStdString();
    };
    openEveryPage(
        screen,
        [&](const ShownPage& page) {
            OpenedWindows& opened = windowsOf(page.harness);
            const QString where =
                QStringLiteral("page %1 %2").arg(page.id).arg(sessionName(page.harness, screen));
            const int before = int(opened.findings().size());
            opened.check(&page.harness.frame(), nullptr, where);
            CPFormBase* shown = page.harness.frame().GetCurrentView();
            if (!shown)
                return;
            opened.openMenus(shown, where);
            if (!inputPageOpened)
                inputPageOpened = opened.openInputPage(shown, where);
            if (page.id == kLibraryListPage)
                openFileDialog(page.harness, shown);
            EXPECT_EQ(opened.findings().mid(before).join(QLatin1Char('\n')).toStdString(), "")
                << where.toStdString();
        },
        checkDialog, true);
    ASSERT_TRUE(windows);
    const QStringList checked = windows->checked();
    for (const char* kind :
         {" menu of ", " input page keyboard menu", " file dialog", " over FrmCompassCalibrate"}) {
        EXPECT_FALSE(checked.filter(QLatin1String(kind)).isEmpty())
            << "no window checked of the kind \"" << kind << "\"";
    }
}

TEST_P(GalleryTest, EveryPageGrabsAFullScreenThatIsNotFlat)
{
    grabEveryPage(GetParam());
}

// Chinese texts are wider than the English ones the pages were first laid out for: none may be
// cut in a Chinese session either. It runs in a Chinese child unless the system is Chinese.
TEST_P(GalleryTest, EveryPageOfAChineseSessionIsWhole)
{
    const testing::TestInfo* test = testing::UnitTest::GetInstance()->current_test_info();
    const std::string filter = std::string(test->test_suite_name()) + '.' + test->name();
    if (sondrix::test::ranInChineseChild(filter.c_str()))
        return;
    grabEveryPage(GetParam());
}

// The tap check runs as a suite of its own, beside the grabs rather than after them.
class PageTapsTest : public GalleryTest
{};

// A control that another widget lies over loses the taps there, and the user sees a page that
// does not answer.
TEST_P(PageTapsTest, EveryShownControlTakesATapAnywhereOnIt)
{
    tapAcrossEveryControl(GetParam());
}

// Chinese texts and pictures change the pages' widgets: each of them takes its taps too.
TEST_P(PageTapsTest, EveryShownControlOfAChineseSessionTakesATapAnywhereOnIt)
{
    const testing::TestInfo* test = testing::UnitTest::GetInstance()->current_test_info();
    const std::string filter = std::string(test->test_suite_name()) + '.' + test->name();
    if (sondrix::test::ranInChineseChild(filter.c_str()))
        return;
    tapAcrossEveryControl(GetParam());
}

std::string screenName(const ::testing::TestParamInfo<QSize>& info)
{
    return std::to_string(info.param.width()) + "x" + std::to_string(info.param.height());
}

INSTANTIATE_TEST_SUITE_P(Screens, GalleryTest, ::testing::Values(QSize(240, 320), QSize(480, 640)),
                         screenName);
INSTANTIATE_TEST_SUITE_P(Screens, PageTapsTest, ::testing::Values(QSize(240, 320), QSize(480, 640)),
                         screenName);

} // namespace

} // namespace GalleryTest_cpp
