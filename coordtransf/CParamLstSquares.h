#pragma once

#include "coordtransf/CIParamLstSquares.h"

#include <vector>

namespace avrenta {

// Linear least squares for the model L = A X + c + v with n observations and t unknowns.
// A, L, P (n x n weights) and c are borrowed from the caller for the duration of Solve; the
// results are owned and stay readable through the interface while the solver lives.
class CParamLstSquares : public CIParamLstSquares
{
public:
    CParamLstSquares(int n, int t, const double* A, const double* L, const double* P,
                     const double* X0, const double* c);
    ~CParamLstSquares() override;

    int Solve(int iterations) override;
    int IsRedundant() override;
    int GetUnknownCount() override;
    int GetObsCount() override;
    double* GetParaStdDev() override;
    double* GetObsStdDev() override;
    double* GetCorrection() override;
    double* GetPara() override;
    double* GetObsCofactor() override;
    double* GetMisclosure() override;
    double* GetResidual() override;
    double GetSigma0() override;

    // Forgets the borrowed inputs once their owner frees them; a later Solve then fails
    // instead of reading freed memory.
    void ReleaseInputs();

private:
    void iterate(int iterations, const std::vector<double>& gain);
    void computeStatistics();

    std::vector<double> m_correction;
    const double* m_c;
    std::vector<double> m_para;
    std::vector<double> m_paraCofactor;
    std::vector<double> m_paraStdDev;
    int m_n;
    int m_t;
    const double* m_A;
    std::vector<double> m_obsCofactor;
    std::vector<double> m_misclosure;
    const double* m_P;
    const double* m_L;
    std::vector<double> m_residual;
    double m_sigma0 = 0.0;
    std::vector<double> m_obsStdDev;
};

} // namespace avrenta
