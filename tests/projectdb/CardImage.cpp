#include "tests/projectdb/CardImage.h"

#include "tests/projectdb/ProgramRuns.h"

#include <QFile>
#include <QHash>
#include <QRandomGenerator>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <array>

namespace sondrix::test {

namespace {

// mkfs and the tools that set a volume's identity are in /usr/sbin, which a user's PATH may lack.
QString systemTool(const QString& name)
{
    const QString found = QStandardPaths::findExecutable(name);
    return found.isEmpty() ? QStandardPaths::findExecutable(
                                 name, {QStringLiteral("/usr/sbin"), QStringLiteral("/sbin")})
                           : found;
}

QString mkfsName(const QString& type)
{
    return QStringLiteral("mkfs.") + type;
}

QStringList mkfsOptions(const QString& type)
{
    if (type == QLatin1String("fat"))
        return {QStringLiteral("-F"), QStringLiteral("32")};
    // Quiet, and forced over the file that is no block device.
    return {QStringLiteral("-q"),
            type == QLatin1String("xfs") ? QStringLiteral("-f") : QStringLiteral("-F")};
}

// The formatted images of this process, by type and size, removed with it.
struct Formatted
{
    QTemporaryDir folder;
    QHash<QString, QString> images;
};

Formatted& formatted()
{
    static Formatted made;
    return made;
}

// The image formatted once for type and size; empty with why when it cannot be.
QString formattedImage(const QString& type, const QString& size, QString* why)
{
    const QString key = type + QLatin1Char('-') + size;
    Formatted& made = formatted();
    if (const auto found = made.images.constFind(key); found != made.images.cend())
        return *found;
    const QString mkfs = systemTool(mkfsName(type));
    if (mkfs.isEmpty()) {
        *why = mkfsName(type) + QStringLiteral(" is installed by scripts/install-deps");
        return QString();
    }
    if (!made.folder.isValid()) {
        *why = QStringLiteral("no temporary folder for the card images");
        return QString();
    }
    const QString image = made.folder.filePath(key + QStringLiteral(".img"));
    if (runProgram(QStringLiteral("truncate"), {QStringLiteral("-s"), size, image}).exitCode != 0 ||
        runProgram(mkfs, mkfsOptions(type) + QStringList{image}).exitCode != 0) {
        *why = mkfsName(type) + QStringLiteral(" could not make the image");
        return QString();
    }
    made.images.insert(key, image);
    return image;
}

// A FAT32 volume's serial number, in its boot sector and in the boot sector's backup, as
// mkfs.fat -i sets it.
bool setFatSerial(const QString& path)
{
    QFile image(path);
    if (!image.open(QIODevice::ReadWrite))
        return false;
    const QByteArray boot = image.read(512);
    if (boot.size() < 512)
        return false;
    const auto byte = [&boot](int at) {
        return static_cast<unsigned>(static_cast<uchar>(boot[at]));
    };
    const qint64 sectorBytes = byte(0x0B) | byte(0x0C) << 8;
    const qint64 backupSector = byte(0x32) | byte(0x33) << 8;
    constexpr qint64 kSerialAt = 0x43;
    quint32 serial = QRandomGenerator::global()->generate();
    std::array<char, 4> bytes{};
    for (char& b : bytes) {
        b = static_cast<char>(serial & 0xFF);
        serial >>= 8;
    }
    for (const qint64 sector : {qint64(0), backupSector}) {
        if (!image.seek(sector * sectorBytes + kSerialAt) ||
            image.write(bytes.data(), bytes.size()) != static_cast<qint64>(bytes.size()))
            return false;
    }
    return true;
}

// A new UUID, as a format gives each volume one.
bool setIdentity(const QString& type, const QString& image)
{
    if (type == QLatin1String("fat"))
        return setFatSerial(image);
    const QString tool = type == QLatin1String("xfs") ? systemTool(QStringLiteral("xfs_admin"))
                                                      : systemTool(QStringLiteral("tune2fs"));
    const QStringList arguments =
        type == QLatin1String("xfs")
            ? QStringList{QStringLiteral("-U"), QStringLiteral("generate"), image}
            : QStringList{QStringLiteral("-U"), QStringLiteral("random"), image};
    return !tool.isEmpty() && runProgram(tool, arguments).exitCode == 0;
}

} // namespace

QString makeCardImage(const QString& path, const QString& type, const QString& size)
{
    QString why;
    const QString image = formattedImage(type, size, &why);
    if (image.isEmpty())
        return why;
    if (runProgram(QStringLiteral("cp"), {QStringLiteral("--sparse=always"),
                                          QStringLiteral("--reflink=auto"), image, path})
            .exitCode != 0)
        return QStringLiteral("the card image could not be copied to ") + path;
    if (!setIdentity(type, path))
        return QStringLiteral("the copy of the %1 card image was given no identity of its own")
            .arg(type);
    return QString();
}

} // namespace sondrix::test
