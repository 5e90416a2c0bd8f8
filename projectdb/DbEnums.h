#pragma once

// Which objects a name list or geometry summary covers; other values mean every kind.
enum READ_FLAG
{
    READ_POINT = 1,
    READ_LINE = 2,
    READ_POLYGON = 3
};

// Kind of a recorded object: the TYPE codes of Gis_Data.
enum CGisObjectType
{
    GIS_POINT = 1,
    GIS_LINE = 2,
    GIS_POLYGON = 3
};
