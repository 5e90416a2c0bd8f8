#include "tests/support/TempDeviceRoot.h"

#include "platform/DevicePaths.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <gtest/gtest.h>

namespace sondrix::test {

TempDeviceRoot::TempDeviceRoot()
{
    EXPECT_TRUE(m_dir.isValid());
    platform::setDeviceRoot(m_dir.path());
}

TempDeviceRoot::~TempDeviceRoot()
{
    platform::setDeviceRoot(QString());
}

QString TempDeviceRoot::filePath(const QString& relative) const
{
    return m_dir.filePath(relative);
}

QString TempDeviceRoot::makeFolder(const QString& relative) const
{
    const QString folder = filePath(relative);
    EXPECT_TRUE(QDir().mkpath(folder)) << folder.toStdString();
    return folder;
}

QString TempDeviceRoot::writeFile(const QString& relative, const QByteArray& bytes) const
{
    const QString file = filePath(relative);
    QDir().mkpath(QFileInfo(file).absolutePath());
    QFile out(file);
    EXPECT_TRUE(out.open(QIODevice::WriteOnly | QIODevice::Truncate)) << file.toStdString();
    EXPECT_EQ(out.write(bytes), bytes.size());
    return file;
}

QByteArray readFile(const QString& path)
{
    QFile in(path);
    if (!in.open(QIODevice::ReadOnly))
        return QByteArray();
    return in.readAll();
}

QString testDataPath(const QString& relative)
{
    const QString base = QStringLiteral(SONDRIX_SOURCE_DIR_LITERAL "/tests/data");
    return relative.isEmpty() ? QDir::cleanPath(base) : QDir::cleanPath(base + '/' + relative);
}

} // namespace sondrix::test
