/*
 * Multiplies, transposes, adds, subtracts and inverts dense matrices held in caller-owned
 * row-major arrays, where element (i, j) is at i * columns + j. No sizes are checked. MatInverse
 * works in the caller's array and uses the two swap helpers to move its pivots and to put them
 * back.
 */
#include "coordtransf/Matrix.h"

#include <cmath>
#include <utility>
#include <vector>

namespace avrenta {

namespace {

constexpr double kSingularPivot = 1e-50;

void swapRows(double* a, int n, int r1, int r2)
{
    for (int j = 0; j < n; ++j)
        std::swap(a[r1 * n + j], a[r2 * n + j]);
}

void swapColumns(double* a, int n, int c1, int c2)
{
    for (int i = 0; i < n; ++i)
        std::swap(a[i * n + c1], a[i * n + c2]);
}

} // namespace

// c must not overlap a or b, because results are written while the inputs are still being read.
// With k = 0 every sum is empty and c is filled with zeros.
void MatMul(const double* a, const double* b, int m, int k, int p, double* c)
{
    for (int i = 0; i < m; ++i)
        for (int j = 0; j < p; ++j) {
            double sum = 0.0;
            for (int l = 0; l < k; ++l)
                sum += a[i * k + l] * b[l * p + j];
            c[i * p + j] = sum;
        }
}

// t must be a separate array: writing t over a would destroy elements not yet read.
void MatTranspose(const double* a, int m, int n, double* t)
{
    for (int i = 0; i < m; ++i)
        for (int j = 0; j < n; ++j)
            t[j * m + i] = a[i * n + j];
}

void MatAdd(const double* a, const double* b, int count, double* c)
{
    for (int i = 0; i < count; ++i)
        c[i] = a[i] + b[i];
}

void MatSub(const double* a, const double* b, int count, double* c)
{
    for (int i = 0; i < count; ++i)
        c[i] = a[i] - b[i];
}

// On false the array is left partly reduced, so a caller that still needs the matrix must keep a
// copy.
bool MatInverse(double* a, int n)
{
    std::vector<int> pivotRow(static_cast<size_t>(n));
    std::vector<int> pivotColumn(static_cast<size_t>(n));
    for (int k = 0; k < n; ++k) {
        double largest = 0.0;
        for (int i = k; i < n; ++i)
            for (int j = k; j < n; ++j) {
                const double v = std::fabs(a[i * n + j]);
                if (v > largest) {
                    largest = v;
                    pivotRow[k] = i;
                    pivotColumn[k] = j;
                }
            }
        // The limit is absolute, not relative to the size of the entries. NaN entries never win
        // the search, so a remaining block of only NaN leaves largest at 0 and ends here.
        if (!(largest >= kSingularPivot))
            return false;
        if (pivotRow[k] != k)
            swapRows(a, n, k, pivotRow[k]);
        if (pivotColumn[k] != k)
            swapColumns(a, n, k, pivotColumn[k]);

        double& pivot = a[k * n + k];
        pivot = 1.0 / pivot;
        for (int j = 0; j < n; ++j)
            if (j != k)
                a[k * n + j] *= pivot;
        // Needs row k already scaled and column k still unchanged, so it has to stay between the
        // loops before and after it.
        for (int i = 0; i < n; ++i)
            if (i != k)
                for (int j = 0; j < n; ++j)
                    if (j != k)
                        a[i * n + j] -= a[k * n + j] * a[i * n + k];
        for (int i = 0; i < n; ++i)
            if (i != k)
                a[i * n + k] = -(pivot * a[i * n + k]);
    }
    // Undoes the exchanges last to first. Inversion swaps the roles of rows and columns, so a
    // recorded column exchange is undone on rows and the reverse. For rows (0, 2) and (4, 0),
    // reduction leaves 0.25 and 0.5 on the diagonal, and the final column swap gives (0, 0.25) and
    // (0.5, 0).
    for (int k = n - 1; k >= 0; --k) {
        if (pivotColumn[k] != k)
            swapRows(a, n, k, pivotColumn[k]);
        if (pivotRow[k] != k)
            swapColumns(a, n, k, pivotRow[k]);
    }
    return true;
}

} // namespace avrenta
