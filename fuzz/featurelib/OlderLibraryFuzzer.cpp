// Feeds arbitrary bytes, after a 32-byte magic field, to the reader of the older library and
// data files.
#include "featurelib/FeatureLibFiles.h"

#include <cstdio>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size == 0)
        return 0;
    std::vector<uint8_t> bytes(data, data + size);
    FILE* stream = fmemopen(bytes.data(), bytes.size(), "rb");
    if (!stream)
        return 0;
    std::fseek(stream, size >= 32 ? 32 : 0, SEEK_SET);
    FeatureItemList list;
    std::string name;
    uint8_t uuid[16];
    LoadFeatureFromFile(stream, name, uuid, list, nullptr, nullptr);
    DeleteFeatureList(list);
    std::fclose(stream);
    return 0;
}
