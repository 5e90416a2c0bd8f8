#pragma once

#include "projectdb/CPGisStore.h"

// The stake-out targets in "LayOut.lyOt": points, lines and areas to find again in the field,
// outside any project. No attribute values, no attachments, no packing of positions; every
// count, list and name test covers the whole store.
class MORVASK_EXPORT CPLayOut : public CPGisStore
{
public:
    static const QString layoutFileSuffix; // ".lyOt"
    static const QString badlayoutSuffix;  // ".bad"

    CPLayOut();

    using CPGisStore::GetGeometryInfo;
    // Deletes every target with its positions.
    bool DelAllGisData();

protected:
    QString projectFilter() const override;
    int newRowProjectId() const override;
    bool packsGeometry() const override;
};
