#pragma once

#include "featurelib/FileBaseIO.h"

// A stream over a C file stream that someone else opened and closes.
class QUILLON_EXPORT CCFileIO : public CFileBaseIO
{
public:
    explicit CCFileIO(void* file = nullptr);

    void SetFile(void* file);

    int Seek(int32_t offset, CSeekType origin) override;
    // Transfers the whole size as one record; a size of 0 transfers no record and fails.
    int Read(uint32_t size, void* buffer) override;
    int Write(uint32_t size, const void* buffer) override;
    // An error position reads as 0.
    uint32_t Tell() override;

private:
    void* m_file = nullptr;
};
