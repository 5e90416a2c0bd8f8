/*
 * Keeps four coordinate-system slots and moves them between memory and the settings group COORD.
 * Construction registers the record types, rebuilds the shared projection and ellipse lists and
 * puts the slots at their defaults. Edits then go to the current slot through cur(), or to a
 * numbered slot after a range check. Loading starts each slot from its defaults again before
 * taking a stored record.
 */
#include "framework/core/CSetCoord.h"

#include "platform/IniFileWriter.h"

#include <QSettings>
#include <QVariant>

namespace {

const QString kCurDatumKey = QStringLiteral("COORD/CurDatum");
constexpr double kCorrectedNorthAngle = 10.0;

QString datumKey(int no)
{
    return QStringLiteral("COORD/DATUM%1").arg(no);
}

bool isDatumNo(int no)
{
    return no >= 0 && no < CSetCoord::kDatumCount;
}

// The group is rewritten whole: keys of slots that no longer exist go.
void saveCoordGroup(platform::IniFileWriter& settings, const ST_COORSYSPARA* datums, int current)
{
    settings.remove(QStringLiteral("COORD"));
    for (int no = 0; no < CSetCoord::kDatumCount; ++no)
        settings.setValue(datumKey(no), QVariant::fromValue(datums[no]));
    settings.setValue(kCurDatumKey, current);
}

} // namespace

std::vector<ST_ELLIPSE_PARA> CSetCoord::m_EllipseList;
std::vector<ST_NATION_PROJECTION> CSetCoord::m_projList;

CSetCoord::CSetCoord()
{
    // A custom type inside a QVariant is streamed with its type name, so the names must be
    // registered before a slot is loaded or saved, and must stay the same for stored slots to be
    // recognised.
    qRegisterMetaType<ST_COORSYSPARA>("ST_COORSYSPARA");
    qRegisterMetaType<CTRLPT_CONFIG>("CTRLPT_CONFIG");
    initProjection();
    initEllipse();
    for (ST_COORSYSPARA& slot : m_datums)
        SetDefault(slot);
}

void CSetCoord::initProjection()
{
    // The list is static and rebuilt by this constructor path; without the clear, a second object
    // would append ten more entries.
    m_projList.clear();
    for (int code = 0; code < kProjectionCount; ++code)
        m_projList.push_back(projectionTableEntry(code));
}

void CSetCoord::initEllipse()
{
    // CGCS2000 is reached only through SetEllipeType.
    m_EllipseList.clear();
    m_EllipseList.push_back(g_EllipseWGS84);
    m_EllipseList.push_back(g_EllipseBJ54);
    m_EllipseList.push_back(g_EllipseXA80);
}

void CSetCoord::SetDefault(ST_COORSYSPARA& slot)
{
    slot = defaultCoordSystem();
    m_curDatum = 0;
}

const ST_COORSYSPARA& CSetCoord::getDatum(int no) const
{
    // Reading falls back where writing refuses: number 4 reads slot 0 here, while
    // ModifyCoordPorject(4, ...) changes nothing.
    return m_datums[isDatumNo(no) ? no : 0];
}

ST_COORSYSPARA& CSetCoord::cur()
{
    return m_datums[isDatumNo(m_curDatum) ? m_curDatum : 0];
}

void CSetCoord::ModifyCoordPorject(int no, const ST_COORSYSPARA& slot)
{
    if (isDatumNo(no))
        m_datums[no] = slot;
}

void CSetCoord::SetCoordType(enumCoorType type)
{
    cur().coordType = type;
    cur().poiFormat = PoiDegree;
}

void CSetCoord::SetEllipeType(const enumEllipType& type)
{
    const ST_ELLIPSE_PARA* predefined = predefinedEllipse(type);
    // A predefined type replaces name, axis and rate together; for another type the old figures
    // stay under the new type.
    if (predefined != nullptr)
        cur().ellipsePara = *predefined;
    else
        cur().ellipsePara.type = type;
}

void CSetCoord::SetBaseNorth(const enumBaseNorth& north)
{
    cur().baseNorth = north;
    // This choice overwrites the stored angle with 10; other choices keep it, and GetCurAngle
    // reports 0 for BaseNorthNone without erasing it.
    if (north == BaseNorthCorrected1)
        cur().magAngle = kCorrectedNorthAngle;
}

double CSetCoord::GetCurAngle() const
{
    return cur().baseNorth != BaseNorthNone ? cur().magAngle : 0.0;
}

void CSetCoord::SetBursaPara(const ST_BURSA_PARA& bursa, int no)
{
    if (isDatumNo(no))
        m_datums[no].bursaPara = bursa;
}

const ST_NATION_PROJECTION& CSetCoord::GetNationProj(int index) const
{
    if (index < 0 || index >= int(m_projList.size()))
        index = ProjTransverseMercator;
    return m_projList[size_t(index)];
}

int CSetCoord::GetNationProjIndex() const
{
    for (size_t i = 0; i < m_projList.size(); ++i)
        if (m_projList[i].type == cur().nationProj.type)
            return int(i);
    return -1;
}

bool CSetCoord::LoadCoordProjectFromFile(QSettings& settings)
{
    for (int no = 0; no < kDatumCount; ++no) {
        const QVariant value = settings.value(datumKey(no));
        SetDefault(m_datums[no]);
        // A slot whose stream failed arrives at its defaults; one of another type stays there.
        if (value.metaType() == QMetaType::fromType<ST_COORSYSPARA>())
            m_datums[no] = value.value<ST_COORSYSPARA>();
    }
    // Read after the loop because SetDefault also sets the current number to 0. A stored 3 is
    // kept, a stored 4 becomes 0, and a missing key leaves 0.
    if (settings.contains(kCurDatumKey))
        m_curDatum = settings.value(kCurDatumKey).toInt();
    if (!isDatumNo(m_curDatum))
        m_curDatum = 0;
    return true;
}

bool CSetCoord::SaveCoordProjectToFile(platform::IniFileWriter& file) const
{
    saveCoordGroup(file, m_datums, m_curDatum);
    return true;
}
