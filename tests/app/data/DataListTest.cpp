// The data list in the project modes: rows and search against the store, row icons, and the
// rows a data page reports back as deleted or renamed.

#include "app/libedit/PointIconCache.h"
#include "app/libedit/libInfoFrm.h"
#include "app/projects/CPDataListFrm.h"
#include "app/projects/CPPointDataFrm.h"
#include "framework/core/CPDocument.h"
#include "framework/core/CPMainFrame.h"
#include "framework/mapview/record/CPGisRecordCtrl.h"
#include "framework/widgets/CImgMan.h"
#include "framework/widgets/CPMyLineEdit.h"
#include "projectdb/CPGpsPoint.h"
#include "projectdb/CPProject.h"
#include "projectdb/featurelibdb/cpFeatureLibMgr.h"
#include "tests/app/data/DataPagesFixture.h"

#include <QListWidget>
#include <QPushButton>
#include <QTest>

#include <memory>

namespace DataListTest_cpp {

using namespace sondrix::test;

namespace {

// Must be a symbol the image manager holds, because the icon test takes its expected picture from
// there.
constexpr int kSymbol = 103;

// The icon cache is a singleton that outlives a test. It is emptied on both sides, so that each
// test draws its own icons and leaves none to the next.
class DataListTest : public DataPagesTest
{
protected:
    void SetUp() override
    {
        PointIconCache::instance().clear();
        DataPagesTest::SetUp();
    }
    void TearDown() override
    {
        // The base teardown comes first; clearing before it would leave behind whatever icons are
        // cached while it runs.
        DataPagesTest::TearDown();
        PointIconCache::instance().clear();
    }

    // Rows of the store for the same question, in the list's order.
    QStringList storeRows(const QString& condition = QString())
    {
        // The condition is pasted in as SQL, so it must be valid as it stands: "NAME like '%a%'"
        // gives "where STATE=0 and NAME like '%a%' order by TYPE,ID". Sorting by TYPE first puts
        // points before lines before areas, whatever order they were added in.
        return projectRows(QStringLiteral("select NAME from Gis_Data where STATE=0") +
                           (condition.isEmpty() ? QString() : QStringLiteral(" and ") + condition) +
                           QStringLiteral(" order by TYPE,ID"));
    }

    // The row's rectangle in a grab of the frame.
    QRect rowRect(CPDataListFrm* page, int row)
    {
        QListWidget* list = page->list();
        const QRect inList = list->visualItemRect(list->item(row));
        // The item's rectangle is relative to the list's viewport, while the grab shows the whole
        // frame, so the corner is mapped across.
        const QPoint topLeft = list->viewport()->mapTo(&frame(), inList.topLeft());
        return QRect(topLeft, inList.size());
    }
};

// Whether the image holds the 16 x 16 block somewhere inside the area.
bool holdsBlock(const QImage& image, const QRect& area, const QImage& block)
{
    // QRect::bottom() is the last row inside, hence the + 1. For an area 20 pixels high starting
    // at 0, bottom() is 19 and a block 16 high is tried at y from 0 to 4.
    for (int y = area.top(); y + block.height() <= area.bottom() + 1; ++y) {
        for (int x = area.left(); x + block.width() <= area.right() + 1; ++x) {
            bool same = true;
            for (int by = 0; by < block.height() && same; ++by) {
                for (int bx = 0; bx < block.width() && same; ++bx) {
                    const QRgb want = block.pixel(bx, by);
                    // Pixels of the block that are not fully opaque match anything, since the
                    // row's background shows through them. Opaque ones must be equal exactly, so a
                    // block without opaque pixels would match at the first place tried.
                    same = qAlpha(want) < 255 || image.pixel(x + bx, y + by) == want;
                }
            }
            if (same)
                return true;
        }
    }
    return false;
}

TEST_P(DataListTest, ModeFiveRowsAndSearchAreTheStoresQuery)
{
    ASSERT_TRUE(toolPresent("sqlite3"));
    // An area is added before the lines on purpose: the list must sort by kind and not by order of
    // entry.
    addPoint(QStringLiteral("alpha"));
    addPoint(QStringLiteral("P 50%"));
    addPoint(QStringLiteral("P 500"));
    addPoint(QStringLiteral("b_c"));
    addPoint(QStringLiteral("bxc"));
    addArea(QStringLiteral("lake 50%"), Qt::blue, Qt::black);
    addLine(QStringLiteral("road a"), Qt::red);
    addLine(QStringLiteral("Track"), Qt::blue);
    addArea(QStringLiteral("Field"), Qt::green, Qt::black);

    auto* page = openList<CPDataListFrm>(CPDataListWords::ProjectObjects);
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(page->GetTitleName(), QStringLiteral("Current Project Data"));
    const QStringList all = storeRows();
    ASSERT_EQ(all.size(), 9);
    EXPECT_EQ(rowTexts(*page->list()), all);
    EXPECT_EQ(page->pointEnd(), 4);
    EXPECT_EQ(page->lineEnd(), 6);
    EXPECT_EQ(page->areaEnd(), 8);
    harness().savePng(harness().grab(), QStringLiteral("data-list-%1").arg(GetParam().width()));

    page->searchEdit()->setFocus();
    QTest::keyClicks(page->searchEdit(), QStringLiteral("a"));
    EXPECT_EQ(rowTexts(*page->list()), storeRows(QStringLiteral("NAME like '%a%'")));
    // A typed "%" stands for any run of characters, a "_" for any one character.
    struct Case
    {
        const char* typed;
        QStringList rows;
    } const cases[] = {
        {"50%", {"P 50%", "P 500", "lake 50%"}},
        {"_", all},
        {"b_c", {"b_c", "bxc"}},
        {"%", all},
        {"nothing", {}},
    };
    // Each result is checked against a fixed list and against the store, so a mistake shared by
    // the page and the query still shows.
    for (const Case& c : cases) {
        page->searchEdit()->setText(QString::fromUtf8(c.typed));
        EXPECT_EQ(rowTexts(*page->list()), c.rows) << c.typed;
        // In "%%1%" only "%1" is replaced. Typing "50%" gives '%50%%', which finds "P 500" as well
        // as "P 50%"; typing "_" gives '%_%', which finds any name that is not empty.
        EXPECT_EQ(rowTexts(*page->list()),
                  storeRows(QStringLiteral("NAME like '%%1%'").arg(c.typed)))
            << c.typed;
    }
    page->searchEdit()->clear();
    EXPECT_EQ(rowTexts(*page->list()), all);
}

// Typed as the user types them: the search is the name list's LIKE match, wildcards and ASCII
// letters of either case included.
TEST_P(DataListTest, TypedWildcardsWidenTheSearch)
{
    // The names differ in case and in what stands between a and b, so that each pattern picks a
    // different set.
    addPoint(QStringLiteral("Cab1"));
    addPoint(QStringLiteral("axb"));
    addPoint(QStringLiteral("P 50%"));
    addPoint(QStringLiteral("P 500"));
    addLine(QStringLiteral("AB2"), Qt::red);
    addArea(QStringLiteral("a_b"), Qt::green, Qt::black);
    auto* page = openList<CPDataListFrm>(CPDataListWords::ProjectObjects);
    ASSERT_NE(page, nullptr);
    const QStringList all{"Cab1", "axb", "P 50%", "P 500", "AB2", "a_b"};
    ASSERT_EQ(rowTexts(*page->list()), all);
    struct Case
    {
        const char* typed;
        // Patterns match anywhere in the name. "ab" needs the letters side by side and finds
        // "Cab1" and "AB2"; "a_b" needs one character between them and finds "axb" and "a_b";
        // "a%b" takes all four. "__1" needs two characters before a 1, which only "Cab1" has.
        QStringList rows;
    } const cases[] = {
        {"ab", {"Cab1", "AB2"}},
        {"a_b", {"axb", "a_b"}},
        {"_", all},
        {"%", all},
        {"50%", {"P 50%", "P 500"}},
        {"a%b", {"Cab1", "axb", "AB2", "a_b"}},
        {"%%", all},
        {"__1", {"Cab1"}},
    };
    for (const Case& c : cases) {
        // Key clicks add to the text already there, so the last pattern has to go first. The list
        // is compared after the final key, not after each one.
        page->searchEdit()->clear();
        page->searchEdit()->setFocus();
        QTest::keyClicks(page->searchEdit(), QString::fromUtf8(c.typed));
        EXPECT_EQ(rowTexts(*page->list()), c.rows) << c.typed;
    }
    page->searchEdit()->clear();
    EXPECT_EQ(rowTexts(*page->list()), all);
}

TEST_P(DataListTest, RowIconsShowSymbolPenAndFill)
{
    const std::unique_ptr<QImage> bitmap(MAP_BITMAP2QImage(g_ImgMan.GetGUIBitmap(kSymbol)));
    ASSERT_NE(bitmap, nullptr) << "the program's icons hold symbol 103";
    // The fast transformation picks existing pixels without blending, which lets holdsBlock
    // compare colours exactly with the icon drawn in the row.
    const QImage symbol16 = bitmap->convertToFormat(QImage::Format_ARGB32)
                                .scaled(16, 16, Qt::IgnoreAspectRatio, Qt::FastTransformation);

    addPoint(QStringLiteral("Well"), kSymbol);
    addPoint(QStringLiteral("Well 2"), kSymbol);
    addLine(QStringLiteral("Road"), QColor(255, 0, 0));
    addLine(QStringLiteral("Road 2"), QColor(255, 0, 0));
    const int odd = addLine(QStringLiteral("Odd"), QColor(255, 0, 0));
    // The line is created red and its style text then replaced by a single field. The row must
    // stay without an icon and not fall back to red.
    setStyles(odd, QStringLiteral("255"));
    addArea(QStringLiteral("Meadow"), QColor(0, 255, 0), QColor(0, 0, 0));
    const int oddArea = addArea(QStringLiteral("Odd area"), QColor(0, 255, 0), Qt::black);
    setStyles(oddArea, QStringLiteral("255;0;0"));

    auto* page = openList<CPDataListFrm>(CPDataListWords::ProjectObjects);
    ASSERT_NE(page, nullptr);
    QListWidget* list = page->list();
    ASSERT_EQ(rowTexts(*list),
              (QStringList{"Well", "Well 2", "Road", "Road 2", "Odd", "Meadow", "Odd area"}));
    // Equal cache keys mean that both rows share one icon, not merely two that look alike.
    EXPECT_EQ(list->item(0)->icon().cacheKey(), list->item(1)->icon().cacheKey());
    EXPECT_EQ(list->item(2)->icon().cacheKey(), list->item(3)->icon().cacheKey())
        << "one drawing per style text";
    EXPECT_TRUE(list->item(4)->icon().isNull()) << "a style text of one field";
    EXPECT_TRUE(list->item(6)->icon().isNull()) << "an area style text of three fields";
    // The four distinct style texts are the one shared by the two roads, "255", the meadow's and
    // "255;0;0". So a text that yields no icon is counted too, while the point symbol is not.
    EXPECT_EQ(page->styleIconCount(), 4);

    const QImage shot = harness().grab().convertToFormat(QImage::Format_ARGB32);
    harness().savePng(shot, QStringLiteral("data-list-icons-%1").arg(GetParam().width()));
    EXPECT_TRUE(holdsBlock(shot, rowRect(page, 0), symbol16)) << "the symbol at 16 x 16";
    // Pen and fill are checked by counting pixels of the exact colour with a low threshold, so the
    // test does not depend on the precise shape drawn.
    EXPECT_GT(countPixels(shot, rowRect(page, 2), QColor(255, 0, 0)), 8) << "the pen on the zigzag";
    EXPECT_EQ(countPixels(shot, rowRect(page, 4), QColor(255, 0, 0)), 0);
    EXPECT_GT(countPixels(shot, rowRect(page, 5), QColor(0, 255, 0)), 20) << "the fill";
    EXPECT_EQ(countPixels(shot, rowRect(page, 6), QColor(0, 255, 0)), 0);
}

TEST_P(DataListTest, LibraryModeListsTheLibrarysKindsInOrder)
{
    // Added as line, point, area, so the expected order of point, line, area can only come from
    // the list.
    addLine(QStringLiteral("Road"), Qt::red);
    addPoint(QStringLiteral("Well"));
    addArea(QStringLiteral("Meadow"), Qt::green, Qt::black);
    // Set before the page opens, because the page takes its library from this static value.
    CPDataListWords::m_iLibId = 1;
    auto* page = openList<CPDataListFrm>(CPDataListWords::LibraryObjects);
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(rowTexts(*page->list()), (QStringList{"Well", "Road", "Meadow"}));
    EXPECT_EQ(page->GetTitleName(), QStringLiteral("Features Library data"));
    QTest::mouseClick(page->backButton(), Qt::LeftButton);
    EXPECT_TRUE(waitForPage(101));
    // Mode and library are static and outlive the page. Leaving must put them back, or the next
    // list would open on the library again.
    EXPECT_EQ(CPDataListWords::m_iListMode, CPDataListWords::ProjectObjects);
    EXPECT_EQ(CPDataListWords::m_iLibId, 0);
}

TEST_P(DataListTest, LibraryModeFromTheLibraryPageFindsThatLibraryInTheProjectByName)
{
    cpFeatureLibMgr& store = harness().document().GetFeatureLibMgr();
    int roads = 0;
    int trees = 0;
    // Two libraries are created so that "Trees" does not get the first id in the store. The
    // project takes over "Trees" alone and numbers it itself.
    ASSERT_TRUE(store.createLib(QStringLiteral("Roads"), roads));
    ASSERT_TRUE(store.createLib(QStringLiteral("Trees"), trees));
    FeaturePoint style;
    int storeOak = 0;
    ASSERT_TRUE(store.insertPtFeature(style, QStringLiteral("Oak"), trees, storeOak));
    // A project holding the Trees library alone, under an id of its own.
    CPProject* orchard =
        ctrl().CreateProject(QStringLiteral("Orchard"), QString(),
                             {FeatureLibList{QStringLiteral("Trees"), trees}}, false);
    ASSERT_NE(orchard, nullptr);
    useProject(orchard);
    int projectTrees = 0;
    ASSERT_TRUE(orchard->GetLibMgr().GetLibIdByName(projectTrees, QStringLiteral("Trees")));
    // The test means nothing if both ids are equal, as a lookup by the store's id would then find
    // the right library too.
    ASSERT_NE(projectTrees, trees);
    const QVector<int> oakTypes = orchard->GetLibMgr().GetFeaturesIdFromLibId(projectTrees, 1);
    // The project received the "Oak" feature with its library. The point must use the project's
    // library and feature ids, not those of the store.
    ASSERT_EQ(oakTypes.size(), 1);
    CPGpsPoint oak;
    oak.m_name = QStringLiteral("Oak 1");
    oak.m_projectId = orchard->GetID();
    oak.m_libId = projectTrees;
    oak.m_featureTypeId = oakTypes.first();
    oak.m_pos.dLat = 30.0;
    oak.m_pos.dLon = 114.0;
    ASSERT_TRUE(orchard->InsertPoint(oak, true));
    // A point the list must leave out, which shows that the rows are limited to the library.
    addPoint(QStringLiteral("Well"));

    harness().registerPage(195, [] { return new libInfoFrm(); });
    // The selection carries the store's id along with the name. Since that id differs in the
    // project, "Oak 1" can be found only through the name.
    libInfoFrmWords::m_iSelLibId = trees;
    libInfoFrmWords::m_strSelLibName = QStringLiteral("Trees");
    auto* info = openAs<libInfoFrm>(195);
    ASSERT_NE(info, nullptr);
    // No control of the library page leads there: its slot is the way in.
    info->ShowGisData();
    ASSERT_TRUE(waitForPage(189));
    auto* page = qobject_cast<CPDataListFrm*>(frame().GetCurrentView());
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(rowTexts(*page->list()), QStringList{QStringLiteral("Oak 1")});
    // These values are static as well and would otherwise reach later tests.
    libInfoFrmWords::m_iSelLibId = 0;
    libInfoFrmWords::m_strSelLibName.clear();
}

TEST_P(DataListTest, PointModesListPointsOnlyWithoutCheckBoxes)
{
    addPoint(QStringLiteral("Well"));
    addLine(QStringLiteral("Road"), Qt::red);
    for (int mode : {0, 1, 7}) {
        auto* page = openList<CPDataListFrm>(mode);
        ASSERT_NE(page, nullptr) << mode;
        EXPECT_EQ(rowTexts(*page->list()), QStringList{"Well"}) << mode;
        // An invalid value means that the item has no check box at all; an unchecked box would
        // give a valid Qt::Unchecked.
        EXPECT_FALSE(page->list()->item(0)->data(Qt::CheckStateRole).isValid()) << mode;
        EXPECT_FALSE(page->selectAllButton()->isVisible()) << mode;
        EXPECT_TRUE(page->backButton()->isVisible()) << mode;
        EXPECT_EQ(page->GetTitleName(), mode == 7 ? QStringLiteral("Data List")
                                                  : QStringLiteral("Current Project Point Data"));
        // Back to the home page each time, so that the next mode opens a new list from the same
        // starting point.
        QTest::mouseClick(page->backButton(), Qt::LeftButton);
        ASSERT_TRUE(waitForPage(101));
    }
}

SONDRIX_DATA_SCREENS(DataListTest);

} // namespace

} // namespace DataListTest_cpp
