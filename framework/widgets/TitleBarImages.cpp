/*
 * Turns an item state into a pixmap by using it as an index into that item's table of resource
 * paths.
 */
#include "framework/widgets/TitleBarImages.h"

#include "framework/core/ConstTables.h"

#include <QString>

namespace TitleBarImages {

namespace {

// N is deduced from the table, so the range check follows when a table grows or shrinks.
template <size_t N>
QPixmap pictureAt(const char* const (&paths)[N], int index)
{
    if (index < 0 || index >= static_cast<int>(N))
        return QPixmap();
    return QPixmap(QString::fromLatin1(paths[index]));
}

} // namespace

QPixmap signal(int state)
{
    return pictureAt(g_signalIcons, state);
}

QPixmap searchFrame(int frame)
{
    return pictureAt(g_signalSearchIcons, frame);
}

QPixmap battery(int state)
{
    return pictureAt(g_batteryIcons, state);
}

QPixmap rawRecorder(int state)
{
    return pictureAt(g_rawRecordIcons, state);
}

} // namespace TitleBarImages
