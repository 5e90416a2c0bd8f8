#include "projectdb/CPProject.h"

#include "projectdb/CPGpsPoint.h"
#include "projectdb/CPGpsPolygon.h"
#include "projectdb/SqlHelpers.h"

#include <QSqlQuery>
#include <QVariant>

bool CPProject::SetDataState(int id, int state)
{
    QSqlQuery q = query();
    return sqlhelp::run(
        q, QStringLiteral("update Gis_Data set state = ? where id = ? and project_id = ?"),
        {state, id, m_id});
}

bool CPProject::IsDataExist(int id, int state)
{
    QSqlQuery q = query();
    return sqlhelp::run(q,
                        QStringLiteral(
                            "select * from Gis_Data where state = ? and id = ? and project_id = ?"),
                        {state, id, m_id}) &&
           q.next();
}

int CPProject::collectingId(CGisObjectType type)
{
    if (!isDbOpen())
        return -1;
    QSqlQuery q = query();
    if (!sqlhelp::run(
            q, QStringLiteral("select ID from Gis_Data where TYPE=? and STATE=1") + projectFilter(),
            {int(type)}) ||
        !q.next())
        return -1;
    return q.value(0).toInt();
}

// An object is inserted directly with STATE 1, in one transaction with its values and
// positions; a finished object that is taken up again is only marked.
bool CPProject::beginCollect(CPGpsGisData& object, CGisObjectType type, const QString& style,
                             const std::function<bool(int)>& writePositions)
{
    if (!isDbOpen() || collectingId(type) >= 1)
        return false;
    if (object.m_id > 0 && !IsDataExist(object.m_id, 0))
        object.m_id = 0;
    if (object.m_id > 0)
        return SetDataState(object.m_id, 1);
    return insertObject(object, type, style, 1, writePositions);
}

bool CPProject::finishCollect(CGisObjectType type)
{
    const int id = collectingId(type);
    return id >= 1 && SetDataState(id, 0);
}

bool CPProject::cancelCollect(CGisObjectType type)
{
    if (!isDbOpen())
        return false;
    QSqlQuery q = query();
    return sqlhelp::run(
        q, QStringLiteral("delete from Gis_Data where TYPE=? and STATE=1") + projectFilter(),
        {int(type)});
}

bool CPProject::BeginCollectPt(CPGpsPoint& point)
{
    return beginCollect(point, GIS_POINT, pointStyleText(point), [](int) { return true; });
}

bool CPProject::BeginCollectLine(CPGpsLine& line)
{
    return beginCollect(line, GIS_LINE, lineStyleText(line),
                        [&](int id) { return insertBlock(line.m_posList, id); });
}

bool CPProject::BeginCollectPolygon(CPGpsPolygon& polygon)
{
    return beginCollect(polygon, GIS_POLYGON, polygonStyleText(polygon),
                        [&](int id) { return insertBlock(polygon.m_posList, id); });
}

bool CPProject::FinishedCollectPt()
{
    return finishCollect(GIS_POINT);
}

bool CPProject::FinishedCollectLine()
{
    return finishCollect(GIS_LINE);
}

bool CPProject::FinishedCollectPolygon()
{
    return finishCollect(GIS_POLYGON);
}

bool CPProject::CancelCollectPt()
{
    return cancelCollect(GIS_POINT);
}

bool CPProject::CancelCollectLine()
{
    return cancelCollect(GIS_LINE);
}

bool CPProject::CancelCollectPolygon()
{
    return cancelCollect(GIS_POLYGON);
}

int CPProject::GetCollectingPtID()
{
    return collectingId(GIS_POINT);
}

int CPProject::GetCollectingLineID()
{
    return collectingId(GIS_LINE);
}

int CPProject::GetCollectingPolygonID()
{
    return collectingId(GIS_POLYGON);
}
