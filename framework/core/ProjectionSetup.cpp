/*
 * Builds a GDAL spatial reference in layers from a stored coordinate-system record. FillSpatialRef
 * lays down the geographic system first, ties its datum to WGS84, and calls FillProjection only
 * for plane coordinates. FillProjection maps the record's projection type to the matching GDAL
 * setter.
 */
#include "framework/core/ProjectionSetup.h"

#include <ogr_spatialref.h>

void FillSpatialRef(const ST_COORSYSPARA& record, OGRSpatialReference* reference)
{
    // The null names and zero values leave GDAL its defaults, Greenwich and degrees. The
    // ellipsoid's rate is passed as the inverse flattening, not the flattening itself.
    reference->SetGeogCS(nullptr, nullptr, nullptr, record.ellipsePara.longAxis,
                         record.ellipsePara.rate, nullptr, 0.0, nullptr, 0.0);
    // Stored rotations carry the opposite sign of GDAL's position-vector rotations.
    const ST_BURSA_PARA& bursa = record.bursaPara;
    // Needs the datum set just above. Only the rotations change sign; shifts and scale pass
    // through as stored.
    reference->SetTOWGS84(bursa.DX, bursa.DY, bursa.DZ, -bursa.RX, -bursa.RY, -bursa.RZ, bursa.K);
    if (record.coordType == CoordPlane)
        FillProjection(record, reference);
    reference->SetAxisMappingStrategy(OAMS_TRADITIONAL_GIS_ORDER);
}

// Expects a reference that already holds its geographic system, since the setters add only the
// projection.
void FillProjection(const ST_COORSYSPARA& record, OGRSpatialReference* reference)
{
    const ST_NATION_PROJECTION& p = record.nationProj;
    switch (p.type) {
    case ProjAlbers:
        reference->SetACEA(p.stdParallel1, p.stdParallel2, p.originLatitude, p.centralMeridian,
                           p.falseEasting, p.falseNorthing);
        break;
    case ProjBonne:
        reference->SetBonne(p.stdParallel1, p.centralMeridian, p.falseEasting, p.falseNorthing);
        break;
    case ProjEquidistantConic:
        reference->SetEC(p.stdParallel1, p.stdParallel2, p.originLatitude, p.centralMeridian,
                         p.falseEasting, p.falseNorthing);
        break;
    case ProjLambert1SP:
        reference->SetLCC1SP(p.originLatitude, p.centralMeridian, p.scaleFactor, p.falseEasting,
                             p.falseNorthing);
        break;
    case ProjLambert2SP:
        reference->SetLCCB(p.stdParallel1, p.stdParallel2, p.originLatitude, p.centralMeridian,
                           p.falseEasting, p.falseNorthing);
        break;
    case ProjMercator:
        reference->SetMercator(p.originLatitude, p.centralMeridian, p.scaleFactor, p.falseEasting,
                               p.falseNorthing);
        break;
    case ProjPolyconic:
        reference->SetPolyconic(p.originLatitude, p.centralMeridian, p.falseEasting,
                                p.falseNorthing);
        break;
    case ProjTransverseMercator:
    // Takes its origin, scale and offsets from the record, unlike ProjUTM, where the zone alone
    // fixes them.
    case ProjUserUTM:
        reference->SetTM(p.originLatitude, p.centralMeridian, p.scaleFactor, p.falseEasting,
                         p.falseNorthing);
        break;
    case ProjUTM:
        reference->SetUTM(static_cast<int>(p.zone), TRUE);
        break;
    // An unlisted type adds no projection, so the reference stays geographic.
    default:
        break;
    }
}
