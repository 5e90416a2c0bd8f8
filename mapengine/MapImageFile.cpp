/*
 * Gives bounds-checked access to a file mapped into memory and assembles floating-point fields
 * from its bytes.
 */
#include "mapengine/MapImageFile.h"

#include <cstring>

bool CMapImageFile::Open(const QString& path)
{
    Close();
    m_file.setFileName(path);
    if (!m_file.open(QIODevice::ReadOnly))
        return false;
    m_size = static_cast<std::uint64_t>(m_file.size());
    // An empty file is not mapped but still opens; Bytes then returns null for every request.
    if (m_size > 0) {
        m_data = m_file.map(0, m_file.size());
        if (!m_data) {
            m_file.close();
            m_size = 0;
            return false;
        }
    }
    return true;
}

void CMapImageFile::Close()
{
    if (m_data)
        m_file.unmap(const_cast<std::uint8_t*>(m_data));
    m_data = nullptr;
    m_size = 0;
    m_file.close();
}

const std::uint8_t* CMapImageFile::Bytes(std::uint64_t offset, std::uint64_t length) const
{
    // Subtracting after the first comparison avoids offset + length, which could wrap around and
    // pass the test.
    if (!m_data || offset > m_size || length > m_size - offset)
        return nullptr;
    return m_data + offset;
}

float ReadF32(const std::uint8_t* p)
{
    const std::uint32_t bits = ReadU32(p);
    float v = 0;
    // Copying the bits reinterprets them without breaking the aliasing rules.
    std::memcpy(&v, &bits, sizeof v);
    return v;
}

double ReadF64(const std::uint8_t* p)
{
    const std::uint64_t bits = std::uint64_t(ReadU32(p)) | std::uint64_t(ReadU32(p + 4)) << 32;
    double v = 0;
    std::memcpy(&v, &bits, sizeof v);
    return v;
}
