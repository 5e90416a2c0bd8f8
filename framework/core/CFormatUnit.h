#pragma once

#include "kelvane_export.h"

#include "framework/core/CoordRecords.h"

// Converts positions between WGS84 and the user's coordinate systems, and between geographic
// (B, L, H), plane (x northing, y easting, h) and geocentric (X, Y, Z) forms. Positions travel
// latitude or northing first. A conversion that fails (no transformation, a point GDAL cannot
// transform, a result that is not finite) reports false and leaves its results untouched.
class KELVANE_EXPORT CFormatUnit
{
public:
    // WGS84 (latitude, longitude, height) into the record's own form; the height is converted
    // only for elevation type 1 and is the input height otherwise.
    bool GetPosDsp(double lat, double lon, double height, double& first, double& second, double& h,
                   const ST_COORSYSPARA& record, enumElevationType elevation) const;
    // The same into the current slot of the document's settings; returns that slot's form.
    // converted, when given, tells whether the results hold the converted position.
    enumCoorType GetPosDsp(double lat, double lon, double height, double& first, double& second,
                           double& h, bool* converted = nullptr) const;
    // A position in the current slot's own form into WGS84; false refuses it.
    bool GetPosSave(double first, double second, double height, double& lat, double& lon,
                    double& h) const;

    // Geographic form of the record to its plane form, and back.
    static bool BLH_xyh(ST_PT point, ST_PT* result, const ST_COORSYSPARA& record);
    static bool xyh_BLH(ST_PT point, ST_PT* result, const ST_COORSYSPARA& record);
    // From the source record in its own form to the target record in its own form.
    static bool BLH_xyh(ST_PT point, ST_PT* result, const ST_COORSYSPARA& source,
                        const ST_COORSYSPARA& target);
    static bool BLH_BLH(ST_PT point, ST_PT* result, const ST_COORSYSPARA& source,
                        const ST_COORSYSPARA& target);
    // Geographic and geocentric on one ellipsoid, no datum shift. False, result untouched, for
    // a latitude beyond the pole and for the centre of the earth.
    static bool BLH_XYZ(ST_PT point, ST_PT* result, const ST_ELLIPSE_PARA* ellipse);
    static bool XYZ_BLH(ST_PT point, ST_PT* result, const ST_ELLIPSE_PARA* ellipse);
    // From the record in its own form to WGS84 geocentric coordinates.
    static bool toWGS84XYZ(ST_PT point, ST_PT* result, const ST_COORSYSPARA& record);
};
