#pragma once

#include <cstdint>

// Codes the settings store and the pages and formatting routines read back.

// Machine type of "gps/Machine"; the rows of the built-in machine table.
enum enumMachineType : int32_t
{
    MachineCommon = 1,
    MachinePX215LK = 2,
    MachinePX307K = 3,
};

// Height unit of every display: 0 metres, 1 feet.
enum enumHeightUnit : int32_t
{
    HeightMetric = 0,
    HeightFoot = 1,
};

// Distance (and speed) unit: 0 metric, 1 nautical, 2 imperial.
enum enumDisUnit : int32_t
{
    DisMetric = 0,
    DisMarine = 1,
    DisEnglish = 2,
};

// Area unit: 0 square metres, 1 mu.
enum enumAreaFormat : int32_t
{
    AreaMetric = 0,
    AreaChinese = 1,
};

// Vertex insertion mode of line and area recording: 1 a vertex by time, 2 by distance.
enum GIS_MODE : int32_t
{
    GisModeTime = 1,
    GisModeDistance = 2,
};
