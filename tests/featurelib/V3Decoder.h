#pragma once

#include <QByteArray>

#include <cstdint>
#include <string>
#include <vector>

namespace featurelibtest {

// A decoder of the binary version-3 library written from the format's tables alone, with its own
// bitwise CRC, to check files our writer produced. Every CRC, offset and length is checked; the
// first problem found is in error.
struct V3Attribute
{
    uint32_t kind = 0;
    std::string title;
    int32_t precision = 0;
    double minimum = 0, maximum = 0, defaultValue = 0;
    int32_t maxLength = 0;
    std::string defaultText;
    std::vector<std::string> items;
    std::vector<V3Attribute> members;
};

struct V3Feature
{
    std::string title;
    uint32_t kind = 0;
    uint32_t position = 0;
    uint32_t length = 0;
    std::vector<uint32_t> styleWords; // the kind's parameters as 32-bit words
    std::vector<V3Attribute> attributes;
};

struct V3File
{
    std::string error;
    std::string name;
    QByteArray uuid;
    uint32_t blockCount = 0;
    uint32_t blocks[2][3] = {};
    std::vector<V3Feature> features;
};

V3File decodeV3(const QByteArray& file);
uint16_t bitwiseCrc16(const QByteArray& data);

} // namespace featurelibtest
