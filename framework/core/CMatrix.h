#pragma once

#include "kelvane_export.h"

// Matrix arithmetic on arrays of doubles stored row by row.
class KELVANE_EXPORT CMatrix
{
public:
    // C (m x k) = A (m x n) times B (n x k).
    static void MatProd(const double* a, const double* b, int m, int n, int k, double* c);
    // C = A - B, element by element.
    static void MatSubtract(const double* a, const double* b, double* c, int rows, int columns);
    // T (columns x rows) = transpose of A (rows x columns).
    static void MatTranspose(const double* a, int rows, int columns, double* t);
    // Inverts the n x n matrix in place (Gauss-Jordan, full pivoting); false, A partly
    // transformed, when a pivot is smaller in magnitude than 1e-50.
    static bool MatInv(double* a, int n);
    // An angle in radians from its sine and the sign of its cosine.
    static double CacuAZimuth(double s, double c);
};
