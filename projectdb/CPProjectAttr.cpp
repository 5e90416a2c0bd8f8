#include "projectdb/CPProject.h"

#include "featurelib/AttrValue.h"
#include "featurelib/AttributeItem.h"
#include "featurelib/AttributeNumber.h"
#include "featurelib/AttributeText.h"
#include "platform/Text.h"
#include "projectdb/CPGpsGisData.h"
#include "projectdb/SqlHelpers.h"

#include <QDebug>
#include <QHash>
#include <QSqlQuery>
#include <QVariant>

namespace {

enum AttrKind
{
    NumberKind = 11,
    TextKind = 12,
    MenuKind = 13,
    GroupKind = 14
};

const AttributeNumber* numberTemplate(const AttributeItem& item)
{
    return item.GetAttributeType() == NumberKind
               ? static_cast<const AttributeNumber*>(item.GetAttributeData())
               : nullptr;
}

const AttributeText* textTemplate(const AttributeItem& item)
{
    return item.GetAttributeType() == TextKind
               ? static_cast<const AttributeText*>(item.GetAttributeData())
               : nullptr;
}

QString numberText(double value, const AttributeItem& item)
{
    const AttributeNumber* number = numberTemplate(item);
    return number ? QString::number(value, 'f', number->m_precision)
                  : QString::number(value, 'g', 15);
}

// The stored text of a value, by the value's own kind.
QString valueText(CAttrValue& value, const AttributeItem& item)
{
    switch (value.GetType()) {
    case NumberKind:
        return numberText(value.GetNum(), item);
    case TextKind:
        return platform::fromGb(value.GetText());
    case MenuKind:
        return platform::fromGb(value.GetMenuSel());
    default:
        return QStringLiteral("");
    }
}

// The stored text of the template's default. A menu has no default selection.
QString defaultText(const AttributeItem& item)
{
    if (const AttributeNumber* number = numberTemplate(item))
        return numberText(number->m_defaultVal, item);
    if (const AttributeText* text = textTemplate(item))
        return platform::fromGb(text->m_defaultText);
    return QStringLiteral("");
}

// A value of the template's kind from a stored text.
CAttrValue valueFromText(const QString& text, const AttributeItem& item)
{
    CAttrValue value;
    switch (item.GetAttributeType()) {
    case NumberKind:
        value.SetNum(text.toDouble());
        break;
    case TextKind:
        value.SetText(platform::toGbString(text));
        break;
    case MenuKind:
        value.SetMenuSel(platform::toGbString(text));
        break;
    default:
        break;
    }
    return value;
}

CAttrValue defaultValue(const AttributeItem& item)
{
    CAttrValue value;
    if (const AttributeNumber* number = numberTemplate(item))
        value.SetNum(number->m_defaultVal);
    else if (const AttributeText* text = textTemplate(item))
        value.SetText(text->m_defaultText);
    else if (item.GetAttributeType() == MenuKind)
        value.SetMenuSel(std::string());
    return value;
}

} // namespace

bool CPProject::InsertAttr(int dataId, int featureTypeId, AttrValueList& values, QVector<int>& ids)
{
    return InsertAttr(dataId, featureTypeId, values, ids, 0, 0);
}

bool CPProject::InsertAttr(int dataId, int featureTypeId, AttrValueList& values, QVector<int>& ids,
                           int groupId, int index)
{
    if (!isDbOpen())
        return false;
    cpFeatureLibMgr::AttributeList templates;
    m_libMgr.GetAttributeByFeatureID(featureTypeId, groupId, templates);
    QSqlQuery q = query();
    bool ok = sqlhelp::prepare(q, QStringLiteral("insert into ATTR_VALUE(VALUE,ATTR_TYPE_ID,"
                                                 "Gis_Data_ID, idx) values(:0,:1,:2,:3);"));
    for (size_t i = 0; ok && i < templates.size(); ++i) {
        const AttributeItem& item = *templates[i];
        const int at = ids.indexOf(item.GetAid());
        const bool given = at >= 0 && size_t(at) < values.size();
        q.bindValue(0, given ? valueText(values[at], item) : defaultText(item));
        q.bindValue(1, item.GetAid());
        q.bindValue(2, dataId);
        q.bindValue(3, index);
        ok = sqlhelp::exec(q);
        // A group's repetitions are rows of its members, one idx a repetition.
        if (ok && given && groupId == 0 && item.GetAttributeType() == GroupKind &&
            values[at].GetType() == GroupKind)
            ok = insertGroupRows(dataId, featureTypeId, item.GetAid(), values[at].GetGroup());
    }
    m_libMgr.ReleaseAttributeList(templates);
    return ok;
}

bool CPProject::insertGroupRows(int dataId, int featureTypeId, int groupId, CAttrGroup& group)
{
    QVector<int> memberIds(group.getTypes().begin(), group.getTypes().end());
    const int count = group.getCount();
    bool ok = true;
    for (int index = 0; ok && index < count; ++index)
        ok = InsertAttr(dataId, featureTypeId, group.getVals(index), memberIds, groupId, index);
    return ok;
}

void CPProject::readGroupRows(int dataId, int featureTypeId, int groupId, CAttrValue& value)
{
    QVector<int> indexes;
    QSqlQuery q = query();
    if (sqlhelp::run(q,
                     QStringLiteral("select distinct idx from ATTR_VALUE where Gis_Data_ID=:0 and "
                                    "ATTR_TYPE_ID in(select ID from ATTR_TYPE where Group_ID=:1) "
                                    "order by idx;"),
                     {dataId, groupId})) {
        while (q.next())
            indexes.append(q.value(0).toInt());
    }
    // A group never entered shows one repetition of its defaults.
    if (indexes.isEmpty())
        indexes.append(0);
    CAttrGroup group;
    for (const int index : indexes) {
        AttrValueList row;
        QVector<int> memberIds;
        GetAttrValue(dataId, featureTypeId, row, memberIds, groupId, index);
        group.setTypes(std::vector<int32_t>(memberIds.begin(), memberIds.end()));
        group.addVal(row, -1);
    }
    value.SetGroup(group);
}

bool CPProject::GetAttrValue(int dataId, int featureTypeId, AttrValueList& values,
                             QVector<int>& ids)
{
    return GetAttrValue(dataId, featureTypeId, values, ids, 0, 0);
}

bool CPProject::GetAttrValue(int dataId, int featureTypeId, AttrValueList& values,
                             QVector<int>& ids, int groupId, int index)
{
    if (!isDbOpen())
        return false;
    values.clear();
    ids.clear();
    QSqlQuery q = query();
    const bool ok =
        groupId == 0
            ? sqlhelp::run(q,
                           QStringLiteral("select value ,ATTR_TYPE_ID from ATTR_VALUE where "
                                          "Gis_Data_ID=:0 and ATTR_TYPE_ID not in(select ID from "
                                          "ATTR_TYPE where Group_ID !=0);"),
                           {dataId})
            : sqlhelp::run(q,
                           QStringLiteral("select value ,ATTR_TYPE_ID from ATTR_VALUE where "
                                          "Gis_Data_ID=:0 and idx=:1 and ATTR_TYPE_ID in(select "
                                          "ID from ATTR_TYPE where Group_ID=:2);"),
                           {dataId, index, groupId});
    QHash<int, QString> stored;
    while (ok && q.next())
        stored.insert(q.value(1).toInt(), q.value(0).toString());

    cpFeatureLibMgr::AttributeList templates;
    m_libMgr.GetAttributeByFeatureID(featureTypeId, groupId, templates);
    for (const AttributeItem* item : templates) {
        const auto found = stored.constFind(item->GetAid());
        values.push_back(found != stored.constEnd() ? valueFromText(*found, *item)
                                                    : defaultValue(*item));
        ids.append(item->GetAid());
        if (groupId == 0 && item->GetAttributeType() == GroupKind)
            readGroupRows(dataId, featureTypeId, item->GetAid(), values.back());
    }
    m_libMgr.ReleaseAttributeList(templates);
    return ok;
}

int CPProject::GetGroupCount(int dataId, int featureTypeId, int groupId)
{
    if (!isDbOpen())
        return 0;
    QSqlQuery q = query();
    if (!sqlhelp::run(q,
                      QStringLiteral("select count(*) as count from (select distinct idx from "
                                     "attr_value where gis_data_id = :0 and attr_type_id in "
                                     "(select id from attr_type where group_id =:1 and "
                                     "feature_type_id = :2)); "),
                      {dataId, groupId, featureTypeId}) ||
        !q.next())
        return 0;
    return q.value(0).toInt();
}

bool CPProject::rewriteAttrs(int dataId, int featureTypeId, AttrValueList& values,
                             QVector<int>& ids)
{
    QSqlQuery q = query();
    return sqlhelp::run(q, QStringLiteral("delete from ATTR_VALUE where Gis_Data_ID= :0 ;"),
                        {dataId}) &&
           InsertAttr(dataId, featureTypeId, values, ids);
}

bool CPProject::ModifyAttr(int dataId, int featureTypeId, AttrValueList& values, QVector<int>& ids)
{
    if (!isDbOpen())
        return false;
    return sqlhelp::transaction(*GetDabaBase(),
                                [&] { return rewriteAttrs(dataId, featureTypeId, values, ids); });
}

bool CPProject::SetAttrValueV1(AttrValueList& values, const QString& dataId, int groupId, int index)
{
    if (!isDbOpen())
        return false;
    QSqlQuery q = query();
    if (!sqlhelp::prepare(q, QStringLiteral("select value, type from attr_type, attr_value where "
                                            "ATTR_VALUE.attr_type_ID = attr_type.id and group_id= "
                                            ":groupid and Gis_Data_ID= :gisDataId and idx= :index "
                                            "order by attr_type.id asc;")))
        return true;
    q.bindValue(QStringLiteral(":groupid"), groupId);
    q.bindValue(QStringLiteral(":gisDataId"), dataId);
    q.bindValue(QStringLiteral(":index"), index);
    appendTypedValues(q, values);
    return true;
}

bool CPProject::SetAttrValueV1(AttrValueList& values, const QString& dataId)
{
    if (!isDbOpen())
        return false;
    QSqlQuery q = query();
    if (!sqlhelp::prepare(q, QStringLiteral("select value, type, attr_type.[ID] from attr_type, "
                                            "attr_value where ATTR_VALUE.attr_type_ID = "
                                            "attr_type.id and group_id=0 and "
                                            "Gis_Data_ID=:gisDataId order by attr_type.[ID] asc;")))
        return true;
    q.bindValue(QStringLiteral(":gisDataId"), dataId);
    appendTypedValues(q, values);
    return true;
}

void CPProject::appendTypedValues(QSqlQuery& q, AttrValueList& values)
{
    if (!sqlhelp::exec(q))
        return;
    while (q.next()) {
        const QString text = q.value(0).toString();
        const int kind = q.value(1).toInt();
        CAttrValue value;
        if (kind == NumberKind) {
            value.SetNum(text.toDouble());
        } else if (kind == TextKind) {
            value.SetText(platform::toGbString(text));
        } else if (kind == MenuKind) {
            value.SetMenuSel(platform::toGbString(text));
        } else {
            qDebug().noquote() << QStringLiteral(
                                      "Error: An invalid Attribute type:%1 for object %2")
                                      .arg(kind)
                                      .arg(text);
            // The rows after it are still read: a group's own row carries no value (its members
            // are rows of their own), and ending here would drop every later attribute's value.
            continue;
        }
        values.push_back(value);
    }
}

bool CPProject::writeAttributes(CPGpsGisData& object)
{
    return InsertAttr(object.m_id, object.m_featureTypeId, object.m_attrValues, object.m_attrIds);
}

bool CPProject::rewriteAttributes(CPGpsGisData& object)
{
    return rewriteAttrs(object.m_id, object.m_featureTypeId, object.m_attrValues, object.m_attrIds);
}

void CPProject::readAttributes(CPGpsGisData& object)
{
    GetAttrValue(object.m_id, object.m_featureTypeId, object.m_attrValues, object.m_attrIds);
}
