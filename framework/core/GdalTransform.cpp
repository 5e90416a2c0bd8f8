/*
 * Converts single points with GDAL, using a transformation built from the two records and normally
 * kept for the next call. The C entry point gets it from findTransform, runs it on local copies of
 * the coordinates and writes them back only when the whole result is usable. The cache and its
 * switch are shared without a lock, so calls must not overlap.
 */
#include "framework/core/GdalTransform.h"

#include "framework/core/ProjectionSetup.h"

#include <QByteArray>
#include <QtDebug>

#include <cpl_error.h>
#include <ogr_spatialref.h>

#include <cmath>
#include <map>
#include <memory>

namespace kelvane {
namespace {

struct TransformDeleter
{
    void operator()(OGRCoordinateTransformation* transform) const
    {
        OGRCoordinateTransformation::DestroyCT(transform);
    }
};
using TransformPtr = std::unique_ptr<OGRCoordinateTransformation, TransformDeleter>;

// Enough for the slots, WGS84 and the forms the fitting asks for; emptied when full.
constexpr size_t kCacheLimit = 64;
bool g_cacheEnabled = true;

// GUI thread only, as every conversion.
std::map<QByteArray, TransformPtr>& cache()
{
    static std::map<QByteArray, TransformPtr> transforms;
    return transforms;
}

// The fields that shape a reference: form, ellipsoid, seven parameters, projection.
void appendRecordKey(QByteArray& key, const ST_COORSYSPARA* record)
{
    // The leading letter keeps the null record apart from a real one. A real record adds a fixed
    // 145 bytes (1 + 2 * 4 + 17 * 8), so two appended records cannot run into each other.
    if (record == nullptr) {
        key.append('W');
        return;
    }
    const ST_NATION_PROJECTION& p = record->nationProj;
    const ST_BURSA_PARA& b = record->bursaPara;
    // Records that differ only in a field left out here share one transformation, so a field that
    // starts to shape the reference must be added. Plain arrays have no padding, which makes the
    // bytes comparable.
    const double values[] = {record->ellipsePara.longAxis,
                             record->ellipsePara.rate,
                             b.DX,
                             b.DY,
                             b.DZ,
                             b.RX,
                             b.RY,
                             b.RZ,
                             b.K,
                             p.falseNorthing,
                             p.falseEasting,
                             p.originLatitude,
                             p.centralMeridian,
                             p.scaleFactor,
                             p.stdParallel1,
                             p.stdParallel2,
                             p.zone};
    const int32_t codes[] = {record->coordType, p.type};
    key.append('R');
    key.append(reinterpret_cast<const char*>(codes), sizeof codes);
    key.append(reinterpret_cast<const char*>(values), sizeof values);
}

void fillReference(const ST_COORSYSPARA* record, bool threeD, OGRSpatialReference& reference)
{
    if (record == nullptr)
        reference.SetWellKnownGeogCS("WGS84");
    else
        FillSpatialRef(*record, &reference);
    if (threeD)
        reference.PromoteTo3D(nullptr);
    // Makes x the longitude or easting and y the latitude or northing. GDAL would otherwise follow
    // the authority's axis order, which puts latitude first for WGS84.
    reference.SetAxisMappingStrategy(OAMS_TRADITIONAL_GIS_ORDER);
}

TransformPtr buildTransform(const ST_COORSYSPARA* source, const ST_COORSYSPARA* target, bool threeD)
{
    // GDAL's own complaints stay quiet; a failure is reported once by the caller.
    CPLPushErrorHandler(CPLQuietErrorHandler);
    OGRSpatialReference from;
    OGRSpatialReference to;
    fillReference(source, threeD, from);
    fillReference(target, threeD, to);
    // GDAL copies both references, so the locals may go out of scope. The result is null when no
    // transformation can be built.
    TransformPtr transform(OGRCreateCoordinateTransformation(&from, &to));
    CPLPopErrorHandler();
    return transform;
}

// With the cache off, owned holds the result and must outlive its use. With it on, the cache owns
// the result, and the pointer is good only until the cache is next emptied.
OGRCoordinateTransformation* findTransform(const ST_COORSYSPARA* source,
                                           const ST_COORSYSPARA* target, bool threeD,
                                           TransformPtr& owned)
{
    if (!g_cacheEnabled) {
        owned = buildTransform(source, target, threeD);
        return owned.get();
    }
    QByteArray key(1, threeD ? '3' : '2');
    appendRecordKey(key, source);
    appendRecordKey(key, target);
    auto found = cache().find(key);
    if (found != cache().end())
        return found->second.get();
    TransformPtr transform = buildTransform(source, target, threeD);
    // Failures are not cached, so the same pair is built again on the next call.
    if (!transform)
        return nullptr;
    // Emptying comes after the lookup and a successful build, so neither a hit nor a failed build
    // discards the stored entries.
    if (cache().size() >= kCacheLimit)
        cache().clear();
    return cache().emplace(key, std::move(transform)).first->second.get();
}

} // namespace
} // namespace kelvane

extern "C" {

__attribute__((visibility("default"))) int
kelvane_gdal_transform_point(const ST_COORSYSPARA* source, const ST_COORSYSPARA* target, int threeD,
                             double* x, double* y, double* z)
{
    using namespace kelvane;
    TransformPtr owned;
    OGRCoordinateTransformation* transform = findTransform(source, target, threeD != 0, owned);
    if (transform == nullptr) {
        qWarning() << "No coordinate transformation between the two systems";
        return 0;
    }
    double tx = *x;
    double ty = *y;
    // Stays 0 in a horizontal conversion, so the finiteness test below passes for the height.
    double tz = z != nullptr ? *z : 0.0;
    int success = FALSE;
    CPLPushErrorHandler(CPLQuietErrorHandler);
    const int transformed =
        transform->Transform(1, &tx, &ty, z != nullptr ? &tz : nullptr, &success);
    CPLPopErrorHandler();
    if (!transformed || !success || !std::isfinite(tx) || !std::isfinite(ty) || !std::isfinite(tz))
        return 0;
    *x = tx;
    *y = ty;
    if (z != nullptr)
        *z = tz;
    return 1;
}

// Switching off also frees the stored transformations; switching on again starts with an empty
// cache.
__attribute__((visibility("default"))) void kelvane_gdal_set_transform_cache(int enabled)
{
    kelvane::g_cacheEnabled = enabled != 0;
    if (!kelvane::g_cacheEnabled)
        kelvane::cache().clear();
}

} // extern "C"
