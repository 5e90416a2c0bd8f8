// Feeds arbitrary text to both readers of the menu text forms, raw and converted.
#include "featurelib/AttribMenuProxy.h"
#include "featurelib/AttributeMenu.h"

#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string text(reinterpret_cast<const char*>(data), size);
    for (const bool raw : {true, false}) {
        AttributeMenu menu;
        AttribMenuProxy::StringToAttribMenu(&menu, text, raw);
        std::string out;
        AttribMenuProxy::AttribMenuToString(&menu, out, false);
    }
    AttributeMenu nested;
    AttribMenuProxy::ZandorMenuStringToAttrMenu(&nested, text, "root");
    return 0;
}
