/*
 * Implements the value records behind a coordinate system: ellipsoid, projection, whole slot and
 * control-point configuration, with the predefined tables they start from. The records hold their
 * names in fixed character arrays, which are filled through copyName so that they are bounded and
 * zero-padded. Copying is written out by hand, field by field. defaultCoordSystem builds on the
 * constructors and on projectionTableEntry to give the state a slot starts from.
 */
#include "framework/core/CoordRecords.h"

#include <cstring>

// The second figure is the semi-major axis in metres, the third the inverse flattening, so the
// flattening itself is 1 / 298.257223563, about 0.00335. These objects are built by a constructor
// at load time; static objects in other sources should not count on them being ready.
const ST_ELLIPSE_PARA g_EllipseWGS84("WGS84", 6378137.0, 298.257223563, EllipWGS84);
const ST_ELLIPSE_PARA g_EllipseBJ54("BJ54", 6378245.0, 298.3, EllipBJ54);
const ST_ELLIPSE_PARA g_EllipseXA80("XA80", 6378140.0, 298.257, EllipXA80);
// Same axis as WGS84, and the inverse flattening differs only from the sixth decimal on, so tell
// the two apart by type and not by comparing rounded figures.
const ST_ELLIPSE_PARA g_EllipseCGCS2000("CGCS2000", 6378137.0, 298.257222101, EllipCGCS2000);

// The field must have room for maxChars + 1 bytes: all are zeroed first, then at most maxChars are
// copied, so the last stays 0. With maxChars 4, "WGS84" becomes "WGS8". A null text gives an empty
// name. Text must not lie inside the field, since the clearing would wipe it before the copy.
void copyName(char* field, int maxChars, const char* text)
{
    std::memset(field, 0, static_cast<size_t>(maxChars) + 1);
    if (text != nullptr)
        std::memcpy(field, text, strnlen(text, static_cast<size_t>(maxChars)));
}

ST_ELLIPSE_PARA::ST_ELLIPSE_PARA() : ST_ELLIPSE_PARA("WGS84", 6378137.0, 298.257223563, EllipWGS84)
{}

ST_ELLIPSE_PARA::ST_ELLIPSE_PARA(const char* ellipseName, double semiMajorAxis,
                                 double inverseFlattening, enumEllipType ellipseType)
    : longAxis(semiMajorAxis), rate(inverseFlattening), type(ellipseType)
{
    copyName(name, kEllipseNameChars, ellipseName);
}

ST_ELLIPSE_PARA::ST_ELLIPSE_PARA(const ST_ELLIPSE_PARA& other)
    : ST_ELLIPSE_PARA(other.name, other.longAxis, other.rate, other.type)
{}

ST_ELLIPSE_PARA& ST_ELLIPSE_PARA::operator=(const ST_ELLIPSE_PARA& other)
{
    // Needed for more than speed: on self-assignment copyName would clear the name before reading
    // it.
    if (this != &other) {
        copyName(name, kEllipseNameChars, other.name);
        longAxis = other.longAxis;
        rate = other.rate;
        type = other.type;
    }
    return *this;
}

// A default projection is Albers with a scale factor of 0; projectionTableEntry supplies records
// with filled-in figures.
ST_NATION_PROJECTION::ST_NATION_PROJECTION()
    : ST_NATION_PROJECTION("", 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, ProjAlbers)
{}

// Ten doubles in a row let swapped arguments compile unnoticed. Northing comes before easting, and
// the zone stands between the two extra parameters.
ST_NATION_PROJECTION::ST_NATION_PROJECTION(const char* projectionName, double northing,
                                           double easting, double latitude, double meridian,
                                           double scale, double parallel1, double parallel2,
                                           double extra1, double utmZone, double extra2,
                                           enumProjection projectionType)
    : falseNorthing(northing), falseEasting(easting), originLatitude(latitude),
      centralMeridian(meridian), scaleFactor(scale), stdParallel1(parallel1),
      stdParallel2(parallel2), extraParam1(extra1), zone(utmZone), extraParam2(extra2),
      type(projectionType)
{
    copyName(name, kProjectionNameChars, projectionName);
}

ST_NATION_PROJECTION::ST_NATION_PROJECTION(const ST_NATION_PROJECTION& other)
    : ST_NATION_PROJECTION(other.name, other.falseNorthing, other.falseEasting,
                           other.originLatitude, other.centralMeridian, other.scaleFactor,
                           other.stdParallel1, other.stdParallel2, other.extraParam1, other.zone,
                           other.extraParam2, other.type)
{}

ST_NATION_PROJECTION& ST_NATION_PROJECTION::operator=(const ST_NATION_PROJECTION& other)
{
    if (this != &other) {
        copyName(name, kProjectionNameChars, other.name);
        falseNorthing = other.falseNorthing;
        falseEasting = other.falseEasting;
        originLatitude = other.originLatitude;
        centralMeridian = other.centralMeridian;
        scaleFactor = other.scaleFactor;
        stdParallel1 = other.stdParallel1;
        stdParallel2 = other.stdParallel2;
        extraParam1 = other.extraParam1;
        zone = other.zone;
        extraParam2 = other.extraParam2;
        type = other.type;
    }
    return *this;
}

// Members not listed here use their own default constructors, so the ellipsoid starts as WGS84.
ST_COORSYSPARA::ST_COORSYSPARA()
    : coordType(CoordGeographic), poiFormat(PoiDegree), baseNorth(BaseNorthNone), magAngle(0.0),
      elevationType(ElevationSeaLevel), txHeight(0.0)
{
    copyName(name, kCoordNameChars, "");
}

// A new field has to be added both here and in operator=; otherwise it is silently lost when a
// slot is copied, as happens on loading, on resetting and in CSetCoord::ModifyCoordPorject.
ST_COORSYSPARA::ST_COORSYSPARA(const ST_COORSYSPARA& other)
    : paraEnable(other.paraEnable), fourPara(other.fourPara), nationProj(other.nationProj),
      heightPara(other.heightPara), ellipsePara(other.ellipsePara), bursaPara(other.bursaPara),
      coordType(other.coordType), poiFormat(other.poiFormat), baseNorth(other.baseNorth),
      magAngle(other.magAngle), elevationType(other.elevationType), txHeight(other.txHeight)
{
    copyName(name, kCoordNameChars, other.name);
}

ST_COORSYSPARA& ST_COORSYSPARA::operator=(const ST_COORSYSPARA& other)
{
    if (this != &other) {
        copyName(name, kCoordNameChars, other.name);
        paraEnable = other.paraEnable;
        fourPara = other.fourPara;
        nationProj = other.nationProj;
        heightPara = other.heightPara;
        ellipsePara = other.ellipsePara;
        bursaPara = other.bursaPara;
        coordType = other.coordType;
        poiFormat = other.poiFormat;
        baseNorth = other.baseNorth;
        magAngle = other.magAngle;
        elevationType = other.elevationType;
        txHeight = other.txHeight;
    }
    return *this;
}

CTRLPT_CONFIG::CTRLPT_CONFIG()
{
    copyName(name, kCtrlPtNameChars, "");
}

// Copies through operator=, so the field list of this record is kept in one place. The guard there
// does not trigger, as the new object is not the source.
CTRLPT_CONFIG::CTRLPT_CONFIG(const CTRLPT_CONFIG& other)
{
    *this = other;
}

CTRLPT_CONFIG& CTRLPT_CONFIG::operator=(const CTRLPT_CONFIG& other)
{
    if (this != &other) {
        copyName(name, kCtrlPtNameChars, other.name);
        value1 = other.value1;
        value2 = other.value2;
        value3 = other.value3;
        value4 = other.value4;
        value5 = other.value5;
        value6 = other.value6;
        value7 = other.value7;
        value8 = other.value8;
        value9 = other.value9;
        flag1 = other.flag1;
        flag2 = other.flag2;
        flag3 = other.flag3;
    }
    return *this;
}

// The result points to one of the global records above, so the caller must not delete it. Null
// means the type has no fixed figures, which CSetCoord::SetEllipeType takes as a sign to keep the
// present ones.
const ST_ELLIPSE_PARA* predefinedEllipse(int type)
{
    switch (type) {
    case EllipWGS84:
        return &g_EllipseWGS84;
    case EllipBJ54:
        return &g_EllipseBJ54;
    case EllipXA80:
        return &g_EllipseXA80;
    case EllipCGCS2000:
        return &g_EllipseCGCS2000;
    default:
        return nullptr;
    }
}

ST_NATION_PROJECTION projectionTableEntry(int code)
{
    // The order has to follow the values of enumProjection, because the code serves both as the
    // index into the names and as the stored type.
    static const char* const names[] = {"Albers_Conic_Equal_Area",
                                        "Bonne",
                                        "Equidistant_Conic",
                                        "Lambert_Conformal_Conic_1SP",
                                        "Lambert_Conformal_Conic_2SP",
                                        "Mercator",
                                        "Polyconic",
                                        "Transverse_Mercator",
                                        "Universal_Transverse_Mercator",
                                        "User_UTM"};
    // An unknown code becomes Transverse Mercator before the lookup, so -1 or 12 gives that
    // complete entry and never reads outside the names.
    if (code < 0 || code > ProjUserUTM)
        code = ProjTransverseMercator;
    const double scale = code == ProjUserUTM ? 0.9996 : 1.0;
    // Apart from name, type and scale, the entries share their figures: false northing 0, false
    // easting 500000, origin latitude 0, central meridian 117 and standard parallels 40 and 50.
    return ST_NATION_PROJECTION(names[code], 0.0, 500000.0, 0.0, 117.0, scale, 40.0, 50.0, 0.0, 0.0,
                                0.0, static_cast<enumProjection>(code));
}

ST_COORSYSPARA defaultCoordSystem()
{
    // The constructor already gives geographic coordinates in degrees on WGS84; the lines below
    // change what should differ from it. The projection is replaced because the constructor's own
    // would be Albers with scale 0.
    ST_COORSYSPARA slot;
    slot.fourPara.fourPara4 = 1.0;
    slot.paraEnable.bursaEnable = true;
    slot.nationProj = projectionTableEntry(ProjTransverseMercator);
    return slot;
}
