#pragma once

#include "kelvane_export.h"

// The system's language as the handheld's language id: 2052 for Chinese (PRC, QLocale::system()
// zh_CN), 1033 for every other locale.
namespace SystemLanguage {

constexpr int kChinesePrc = 2052;
constexpr int kEnglishUs = 1033;

KELVANE_EXPORT int defaultLangId();

} // namespace SystemLanguage
