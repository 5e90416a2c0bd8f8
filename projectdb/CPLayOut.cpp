/*
 * Sets up the stake-out store as one without projects: the filter is empty, new rows carry the
 * fixed project id 1, and positions stay as single rows.
 */
#include "projectdb/CPLayOut.h"

#include "projectdb/SqlHelpers.h"

#include <QSqlQuery>

const QString CPLayOut::layoutFileSuffix = QStringLiteral(".lyOt");
const QString CPLayOut::badlayoutSuffix = QStringLiteral(".bad");

CPLayOut::CPLayOut()
{
    SetConnType(DB_CONN_LAYOUT);
}

bool CPLayOut::DelAllGisData()
{
    if (!isDbOpen())
        return false;
    QSqlQuery q = query();
    return sqlhelp::run(q, QStringLiteral("delete from Gis_Data "), {});
}

QString CPLayOut::projectFilter() const
{
    return QString();
}

int CPLayOut::newRowProjectId() const
{
    return 1;
}

bool CPLayOut::packsGeometry() const
{
    return false;
}
