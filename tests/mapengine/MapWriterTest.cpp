// The map writer's description format and its refusals; the images it makes are checked by the
// reader tests.

#include "tests/mapengine/MapImageFixture.h"

#include "mapengine/VectorMap.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>

#include <gtest/gtest.h>

namespace MapWriterTest_cpp {

namespace {

// MAP_SEED_DESCRIPTIONS must be a string literal set by the build, as it is joined to the slash at
// compile time. A file that cannot be opened is recorded as a failure and yields an empty object.
QJsonObject seed(const char* name)
{
    QFile file(QStringLiteral(MAP_SEED_DESCRIPTIONS "/") + name);
    EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << name;
    return QJsonDocument::fromJson(file.readAll()).object();
}

TEST(MapWriter, DescriptionsBecomeImagesTheReaderOpens)
{
    for (const char* name : {"small-v1.json", "small-v2.json"}) {
        QString why;
        const auto description = mapwriter::parseMapDescription(seed(name), &why);
        ASSERT_TRUE(description) << why.toStdString();
        EXPECT_EQ(description->objects.size(), description->version == 1 ? 7u : 5u);
        // Compared byte by byte, which shows that the parser has turned the Unicode text of the
        // JSON into GB2312.
        EXPECT_EQ(description->objects.front().name, QByteArray("\xB1\xB1\xBE\xA9\xD5\xBE"))
            << "GB2312";
        sondrix::test::MapImageFiles files;
        mapwriter::Manifest manifest;
        const QString path = files.write("seed.img", *description, &manifest);
        CVectorMap map;
        ASSERT_EQ(map.OpenMap(QFile::encodeName(path).constData()), 1) << name;
        EXPECT_EQ(map.GetVectorMapHeader().mapId, description->mapId);
        EXPECT_FALSE(manifest.units.empty());
        EXPECT_TRUE(manifest.toJson().contains("blocks"));
    }
}

TEST(MapWriter, RefusesWhatTheFormatCannotHold)
{
    // Swaps one object into an otherwise complete city description, so that a refusal can be put
    // down to that object.
    const auto withObject = [](int version, mapwriter::MapObject o) {
        mapwriter::MapDescription description = sondrix::test::cityMapDescription(version);
        description.objects = {o};
        return description;
    };
    mapwriter::MapObject dem;
    dem.kind = mapwriter::ObjectKind::DemPoint;
    dem.parts = {{{sondrix::test::units(116.05), sondrix::test::units(40.05)}}};
    mapwriter::MapObject longName = dem;
    longName.kind = mapwriter::ObjectKind::Road;
    // Repeats the only point so the road has two, leaving its name as the thing to refuse.
    longName.parts.front().push_back(longName.parts.front().front());
    // With the terminating zero this makes 255 + 1 = 256 bytes.
    longName.name = QByteArray(255, 'x');
    // Uses version 1, where a DEM point is allowed, so the missing levels are the sole reason to
    // refuse. The version-3 row starts from the same description.
    mapwriter::MapDescription noLevels = withObject(1, dem);
    noLevels.levels.clear();
    mapwriter::MapDescription version3 = withObject(1, dem);
    version3.version = 3;
    const struct
    {
        const char* what;
        mapwriter::MapDescription description;
    } rows[] = {{"DEM point in a version-2 unit", withObject(2, dem)},
                {"road name of 255 bytes plus its zero", withObject(1, longName)},
                {"no level", noLevels},
                {"version 3", version3}};
    for (const auto& row : rows) {
        QString why;
        // A refusal has two parts: no image comes back, and the reason is filled in.
        EXPECT_FALSE(mapwriter::writeMapImage(row.description, &why)) << row.what;
        EXPECT_FALSE(why.isEmpty()) << row.what;
    }
    QString why;
    // The bounds hold two numbers, too few for west, south, east and north.
    EXPECT_FALSE(mapwriter::parseMapDescription(QJsonObject{{"bounds", QJsonArray{1, 2}}}, &why));
}

} // namespace

} // namespace MapWriterTest_cpp
