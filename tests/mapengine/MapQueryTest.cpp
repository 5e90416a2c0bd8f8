// Name search around the current position over map images and the user map.

#include "tests/mapengine/MapImageFixture.h"

#include "mapengine/DispTools.h"
#include "mapengine/MapMgr.h"
#include "mapengine/MapQuery.h"
#include "mapengine/UserMap.h"

#include "platform/Text.h"

#include <QFile>

#include <gtest/gtest.h>

namespace MapQueryTest_cpp {

using sondrix::test::cityMapDescription;
using sondrix::test::MapImageFiles;
using sondrix::test::units;

namespace {

// Both the simulated position and the test objects are placed relative to this point, so moving it
// moves them together.
constexpr double kLon = 116.1;
constexpr double kLat = 40.05;

// Sets the current position that Lookup searches around, so it has to run before a search. Floats
// near 116 lie about 7.6e-6 degrees apart, which puts the position at most about 4e-6 degrees off,
// far less than the smallest offset used below, 0.0001.
void standAt(double lon, double lat)
{
    tagGPSInfo gps{};
    gps.byFixMode = 3;
    gps.fLatitude = static_cast<float>(lat);
    gps.fLongitude = static_cast<float>(lon);
    CDispTools::SetCurPointGPS(gps);
}

// Takes the name as finished bytes, so Chinese names must be converted to GB by the caller,
// whereas road() converts its name itself.
mapwriter::MapObject poi(const QByteArray& name, double lon, double lat)
{
    mapwriter::MapObject o;
    o.kind = mapwriter::ObjectKind::Poi;
    o.name = name;
    o.parts = {{{units(lon), units(lat)}}};
    return o;
}

mapwriter::MapObject road(const QString& name, double lon, double lat)
{
    mapwriter::MapObject o;
    o.kind = mapwriter::ObjectKind::Road;
    o.name = platform::toGb(name);
    o.parts = {{{units(lon), units(lat)}, {units(lon + 0.001), units(lat + 0.001)}}};
    return o;
}

class NameSearch : public ::testing::TestWithParam<int>
{
protected:
    void SetUp() override { standAt(kLon, kLat); }
    // Runs after a failed assertion as well, and before the members are destroyed, so the shared
    // query is dropped while the manager and its maps still exist.
    void TearDown() override { CMapQuery::DeleteQuery(); }

    void addMap(const mapwriter::MapDescription& description)
    {
        const QString path = m_files.write(QString("q%1.img").arg(description.mapId), description);
        ASSERT_GE(m_mgr.AddMap(QFile::encodeName(path).constData()), 0);
        // Done after adding, because a newly opened map has no current level until it is given a
        // scale.
        m_mgr.OnChangeScale(500);
    }

    MapImageFiles m_files;
    CMapMgr m_mgr;
};

// The city map plus 80 crossings near the centre and one POI whose name is 63 bytes long.
TEST_P(NameSearch, PatternsFindAtMostFiftyMapResultsInsideTheSquare)
{
    auto description = cityMapDescription(GetParam());
    // The crossings run on a diagonal through the centre: number 0 lies 0.02 degrees west, number
    // 40 on the centre itself, number 79 0.0195 degrees east. With 80 matches the limit of 50 has
    // to take effect.
    for (int i = 0; i < 80; ++i)
        description.objects.push_back(poi(platform::toGb(QStringLiteral("路口%1").arg(i)),
                                          kLon - 0.02 + 0.0005 * i, kLat - 0.01 + 0.00025 * i));
    description.objects.push_back(poi(QByteArray(63, 'A'), kLon + 0.001, kLat + 0.001));
    addMap(description);

    const QByteArray station = platform::toGb(QStringLiteral("北京站"));
    // The boundary row takes bytes 1 and 2 of the name, the second half of one two-byte character
    // and the first half of the next. A plain byte search would find them, so 0 shows that matches
    // must start on a character.
    const struct
    {
        const char* what;
        QByteArray pattern;
        int distance;
        int expected; // -1: at least one, at most 50
    } rows[] = {
        {"GB2312 pattern with more than 50 matches", platform::toGb(QStringLiteral("路口")), 3000,
         50},
        {"GB2312 pattern", station, 20000, -1},
        {"across a character boundary", station.mid(1, 2), 20000, 0},
        {"63 bytes", QByteArray(63, 'A'), 1000, 1},
        {"64 bytes", QByteArray(64, 'A'), 1000, 0},
        {"distance 0 finds no POI", platform::toGb(QStringLiteral("路口")), 0, 0},
    };
    for (const auto& row : rows) {
        CMapQuery* query = CMapQuery::GetQuery();
        // The same query object serves all rows, so each Lookup has to discard the results of the
        // one before or the counts would add up.
        const int found = query->Lookup(&m_mgr, row.pattern.constData(), row.distance);
        int pois = 0;
        for (int i = 0; i < query->ItemCount(); ++i) {
            const TRItem& item = *query->GetResultItem(i);
            EXPECT_NE(item.name.find(row.pattern.constData()), std::string::npos) << row.what;
            // Kind 0 is a POI. Other results are left out of the square check because roads are
            // matched through their unit and may lie outside it.
            if (item.kind != 0)
                continue;
            ++pois;
            const MAP_RECT& square = query->SearchRect();
            // On whole coordinates, x > left - 1 means x >= left, so points on the border of the
            // square are accepted.
            EXPECT_TRUE(item.point.x > square.left - 1 && item.point.x < square.right + 1 &&
                        item.point.y > square.top - 1 && item.point.y < square.bottom + 1)
                << row.what << ": " << item.name;
        }
        EXPECT_LE(CMapQuery::find_count, CMapQuery::kMaxMapResults) << row.what;
        if (row.expected < 0) {
            EXPECT_GE(pois, 1) << row.what;
            EXPECT_EQ(found, 1) << row.what;
        } else {
            EXPECT_EQ(pois, row.expected) << row.what;
        }
        EXPECT_LE(query->ItemCount(), CMapQuery::kMaxMapResults) << row.what;
    }
}

// Roads are matched by their unit, not by distance; consecutive roads of one name give one
// result.
TEST_P(NameSearch, ConsecutiveRoadsOfOneNameGiveOneResult)
{
    mapwriter::MapDescription description = cityMapDescription(GetParam(), 8);
    description.levels = {{0, 0.0f, 100000.0f, 1.0}};
    // The order decides the outcome. The first two roads share a name and merge, the third
    // differs, and the fourth has the first name again but is no longer next to it: four roads
    // give three results.
    description.objects = {road(QStringLiteral("环路"), kLon - 0.01, kLat),
                           road(QStringLiteral("环路"), kLon - 0.008, kLat),
                           road(QStringLiteral("环线"), kLon - 0.006, kLat),
                           road(QStringLiteral("环路"), kLon - 0.004, kLat),
                           poi(platform::toGb(QStringLiteral("环岛")), kLon + 0.0001, kLat)};
    addMap(description);
    CMapQuery* query = CMapQuery::GetQuery();
    // With distance 0 the roads are still found, while the POI 0.0001 degrees away must not be.
    EXPECT_EQ(query->Lookup(&m_mgr, platform::toGb(QStringLiteral("环")).constData(), 0), 1);
    std::vector<std::string> names;
    for (int i = 0; i < query->ItemCount(); ++i) {
        EXPECT_EQ(query->GetResultItem(i)->kind, 1) << "distance 0 finds no POI";
        names.push_back(query->GetResultItem(i)->name);
    }
    // Both lists are sorted because the order of the results is not part of the check; the
    // duplicates stay and are compared.
    std::sort(names.begin(), names.end());
    const std::string ring = platform::toGbString(QStringLiteral("环路"));
    const std::string line = platform::toGbString(QStringLiteral("环线"));
    std::vector<std::string> expected{ring, ring, line};
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(names, expected);
    EXPECT_EQ(query->GetMapCount(), 1);
}

INSTANTIATE_TEST_SUITE_P(Versions, NameSearch, ::testing::Values(1, 2),
                         [](const auto& info) { return "V" + std::to_string(info.param); });

// The least a user object needs to be searched: a name and a rectangle. It draws nothing and is
// not hit by a point search.
class NamedPoint : public CUserData
{
public:
    NamedPoint(const char* name, MAP_POINT p) : m_point(p) { SetName(name); }
    void Draw(CDispEnv&, bool, bool) override {}
    void DrawSim(CSimpleDispEnv&, bool, bool) override {}
    CUserData* Find(CDispEnv&, const MAP_POINT&) override { return nullptr; }
    void GetRect(MAP_RECT& r) const override
    {
        // Width and height differ, so the rectangle of {100, 200} is {100, 200, 102, 204}.
        r = {m_point.x, m_point.y, m_point.x + 2, m_point.y + 4};
    }

private:
    MAP_POINT m_point;
};

TEST(NameSearchUserMap, WithoutMapsTheUserLayersAreStillSearched)
{
    standAt(kLon, kLat);
    CMapMgr mgr;
    CUserMap* user = mgr.GetUserMap();
    user->AddUserLayer(0)->AddUserData(new NamedPoint("camp 1", {100, 200}));
    user->AddUserLayer(1)->AddUserData(new NamedPoint("camp 2", {300, 400})); // not searched
    user->AddUserLayer(4)->AddUserData(new NamedPoint("camp 3", {500, 600}));
    CMapQuery* query = CMapQuery::GetQuery();
    // The points lie a few hundred units from the origin, far from the position at 116 degrees,
    // yet distance 10 finds them: user layers are searched by name without regard to distance.
    ASSERT_EQ(query->Lookup(&mgr, "camp", 10), 1);
    ASSERT_EQ(query->ItemCount(), 2);
    std::set<std::pair<std::string, int>> found;
    for (int i = 0; i < 2; ++i)
        found.insert({query->GetResultItem(i)->name, query->GetResultItem(i)->kind});
    // The kind tells the layers apart: layer 0 gives kind 0 and layer 4 gives kind 1.
    EXPECT_EQ(found, (std::set<std::pair<std::string, int>>{{"camp 1", 0}, {"camp 3", 1}}));
    EXPECT_EQ(query->GetMapCount(), 0);
    EXPECT_EQ(query->Lookup(&mgr, "tent", 10), 0);
    // A plain test has no TearDown, so the shared query is dropped here.
    CMapQuery::DeleteQuery();
}

} // namespace

} // namespace MapQueryTest_cpp
