/*
 * Solves N x = b by splitting N into a unit lower and an upper triangle, then substituting
 * forwards and backwards. The split uses N itself as working space, so a caller that still needs N
 * must pass a copy; b is only read.
 */
#include "framework/core/CLeastSquare.h"

#include <cmath>

namespace {

// A pivot this much smaller than its diagonal element is rounding noise of a singular matrix.
constexpr double kRelativePivot = 1e-12;

} // namespace

std::vector<double> CLeastSquare::bLeastSquare(double* normal, const double* rhs, int n)
{
    if (normal == nullptr || rhs == nullptr || n < 1)
        return {};
    const size_t size = size_t(n);
    std::vector<double> lower(size * size, 0.0);
    std::vector<double> upper(size * size, 0.0);
    std::vector<double> diagonal(size);
    // Copied before the reduction overwrites N, so that each pivot is measured against its
    // original diagonal element.
    for (size_t k = 0; k < size; ++k)
        diagonal[k] = normal[k * size + k];
    // Doolittle: R's rows and L's columns from N as reduced so far.
    for (size_t k = 0; k < size; ++k) {
        for (size_t j = k; j < size; ++j)
            upper[k * size + j] = normal[k * size + j];
        const double pivot = upper[k * size + k];
        // Written as a negated "greater than" so that a NaN pivot and a zero diagonal are refused
        // too.
        if (!(std::fabs(pivot) > kRelativePivot * std::fabs(diagonal[k])))
            return {};
        lower[k * size + k] = 1.0;
        for (size_t i = k + 1; i < size; ++i)
            lower[i * size + k] = normal[i * size + k] / pivot;
        for (size_t i = k + 1; i < size; ++i)
            for (size_t j = k + 1; j < size; ++j)
                normal[i * size + j] -= upper[k * size + j] * lower[i * size + k];
    }
    // For N = (4 2; 2 3) and b = (8, 7), L21 is 0.5 and y = (8, 3), giving x = (1.25, 1.5).
    std::vector<double> y(size);
    for (size_t i = 0; i < size; ++i) {
        double sum = rhs[i];
        for (size_t t = 0; t < i; ++t)
            sum -= lower[i * size + t] * y[t];
        y[i] = sum;
    }
    std::vector<double> x(size);
    for (size_t i = size; i-- > 0;) {
        double sum = y[i];
        for (size_t t = i + 1; t < size; ++t)
            sum -= upper[i * size + t] * x[t];
        x[i] = sum / upper[i * size + i];
        if (!std::isfinite(x[i]))
            return {};
    }
    return x;
}
