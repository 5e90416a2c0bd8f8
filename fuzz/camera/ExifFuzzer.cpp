// JPEG files from outside: every read of the EXIF library, then the GPS writer on the same file
// in a temporary folder.

#include "camera/exif/CExifLIB.h"

#include <QFile>
#include <QTemporaryDir>

#include <cstddef>
#include <cstdint>
#include <vector>

namespace {
// The segment walk logs every damaged length; thousands of runs need no such lines.
void dropMessage(QtMsgType, const QMessageLogContext&, const QString&) {}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static const QtMessageHandler previous = qInstallMessageHandler(dropMessage);
    Q_UNUSED(previous);
    static QTemporaryDir dir;
    static const QString path = dir.filePath(QStringLiteral("photo.jpg"));
    {
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) ||
            file.write(reinterpret_cast<const char*>(data), qint64(size)) != qint64(size))
            return 0;
    }
    const std::wstring name = path.toStdWString();
    CExifLIB* exif = CreateExifLib();
    GPSDATAINFO info;
    exif->ReadGPSInfo(name, &info);
    exif->HasGPSInfo(name);
    int width = 0;
    int height = 0;
    exif->GetImageSize(name, &width, &height);
    tag_ThumbInfo thumb;
    if (exif->ReadThumbInfo(name, &thumb)) {
        std::vector<unsigned char> buffer(65536);
        exif->GetThumbnail(name, buffer.data(), buffer.size());
    }
    if (exif->WriteGPSInfo(name.c_str(), -151.2093f, -33.8688f))
        exif->ReadGPSInfo(name, &info);
    ReleaseExifLib(exif);
    return 0;
}
