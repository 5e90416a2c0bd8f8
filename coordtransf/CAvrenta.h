/*
 * Declares the engine that carries points from one ellipsoid to the local grid and back, and fits
 * the parameters for this from control points. The setters fill the records the conversions work
 * from, so ellipsoids, projection and datum step have to be in place before a height or
 * four-parameter fit, which starts from points already converted with them. A fit writes its
 * result to the caller's record and residuals into the control points; where it needs a solver,
 * that stays in one of three held pointers. The parameters in use do not change until the caller
 * passes the fitted record to the matching setter.
 */
#pragma once

#include "coordtransf/CITransf.h"

#include <memory>
#include <vector>

namespace avrenta {

// A forward declaration is enough for the unique_ptr members, but code that creates or destroys a
// solver needs the full type.
class CParamLstSquares;

// The transformation engine: two ellipsoids, a seven-parameter datum step between them, the
// Gauss-Krueger projection on ellipsoid 2, a height surface and a plane four-parameter step.
class CAvrenta : public CITransf
{
public:
    CAvrenta();
    // Defined out of line, since destroying the unique_ptr members needs the complete solver type,
    // which this header does not have.
    ~CAvrenta() override;
    CAvrenta(const CAvrenta&) = delete;
    CAvrenta& operator=(const CAvrenta&) = delete;

    // The slots come from the order in CITransf, so the order of these overrides has no effect on
    // the binary interface. The three height fits differ only in how many terms of one quadric
    // they solve for: 1, 3 or 6.
    int FitHeightConst(TRANSF_CTRLPT* points, int count, TRANSF_HEIGHT_PARA* out) override;
    int FitHeightPlane(TRANSF_CTRLPT* points, int count, TRANSF_HEIGHT_PARA* out) override;
    int FitHeightQuadric(TRANSF_CTRLPT* points, int count, TRANSF_HEIGHT_PARA* out) override;
    int FitSevenPara(TRANSF_CTRLPT* points, int count, TRANSF_SEVEN_PARA* out) override;
    int FitThreePara(TRANSF_CTRLPT* points, int count, TRANSF_SEVEN_PARA* out) override;
    // A single point is solved directly as a pure shift and leaves the held four-parameter solver
    // as it was.
    int FitFourPara(TRANSF_CTRLPT* points, int count, TRANSF_FOUR_PARA* out) override;
    void CalcShift(double B1, double L1, double H1, double B2, double L2, double H2) override;

    void BLH1ToLocal(double B, double L, double H, TRANSF_POINT* out) override;
    void BLH2ToPlane1(double B, double L, double H, TRANSF_POINT* out) override;
    void Plane1ToBLH2(double x, double y, double h, TRANSF_POINT* out) override;
    void LocalToBLH1(double x, double y, double h, TRANSF_POINT* out) override;
    void XYZ1ToBLH2(double X, double Y, double Z, TRANSF_POINT* out) override;
    void XYZ2ToBLH1(double X, double Y, double Z, TRANSF_POINT* out) override;
    void BLH1ToXYZ2(double B, double L, double H, TRANSF_POINT* out) override;
    void BLH2ToXYZ1(double B, double L, double H, TRANSF_POINT* out) override;
    void XYZ1ToLocal(double X, double Y, double Z, TRANSF_POINT* out) override;
    void XYZ2ToPlane1(double X, double Y, double Z, TRANSF_POINT* out) override;
    void Plane1ToXYZ2(double x, double y, double h, TRANSF_POINT* out) override;
    void LocalToXYZ1(double x, double y, double h, TRANSF_POINT* out) override;

    void XYZ1ToXYZ2(TRANSF_POINT in, TRANSF_POINT* out) override;
    void XYZ2ToXYZ1(TRANSF_POINT in, TRANSF_POINT* out) override;
    void BLH1ToBLH2(TRANSF_POINT in, TRANSF_POINT* out) override;
    void BLH2ToBLH1(TRANSF_POINT in, TRANSF_POINT* out) override;
    void Plane1ToLocal(TRANSF_POINT in, TRANSF_POINT* out) override;
    void LocalToPlane1(TRANSF_POINT in, TRANSF_POINT* out) override;

    void BLHToXYZOn1(double B, double L, double H, TRANSF_POINT* out) override;
    void XYZToBLHOn1(double X, double Y, double Z, TRANSF_POINT* out) override;
    void BLHToPlaneOn1(double B, double L, double H, TRANSF_POINT* out) override;
    void PlaneToBLHOn1(double x, double y, double h, TRANSF_POINT* out) override;
    void XYZToPlaneOn1(double X, double Y, double Z, TRANSF_POINT* out) override;
    void PlaneToXYZOn1(double x, double y, double h, TRANSF_POINT* out) override;
    void BLHToXYZOn2(double B, double L, double H, TRANSF_POINT* out) override;
    void XYZToBLHOn2(double X, double Y, double Z, TRANSF_POINT* out) override;
    void BLHToPlaneOn2(double B, double L, double H, TRANSF_POINT* out) override;
    void PlaneToBLHOn2(double x, double y, double h, TRANSF_POINT* out) override;
    void XYZToPlaneOn2(double X, double Y, double Z, TRANSF_POINT* out) override;
    void PlaneToXYZOn2(double x, double y, double h, TRANSF_POINT* out) override;

    void SetProjection(const TRANSF_PROJECTION* projection) override;
    void SetSevenPara(const TRANSF_SEVEN_PARA* para) override;
    void SetFourPara(const TRANSF_FOUR_PARA* para) override;
    void SetHeightPara(const TRANSF_HEIGHT_PARA* para) override;
    void SetEllipsoid1(const TRANSF_ELLIPSOID* ellipsoid) override;
    void SetEllipsoid2(const TRANSF_ELLIPSOID* ellipsoid) override;
    void SetOption(int option) override;
    void SetSteps(const TRANSF_STEPS* steps) override;

    TRANSF_SEVEN_PARA* GetSevenPara(TRANSF_SEVEN_PARA* out) override;
    TRANSF_HEIGHT_PARA* GetHeightPara(TRANSF_HEIGHT_PARA* out) override;
    TRANSF_FOUR_PARA* GetFourPara(TRANSF_FOUR_PARA* out) override;
    CIParamLstSquares* GetSevenParaFit() override;
    CIParamLstSquares* GetHeightFit() override;
    CIParamLstSquares* GetFourParaFit() override;
    // The returned pointer is writable, so a caller can change the steps without going through
    // SetSteps.
    TRANSF_STEPS* GetSteps() override;

private:
    // One least-squares problem of a fit: design, observations, constants, identity weights.
    struct Problem;

    bool datumOn() const;
    TRANSF_POINT gc1(const TRANSF_POINT& p) const;
    TRANSF_POINT gc2(const TRANSF_POINT& p) const;
    TRANSF_POINT cg1(const TRANSF_POINT& p) const;
    TRANSF_POINT cg2(const TRANSF_POINT& p) const;
    TRANSF_POINT gf1(const TRANSF_POINT& p) const;
    TRANSF_POINT gf2(const TRANSF_POINT& p) const;
    TRANSF_POINT gi1(const TRANSF_POINT& p) const;
    TRANSF_POINT gi2(const TRANSF_POINT& p) const;
    TRANSF_POINT bf(const TRANSF_POINT& p) const;
    TRANSF_POINT bi(const TRANSF_POINT& p) const;
    // Height surface and four-parameter step on the E2 plane, towards and away from local.
    TRANSF_POINT localEnding(const TRANSF_POINT& plane2) const;
    TRANSF_POINT localOpening(const TRANSF_POINT& local) const;
    // The E2 plane point the engine gives a control point (no height surface, no four-param).
    TRANSF_POINT BLH1ToPlane2(const TRANSF_POINT& blh) const;

    // unknowns picks the leading terms of 1, x, y, xx, xy, yy: 1 for a constant, 3 for a plane, 6
    // for the quadric.
    int fitHeight(TRANSF_CTRLPT* points, int count, int unknowns, TRANSF_HEIGHT_PARA* out);
    // unknowns is 3 for a pure translation or 7 for the full datum step; both fill the same
    // record, with zeros for what was not solved.
    int fitGeocentric(TRANSF_CTRLPT* points, int count, int unknowns, TRANSF_SEVEN_PARA* out);
    // Replaces the held solver, solves and releases the problem's arrays; the solver's result.
    int solveInto(std::unique_ptr<CParamLstSquares>& held, Problem& problem);

    // Serves both the seven- and the three-parameter fit; its GetUnknownCount tells which of them
    // ran last.
    std::unique_ptr<CParamLstSquares> m_sevenFit;
    std::unique_ptr<CParamLstSquares> m_heightFit;
    std::unique_ptr<CParamLstSquares> m_fourFit;
    TRANSF_PROJECTION m_projection;
    TRANSF_SEVEN_PARA m_seven;
    TRANSF_FOUR_PARA m_four;
    TRANSF_HEIGHT_PARA m_height;
    TRANSF_ELLIPSOID m_ellipsoid1;
    TRANSF_ELLIPSOID m_ellipsoid2;
    TRANSF_STEPS m_steps;
    int m_option;
    // First minus second geocentric position, as CalcShift leaves it.
    TRANSF_POINT m_shift;
    // A cached value, derived from m_ellipsoid2 and m_projection when the projection is set, which
    // is why the order of those setters matters.
    double m_originNorthing;
};

} // namespace avrenta
