#include "projectdb/CPProject.h"

#include "platform/FileNames.h"
#include "projectdb/Attachment.h"
#include "projectdb/SqlHelpers.h"

#include <QDebug>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSqlQuery>
#include <QVariant>

namespace {

// Attachment names come from databases that travel between devices: only the last component
// of a stored name is used, and only when it is a safe file name.
QString baseName(const QString& stored)
{
    const QString last = stored.section(QRegularExpression(QStringLiteral("[/\\\\]")), -1);
    return platform::isSafeFileName(last) ? last : QString();
}

QString coordinateText(const QVariant& value)
{
    return QString::number(value.toString().toDouble(), 'f', 7);
}

} // namespace

bool CPProject::GetAttachment(Attachment& item, int id, bool /*fullPicture*/)
{
    if (!isDbOpen())
        return false;
    QSqlQuery q = query();
    if (!sqlhelp::run(q,
                      QStringLiteral("select dataId, name, media_type, file_type, lat, lon, "
                                     "createTime from Attachment where id=?"),
                      {id}) ||
        !q.next())
        return false;
    item.id = id;
    item.dataId = q.value(0).toInt();
    item.name = baseName(q.value(1).toString());
    item.media_type = q.value(2).toInt();
    item.file_type = q.value(3).toString();
    item.lat = coordinateText(q.value(4));
    item.lon = coordinateText(q.value(5));
    item.createTime = sqlhelp::parseTime(q.value(6).toString());
    return true;
}

QVector<int> CPProject::GetAttachmentIdByDataId(int dataId)
{
    QVector<int> ids;
    if (!isDbOpen())
        return ids;
    QSqlQuery q = query();
    if (sqlhelp::run(q, QStringLiteral("select id from Attachment where dataId=?"), {dataId})) {
        while (q.next())
            ids.append(q.value(0).toInt());
    }
    return ids;
}

QByteArray CPProject::GetSmallPicByAttachmentId(int id)
{
    if (!isDbOpen())
        return QByteArray();
    QSqlQuery q = query();
    if (!sqlhelp::run(q, QStringLiteral("select picBlobSmall from Attachment where id=?"), {id}) ||
        !q.next())
        return QByteArray();
    return q.value(0).toByteArray();
}

bool CPProject::InsertAttachment(Attachment& item)
{
    if (!isDbOpen() || !platform::isSafeFileName(item.name))
        return false;
    item.createTime = sqlhelp::validTime(item.createTime);
    int newId = 0;
    const bool ok = sqlhelp::transaction(*GetDabaBase(), [&] {
        QSqlQuery q = query();
        if (!sqlhelp::run(q,
                          QStringLiteral("insert into Attachment (dataId, name, media_type, "
                                         "file_type, lat, lon, createTime) values (?, ?, ?, ?, "
                                         "?, ?, ?)"),
                          {item.dataId, item.name, item.media_type, item.file_type, item.lat,
                           item.lon, sqlhelp::timeText(item.createTime)}))
            return false;
        newId = q.lastInsertId().toInt();
        return true;
    });
    if (ok)
        item.id = newId;
    return ok;
}

bool CPProject::UpdateAttachment(Attachment& item)
{
    if (!isDbOpen() || !platform::isSafeFileName(item.name))
        return false;
    item.createTime = sqlhelp::validTime(item.createTime);
    QSqlQuery q = query();
    return sqlhelp::run(
        q,
        QStringLiteral("update Attachment set [dataId] = ?, [name] = ?, [media_type] =?, "
                       "[file_type] = ?, [lat] = ?, [lon] = ?, [picBlob] = ?, [picBlobSmall] = "
                       "?,[createTime]=? where id=?"),
        {item.dataId, item.name, item.media_type, item.file_type, item.lat, item.lon, item.picBlob,
         item.picBlobSmall, sqlhelp::timeText(item.createTime), item.id});
}

bool CPProject::ConvertAttachmentsDataId(int oldId, int newId)
{
    if (!isDbOpen())
        return false;
    QSqlQuery q = query();
    return sqlhelp::run(q, QStringLiteral("update Attachment set dataId = ? where dataId = ?"),
                        {newId, oldId});
}

bool CPProject::DelAttachment(int id)
{
    if (!isDbOpen())
        return false;
    QSqlQuery q = query();
    return sqlhelp::run(q, QStringLiteral("delete from Attachment where ID=?"), {id});
}

bool CPProject::DelAllAttachments(int dataId)
{
    if (!isDbOpen())
        return false;
    QSqlQuery q = query();
    return sqlhelp::run(q, QStringLiteral("delete from Attachment where dataId=?"), {dataId});
}

bool CPProject::ExistAttachmentOfDataID(int dataId)
{
    return isDbOpen() &&
           existsRow(QStringLiteral("select id from Attachment where dataId=?"), dataId);
}

int CPProject::GetAttachmentCount(int dataId, bool all)
{
    if (!isDbOpen())
        return 0;
    QSqlQuery q = query();
    const bool ok =
        all ? sqlhelp::run(q, QStringLiteral("select name from Attachment "), {})
            : sqlhelp::run(q, QStringLiteral("select name from Attachment  where dataId=?"),
                           {dataId});
    if (!ok)
        return -1;
    const QString folder = imagesFolder();
    int count = 0;
    while (q.next()) {
        const QString name = baseName(q.value(0).toString());
        if (!name.isEmpty() && QFileInfo(platform::joinSafe(folder, name)).isFile())
            ++count;
    }
    return count;
}

std::string CPProject::GetNewAttachmentName(const std::string& extension)
{
    const int next = GetAttachmentCount(0, true) + 1;
    const QString number = next < 1000 ? QStringLiteral("%1").arg(next, 4, 10, QLatin1Char('0'))
                                       : QString::number(next);
    return number.toStdString() + "." + extension;
}
