#pragma once

#include "featurelib/AttrValue.h"
#include "projectdb/CPGpsBaseData.h"

#include <QVector>

#include <cstdint>
#include <vector>

// A recorded feature: its project, library and feature type, how long it was collected, and its
// attribute values with, in parallel, the id of each value's attribute template.
class MORVASK_EXPORT CPGpsGisData : public CPGpsBaseData
{
public:
    int m_projectId = 0;
    int m_libId = 0;
    int m_featureTypeId = 0;
    int32_t m_observeTime = 0; // seconds spent collecting
    AttrValueList m_attrValues;
    QVector<int> m_attrIds;
};
