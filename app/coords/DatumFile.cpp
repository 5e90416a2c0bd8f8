/*
 * Writes control points, the datum shift and the residuals to an XML file in two stages.
 * renderDocument has CAvrenta export into memory, and write opens the target only once that
 * document is complete, then stores it through platform::SaveFile.
 */
#include "app/coords/DatumFile.h"

#include "framework/core/CAvrenta.h"
#include "platform/SaveFile.h"

#include <QtDebug>

#include <algorithm>
#include <cstdio>
#include <cstdlib>

namespace DatumFile {

namespace {

// The exporter writes to a C stream; a memory stream keeps the file untouched until the
// document is whole.
bool renderDocument(const std::vector<ST_CTRLPT>& points, const ST_BURSA_PARA& params,
                    const std::vector<ST_PT>& residuals, QByteArray& document)
{
    char* buffer = nullptr;
    size_t size = 0;
    FILE* stream = open_memstream(&buffer, &size);
    if (stream == nullptr)
        return false;
    // One count serves both arrays, so the shorter one sets it: 5 points with 4 residuals export
    // 4.
    const int count = static_cast<int>(std::min(points.size(), residuals.size()));
    const bool written =
        CAvrenta().ExportToFileXML(stream, points.data(), count, &params, residuals.data());
    // Must come before buffer and size are used, since a memory stream brings them up to date only
    // on flush or close.
    const bool closed = std::fclose(stream) == 0;
    if (written && closed)
        document = QByteArray(buffer, static_cast<qsizetype>(size));
    // open_memstream leaves the buffer to its caller, on failure too; the QByteArray holds its own
    // copy.
    std::free(buffer);
    return written && closed;
}

} // namespace

QString pathFor(const QString& folder, const QString& baseName)
{
    const QString file = baseName + QStringLiteral(".xml");
    // The root already ends in a slash: "/" and "a" give "/a.xml", not "//a.xml".
    return folder == QStringLiteral("/") ? folder + file : folder + QLatin1Char('/') + file;
}

bool write(const QString& path, const std::vector<ST_CTRLPT>& points, const ST_BURSA_PARA& params,
           const std::vector<ST_PT>& residuals)
{
    QByteArray document;
    if (!renderDocument(points, params, residuals, document))
        return false;
    platform::SaveFile file(path);
    if (!file.open(QIODevice::WriteOnly)) {
        qWarning() << "DatumFile: cannot create" << path << file.errorString();
        return false;
    }
    if (file.write(document) != document.size()) {
        qWarning() << "DatumFile: write failed" << path << file.errorString();
        file.cancelWriting();
        return false;
    }
    if (!file.commit()) {
        qWarning() << "DatumFile: cannot finish" << path << file.errorString();
        return false;
    }
    return true;
}

} // namespace DatumFile
