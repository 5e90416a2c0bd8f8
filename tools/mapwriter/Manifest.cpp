/*
 * Turns the record of what was written where into one JSON object. Levels, units and blocks become
 * arrays that keep the order in which they were recorded, and rectangles become four-number arrays
 * in map units, not degrees.
 */
#include "tools/mapwriter/Manifest.h"

#include <QJsonArray>

namespace mapwriter {

namespace {

QJsonArray rectJson(const Rect& r)
{
    return {r.left, r.top, r.right, r.bottom};
}

} // namespace

QJsonObject Manifest::toJson() const
{
    QJsonArray levelArray;
    // QJsonValue has no constructor for unsigned integers, hence the casts to double here and
    // below. A double holds whole numbers exactly up to 2^53, far above the 2 GiB at which the
    // writer stops.
    for (const LevelInfo& l : levels)
        levelArray.append(QJsonObject{{"id", l.id},
                                      {"min", double(l.minScale)},
                                      {"max", double(l.maxScale)},
                                      {"recordOffset", double(l.recordOffset)},
                                      {"dataOffset", double(l.dataOffset)}});
    QJsonArray unitArray;
    for (const UnitInfo& u : units) {
        // These index the input objects, not positions in the image. The writer plans all objects
        // anew for each level, so the same index appears once per level.
        QJsonArray objs;
        for (int i : u.objects)
            objs.append(i);
        unitArray.append(QJsonObject{{"level", u.levelId},
                                     {"key", double(u.key)},
                                     {"position", double(u.position)},
                                     {"bounds", rectJson(u.bounds)},
                                     {"objects", objs},
                                     {"dataSize", double(u.dataSize)}});
    }
    QJsonArray blockArray;
    for (const BlockInfo& b : blocks)
        blockArray.append(QJsonObject{{"kind", b.kind},
                                      {"offset", double(b.offset)},
                                      {"compressed", double(b.compressedSize)},
                                      {"decompressed", double(b.decompressedSize)}});
    return {{"version", version},
            {"mapId", double(mapId)},
            {"rect", rectJson(mapRect)},
            {"minScale", double(minScale)},
            {"maxScale", double(maxScale)},
            {"indexOffset", double(indexOffset)},
            {"directoryOffset", double(directoryOffset)},
            {"unitBase", double(unitBase)},
            {"levels", levelArray},
            {"units", unitArray},
            {"blocks", blockArray}};
}

} // namespace mapwriter
