/*
 * Settles the screen size from two texts, the environment and then app.ini, and falls back to the
 * large screen when neither gives one. Both texts pass through the same parser, which accepts just
 * two portrait sizes, so callers get one of those two whatever was configured. The override is
 * stored in the environment and looked up again at each screenSize call, so nothing is cached
 * here.
 */
#include "platform/ScreenSize.h"

#include "platform/DevicePaths.h"
#include "platform/StoredVariantScreen.h"

#include <QSettings>
#include <QtDebug>

namespace platform {

namespace {

const QSize kSmallScreen(240, 320);
const QSize kLargeScreen(480, 640);

bool sizeFrom(const QString& text, const char* origin, QSize& size)
{
    if (text.isEmpty())
        return false;
    if (parseScreenSize(text, size))
        return true;
    qWarning() << "Unknown screen size" << text << "in" << origin;
    return false;
}

} // namespace

bool parseScreenSize(const QString& text, QSize& size)
{
    const QStringList sides = text.trimmed().toLower().split(QLatin1Char('x'));
    if (sides.size() != 2)
        return false;
    bool okWidth = false;
    bool okHeight = false;
    const int a = sides.at(0).trimmed().toInt(&okWidth);
    const int b = sides.at(1).trimmed().toInt(&okHeight);
    if (!okWidth || !okHeight)
        return false;
    // Either order is folded to portrait before the comparison: "640x480" gives a = 640 and b =
    // 480 and becomes 480 x 640. A failed parse leaves the caller's size untouched.
    const QSize portrait(qMin(a, b), qMax(a, b));
    if (portrait != kSmallScreen && portrait != kLargeScreen)
        return false;
    size = portrait;
    return true;
}

QSize screenSize()
{
    QSize size;
    if (sizeFrom(qEnvironmentVariable(kScreenEnvironment), kScreenEnvironment, size))
        return size;
    // Read before the document screens app.ini: the file is left for it to set aside and report.
    const QVariant value = screenedSettingValue(programFolder() + QStringLiteral("/app.ini"),
                                                QStringLiteral("Screen/size"));
    if (sizeFrom(value.toString(), "app.ini", size))
        return size;
    return kLargeScreen;
}

bool setScreenOverride(const QString& text)
{
    if (text.isEmpty())
        return qunsetenv(kScreenEnvironment);
    QSize size;
    if (!parseScreenSize(text, size))
        return false;
    // The parsed size is stored, not the given text, so "640X480" is passed on as "480x640".
    const QByteArray value =
        QByteArray::number(size.width()) + 'x' + QByteArray::number(size.height());
    return qputenv(kScreenEnvironment, value);
}

} // namespace platform
