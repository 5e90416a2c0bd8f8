/*
 * Turns the current fix, the compass, the recorded track and the navigation state into short
 * display texts with their titles. A panel kind selects a list of item types, the title table
 * names them, and GetInfo formats the value of one type, passing groups of types on to the
 * position, trip and navigation helpers. A single instance runs a timer that copies the compass
 * reading into static fields, which serve as the direction when there is no valid fix. The title
 * and item lists are static as well, so each request replaces the result of the one before.
 */
#include "framework/mapview/record/CPRlTimeParamCalc.h"

#include "common/CPSystemFunc.h"
#include "framework/core/CFormatUnit.h"
#include "framework/core/CPDocument.h"
#include "framework/core/CPMainFrame.h"
#include "framework/core/NaviState.h"
#include "framework/core/frameGlobal.h"
#include "framework/mapview/record/CPGisRecordCtrl.h"
#include "framework/mapview/record/CPTrackRecorder.h"
#include "gnss/CGPSMan.h"
#include "gnss/CPGpsInfo.h"

#include <QTimer>

#include <cmath>
#include <iterator>

namespace {

// The title table, in its own order; the item lists take their titles from it.
struct TitleRow
{
    CPInfoType type;
    const char* title;
};

// The titles are stored untranslated and go through tr() at each lookup, so they follow the
// language in force at that moment. The context given here must stay the class name, or tr() would
// not find the translations. A type without a row has no title and drops out of both the title
// list and the item list.
const TitleRow kTitles[] = {
    {InfoTarget, QT_TRANSLATE_NOOP("CPRlTimeParamCalc", "target:")},
    {InfoCurrentTime, QT_TRANSLATE_NOOP("CPRlTimeParamCalc", "Current Time:")},
    {InfoCurrentDate, QT_TRANSLATE_NOOP("CPRlTimeParamCalc", "Current Date:")},
    {InfoDirection, QT_TRANSLATE_NOOP("CPRlTimeParamCalc", "Direction:")},
    {InfoPdop, QT_TRANSLATE_NOOP("CPRlTimeParamCalc", "PDOP:")},
    {InfoHeight, QT_TRANSLATE_NOOP("CPRlTimeParamCalc", "Height:")},
    {InfoSpeed, QT_TRANSLATE_NOOP("CPRlTimeParamCalc", "Speed:")},
    {InfoLongitude, QT_TRANSLATE_NOOP("CPRlTimeParamCalc", "Longitude:")},
    {InfoLatitude, QT_TRANSLATE_NOOP("CPRlTimeParamCalc", "Latitude:")},
    {InfoBearing, QT_TRANSLATE_NOOP("CPRlTimeParamCalc", "Bearing:")},
    {InfoDistance, QT_TRANSLATE_NOOP("CPRlTimeParamCalc", "Distance:")},
    {InfoTurn, QT_TRANSLATE_NOOP("CPRlTimeParamCalc", "Turn:")},
    {InfoEffectiveSpeed, QT_TRANSLATE_NOOP("CPRlTimeParamCalc", "Effective Speed:")},
    {InfoSteerCourse, QT_TRANSLATE_NOOP("CPRlTimeParamCalc", "Steer Course:")},
    {InfoMaxSpeed, QT_TRANSLATE_NOOP("CPRlTimeParamCalc", "Max Speed:")},
    {InfoMoveTime, QT_TRANSLATE_NOOP("CPRlTimeParamCalc", "Move Time:")},
    {InfoTotalAverageSpeed, QT_TRANSLATE_NOOP("CPRlTimeParamCalc", "AllAvg Speed:")},
    {InfoMoveAverageSpeed, QT_TRANSLATE_NOOP("CPRlTimeParamCalc", "Avg Speed:")},
    {InfoStillTime, QT_TRANSLATE_NOOP("CPRlTimeParamCalc", "Still Time:")},
    {InfoJourney, QT_TRANSLATE_NOOP("CPRlTimeParamCalc", "Total mileage:")},
    {InfoGpsHeight, QT_TRANSLATE_NOOP("CPRlTimeParamCalc", "GPS Height:")},
};

// The order of the types is the order in which titles and items are listed. The reference points
// to function-local statics, so it stays valid after the call; a kind without a case gets the
// empty list.
const QVector<CPInfoType>& typesOfKind(enumShowInfoCtrlType kind)
{
    static const QVector<CPInfoType> none;
    // InfoNaviUnused has no row in the title table, so these 14 types give 13 titles and 13 items.
    static const QVector<CPInfoType> map = {
        InfoTarget, InfoCurrentTime,    InfoDirection,  InfoPdop,       InfoHeight,
        InfoSpeed,  InfoLongitude,      InfoLatitude,   InfoBearing,    InfoDistance,
        InfoTurn,   InfoEffectiveSpeed, InfoNaviUnused, InfoSteerCourse};
    static const QVector<CPInfoType> longitudeDate = {InfoLongitude, InfoCurrentDate};
    static const QVector<CPInfoType> latitudeTime = {InfoLatitude, InfoCurrentTime};
    static const QVector<CPInfoType> trip1 = {InfoSpeed, InfoMaxSpeed, InfoHeight, InfoMoveTime};
    static const QVector<CPInfoType> trip2 = {InfoDirection, InfoMoveAverageSpeed, InfoPdop,
                                              InfoStillTime};
    static const QVector<CPInfoType> trip3 = {InfoSpeed, InfoMaxSpeed, InfoHeight, InfoMoveTime,
                                              InfoTotalAverageSpeed};
    static const QVector<CPInfoType> trip4 = {InfoDirection, InfoMoveAverageSpeed, InfoPdop,
                                              InfoStillTime, InfoJourney};
    static const QVector<CPInfoType> gpsHeight = {InfoGpsHeight};
    switch (kind) {
    case InfoCtrlMap1:
    case InfoCtrlMap2:
        return map;
    case InfoCtrlLongitudeDate:
        return longitudeDate;
    case InfoCtrlLatitudeTime:
        return latitudeTime;
    case InfoCtrlTrip1:
        return trip1;
    case InfoCtrlTrip2:
        return trip2;
    case InfoCtrlTrip3:
        return trip3;
    case InfoCtrlTrip4:
        return trip4;
    case InfoCtrlGpsHeight:
        return gpsHeight;
    }
    return none;
}

// The title list of a kind; the trip panels call the current speed "Cur Speed:".
QStringList titlesOfKind(enumShowInfoCtrlType kind)
{
    // Only the title list makes this exception. GetinfoStructs takes its titles from TitleOf, so
    // the same item is called "Speed:" there.
    const bool currentSpeed = kind == InfoCtrlTrip1 || kind == InfoCtrlTrip3;
    QStringList titles;
    for (const CPInfoType type : typesOfKind(kind)) {
        if (currentSpeed && type == InfoSpeed) {
            titles << CPRlTimeParamCalc::tr("Cur Speed:");
            // Going on to the table as well would add a second title for the same type and shift
            // the ones after it.
            continue;
        }
        for (const TitleRow& row : kTitles) {
            if (row.type == type)
                titles << CPRlTimeParamCalc::tr(row.title);
        }
    }
    return titles;
}

// Null while there is no main frame, so a caller either tests the result or relies on a test made
// before it.
CPDocument* document()
{
    return g_MainFrm ? g_MainFrm->GetDoc() : nullptr;
}

// Each link of the chain may be missing; a null result makes TripText show a blank.
CPTrackRecorder* trackRecorder()
{
    CPDocument* doc = document();
    CPGisRecordCtrl* control = doc ? doc->GetRecordCtrl() : nullptr;
    return control ? control->GetTrackRecorder() : nullptr;
}

// A missing fix: five blanks, a hyphen, two blanks, a hyphen.
const QString kNoFix = QStringLiteral("     -  -");

// Receivers report an unknown altitude as a huge number.
constexpr double kUnknownAltitude = 9999999998.0;

// Slower than this counts as standing: the single-precision 0.27 widened to double.
const double kStillSpeed = static_cast<double>(0.27f);

QString fixed(double value, int decimals)
{
    return QString::number(value, 'f', decimals);
}

} // namespace

CPRlTimeParamCalc* CPRlTimeParamCalc::s_instance = nullptr;
int16_t CPRlTimeParamCalc::s_compassAzimuth = 0;
bool CPRlTimeParamCalc::s_compassRead = false;
QStringList CPRlTimeParamCalc::s_titleList;
QVector<infoStuct> CPRlTimeParamCalc::s_items;

// The timer is a child of this object, so Qt deletes it together with its parent and the
// destructor has nothing to do. The first reading comes one interval after construction; until
// then GetCompassData reports no reading.
CPRlTimeParamCalc::CPRlTimeParamCalc() : m_timer(new QTimer(this))
{
    m_timer->setInterval(kCompassPollMs);
    connect(m_timer, &QTimer::timeout, this, &CPRlTimeParamCalc::OnGetCpsTimer);
    m_timer->start();
}

CPRlTimeParamCalc::~CPRlTimeParamCalc() = default;

CPRlTimeParamCalc* CPRlTimeParamCalc::InitInstance()
{
    // Built on the first call and owned by the class until ReleaseInstance. Without an instance no
    // timer runs, and the static compass fields keep their last values.
    if (!s_instance)
        s_instance = new CPRlTimeParamCalc();
    return s_instance;
}

void CPRlTimeParamCalc::ReleaseInstance()
{
    // Cleared before the instance test, because GetInfoTitleList can fill the list without an
    // instance.
    s_titleList.clear();
    if (!s_instance)
        return;
    s_instance->m_timer->stop();
    delete s_instance;
    // Resetting the pointer lets a later InitInstance build a new instance instead of returning
    // the deleted one.
    s_instance = nullptr;
}

void CPRlTimeParamCalc::OnGetCpsTimer()
{
    // The flag follows the latest poll, so one failed poll makes the compass count as unread until
    // a later one succeeds.
    s_compassRead = g_SysFunc.GetCompassData(s_compassAzimuth);
}

bool CPRlTimeParamCalc::GetCompassData(int16_t& azimuth)
{
    // The azimuth is written even when the result is false, so the caller must look at the result
    // before using it.
    azimuth = s_compassAzimuth;
    return s_compassRead;
}

bool CPRlTimeParamCalc::GetAzimuthData(int16_t& azimuth)
{
    CPDocument* doc = document();
    // The receiver's azimuth goes first; the last compass reading is used only when there is no
    // valid fix.
    if (doc && doc->GetGpsMain()->IsValidGpsData()) {
        azimuth = doc->GetGpsMain()->GetGpsAzimuth();
        return true;
    }
    return GetCompassData(azimuth);
}

QString CPRlTimeParamCalc::GetCoordString(bool second)
{
    CPDocument* doc = document();
    if (!doc)
        return QString();
    const CSetCoord* coord = doc->GetSettings().GetCoordParam();
    // The title depends on the form of the selected datum: in a plane system the first coordinate
    // is called Y and the second X. Other forms have no title.
    switch (coord->getDatum(coord->GetDatumNo()).coordType) {
    case CoordGeographic:
        return second ? tr("Latitude:") : tr("Longitude:");
    case CoordPlane:
        return second ? tr("X:") : tr("Y:");
    default:
        return QString();
    }
}

QString CPRlTimeParamCalc::CompassPoint(int a)
{
    // Both 0 and 360 are accepted and mean north; anything outside that range gives a blank.
    if (a < 0 || a > 360)
        return QStringLiteral(" ");
    // North lies on both sides of zero, so it cannot be one range of the loop below and is tested
    // first.
    if (a < 22.5 || a >= 337.5)
        return tr("North");
    static const char* const points[] = {
        QT_TR_NOOP("Northeast"), QT_TR_NOOP("East"), QT_TR_NOOP("Southeast"), QT_TR_NOOP("South"),
        QT_TR_NOOP("Southwest"), QT_TR_NOOP("West"), QT_TR_NOOP("Northwest")};
    // Ranges of 45 degrees from 22.5 on; a bound belongs to the first range that holds it.
    for (int i = 0; i < static_cast<int>(std::size(points)); ++i) {
        // The upper bounds are 67.5, 112.5 and so on up to 337.5. For 100 the first bound fails
        // and the second holds, which gives East. Since north is already handled, the last bound
        // catches whatever is left.
        if (a <= 67.5 + 45.0 * i)
            return tr(points[i]);
    }
    return QStringLiteral(" ");
}

QString CPRlTimeParamCalc::HeightText(double metres)
{
    // The document is used without a test, so the caller must know that it exists; GetInfo returns
    // early when it does not. A height of 100 m reads as 328.08 ft in feet.
    const CPDocument* doc = document();
    switch (doc->GetSettings().GetHeightUnit()) {
    case HeightMetric:
        return QStringLiteral("    ") + fixed(metres, 2) + QStringLiteral(" m");
    case HeightFoot:
        return QStringLiteral("    ") + fixed(metres * 3.2808399, 2) + QStringLiteral(" ft");
    }
    return QStringLiteral(" ");
}

QString CPRlTimeParamCalc::SpeedText(double v)
{
    // The speed comes in metres per second: 10 reads as 36.00 km/h, 19.44 kts or 22.37 mph. As
    // with heights, the document must exist.
    switch (document()->GetSettings().GetDisUnit()) {
    case DisMetric:
        return QStringLiteral("  ") + fixed(v * 3.6, 2) + QStringLiteral(" km/h");
    case DisMarine:
        return QStringLiteral("  ") + fixed(v * 1.94384448, 2) + QStringLiteral(" kts");
    case DisEnglish:
        return QStringLiteral("  ") + fixed(v * 2.23693632, 2) + QStringLiteral(" mph");
    }
    return QStringLiteral(" ");
}

QString CPRlTimeParamCalc::JourneyText(double d)
{
    // The distance comes in metres, and short ones stay in the smaller unit: 999 reads as 999.0 m,
    // 1500 as 1.50 km.
    switch (document()->GetSettings().GetDisUnit()) {
    case DisMetric:
        if (d < 1000)
            return QStringLiteral("    ") + fixed(d, 1) + QStringLiteral(" m");
        return QStringLiteral("    ") + fixed(d * 0.001, 2) + QStringLiteral(" km");
    case DisMarine: {
        const double miles = d * 0.0005399568034557236;
        // There is no smaller marine unit, so short distances get more decimals instead: 926 m
        // reads as 0.500 nmi, 1852 m as 1.0 nmi.
        return QStringLiteral("  ") + fixed(miles, d < 1852 ? 3 : 1) + QStringLiteral(" nmi");
    }
    case DisEnglish:
        // The limit and the mile factor belong together: the factor is 1/1610, so the text changes
        // to miles at exactly 1.00. Change one only with the other.
        if (d < 1610)
            return QStringLiteral("    ") + fixed(d * 3.28, 1) + QStringLiteral(" ft");
        return QStringLiteral("    ") + fixed(d * 0.0006211180124223603, 2) +
               QStringLiteral(" mile");
    }
    return QStringLiteral(" ");
}

// GetInfo asks for the first displayed coordinate for the latitude item and for the second one for
// the longitude item. The document must exist here too.
QString CPRlTimeParamCalc::PositionText(bool second)
{
    CPDocument* doc = document();
    CPGpsInfo fix;
    if (!doc->GetGpsMain()->GetGPSInfo(fix))
        return kNoFix;
    double first = 0;
    double other = 0;
    double height = 0;
    // The transformation returns the form of its result, and that form decides between angle and
    // length text. Angles are shown without their sign, plane coordinates keep theirs.
    const enumCoorType form =
        doc->GetCoorsTrans()->GetPosDsp(fix.dLat, fix.dLon, fix.dHeight, first, other, height);
    const double value = second ? other : first;
    switch (form) {
    case CoordGeographic:
        return frameGlobal::GetStrForAngle(std::abs(value));
    case CoordPlane:
        return frameGlobal::GetStrForLength(value);
    default:
        return QStringLiteral(" ");
    }
}

QString CPRlTimeParamCalc::TripText(CPInfoType type)
{
    // The recorder is looked up anew on each call, so no pointer to it is kept between two
    // refreshes. Its speeds take the same units as the current speed.
    CPTrackRecorder* recorder = trackRecorder();
    if (!recorder)
        return QStringLiteral(" ");
    switch (type) {
    case InfoMaxSpeed:
        return SpeedText(recorder->GetMaxSpeed());
    case InfoMoveAverageSpeed:
        return SpeedText(recorder->GetMoveAverageSpeed());
    case InfoTotalAverageSpeed:
        return SpeedText(recorder->GetTotalSpeed());
    case InfoJourney:
        return JourneyText(recorder->GetDbJourney());
    case InfoStillTime:
        return QStringLiteral("  ") + frameGlobal::GetTimeStringFromSec(recorder->GetStillTime());
    case InfoMoveTime:
        return QStringLiteral("  ") + frameGlobal::GetTimeStringFromSec(recorder->GetMoveTime());
    default:
        return QStringLiteral(" ");
    }
}

QString CPRlTimeParamCalc::NaviText(CPInfoType type)
{
    NaviState* navi = NaviState::Inst();
    // Outside navigation the target reads as the translated "NULL" and the other items as two
    // hyphens. During navigation the target is exempt from the test below, so its name stays on
    // screen even when the current values are missing.
    if (!navi->IsNavi())
        return type == InfoTarget ? tr("NULL") : QStringLiteral("--");
    // Values from a fix the receiver no longer has would point the user the wrong way.
    if (type != InfoTarget && !navi->HasCurrentValues())
        return kNoFix;
    const NaviData& data = navi->getInfo();
    switch (type) {
    case InfoBearing:
        return QStringLiteral("  ") + frameGlobal::GetStrForAngle(data.bearing);
    case InfoDistance:
        return QStringLiteral("  ") + frameGlobal::GetStrForLength(data.distance);
    case InfoTurn:
        return QStringLiteral("  ") + frameGlobal::GetStrForAngle(data.turn);
    case InfoEffectiveSpeed:
        return QStringLiteral("  ") + frameGlobal::GetStrForSpeed(data.effectiveSpeed);
    case InfoSteerCourse:
        return QStringLiteral("  ") + frameGlobal::GetStrForAngle(data.steerCourse);
    case InfoTarget:
        return navi->GetNavPt().name;
    default:
        return QStringLiteral(" ");
    }
}

QString CPRlTimeParamCalc::GetInfo(CPInfoType type)
{
    CPDocument* doc = document();
    if (!doc)
        return QStringLiteral(" ");
    CPGpsInfo fix;
    // The fields of the fix are used below only behind this flag or hasHeight, which includes it.
    // PositionText fetches a fix of its own.
    const bool valid = doc->GetGpsMain()->GetGPSInfo(fix);
    // Heights of a two-dimensional fix mean nothing.
    const bool hasHeight = valid && fix.nFixMode != 2;
    switch (type) {
    case InfoLatitude:
        return PositionText(false);
    case InfoLongitude:
        return PositionText(true);
    case InfoGpsHeight:
        return hasHeight && fix.dAltitude < kUnknownAltitude ? HeightText(fix.dAltitude) : kNoFix;
    case InfoHeight:
        return hasHeight && fix.dHeight < kUnknownAltitude ? HeightText(fix.dHeight) : kNoFix;
    case InfoPdop:
        // Up to six significant digits without trailing zeros, so 1.5 stays 1.5 and is not padded
        // to 1.50.
        return valid ? QStringLiteral("      ") + QString::number(fix.dPdop, 'g', 6) : kNoFix;
    case InfoSpeed:
        // Keeps the small speeds reported while standing from flickering on screen: 0.2 m/s is
        // shown as 0.00, while 0.3 m/s reads as 1.08 km/h in metric units.
        return valid ? SpeedText(fix.dSpeed < kStillSpeed ? 0.0 : fix.dSpeed) : kNoFix;
    case InfoDirection: {
        int16_t azimuth = 0;
        // Unlike the other fix items, the direction can still be shown without a fix, from the
        // compass.
        if (!GetAzimuthData(azimuth))
            return kNoFix;
        return QStringLiteral("     ") + CompassPoint(azimuth);
    }
    case InfoCurrentTime:
        // Time and date come from the document's clock, converted to local time, and do not depend
        // on the valid flag.
        return doc->GetCurrentTime().toLocalTime().toString(QStringLiteral("    hh:mm:ss"));
    case InfoCurrentDate:
        return doc->GetCurrentTime().toLocalTime().toString(QStringLiteral("  dd.MM.yyyy"));
    case InfoMaxSpeed:
    case InfoMoveAverageSpeed:
    case InfoTotalAverageSpeed:
    case InfoJourney:
    case InfoStillTime:
    case InfoMoveTime:
        return TripText(type);
    case InfoBearing:
    case InfoDistance:
    case InfoTurn:
    case InfoEffectiveSpeed:
    case InfoSteerCourse:
    case InfoTarget:
        return NaviText(type);
    default:
        break;
    }
    // This depends on the order of the enum: a type without a case that comes after InfoTarget
    // reads as "NULL", an earlier one as a blank. Moving InfoTarget in the enum would change these
    // texts.
    return type > InfoTarget ? tr("NULL") : QStringLiteral(" ");
}

// An empty string means that the type has no row; GetinfoStructs relies on this to leave such
// types out.
QString CPRlTimeParamCalc::TitleOf(CPInfoType type)
{
    for (const TitleRow& row : kTitles) {
        if (row.type == type)
            return tr(row.title);
    }
    return QString();
}

QVector<infoStuct>& CPRlTimeParamCalc::GetinfoStructs(enumShowInfoCtrlType kind)
{
    // The list is shared by all kinds, so a reference from an earlier call shows the new items
    // after this one. A caller that needs two kinds at once must copy the first.
    s_items.clear();
    for (const CPInfoType type : typesOfKind(kind)) {
        const QString title = TitleOf(type);
        if (title.isEmpty())
            continue; // a type without a title is offered nowhere
        s_items.append(infoStuct{title, type, 0});
    }
    return s_items;
}

QStringList& CPRlTimeParamCalc::GetInfoTitleList(enumShowInfoCtrlType kind)
{
    // The same holds for the titles: the next call replaces them, and ReleaseInstance empties
    // them.
    s_titleList = titlesOfKind(kind);
    return s_titleList;
}
