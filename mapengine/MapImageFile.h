#pragma once

#include <QFile>
#include <QString>

#include <cstdint>

// A map image opened read-only and mapped into memory. Every access names an offset and a
// length and gets bytes only when the whole range lies inside the file.
class CMapImageFile
{
public:
    CMapImageFile() = default;
    ~CMapImageFile() { Close(); }
    CMapImageFile(const CMapImageFile&) = delete;
    CMapImageFile& operator=(const CMapImageFile&) = delete;

    bool Open(const QString& path);
    void Close();
    bool IsOpen() const { return m_file.isOpen(); }
    std::uint64_t Size() const { return m_size; }
    QString Path() const { return m_file.fileName(); }

    // The length bytes at offset, or null when they run past the end of the file.
    const std::uint8_t* Bytes(std::uint64_t offset, std::uint64_t length) const;

private:
    QFile m_file;
    const std::uint8_t* m_data = nullptr;
    std::uint64_t m_size = 0;
};

// Little-endian fields of the image, read byte by byte.
inline std::uint16_t ReadU16(const std::uint8_t* p)
{
    return static_cast<std::uint16_t>(p[0] | (p[1] << 8));
}
inline std::uint32_t ReadU32(const std::uint8_t* p)
{
    return std::uint32_t(p[0]) | std::uint32_t(p[1]) << 8 | std::uint32_t(p[2]) << 16 |
           std::uint32_t(p[3]) << 24;
}
inline std::int32_t ReadI32(const std::uint8_t* p)
{
    return static_cast<std::int32_t>(ReadU32(p));
}
inline std::int16_t ReadI16(const std::uint8_t* p)
{
    return static_cast<std::int16_t>(ReadU16(p));
}
float ReadF32(const std::uint8_t* p);
double ReadF64(const std::uint8_t* p);
