// A map image whose units claim far more room than their blocks can inflate to: the Map page
// opens from the home page and zooms without taking that room and says once that the map is
// damaged.

#include "app/shell/CPMainPage.h"
#include "app/shell/CPMapPage.h"
#include "framework/core/CPMainFrame.h"
#include "framework/mapview/CPMapView.h"
#include "framework/widgets/CPImageItem.h"
#include "framework/widgets/CPMapControlsPanel.h"
#include "mapengine/DispEnv.h"
#include "mapengine/MapImageFormat.h"
#include "tests/mapengine/MapImageFixture.h"
#include "tests/support/PageHarness.h"

#include <QLabel>
#include <QPushButton>

#include <gtest/gtest.h>
#include <sanitizer/common_interface_defs.h>

#include <algorithm>
#include <atomic>
#include <cstddef>
#include <cstdio>

// Present in sanitizer builds only; without it the allocations are not watched.
extern "C" int __sanitizer_install_malloc_and_free_hooks(void (*)(const volatile void*, size_t),
                                                         void (*)(const volatile void*))
    __attribute__((weak));

namespace MapDamagedUnitsTest_cpp {

using sondrix::test::getU32;
using sondrix::test::PageHarness;
using sondrix::test::putU32;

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

enum class Lying
{
    None,
    WestHalf, // the units whose bounds start west of the map's middle
    Every,
};

struct Claims
{
    std::uint64_t smallestUnit = 0;  // the least room a lying unit claims in all
    std::uint64_t smallestEntry = 0; // the least room one of its layers claims
};

// Each layer entry of a lying unit claims its share of 64 MiB, all the room a unit may take,
// while its block stays as small as it is.
Claims makeUnitsLie(QByteArray& image, const mapwriter::Manifest& manifest, Lying lying)
{
    const std::int32_t middle = (manifest.mapRect.left + manifest.mapRect.right) / 2;
    Claims claims;
    const auto least = [](std::uint64_t& kept, std::uint64_t value) {
        kept = kept == 0 ? value : std::min(kept, value);
    };
    for (const mapwriter::UnitInfo& unit : manifest.units) {
        if (lying == Lying::None || (lying == Lying::WestHalf && unit.bounds.left >= middle))
            continue;
        const std::uint32_t count = getU32(image, unit.position);
        const std::uint32_t claim = static_cast<std::uint32_t>(
            ((kMaxInflatedBlock - 64 * count) / count) & ~std::uint64_t(3));
        for (std::uint32_t n = 0; n < count; ++n)
            putU32(image, unit.position + 4 + 20 * n + 12, claim);
        least(claims.smallestUnit, std::uint64_t(claim) * count);
        least(claims.smallestEntry, claim);
    }
    return claims;
}

struct Seen
{
    int damageLines = 0;      // log lines saying the map is damaged
    bool damageShown = false; // the notice on screen
    std::size_t largestAllocation = 0;
};

// Opens the Map page from the home page over the city map, then zooms in and out by the map's
// buttons, as a user does.
Seen openAndZoom(Lying lying, Claims& claims, bool& watched)
{
    Seen seen;
    QString why;
    const auto written = mapwriter::writeMapImage(sondrix::test::cityMapDescription(2), &why);
    EXPECT_TRUE(written.has_value()) << why.toStdString();
    if (!written)
        return seen;
    QByteArray image = written->image;
    claims = makeUnitsLie(image, written->manifest, lying);

    PageHarness h;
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
        [&] { return h.frame().getPageMgr().GetCurrentPageType() == CPPageMgr::kMapPage; }, 5000));
    auto* page = qobject_cast<CPMapPage*>(h.frame().getPageMgr().GetPageFromType(100));
    EXPECT_NE(page, nullptr);
    if (!page)
        return seen;
    CPMapView* view = page->mapView();
    view->ZoomTo(116.1, 40.05, 4000);
    view->NeedRefreshMap(false, true);
    PageHarness::tap(view->controlPanel()->GetZoomInButton());
    PageHarness::tap(view->controlPanel()->GetZoomOutButton());
    view->NeedRefreshMap(false, true);
    const QLabel* label = h.frame().LaterLabel();
    const auto shown = [&] {
        return label && label->isVisible() && label->text().contains(kDamageText);
    };
    seen.damageShown =
        lying == Lying::None ? PageHarness::happensWithin(shown, 300) : PageHarness::waitFor(shown);
    seen.largestAllocation = g_largestAllocation;
    for (const QString& line : h.logLines())
        seen.damageLines += line.contains(kDamageText);
    h.savePng(h.grab(), QStringLiteral("map-lying-units-%1").arg(static_cast<int>(lying)));
    CDispEnv::UsedOffset = 0;
    return seen;
}

TEST(MapDamagedUnitsTest, LyingUnitsTakeNoRoomAndTheMapSaysSoOnce)
{
    Claims claims;
    bool watched = false;
    const Seen sound = openAndZoom(Lying::None, claims, watched);
    EXPECT_EQ(sound.damageLines, 0);
    EXPECT_FALSE(sound.damageShown);

    struct Case
    {
        const char* what;
        Lying lying;
    };
    const Case cases[] = {{"the west half's units lie", Lying::WestHalf},
                          {"every unit lies", Lying::Every}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const Seen damaged = openAndZoom(c.lying, claims, watched);
        ASSERT_GT(claims.smallestUnit, 60u * 1024 * 1024);
        EXPECT_TRUE(damaged.damageShown);
        EXPECT_EQ(damaged.damageLines, 1);
        if (watched) {
            EXPECT_LT(damaged.largestAllocation, claims.smallestEntry);
        }
    }
    if (!watched)
        std::printf("allocations are watched in sanitizer builds only\n");
}

} // namespace

} // namespace MapDamagedUnitsTest_cpp
