// Library lists of cpFeatureLibMgr: every library as a list entry, and the libraries of a list.
#include "projectdb/featurelibdb/cpFeatureLibMgr.h"

#include "projectdb/ListRecords.h"

#include "featurelib/FeatureLib.h"

#include <QSqlDatabase>
#include <QSqlQuery>
#include <QVariant>

// A closed database and a failed query both give an empty list, just like a LIB table without
// rows.
QVector<FeatureLibList> cpFeatureLibMgr::GetAllFeatureLib()
{
    QVector<FeatureLibList> libs;
    if (!isDbOpen())
        return libs;
    QSqlQuery query = newQuery();
    if (!query.exec(QStringLiteral("SELECT NAME, ID FROM LIB ORDER BY ID")))
        return libs;
    while (query.next()) {
        FeatureLibList entry;
        entry.name = query.value(0).toString();
        entry.id = query.value(1).toInt();
        libs.append(entry);
    }
    return libs;
}

FeatureLibList cpFeatureLibMgr::GetDefaultFeatureLib()
{
    FeatureLibList entry;
    QString name;
    // The default is the library with ID 1; if its name lookup fails, the entry goes back as
    // constructed.
    if (GetLibNameByLibID(1, name)) {
        entry.name = name;
        entry.id = 1;
    }
    return entry;
}

QVector<FeatureLib*> cpFeatureLibMgr::GetLibLst(const QVector<FeatureLibList>& entries)
{
    QVector<FeatureLib*> libs;
    // Entries for which GetLib gives null are skipped, so positions can shift: if the second of
    // three fails, the third's library lands at index 1.
    for (const FeatureLibList& entry : entries)
        if (FeatureLib* lib = GetLib(entry.id))
            libs.append(lib);
    return libs;
}
