#pragma once

#include "quillon_export.h"

#include <cstdint>

// A positioned byte stream: the only way the binary library reader and writer reach their file.
// Every operation but Tell returns 0 on success and -1 on failure.
class QUILLON_EXPORT CFileBaseIO
{
public:
    enum CSeekType : int
    {
        SeekCurrent = 1,
        SeekEnd = 2,
        SeekBegin = 3
    };

    virtual ~CFileBaseIO();

    virtual int Seek(int32_t offset, CSeekType origin) = 0;
    virtual int Read(uint32_t size, void* buffer) = 0;
    virtual int Write(uint32_t size, const void* buffer) = 0;
    virtual uint32_t Tell() = 0;

protected:
    CFileBaseIO() = default;
    CFileBaseIO(const CFileBaseIO&) = default;
    CFileBaseIO& operator=(const CFileBaseIO&) = default;
};
