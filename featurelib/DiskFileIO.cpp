/*
 * Keeps its own offset from the attach point and puts the handle there before each transfer, so
 * moving the handle elsewhere does not shift this stream. Seek therefore only records the offset.
 */
#include "featurelib/DiskFileIO.h"

#include "featurelib/FileHandle.h"

CDiskFileIO::CDiskFileIO(void* handle)
{
    SetFile(handle);
}

void CDiskFileIO::SetFile(void* handle)
{
    m_handle = handle;
    m_position = 0;
    // Tell uses m_handle, so this comes after storing it. Attached at 128, a seek to 16 makes the
    // next transfer start at 144.
    m_base = Tell();
}

int CDiskFileIO::Seek(int32_t offset, CSeekType origin)
{
    if (origin != SeekBegin || !m_handle)
        return -1;
    m_position = static_cast<uint32_t>(offset);
    return 0;
}

int CDiskFileIO::placeHandle()
{
    if (!m_handle)
        return -1;
    const uint32_t target = m_base + m_position;
    return fb_seek(m_handle, static_cast<int32_t>(target), 0) == 0 ? 0 : -1;
}

int CDiskFileIO::Read(uint32_t size, void* buffer)
{
    if (placeHandle() != 0)
        return -1;
    const uint32_t moved = fb_read(m_handle, buffer, size);
    m_position += size;
    return moved > 0 ? 0 : -1;
}

int CDiskFileIO::Write(uint32_t size, const void* buffer)
{
    if (placeHandle() != 0)
        return -1;
    const uint32_t moved = fb_write(m_handle, buffer, size);
    m_position += size;
    return moved > 0 ? 0 : -1;
}

uint32_t CDiskFileIO::Tell()
{
    if (!m_handle)
        return 0;
    const long position = fb_tell(m_handle);
    return position < 0 ? 0 : static_cast<uint32_t>(position);
}
