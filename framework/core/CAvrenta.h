#pragma once

#include "kelvane_export.h"

#include "framework/core/CoordRecords.h"

#include <cstdio>
#include <vector>

// The kind of fit: three translations (1 point or more), four parameters (never fitted), or
// three translations, three rotations and a scale (3 points or more).
enum enumTransMode : int32_t
{
    TransThreeParams = 0,
    TransFourParams = 1,
    TransSevenParams = 2,
};

// Fits the Bursa-Wolf parameters of a datum to control points by least squares over their
// geocentric coordinates, keeps one residual per point, and exports points, parameters and
// residuals. A fit that fails keeps the previous parameters and residuals.
class KELVANE_EXPORT CAvrenta
{
public:
    CAvrenta();

    // Source triple of each point in the source system, target triple in the target system,
    // each in the form its system's coordType names. 1 on success, 0 on failure.
    int CalBursaPara(const ST_CTRLPT* points, int count, ST_COORSYSPARA source,
                     ST_COORSYSPARA target);
    // Take target-datum coordinates to WGS84: rotations in arc seconds with the sign of
    // ST_BURSA_PARA, scale in parts per million.
    ST_BURSA_PARA getBursaParams() const;
    // One residual per point of the last fit; null before one.
    const ST_PT* getResidual() const;
    const double* getCX() const;
    void setCalType(enumTransMode kind);

    // Numbers in the C locale; degrees with 9 decimals, other values with 6. False without a
    // file or when a write fails.
    bool ExportToTxt(FILE* file, const ST_CTRLPT* points, int count) const;
    bool ExportToFileXML(FILE* file, const ST_CTRLPT* points, int count,
                         const ST_BURSA_PARA* params, const ST_PT* residuals) const;

protected:
    bool reset(int count);
    static std::vector<ST_CTRLPT> copyData(const ST_CTRLPT* points, int count);
    bool changeFormat(ST_CTRLPT* points, int count, const ST_COORSYSPARA& source,
                      const ST_COORSYSPARA& target);
    bool makeParams7Matrix(const ST_CTRLPT* points, int paramCount);
    bool makeParams3Matrix(const ST_CTRLPT* points);
    bool makeMatrix(const ST_CTRLPT* points);
    bool bLeastSquare();
    bool calResidual(const ST_CTRLPT* points);

private:
    ST_PT residualOf(const ST_CTRLPT& point, bool& ok) const;

    int m_paramCount = 0;
    std::vector<double> m_solution;
    std::vector<double> m_normal;
    std::vector<double> m_rhs;
    std::vector<ST_PT> m_residuals;
    int m_pointCount = 0;
    int m_minPoints = 1;
    int m_kindParams = 3;
    enumTransMode m_kind = TransThreeParams;
    ST_COORSYSPARA m_source;
    ST_COORSYSPARA m_target;
};
