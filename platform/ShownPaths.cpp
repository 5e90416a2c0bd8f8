#include "platform/ShownPaths.h"

#include "platform/DevicePaths.h"
#include "platform/StorageCards.h"

#include <QDir>
#include <QFileInfo>
#include <QStringList>

#include <optional>

namespace platform {
namespace {

// The part of path below base ("" for base itself); nothing when path is not under base.
std::optional<QString> below(const QString& path, const QString& base)
{
    if (base.isEmpty())
        return std::nullopt;
    if (path == base)
        return QString();
    const QString prefix = base.endsWith(QLatin1Char('/')) ? base : base + QLatin1Char('/');
    if (!path.startsWith(prefix))
        return std::nullopt;
    return path.mid(prefix.size());
}

QString rooted(const QString& relative)
{
    return QLatin1Char('/') + relative;
}

// Where a card is a link to its mount point, a path that went through the link (a canonical
// one) lies under the mount point: it is shown under the card's name.
std::optional<QString> shownThroughLinks(const QString& path, const QString& root)
{
    const QString real = QFileInfo(path).canonicalFilePath();
    if (real.isEmpty())
        return std::nullopt;
    const QStringList cards = storageCardNames();
    for (const QString& card : cards) {
        const auto relative =
            below(real, QFileInfo(root + QLatin1Char('/') + card).canonicalFilePath());
        if (relative)
            return rooted(relative->isEmpty() ? card : card + QLatin1Char('/') + *relative);
    }
    const auto relative = below(real, QFileInfo(root).canonicalFilePath());
    return relative ? std::optional<QString>(rooted(*relative)) : std::nullopt;
}

} // namespace

QString shownPath(const QString& path)
{
    if (path.isEmpty())
        return QString();
    if (path.startsWith(QLatin1Char('\\')))
        return rooted(splitCePath(path).join(QLatin1Char('/')));
    const QString root = QDir::cleanPath(QFileInfo(deviceRoot()).absoluteFilePath());
    const QString clean = QDir::cleanPath(QFileInfo(path).absoluteFilePath());
    if (const auto relative = below(clean, root))
        return rooted(*relative);
    return shownThroughLinks(clean, root).value_or(clean);
}

} // namespace platform
