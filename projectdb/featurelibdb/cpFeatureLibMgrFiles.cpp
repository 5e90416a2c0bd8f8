// Library files and cpFeatureLibMgr: importing a ".kzw" or ".kzw2" file as a new library, and
// writing a stored library to a library file.
#include "projectdb/featurelibdb/cpFeatureLibMgr.h"

#include "projectdb/featurelibdb/LibUuidText.h"
#include "projectdb/featurelibdb/SqlSavepoint.h"

#include "featurelib/FeatureItem.h"
#include "featurelib/FeatureLib.h"
#include "featurelib/FeatureLibFiles.h"
#include "featurelib/FeatureLibXML.h"
#include "featurelib/QuillonFile.h"
#include "platform/Text.h"

#include <QFile>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QVariant>

namespace {

// Imports a library file as a new library and writes a stored one to a file. The import picks its
// reader by extension and loads the whole file into a FeatureLib before the database is changed;
// the name test and InsertLib, inside a savepoint, follow. The export reads the library's row and
// types, writes them and reports to the listener.
QString extensionOf(const QString& path)
{
    const qsizetype dot = path.lastIndexOf(QLatin1Char('.'));
    return dot < 0 ? QString() : path.mid(dot);
}

} // namespace

// Returns the library's ID, -1 for a closed database or a name already taken, -2 for an unreadable
// file or unknown extension, and 0 when storing fails.
int cpFeatureLibMgr::loadFeatureLibToDate(const std::string& path)
{
    if (!isDbOpen())
        return -1;
    const QString extension = extensionOf(QFile::decodeName(path.c_str()));
    FeatureLib lib;
    if (extension.compare(QLatin1String(".kzw"), Qt::CaseInsensitive) == 0) {
        if (CQuillonFile::LoadFeatureLibFromDiskFile(path, lib, true) != 0)
            return -2;
    } else if (extension.compare(libFileSuffix, Qt::CaseInsensitive) == 0) {
        std::string name;
        uint8_t uuid[featurelibdb::kUuidBytes] = {};
        if (!LoadFeatureFromXML(path.c_str(), name, uuid, lib.GetFeatureList()))
            return -2;
        lib.SetLibName(name);
        lib.SetLibUUId(uuid, featurelibdb::kUuidBytes);
    } else {
        return -2;
    }
    int existing = 0;
    if (IfLibNameExists(platform::fromGb(lib.GetLibName()), existing))
        return -1;
    featurelibdb::SqlSavepoint savepoint(*m_db);
    if (!savepoint.isActive())
        return 0;
    const int id = InsertLib(&lib);
    // InsertLib may return the ID of a library already stored with the same UUID, so the ID need
    // not be a new one.
    return id != 0 && savepoint.commit() ? id : 0;
}

int cpFeatureLibMgr::SaveLibToKzw2ByLibId(int libId, const std::string& path)
{
    if (!isDbOpen())
        return 0;
    QSqlQuery query = newQuery();
    query.prepare(QStringLiteral("SELECT NAME, UUID FROM LIB WHERE ID = ?"));
    query.addBindValue(libId);
    if (!query.exec() || !query.next())
        return 0;
    const std::string name = platform::toGbString(query.value(0).toString());
    uint8_t uuid[featurelibdb::kUuidBytes] = {};
    featurelibdb::uuidFromText(query.value(1).toString(), uuid);
    // Ends the read of the LIB row before the type queries start.
    query.finish();
    reportProgress(10);

    FeatureList list;
    const bool written = getFeatureListFromLibId(libId, list) &&
                         SaveFeatureToFile(path.c_str(), name, uuid, list, 3, nullptr, nullptr);
    finishExport();
    // Needed after a failed read as well, since the list then still owns the items read so far.
    ReleaseFeatureTypeList(list);
    return written ? 1 : 0;
}
