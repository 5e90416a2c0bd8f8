/*
 * Forwards conversions to the GDAL library through entry points looked up by name.
 */
#include "framework/core/CoordTransform.h"

#include "framework/core/GdalTransform.h"
#include "platform/LazyModule.h"

namespace kelvane {
namespace {

template <typename Fn>
Fn gdalEntry(const char* symbol)
{
    return reinterpret_cast<Fn>(platform::moduleSymbol(KELVANE_GDAL_MODULE, symbol));
}

} // namespace

bool transformPoint(const ST_COORSYSPARA* source, const ST_COORSYSPARA* target, bool threeD,
                    double& x, double& y, double* z)
{
    // Looked up on the first call only. A null result is kept as well, so after a failed lookup
    // each later call returns false without trying again.
    static const auto entry = gdalEntry<GdalTransformPointFn>(KELVANE_GDAL_TRANSFORM_POINT);
    return entry && entry(source, target, threeD ? 1 : 0, &x, &y, z) == 1;
}

void setTransformCacheEnabled(bool enabled)
{
    static const auto entry = gdalEntry<GdalSetTransformCacheFn>(KELVANE_GDAL_SET_TRANSFORM_CACHE);
    if (entry)
        entry(enabled ? 1 : 0);
}

} // namespace kelvane
