/*
 * Out-of-line empty members of a class that holds no data.
 */
#include "common/Common.h"

Common::Common() {}

Common::~Common() {}

Common::Common(const Common&) {}

Common& Common::operator=(const Common&)
{
    return *this;
}
