#pragma once

#include "tools/mapwriter/Manifest.h"
#include "tools/mapwriter/MapDescription.h"

#include <QByteArray>
#include <QString>

#include <optional>

namespace mapwriter {

struct WrittenImage
{
    QByteArray image;
    Manifest manifest;
};

// Builds a version-1 or version-2 base-map image from the objects of the description. Every level
// cuts the map into square units of its cell size; an object goes to the unit of its bounds'
// centre. Nullopt with a reason when the description cannot be written (unknown version, names too
// long, kinds a version-2 unit cannot hold, blocks beyond the format's limits).
std::optional<WrittenImage> writeMapImage(const MapDescription& description, QString* error);

} // namespace mapwriter
