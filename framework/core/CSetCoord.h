/*
 * Offers the fields of the current coordinate-system slot as plain getters and setters. Nearly all
 * of them go through cur(), which picks the slot from m_curDatum at the moment of the call, so the
 * datum number has to be chosen before the fields are read or changed. The projection and ellipse
 * lists are static and shared by the objects, while the slots and the current number belong to one
 * object and are copied with it.
 */
#pragma once

#include "kelvane_export.h"

#include "framework/core/CoordRecords.h"

#include <vector>

class QSettings;

namespace platform {
class IniFileWriter;
}

// The four coordinate-system slots (datums) of the user interface, one of them current. Without
// a slot number an operation acts on the current slot.
class KELVANE_EXPORT CSetCoord
{
public:
    // Sizes m_datums and bounds both the number check and the load and save loops, so changing it
    // also changes which DATUM keys are written.
    static constexpr int kDatumCount = 4;
    // Has to match the codes projectionTableEntry knows: a code above its last one would add a
    // second Transverse Mercator entry to the list.
    static constexpr int kProjectionCount = 10;

    CSetCoord();
    CSetCoord(const CSetCoord& other) = default;
    CSetCoord& operator=(const CSetCoord& other) = default;

    // Stored without a check. After SetDatumNo(7), GetDatumNo() returns 7 while the field methods
    // work on slot 0; 7 is also what gets saved, and the next load turns it into 0.
    void SetDatumNo(const int& no) { m_curDatum = no; }
    int GetDatumNo() const { return m_curDatum; }
    int getDatumCount() const { return kDatumCount; }
    const ST_COORSYSPARA& getDatum(int no) const;
    void ModifyCoordPorject(int no, const ST_COORSYSPARA& slot);

    enumCoorType GetCoordType() const { return cur().coordType; }
    void SetCoordType(enumCoorType type);
    enumPoiFormat GetPoiFormat() const { return cur().poiFormat; }
    void SetPoiFormat(enumPoiFormat format) { cur().poiFormat = format; }
    // The reference stays with the slot that was current at the call; a later SetDatumNo does not
    // move it to the new slot.
    const ST_ELLIPSE_PARA& GetEllipsePara() const { return cur().ellipsePara; }
    void SetEllipsePara(const ST_ELLIPSE_PARA& ellipse) { cur().ellipsePara = ellipse; }
    const enumEllipType& GetEllipeType() const { return cur().ellipsePara.type; }
    void SetEllipeType(const enumEllipType& type);
    const double& GetLongAxis() const { return cur().ellipsePara.longAxis; }
    void SetLongAxis(const double& axis) { cur().ellipsePara.longAxis = axis; }
    const double& GetRate() const { return cur().ellipsePara.rate; }
    void SetRate(const double& rate) { cur().ellipsePara.rate = rate; }
    const enumBaseNorth& GetBaseNorth() const { return cur().baseNorth; }
    void SetBaseNorth(const enumBaseNorth& north);
    const double& GetMagAngle() const { return cur().magAngle; }
    void SetMagAngle(const double& angle) { cur().magAngle = angle; }
    double GetCurAngle() const;
    const ST_BURSA_PARA& GetBursaPara() const { return cur().bursaPara; }
    void SetBursaPara(const ST_BURSA_PARA& bursa) { cur().bursaPara = bursa; }
    // Unlike the overload without a number, which falls back to slot 0, this one ignores a number
    // out of range.
    void SetBursaPara(const ST_BURSA_PARA& bursa, int no);
    const ST_NATION_PROJECTION& GetNationProj() const { return cur().nationProj; }
    void SetNationProj(const ST_NATION_PROJECTION& proj) { cur().nationProj = proj; }
    const ST_NATION_PROJECTION& GetNationProj(int index) const;
    int GetNationProjCnt() const { return kProjectionCount; }
    int GetNationProjIndex() const;
    // Hands out the shared list itself: changes are seen by the other objects, and constructing
    // another CSetCoord rebuilds the list, which invalidates references to its entries.
    static std::vector<ST_NATION_PROJECTION>& GetProjList() { return m_projList; }
    static std::vector<ST_ELLIPSE_PARA>& GetEllipseList() { return m_EllipseList; }
    const ST_HEIGHTFIT_PARA& GetHeightPara() const { return cur().heightPara; }
    void SetHeightPara(const ST_HEIGHTFIT_PARA& para) { cur().heightPara = para; }
    const ST_LOCAL_PROJECTION& GetFourPara() const { return cur().fourPara; }
    void SetFourPara(const ST_LOCAL_PROJECTION& para) { cur().fourPara = para; }
    const ST_IS_SEVEN_FOUR& GetParaEnable() const { return cur().paraEnable; }
    void SetParaEnable(const ST_IS_SEVEN_FOUR& flags) { cur().paraEnable = flags; }
    void SetBursaEnable(bool on) { cur().paraEnable.bursaEnable = on; }
    bool IsBursaEnable() const { return cur().paraEnable.bursaEnable; }
    void SetFourParaEnable(bool on) { cur().paraEnable.fourParaEnable = on; }
    bool IsFourParaEnable() const { return cur().paraEnable.fourParaEnable; }
    void SetHeightEnable(bool on) { cur().paraEnable.heightEnable = on; }
    bool IsHeightEnable() const { return cur().paraEnable.heightEnable; }
    enumElevationType GetElevationType() const { return cur().elevationType; }
    void SetElevationType(enumElevationType type) { cur().elevationType = type; }
    double GetTxHeight() const { return cur().txHeight; }
    void SetTxHeight(double height) { cur().txHeight = height; }

    // The group COORD of the settings: one data-stream variant per slot and "CurDatum".
    bool LoadCoordProjectFromFile(QSettings& settings);
    bool SaveCoordProjectToFile(platform::IniFileWriter& file) const;

private:
    // The current slot; a current number outside 0 to 3 acts on slot 0.
    const ST_COORSYSPARA& cur() const { return getDatum(m_curDatum); }
    // Repeats the fallback of getDatum, which returns a const slot and so cannot serve the
    // setters.
    ST_COORSYSPARA& cur();
    // Besides filling the slot it makes slot 0 current, so a current number must be set after it.
    void SetDefault(ST_COORSYSPARA& slot);
    static void initProjection();
    static void initEllipse();

    ST_COORSYSPARA m_datums[kDatumCount];
    int m_curDatum = 0;

    static std::vector<ST_ELLIPSE_PARA> m_EllipseList;
    static std::vector<ST_NATION_PROJECTION> m_projList;
};
