/*
 * Adapts a borrowed C file stream to the stream interface. Seeks and transfers refuse a null
 * stream, forward to the C library and reduce its result to 0 for success or -1 for failure.
 */
#include "featurelib/CFileIO.h"

#include <cstdio>

namespace {

FILE* stream(void* file)
{
    return static_cast<FILE*>(file);
}

} // namespace

CCFileIO::CCFileIO(void* file) : m_file(file) {}

void CCFileIO::SetFile(void* file)
{
    m_file = file;
}

int CCFileIO::Seek(int32_t offset, CSeekType origin)
{
    int whence = 0;
    switch (origin) {
    case SeekCurrent:
        whence = SEEK_CUR;
        break;
    case SeekEnd:
        whence = SEEK_END;
        break;
    case SeekBegin:
        whence = SEEK_SET;
        break;
    default:
        return -1;
    }
    if (!m_file)
        return -1;
    return std::fseek(stream(m_file), offset, whence) == 0 ? 0 : -1;
}

int CCFileIO::Read(uint32_t size, void* buffer)
{
    if (!m_file || !buffer)
        return -1;
    // With 6 bytes left, a read of 10 completes no record and fails, although the buffer and the
    // file position may have changed.
    return std::fread(buffer, size, 1, stream(m_file)) == 1 ? 0 : -1;
}

int CCFileIO::Write(uint32_t size, const void* buffer)
{
    if (!m_file || !buffer)
        return -1;
    return std::fwrite(buffer, size, 1, stream(m_file)) == 1 ? 0 : -1;
}

uint32_t CCFileIO::Tell()
{
    if (!m_file)
        return 0;
    const long position = std::ftell(stream(m_file));
    return position < 0 ? 0 : static_cast<uint32_t>(position);
}
