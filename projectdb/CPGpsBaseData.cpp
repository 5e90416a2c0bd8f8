/*
 * Makes a new object's creation time UTC; the base reset does nothing.
 */
#include "projectdb/CPGpsBaseData.h"

CPGpsBaseData::CPGpsBaseData()
{
    m_createTime.setTimeSpec(Qt::UTC);
}

void CPGpsBaseData::ReSet() {}
