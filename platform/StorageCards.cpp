/*
 * Reads the card list anew at each call and uses it to decide whether a path stays within the
 * device, trying the root before the cards.
 */
#include "platform/StorageCards.h"

#include "platform/DevicePaths.h"
#include "platform/FileNames.h"

#include <QFile>

#include <algorithm>

namespace platform {
namespace {

constexpr qint64 kMaxListBytes = 64 * 1024;

} // namespace

QStringList storageCardNames()
{
    QFile list(devicesFolder() + QStringLiteral("/cards"));
    if (!list.exists())
        return {QStringLiteral("Storage Card")};
    // A list that exists but cannot be opened means no cards, not the default one.
    if (!list.open(QIODevice::ReadOnly))
        return {};
    QStringList names;
    const QList<QByteArray> lines = list.read(kMaxListBytes).split('\n');
    for (const QByteArray& line : lines) {
        const QString name = QString::fromUtf8(line).trimmed();
        if (isSafeFileName(name))
            names.append(name);
    }
    return names;
}

bool isLinkOrOutsideDevice(const QString& path)
{
    if (!isLinkOrOutside(path, deviceRoot()))
        return false;
    const QStringList cards = storageCardNames();
    // One card holding the path is enough; without cards this is true.
    return std::all_of(cards.cbegin(), cards.cend(), [&](const QString& card) {
        return isLinkOrOutside(path, joinSafe(deviceRoot(), card));
    });
}

} // namespace platform
