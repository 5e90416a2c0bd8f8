#pragma once

// Dense matrix routines on row-major arrays of doubles.
namespace avrenta {

// c (m x p) = a (m x k) * b (k x p).
void MatMul(const double* a, const double* b, int m, int k, int p, double* c);
// t (n x m) = transpose of a (m x n).
void MatTranspose(const double* a, int m, int n, double* t);
// c = a + b and c = a - b, element by element over count elements.
void MatAdd(const double* a, const double* b, int count, double* c);
void MatSub(const double* a, const double* b, int count, double* c);
// Gauss-Jordan inversion with full pivoting, in place; false when a pivot falls below 1e-50.
bool MatInverse(double* a, int n);

} // namespace avrenta
