#pragma once

#include "morvask_export.h"

#include <QDateTime>
#include <QString>

// Root of the recorded objects: the row id, name, remark and creation time (UTC).
class MORVASK_EXPORT CPGpsBaseData
{
public:
    CPGpsBaseData();
    CPGpsBaseData(const CPGpsBaseData&) = default;
    CPGpsBaseData& operator=(const CPGpsBaseData&) = default;
    virtual ~CPGpsBaseData() = default;
    virtual void ReSet();

    int m_id = 0; // row id in the database; 0 while not stored
    QString m_name;
    QString m_remark;
    QDateTime m_createTime;
};
