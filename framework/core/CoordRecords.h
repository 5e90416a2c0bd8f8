#pragma once

#include "kelvane_export.h"

#include <QDataStream>
#include <QMetaType>

#include <cstdint>

// Records that describe a coordinate system: ellipsoid, national projection, datum shift and the
// display choices that go with them. Plain values; every name field stays zero-terminated.

enum enumCoorType : int32_t
{
    CoordGeographic = 0, // latitude B, longitude L, height H
    CoordPlane = 1,      // northing x, easting y, height h of the slot's projection
    CoordGeocentric = 2, // X, Y, Z; only the datum fitting knows it
};

enum enumPoiFormat : int32_t
{
    PoiDegree = 0,
    PoiDegreeMinute = 1,
    PoiDegreeMinuteSecond = 2,
};

// North reference of bearings: 0 needs no correction, 1 and 2 use the slot's magAngle.
enum enumBaseNorth : int32_t
{
    BaseNorthNone = 0,
    BaseNorthCorrected1 = 1,
    BaseNorthCorrected2 = 2,
};

enum enumEllipType : int32_t
{
    EllipWGS84 = 0,
    EllipBJ54 = 1,
    EllipXA80 = 2,
    EllipCGCS2000 = 3,
    EllipUser = 4,
};

enum enumElevationType : int32_t
{
    ElevationSeaLevel = 0, // left as they are by the display and storage conversions
    ElevationEllipsoid = 1,
};

enum enumProjection : int32_t
{
    ProjAlbers = 0,
    ProjBonne = 1,
    ProjEquidistantConic = 2,
    ProjLambert1SP = 3,
    ProjLambert2SP = 4,
    ProjMercator = 5,
    ProjPolyconic = 6,
    ProjTransverseMercator = 7,
    ProjUTM = 8,
    ProjUserUTM = 9,
};

constexpr int kEllipseNameChars = 128;
constexpr int kProjectionNameChars = 128;
constexpr int kCoordNameChars = 32;
constexpr int kCtrlPtNameChars = 15;

struct KELVANE_EXPORT ST_ELLIPSE_PARA
{
    char name[kEllipseNameChars + 1];
    double longAxis; // semi-major axis, metres
    double rate;     // inverse flattening
    enumEllipType type;

    ST_ELLIPSE_PARA();
    ST_ELLIPSE_PARA(const char* ellipseName, double semiMajorAxis, double inverseFlattening,
                    enumEllipType ellipseType);
    ST_ELLIPSE_PARA(const ST_ELLIPSE_PARA& other);
    ST_ELLIPSE_PARA& operator=(const ST_ELLIPSE_PARA& other);
};

struct KELVANE_EXPORT ST_NATION_PROJECTION
{
    char name[kProjectionNameChars + 1];
    double falseNorthing;
    double falseEasting;
    double originLatitude;  // degrees
    double centralMeridian; // degrees
    double scaleFactor;
    double stdParallel1; // degrees
    double stdParallel2; // degrees
    double extraParam1;
    double zone; // UTM zone, used truncated
    double extraParam2;
    enumProjection type;

    ST_NATION_PROJECTION();
    ST_NATION_PROJECTION(const char* projectionName, double northing, double easting,
                         double latitude, double meridian, double scale, double parallel1,
                         double parallel2, double extra1, double utmZone, double extra2,
                         enumProjection projectionType);
    ST_NATION_PROJECTION(const ST_NATION_PROJECTION& other);
    ST_NATION_PROJECTION& operator=(const ST_NATION_PROJECTION& other);
};

struct ST_LOCAL_PROJECTION
{
    double fourPara1 = 0.0;
    double fourPara2 = 0.0;
    double fourPara3 = 0.0;
    double fourPara4 = 0.0;
};

struct ST_HEIGHTFIT_PARA
{
    double heightPara1 = 0.0;
    double heightPara2 = 0.0;
    double heightPara3 = 0.0;
    double heightPara4 = 0.0;
    double heightPara5 = 0.0;
    double heightPara6 = 0.0;
};

struct ST_IS_SEVEN_FOUR
{
    bool bursaEnable = false;
    bool fourParaEnable = false;
    bool heightEnable = false;
};

// Takes coordinates of the slot's datum to WGS84. Rotations are stored with the opposite sign
// of the one GDAL is given.
struct ST_BURSA_PARA
{
    double DX = 0.0; // metres
    double DY = 0.0;
    double DZ = 0.0;
    double RX = 0.0; // arc seconds
    double RY = 0.0;
    double RZ = 0.0;
    double K = 0.0; // parts per million
};

struct KELVANE_EXPORT ST_COORSYSPARA
{
    char name[kCoordNameChars + 1];
    ST_IS_SEVEN_FOUR paraEnable;
    ST_LOCAL_PROJECTION fourPara;
    ST_NATION_PROJECTION nationProj;
    ST_HEIGHTFIT_PARA heightPara;
    ST_ELLIPSE_PARA ellipsePara;
    ST_BURSA_PARA bursaPara;
    enumCoorType coordType;
    enumPoiFormat poiFormat;
    enumBaseNorth baseNorth;
    double magAngle;
    enumElevationType elevationType;
    double txHeight; // antenna height, metres

    ST_COORSYSPARA();
    ST_COORSYSPARA(const ST_COORSYSPARA& other);
    ST_COORSYSPARA& operator=(const ST_COORSYSPARA& other);
};

// A point: latitude, longitude, height; or northing, easting, height; or X, Y, Z.
struct ST_PT
{
    double x = 0.0;
    double y = 0.0;
    double h = 0.0;
};

// One control-point pair: source point, target point and a triple nothing reads.
struct ST_CTRLPT
{
    ST_PT src;
    ST_PT dst;
    ST_PT unused;

    ST_CTRLPT() = default;
    ST_CTRLPT(double srcX, double srcY, double srcH, double dstX, double dstY, double dstH)
        : src{srcX, srcY, srcH}, dst{dstX, dstY, dstH}
    {}
};

struct KELVANE_EXPORT CTRLPT_CONFIG
{
    char name[kCtrlPtNameChars + 1];
    double value1 = 0.0;
    double value2 = 0.0;
    double value3 = 0.0;
    double value4 = 0.0;
    double value5 = 0.0;
    double value6 = 0.0;
    double value7 = 0.0;
    double value8 = 0.0;
    double value9 = 0.0;
    bool flag1 = true;
    bool flag2 = true;
    bool flag3 = true;

    CTRLPT_CONFIG();
    CTRLPT_CONFIG(const CTRLPT_CONFIG& other);
    CTRLPT_CONFIG& operator=(const CTRLPT_CONFIG& other);
};

// The predefined ellipsoids, built at load.
KELVANE_EXPORT extern const ST_ELLIPSE_PARA g_EllipseWGS84;
KELVANE_EXPORT extern const ST_ELLIPSE_PARA g_EllipseBJ54;
KELVANE_EXPORT extern const ST_ELLIPSE_PARA g_EllipseXA80;
KELVANE_EXPORT extern const ST_ELLIPSE_PARA g_EllipseCGCS2000;

// The predefined ellipsoid of types 0 to 3; null for any other type.
KELVANE_EXPORT const ST_ELLIPSE_PARA* predefinedEllipse(int type);
// Entry code (0 to 9) of the projection table.
KELVANE_EXPORT ST_NATION_PROJECTION projectionTableEntry(int code);
// A slot at its defaults: WGS84, geographic, the transverse Mercator entry, seven parameters on.
KELVANE_EXPORT ST_COORSYSPARA defaultCoordSystem();

// Copies at most maxChars characters of text (up to its zero byte) into field, which holds
// maxChars + 1 bytes and is cleared first.
KELVANE_EXPORT void copyName(char* field, int maxChars, const char* text);

// Data-stream forms, big-endian as QSettings streams them. Reading checks every length against
// the bytes left and the stream after each slot; a slot that fails reads as defaultCoordSystem()
// and leaves the stream at ReadCorruptData or ReadPastEnd.
KELVANE_EXPORT QDataStream& operator<<(QDataStream& stream, const ST_COORSYSPARA& value);
KELVANE_EXPORT QDataStream& operator>>(QDataStream& stream, ST_COORSYSPARA& value);
KELVANE_EXPORT QDataStream& operator<<(QDataStream& stream, const CTRLPT_CONFIG& value);
KELVANE_EXPORT QDataStream& operator>>(QDataStream& stream, CTRLPT_CONFIG& value);

Q_DECLARE_METATYPE(ST_COORSYSPARA)
Q_DECLARE_METATYPE(CTRLPT_CONFIG)
