/*
 * Serves seeks, reads and writes straight from a memory block through one shared position, which a
 * refused call leaves where it was.
 */
#include "featurelib/MemIO.h"

#include <cstdlib>
#include <cstring>

CMemIO::CMemIO(void* block, uint32_t size)
{
    SetMem(block, size);
}

void CMemIO::SetMem(void* block, uint32_t size)
{
    m_block = static_cast<unsigned char*>(block);
    m_size = size;
    m_position = 0;
}

int CMemIO::Seek(int32_t offset, CSeekType origin)
{
    int64_t target = 0;
    switch (origin) {
    case SeekBegin:
        // With a 10-byte block this accepts 0 to 9 and refuses 10, while SeekEnd accepts -9 to 0
        // and so cannot reach position 0.
        if (offset < 0 || static_cast<uint32_t>(offset) >= m_size)
            return -1;
        target = offset;
        break;
    case SeekEnd:
        if (offset > 0 || std::llabs(static_cast<int64_t>(offset)) >= m_size)
            return -1;
        target = static_cast<int64_t>(m_size) + offset;
        break;
    case SeekCurrent:
        // The sum is taken as unsigned, so a step before the start wraps and is refused.
        if (static_cast<uint32_t>(static_cast<int64_t>(m_position) + offset) >= m_size)
            return -1;
        target = static_cast<int64_t>(m_position) + offset;
        break;
    default:
        return -1;
    }
    m_position = static_cast<uint32_t>(target);
    return 0;
}

bool CMemIO::fits(uint32_t size) const
{
    // Added in 64 bits, because a position near 4 GB plus size could wrap in 32 bits and pass as a
    // small sum.
    return static_cast<uint64_t>(m_position) + size <= m_size;
}

int CMemIO::Read(uint32_t size, void* buffer)
{
    // A transfer is done whole or refused; zero bytes may come with a null buffer.
    if (!fits(size) || (size > 0 && !buffer))
        return -1;
    if (size > 0)
        std::memcpy(buffer, m_block + m_position, size);
    m_position += size;
    return 0;
}

int CMemIO::Write(uint32_t size, const void* buffer)
{
    if (!fits(size) || (size > 0 && !buffer))
        return -1;
    if (size > 0)
        std::memcpy(m_block + m_position, buffer, size);
    m_position += size;
    return 0;
}

uint32_t CMemIO::Tell()
{
    return m_position;
}
