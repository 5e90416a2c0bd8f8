#include "tests/mapengine/MapImageFixture.h"

#include <QFile>
#include <QStringList>

#include <gtest/gtest.h>

#include "platform/Text.h"

namespace sondrix::test {

namespace {

// A fixed pseudo-random sequence, so every run builds the same map.
class Lcg
{
public:
    double next()
    {
        m_state = m_state * 6364136223846793005ull + 1442695040888963407ull;
        return double(m_state >> 11) / double(1ull << 53);
    }

private:
    std::uint64_t m_state = 12345;
};

mapwriter::Point at(double lon, double lat)
{
    return {units(lon), units(lat)};
}

} // namespace

std::int32_t units(double degrees)
{
    return mapwriter::degreesToUnits(degrees);
}

mapwriter::MapDescription cityMapDescription(int version, std::uint32_t mapId)
{
    using mapwriter::MapObject;
    using mapwriter::ObjectKind;
    mapwriter::MapDescription description;
    description.version = version;
    description.mapId = mapId;
    description.west = 116.0;
    description.south = 40.0;
    description.east = 116.2;
    description.north = 40.1;
    description.minScale = 10;
    description.maxScale = 100000;
    description.levels = {{0, 0.0f, 1000.0f, 0.025}, {1, 1000.0f, 100000.0f, 0.1}};
    Lcg rng;
    const QStringList poiNames = {QStringLiteral("北京站"), QStringLiteral("天安门"),
                                  QStringLiteral("图书馆"), QStringLiteral("Post office")};
    for (int i = 0; i < 120; ++i) {
        MapObject o;
        o.kind = ObjectKind::Poi;
        o.classCode = static_cast<std::uint16_t>(1 + i % 30);
        o.name = platform::toGb(poiNames[i % poiNames.size()] + QString::number(i));
        o.parts = {{at(116.0 + 0.2 * rng.next(), 40.0 + 0.1 * rng.next())}};
        description.objects.push_back(o);
    }
    for (int i = 0; i < 24; ++i) {
        MapObject o;
        o.kind = ObjectKind::Road;
        o.classCode = static_cast<std::uint16_t>(1 + i % 6);
        o.roadAttribute = i % 5 == 0 ? 1 : 0;
        o.layerNumber = version == 2 && i % 2 ? 11 : -1; // drawn from 2000 to 10000 too
        o.name = i % 3 == 0 ? QByteArray() : platform::toGb(QStringLiteral("长安街%1").arg(i % 4));
        const double x = 116.0 + 0.19 * rng.next(), y = 40.0 + 0.09 * rng.next();
        o.parts = {{at(x, y), at(x + 0.004, y + 0.001), at(x + 0.008, y - 0.002)}};
        if (i % 4 == 1)
            o.parts.push_back({at(x, y + 0.003), at(x + 0.002, y + 0.004)});
        description.objects.push_back(o);
    }
    for (int i = 0; i < 16; ++i) {
        MapObject o;
        o.kind = ObjectKind::Background;
        o.classCode = static_cast<std::uint16_t>(i % 4);
        o.geometry = i % 4 == 3 ? 1 : 2;
        o.extraCount = i % 5 == 0 ? 2 : 0;
        o.lineColour = 0x1234;
        o.fillColour = 0xEF7C;
        o.name = i % 2 ? platform::toGb(QStringLiteral("公园%1").arg(i)) : QByteArray();
        const double x = 116.0 + 0.19 * rng.next(), y = 40.0 + 0.09 * rng.next();
        o.parts = {{at(x, y), at(x + 0.005, y), at(x + 0.005, y + 0.004), at(x, y)}};
        if (i % 3 == 0)
            o.parts.push_back(
                {at(x + 0.001, y + 0.001), at(x + 0.002, y + 0.001), at(x + 0.001, y + 0.001)});
        description.objects.push_back(o);
    }
    if (version == 1) {
        for (int i = 0; i < 6; ++i) {
            MapObject dem;
            dem.kind = ObjectKind::DemPoint;
            dem.classCode = 1;
            dem.name = QByteArray::number(100 + i * 7);
            dem.parts = {{at(116.01 + 0.03 * i, 40.02 + 0.01 * i)}};
            description.objects.push_back(dem);
            MapObject contour;
            contour.kind = ObjectKind::Contour;
            contour.classCode = 12;
            contour.name = QByteArray::number(50 * i);
            contour.parts = {{at(116.02 + 0.03 * i, 40.03), at(116.025 + 0.03 * i, 40.035)}};
            description.objects.push_back(contour);
        }
    }
    return description;
}

mapwriter::MapDescription denseCityMapDescription(std::uint32_t mapId)
{
    constexpr double kCell = 0.025;
    mapwriter::MapDescription description = cityMapDescription(2, mapId);
    description.levels = {{0, 0.0f, 1000.0f, kCell}, {1, 1000.0f, 100000.0f, kCell}};
    // The cells of the dense lines, by their south-west corners; nothing else lies in them, so
    // each of their units holds one block.
    const std::pair<double, double> denseCells[] = {
        {116.025, 40.025}, {116.15, 40.05}, {116.05, 40.075}};
    const auto inADenseCell = [&](const mapwriter::Rect& r) {
        for (const auto& [west, south] : denseCells) {
            const mapwriter::Rect cell{units(west), units(south), units(west + kCell),
                                       units(south + kCell)};
            if (r.left <= cell.right && cell.left <= r.right && r.top <= cell.bottom &&
                cell.top <= r.bottom)
                return true;
        }
        return false;
    };
    std::vector<mapwriter::MapObject> kept;
    for (mapwriter::MapObject& o : description.objects) {
        o.layerNumber = 11;
        if (!inADenseCell(o.bounds()))
            kept.push_back(o);
    }
    description.objects = kept;
    Lcg rng;
    for (const auto& [west, south] : denseCells) {
        mapwriter::MapObject line;
        line.kind = mapwriter::ObjectKind::Background;
        line.geometry = 1;
        line.lineColour = 0x001F;
        line.layerNumber = 11;
        // 16,000 points scattered over some 700 m: hardly compressible.
        std::vector<mapwriter::Point> points;
        const mapwriter::Point origin = at(west + kCell / 2 - 0.004, south + kCell / 2 - 0.004);
        for (int i = 0; i < 16000; ++i)
            points.push_back({origin.x + std::int32_t(65536 * rng.next()),
                              origin.y + std::int32_t(65536 * rng.next())});
        line.parts = {points};
        description.objects.push_back(line);
    }
    return description;
}

QString MapImageFiles::write(const QString& name, const mapwriter::MapDescription& description,
                             mapwriter::Manifest* manifest)
{
    QString why;
    const auto written = mapwriter::writeMapImage(description, &why);
    if (!written) {
        ADD_FAILURE() << "writer refused the map: " << why.toStdString();
        return {};
    }
    if (manifest)
        *manifest = written->manifest;
    return writeBytes(name, written->image);
}

QString MapImageFiles::writeBytes(const QString& name, const QByteArray& bytes)
{
    const QString path = m_dir.filePath(name);
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size()) {
        ADD_FAILURE() << "cannot write " << path.toStdString();
        return {};
    }
    return path;
}

void putU32(QByteArray& bytes, std::uint64_t at, std::uint32_t value)
{
    for (int i = 0; i < 4; ++i)
        bytes[static_cast<qsizetype>(at) + i] = static_cast<char>((value >> (8 * i)) & 0xFF);
}

std::uint32_t getU32(const QByteArray& bytes, std::uint64_t at)
{
    std::uint32_t v = 0;
    for (int i = 0; i < 4; ++i)
        v |= std::uint32_t(std::uint8_t(bytes[static_cast<qsizetype>(at) + i])) << (8 * i);
    return v;
}

} // namespace sondrix::test
