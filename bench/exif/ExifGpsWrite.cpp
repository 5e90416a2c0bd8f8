// exif_gps_write PHOTO: writes latitude 39.9042 N and longitude 116.4074 E into a JPEG photo in
// place, as the camera page does after a shot; the whole-process side of bench_exif_process.

#include "camera/exif/CExifLIB.h"

#include <QString>

#include <cstdio>
#include <memory>

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: exif_gps_write PHOTO\n");
        return 2;
    }
    const std::wstring path = QString::fromLocal8Bit(argv[1]).toStdWString();
    const std::unique_ptr<CExifLIB, void (*)(CExifLIB*)> exif(CreateExifLib(), ReleaseExifLib);
    return exif && exif->WriteGPSInfo(path.c_str(), 116.4074f, 39.9042f) ? 0 : 1;
}
