#pragma once

#include "framework/mapview/CPMapUserLayer.h"
#include "kelvane_export.h"

class CActivityArea;
class CActivityLine;

// The layer of the object being collected, drawn above every other layer. The recorder appends
// new vertices to the engine objects directly.
class KELVANE_EXPORT CPMapActivityLayer : public CPMapUserLayer
{
    Q_OBJECT

public:
    CPMapActivityLayer(CUserLayer* layer, QObject* parent);

    int AddActivityLine(CPGpsLine* line, unsigned id);
    int AddActivityPolygon(CPGpsPolygon* area, unsigned id);
    // Any activity kind passes (areas and tracks are activity lines too).
    CActivityLine* GetActivityLine(unsigned id) const;
    CActivityArea* GetActivityPolygon(unsigned id) const;
};
