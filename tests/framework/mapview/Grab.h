#pragma once

#include <QDir>
#include <QImage>
#include <QString>

namespace sondrix::test {

// Keeps a grab for looking at when SONDRIX_GRAB_DIR names a folder; tests never need it.
inline void saveGrab(const QImage& image, const QString& name)
{
    const QString dir = qEnvironmentVariable("SONDRIX_GRAB_DIR");
    if (!dir.isEmpty())
        image.save(QDir(dir).filePath(name));
}

} // namespace sondrix::test
