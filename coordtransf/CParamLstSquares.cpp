/*
 * Solves a weighted linear least-squares problem and derives its accuracy figures. Solve forms and
 * inverts the normal matrix, builds a gain from it, lets iterate refine the parameters, and then
 * computes cofactors and standard deviations from the last residuals. The array getters hand out
 * pointers into the solver's own vectors, so another successful Solve overwrites what they point
 * to. Before the first successful Solve they show the start values and zeros.
 */
#include "coordtransf/CParamLstSquares.h"

#include "coordtransf/Matrix.h"

#include <cmath>

namespace avrenta {

namespace {

size_t product(int rows, int columns)
{
    return static_cast<size_t>(rows) * static_cast<size_t>(columns);
}

} // namespace

CParamLstSquares::CParamLstSquares(int n, int t, const double* A, const double* L, const double* P,
                                   const double* X0, const double* c)
    : m_correction(product(t, 1)), m_c(c), m_para(X0, X0 + t), m_paraCofactor(product(t, t)),
      m_paraStdDev(product(t, 1)), m_n(n), m_t(t), m_A(A), m_obsCofactor(product(n, n)),
      m_misclosure(product(n, 1)), m_P(P), m_L(L), m_residual(product(n, 1)),
      m_obsStdDev(product(n, 1))
{}

CParamLstSquares::~CParamLstSquares() = default;

void CParamLstSquares::ReleaseInputs()
{
    m_A = nullptr;
    m_L = nullptr;
    m_P = nullptr;
    m_c = nullptr;
}

int CParamLstSquares::Solve(int iterations)
{
    if (!m_A || !m_L || !m_P || !m_c)
        return 0;
    std::vector<double> At(product(m_t, m_n));
    MatTranspose(m_A, m_n, m_t, At.data());
    std::vector<double> AtP(product(m_t, m_n));
    MatMul(At.data(), m_P, m_t, m_n, m_n, AtP.data());
    MatMul(AtP.data(), m_A, m_t, m_n, m_t, m_paraCofactor.data());
    // Inverts in place: m_paraCofactor goes from N = A^T P A to N^-1. A singular N ends here with
    // the parameters still unchanged.
    if (!MatInverse(m_paraCofactor.data(), m_t))
        return 0;

    // gain = N^-1 A^T P, mapping a misclosure to a correction.
    std::vector<double> NinvAt(product(m_t, m_n));
    MatMul(m_paraCofactor.data(), At.data(), m_t, m_t, m_n, NinvAt.data());
    std::vector<double> gain(product(m_t, m_n));
    MatMul(NinvAt.data(), m_P, m_t, m_n, m_n, gain.data());
    // These two are done with, so their memory goes early; At is still needed for the observation
    // cofactor.
    AtP = {};
    NinvAt = {};

    iterate(iterations, gain);
    gain = {};

    std::vector<double> ANinv(product(m_n, m_t));
    MatMul(m_A, m_paraCofactor.data(), m_n, m_t, m_t, ANinv.data());
    MatMul(ANinv.data(), At.data(), m_n, m_t, m_n, m_obsCofactor.data());
    computeStatistics();
    return 1;
}

void CParamLstSquares::iterate(int iterations, const std::vector<double>& gain)
{
    std::vector<double> q(product(m_n, 1));
    std::vector<double> Adx(product(m_n, 1));
    // With A = 1, 1, L = 10, 12, c = 0 and unit weights, the first pass from 0 has misclosure 10,
    // 12 and correction 11, leaving residuals -1, 1. The second finds those as its misclosure and
    // corrects by 0. The misclosure belongs to the parameters before a pass's correction, the
    // residual to those after it.
    for (int i = 0; i < iterations; ++i) {
        MatMul(m_A, m_para.data(), m_n, m_t, 1, q.data());
        MatAdd(q.data(), m_c, m_n, q.data());
        MatSub(m_L, q.data(), m_n, m_misclosure.data());
        MatMul(gain.data(), m_misclosure.data(), m_t, m_n, 1, m_correction.data());
        MatAdd(m_para.data(), m_correction.data(), m_t, m_para.data());
        MatMul(m_A, m_correction.data(), m_n, m_t, 1, Adx.data());
        MatSub(m_misclosure.data(), Adx.data(), m_n, m_residual.data());
    }
}

void CParamLstSquares::computeStatistics()
{
    // Without redundancy the divisor below would be zero; the 0 given here means that accuracy
    // cannot be judged, not that it is perfect.
    if (m_n == m_t) {
        m_sigma0 = 0.0;
    } else {
        std::vector<double> rtP(product(1, m_n));
        MatMul(m_residual.data(), m_P, 1, m_n, m_n, rtP.data());
        double rtPr = 0.0;
        MatMul(rtP.data(), m_residual.data(), 1, m_n, 1, &rtPr);
        m_sigma0 = std::sqrt(rtPr / static_cast<double>(m_n - m_t));
    }
    // fabs keeps a diagonal element that rounding made slightly negative from turning the root
    // into NaN.
    for (int i = 0; i < m_t; ++i)
        m_paraStdDev[i] = m_sigma0 * std::sqrt(std::fabs(m_paraCofactor[product(i, m_t) + i]));
    for (int i = 0; i < m_n; ++i)
        m_obsStdDev[i] = std::sqrt(std::fabs(m_obsCofactor[product(i, m_n) + i])) * m_sigma0;
}

int CParamLstSquares::IsRedundant()
{
    return m_t < m_n ? 1 : 0;
}

int CParamLstSquares::GetUnknownCount()
{
    return m_t;
}

int CParamLstSquares::GetObsCount()
{
    return m_n;
}

double* CParamLstSquares::GetParaStdDev()
{
    return m_paraStdDev.data();
}

double* CParamLstSquares::GetObsStdDev()
{
    return m_obsStdDev.data();
}

double* CParamLstSquares::GetCorrection()
{
    return m_correction.data();
}

double* CParamLstSquares::GetPara()
{
    return m_para.data();
}

double* CParamLstSquares::GetObsCofactor()
{
    return m_obsCofactor.data();
}

double* CParamLstSquares::GetMisclosure()
{
    return m_misclosure.data();
}

double* CParamLstSquares::GetResidual()
{
    return m_residual.data();
}

double CParamLstSquares::GetSigma0()
{
    return m_sigma0;
}

} // namespace avrenta
