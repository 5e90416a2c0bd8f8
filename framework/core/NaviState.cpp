/*
 * Guides the user to one target by recomputing distance, bearing, turn and closing speed from
 * receiver fixes. SetNavPt stores the target, StartNavi hooks the receiver's update signal to
 * OnNewPos, and StopNavi unhooks it. OnNewPos fills the shared data, announces it and then tests
 * for arrival, which can itself end navigation through StopNavi.
 */
#include "framework/core/NaviState.h"

#include "common/Globe.h"
#include "framework/core/CPDocument.h"
#include "framework/core/CPMainFrame.h"

#include <QPointer>

#include <cmath>

namespace {

QPointer<NaviState> s_instance;

CPDocument* document()
{
    return g_MainFrm ? g_MainFrm->GetDoc() : nullptr;
}

} // namespace

NaviState::NaviState(QObject* parent) : QObject(parent), m_computation(new Computation) {}

NaviState::~NaviState() = default;

NaviState* NaviState::Inst()
{
    if (!s_instance)
        s_instance = new NaviState(g_MainFrm);
    return s_instance;
}

void NaviState::SetNavPt(double x, double y, const QString& name)
{
    m_targetName = name;
    m_targetX = x;
    m_targetY = y;
    m_computation->target.dLat = y;
    m_computation->target.dLon = x;
    CPGpsInfo current;
    if (CPDocument* doc = document())
        doc->GetGpsMain()->GetGPSInfo(current);
    // Recomputes for the new target without waiting for the next fix; OnNewPos ignores the call
    // while not navigating.
    OnNewPos(current);
}

void NaviState::StartNavi()
{
    m_navigating = true;
    m_arrived = false;
    m_current = false;
    CPDocument* doc = document();
    if (!doc)
        return;
    // Unique connections keep a second StartNavi from delivering each signal twice.
    connect(doc->GetGpsMain(), &CGPSMan::GPSUpdated, this, &NaviState::OnNewPos,
            Qt::UniqueConnection);
    connect(this, &NaviState::OnNaviArrivedDest, doc, &CPDocument::OnNaviArrivedDest,
            Qt::UniqueConnection);
    connect(this, &NaviState::OnStopNavi, doc, &CPDocument::OnStopNavi, Qt::UniqueConnection);
}

void NaviState::StopNavi()
{
    m_navigating = false;
    m_arrived = false;
    CPDocument* doc = document();
    if (doc) {
        disconnect(doc->GetGpsMain(), &CGPSMan::GPSUpdated, this, &NaviState::OnNewPos);
        disconnect(this, &NaviState::OnNaviArrivedDest, doc, &CPDocument::OnNaviArrivedDest);
    }
    // Emitted before the document is disconnected, so that it still hears of this stop.
    emit OnStopNavi();
    if (doc)
        disconnect(this, &NaviState::OnStopNavi, doc, &CPDocument::OnStopNavi);
}

const NaviData& NaviState::getInfo() const
{
    return m_computation->data;
}

TARGRT_POS NaviState::GetNavPt() const
{
    return TARGRT_POS{m_targetName, m_targetX, m_targetY};
}

double NaviState::TurnAngle(double bearing, double course)
{
    // With both angles in 0 .. 360 one correction is enough: bearing 10 and course 350 give -340,
    // then 20. Exactly opposite directions give -180 from either side.
    double turn = bearing - course;
    if (turn <= -180.0)
        turn += 360.0;
    if (turn >= 180.0)
        turn -= 360.0;
    return turn;
}

double NaviState::SteerCourse(double bearing)
{
    // fmod keeps the sign of its input: -30 stays -30 and is then lifted to 330.
    const double steer = std::fmod(bearing, 360.0);
    return steer < 0.0 ? steer + 360.0 : steer;
}

void NaviState::OnNewPos(CPGpsInfo fix)
{
    if (!m_navigating)
        return;
    // An invalid fix carries no position: the values stay, but no longer count as current.
    m_current = fix.IsValidGpsData();
    if (!m_current)
        return;
    NaviData& data = m_computation->data;
    data.course = fix.dCourse;
    Globe::CalDistance(fix.dLat, fix.dLon, m_computation->target.dLat, m_computation->target.dLon,
                       0.0, data.distance, data.bearing);
    data.turn = TurnAngle(data.bearing, data.course);
    // At 10 m/s a turn of 60 degrees makes 5 m/s good, and one of 120 degrees makes -5.
    data.effectiveSpeed = fix.dSpeed * std::cos(data.turn * 0.017453292519943278);
    data.steerCourse = SteerCourse(data.bearing);
    emit OnNaviUpdate();

    CPDocument* doc = document();
    const int minDistance = doc ? doc->GetSettings().GetPointNaviMinDis() : 2;
    // The negated comparison keeps a NaN distance from counting as an arrival.
    if (m_arrived || !(data.distance < static_cast<double>(minDistance)))
        return;
    emit OnNaviArrivedDest();
    m_arrived = true;
    if (!doc || doc->GetSettings().GetIsStopNaviOnArravied())
        StopNavi();
}
