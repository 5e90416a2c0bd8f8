#pragma once

#include "featurelib/FileBaseIO.h"

// A stream over a handle of the fb_* functions, with positions relative to where the handle
// stood when it was attached. Only SeekBegin is supported.
class QUILLON_EXPORT CDiskFileIO : public CFileBaseIO
{
public:
    explicit CDiskFileIO(void* handle = nullptr);

    void SetFile(void* handle);

    int Seek(int32_t offset, CSeekType origin) override;
    // Succeeds when at least one byte moved; the position always advances by the full size.
    int Read(uint32_t size, void* buffer) override;
    int Write(uint32_t size, const void* buffer) override;
    // The handle's own position from the start of the file; an error reads as 0.
    uint32_t Tell() override;

private:
    int placeHandle();

    void* m_handle = nullptr;
    uint32_t m_base = 0;
    uint32_t m_position = 0;
};
