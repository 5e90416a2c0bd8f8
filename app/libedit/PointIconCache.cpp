/*
 * Looks an icon up by its number and on a miss builds it from the icon manager's bitmap.
 */
#include "app/libedit/PointIconCache.h"

#include "framework/widgets/CImgMan.h"

#include <QImage>
#include <QPixmap>

#include <memory>

PointIconCache& PointIconCache::instance()
{
    static PointIconCache cache;
    return cache;
}

// The key is the number alone, so size counts only at the first request. An empty icon is stored
// too, so a failed bitmap is not tried again until clear().
QIcon PointIconCache::icon(int iconNumber, const QSize& size)
{
    const auto found = m_icons.constFind(iconNumber);
    if (found != m_icons.constEnd())
        return found.value();
    const QIcon made = makeIcon(iconNumber, size);
    m_icons.insert(iconNumber, made);
    return made;
}

void PointIconCache::insert(int iconNumber, const QIcon& icon)
{
    if (!m_icons.contains(iconNumber))
        m_icons.insert(iconNumber, icon);
}

QIcon PointIconCache::makeIcon(int iconNumber, const QSize& size)
{
    // Numbers 5 and 0x10005 both ask for bitmap 5 but keep separate entries.
    const auto id = static_cast<uint16_t>(static_cast<uint32_t>(iconNumber) & 0xFFFFu);
    const std::unique_ptr<QImage> image(MAP_BITMAP2QImage(g_ImgMan.GetGUIBitmap(id)));
    if (!image || image->isNull())
        return QIcon();
    QPixmap pixmap = QPixmap::fromImage(*image);
    if (size.isValid())
        pixmap = pixmap.scaled(size, Qt::IgnoreAspectRatio, Qt::FastTransformation);
    return QIcon(pixmap);
}
