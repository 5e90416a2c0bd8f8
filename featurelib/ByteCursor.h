#pragma once

#include <cstdint>
#include <string>
#include <vector>

// Little-endian fields of the binary library files, written and read one by one. The reader
// never reads past its end: a field that does not fit fails and leaves the cursor in place.
namespace bytes {

class Writer
{
public:
    explicit Writer(std::vector<uint8_t>& out) : m_out(out) {}

    void u32(uint32_t value);
    void i32(int32_t value) { u32(static_cast<uint32_t>(value)); }
    void f64(double value);
    void raw(const void* data, size_t length);
    // A 4-byte length and the bytes, no terminator.
    void string(const std::string& text);

private:
    std::vector<uint8_t>& m_out;
};

class Reader
{
public:
    Reader(const uint8_t* data, uint64_t size) : m_data(data), m_size(size) {}

    bool u32(uint32_t& value);
    bool i32(int32_t& value);
    bool f64(double& value);
    bool raw(void* out, uint64_t length);
    // A 4-byte length and the bytes; the text ends at its first zero byte.
    bool string(std::string& text);
    bool skip(uint64_t length);

    uint64_t remaining() const { return m_size - m_position; }
    uint64_t position() const { return m_position; }

private:
    const uint8_t* m_data;
    uint64_t m_size;
    uint64_t m_position = 0;
};

// Text of a fixed field: up to length bytes, ending at the first zero byte.
std::string fixedText(const uint8_t* field, size_t length);
void putU32(uint8_t* at, uint32_t value);
uint32_t getU32(const uint8_t* at);

} // namespace bytes
