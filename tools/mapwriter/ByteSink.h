#pragma once

#include <QByteArray>

#include <cstdint>

namespace mapwriter {

// Appends little-endian fields to a byte array and patches them later by position.
class ByteSink
{
public:
    void u8(std::uint8_t v);
    void u16(std::uint16_t v);
    void i16(std::int16_t v) { u16(static_cast<std::uint16_t>(v)); }
    void u32(std::uint32_t v);
    void i32(std::int32_t v) { u32(static_cast<std::uint32_t>(v)); }
    void f32(float v);
    void f64(double v);
    void zeros(int count);
    void bytes(const QByteArray& data) { m_data.append(data); }
    // Zero bytes up to the next multiple of four.
    void pad4();

    void patchU32(qsizetype pos, std::uint32_t v);
    void patch(qsizetype pos, const QByteArray& bytes);

    qsizetype size() const { return m_data.size(); }
    const QByteArray& data() const { return m_data; }

private:
    QByteArray m_data;
};

} // namespace mapwriter
