// Feeds arbitrary text to the XML library reader.
#include "featurelib/FeatureLibXML.h"

#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string text(reinterpret_cast<const char*>(data), size);
    FeatureItemList list;
    std::string name;
    uint8_t uuid[16];
    CFeatureLibXML::LoadFeatureFromXMLText(text, name, uuid, list);
    DeleteFeatureList(list);
    return 0;
}
