#pragma once

#include <QByteArray>
#include <QString>

// Whether a still from the camera arrived whole: a JPEG cut short by a slow or unplugged camera
// still decodes (the decoder pads the missing part grey), so decoding alone cannot tell.
namespace camera_still {

// True when the bytes run from start of image through every marker segment and scan to an end of
// image marker.
bool endsWithEndOfImage(const QByteArray& bytes);

// True when the file is a JPEG that ends properly and decodes.
bool isWholeJpeg(const QString& path);

} // namespace camera_still
