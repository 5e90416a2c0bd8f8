// The map writer's description format and its refusals; the images it makes are checked by the
// reader tests.

#include "tests/mapengine/MapImageFixture.h"

#include "mapengine/VectorMap.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>

#include <gtest/gtest.h>

namespace {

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
        const auto spec = mapwriter::parseMapSpec(seed(name), &why);
        ASSERT_TRUE(spec) << why.toStdString();
        EXPECT_EQ(spec->objects.size(), spec->version == 1 ? 7u : 5u);
        EXPECT_EQ(spec->objects.front().name, QByteArray("\xB1\xB1\xBE\xA9\xD5\xBE")) << "GB2312";
        sondrix::test::MapImageFiles files;
        mapwriter::Manifest manifest;
        const QString path = files.write("seed.img", *spec, &manifest);
        CVectorMap map;
        ASSERT_EQ(map.OpenMap(QFile::encodeName(path).constData()), 1) << name;
        EXPECT_EQ(map.GetVectorMapHeader().mapId, spec->mapId);
        EXPECT_FALSE(manifest.units.empty());
        EXPECT_TRUE(manifest.toJson().contains("blocks"));
    }
}

TEST(MapWriter, RefusesWhatTheFormatCannotHold)
{
    const auto withObject = [](int version, mapwriter::MapObject o) {
        mapwriter::MapSpec spec = sondrix::test::cityMapSpec(version);
        spec.objects = {o};
        return spec;
    };
    mapwriter::MapObject dem;
    dem.kind = mapwriter::ObjectKind::DemPoint;
    dem.parts = {{{sondrix::test::units(116.05), sondrix::test::units(40.05)}}};
    mapwriter::MapObject longName = dem;
    longName.kind = mapwriter::ObjectKind::Road;
    longName.parts.front().push_back(longName.parts.front().front());
    longName.name = QByteArray(255, 'x');
    mapwriter::MapSpec noLevels = withObject(1, dem);
    noLevels.levels.clear();
    mapwriter::MapSpec version3 = withObject(1, dem);
    version3.version = 3;
    const struct
    {
        const char* what;
        mapwriter::MapSpec spec;
    } rows[] = {{"DEM point in a version-2 unit", withObject(2, dem)},
                {"road name of 255 bytes plus its zero", withObject(1, longName)},
                {"no level", noLevels},
                {"version 3", version3}};
    for (const auto& row : rows) {
        QString why;
        EXPECT_FALSE(mapwriter::writeMapImage(row.spec, &why)) << row.what;
        EXPECT_FALSE(why.isEmpty()) << row.what;
    }
    QString why;
    EXPECT_FALSE(mapwriter::parseMapSpec(QJsonObject{{"bounds", QJsonArray{1, 2}}}, &why));
}

} // namespace
