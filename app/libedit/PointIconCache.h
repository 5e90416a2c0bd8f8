#pragma once

#include <QIcon>
#include <QMap>
#include <QSize>

// Point symbols as list icons, made once per icon number for the whole program: the feature list
// and the data list read and fill the same map. The bitmap is the icon manager's for the
// number's low 16 bits; a number whose bitmap cannot be made keeps an entry without an icon.
// GUI thread only.
class PointIconCache
{
public:
    static PointIconCache& instance();

    // The icon of the number, made at its first request: the bitmap at its own size, or scaled
    // to size when one is given (aspect ratio ignored).
    QIcon icon(int iconNumber, const QSize& size = QSize());
    bool contains(int iconNumber) const { return m_icons.contains(iconNumber); }
    // Stores an icon a page made itself; an entry already there stays.
    void insert(int iconNumber, const QIcon& icon);
    int count() const { return static_cast<int>(m_icons.size()); }
    // Forgets every icon (the icon files changed, and tests).
    void clear() { m_icons.clear(); }

private:
    PointIconCache() = default;
    static QIcon makeIcon(int iconNumber, const QSize& size);

    QMap<int, QIcon> m_icons;
};
