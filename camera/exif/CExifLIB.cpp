/*
 * Zeroes a new GPS record and creates and deletes the CExif object that callers see as CExifLIB.
 */
#include "camera/exif/CExifLIB.h"

#include "camera/exif/CExif.h"

#include <new>

GPSDATAINFO::GPSDATAINFO() : latitude(0.0f), longitude(0.0f), altitude(0), time() {}

CExifLIB::~CExifLIB() = default;

CExifLIB* CreateExifLib()
{
    return new (std::nothrow) CExif();
}

void ReleaseExifLib(CExifLIB* lib)
{
    delete lib;
}
