// A map image whose units claim far more room than their blocks can inflate to: the Map page
// opens from the home page and zooms as over the sound map, reads a lying unit once without
// taking the room it claims, draws the sound units as on the sound map and says once that the
// map is damaged.

#include "app/shell/CPMainPage.h"
#include "app/shell/CPMapPage.h"
#include "framework/core/CPMainFrame.h"
#include "framework/mapview/CPMapView.h"
#include "framework/widgets/CPImageItem.h"
#include "framework/widgets/CPMapControlsPanel.h"
#include "mapengine/DispEnv.h"
#include "mapengine/MapDrawer.h"
#include "mapengine/MapPool.h"
#include "mapengine/ScreenSize.h"
#include "mapengine/VectorMap.h"
#include "tests/app/map/MapDrawerInUse.h"
#include "tests/mapengine/LyingUnits.h"
#include "tests/mapengine/MapImageFixture.h"
#include "tests/support/PageHarness.h"

#include <QImage>
#include <QLabel>
#include <QPushButton>
#include <QSet>

#include <gtest/gtest.h>
#include <sanitizer/common_interface_defs.h>

#include <algorithm>
#include <atomic>
#include <cstddef>
#include <cstdio>
#include <string>
#include <utility>

// Present in sanitizer builds only; without it the allocations are not watched.
extern "C" int __sanitizer_install_malloc_and_free_hooks(void (*)(const volatile void*, size_t),
                                                         void (*)(const volatile void*))
    __attribute__((weak));

namespace MapDamagedUnitsTest_cpp {

using sondrix::test::HarnessOptions;
using sondrix::test::LyingClaim;
using sondrix::test::LyingSummary;
using sondrix::test::LyingUnits;
using sondrix::test::makeUnitsLie;
using sondrix::test::MapDrawerInUse;
using sondrix::test::PageHarness;
using sondrix::test::units;

namespace {

const QString kDamageText = QStringLiteral("is damaged: only the parts that can be read are drawn");

// The largest single allocation of the process since the watch was last reset.
std::atomic<std::size_t> g_largestAllocation{0};

void onAllocation(const volatile void*, std::size_t size)
{
    std::size_t seen = g_largestAllocation.load(std::memory_order_relaxed);
    while (size > seen && !g_largestAllocation.compare_exchange_weak(seen, size))
        ;
}

void onFree(const volatile void*) {}

// True when allocations are watched.
bool watchAllocations()
{
    static const bool installed = __sanitizer_install_malloc_and_free_hooks &&
                                  __sanitizer_install_malloc_and_free_hooks(onAllocation, onFree);
    g_largestAllocation = 0;
    return installed;
}

// The colours the dense city map's areas, lines and roads are drawn in at the view's scale; the
// ground and the areas of class 0 share one colour and are left out.
QSet<std::uint16_t> objectColours(const CDispEnv& env)
{
    QSet<std::uint16_t> colours = {GetAreaFillColor(1), GetAreaFillColor(2), GetAreaFillColor(3),
                                   0x1234, 0x001F};
    for (int roadClass = 1; roadClass <= 6; ++roadClass)
        colours.insert(GetRoadDrawInfo(env.GetScale(), roadClass).colour);
    return colours;
}

std::uint16_t toRgb565(QRgb pixel)
{
    return static_cast<std::uint16_t>(((qRed(pixel) >> 3) << 11) | ((qGreen(pixel) >> 2) << 5) |
                                      (qBlue(pixel) >> 3));
}

// Where only sound units lie on screen: east of the map's middle, with a margin for objects of
// west units reaching over it.
QRect soundHalfOnScreen(const CPMapView& view, QWidget& frame)
{
    int middleX = 0;
    int middleY = 0;
    view.MapToWin(units(116.11), units(40.05), middleX, middleY);
    const QRect onScreen(view.mapTo(&frame, QPoint(0, 0)), view.size());
    return onScreen.intersected(QRect(
        QPoint(onScreen.left() + std::max(middleX, 0), onScreen.top()), onScreen.bottomRight()));
}

// Pixels of the objects' colours in the region, leaving out what a notice covers.
int objectPixels(const QImage& grab, const QRect& region, const QRect& covered,
                 const QSet<std::uint16_t>& colours)
{
    int count = 0;
    for (int y = region.top(); y <= region.bottom(); ++y)
        for (int x = region.left(); x <= region.right(); ++x)
            count += !covered.contains(x, y) && colours.contains(toRgb565(grab.pixel(x, y)));
    return count;
}

struct Seen
{
    int damageLines = 0;      // log lines saying the map is damaged
    bool damageShown = false; // the notice on screen
    std::size_t largestAllocation = 0;
    std::uint64_t readsOnOpening = 0; // units read from the image by the opening and one zoom
    std::uint64_t readsAgain = 0;     // units read by the redraws and the zoom after it
    QImage grab;
    QRect soundHalf;             // where the sound units lie in the grab
    QRect notice;                // what the notice covers in the grab, if shown
    QSet<std::uint16_t> colours; // the objects' colours at the view's scale
};

// Pixels of the objects where the sound units lie, in a grab and the sound map's, outside the
// notice on either.
std::pair<int, int> soundHalfPixels(const Seen& seen, const Seen& sound)
{
    const QRect covered = seen.notice.united(sound.notice);
    return {objectPixels(seen.grab, seen.soundHalf, covered, seen.colours),
            objectPixels(sound.grab, sound.soundHalf, covered, sound.colours)};
}

// The map's pool among the open maps.
CMapPool* poolOf(std::uint32_t mapId)
{
    const auto found = CMapPool::OpenMaps().find(mapId);
    return found == CMapPool::OpenMaps().end() ? nullptr : &found->second->Pool();
}

// Each zoom is drawn before the next tap, as a user sees it. A zoom is drawn a moment after its
// tap: without the wait a quick run never draws the zoom in, and a slow one draws it only some
// of the times.
void zoomInAndOut(CPMapView* view)
{
    const auto drawn = [view] { return !view->isRefreshPending(); };
    PageHarness::tap(view->controlPanel()->GetZoomInButton());
    EXPECT_TRUE(PageHarness::waitFor(drawn));
    PageHarness::tap(view->controlPanel()->GetZoomOutButton());
    EXPECT_TRUE(PageHarness::waitFor(drawn));
    view->NeedRefreshMap(false, true);
}

// Opens the Map page from the home page over the dense city map, zooms in and out by the map's
// buttons, then redraws as each fix does and zooms once more, as a user does.
Seen openAndZoom(const QSize& screen, LyingClaim claim, LyingUnits which, LyingSummary& lying,
                 bool& watched)
{
    Seen seen;
    QString why;
    const auto written = mapwriter::writeMapImage(sondrix::test::denseCityMapDescription(), &why);
    EXPECT_TRUE(written.has_value()) << why.toStdString();
    if (!written)
        return seen;
    QByteArray image = written->image;
    lying = makeUnitsLie(image, written->manifest, claim, which);

    const MapDrawerInUse drawer(screen);
    HarnessOptions options;
    options.screen = screen;
    PageHarness h(options);
    h.root().writeFile(QStringLiteral("Storage Card/map.img"), image);
    h.registerPage(101, [] { return new CPMainPage(); });
    h.registerPage(100, [] { return new CPMapPage(); });
    h.start(101);
    auto* home = qobject_cast<CPMainPage*>(h.frame().getPageMgr().GetPageFromType(101));
    EXPECT_NE(home, nullptr);
    if (!home)
        return seen;
    watched = watchAllocations();
    PageHarness::tap(home->mapButton());
    EXPECT_TRUE(PageHarness::waitFor(
        [&] { return h.frame().getPageMgr().GetCurrentPageType() == CPPageMgr::kMapPage; }));
    auto* page = qobject_cast<CPMapPage*>(h.frame().getPageMgr().GetPageFromType(100));
    EXPECT_NE(page, nullptr);
    if (!page)
        return seen;
    CPMapView* view = page->mapView();
    view->ZoomTo(116.1, 40.05, 4000);
    view->NeedRefreshMap(false, true);
    zoomInAndOut(view);
    const CMapPool* pool = poolOf(written->manifest.mapId);
    EXPECT_NE(pool, nullptr) << "the map was drawn";
    seen.readsOnOpening = pool ? pool->ReadCount() : 0;
    for (int redraw = 0; redraw < 3; ++redraw)
        view->NeedRefreshMap(false, true);
    zoomInAndOut(view);
    seen.readsAgain = pool ? pool->ReadCount() - seen.readsOnOpening : 0;
    const QLabel* label = h.frame().LaterLabel();
    const auto shown = [&] {
        return label && label->isVisible() && label->text().contains(kDamageText);
    };
    if (which == LyingUnits::None)
        PageHarness::settle();
    seen.damageShown = which == LyingUnits::None ? shown() : PageHarness::waitFor(shown);
    seen.largestAllocation = g_largestAllocation;
    for (const QString& line : h.logLines())
        seen.damageLines += line.contains(kDamageText);
    seen.grab = h.grab();
    seen.soundHalf = soundHalfOnScreen(*view, h.frame());
    if (seen.damageShown)
        seen.notice = QRect(label->mapTo(&h.frame(), QPoint(0, 0)), label->size());
    seen.colours = objectColours(*view->GetMapEnv());
    h.savePng(seen.grab, QStringLiteral("map-lying-units-%1-%2-%3x%4")
                             .arg(static_cast<int>(claim))
                             .arg(static_cast<int>(which))
                             .arg(screen.width())
                             .arg(screen.height()));
    CDispEnv::UsedOffset = 0;
    return seen;
}

class MapDamagedUnitsTest : public ::testing::TestWithParam<QSize>
{};

// Both forms of lying, in the west half and everywhere, beside the sound map at the same screen:
// the page reads a lying unit once, takes no room beyond what the cache holds, draws the east
// half's sound units and says once that the map is damaged.
TEST_P(MapDamagedUnitsTest, LyingUnitsAnswerAsTheSoundMapAndTheMapSaysSoOnce)
{
    const QSize screen = GetParam();
    LyingSummary lying;
    bool watched = false;
    const Seen sound =
        openAndZoom(screen, LyingClaim::ShareOfTheLimit, LyingUnits::None, lying, watched);
    EXPECT_EQ(sound.damageLines, 0);
    EXPECT_FALSE(sound.damageShown);
    EXPECT_GT(soundHalfPixels(sound, sound).first, 0) << "the sound map's objects are drawn";

    struct Case
    {
        const char* what;
        LyingClaim claim;
        LyingUnits which;
    };
    const Case cases[] = {
        {"the west half's units claim their share of 64 MiB", LyingClaim::ShareOfTheLimit,
         LyingUnits::WestHalf},
        {"every unit claims its share of 64 MiB", LyingClaim::ShareOfTheLimit, LyingUnits::Every},
        {"the west half's units claim the most their blocks allow", LyingClaim::AllowedRatio,
         LyingUnits::WestHalf},
        {"every unit claims the most its blocks allow", LyingClaim::AllowedRatio,
         LyingUnits::Every},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const Seen damaged = openAndZoom(screen, c.claim, c.which, lying, watched);
        if (c.claim == LyingClaim::ShareOfTheLimit) {
            ASSERT_GT(lying.smallestUnit, 60u * 1024 * 1024);
        }
        // Units that pass the ratio check are read and fail only in their inflate.
        ASSERT_GT(lying.passingTheRatio, 0);
        EXPECT_TRUE(damaged.damageShown);
        EXPECT_EQ(damaged.damageLines, 1);
        if (watched) {
            // No room near a claim, nor above what the unit cache holds.
            if (c.claim == LyingClaim::ShareOfTheLimit) {
                EXPECT_LT(damaged.largestAllocation, lying.smallestEntry);
            }
            EXPECT_LE(damaged.largestAllocation, CMapPool::kHighWater);
        }
        if (c.which == LyingUnits::WestHalf) {
            // The sound units are drawn as on the sound map; only names and icons may settle a
            // little differently there once the west half's are gone.
            const auto [drawn, onTheSoundMap] = soundHalfPixels(damaged, sound);
            EXPECT_GT(drawn, 0);
            EXPECT_NEAR(drawn, onTheSoundMap, onTheSoundMap / 20);
        }
        if (c.which == LyingUnits::Every) {
            // Nothing is cached, so each read is a unit tried once; the next draws read none.
            EXPECT_GT(damaged.readsOnOpening, 0u);
            EXPECT_LE(damaged.readsOnOpening, std::uint64_t(lying.units));
            EXPECT_EQ(damaged.readsAgain, 0u);
        }
    }
    if (!watched)
        std::printf("allocations are watched in sanitizer builds only\n");
}

INSTANTIATE_TEST_SUITE_P(Screens, MapDamagedUnitsTest,
                         ::testing::Values(QSize(240, 320), QSize(480, 640)),
                         [](const auto& info) { return "w" + std::to_string(info.param.width()); });

} // namespace

} // namespace MapDamagedUnitsTest_cpp
