#include "framework/widgets/TitleBarImages.h"

#include <QStringList>

namespace TitleBarImages {

namespace {

QPixmap pictureAt(const QStringList& paths, int index)
{
    if (index < 0 || index >= paths.size())
        return QPixmap();
    return QPixmap(paths.at(index));
}

} // namespace

QPixmap signal(int state)
{
    static const QStringList paths = {
        QStringLiteral(":/images/titlebar/signalClosed.png"),
        QStringLiteral(":/images/titlebar/signalNULL.png"),
        QStringLiteral(":/images/titlebar/signal2D.png"),
        QStringLiteral(":/images/titlebar/signal3D.png"),
    };
    return pictureAt(paths, state);
}

QPixmap searchFrame(int frame)
{
    static const QStringList paths = {
        QStringLiteral(":/images/titlebar/signalNULL1.png"),
        QStringLiteral(":/images/titlebar/signalNULL2.png"),
        QStringLiteral(":/images/titlebar/signalNULL3.png"),
    };
    return pictureAt(paths, frame);
}

QPixmap battery(int state)
{
    static const QStringList paths = {
        QStringLiteral(":/images/titlebar/battery0.png"),
        QStringLiteral(":/images/titlebar/battery1.png"),
        QStringLiteral(":/images/titlebar/battery2.png"),
        QStringLiteral(":/images/titlebar/battery3.png"),
        QStringLiteral(":/images/titlebar/usbpower.png"),
    };
    return pictureAt(paths, state);
}

QPixmap rawRecorder(int state)
{
    static const QStringList paths = {
        QStringLiteral(":/images/titlebar/vennork0u.png"),
        QStringLiteral(":/images/titlebar/vennork0d.png"),
        QStringLiteral(":/images/titlebar/vennork1u.png"),
        QStringLiteral(":/images/titlebar/vennork1d.png"),
        QStringLiteral(":/images/titlebar/vennork2.png"),
    };
    return pictureAt(paths, state);
}

} // namespace TitleBarImages
