/*
 * Maps the handheld's backslash paths to native ones under a single root. The root is the override
 * when one is set, else it is worked out from the environment on each call, so a change shows in
 * the next path built. A rooted path is split into parts and followed down from that root, one
 * existing folder at a time.
 */
#include "platform/DevicePaths.h"

#include <QDir>
#include <QFileInfo>
#include <QMutex>
#include <QStandardPaths>

namespace platform {
namespace {

// Guards g_rootOverride, which deviceRoot reads and setDeviceRoot writes.
QMutex g_rootMutex;
QString g_rootOverride;

QString rootFromEnvironment()
{
    const QString explicitRoot = qEnvironmentVariable("SONDRIX_ROOT");
    if (!explicitRoot.isEmpty())
        return QDir::cleanPath(explicitRoot);
    QString dataHome = qEnvironmentVariable("XDG_DATA_HOME");
    if (dataHome.isEmpty())
        dataHome = QDir::homePath() + QStringLiteral("/.local/share");
    return QDir::cleanPath(dataHome + QStringLiteral("/sondrix"));
}

// Finds an existing entry of folder whose name equals name without regard to case.
QString matchExisting(const QString& folder, const QString& name)
{
    // An exact spelling wins over entries that differ only in case, and saves listing the folder.
    if (QFileInfo::exists(folder + QLatin1Char('/') + name))
        return name;
    const QStringList entries = QDir(folder).entryList(QDir::AllEntries | QDir::NoDotAndDotDot);
    for (const QString& entry : entries)
        if (entry.compare(name, Qt::CaseInsensitive) == 0)
            return entry;
    // Nothing matches, so the name stays as asked and a path not yet created can still be mapped.
    return name;
}

} // namespace

QString deviceRoot()
{
    {
        QMutexLocker lock(&g_rootMutex);
        if (!g_rootOverride.isEmpty())
            return g_rootOverride;
    }
    return rootFromEnvironment();
}

void setDeviceRoot(const QString& root)
{
    QMutexLocker lock(&g_rootMutex);
    g_rootOverride = root.isEmpty() ? QString() : QDir::cleanPath(root);
}

QStringList splitCePath(const QString& cePath)
{
    QString normalised = cePath;
    normalised.replace(QLatin1Char('/'), QLatin1Char('\\'));
    return normalised.split(QLatin1Char('\\'), Qt::SkipEmptyParts);
}

QString joinCePath(const QString& base, const QString& name)
{
    if (base.endsWith(QLatin1Char('\\')))
        return base + name;
    return base + QLatin1Char('\\') + name;
}

QString nativePath(const QString& cePath)
{
    QString path = deviceRoot();
    const QStringList parts = splitCePath(cePath);
    for (const QString& part : parts) {
        if (part == QLatin1String(".") || part == QLatin1String(".."))
            continue; // rooted paths never climb out of the device root
        // The lookup needs the path found so far: with "Data/Logs" on disk, "\data\LOGS" first
        // becomes <root>/Data, then <root>/Data/Logs.
        path += QLatin1Char('/') + matchExisting(path, part);
    }
    return path;
}

QString resolvePath(const QString& path)
{
    return path.startsWith(QLatin1Char('\\')) ? nativePath(path) : path;
}

QString programFolder()
{
    return nativePath(QStringLiteral("\\Program Files\\app"));
}

QString devicesFolder()
{
    return deviceRoot() + QStringLiteral("/devices");
}

QString userDataFolderName()
{
    return QStringLiteral("Tervalink");
}

} // namespace platform
