// Reading images made by the writer: headers, levels, unit queries against a brute-force
// overlap test over the writer's input, unit contents and every compressed block.

#include "tests/mapengine/MapImageFixture.h"

#include "mapengine/DispEnv.h"
#include "mapengine/MapQuery.h"
#include "mapengine/VectorMap.h"

#include <QFile>

#include <gtest/gtest.h>
#include <zlib.h>

#include <algorithm>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace MapImageReaderTest_cpp {

using sondrix::test::cityMapDescription;
using sondrix::test::MapImageFiles;
using sondrix::test::units;

namespace {

// The braces fill MAP_RECT by position, so the order left, top, right, bottom has to stay the same
// as in the struct.
MAP_RECT toMapRect(const mapwriter::Rect& r)
{
    return {r.left, r.top, r.right, r.bottom};
}

// Strict comparisons make rectangles that share only an edge disjoint: a view whose right side
// equals a unit's left side does not overlap it. A view of zero size still overlaps a unit when
// its point lies strictly inside, because x < right and left < x both hold. The expected sets for
// the edge and degenerate rows rest on this.
bool overlaps(const MAP_RECT& a, const MAP_RECT& b)
{
    return a.left < b.right && b.left < a.right && a.top < b.bottom && b.top < a.bottom;
}

// The units a search walk of the map reports for r at the scale.
std::set<std::uint32_t> reportedUnits(CVectorMap& map, MAP_RECT r, double scale)
{
    // Find returns nothing here; its units are read back from the shared query object. Dropping
    // that object first keeps units of an earlier call out of this result.
    CMapQuery::DeleteQuery();
    // The scale has to be set before the walk, since a freshly opened map has no current level.
    map.OnChangeScale(scale);
    // r is passed by value, so the pointer leads to this function's own copy and the caller's
    // rectangle cannot change.
    map.Find(&r);
    std::set<std::uint32_t> out;
    CMapQuery* query = CMapQuery::GetQuery();
    // Collecting into a set shows which units were reported but not how often; the draw test below
    // is the one that counts repeats.
    for (int i = 0; i < query->GetMapCount(); ++i)
        for (const TUnit& u : query->GetMap(i)->Units())
            out.insert(u.unit);
    CMapQuery::DeleteQuery();
    return out;
}

// The same from the writer's manifest: the units of the first level that takes the scale whose
// bounds overlap r.
std::vector<const mapwriter::UnitInfo*> expectedUnitInfos(const mapwriter::Manifest& m,
                                                          const MAP_RECT& r, double scale)
{
    // The result points into m.units, so the manifest must outlive it and its unit list must not
    // be changed meanwhile.
    std::vector<const mapwriter::UnitInfo*> out;
    for (const mapwriter::LevelInfo& level : m.levels) {
        // The lower bound is exclusive and the upper one inclusive with a tolerance of 1e-6. With
        // a maxScale of 100000, the scale 100000.0000005 is still taken while 200000 is not.
        if (scale > double(level.minScale) && scale <= double(level.maxScale) + 1e-6) {
            for (const mapwriter::UnitInfo& u : m.units)
                if (u.levelId == level.id && overlaps(toMapRect(u.bounds), r))
                    out.push_back(&u);
            // Only the first matching level counts. Because of the tolerance, a scale a hair above
            // a shared boundary fits both neighbours, and without the break the units of both
            // would be expected.
            break;
        }
    }
    return out;
}

// Uses the unit's key for both versions, which is what TUnit::unit is compared with. Drawn units
// are identified differently in version 2, so the draw test starts from expectedUnitInfos instead.
std::set<std::uint32_t> expectedUnits(const mapwriter::Manifest& m, const MAP_RECT& r, double scale)
{
    std::set<std::uint32_t> out;
    for (const mapwriter::UnitInfo* u : expectedUnitInfos(m, r, scale))
        out.insert(u->key);
    return out;
}

// Brackets keep the part boundaries visible: two parts of one point give "[1,2;][3,4;]", one part
// of two points gives "[1,2;3,4;]". Without them a wrongly split line would compare equal.
std::string pointsText(const std::vector<std::vector<mapwriter::Point>>& parts)
{
    std::ostringstream s;
    for (const auto& part : parts) {
        s << "[";
        for (const auto& p : part)
            s << p.x << "," << p.y << ";";
        s << "]";
    }
    return s.str();
}

// Rebuilds the writer's nested form from the reader's flat one, where parts holds the point count
// of each part and points holds all parts in a row.
std::string pointsText(const std::int32_t* parts, int partCount, const MAP_POINT* points)
{
    std::vector<std::vector<mapwriter::Point>> out;
    // This index runs on across parts and must not be reset. For counts {2, 1} the first part
    // takes points 0 and 1, the second takes point 2.
    int at = 0;
    for (int i = 0; i < partCount; ++i) {
        out.emplace_back();
        for (int k = 0; k < parts[i]; ++k, ++at)
            out.back().push_back({points[at].x, points[at].y});
    }
    return pointsText(out);
}

// The stored length goes through MapObjectNameLength to get the number of text bytes, and the
// string is built with that explicit count instead of searching for a zero.
std::string nameText(const char* name, int length)
{
    return std::string(name ? name : "",
                       static_cast<std::size_t>(MapObjectNameLength(name, length)));
}

// One line per object: kind, code, name and geometry, as the writer was given them.
std::multiset<std::string> describeInput(const mapwriter::MapDescription& description,
                                         const std::vector<int>& objects)
{
    // A multiset ignores the order in which the writer sorts objects into layers, yet still counts
    // two identical objects as two.
    std::multiset<std::string> out;
    for (int i : objects) {
        const mapwriter::MapObject& o = description.objects[static_cast<std::size_t>(i)];
        std::ostringstream s;
        // The text has to match describeUnit field by field. That also requires the writer's
        // ObjectKind values to equal the numbers LAYER::Kind returns.
        s << int(o.kind) << "|" << o.classCode << "|" << o.name.toStdString() << "|";
        // Geometry and extra count are compared for these two kinds only. Both are expected back
        // through the reader's backgrounds list, the one place where describeUnit prints them.
        if (o.kind == mapwriter::ObjectKind::Background || o.kind == mapwriter::ObjectKind::Contour)
            s << int(o.geometry) << "|" << o.extraCount << "|";
        // A road carries its attribute between name and points, in the same place as in the road
        // line of describeUnit.
        if (o.kind == mapwriter::ObjectKind::Road)
            s << int(o.roadAttribute) << "|";
        s << pointsText(o.parts);
        out.insert(s.str());
    }
    return out;
}

std::multiset<std::string> describeUnit(const CMapUnit& unit)
{
    // All four object lists of each layer are read whatever the layer's kind is, and the kind is
    // printed with each object. An object stored in a layer of the wrong kind therefore shows up
    // as a difference.
    std::multiset<std::string> out;
    for (int i = 0; i < unit.GetLayerCount(); ++i) {
        const LAYER& layer = *unit.GetLayer(i);
        for (const auto& b : layer.backgrounds) {
            // The casts to int matter for narrow fields: a char-sized value would otherwise be
            // streamed as a character and not as a number.
            std::ostringstream s;
            s << layer.Kind() << "|" << b.head->classCode << "|"
              << nameText(b.name, b.head->nameLength) << "|" << int(b.head->geometry) << "|"
              << b.extraCount << "|" << pointsText(b.parts, b.head->partCount, b.points);
            out.insert(s.str());
        }
        for (const auto& r : layer.roads) {
            std::ostringstream s;
            s << layer.Kind() << "|" << int(r.head->roadClass) << "|"
              << nameText(r.name, r.head->nameLength) << "|" << int(r.head->attribute) << "|"
              << pointsText(r.parts, r.head->partCount, r.points);
            out.insert(s.str());
        }
        for (const auto& p : layer.pois) {
            // A POI has one position and no part list, so the single bracketed part is spelled out
            // by hand in the format of pointsText.
            std::ostringstream s;
            s << layer.Kind() << "|" << p.head->code << "|" << nameText(p.name, p.head->nameLength)
              << "|[" << p.head->position.x << "," << p.head->position.y << ";]";
            out.insert(s.str());
        }
        for (const auto& d : layer.demPoints) {
            // Same shape as a POI line. These come up in version 1 only, because the writer
            // refuses DEM points in version 2.
            std::ostringstream s;
            s << layer.Kind() << "|" << d.head->code << "|" << nameText(d.name, d.head->nameLength)
              << "|[" << d.head->position.x << "," << d.head->position.y << ";]";
            out.insert(s.str());
        }
    }
    return out;
}

// The parameter is the image version, 1 or 2. Each test gets a freshly written image and a newly
// opened map, so scale changes and cached units do not carry over between tests.
class MapImageReader : public ::testing::TestWithParam<int>
{
protected:
    void SetUp() override
    {
        m_description = cityMapDescription(GetParam());
        m_path = m_files.write("city.img", m_description, &m_manifest);
        // A fatal failure in SetUp makes the framework skip the test body, so the tests can rely
        // on an open map.
        ASSERT_FALSE(m_path.isEmpty());
        ASSERT_EQ(m_map.OpenMap(QFile::encodeName(m_path).constData()), 1);
    }

    MapImageFiles m_files;
    mapwriter::MapDescription m_description;
    mapwriter::Manifest m_manifest;
    QString m_path;
    // Declared last and so destroyed first: the map is gone before the helper that wrote its file.
    CVectorMap m_map;
};

TEST_P(MapImageReader, ReportsTheHeaderLevelsAndRectangleOfTheManifest)
{
    EXPECT_EQ(m_map.GetHeaderInfo().version, m_manifest.version);
    EXPECT_EQ(m_map.GetVectorMapHeader().mapId, m_manifest.mapId);
    const MAP_RECT& r = m_map.GetMapRect();
    EXPECT_EQ(r.left, m_manifest.mapRect.left);
    EXPECT_EQ(r.top, m_manifest.mapRect.top);
    EXPECT_EQ(r.right, m_manifest.mapRect.right);
    EXPECT_EQ(r.bottom, m_manifest.mapRect.bottom);
    // A fixed number besides the manifest comparison: 116 * 8388608 = 973078528, so a degree is
    // 2^23 units. If writer and reader agreed on another unit, the checks above would still pass
    // and this one would fail.
    EXPECT_EQ(r.left, 973078528); // 116 degrees
    EXPECT_FLOAT_EQ(m_map.GetVectorMapHeader().minScale, m_manifest.minScale);
    EXPECT_FLOAT_EQ(m_map.GetVectorMapHeader().maxScale, m_manifest.maxScale);
    const auto& levels = m_map.GetLevelInfoArray();
    // A version-1 image yields four level entries for each level described, version 2 yields one.
    // Described level 1 is thus found at entry 4 in version 1 and at entry 1 in version 2; only
    // the first entry of each group is compared.
    const std::size_t perLevel = GetParam() == 1 ? 4 : 1;
    ASSERT_EQ(levels.size(), m_manifest.levels.size() * perLevel);
    for (std::size_t i = 0; i < m_manifest.levels.size(); ++i) {
        const MAPLEVELINFO& l = levels[i * perLevel];
        EXPECT_EQ(l.levelId, m_manifest.levels[i].id);
        EXPECT_EQ(l.minScale, m_manifest.levels[i].minScale);
        EXPECT_EQ(l.maxScale, m_manifest.levels[i].maxScale);
        EXPECT_EQ(l.dataOffset, m_manifest.levels[i].dataOffset);
    }
    EXPECT_EQ(m_map.GetCurrentLevel(), -1) << "no level before the first scale change";
}

TEST_P(MapImageReader, UnitQueryMatchesBruteForceOverlap)
{
    const MAP_RECT whole = m_map.GetMapRect();
    const std::int32_t x = units(116.07), y = units(40.04);
    struct Row
    {
        const char* what;
        MAP_RECT rect;
        double scale;
    };
    // Rows that expect nothing matter as much as the others. In the edge row the right side works
    // out to exactly whole.left, so a reader that used <= in its overlap test would report the
    // westernmost units there.
    const Row rows[] = {
        {"whole map, small units", whole, 500},
        {"whole map, large units", whole, 5000},
        {"small view", {x, y, x + units(0.01), y + units(0.01)}, 150},
        {"wide view", {x - units(0.05), y - units(0.02), x + units(0.05), y + units(0.03)}, 999},
        {"largest scale of level 0 is inclusive", whole, 1000},
        {"tolerance above the largest scale", whole, 100000.0000005},
        {"no level takes the scale", whole, 200000},
        {"view touching the western edge only",
         {whole.left - 100, y, whole.left - 100 + 100, y + 10},
         500},
        {"degenerate view", {x, y, x, y}, 500},
        {"view outside the map", {0, 0, 1000, 1000}, 5000},
    };
    // One map serves all rows, so the scale moves up and down between levels (5000, then 150) and
    // a level left over from the previous row would be noticed.
    for (const Row& row : rows) {
        const auto expected = expectedUnits(m_manifest, row.rect, row.scale);
        EXPECT_EQ(reportedUnits(m_map, row.rect, row.scale), expected) << row.what;
    }
    // The table means something: the first rows find several units, not all of them.
    EXPECT_GT(expectedUnits(m_manifest, rows[0].rect, 500).size(), 4u);
    // These two checks address rows by index, 0 for the whole map and 2 for the small view.
    // Inserting a row before them changes what is compared.
    EXPECT_LT(expectedUnits(m_manifest, rows[2].rect, 150).size(),
              expectedUnits(m_manifest, whole, 500).size());
}

TEST_P(MapImageReader, EveryUnitHoldsTheObjectsItWasGiven)
{
    for (const mapwriter::LevelInfo& level : m_manifest.levels) {
        // Picks a scale inside the level by its id: 500 for level 0, 5000 for any other. A further
        // level in the description would need a scale of its own here.
        m_map.OnChangeScale(level.id == 0 ? 500 : 5000);
        for (const mapwriter::UnitInfo& u : m_manifest.units) {
            if (u.levelId != level.id)
                continue;
            // The two versions have separate lookup functions, but both take the manifest's key.
            const CMapUnit* unit =
                GetParam() == 1 ? m_map.GetMapUnit(u.key) : m_map.GetMapUnitV2(u.key);
            // Fatal, because the following lines dereference the unit.
            ASSERT_NE(unit, nullptr) << "unit " << u.key;
            EXPECT_EQ(unit->IsOpened(), 1);
            EXPECT_EQ(unit->GetMapSize(), u.dataSize);
            EXPECT_EQ(unit->GetLoadKind(), GetParam());
            EXPECT_EQ(describeUnit(*unit), describeInput(m_description, u.objects))
                << "unit " << u.key;
        }
    }
}

TEST_P(MapImageReader, EveryCompressedBlockInflatesToItsDeclaredSize)
{
    // The blocks are read straight from the file and inflated with zlib, so a mistake shared by
    // writer and reader cannot hide here.
    QFile file(m_path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray image = file.readAll();
    ASSERT_FALSE(m_manifest.blocks.empty());
    std::set<QString> kinds;
    for (const mapwriter::BlockInfo& b : m_manifest.blocks) {
        kinds.insert(b.kind);
        // A compressed block may be at most 512 * 1024 bytes long.
        EXPECT_LE(b.compressedSize, 524288u);
        // Has to stop the test before the pointer below is formed, since a block reaching past the
        // end would make uncompress read outside the image.
        ASSERT_LE(b.offset + b.compressedSize, std::uint64_t(image.size()));
        // The spare byte reveals blocks longer than declared. With 100 bytes declared the buffer
        // holds 101: a block of 101 bytes gives a wrong length, a longer one makes uncompress fail
        // with Z_BUF_ERROR.
        std::vector<Bytef> out(b.decompressedSize + 1);
        // Goes in as the buffer's capacity and comes back as the number of bytes written.
        uLongf length = static_cast<uLongf>(out.size());
        const int rc = uncompress(out.data(), &length,
                                  reinterpret_cast<const Bytef*>(image.constData() + b.offset),
                                  b.compressedSize);
        EXPECT_EQ(rc, Z_OK) << b.kind.toStdString() << " at " << b.offset;
        EXPECT_EQ(length, b.decompressedSize) << b.kind.toStdString() << " at " << b.offset;
    }
    // Comparing whole sets also requires both version-2 kinds to occur at least once.
    const std::set<QString> expected =
        GetParam() == 1 ? std::set<QString>{"unit"} : std::set<QString>{"layer", "rtree"};
    EXPECT_EQ(kinds, expected);
}

// The drawer receives just the view and the unit, so it has no way to reach a test's local list.
// The list is shared and has to be cleared before each draw.
std::vector<std::uint64_t> g_drawn;

void recordUnit(CDispEnv&, const CMapUnit& unit)
{
    g_drawn.push_back(unit.GetID());
}

// A draw hands every unit of the view to the unit drawer, once; outside the map's scale range
// it draws nothing and empties the cache.
TEST_P(MapImageReader, DrawHandsTheUnitsOfTheViewToTheDrawer)
{
    CDispEnv view(16);
    view.SetWinRect({0, 0, 359, 479});
    view.SetMapRect(MAP_POINT{units(116.1), units(40.05)}, 3000.0, false);
    // Read back from the view instead of assuming the requested 3000, so that the expected units
    // are worked out for the scale really in use.
    const double scale = view.GetScale();
    MAP_RECT r = view.GetMapRect();
    ASSERT_TRUE(scale > 10 && scale <= 100000) << scale;

    CVectorMap::SetUnitDrawer(recordUnit);
    g_drawn.clear();
    m_map.OnChangeScale(scale);
    m_map.Draw(view, &r);
    // A version-2 unit is drawn only when a layer of the scale's selection holds its objects.
    const std::uint32_t* selection = CVectorMap::GetLayerSelection(scale);
    // One object in a selected layer is enough for its unit to be drawn.
    const auto selected = [&](const mapwriter::UnitInfo* u) {
        return std::any_of(u->objects.begin(), u->objects.end(), [&](int i) {
            const int n = m_description.objects[static_cast<std::size_t>(i)].effectiveLayerNumber();
            // The selection is a bit set in 32-bit words: layer 37 is bit 5 of word 1.
            return (selection[n / 32] >> (n % 32)) & 1u;
        });
    };
    std::multiset<std::uint64_t> expected;
    // GetID of a drawn unit is the manifest key in version 1 and the unit's position in version 2.
    // The multiset makes a unit drawn twice fail the comparison.
    for (const mapwriter::UnitInfo* u : expectedUnitInfos(m_manifest, r, scale))
        if (GetParam() == 1 || selected(u))
            expected.insert(GetParam() == 1 ? u->key : u->position);
    // Guards against a view without units, for which the comparison below would hold even if
    // nothing were drawn.
    EXPECT_FALSE(expected.empty());
    EXPECT_EQ(std::multiset<std::uint64_t>(g_drawn.begin(), g_drawn.end()), expected);
    EXPECT_EQ(m_map.Pool().CachedCount(), static_cast<int>(expected.size()));

    // The same view against a map drawn only at larger scales: nothing drawn, cache emptied.
    auto description = m_description;
    // With a view scale of 3000 the map starts at 6000, so the view lies below its range although
    // the levels themselves are unchanged.
    description.minScale = static_cast<float>(scale * 2);
    CVectorMap narrow;
    ASSERT_EQ(
        narrow.OpenMap(QFile::encodeName(m_files.write("narrow.img", description)).constData()), 1);
    narrow.OnChangeScale(scale);
    g_drawn.clear();
    narrow.Draw(view, &r);
    EXPECT_TRUE(g_drawn.empty());
    EXPECT_EQ(narrow.Pool().CachedCount(), 0);
    // The drawer is static and shared by all maps, so it is taken out again before other tests
    // draw.
    CVectorMap::SetUnitDrawer(nullptr);
}

INSTANTIATE_TEST_SUITE_P(Versions, MapImageReader, ::testing::Values(1, 2),
                         [](const auto& info) { return "V" + std::to_string(info.param); });

TEST(MapImageReaderOpen, RefusesFilesThatAreNoImage)
{
    MapImageFiles files;
    QByteArray v3 = mapwriter::writeMapImage(cityMapDescription(1), nullptr)->image;
    // Only the version byte of an otherwise valid image changes, so the refusal must come from
    // that byte.
    v3[34] = 3;
    const struct
    {
        const char* what;
        QByteArray bytes;
    } rows[] = {
        {"empty file", QByteArray()},
        {"short header", QByteArray(59, '\0')},
        {"version byte 3", v3},
        {"version byte 0", QByteArray(200, '\0')},
    };
    // Each row opens a new map on the same file name, which the next row overwrites.
    for (const auto& row : rows) {
        CVectorMap map;
        const QString path = files.writeBytes("bad.img", row.bytes);
        EXPECT_EQ(map.OpenMap(QFile::encodeName(path).constData()), 0) << row.what;
        EXPECT_FALSE(map.IsOpen()) << row.what << ": the file stays open";
    }
    CVectorMap map;
    EXPECT_EQ(map.OpenMap("/nonexistent/map.img"), 0);
}

TEST(MapImageReaderOpen, OffsetFlagMarksGcjCoordinatesForVersion2Only)
{
    MapImageFiles files;
    for (const int version : {1, 2}) {
        auto description = cityMapDescription(version);
        description.gcj02 = true;
        // UsedOffset is static. Resetting it before each open makes the value seen afterwards the
        // work of this OpenMap call.
        CDispEnv::UsedOffset = 0;
        CVectorMap map;
        ASSERT_EQ(map.OpenMap(QFile::encodeName(files.write("gcj.img", description)).constData()),
                  1);
        EXPECT_EQ(CDispEnv::UsedOffset, version == 2 ? 1 : 0) << "version " << version;
    }
    // Version 2 leaves the flag set, and later tests in the same process would otherwise start
    // with it.
    CDispEnv::UsedOffset = 0;
}

} // namespace

} // namespace MapImageReaderTest_cpp
