/*
 * Picks the language id from the system locale; language and territory must both match, so zh_TW
 * gives 1033.
 */
#include "framework/core/SystemLanguage.h"

#include <QLocale>

namespace SystemLanguage {

int defaultLangId()
{
    const QLocale locale = QLocale::system();
    const bool chinesePrc =
        locale.language() == QLocale::Chinese && locale.territory() == QLocale::China;
    return chinesePrc ? kChinesePrc : kEnglishUs;
}

} // namespace SystemLanguage
