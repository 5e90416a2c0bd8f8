// sondrix-mapwriter <input.json> <image> [manifest.json]: builds a base-map image from a
// GeoJSON-like description and writes, optionally, a manifest of what went where.

#include "platform/FileCommit.h"
#include "tools/mapwriter/MapDescription.h"
#include "tools/mapwriter/MapImageWriter.h"

#include <QCoreApplication>
#include <QFile>
#include <QJsonDocument>
#include <QSaveFile>
#include <QTextStream>

namespace {

// The three steps run left to right and stop at the first failure. QSaveFile writes to a temporary
// file, so when opening or writing fails, a file already at path keeps its old content.
bool save(const QString& path, const QByteArray& bytes)
{
    QSaveFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size() &&
           platform::commitSaveFile(file);
}

int run(const QStringList& args)
{
    QTextStream err(stderr);
    // args[0] is the program's own name, so three or four entries mean two or three arguments.
    if (args.size() < 3 || args.size() > 4) {
        err << "usage: sondrix-mapwriter <input.json> <image> [manifest.json]\n";
        return 2;
    }
    QFile input(args[1]);
    if (!input.open(QIODevice::ReadOnly)) {
        err << "cannot read " << args[1] << "\n";
        return 1;
    }
    QJsonParseError parseError;
    const QJsonDocument doc = QJsonDocument::fromJson(input.readAll(), &parseError);
    if (!doc.isObject()) {
        err << args[1] << ": " << parseError.errorString() << "\n";
        return 1;
    }
    QString why;
    const auto description = mapwriter::parseMapDescription(doc.object(), &why);
    // When parsing fails the writer is not called, so why still holds the parser's reason for the
    // message below.
    const auto written = description ? mapwriter::writeMapImage(*description, &why) : std::nullopt;
    if (!written) {
        err << args[1] << ": " << why << "\n";
        return 1;
    }
    // The image is committed before the manifest is tried, so a failure here can come after the
    // image has already been replaced.
    if (!save(args[2], written->image) ||
        (args.size() == 4 && !save(args[3], QJsonDocument(written->manifest.toJson()).toJson()))) {
        err << "cannot write the output\n";
        return 1;
    }
    return 0;
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    return run(app.arguments());
}
