#pragma once

#include "featurelib/FileBaseIO.h"

// A stream over a memory block someone else owns. Positions stay inside the block; the end of
// the block is reachable only by SeekEnd with offset 0.
class QUILLON_EXPORT CMemIO : public CFileBaseIO
{
public:
    CMemIO(void* block = nullptr, uint32_t size = 0);

    void SetMem(void* block, uint32_t size);

    int Seek(int32_t offset, CSeekType origin) override;
    int Read(uint32_t size, void* buffer) override;
    int Write(uint32_t size, const void* buffer) override;
    uint32_t Tell() override;

private:
    bool fits(uint32_t size) const;

    unsigned char* m_block = nullptr;
    uint32_t m_size = 0;
    uint32_t m_position = 0;
};
