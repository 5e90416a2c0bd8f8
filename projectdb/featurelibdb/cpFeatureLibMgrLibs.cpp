// Whole libraries of cpFeatureLibMgr: reading them as FeatureLib objects, storing them, bringing a
// stored library in line with a changed one, and importing library files.
#include "projectdb/featurelibdb/cpFeatureLibMgr.h"

#include "projectdb/featurelibdb/FeatureStyleText.h"
#include "projectdb/featurelibdb/LibUuidText.h"
#include "projectdb/featurelibdb/SqlSavepoint.h"

#include "featurelib/AttributeGroup.h"
#include "featurelib/AttributeItem.h"
#include "featurelib/FeatureItem.h"
#include "featurelib/FeatureLib.h"
#include "featurelib/Kinds.h"
#include "platform/Text.h"

#include <QSqlDatabase>
#include <QSqlQuery>
#include <QVariant>

#include <algorithm>
#include <cstring>
#include <memory>

namespace {

// Reads, stores and updates whole libraries together with their types and attributes. A library is
// recognised as already stored by its UUID, while types and attributes are paired by exact title.
// UpdateLib reads the stored library through GetLib and compares it with the changed one;
// modifyFeature does the same one level down for the attributes. Several steps leave the
// transaction to the caller.
template <typename Item>
Item* findByTitle(const std::vector<Item*>& list, const std::string& title)
{
    const auto found = std::find_if(list.begin(), list.end(), [&](const Item* item) {
        return item && item->GetTitle() == title;
    });
    return found == list.end() ? nullptr : *found;
}

} // namespace

// Expects a prepared query, not yet executed, that selects ID, NAME and UUID in this order.
// Returns null when there is no row or a read fails; otherwise the caller owns the library.
FeatureLib* cpFeatureLibMgr::readLib(QSqlQuery& query)
{
    if (!query.exec() || !query.next())
        return nullptr;
    auto lib = std::make_unique<FeatureLib>();
    lib->SetId(query.value(0).toInt());
    lib->SetLibName(platform::toGbString(query.value(1).toString()));
    featurelibdb::uuidFromText(query.value(2).toString(), lib->GetLibUUId());
    // Closes the outer read before the types and their attributes are queried.
    query.finish();
    if (!getFeatureListFromLibId(lib->GetId(), lib->GetFeatureList()))
        return nullptr;
    return lib.release();
}

FeatureLib* cpFeatureLibMgr::GetLib(const QString& name)
{
    if (!isDbOpen())
        return nullptr;
    QSqlQuery query = newQuery();
    query.prepare(
        QStringLiteral("SELECT ID, NAME, UUID FROM LIB WHERE NAME = ? ORDER BY ID LIMIT 1"));
    query.addBindValue(name);
    return readLib(query);
}

FeatureLib* cpFeatureLibMgr::GetLib(int id)
{
    if (!isDbOpen())
        return nullptr;
    QSqlQuery query = newQuery();
    query.prepare(QStringLiteral("SELECT ID, NAME, UUID FROM LIB WHERE ID = ?"));
    query.addBindValue(id);
    return readLib(query);
}

// Returns 0 both for an unknown UUID and for a failed query. The caller has to make sure the
// database is open.
int cpFeatureLibMgr::storedLibIdByUuid(const QString& uuid)
{
    QSqlQuery query = newQuery();
    query.prepare(QStringLiteral("SELECT ID FROM LIB WHERE UUID = ? ORDER BY ID LIMIT 1"));
    query.addBindValue(uuid);
    return query.exec() && query.next() ? query.value(0).toInt() : 0;
}

int cpFeatureLibMgr::InsertLib(FeatureLib* lib)
{
    if (!lib || !isDbOpen())
        return 0;
    const QString uuid = featurelibdb::uuidToText(lib->GetLibUUId());
    // A library with this UUID counts as stored: its ID is returned, and neither its name nor its
    // types are compared or changed.
    if (const int stored = storedLibIdByUuid(uuid))
        return stored;
    // No transaction of its own: the import and the copy into a project hold theirs.
    QSqlQuery query = newQuery();
    query.prepare(QStringLiteral("INSERT INTO LIB (NAME, UUID) VALUES (?, ?)"));
    query.addBindValue(platform::fromGb(lib->GetLibName()));
    query.addBindValue(uuid);
    if (!execChange(query))
        return 0;
    const int libId = query.lastInsertId().toInt();
    // A type that fails is passed over: one whose row is refused (a name taken under another
    // case, an unknown kind) stores nothing, one whose templates fail keeps what was stored.
    for (FeatureItem* item : lib->GetFeatureList())
        InsertFeature_TYPE(item, libId);
    return libId;
}

bool cpFeatureLibMgr::InsertLib(QVector<FeatureLib*>& libs)
{
    if (libs.isEmpty() || !isDbOpen())
        return false;
    featurelibdb::SqlSavepoint savepoint(*m_db);
    if (!savepoint.isActive())
        return false;
    // The single results are not looked at, so true means that the savepoint was committed, not
    // that each library was stored.
    for (FeatureLib* lib : libs)
        InsertLib(lib);
    return savepoint.commit();
}

// Brings the row and its attributes in line with newItem. With attributes A and B stored and B and
// C in newItem, B is modified, C inserted and A deleted. The stored item serves for comparison and
// is not itself the database row.
bool cpFeatureLibMgr::modifyFeature(FeatureItem& newItem, FeatureItem& stored, int /*libId*/,
                                    int featureId)
{
    if (!isDbOpen())
        return false;
    QString style;
    featurelibdb::featureStyleText(newItem, style);
    QSqlQuery query = newQuery();
    query.prepare(
        QStringLiteral("UPDATE Feature_TYPE SET Name = ?, Type = ?, Styles = ? WHERE ID = ?"));
    query.addBindValue(platform::fromGb(newItem.GetTitle()));
    query.addBindValue(static_cast<int>(newItem.GetFeatureType()));
    query.addBindValue(style);
    query.addBindValue(featureId);
    if (!execChange(query))
        return false;
    // Collects the attributes without a stored counterpart so that they are inserted in one call;
    // the pointers still belong to newItem.
    AttributeList added;
    for (AttributeItem* item : newItem.GetAttributeList()) {
        if (!item)
            continue;
        AttributeItem* match = findByTitle(stored.GetAttributeList(), item->GetTitle());
        if (!match)
            added.push_back(item);
        else if (!modifyProperty(*item, *match, featureId, match->GetAid(), 0))
            return false;
    }
    if (!insertTemplates(added, featureId))
        return false;
    for (AttributeItem* old : stored.GetAttributeList())
        if (old && !findByTitle(newItem.GetAttributeList(), old->GetTitle()) &&
            !deleteProperty(old->GetAid()))
            return false;
    return true;
}

bool cpFeatureLibMgr::UpdateLib(int libId, FeatureLib* lib)
{
    if (!lib || !isDbOpen())
        return false;
    // A snapshot taken before any change. Both loops below compare with it, so a type inserted by
    // the first loop is not considered for deletion by the second. A library whose name differs is
    // refused.
    const std::unique_ptr<FeatureLib> stored(GetLib(libId));
    if (!stored || stored->GetLibName() != lib->GetLibName())
        return false;
    // Step after step without a transaction of its own: a step that fails leaves the earlier
    // ones to the caller's transaction, which the project rolls back.
    if (std::memcmp(stored->GetLibUUId(), lib->GetLibUUId(), featurelibdb::kUuidBytes) != 0) {
        QSqlQuery query = newQuery();
        query.prepare(QStringLiteral("UPDATE LIB SET UUID = ? WHERE ID = ?"));
        query.addBindValue(featurelibdb::uuidToText(lib->GetLibUUId()));
        query.addBindValue(libId);
        if (!execChange(query))
            return false;
    }
    for (FeatureItem* item : lib->GetFeatureList()) {
        if (!item)
            continue;
        FeatureItem* match = findByTitle(stored->GetFeatureList(), item->GetTitle());
        // A type cannot change its kind under the same title; the update is refused instead.
        if (match && match->GetFeatureType() != item->GetFeatureType())
            return false;
        // A matched type keeps its row ID, so objects that refer to it through FEATURE_TYPE_ID
        // stay attached; only an unmatched one gets a new row.
        if (match ? !modifyFeature(*item, *match, libId, match->GetId())
                  : !InsertFeature_TYPE(item, libId))
            return false;
    }
    // Types whose title no longer occurs in the changed library are deleted last, after the others
    // have been updated or inserted.
    for (FeatureItem* old : stored->GetFeatureList())
        if (!findByTitle(lib->GetFeatureList(), old->GetTitle()) && !deleteFeature(old->GetId()))
            return false;
    return true;
}
