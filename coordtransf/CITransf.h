#pragma once

#include "avrenta_export.h"
#include "coordtransf/CIParamLstSquares.h"
#include "coordtransf/TransfTypes.h"

// The transformation engine's whole interface. Clients get an object from CreateTransObject and
// hand it back to DestroyTransObject. The declaration order of the virtual operations is the
// slot order of the binary interface: never reorder, insert or remove one.
//
// E1 is the source ellipsoid, E2 the ellipsoid of the local grid; "plane" is the Gauss-Krueger
// plane (x northing, y easting) of the named ellipsoid; "local" is the E2 plane after the height
// surface and the four-parameter step. Conversions take B, L, H / X, Y, Z / x, y, h and write the
// result to out.
class AVRENTA_EXPORT CITransf
{
public:
    CITransf();
    CITransf(const CITransf& other);
    CITransf& operator=(const CITransf& other);
    virtual ~CITransf(); // slot 0

    // Fits from control points (slots 1 to 7); 1 on success, 0 on failure.
    virtual int FitHeightConst(TRANSF_CTRLPT* points, int count, TRANSF_HEIGHT_PARA* out) = 0;
    virtual int FitHeightPlane(TRANSF_CTRLPT* points, int count, TRANSF_HEIGHT_PARA* out) = 0;
    virtual int FitHeightQuadric(TRANSF_CTRLPT* points, int count, TRANSF_HEIGHT_PARA* out) = 0;
    virtual int FitSevenPara(TRANSF_CTRLPT* points, int count, TRANSF_SEVEN_PARA* out) = 0;
    virtual int FitThreePara(TRANSF_CTRLPT* points, int count, TRANSF_SEVEN_PARA* out) = 0;
    virtual int FitFourPara(TRANSF_CTRLPT* points, int count, TRANSF_FOUR_PARA* out) = 0;
    virtual void CalcShift(double B1, double L1, double H1, double B2, double L2, double H2) = 0;

    // Conversions between the two datums (slots 8 to 19).
    virtual void BLH1ToLocal(double B, double L, double H, TRANSF_POINT* out) = 0;
    virtual void BLH2ToPlane1(double B, double L, double H, TRANSF_POINT* out) = 0;
    virtual void Plane1ToBLH2(double x, double y, double h, TRANSF_POINT* out) = 0;
    virtual void LocalToBLH1(double x, double y, double h, TRANSF_POINT* out) = 0;
    virtual void XYZ1ToBLH2(double X, double Y, double Z, TRANSF_POINT* out) = 0;
    virtual void XYZ2ToBLH1(double X, double Y, double Z, TRANSF_POINT* out) = 0;
    virtual void BLH1ToXYZ2(double B, double L, double H, TRANSF_POINT* out) = 0;
    virtual void BLH2ToXYZ1(double B, double L, double H, TRANSF_POINT* out) = 0;
    virtual void XYZ1ToLocal(double X, double Y, double Z, TRANSF_POINT* out) = 0;
    virtual void XYZ2ToPlane1(double X, double Y, double Z, TRANSF_POINT* out) = 0;
    virtual void Plane1ToXYZ2(double x, double y, double h, TRANSF_POINT* out) = 0;
    virtual void LocalToXYZ1(double x, double y, double h, TRANSF_POINT* out) = 0;

    // The same kind of conversions with the point by value (slots 20 to 25).
    virtual void XYZ1ToXYZ2(TRANSF_POINT in, TRANSF_POINT* out) = 0;
    virtual void XYZ2ToXYZ1(TRANSF_POINT in, TRANSF_POINT* out) = 0;
    virtual void BLH1ToBLH2(TRANSF_POINT in, TRANSF_POINT* out) = 0;
    virtual void BLH2ToBLH1(TRANSF_POINT in, TRANSF_POINT* out) = 0;
    virtual void Plane1ToLocal(TRANSF_POINT in, TRANSF_POINT* out) = 0;
    virtual void LocalToPlane1(TRANSF_POINT in, TRANSF_POINT* out) = 0;

    // Single-ellipsoid conversions on E1 (slots 26 to 31) and on E2 (slots 32 to 37).
    virtual void BLHToXYZOn1(double B, double L, double H, TRANSF_POINT* out) = 0;
    virtual void XYZToBLHOn1(double X, double Y, double Z, TRANSF_POINT* out) = 0;
    virtual void BLHToPlaneOn1(double B, double L, double H, TRANSF_POINT* out) = 0;
    virtual void PlaneToBLHOn1(double x, double y, double h, TRANSF_POINT* out) = 0;
    virtual void XYZToPlaneOn1(double X, double Y, double Z, TRANSF_POINT* out) = 0;
    virtual void PlaneToXYZOn1(double x, double y, double h, TRANSF_POINT* out) = 0;
    virtual void BLHToXYZOn2(double B, double L, double H, TRANSF_POINT* out) = 0;
    virtual void XYZToBLHOn2(double X, double Y, double Z, TRANSF_POINT* out) = 0;
    virtual void BLHToPlaneOn2(double B, double L, double H, TRANSF_POINT* out) = 0;
    virtual void PlaneToBLHOn2(double x, double y, double h, TRANSF_POINT* out) = 0;
    virtual void XYZToPlaneOn2(double X, double Y, double Z, TRANSF_POINT* out) = 0;
    virtual void PlaneToXYZOn2(double x, double y, double h, TRANSF_POINT* out) = 0;

    // Setters copy the caller's record (slots 38 to 45). Set ellipsoid 2 before the projection:
    // the origin northing is derived from both when the projection is set.
    virtual void SetProjection(const TRANSF_PROJECTION* projection) = 0;
    virtual void SetSevenPara(const TRANSF_SEVEN_PARA* para) = 0;
    virtual void SetFourPara(const TRANSF_FOUR_PARA* para) = 0;
    virtual void SetHeightPara(const TRANSF_HEIGHT_PARA* para) = 0;
    virtual void SetEllipsoid1(const TRANSF_ELLIPSOID* ellipsoid) = 0;
    virtual void SetEllipsoid2(const TRANSF_ELLIPSOID* ellipsoid) = 0;
    virtual void SetOption(int option) = 0;
    virtual void SetSteps(const TRANSF_STEPS* steps) = 0;

    // Getters (slots 46 to 52). The solvers stay owned by the object and live until the next fit
    // of their kind; the steps pointer is the object's own record.
    virtual TRANSF_SEVEN_PARA* GetSevenPara(TRANSF_SEVEN_PARA* out) = 0;
    virtual TRANSF_HEIGHT_PARA* GetHeightPara(TRANSF_HEIGHT_PARA* out) = 0;
    virtual TRANSF_FOUR_PARA* GetFourPara(TRANSF_FOUR_PARA* out) = 0;
    virtual CIParamLstSquares* GetSevenParaFit() = 0;
    virtual CIParamLstSquares* GetHeightFit() = 0;
    virtual CIParamLstSquares* GetFourParaFit() = 0;
    virtual TRANSF_STEPS* GetSteps() = 0;
};

extern "C" {
// A new object with the default datums and projection, or null when memory runs out.
AVRENTA_EXPORT CITransf* CreateTransObject();
// Destroys an object of CreateTransObject; null is ignored.
AVRENTA_EXPORT void DestroyTransObject(CITransf* object);
}
