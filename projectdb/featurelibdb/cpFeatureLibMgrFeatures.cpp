// Feature-type rows of cpFeatureLibMgr: insertion, modification, name tests, reading and the
// default library.
#include "projectdb/featurelibdb/cpFeatureLibMgr.h"

#include "projectdb/featurelibdb/FeatureStyleText.h"
#include "projectdb/featurelibdb/SqlSavepoint.h"

#include "featurelib/FeatureItem.h"
#include "platform/Text.h"

#include <QCoreApplication>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QVariant>

#include <algorithm>

namespace {

// Stores, changes, deletes and reads the feature types of a library, and sets up and renames the
// default library. The insert and modify methods for each kind only turn a style into text and add
// the kind's number; insertFeatureRow and updateFeatureRow do the work and keep names unique
// within a library. Reading goes the other way: getFeatureListFromLibId builds FeatureItem objects
// with their attributes and group members, which the caller frees with ReleaseFeatureTypeList.
// CreateDefaultLib uses the same insert methods inside one savepoint.
constexpr int kPoint = 1;
constexpr int kLine = 2;
constexpr int kArea = 3;
constexpr int kGrid = 4;
// An attribute type, not a feature kind like the four above; readGroupMembers compares it with
// GetAttributeType().
constexpr int kGroup = 14;
// The default library is found by this row ID, not by its name, which changes with the language.
constexpr int kDefaultLibId = 1;

// The context string has to match the one in the translation files; without a match the English
// source text comes back.
QString translated(const char* text)
{
    return QCoreApplication::translate("cpFeatureLibMgr", text);
}

// A name as it comes back from the device's 8-bit code page.
QString throughDeviceText(const QString& text)
{
    return platform::fromGb(platform::toGb(text));
}

} // namespace

// The id works both ways. Passed as 0 it excludes no row and receives the ID of the row found;
// passed as a feature's own ID it leaves that row out and stays unchanged. With "Road" stored as
// row 5, asking for "ROAD" with 0 gives true and 5, with 5 it gives false. NOCASE folds only ASCII
// letters, so accented letters must match exactly. A closed database or a failed query also
// returns false, just like a free name.
bool cpFeatureLibMgr::IfFeatureNameExistByLibID(const QString& name, int libId, int& id)
{
    if (!isDbOpen())
        return false;
    QSqlQuery query = newQuery();
    query.prepare(QStringLiteral("SELECT ID FROM Feature_TYPE WHERE LIB_ID = ? AND "
                                 "Name = ? COLLATE NOCASE AND ID <> ? ORDER BY ID LIMIT 1"));
    query.addBindValue(libId);
    query.addBindValue(name);
    query.addBindValue(id);
    if (!query.exec() || !query.next())
        return false;
    if (id == 0)
        id = query.value(0).toInt();
    return true;
}

bool cpFeatureLibMgr::insertFeatureRow(const QString& name, int kind, const QString& style,
                                       int libId, int& newId)
{
    // Clears the result and at the same time tells the name test to exclude no row. If the name is
    // taken, newId comes back holding the existing row's ID, so callers must go by the return
    // value and not by newId.
    newId = 0;
    if (!isDbOpen() || IfFeatureNameExistByLibID(name, libId, newId))
        return false;
    QSqlQuery query = newQuery();
    query.prepare(QStringLiteral(
        "INSERT INTO Feature_TYPE (Name, Type, Styles, LIB_ID) VALUES (?, ?, ?, ?)"));
    query.addBindValue(name);
    query.addBindValue(kind);
    query.addBindValue(style);
    query.addBindValue(libId);
    if (!execChange(query))
        return false;
    newId = query.lastInsertId().toInt();
    return true;
}

// libId only limits the name test; the row is found by featureId alone and stays in its library.
bool cpFeatureLibMgr::updateFeatureRow(const QString& name, int kind, const QString& style,
                                       int libId, int featureId)
{
    // A copy is passed because the name test may write to its argument. Being the feature's own
    // ID, it lets a type be saved again under its present name.
    int ownId = featureId;
    if (!isDbOpen() || IfFeatureNameExistByLibID(name, libId, ownId))
        return false;
    QSqlQuery query = newQuery();
    query.prepare(
        QStringLiteral("UPDATE Feature_TYPE SET Name = ?, Type = ?, Styles = ? WHERE ID = ?"));
    query.addBindValue(name);
    query.addBindValue(kind);
    query.addBindValue(style);
    query.addBindValue(featureId);
    // An UPDATE that matches no row is no SQL error, so the row count is what reveals an unknown
    // featureId.
    return execChange(query) && query.numRowsAffected() > 0;
}

// On false, newId may hold the ID of the type that already has this name, as insertFeatureRow
// describes; the same goes for the three insert methods that follow.
bool cpFeatureLibMgr::insertPtFeature(FeaturePoint& style, const QString& name, int libId,
                                      int& newId)
{
    return insertFeatureRow(name, kPoint, featurelibdb::pointStyleText(style), libId, newId);
}

bool cpFeatureLibMgr::insertLineFeature(FeatureLine& style, const QString& name, int libId,
                                        int& newId)
{
    return insertFeatureRow(name, kLine, featurelibdb::lineStyleText(style), libId, newId);
}

bool cpFeatureLibMgr::insertPolygnFeature(FeatureArea& style, const QString& name, int libId,
                                          int& newId)
{
    return insertFeatureRow(name, kArea, featurelibdb::areaStyleText(style), libId, newId);
}

bool cpFeatureLibMgr::insertGridFeature(FeatureGrid& style, const QString& name, int libId,
                                        int& newId)
{
    return insertFeatureRow(name, kGrid, featurelibdb::gridStyleText(style), libId, newId);
}

// The kind is written along with the style, so calling this for a row of another kind turns it
// into a point type. The other modify methods do likewise for their kinds.
bool cpFeatureLibMgr::modifyPtFeature(FeaturePoint& style, const QString& name, int libId,
                                      int featureId)
{
    return updateFeatureRow(name, kPoint, featurelibdb::pointStyleText(style), libId, featureId);
}

bool cpFeatureLibMgr::modifyLineFeature(FeatureLine& style, const QString& name, int libId,
                                        int featureId)
{
    return updateFeatureRow(name, kLine, featurelibdb::lineStyleText(style), libId, featureId);
}

bool cpFeatureLibMgr::modifyPolygnFeature(FeatureArea& style, const QString& name, int libId,
                                          int featureId)
{
    return updateFeatureRow(name, kArea, featurelibdb::areaStyleText(style), libId, featureId);
}

bool cpFeatureLibMgr::modifyGridFeature(FeatureGrid& style, const QString& name, int libId,
                                        int featureId)
{
    return updateFeatureRow(name, kGrid, featurelibdb::gridStyleText(style), libId, featureId);
}

// Unlike updateFeatureRow this does not look at the row count; the result is that of execChange
// alone.
bool cpFeatureLibMgr::deleteFeature(int featureId)
{
    if (!isDbOpen())
        return false;
    QSqlQuery query = newQuery();
    query.prepare(QStringLiteral("DELETE FROM Feature_TYPE WHERE ID = ?"));
    query.addBindValue(featureId);
    return execChange(query);
}

void cpFeatureLibMgr::createFeaStyleStr(FeatureItem& item, QString& style)
{
    featurelibdb::featureStyleText(item, style);
}

// Stores the type row first, because the attribute templates need its new ID. There is no
// savepoint here: if the templates fail, the row stays unless the caller rolls it back.
bool cpFeatureLibMgr::InsertFeature_TYPE(FeatureItem* item, int libId)
{
    // Checked before anything is stored, so an item without feature data leaves no row behind.
    if (!item || !item->GetFeatureData())
        return false;
    QString style;
    featurelibdb::featureStyleText(*item, style);
    int newId = 0;
    if (!insertFeatureRow(platform::fromGb(item->GetTitle()),
                          static_cast<int>(item->GetFeatureType()), style, libId, newId))
        return false;
    return insertTemplates(item->GetAttributeList(), newId);
}

// Frees whatever the list holds before reading, so it must be empty or own its items. On failure
// the items read so far stay in the list, and the caller has to release them in that case too.
bool cpFeatureLibMgr::getFeatureListFromLibId(int libId, FeatureList& list)
{
    ReleaseFeatureTypeList(list);
    if (!isDbOpen())
        return false;
    QSqlQuery query = newQuery();
    query.prepare(QStringLiteral(
        "SELECT ID, Name, Type, Styles FROM Feature_TYPE WHERE LIB_ID = ? ORDER BY ID"));
    query.addBindValue(libId);
    if (!query.exec())
        return false;
    while (query.next()) {
        auto* item = new FeatureItem(0);
        // Handed to the list right away, so that a return from the middle of the loop does not
        // leak the item.
        list.push_back(item);
        item->SetId(query.value(0).toInt());
        item->SetTitle(platform::toGbString(query.value(1).toString()));
        // The type has to be set before the feature data is asked for. Where there is no data
        // object afterwards, the Styles text is skipped and the item is still listed.
        item->SetFeatureType(query.value(2).toUInt());
        if (item->GetFeatureData())
            featurelibdb::readFeatureStyle(query.value(3).toString(), *item);
        // Parent 0 selects the top-level attributes; the members of groups among them are read in
        // a second step.
        if (!GetAttributeByFeatureID(item->GetId(), 0, item->GetAttributeList()) ||
            !readGroupMembers(item->GetId(), item->GetAttributeList()))
            return false;
    }
    return true;
}

// Expects the top-level attributes to be loaded already, since each group's own ID serves as the
// parent for reading its members. It goes down one level only.
bool cpFeatureLibMgr::readGroupMembers(int featureId, AttributeList& list)
{
    for (AttributeItem* attr : list) {
        if (attr->GetAttributeType() != kGroup)
            continue;
        // The cast relies on the type test just above: only attributes of type kGroup get this
        // far.
        auto* group = static_cast<AttributeGroup*>(attr->GetAttributeData());
        if (!GetAttributeByFeatureID(featureId, attr->GetAid(), group->m_members))
            return false;
    }
    return true;
}

// Emptying the list as well leaves no dangling pointers, so a second call on the same list does
// nothing.
void cpFeatureLibMgr::ReleaseFeatureTypeList(FeatureList& list)
{
    for (FeatureItem* item : list)
        delete item;
    list.clear();
}

// The name is left untouched when the method returns false.
bool cpFeatureLibMgr::GetFeatureNameById(int featureId, QString& name)
{
    if (!isDbOpen())
        return false;
    QSqlQuery query = newQuery();
    query.prepare(QStringLiteral("SELECT Name FROM Feature_TYPE WHERE ID = ?"));
    query.addBindValue(featureId);
    if (!query.exec() || !query.next())
        return false;
    name = query.value(0).toString();
    return true;
}

// Gives -1 for a closed database and 0 for an unknown feature or a failed query, so only a
// positive result is a library ID.
int cpFeatureLibMgr::GetLibIdByFeatureId(int featureId)
{
    if (!isDbOpen())
        return -1;
    QSqlQuery query = newQuery();
    query.prepare(QStringLiteral("SELECT LIB_ID FROM Feature_TYPE WHERE ID = ?"));
    query.addBindValue(featureId);
    if (!query.exec() || !query.next())
        return 0;
    return query.value(0).toInt();
}

int cpFeatureLibMgr::getFeatureCountFromLibId(int libId)
{
    if (!isDbOpen())
        return 0;
    QSqlQuery query = newQuery();
    query.prepare(QStringLiteral("SELECT COUNT(*) FROM Feature_TYPE WHERE LIB_ID = ?"));
    query.addBindValue(libId);
    return countRows(query);
}

// When kinds is given, it receives one entry for each ID in the same order. It is appended to and
// not cleared, so the positions agree only if it was empty before.
QVector<int> cpFeatureLibMgr::getFeaturesIdFromLibId(int libId, QVector<int>* kinds)
{
    QVector<int> ids;
    if (!isDbOpen())
        return ids;
    QSqlQuery query = newQuery();
    query.prepare(QStringLiteral("SELECT ID, Type FROM Feature_TYPE WHERE LIB_ID = ? ORDER BY ID"));
    query.addBindValue(libId);
    if (!query.exec())
        return ids;
    while (query.next()) {
        ids.append(query.value(0).toInt());
        if (kinds)
            kinds->append(query.value(1).toInt());
    }
    return ids;
}

// Filters only for points, lines and areas; with another kind, 0 for instance, it returns every
// type of the library.
QVector<int> cpFeatureLibMgr::GetFeaturesIdFromLibId(int libId, int kind)
{
    QVector<int> ids;
    if (!isDbOpen())
        return ids;
    const bool oneKind = kind == kPoint || kind == kLine || kind == kArea;
    QSqlQuery query = newQuery();
    query.prepare(oneKind ? QStringLiteral("SELECT ID FROM Feature_TYPE WHERE LIB_ID = ? AND "
                                           "Type = ? ORDER BY ID")
                          : QStringLiteral("SELECT ID FROM Feature_TYPE WHERE LIB_ID = ? "
                                           "ORDER BY ID"));
    query.addBindValue(libId);
    // The second placeholder exists only in the filtered statement, so the binding follows the
    // same condition.
    if (oneKind)
        query.addBindValue(kind);
    if (!query.exec())
        return ids;
    while (query.next())
        ids.append(query.value(0).toInt());
    return ids;
}

// Counts only the objects whose STATE is 0; rows in other states do not show up in the result.
int cpFeatureLibMgr::getGisCountFromFeatureId(int featureId)
{
    if (!isDbOpen())
        return 0;
    QSqlQuery query = newQuery();
    query.prepare(
        QStringLiteral("SELECT COUNT(*) FROM Gis_Data WHERE FEATURE_TYPE_ID = ? AND STATE = 0"));
    query.addBindValue(featureId);
    return countRows(query);
}

// Compares pointers, not contents: an equal copy of a listed item gives -1.
int cpFeatureLibMgr::FindFeatureItemIndex(const FeatureItem* item, const FeatureList& list)
{
    const auto found = std::find(list.begin(), list.end(), item);
    return found == list.end() ? -1 : static_cast<int>(found - list.begin());
}

bool cpFeatureLibMgr::CreateDefaultLib(const QString& name)
{
    if (!isDbOpen())
        return false;
    QString existing;
    // Makes the call harmless when the default library exists: it returns false and changes
    // nothing.
    if (GetLibNameByLibID(kDefaultLibId, existing))
        return false;
    const QString pointName = throughDeviceText(translated("Point"));
    const QString lineName = throughDeviceText(translated("Line"));
    const QString areaName = throughDeviceText(translated("Area"));

    // All changes below belong together, and commit() is reached only after each of them has
    // succeeded.
    featurelibdb::SqlSavepoint savepoint(*m_db);
    if (!savepoint.isActive())
        return false;
    int libId = 0;
    if (!createLib(name, libId))
        return false;
    // If other libraries were stored before, the new row may have got ID 4, say, and is moved to 1
    // here. This has to precede the inserts below, which already use 1 as their library.
    if (libId != kDefaultLibId) {
        QSqlQuery query = newQuery();
        query.prepare(QStringLiteral("UPDATE LIB SET ID = ? WHERE ID = ?"));
        query.addBindValue(kDefaultLibId);
        query.addBindValue(libId);
        if (!execChange(query))
            return false;
    }
    FeaturePoint point;
    FeatureLine line;
    FeatureArea area;
    featurelibdb::setDefaultStyles(point, line, area);
    int newId = 0;
    if (!insertPtFeature(point, pointName, kDefaultLibId, newId) ||
        !insertLineFeature(line, lineName, kDefaultLibId, newId) ||
        !insertPolygnFeature(area, areaName, kDefaultLibId, newId))
        return false;
    return savepoint.commit();
}

// Relies on the caller for an open database. With point types 1 and 7 in the default library only
// row 1 gets the new name; with none of that kind the subquery yields NULL and no row matches.
bool cpFeatureLibMgr::renameDefaultType(int kind, const QString& name)
{
    // Only the type the default library was created with (the first of its kind) is renamed;
    // types the user added keep their names.
    QSqlQuery query = newQuery();
    query.prepare(
        QStringLiteral("UPDATE Feature_TYPE SET Name = ? WHERE ID = "
                       "(SELECT MIN(ID) FROM Feature_TYPE WHERE LIB_ID = ? AND Type = ?)"));
    query.addBindValue(name);
    query.addBindValue(kDefaultLibId);
    query.addBindValue(kind);
    return execChange(query);
}

// The language argument is not used: the texts come from the translator in place at the time of
// the call, so that has to be switched first.
bool cpFeatureLibMgr::UpdateDefaultLibByLanguage(int /*language*/)
{
    if (!isDbOpen())
        return false;
    QSqlQuery query = newQuery();
    query.prepare(QStringLiteral("UPDATE LIB SET NAME = ? WHERE ID = ?"));
    query.addBindValue(translated("Default"));
    query.addBindValue(kDefaultLibId);
    // Stops at the first step that fails. No savepoint is opened here, so undoing the earlier
    // renames is up to a transaction of the caller.
    return execChange(query) && renameDefaultType(kPoint, translated("Point")) &&
           renameDefaultType(kLine, translated("Line")) &&
           renameDefaultType(kArea, translated("Area"));
}
