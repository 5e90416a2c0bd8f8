#pragma once

#include "avrenta_export.h"

// Read access to a least-squares solver handed out by the transformation object. The slot order
// of the virtual operations is part of the binary interface.
class AVRENTA_EXPORT CIParamLstSquares
{
public:
    CIParamLstSquares();
    CIParamLstSquares(const CIParamLstSquares& other);
    CIParamLstSquares& operator=(const CIParamLstSquares& other);
    virtual ~CIParamLstSquares();

    // 1 solved, 0 failed (missing inputs or a singular normal matrix).
    virtual int Solve(int iterations) = 0;
    // 1 when there are more observations than unknowns.
    virtual int IsRedundant() = 0;
    virtual int GetUnknownCount() = 0;
    virtual int GetObsCount() = 0;
    virtual double* GetParaStdDev() = 0;
    virtual double* GetObsStdDev() = 0;
    virtual double* GetCorrection() = 0;
    virtual double* GetPara() = 0;
    // A N^-1 A^T, n x n row-major.
    virtual double* GetObsCofactor() = 0;
    virtual double* GetMisclosure() = 0;
    virtual double* GetResidual() = 0;
    virtual double GetSigma0() = 0;
};
