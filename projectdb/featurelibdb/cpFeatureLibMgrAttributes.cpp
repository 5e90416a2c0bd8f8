// Attribute-template rows of cpFeatureLibMgr.
#include "projectdb/featurelibdb/cpFeatureLibMgr.h"

#include "projectdb/featurelibdb/AttributeParamText.h"
#include "projectdb/featurelibdb/SqlSavepoint.h"

#include "featurelib/AttributeGroup.h"
#include "featurelib/AttributeItem.h"
#include "platform/Text.h"

#include <QSet>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QVariant>

#include <utility>
#include <vector>

namespace {

// The members' ids before a change of the store, put back when the change is not stored, so
// that no member carries the id of a row that was rolled back.
class MemberIdsBefore
{
public:
    // Keeps plain pointers to the members, so the group and its items must outlive this object. It
    // must be built before the first insert, since insertMember and modifyGroupProperty overwrite
    // the ids as they go.
    explicit MemberIdsBefore(const AttributeGroup& group)
    {
        for (AttributeItem* member : group.m_members)
            if (member)
                m_ids.emplace_back(member, member->GetAid());
    }
    // Example: two new members with id 0 are inserted, the first gets id 41 and the second fails;
    // the first is set back to 0, so a later attempt does not take 41 for a stored row.
    void restore() const
    {
        for (const auto& [member, id] : m_ids)
            member->SetAid(id);
    }

private:
    std::vector<std::pair<AttributeItem*, int>> m_ids;
};

// Value of the Type column for a group. Its members are separate rows that carry the group row's
// id in Group_ID; top-level templates have 0 there.
constexpr int kGroup = 14;

// Kinds that hold a value themselves: 11 number, 12 text and 13 menu, as the insert methods below
// store them.
bool isLeafKind(unsigned kind)
{
    return kind >= 11 && kind <= 13;
}

// The cast is unchecked, so the item's kind must have been tested as kGroup first, as
// modifyProperty does before it reaches modifyStoredGroup.
AttributeGroup& groupOf(AttributeItem& item)
{
    return *static_cast<AttributeGroup*>(item.GetAttributeData());
}

// Returns the first item with exactly this title, skipping null entries. The comparison respects
// case, unlike the name test made in SQL.
const AttributeItem* findByTitle(const cpFeatureLibMgr::AttributeList& list,
                                 const std::string& title)
{
    for (const AttributeItem* item : list)
        if (item && item->GetTitle() == title)
            return item;
    return nullptr;
}

} // namespace

bool cpFeatureLibMgr::IfPropertyNameExistByFeatureID(const QString& name, int featureId,
                                                     int groupId)
{
    // Excluding id 0 excludes no stored row, as SQLite hands out row ids from 1, so here every row
    // with that name counts.
    return IfPropertyNameTakenByOther(name, featureId, groupId, 0);
}

bool cpFeatureLibMgr::insertAttrRow(const QString& name, int kind, const QString& params,
                                    int featureId, int groupId, int& newId)
{
    // Names are unique within one feature type and one group, so two groups of a type may each
    // have a member "Width", but one group may not hold both "Width" and "width". A clash is
    // refused here and leaves newId unchanged, whereas a failed statement sets it to 0.
    if (!isDbOpen() || IfPropertyNameExistByFeatureID(name, featureId, groupId))
        return false;
    QSqlQuery query = newQuery();
    query.prepare(QStringLiteral("INSERT INTO ATTR_TYPE (Name, Type, Styles, FEATURE_TYPE_ID, "
                                 "Group_ID) VALUES (?, ?, ?, ?, ?)"));
    query.addBindValue(name);
    query.addBindValue(kind);
    query.addBindValue(params);
    query.addBindValue(featureId);
    query.addBindValue(groupId);
    if (!execChange(query)) {
        newId = 0;
        return false;
    }
    newId = query.lastInsertId().toInt();
    return true;
}

bool cpFeatureLibMgr::updateAttrRow(const QString& name, int kind, const QString& params,
                                    int attrId)
{
    if (!isDbOpen())
        return false;
    QSqlQuery query = newQuery();
    query.prepare(QStringLiteral("UPDATE ATTR_TYPE SET Name = ?, Type = ?, Styles = ? "
                                 "WHERE ID = ?"));
    query.addBindValue(name);
    query.addBindValue(kind);
    query.addBindValue(params);
    query.addBindValue(attrId);
    // SQLite counts a matched row even when its values stay the same, so 0 affected rows means
    // that no row has this id, and that is reported as a failure.
    return execChange(query) && query.numRowsAffected() > 0;
}

bool cpFeatureLibMgr::insertNumProperty(AttributeNumber& number, const QString& name, int featureId,
                                        int& newId, int groupId)
{
    return insertAttrRow(name, 11, featurelibdb::numberParamText(number), featureId, groupId,
                         newId);
}

bool cpFeatureLibMgr::insertTextProperty(AttributeText& text, const QString& name, int featureId,
                                         int& newId, int groupId)
{
    return insertAttrRow(name, 12, featurelibdb::textParamText(text), featureId, groupId, newId);
}

bool cpFeatureLibMgr::insertMenuProperty(AttributeMenu& menu, const QString& name, int featureId,
                                         int& newId, int groupId)
{
    return insertAttrRow(name, 13, featurelibdb::menuParamText(menu), featureId, groupId, newId);
}

bool cpFeatureLibMgr::insertMember(AttributeItem* member, int featureId, int groupId)
{
    if (!member)
        return false;
    QString params;
    // An item for which leafParamText gives no text is passed over as a success: no row is written
    // and its id stays as it was.
    if (!featurelibdb::leafParamText(*member, params))
        return true;
    int newId = 0;
    if (!insertAttrRow(platform::fromGb(member->GetTitle()),
                       static_cast<int>(member->GetAttributeType()), params, featureId, groupId,
                       newId))
        return false;
    // The stored member knows its row, so a later edit updates it in place.
    member->SetAid(newId);
    return true;
}

bool cpFeatureLibMgr::insertMembers(AttributeGroup& group, int featureId, int groupId)
{
    // Stops at the first member that fails, with the earlier ones already inserted and their ids
    // changed. The caller's savepoint and MemberIdsBefore undo both.
    for (AttributeItem* member : group.m_members)
        if (!insertMember(member, featureId, groupId))
            return false;
    return true;
}

bool cpFeatureLibMgr::insertGroupProperty(AttributeGroup& group, const QString& name, int featureId,
                                          int& newId)
{
    if (!isDbOpen())
        return false;
    featurelibdb::SqlSavepoint savepoint(*m_db);
    int groupId = 0;
    const MemberIdsBefore before(group);
    // The order matters: the group row comes first because its new id becomes the members'
    // Group_ID. Two members with the same title make the second insert fail, and with it the whole
    // group. The caller's newId is set only after the commit.
    if (!savepoint.isActive() ||
        !insertAttrRow(name, kGroup, featurelibdb::groupParamText(group), featureId, 0, groupId) ||
        !insertMembers(group, featureId, groupId) || !savepoint.commit()) {
        before.restore();
        return false;
    }
    newId = groupId;
    return true;
}

bool cpFeatureLibMgr::modifyNumProperty(AttributeNumber& number, const QString& name, int featureId,
                                        int attrId, int groupId)
{
    return !IfPropertyNameTakenByOther(name, featureId, groupId, attrId) &&
           updateAttrRow(name, 11, featurelibdb::numberParamText(number), attrId);
}

bool cpFeatureLibMgr::modifyTextProperty(AttributeText& text, const QString& name, int featureId,
                                         int attrId, int groupId)
{
    return !IfPropertyNameTakenByOther(name, featureId, groupId, attrId) &&
           updateAttrRow(name, 12, featurelibdb::textParamText(text), attrId);
}

bool cpFeatureLibMgr::modifyMenuProperty(AttributeMenu& menu, const QString& name, int featureId,
                                         int attrId, int groupId)
{
    return !IfPropertyNameTakenByOther(name, featureId, groupId, attrId) &&
           updateAttrRow(name, 13, featurelibdb::menuParamText(menu), attrId);
}

// Passing the row's own attrId lets a template keep its name or change only its case: row 5
// "Width" may become "WIDTH", but not if row 8 in the same group is already called "width". With
// no open database the answer is false, so the callers rely on the isDbOpen test in insertAttrRow
// or updateAttrRow.
bool cpFeatureLibMgr::IfPropertyNameTakenByOther(const QString& name, int featureId, int groupId,
                                                 int attrId)
{
    if (!isDbOpen())
        return false;
    QSqlQuery query = newQuery();
    query.prepare(QStringLiteral("SELECT COUNT(*) FROM ATTR_TYPE WHERE Name = ? COLLATE NOCASE "
                                 "AND FEATURE_TYPE_ID = ? AND Group_ID = ? AND ID <> ?"));
    query.addBindValue(name);
    query.addBindValue(featureId);
    query.addBindValue(groupId);
    query.addBindValue(attrId);
    return countRows(query) != 0;
}

QVector<int> cpFeatureLibMgr::groupMemberIds(int groupAttrId)
{
    QVector<int> ids;
    QSqlQuery query = newQuery();
    query.prepare(QStringLiteral("SELECT ID FROM ATTR_TYPE WHERE Group_ID = ? ORDER BY ID"));
    query.addBindValue(groupAttrId);
    if (!query.exec())
        return ids;
    while (query.next())
        ids.append(query.value(0).toInt());
    return ids;
}

bool cpFeatureLibMgr::modifyGroupProperty(AttributeGroup& group, const QString& name, int featureId,
                                          int groupAttrId)
{
    if (!isDbOpen())
        return false;
    featurelibdb::SqlSavepoint savepoint(*m_db);
    if (!savepoint.isActive() || IfPropertyNameTakenByOther(name, featureId, 0, groupAttrId) ||
        !updateAttrRow(name, kGroup, featurelibdb::groupParamText(group), groupAttrId))
        return false;
    // The stored ids are read before any member is written, so they are exactly the rows from
    // before the change, and rows inserted below are not mistaken for old ones.
    const QVector<int> storedIds = groupMemberIds(groupAttrId);
    const MemberIdsBefore before(group);
    const auto storeMembers = [&] {
        // Collects the rows that must survive. Example: rows 5, 6 and 7 are stored and the group
        // lists members with ids 5 and 0. Row 5 is updated, the other member is inserted, say as
        // 9, and kept becomes {5, 9}; the last loop then deletes 6 and 7.
        QSet<int> kept;
        for (AttributeItem* member : group.m_members) {
            if (!member)
                return false;
            QString params;
            if (!featurelibdb::leafParamText(*member, params))
                continue;
            const QString title = platform::fromGb(member->GetTitle());
            const int kind = static_cast<int>(member->GetAttributeType());
            // The second test handles two members with the same id, such as a copied item: the
            // first one updates the row and the next goes to the insert branch instead of
            // overwriting it.
            if (storedIds.contains(member->GetAid()) && !kept.contains(member->GetAid())) {
                if (!updateAttrRow(title, kind, params, member->GetAid()))
                    return false;
                kept.insert(member->GetAid());
            } else {
                int newId = 0;
                if (!insertAttrRow(title, kind, params, featureId, groupAttrId, newId))
                    return false;
                kept.insert(newId);
                member->SetAid(newId);
            }
        }
        for (const int id : storedIds)
            if (!kept.contains(id) && !deleteProperty(id))
                return false;
        return true;
    };
    // A failure inside the lambda or in the commit takes the same way out, so the members' ids go
    // back whenever the rows do not stay.
    if (!storeMembers() || !savepoint.commit()) {
        before.restore();
        return false;
    }
    return true;
}

bool cpFeatureLibMgr::insertProperty(AttributeList& list, int featureId, int groupId)
{
    for (AttributeItem* item : list) {
        // Groups are skipped because a group cannot be a member of another group; insertTemplates
        // is the method that stores them.
        if (!item || !isLeafKind(item->GetAttributeType()))
            continue;
        if (!insertMember(item, featureId, groupId))
            return false;
    }
    return true;
}

// Opens no savepoint around the whole list, so after a failure the templates inserted before it
// stay until the caller rolls back. Leaf items receive their new row id through insertMember; the
// id of a new group row is not written back to its item.
bool cpFeatureLibMgr::insertTemplates(AttributeList& list, int featureId)
{
    for (AttributeItem* item : list) {
        if (!item)
            continue;
        if (item->GetAttributeType() == kGroup) {
            int groupId = 0;
            if (!insertGroupProperty(*static_cast<AttributeGroup*>(item->GetAttributeData()),
                                     platform::fromGb(item->GetTitle()), featureId, groupId))
                return false;
        } else if (!insertMember(item, featureId, 0)) {
            return false;
        }
    }
    return true;
}

bool cpFeatureLibMgr::deleteGroupMembers(int groupAttrId)
{
    QSqlQuery query = newQuery();
    query.prepare(QStringLiteral("DELETE FROM ATTR_TYPE WHERE Group_ID = ?"));
    query.addBindValue(groupAttrId);
    return execChange(query);
}

bool cpFeatureLibMgr::modifyLeafProperty(AttributeItem& item, AttributeItem& stored, int attrId)
{
    QString params;
    featurelibdb::leafParamText(item, params);
    // A group turned into a plain template must not leave its members behind.
    if (stored.GetAttributeType() == kGroup && !deleteGroupMembers(attrId))
        return false;
    // The row is updated in place and keeps its id, so whatever refers to the template by id still
    // finds it.
    return updateAttrRow(platform::fromGb(item.GetTitle()),
                         static_cast<int>(item.GetAttributeType()), params, attrId);
}

// Matches members by title, not by id as modifyGroupProperty does. Example: stored members A and
// B, new members B and C: B is updated in its old row, C is inserted and A is deleted. A renamed
// member therefore counts as one removed and one added. It relies on the savepoint opened by
// modifyProperty to undo a partial change.
bool cpFeatureLibMgr::modifyStoredGroup(AttributeItem& newItem, AttributeItem& stored,
                                        int featureId, int attrId)
{
    AttributeGroup& newGroup = groupOf(newItem);
    AttributeGroup& storedGroup = groupOf(stored);
    if (!updateAttrRow(platform::fromGb(newItem.GetTitle()), kGroup,
                       featurelibdb::groupParamText(newGroup), attrId))
        return false;
    AttributeList added;
    for (AttributeItem* member : newGroup.m_members) {
        if (!member)
            continue;
        // Dropping const is valid here because the list itself holds pointers to non-const items;
        // findByTitle only returns them as const.
        auto* match =
            const_cast<AttributeItem*>(findByTitle(storedGroup.m_members, member->GetTitle()));
        if (!match)
            added.push_back(member);
        else if (match != member &&
                 !modifyProperty(*member, *match, featureId, match->GetAid(), attrId))
            return false;
    }
    if (!insertProperty(added, featureId, attrId))
        return false;
    for (AttributeItem* old : storedGroup.m_members)
        if (old && !findByTitle(newGroup.m_members, old->GetTitle()) &&
            !deleteProperty(old->GetAid()))
            return false;
    return true;
}

bool cpFeatureLibMgr::modifyProperty(AttributeItem& newItem, AttributeItem& stored, int featureId,
                                     int attrId, int /*groupId*/)
{
    if (!isDbOpen())
        return false;
    const unsigned kind = newItem.GetAttributeType();
    // Other kinds count as done without touching the store, so one unknown template does not fail
    // the change around it.
    if (kind != kGroup && !isLeafKind(kind))
        return true;
    featurelibdb::SqlSavepoint savepoint(*m_db);
    if (!savepoint.isActive())
        return false;
    bool done = false;
    if (isLeafKind(kind)) {
        done = modifyLeafProperty(newItem, stored, attrId);
    } else if (stored.GetAttributeType() != kGroup) {
        int newId = 0;
        // A plain template that becomes a group is deleted and inserted anew, so it gets a new row
        // id and attrId is no longer valid. The delete must come first: insertAttrRow would
        // otherwise find the old row under the same name and refuse the group.
        done = deleteProperty(attrId) &&
               insertGroupProperty(groupOf(newItem), platform::fromGb(newItem.GetTitle()),
                                   featureId, newId);
    } else {
        done = modifyStoredGroup(newItem, stored, featureId, attrId);
    }
    return done && savepoint.commit();
}

bool cpFeatureLibMgr::deleteProperty(int attrId)
{
    if (!isDbOpen())
        return false;
    QSqlQuery query = newQuery();
    // One statement serves both cases: for a group it removes the row and its members, for a plain
    // template just the row. attrId must be the id of a stored row, because 0 is the Group_ID of
    // every top-level template.
    query.prepare(QStringLiteral("DELETE FROM ATTR_TYPE WHERE ID = ? OR Group_ID = ?"));
    query.addBindValue(attrId);
    query.addBindValue(attrId);
    return execChange(query);
}

bool cpFeatureLibMgr::deleteFeatureAllProperty(int featureId)
{
    if (!isDbOpen())
        return false;
    featurelibdb::SqlSavepoint savepoint(*m_db);
    if (!savepoint.isActive())
        return false;
    QSqlQuery values = newQuery();
    values.prepare(QStringLiteral("DELETE FROM ATTR_VALUE WHERE ATTR_TYPE_ID IN "
                                  "(SELECT ID FROM ATTR_TYPE WHERE FEATURE_TYPE_ID = ?)"));
    values.addBindValue(featureId);
    QSqlQuery templates = newQuery();
    templates.prepare(QStringLiteral("DELETE FROM ATTR_TYPE WHERE FEATURE_TYPE_ID = ?"));
    templates.addBindValue(featureId);
    // The values go first, because their statement finds them through the ATTR_TYPE rows that the
    // second one deletes. In the opposite order the subquery would be empty and the values would
    // stay behind.
    return execChange(values) && execChange(templates) && savepoint.commit();
}

// Reads one level: groupId 0 gives the top-level templates, a group's id gives its members, in
// order of row id. The old items in the list are deleted first, even if the read then fails, so
// the list must own what it holds. The caller owns the new items and frees them with
// ReleaseAttributeList.
bool cpFeatureLibMgr::GetAttributeByFeatureID(int featureId, int groupId, AttributeList& list)
{
    ReleaseAttributeList(list);
    if (!isDbOpen())
        return false;
    QSqlQuery query = newQuery();
    query.prepare(QStringLiteral("SELECT ID, Name, Type, Styles FROM ATTR_TYPE WHERE "
                                 "FEATURE_TYPE_ID = ? AND Group_ID = ? ORDER BY ID"));
    query.addBindValue(featureId);
    query.addBindValue(groupId);
    if (!query.exec())
        return false;
    while (query.next()) {
        // The 11 is only a starting kind. The row's own kind is set before readAttributeParams, so
        // the parameter text is read into an item that already has its final kind.
        auto* item = new AttributeItem(11);
        item->SetTitle(platform::toGbString(query.value(1).toString()));
        item->SetAttributeType(query.value(2).toUInt());
        item->SetAid(query.value(0).toInt());
        featurelibdb::readAttributeParams(query.value(3).toString(), *item);
        list.push_back(item);
    }
    return true;
}

// Only for lists that own their items. A list that merely borrows them, like the one of added
// members in modifyStoredGroup, must not be passed here. Null entries do no harm to delete.
void cpFeatureLibMgr::ReleaseAttributeList(AttributeList& list)
{
    for (AttributeItem* item : list)
        delete item;
    list.clear();
}
