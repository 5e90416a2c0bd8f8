// The feature list (196) and feature edit (197) pages in the page harness: rows with their style
// previews, and adding, changing and deleting feature types, checked on Lib.dat with sqlite3.

#include "app/collect/CPfrmLineIcon.h"
#include "app/libedit/LibEditWords.h"
#include "app/libedit/PointIconCache.h"
#include "app/libedit/modifyFeatureFrm.h"
#include "app/libedit/modifyLibFrm.h"
#include "common/Globe.h"
#include "featurelib/FeatureStyles.h"
#include "framework/core/CPAppSettings.h"
#include "framework/core/CPDocument.h"
#include "framework/core/CPMainFrame.h"
#include "framework/mapview/record/CPGisRecordCtrl.h"
#include "framework/mapview/record/CPLineRecorder.h"
#include "framework/mapview/record/CPPointRecorder.h"
#include "framework/widgets/CImgMan.h"
#include "framework/widgets/CPMyLineEdit.h"
#include "framework/widgets/CPRenderArea.h"
#include "framework/widgets/CPfrmPopupMenu.h"
#include "platform/DevicePaths.h"
#include "projectdb/featurelibdb/cpFeatureLibMgr.h"
#include "tests/app/libedit/LibEditDriver.h"

#include <QComboBox>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QTest>

#include <map>
#include <memory>

#include <gtest/gtest.h>

namespace FeaturePagesTest_cpp {

using namespace sondrix::test;

namespace {

// Each test calls open() itself, because the screen size varies and the harness has to exist
// before a store can be filled. The pages take their library and feature type from the static
// members of modifyLibFrmWords and modifyFeatureFrmWords, so a test steers them through those, and
// then checks the result by reading Lib.dat with the sqlite3 program instead of asking the page.
class FeaturePages : public testing::Test
{
protected:
    void open(const QSize& screen = QSize(240, 320))
    {
        // The icon cache is one instance for the whole process. Icons left by an earlier test
        // would spoil the count that RowsShowTheirStylesInIdOrder expects, so it is emptied before
        // and after each test.
        PointIconCache::instance().clear();
        harness = std::make_unique<PageHarness>(screenOf(screen));
        registerLibEditPages(*harness);
        harness->start(101);
        driver = std::make_unique<LibEditDriver>(*harness);
        int id = 0;
        ASSERT_TRUE(libs().createLib(QStringLiteral("Roads"), id));
        libId = id;
        // Pages 196 and 197 are opened without arguments and work on the library named here, so
        // this must be set before either is shown.
        modifyLibFrmWords::m_iCurLibId = libId;
    }
    void TearDown() override
    {
        // The driver holds a reference to the harness and its timer looks through the harness's
        // frame, so it has to go first.
        driver.reset();
        harness.reset();
        PointIconCache::instance().clear();
    }

    cpFeatureLibMgr& libs() { return harness->document().GetFeatureLibMgr(); }
    QString libDb()
    {
        return platform::resolvePath(harness->document().GetSettings().GetLibDbPath());
    }
    // Gives the row as sqlite3 prints it, with the columns joined by a bar, such as
    // Name|Type|Styles. A type that is gone gives an empty string, which the delete test relies
    // on.
    QString row(int featureId)
    {
        return sqlite(libDb(), QStringLiteral("select Name, Type, Styles from Feature_TYPE where "
                                              "ID = ") +
                                   QString::number(featureId));
    }
    // Finds a type whose id the test does not know, as after a save through the page. The name
    // goes into the SQL text unchanged, so it must not contain a single quote. The result starts
    // with the type number, for example "2|width:1;...".
    QString rowNamed(const QString& name)
    {
        return sqlite(
            libDb(),
            QStringLiteral("select Type, Styles from Feature_TYPE where Name = '%1'").arg(name));
    }

    modifyLibFrm* showList()
    {
        // Back from page 197 the list is shown again, rebuilt.
        if (auto* shown = currentPage<modifyLibFrm>(*harness))
            return shown;
        EXPECT_TRUE(harness->frame().SwitchToView(196, CPPageMgr::SlideRight, false));
        return currentPage<modifyLibFrm>(*harness);
    }
    // Page 197 as the add button opens it.
    modifyFeatureFrm* addFromList()
    {
        modifyLibFrm* list = showList();
        if (!list)
            return nullptr;
        QTest::mouseClick(list->findChild<QPushButton*>(QStringLiteral("addBtn")), Qt::LeftButton);
        return currentPage<modifyFeatureFrm>(*harness);
    }
    // Page 197 as a list entry opens it.
    modifyFeatureFrm* editFromList(const QString& title)
    {
        modifyLibFrm* list = showList();
        if (!list)
            return nullptr;
        const QList<QListWidgetItem*> found =
            list->featureList()->findItems(title, Qt::MatchExactly);
        // EXPECT is used because a fatal ASSERT can only return from a void function. The null
        // return below then lets the caller stop with its own ASSERT_NE.
        EXPECT_EQ(found.size(), 1) << title.toStdString();
        if (found.isEmpty())
            return nullptr;
        // The signal is emitted directly because the mouse gesture that activates an item depends
        // on the platform style.
        emit list->featureList()->itemActivated(found.first());
        return currentPage<modifyFeatureFrm>(*harness);
    }
    static void type(modifyFeatureFrm* page, QString name) { page->nameEdit()->ReceivedStr(name); }
    void save(modifyFeatureFrm* page) { QTest::mouseClick(page->saveButton(), Qt::LeftButton); }
    QString label() { return harness->frame().LaterLabel()->text(); }

    // Stores a point type through the library manager, past the edit page and its checks, so that
    // a test can start from a known row and id.
    int insertPoint(const QString& name, int icon)
    {
        FeaturePoint point;
        point.m_icon = icon;
        int id = 0;
        EXPECT_TRUE(libs().insertPtFeature(point, name, libId, id));
        return id;
    }

    std::unique_ptr<PageHarness> harness;
    std::unique_ptr<LibEditDriver> driver;
    int libId = 0;
};

// Runs three rounds of add, save and Back on one harness. Each round must begin with an empty
// page, so it also shows that nothing of the previous type is carried over into the next one.
TEST_F(FeaturePages, NewTypesStoreTheirDefaultStyles)
{
    ASSERT_TRUE(haveTool("sqlite3"));
    open();
    struct Case
    {
        const char* name;
        int kindIndex;
        int iconClass; // -1: no symbol chosen
        QString expected;
    };
    // The expected text is just the start of the stored row. Its first number is the stored type,
    // one more than the index in the kind box: index 1 gives "2|", index 2 gives "3|" and index 0
    // gives "1|".
    const Case cases[] = {
        {"Lane", 1, -1, QStringLiteral("2|width:1;color:0;type:1")},
        {"Pond", 2, -1, QStringLiteral("3|")},
        {"Well", 0, 5, QStringLiteral("1|")},
    };
    for (const Case& c : cases) {
        modifyFeatureFrm* page = addFromList();
        ASSERT_NE(page, nullptr) << c.name;
        EXPECT_FALSE(page->saveButton()->isEnabled()) << "no name yet";
        EXPECT_FALSE(page->menuButton()->isEnabled());
        type(page, QString::fromLatin1(c.name));
        page->typeBox()->setCurrentIndex(c.kindIndex);
        if (c.iconClass >= 0)
            page->Point_IconChanged(c.iconClass, 0);
        save(page);
        EXPECT_EQ(label(), QStringLiteral("Save Successed!")) << c.name;
        EXPECT_TRUE(page->menuButton()->isEnabled()) << c.name;
        // A successful save turns the page from adding to editing: the id of the new type is now
        // in m_iEditFeatureId and the menu is enabled.
        EXPECT_GT(modifyFeatureFrmWords::m_iEditFeatureId, 0);
        const QString stored = rowNamed(QString::fromLatin1(c.name));
        EXPECT_TRUE(stored.startsWith(c.expected)) << c.name << ": " << stored.toStdString();
        // Back must reset the edited id to 0. Without that the next round's page would still refer
        // to the type just saved.
        QTest::mouseClick(page->findChild<QPushButton*>(QStringLiteral("backBtn")), Qt::LeftButton);
        EXPECT_EQ(modifyFeatureFrmWords::m_iEditFeatureId, 0);
    }
    EXPECT_TRUE(rowNamed(QStringLiteral("Pond")).contains(QStringLiteral("FillType:131074")));
    // The Well case chose class 5 at position 0, and the symbol number that ends its Styles text
    // must be 103.
    EXPECT_TRUE(rowNamed(QStringLiteral("Well")).endsWith(QStringLiteral("103")))
        << rowNamed(QStringLiteral("Well")).toStdString();
    // Symbol numbers are worked out from a class and a position in it, both counted from 0, while
    // the numbers start at 1. Class 8 gives the same result as class 0 at position 0.
    EXPECT_EQ(modifyFeatureFrm::IconNumber(0, 0), 1);
    EXPECT_EQ(modifyFeatureFrm::IconNumber(7, 2), 141);
    EXPECT_EQ(modifyFeatureFrm::IconNumber(8, 0), 1);
}

// The line style page opens with the type's style and hands the chosen one back on Back.
TEST_F(FeaturePages, LineStylePageHandsTheChosenStyleBack)
{
    ASSERT_TRUE(haveTool("sqlite3"));
    open();
    // registerLibEditPages() put a placeholder at 107. Registering the real page after it is what
    // lets the cast to CPfrmLineIcon below succeed.
    harness->registerPage(107, [] { return new CPfrmLineIcon(); });
    modifyFeatureFrm* page = addFromList();
    ASSERT_NE(page, nullptr);
    type(page, QStringLiteral("Lane"));
    page->typeBox()->setCurrentIndex(1);
    emit page->linePreview()->clicked();
    auto* style = currentPage<CPfrmLineIcon>(*harness);
    ASSERT_NE(style, nullptr);
    // Width 1 and style 1 are the defaults that a new line type is stored with, so the style page
    // was given the type's own values.
    EXPECT_EQ(style->m_penWidth, 1);
    EXPECT_EQ(style->m_penStyle, 1);
    ASSERT_GT(style->colourCombo()->count(), 2);
    style->colourCombo()->setCurrentIndex(2);
    // The colour is read before Back is clicked, while the style page is certainly still there.
    const QColor chosen = style->colourCombo()->itemData(2).value<QColor>();
    QTest::mouseClick(style->backButton(), Qt::LeftButton);
    // It has to be the same page object, not a rebuilt one, because the name typed before the
    // detour is needed for the save that follows.
    ASSERT_EQ(currentPage<modifyFeatureFrm>(*harness), page);
    save(page);
    EXPECT_EQ(label(), QStringLiteral("Save Successed!"));
    // The closing semicolon belongs to the search text: without it, "color:25" would also be found
    // in "color:255;".
    const QString expected = QStringLiteral("color:%1;").arg(Globe::QColorToRGB(chosen));
    EXPECT_TRUE(rowNamed(QStringLiteral("Lane")).contains(expected))
        << rowNamed(QStringLiteral("Lane")).toStdString() << " lacks " << expected.toStdString();
}

// Goes through the reasons for a refusal one after another: a changed kind, a name already taken,
// a grid and the default library. The rows read at the start are compared again later, so a
// refusal that still wrote something would show.
TEST_F(FeaturePages, RefusedSavesSayWhyAndStoreNothing)
{
    ASSERT_TRUE(haveTool("sqlite3"));
    open();
    const int well = insertPoint(QStringLiteral("Well"), 7);
    const int gate = insertPoint(QStringLiteral("Gate"), 7);
    FeatureGrid grid;
    int gridId = 0;
    ASSERT_TRUE(libs().insertGridFeature(grid, QStringLiteral("Plots"), libId, gridId));
    const QString wellRow = row(well);
    const QString gridRow = row(gridId);

    modifyFeatureFrm* page = editFromList(QStringLiteral("Well"));
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(page->nameEdit()->text(), QStringLiteral("Well"));
    EXPECT_EQ(page->pointStyle().m_icon, 7);
    page->typeBox()->setCurrentIndex(1);
    // The answer has to be queued before the save, because the message box runs inside the click
    // and the call returns after the box has been answered.
    driver->answerBoxes({QStringLiteral("Close")});
    save(page);
    EXPECT_EQ(driver->boxTexts().last(), QStringLiteral("Can not modify Exist Type!"));
    EXPECT_EQ(label(), QStringLiteral("Save Failed!"));
    page->typeBox()->setCurrentIndex(0);
    // Only the case differs from the existing type "Gate", so the comparison of names must ignore
    // case.
    type(page, QStringLiteral("gate"));
    driver->answerBoxes({QStringLiteral("Close")});
    save(page);
    EXPECT_EQ(driver->boxTexts().last(), QStringLiteral("Failed,FeatureName already Exists!"));
    EXPECT_EQ(label(), QStringLiteral("Save Failed!"));
    EXPECT_EQ(row(well), wellRow);
    // Its own stored name must not count as a duplicate, or a type could not be saved again
    // without renaming it.
    type(page, QStringLiteral("Well"));
    save(page);
    EXPECT_EQ(label(), QStringLiteral("Save Successed!")) << "unchanged saves pass";
    QTest::mouseClick(page->findChild<QPushButton*>(QStringLiteral("backBtn")), Qt::LeftButton);

    page = editFromList(QStringLiteral("Plots"));
    ASSERT_NE(page, nullptr);
    // The kind box has no entry of its own for a grid here, so the page shows index 0. Saving in
    // that state would turn the grid into a point, which the unchanged row below rules out.
    EXPECT_EQ(page->typeBox()->currentIndex(), 0);
    driver->answerBoxes({QStringLiteral("Close")});
    save(page);
    EXPECT_EQ(label(), QStringLiteral("Save Failed!"));
    EXPECT_EQ(row(gridId), gridRow) << "a grid never becomes a point";
    QTest::mouseClick(page->findChild<QPushButton*>(QStringLiteral("backBtn")), Qt::LeftButton);

    // Opens page 197 by setting the shared values by hand. The type "Gate" was inserted into
    // libId, so the refusals that follow depend on the current library id and not on where the
    // type is stored.
    modifyLibFrmWords::m_iCurLibId = modifyLibFrmWords::kDefaultLibId;
    modifyFeatureFrmWords::m_bIsAddFeature = false;
    modifyFeatureFrmWords::m_iEditFeatureId = gate;
    ASSERT_TRUE(harness->frame().SwitchToView(197, CPPageMgr::SlideRight, false));
    page = currentPage<modifyFeatureFrm>(*harness);
    ASSERT_NE(page, nullptr);
    // One answer for each of the three actions: the save and menu entries 0 and 1. The check below
    // compares the last three texts recorded, as earlier boxes of this test are in the same list.
    driver->answerBoxes(
        {QStringLiteral("Close"), QStringLiteral("Close"), QStringLiteral("Close")});
    save(page);
    emit page->popupMenu()->MenuClicked(0);
    emit page->popupMenu()->MenuClicked(1);
    EXPECT_EQ(driver->boxTexts().mid(driver->boxTexts().size() - 3),
              QStringList(3, QStringLiteral("Can not Edit Default Feature Lib!")));
    EXPECT_EQ(label(), QStringLiteral("Save Failed!"));
    EXPECT_EQ(harness->frame().GetCurrentView(), page);
}

// A grid opens as a point; changing its kind is refused like any other kind change.
TEST_F(FeaturePages, GridWithAnotherKindChosenIsRefusedAsAChangedKind)
{
    ASSERT_TRUE(haveTool("sqlite3"));
    open();
    FeatureGrid grid;
    int gridId = 0;
    ASSERT_TRUE(libs().insertGridFeature(grid, QStringLiteral("Plots"), libId, gridId));
    const QString gridRow = row(gridId);

    modifyFeatureFrm* page = editFromList(QStringLiteral("Plots"));
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(page->typeBox()->currentIndex(), 0) << "a grid opens with the point group";
    // Index 0 is left out because the page opens with it, so choosing it would be no change of
    // kind.
    for (const int index : {1, 2}) {
        page->typeBox()->setCurrentIndex(index);
        driver->answerBoxes({QStringLiteral("Close")});
        save(page);
        EXPECT_EQ(driver->boxTexts().last(), QStringLiteral("Can not modify Exist Type!"))
            << "kind index " << index;
        EXPECT_EQ(label(), QStringLiteral("Save Failed!"));
        EXPECT_EQ(row(gridId), gridRow);
    }
}

// Tries the deletion three times on the same page: confirmed while the type is in use, cancelled,
// and confirmed once the recorder has another type.
TEST_F(FeaturePages, DeleteWaitsForTheRecorderUsingTheType)
{
    ASSERT_TRUE(haveTool("sqlite3"));
    open();
    const int well = insertPoint(QStringLiteral("Well"), 7);
    CPPointRecorder* recorder = harness->document().GetRecordCtrl()->GetPointRecorder();
    ASSERT_TRUE(startPointCollection(*harness, recorder));
    // The collection is started first and then given the type's id, which makes this type the one
    // in use.
    recorder->GetPoint().m_featureTypeId = well;
    ASSERT_TRUE(recorder->IsRecording());

    modifyFeatureFrm* page = editFromList(QStringLiteral("Well"));
    ASSERT_NE(page, nullptr);
    // Two boxes follow each other here: the question is answered with OK, then the message that
    // the type is in use is closed.
    driver->answerBoxes({QStringLiteral("OK"), QStringLiteral("Close")});
    emit page->popupMenu()->MenuClicked(0);
    EXPECT_EQ(driver->boxTexts().last(), QStringLiteral("Current Feature is using Now!"));
    EXPECT_FALSE(row(well).isEmpty());

    // A single answer is queued, so a second box after Cancel would be reported by the driver as
    // unexpected.
    driver->answerBoxes({QStringLiteral("Cancel")});
    emit page->popupMenu()->MenuClicked(0);
    EXPECT_FALSE(row(well).isEmpty());

    // The recorder keeps running and just the id changes, so the deletion has to depend on the
    // type being collected and not on whether any collection is active.
    recorder->GetPoint().m_featureTypeId = well + 100;
    driver->answerBoxes({QStringLiteral("OK")});
    emit page->popupMenu()->MenuClicked(0);
    EXPECT_TRUE(row(well).isEmpty());
    EXPECT_NE(harness->frame().GetCurrentView(), page);
    EXPECT_EQ(modifyFeatureFrmWords::m_iEditFeatureId, 0);
}

// A row's rectangle in a grab of the whole frame.
QRect rowRect(PageHarness& harness, QListWidget* list, int row)
{
    // visualItemRect() counts from the list's viewport, while the grabbed image counts from the
    // frame, so the corner is mapped and the size kept.
    const QRect inList = list->visualItemRect(list->item(row));
    return QRect(list->viewport()->mapTo(&harness.frame(), inList.topLeft()), inList.size());
}

// The most frequent opaque colour of an image.
QColor mainColour(const QImage& image)
{
    std::map<QRgb, int> counts;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            const QRgb pixel = image.pixel(x, y);
            // White is the list's own background.
            if (qAlpha(pixel) == 255 && (pixel & 0xFFFFFFu) != 0xFFFFFFu)
                ++counts[pixel];
        }
    }
    QRgb best = 0;
    int most = 0;
    for (const auto& [pixel, count] : counts) {
        // On a tie the smaller pixel value wins, since the map is walked in ascending order and
        // only a higher count replaces the best. An image with no pixel that counts gives black.
        if (count > most) {
            most = count;
            best = pixel;
        }
    }
    return QColor::fromRgb(best);
}

// Takes the screen size as its parameter, so the same drawing checks run on both screens.
class FeatureListGrab : public FeaturePages, public testing::WithParamInterface<QSize>
{};

TEST_P(FeatureListGrab, RowsShowTheirStylesInIdOrder)
{
    open(GetParam());
    const int icon = 103;
    const std::unique_ptr<QImage> bitmap(MAP_BITMAP2QImage(g_ImgMan.GetGUIBitmap(icon)));
    ASSERT_NE(bitmap, nullptr) << "the program's icons hold symbol 103";
    // The expected colour is taken from the symbol itself, so the test needs no fixed colour for
    // it.
    const QColor symbolColour = mainColour(bitmap->convertToFormat(QImage::Format_ARGB32));

    insertPoint(QStringLiteral("Zebra"), icon);
    FeatureLine line;
    line.m_style = Qt::SolidLine;
    // Stored colours keep red in the low byte, the reverse of QRgb, so 0x0000FF here matches
    // QColor(255, 0, 0) below.
    line.m_color = 0x0000FF; // red
    line.m_width = 3;
    int id = 0;
    ASSERT_TRUE(libs().insertLineFeature(line, QStringLiteral("Alpha"), libId, id));
    FeatureArea area;
    area.m_lineType = Qt::SolidLine;
    area.m_lineWidth = 1;
    area.m_fillColor = 0x00FF00; // green
    ASSERT_TRUE(libs().insertPolygnFeature(area, QStringLiteral("Meadow"), libId, id));
    FeatureGrid grid;
    ASSERT_TRUE(libs().insertGridFeature(grid, QStringLiteral("Plots"), libId, id));
    insertPoint(QStringLiteral("Beacon"), icon);

    modifyLibFrm* page = showList();
    ASSERT_NE(page, nullptr);
    QListWidget* list = page->featureList();
    QStringList titles;
    for (int i = 0; i < list->count(); ++i)
        titles << list->item(i)->text();
    // This is the order of insertion and so of the ids. Sorted by name the list would start with
    // Alpha and Beacon.
    EXPECT_EQ(titles, (QStringList{"Zebra", "Alpha", "Meadow", "Plots", "Beacon"}));
    EXPECT_EQ(PointIconCache::instance().count(), 1) << "two types, one symbol, one icon";
    // Copies of one QIcon share a cache key, so equal keys show that both rows use the icon made
    // once.
    EXPECT_EQ(list->item(0)->icon().cacheKey(), list->item(4)->icon().cacheKey());
    EXPECT_TRUE(list->item(3)->icon().isNull()) << "a grid has no icon";

    const QImage shot = harness->grab();
    harness->savePng(shot, QStringLiteral("feature-list-%1").arg(GetParam().width()));
    const QColor red(255, 0, 0);
    const QColor green(0, 255, 0);
    // The limits are low floors rather than exact counts, because the drawn size may differ
    // between the two screens.
    EXPECT_GT(countPixels(shot, rowRect(*harness, list, 0), symbolColour), 10);
    EXPECT_GT(countPixels(shot, rowRect(*harness, list, 4), symbolColour), 10);
    EXPECT_GT(countPixels(shot, rowRect(*harness, list, 1), red), 20) << "the zigzag";
    EXPECT_GT(countPixels(shot, rowRect(*harness, list, 2), green), 100) << "the fill";
    const QRect gridRow = rowRect(*harness, list, 3);
    for (const QColor& colour : {red, green, symbolColour})
        EXPECT_EQ(countPixels(shot, gridRow, colour), 0) << colour.name().toStdString();
}

INSTANTIATE_TEST_SUITE_P(BothScreens, FeatureListGrab,
                         testing::Values(QSize(240, 320), QSize(480, 640)));

} // namespace

} // namespace FeaturePagesTest_cpp
