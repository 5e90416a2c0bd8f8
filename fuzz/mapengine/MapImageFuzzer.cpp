// Opens arbitrary bytes as a base-map image and walks everything a view or a search would: the
// levels at several scales, the units the index reports, every object of every loaded unit.
//
// 60-second libFuzzer run (clang):
//   CC=clang CXX=clang++ cmake -S . -B build-fuzz -G Ninja -DCMAKE_BUILD_TYPE=Debug
//       -DSONDRIX_SANITIZE=ON -DSONDRIX_LIBFUZZER=ON -DSONDRIX_BUILD_BENCH=OFF   (one line)
//   cmake --build build-fuzz --target fuzz_map_image sondrix-mapwriter map_image_seeds
//   mkdir -p /tmp/map-corpus && cp build-fuzz/fuzz/mapengine/map-seeds/*.img
//       fuzz/mapengine/seeds/*.img /tmp/map-corpus/
//   build-fuzz/bin/fuzz_map_image -max_total_time=60 -max_len=65536 /tmp/map-corpus

#include "mapengine/MapQuery.h"
#include "mapengine/VectorMap.h"

#include <QByteArray>
#include <QDir>
#include <QFile>

#include <cstddef>
#include <cstdint>
#include <unistd.h>

namespace {

std::uint64_t touchLayer(const LAYER& layer)
{
    std::uint64_t sum = 0;
    for (const auto& b : layer.backgrounds) {
        sum += MapObjectNameLength(b.name, b.head->nameLength);
        for (int i = 0; i < b.head->pointCount; ++i)
            sum += std::uint32_t(b.points[i].x ^ b.points[i].y);
    }
    for (const auto& r : layer.roads) {
        sum += MapObjectNameLength(r.name, r.head->nameLength);
        for (int i = 0; i < r.head->partCount; ++i)
            sum += std::uint32_t(r.parts[i]);
        for (int i = 0; i < r.head->pointCount; ++i)
            sum += std::uint32_t(r.points[i].x);
    }
    for (const auto& p : layer.pois)
        sum += MapObjectNameLength(p.name, p.head->nameLength) + std::uint32_t(p.head->position.x);
    for (const auto& d : layer.demPoints)
        sum += MapObjectNameLength(d.name, d.head->nameLength);
    return sum;
}

QString inputPath()
{
    return QDir::tempPath() + "/sondrix-map-fuzz-" + QString::number(getpid()) + ".img";
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    static const QString path = inputPath();
    {
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
            return 0;
        file.write(reinterpret_cast<const char*>(data), static_cast<qint64>(size));
    }
    volatile std::uint64_t sink = 0;
    {
        CVectorMap map;
        if (map.OpenMap(QFile::encodeName(path).constData())) {
            for (const double scale : {150.0, 1500.0, 5000.0, 50000.0}) {
                map.OnChangeScale(scale);
                MAP_RECT r{-kWorldMaxX, -kWorldMaxY, kWorldMaxX, kWorldMaxY};
                map.Find(&r);
                CMapQuery* query = CMapQuery::GetQuery();
                for (int m = 0; m < query->GetMapCount(); ++m) {
                    for (const TUnit& u : query->GetMap(m)->Units()) {
                        const CMapUnit* unit = map.GetHeaderInfo().version == 1
                                                   ? map.GetMapUnit(u.unit)
                                                   : map.GetMapUnitV2(u.unit);
                        for (int i = 0; unit && i < unit->GetLayerCount(); ++i)
                            sink = sink + touchLayer(*unit->GetLayer(i));
                    }
                }
                CMapQuery::DeleteQuery();
            }
        }
    }
    QFile::remove(path);
    return 0;
}
