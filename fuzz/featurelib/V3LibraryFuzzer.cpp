// Feeds arbitrary bytes to the version-3 library reader, through a memory stream and through a
// C file stream, with and without attributes.
#include "featurelib/FeatureLibFiles.h"
#include "featurelib/MemIO.h"
#include "featurelib/QuillonFile.h"

#include <cstdio>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    std::vector<uint8_t> bytes(data, data + size);
    CMemIO io(bytes.data(), static_cast<uint32_t>(bytes.size()));
    CQuillonFile file;
    if (file.ReadFromFile(&io, 0) == CQuillonFile::Ok) {
        for (uint32_t i = 0; i < file.GetFeatureCount() && i < 64; ++i) {
            FeatureItem item;
            file.ReadFeature(i, item, i % 2 == 0);
            file.GetFeatureName(i);
        }
        FeatureLib lib;
        file.LoadToFeatureLib(lib, true);
    }
    if (size == 0)
        return 0;
    if (FILE* stream = fmemopen(bytes.data(), bytes.size(), "rb")) {
        FeatureItemList list;
        std::string name;
        uint8_t uuid[16];
        if (IsFeatureLibV3(stream))
            LoadFeatureFromFileV3(stream, name, uuid, list);
        DeleteFeatureList(list);
        std::fclose(stream);
    }
    return 0;
}
