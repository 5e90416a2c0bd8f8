/*
 * Stores points, lines and polygons as one Gis_Data row each, with their positions packed into
 * blobs of Geometry rows. Inserts go through insertObject, which writes the row, the attribute
 * values and the positions in one transaction. Reads start at readObjectRow, then decode the style
 * text and load positions and attributes as asked. Hooks such as projectFilter, newRowProjectId
 * and packsGeometry adapt the same SQL to the derived stores. Prepared statements and the appender
 * are kept between calls and belong to the open database, so databaseClosing must drop them before
 * it goes away.
 */
#include "projectdb/CPGisStore.h"

#include "projectdb/CPGpsPoint.h"
#include "projectdb/CPGpsPolygon.h"
#include "projectdb/GeoMath.h"
#include "projectdb/GeometryAppender.h"
#include "projectdb/KZX2_Global.h"
#include "projectdb/SqlHelpers.h"
#include "projectdb/featurelibdb/SqliteRows.h"

#include <QSqlDatabase>
#include <QSqlQuery>
#include <QStringList>
#include <QVariant>

namespace {

// Bytes of one packed position, the unit by which blobs are sized and cut: a blob of 327 bytes
// holds 3. It must match what PositionInfo writes and reads, and changing it would misread the
// rows already stored.
constexpr int kRecordSize = 109;

// The number of the flag is compared with TYPE, which inserts fill from CGisObjectType, so the two
// enums must keep matching values. Other flags add no condition and list objects of every type.
QString typeClause(READ_FLAG flag)
{
    if (flag == READ_POINT || flag == READ_LINE || flag == READ_POLYGON)
        return QStringLiteral(" and type=%1").arg(int(flag));
    return QString();
}

QByteArray packRecord(const PositionInfo& pos)
{
    QByteArray record;
    pos.writeToBuffer(record);
    return record;
}

QByteArray packList(const PosList& list)
{
    // The buffer is sized once and record i starts at i * 109, so the third position is written at
    // byte 218.
    QByteArray buffer(int(list.size()) * kRecordSize, '\0');
    for (size_t i = 0; i < list.size(); ++i)
        list[i]->writeToBuffer(buffer.data() + i * kRecordSize);
    return buffer;
}

// Number parts of a style text; empty unless a ';' stands after the first character.
QStringList styleParts(const QString& style)
{
    return style.indexOf(QLatin1Char(';')) > 0 ? style.split(QLatin1Char(';')) : QStringList();
}

// Parses 64 bits wide because colours and point styles are stored unsigned: 4294967295 does not
// fit an int. Text that is not a number gives 0.
qint64 number(const QString& text)
{
    return text.trimmed().toLongLong();
}

} // namespace

CPGisStore::CPGisStore() = default;

// Members are destroyed before the base destructor releases the connection, so the cached
// statements and the appender go before the database does.
CPGisStore::~CPGisStore() = default;

// Dereferences the handle without a check, so callers test isDbOpen first.
QSqlQuery CPGisStore::query() const
{
    return QSqlQuery(*GetDabaBase());
}

// The cast to unsigned fixes the stored form: a style of -1 becomes "4294967295", and GetPoint
// casts it back to -1.
QString CPGisStore::pointStyleText(const CPGpsPoint& point)
{
    return QString::number(static_cast<uint32_t>(point.m_style));
}

// GetLine reads these parts by position, so their order is a storage format: colour 255, style 1
// and width 3 give "255;1;3".
QString CPGisStore::lineStyleText(const CPGpsLine& line)
{
    return QStringLiteral("%1;%2;%3").arg(line.m_color).arg(line.m_lineStyle).arg(line.m_lineWidth);
}

// Fill colour and fill style come before the three outline parts; GetPolygon reads them back by
// the same positions.
QString CPGisStore::polygonStyleText(const CPGpsPolygon& polygon)
{
    return QStringLiteral("%1;%2;%3;%4;%5")
        .arg(polygon.m_fillColor)
        .arg(polygon.m_fillStyle)
        .arg(polygon.m_color)
        .arg(polygon.m_lineStyle)
        .arg(polygon.m_lineWidth);
}

// The default for a store that keeps no attribute values. It must answer true, since false would
// roll back the insert that called it.
bool CPGisStore::writeAttributes(CPGpsGisData& /*object*/)
{
    return true;
}

bool CPGisStore::rewriteAttributes(CPGpsGisData& /*object*/)
{
    return true;
}

void CPGisStore::readAttributes(CPGpsGisData& /*object*/) {}

// Counts only rows whose state is 0. A closed database and a failed query also give 0, so the
// result cannot tell them from an empty store.
int CPGisStore::countObjects(CGisObjectType type)
{
    if (!isDbOpen())
        return 0;
    QSqlQuery q = query();
    if (!q.exec(QStringLiteral("select count(*) from Gis_Data where TYPE=%1 and state=0")
                    .arg(int(type)) +
                projectFilter()) ||
        !q.next())
        return 0;
    return q.value(0).toInt();
}

int CPGisStore::GetPointCount()
{
    return countObjects(GIS_POINT);
}

int CPGisStore::GetLineCount()
{
    return countObjects(GIS_LINE);
}

int CPGisStore::GetPolygonCount()
{
    return countObjects(GIS_POLYGON);
}

bool CPGisStore::readNameList(const QString& where, QVariantList values, const QString& filter,
                              QList<GisDataBaseInfo>& list)
{
    if (!isDbOpen())
        return false;
    QString sql = QStringLiteral("select ID,TYPE,name,Styles from Gis_Data where ") + where;
    if (!filter.isEmpty()) {
        // A "%" or "_" the user types is a wildcard of the search.
        sql += QStringLiteral(" and NAME like ?");
        // The placeholder of the filter is the last one in the text, so its value must be added
        // after those the caller passed. A filter of "ab" is bound as "%ab%" and matches anywhere
        // in the name.
        values << QStringLiteral("%") + filter + QStringLiteral("%");
    }
    // A list can hold every object of the project: read it without Qt SQL's per-row copies.
    SqliteRows rows(*GetDabaBase(), sql + QStringLiteral(" order by id asc"), values);
    while (rows.next()) {
        list.append({int(rows.integer(0)), int(rows.integer(1)), rows.string(2), rows.string(3)});
    }
    // The loop ends the same way on an error as after the last row, so the error is asked for
    // afterwards; list may then already hold some rows.
    return rows.valid() && !rows.failed();
}

bool CPGisStore::GetNameList(READ_FLAG flag, QList<GisDataBaseInfo>& list, const QString& filter)
{
    return readNameList(QStringLiteral("state=0") + typeClause(flag) + projectFilter(), {}, filter,
                        list);
}

bool CPGisStore::GetNameList(READ_FLAG flag, QList<GisDataBaseInfo>& list)
{
    return GetNameList(flag, list, QString());
}

// Finds the row by type and ID alone, without the state and project conditions of the name
// lookups. Without full, the feature type and style keep the values the caller had.
bool CPGisStore::readObjectRow(CPGpsGisData& object, CGisObjectType type, int id, bool full,
                               QString& style)
{
    QSqlQuery q = query();
    if (!sqlhelp::run(q,
                      QStringLiteral("select id,name,remark,create_time,observer_time,project_id,"
                                     "FEATURE_TYPE_ID,Styles from Gis_Data where Type=? and id=?"),
                      {int(type), id}) ||
        !q.next())
        return false;
    object.m_id = q.value(0).toInt();
    object.m_name = q.value(1).toString();
    object.m_remark = q.value(2).toString();
    object.m_createTime = sqlhelp::parseTime(q.value(3).toString());
    object.m_observeTime = q.value(4).toInt();
    object.m_projectId = q.value(5).toInt();
    if (full) {
        object.m_featureTypeId = q.value(6).toInt();
        style = q.value(7).toString();
    }
    return true;
}

bool CPGisStore::GetPoint(CPGpsPoint& point, int id, bool full)
{
    if (!isDbOpen())
        return false;
    QString style;
    if (!readObjectRow(point, GIS_POINT, id, full, style))
        return false;
    if (full) {
        point.m_style = static_cast<int32_t>(number(style));
        // The result is not checked: a point that has no stored position still loads, and m_pos
        // keeps its earlier value.
        GetGeometryData(point.m_pos, point.m_id);
    }
    readAttributes(point);
    return true;
}

bool CPGisStore::GetLine(CPGpsLine& line, int id, bool full)
{
    if (!isDbOpen())
        return false;
    QString style;
    // The style is read whatever full says; here full only decides whether extent, length and
    // attributes are loaded too.
    if (!readObjectRow(line, GIS_LINE, id, true, style))
        return false;
    const QStringList parts = styleParts(style);
    // With fewer than three parts the object keeps the colour, style and width it came with.
    if (parts.size() > 2) {
        line.m_color = static_cast<uint32_t>(number(parts[0]));
        line.m_lineStyle = static_cast<uint16_t>(number(parts[1]));
        line.m_lineWidth = static_cast<uint16_t>(number(parts[2]));
    }
    if (full) {
        GetGeometryInfo(&line, READ_LINE);
        readAttributes(line);
    }
    return true;
}

bool CPGisStore::GetPolygon(CPGpsPolygon& polygon, int id, bool full)
{
    if (!isDbOpen())
        return false;
    QString style;
    if (!readObjectRow(polygon, GIS_POLYGON, id, true, style))
        return false;
    const QStringList parts = styleParts(style);
    // All five parts are needed, so a line style such as "255;1;3" changes nothing here.
    if (parts.size() > 4) {
        polygon.m_fillColor = static_cast<uint32_t>(number(parts[0]));
        polygon.m_fillStyle = static_cast<uint8_t>(number(parts[1]));
        polygon.m_color = static_cast<uint32_t>(number(parts[2]));
        polygon.m_lineStyle = static_cast<uint16_t>(number(parts[3]));
        polygon.m_lineWidth = static_cast<uint16_t>(number(parts[4]));
    }
    if (full)
        GetGeometryInfo(&polygon, READ_POLYGON);
    readAttributes(polygon);
    return true;
}

bool CPGisStore::GetPoint(CPGpsPoint& point, const QString& name, bool full)
{
    const int id = GetGisObjectIdFromName(name, GIS_POINT);
    // The lookup gives 0 for a closed database and -1 for no match or a failed query, so only an
    // id from 1 up is an object.
    return id >= 1 && GetPoint(point, id, full);
}

bool CPGisStore::GetLine(CPGpsLine& line, const QString& name, bool full)
{
    const int id = GetGisObjectIdFromName(name, GIS_LINE);
    return id >= 1 && GetLine(line, id, full);
}

bool CPGisStore::GetPolygon(CPGpsPolygon& polygon, const QString& name, bool full)
{
    const int id = GetGisObjectIdFromName(name, GIS_POLYGON);
    return id >= 1 && GetPolygon(polygon, id, full);
}

// Prepared once: every insert asks it, so an import of many points asks it once per point.
int CPGisStore::GetGisObjectIdFromName(const QString& name, CGisObjectType type)
{
    if (!isDbOpen())
        return 0;
    QSqlQuery* q = prepared(
        QStringLiteral("select ID from Gis_Data where state = ?   and type = ? and name = ?") +
        projectFilter());
    if (!q)
        return -1;
    const int id =
        sqlhelp::execWith(*q, {0, int(type), name}) && q->next() ? q->value(0).toInt() : -1;
    // The statement stays cached after this call, and an unfinished select would keep its read
    // lock on the file. The value is taken out above because finish discards the row.
    q->finish();
    return id;
}

// The condition ID<>? leaves out the object itself, so an edited object may keep its own name.
bool CPGisStore::sameNameExists(const QString& name, int id, CGisObjectType type)
{
    if (!isDbOpen())
        return false;
    QSqlQuery q = query();
    return sqlhelp::run(q,
                        QStringLiteral("select ID from Gis_Data where state=0 and type=? and "
                                       "NAME=? and ID<>?") +
                            projectFilter(),
                        {int(type), name, id}) &&
           q.next();
}

bool CPGisStore::CheckSameNamedPtExist(const QString& name, int id)
{
    return sameNameExists(name, id, GIS_POINT);
}

bool CPGisStore::CheckSameNamedLineExist(const QString& name, int id)
{
    return sameNameExists(name, id, GIS_LINE);
}

bool CPGisStore::CheckSameNamedPolygonExist(const QString& name, int id)
{
    return sameNameExists(name, id, GIS_POLYGON);
}

// Unlike the name lookups this has no state condition, so a row with a state other than 0 counts
// as existing. The Modify methods use the answer to choose between update and insert.
bool CPGisStore::IsExistGisObject(int id, CGisObjectType type)
{
    if (!isDbOpen())
        return false;
    QSqlQuery q = query();
    return sqlhelp::run(
               q,
               QStringLiteral("select count(*) from Gis_Data where   type = ? and id = ?") +
                   projectFilter(),
               {int(type), id}) &&
           q.next() && q.value(0).toInt() > 0;
}

// Walks the positions page by page, so a long track is never held in memory whole, and folds each
// page into the count, extent, length and, for a polygon, area. What must pass from one page to
// the next is carried in the line itself, in m_count and m_last.
bool CPGisStore::GetGeometryInfo(CPGpsLine* line, READ_FLAG flag)
{
    auto* polygon = flag == READ_POLYGON ? dynamic_cast<CPGpsPolygon*>(line) : nullptr;
    line->m_count = 0;
    const int pages = GetRcdPageCountInReadByPage(line->m_id);
    // Counts Geometry rows, not positions, and is moved on by GetGeometryData; one row can hold
    // many positions.
    int offset = 0;
    bool bordered = false;
    for (int page = 0; page < pages; ++page) {
        PosList list;
        GetGeometryData(list, line->m_id, offset, PageRows);
        if (!list.empty()) {
            MyRect extent;
            KZX2_Global::CalBorderRect(list, extent);
            // The first page that has positions sets the extent outright, because merging it with
            // the rectangle the line came with would let old bounds survive.
            line->m_border = bordered ? MyRect(std::min(line->m_border.Left(), extent.Left()),
                                               std::max(line->m_border.Right(), extent.Right()),
                                               std::min(line->m_border.Top(), extent.Top()),
                                               std::max(line->m_border.Bottom(), extent.Bottom()))
                                      : extent;
            bordered = true;
            line->m_length += line->CalLength(list);
            if (polygon)
                polygon->ReCalAreaAtInsertPt(list);
            // CalLength is given one page at a time, so the stretch between two pages is added
            // here. With A, B, C on one page and D, E on the next, this adds C to D.
            if (line->m_count > 0)
                line->m_length += geomath::distance(line->m_last, *list.front());
            else
                line->m_first = *list.front();
            // Must run before m_last is replaced: when the page holds a single position, the one
            // before it is the last of the earlier page.
            line->m_previous = list.size() > 1 ? *list[list.size() - 2] : line->m_last;
            line->m_last = *list.back();
            line->m_count += int(list.size());
        }
        KZX2_Global::ClearPosLst(list);
    }
    // Closes the ring from the last position to the first. It takes three positions, since with
    // two the same stretch would be counted twice.
    if (polygon && line->m_count >= 3)
        line->m_length += geomath::distance(line->m_last, line->m_first);
    return true;
}

// Returns a statement cached under its full SQL text, so a different project filter gets one of
// its own. The pointer belongs to the cache and is valid until databaseClosing. Callers of the
// same text share one statement, so each must take its values and call finish before returning.
QSqlQuery* CPGisStore::prepared(const QString& sql)
{
    std::unique_ptr<QSqlQuery>& slot = m_prepared[sql];
    if (!slot) {
        auto statement = std::make_unique<QSqlQuery>(*GetDabaBase());
        if (!sqlhelp::prepare(*statement, sql)) {
            // The lookup above has already inserted an empty slot. Erasing it leaves slot
            // dangling, so the method must return at once; the next call prepares again.
            m_prepared.erase(sql);
            return nullptr;
        }
        slot = std::move(statement);
    }
    return slot.get();
}

void CPGisStore::databaseClosing()
{
    // Qt needs the queries of a connection destroyed before the connection is unregistered, which
    // happens right after this call.
    m_prepared.clear();
    m_appender.reset();
}

// Takes SQL with exactly one placeholder, the object's ID. SUM over no rows is NULL, which reads
// as 0, the same answer as for a failure.
int CPGisStore::sumQuery(const QString& sql, int dataId)
{
    if (!isDbOpen())
        return 0;
    QSqlQuery* q = prepared(sql);
    if (!q)
        return 0;
    const int sum = sqlhelp::execWith(*q, {dataId}) && q->next() ? q->value(0).toInt() : 0;
    q->finish();
    return sum;
}

int CPGisStore::GetGeometryDataCount(int dataId)
{
    return sumQuery(QStringLiteral("select SUM(PT_COUNT) from Geometry where gis_data_id = ?"),
                    dataId);
}

int CPGisStore::GetGeometryDataRcdCounts(int dataId)
{
    return sumQuery(
        QStringLiteral("select count(*) as count from Geometry where Gis_Data_ID = ?  order by id"),
        dataId);
}

int CPGisStore::GetRcdPageCountInReadByPage(int dataId)
{
    const int rows = GetGeometryDataRcdCounts(dataId);
    if (rows <= 0)
        return 0;
    // Rounds up, so one row more than a full page makes two pages.
    return rows / PageRows + (rows % PageRows ? 1 : 0);
}

int CPGisStore::GetGeometryNoneBlockPtsCount(int dataId)
{
    // Blocks are written with type 0, so the query below sums the positions in rows of type 1. A
    // store that does not pack answers 0 without asking.
    if (!packsGeometry())
        return 0;
    return sumQuery(
        QStringLiteral("select SUM(PT_COUNT) from Geometry where Gis_Data_ID = ? AND type=1"),
        dataId);
}

bool CPGisStore::readRecords(QSqlQuery& q, PosList& list, int* rowsRead)
{
    while (q.next()) {
        const QByteArray blob = q.value(1).toByteArray();
        // The blob size decides, not PT_COUNT: 250 bytes give 2 positions and the last 32 bytes
        // are ignored.
        const int count = blob.size() / kRecordSize;
        for (int i = 0; i < count; ++i) {
            PositionInfo* pos = PositionInfo::AllocPosInfo();
            if (!pos)
                return false;
            // Constructs the object in the storage AllocPosInfo returned, before readFromBuffer
            // fills it.
            new (pos) PositionInfo;
            pos->readFromBuffer(blob.constData() + i * kRecordSize);
            list.push_back(pos);
        }
        // Counts the row even when its blob held no whole position, so the next page starts after
        // it.
        if (rowsRead)
            ++*rowsRead;
    }
    return true;
}

// rowOffset is both input and output: starting at 0, a call that reads 50 rows leaves it at 50,
// ready for the next page. Positions are appended to list, which is not cleared.
bool CPGisStore::GetGeometryData(PosList& list, int dataId, int& rowOffset, int rowCount)
{
    if (!isDbOpen())
        return false;
    QSqlQuery q = query();
    // The object's index is ordered by kind and count before the row id: a page chosen by ID
    // from the index alone, then read by row id, spares sorting every row's blob per page.
    const QString sql =
        QStringLiteral(
            "select PT_COUNT, GEOMETRY from Geometry where ID in (select ID from "
            "Geometry where gis_data_id = ? ORDER BY ID ASC limit %1,%2) ORDER BY ID ASC")
            .arg(rowOffset)
            .arg(rowCount);
    if (!sqlhelp::prepare(q, sql))
        return false;
    q.addBindValue(dataId);
    return q.exec() && readRecords(q, list, &rowOffset);
}

bool CPGisStore::GetGeometryData(PosList& list, int dataId)
{
    if (!isDbOpen())
        return false;
    QSqlQuery q = query();
    return sqlhelp::run(q,
                        QStringLiteral("select PT_COUNT, GEOMETRY from Geometry where gis_data_id "
                                       "= ? ORDER BY ID ASC"),
                        {dataId}) &&
           readRecords(q, list, nullptr);
}

bool CPGisStore::GetGeometryData(PositionInfo& first, int dataId)
{
    if (!isDbOpen())
        return false;
    QSqlQuery q = query();
    if (!sqlhelp::run(q,
                      QStringLiteral("select PT_COUNT, GEOMETRY from Geometry where gis_data_id = "
                                     "? ORDER BY ID ASC"),
                      {dataId}))
        return false;
    if (q.next()) {
        const QByteArray blob = q.value(1).toByteArray();
        if (blob.size() >= kRecordSize)
            first.readFromBuffer(blob.constData());
    }
    // True means the query ran, not that a position was found: without rows, or with a blob under
    // 109 bytes, first stays unchanged.
    return true;
}

bool CPGisStore::RemoveGeometryData(int dataId)
{
    if (!isDbOpen())
        return false;
    QSqlQuery q = query();
    return sqlhelp::run(q, QStringLiteral("delete from Geometry where Gis_Data_ID = ?"), {dataId});
}

// For use inside a transaction the caller already holds, as in insertObject; AppendGeometryPt is
// the counterpart for a single fix on its own.
bool CPGisStore::appendOne(const PositionInfo& pos, int dataId)
{
    GeometryAppender* positions = appender();
    char record[kRecordSize];
    pos.writeToBuffer(record);
    return positions && positions->appendWithin(record, dataId);
}

// The count and the insert (or the packing) share one transaction: the file is locked and its
// journal checked once per fix instead of once per statement.
bool CPGisStore::AppendGeometryPt(PositionInfo& pos, int dataId)
{
    if (!isDbOpen())
        return false;
    GeometryAppender* positions = appender();
    char record[kRecordSize];
    pos.writeToBuffer(record);
    return positions && positions->append(record, dataId);
}

// Created on first use and again after databaseClosing has dropped it. When creation fails the
// result is null and the next call tries again, so callers test it.
GeometryAppender* CPGisStore::appender()
{
    if (!m_appender)
        m_appender = GeometryAppender::create(*GetDabaBase(), packsGeometry());
    return m_appender.get();
}

// Opens no transaction, so it can run inside the one of insertObject or AppendGeometryPts. An
// empty list succeeds without a row, which lets a line be inserted before it has positions.
bool CPGisStore::insertBlock(const PosList& list, int dataId)
{
    if (list.empty())
        return true;
    QSqlQuery q = query();
    if (!sqlhelp::prepare(q, QStringLiteral("insert into Geometry(gis_data_id, type, PT_COUNT, "
                                            "Geometry) values(:dataId, 0, :ptCt, :geo)")))
        return false;
    q.bindValue(QStringLiteral(":dataId"), dataId);
    // PT_COUNT must equal the number of packed records, because the count queries sum this column
    // and do not open the blobs.
    q.bindValue(QStringLiteral(":ptCt"), int(list.size()));
    q.bindValue(QStringLiteral(":geo"), packList(list));
    return sqlhelp::exec(q);
}

bool CPGisStore::AppendGeometryPts(const PosList& list, int dataId)
{
    if (!isDbOpen())
        return false;
    if (list.empty())
        return true;
    return sqlhelp::transaction(*GetDabaBase(), [&] { return insertBlock(list, dataId); });
}

bool CPGisStore::UpdatePointGeometry(PositionInfo& pos, int dataId)
{
    if (!isDbOpen())
        return false;
    // Without stored positions there is nothing to replace, so the position goes in by the normal
    // append path.
    if (GetGeometryDataCount(dataId) <= 0)
        return AppendGeometryPt(pos, dataId);
    // One block row of one position replaces whatever rows the object had.
    return sqlhelp::transaction(*GetDabaBase(), [&] {
        QSqlQuery q = query();
        return sqlhelp::run(q, QStringLiteral("delete from Geometry where Gis_Data_ID = ?"),
                            {dataId}) &&
               sqlhelp::run(q,
                            QStringLiteral("insert into Geometry(gis_data_id, type, PT_COUNT, "
                                           "Geometry) values(?, 0, 1, ?)"),
                            {dataId, packRecord(pos)});
    });
}

bool CPGisStore::insertObject(CPGpsGisData& object, CGisObjectType type, const QString& style,
                              int state, const std::function<bool(int id)>& writePositions)
{
    // Only -1, no object of this type and name, lets the insert go on; an ID that is found refuses
    // the duplicate.
    if (!isDbOpen() || GetGisObjectIdFromName(object.m_name, type) != -1)
        return false;
    object.m_createTime = sqlhelp::validTime(object.m_createTime);
    const int oldId = object.m_id;
    const bool ok = sqlhelp::transaction(*GetDabaBase(), [&] {
        QSqlQuery* q = prepared(QStringLiteral(
            "insert into Gis_Data (PROJECT_ID, TYPE, FEATURE_TYPE_ID, NAME, REMARK, "
            "CREATE_TIME, OBSERVER_TIME, Styles, STATE) values (?, ?, ?, ?, ?, ?, ?, ?, ?)"));
        if (!q)
            return false;
        const bool inserted = sqlhelp::execWith(
            *q,
            {newRowProjectId(), int(type), object.m_featureTypeId, object.m_name, object.m_remark,
             sqlhelp::timeText(object.m_createTime), object.m_observeTime, style, state});
        // Read before finish, because Qt gives no insert ID for a query that is no longer active.
        const QVariant id = q->lastInsertId();
        q->finish();
        if (!inserted)
            return false;
        // Set before the next step because writeAttributes gets only the object and needs the new
        // ID from it. If the attributes or the positions fail, the new row is rolled back with
        // them.
        object.m_id = id.toInt();
        return (object.m_attrValues.empty() || writeAttributes(object)) &&
               writePositions(object.m_id);
    });
    // After a rollback the new ID names no row, so the object gets its earlier one back.
    if (!ok)
        object.m_id = oldId;
    return ok;
}

bool CPGisStore::InsertPoint(CPGpsPoint& point, bool withPosition)
{
    // Without withPosition only the row and the attributes are stored, and a position can be added
    // later.
    return insertObject(point, GIS_POINT, pointStyleText(point), 0,
                        [&](int id) { return !withPosition || appendOne(point.m_pos, id); });
}

bool CPGisStore::InsertLine(CPGpsLine& line)
{
    return insertObject(line, GIS_LINE, lineStyleText(line), 0,
                        [&](int id) { return insertBlock(line.m_posList, id); });
}

bool CPGisStore::InsertPolygon(CPGpsPolygon& polygon)
{
    return insertObject(polygon, GIS_POLYGON, polygonStyleText(polygon), 0,
                        [&](int id) { return insertBlock(polygon.m_posList, id); });
}

// Rewrites the row and its attribute values together. Positions, project and state are left as
// they are; UpdatePointGeometry replaces the position of a point.
bool CPGisStore::modifyObject(CPGpsGisData& object, const QString& style)
{
    object.m_createTime = sqlhelp::validTime(object.m_createTime);
    return sqlhelp::transaction(*GetDabaBase(), [&] {
        QSqlQuery q = query();
        return sqlhelp::run(q,
                            QStringLiteral("update gis_data set name=?, remark=?, create_time=?, "
                                           "OBSERVER_TIME=?, Styles=?, FEATURE_TYPE_ID=? where "
                                           "id = ?"),
                            {object.m_name, object.m_remark, sqlhelp::timeText(object.m_createTime),
                             object.m_observeTime, style, object.m_featureTypeId, object.m_id}) &&
               rewriteAttributes(object);
    });
}

bool CPGisStore::ModifyPoint(CPGpsPoint& point)
{
    if (!isDbOpen())
        return false;
    // An object that is not in the store is inserted instead and takes a new ID, and the insert
    // can still be refused because of its name.
    if (point.m_id < 1 || !IsExistGisObject(point.m_id, GIS_POINT))
        return InsertPoint(point, true);
    return modifyObject(point, pointStyleText(point));
}

bool CPGisStore::ModifyLine(CPGpsLine& line)
{
    if (!isDbOpen())
        return false;
    // The insert writes m_posList as well, while the update below does not touch stored positions.
    if (line.m_id < 1 || !IsExistGisObject(line.m_id, GIS_LINE))
        return InsertLine(line);
    return modifyObject(line, lineStyleText(line));
}

bool CPGisStore::ModifyPolygon(CPGpsPolygon& polygon)
{
    if (!isDbOpen())
        return false;
    if (polygon.m_id < 1 || !IsExistGisObject(polygon.m_id, GIS_POLYGON))
        return InsertPolygon(polygon);
    return modifyObject(polygon, polygonStyleText(polygon));
}

bool CPGisStore::DelGisData(int id)
{
    if (!isDbOpen())
        return false;
    QSqlQuery q = query();
    // True means the statement ran, so an ID without a row succeeds too. Geometry rows are not
    // named here; their removal is left to the schema.
    return sqlhelp::run(q, QStringLiteral("delete from Gis_Data where ID=%1").arg(id), {});
}
