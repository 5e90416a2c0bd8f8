#pragma once

#include "kelvane_export.h"

#include <vector>

// Solves the normal equations of a least-squares fit.
class KELVANE_EXPORT CLeastSquare
{
public:
    // Solves N x = b (N n x n, overwritten) by LU decomposition without pivoting. Empty when a
    // pointer is missing, n is below 1, a pivot vanishes against its diagonal element (a
    // singular system) or the solution is not finite.
    static std::vector<double> bLeastSquare(double* normal, const double* rhs, int n);
};
