/*
 * Plain matrix routines on caller-owned arrays, plus one angle helper. Element (i, j) sits at i *
 * columns + j, and no size is checked, so the dimensions passed must match the arrays.
 */
#include "framework/core/CMatrix.h"

#include <cmath>
#include <utility>
#include <vector>

namespace {

constexpr double kPi = 3.14159265358979;
constexpr double kSmallestPivot = 1e-50;

} // namespace

// The result must not share storage with a or b, because elements of c are written while both are
// still being read.
void CMatrix::MatProd(const double* a, const double* b, int m, int n, int k, double* c)
{
    for (int i = 0; i < m; ++i)
        for (int j = 0; j < k; ++j) {
            double sum = 0.0;
            for (int t = 0; t < n; ++t)
                sum += a[i * n + t] * b[t * k + j];
            c[i * k + j] = sum;
        }
}

void CMatrix::MatSubtract(const double* a, const double* b, double* c, int rows, int columns)
{
    for (int i = 0; i < rows * columns; ++i)
        c[i] = a[i] - b[i];
}

// Needs a separate target array: in place, elements would be overwritten before they are read.
void CMatrix::MatTranspose(const double* a, int rows, int columns, double* t)
{
    for (int i = 0; i < rows; ++i)
        for (int j = 0; j < columns; ++j)
            t[j * rows + i] = a[i * columns + j];
}

bool CMatrix::MatInv(double* a, int n)
{
    std::vector<int> rowSwap(static_cast<size_t>(n), 0);
    std::vector<int> columnSwap(static_cast<size_t>(n), 0);
    for (int k = 0; k < n; ++k) {
        double largest = 0.0;
        for (int i = k; i < n; ++i)
            for (int j = k; j < n; ++j)
                if (std::fabs(a[i * n + j]) > largest) {
                    largest = std::fabs(a[i * n + j]);
                    rowSwap[k] = i;
                    columnSwap[k] = j;
                }
        // A largest value this small means the remaining block has no usable pivot. Exchanges made
        // so far are not undone.
        if (largest < kSmallestPivot)
            return false;
        if (rowSwap[k] != k)
            for (int j = 0; j < n; ++j)
                std::swap(a[k * n + j], a[rowSwap[k] * n + j]);
        if (columnSwap[k] != k)
            for (int i = 0; i < n; ++i)
                std::swap(a[i * n + k], a[i * n + columnSwap[k]]);
        a[k * n + k] = 1.0 / a[k * n + k];
        for (int j = 0; j < n; ++j)
            if (j != k)
                a[k * n + j] *= a[k * n + k];
        // Column k is left alone here because its old values are the factors for the row; the next
        // loop then replaces them.
        for (int i = 0; i < n; ++i)
            if (i != k)
                for (int j = 0; j < n; ++j)
                    if (j != k)
                        a[i * n + j] -= a[i * n + k] * a[k * n + j];
        for (int i = 0; i < n; ++i)
            if (i != k)
                a[i * n + k] = -a[i * n + k] * a[k * n + k];
    }
    // Undo the exchanges in reverse order: rows of the inverse follow the column exchanges.
    for (int k = n - 1; k >= 0; --k) {
        if (columnSwap[k] != k)
            for (int j = 0; j < n; ++j)
                std::swap(a[k * n + j], a[columnSwap[k] * n + j]);
        if (rowSwap[k] != k)
            for (int i = 0; i < n; ++i)
                std::swap(a[i * n + k], a[i * n + rowSwap[k]]);
    }
    return true;
}

// Gives angles from -pi to pi. With s = 0.5 and negative c it returns pi - 0.5236 = 2.618; with s
// = -0.5 and negative c it returns -2.618. A sine beyond 1 in magnitude gives NaN.
double CMatrix::CacuAZimuth(double s, double c)
{
    if (c >= 0.0)
        return std::asin(s);
    if (s >= 0.0)
        return kPi - std::asin(s);
    return -(std::asin(s) + kPi);
}
