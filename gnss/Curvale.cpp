/*
 * Defines the defaulted special members out of line, in the library.
 */
#include "gnss/Curvale.h"

Curvale::Curvale() = default;
Curvale::~Curvale() = default;
Curvale::Curvale(const Curvale&) = default;
Curvale& Curvale::operator=(const Curvale&) = default;
