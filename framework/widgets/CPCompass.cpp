/*
 * Draws a compass dial and turns it smoothly between angles. The setters reduce an incoming angle
 * and record its start and target, but neither repaint nor start anything. StartAnimation then
 * runs a single animation, and UpdateCompass turns its progress into the shown angles that
 * paintEvent draws. Through setAngleInformation, course and travel already include the compass
 * angle, so the needle is rotated by the course alone.
 */
#include "framework/widgets/CPCompass.h"

#include "framework/core/CPAppSettings.h"
#include "framework/core/NaviState.h"
#include "framework/core/frameGlobal.h"
#include "framework/widgets/ViewSettings.h"

#include <QFont>
#include <QFontMetrics>
#include <QPainter>
#include <QPainterPath>
#include <QPolygon>

#include <cmath>

namespace {

constexpr double kDegToRad = 0.017453292519943295;
constexpr int kAnimationMs = 300;
// Differences up to this many degrees count as no change, which also keeps UpdateCompass from
// dividing by a zero span.
constexpr double kSameAngle = 1e-6;

const QColor kBlack(0, 0, 0);
const QColor kBlue(0, 77, 147);
const QColor kWhite(255, 255, 255);

// The course needle in the 155-unit design square, centred on the dial.
const QPoint kNeedle[] = {{0, -62}, {-8, -47}, {-4, -47}, {-4, 62}, {4, 62}, {4, -47}, {8, -47}};

// Inner radii of the six tick groups; each group is every 30 degrees from its own start.
const int kTickInner[] = {66, 74, 74, 71, 74, 74};

LanguageType languageFromSettings()
{
    const CPAppSettings* settings = viewSettings();
    return settings && settings->GetLanguage() == LanguageEnglish ? LanguageEnglish
                                                                  : LanguageChinese;
}

// Whole turns off, the integer quotient truncating towards zero.
double withoutTurns(double degrees)
{
    // Keeps the sign and the fraction: 725.5 becomes 5.5 and -450 becomes -90.
    return degrees - 360.0 * static_cast<int>(static_cast<int>(degrees) / 360);
}

// Painter coordinates are single precision on the device: the product is rounded as a float.
int scaledCoordinate(int design, double scale)
{
    return static_cast<int>(std::lround(static_cast<float>(design * scale)));
}

} // namespace

CPCompass::CPCompass(QWidget* parent) : QWidget(parent)
{
    setWindowTitle(tr("Compass"));
    setBaseSize(m_baseSize, m_baseSize);
    setFont(QFont(QStringLiteral("宋体"), 12));
    m_language = languageFromSettings();
    connect(&m_animation, &QVariantAnimation::valueChanged, this, &CPCompass::UpdateCompass);
}

void CPCompass::init()
{
    m_animation.stop();
    m_targetCompass = m_targetCourse = m_targetTravel = 0;
    m_startCompass = m_startCourse = m_startTravel = 0;
    m_shownCompass = m_shownCourse = m_shownTravel = 0;
    m_info = Angle_Struct();
    m_language = languageFromSettings();
}

double CPCompass::ArithmeticalCompliment(double value, int n)
{
    if (n == 0)
        return 0.0;
    // The int cast truncates, so the result keeps the sign of value: with n 360, 370.5 gives 10.5
    // and -370.5 gives -10.5.
    return value - n * static_cast<double>(static_cast<int>(value) / n);
}

// Shifts start or target by a turn so that the dial crosses north the short way. From 10 to 350
// the difference is 340, so the target becomes -10; from 350 to 10 it is -340, so the start
// becomes -10. A difference of exactly 180 shifts neither. Targets can therefore be negative.
void CPCompass::setAngle(double degrees, double shown, double& target, double& start, double& info)
{
    const double reduced = withoutTurns(degrees);
    // A step arriving while the dial still turns starts where the dial stands, not at the
    // target it had not reached yet.
    const bool turning = m_animation.state() == QAbstractAnimation::Running;
    double previous = withoutTurns(turning ? shown : target);
    if (reduced - previous > 180) {
        target = info = reduced - 360;
        start = previous;
        return;
    }
    if (reduced - previous < -180)
        previous -= 360;
    start = previous;
    target = info = reduced;
}

void CPCompass::setCompassAngle(double degrees)
{
    setAngle(degrees, m_shownCompass, m_targetCompass, m_startCompass, m_info.compassAngle);
}

void CPCompass::setCourseAngle(double degrees)
{
    setAngle(degrees, m_shownCourse, m_targetCourse, m_startCourse, m_info.courseAngle);
}

void CPCompass::setTravelAngle(double degrees)
{
    setAngle(degrees, m_shownTravel, m_targetTravel, m_startTravel, m_info.travelAngle);
}

void CPCompass::setAngleInformation(double compass, double course, double travel)
{
    // Each setter below writes its field of m_info again, reduced. With all targets at 0, compass
    // 350 ends as -10, and a course offset of 20 gives 370, which ends as 10.
    m_info = {compass, compass + course, compass + travel};
    setCompassAngle(compass);
    setCourseAngle(compass + course);
    setTravelAngle(compass + travel);
}

// One animation drives all three angles: the first that changed, in the order compass, course,
// travel, supplies its range. If none changed, the type stays NoAngleChanged and UpdateCompass
// returns without repainting.
void CPCompass::StartAnimation()
{
    if (m_animation.state() == QAbstractAnimation::Running)
        m_animation.stop();
    double start = m_startCompass;
    double end = m_targetCompass;
    QCompassAnimate::enumAnimation type = QCompassAnimate::NoAngleChanged;
    if (std::fabs(m_targetCompass - m_startCompass) > kSameAngle) {
        type = QCompassAnimate::CompassAngleChanged;
    } else if (std::fabs(m_targetCourse - m_startCourse) > kSameAngle) {
        type = QCompassAnimate::CourseAngleChanged;
        start = m_startCourse;
        end = m_targetCourse;
    } else if (std::fabs(m_targetTravel - m_startTravel) > kSameAngle) {
        type = QCompassAnimate::TravelAngleChanged;
        start = m_startTravel;
        end = m_targetTravel;
    }
    // The type and both ends must be in place before start(), because UpdateCompass reads them
    // back to work out the progress.
    m_animation.setAnimationType(type);
    m_animation.setStartValue(QVariant(start));
    m_animation.setEndValue(QVariant(end));
    m_animation.setDuration(kAnimationMs);
    m_animation.setEasingCurve(QEasingCurve::OutCubic);
    m_animation.start();
}

void CPCompass::UpdateCompass(const QVariant& value)
{
    const double v = value.toDouble();
    const double s = m_animation.startValue().toDouble();
    const double e = m_animation.endValue().toDouble();
    // Without a span there is no fraction to compute. If the compass runs from 0 to -10 and the
    // course from 0 to 10, a value of -5 gives t = 0.5 and a shown course of 5.
    if (std::fabs(s - e) <= kSameAngle ||
        m_animation.AnimationType() == QCompassAnimate::NoAngleChanged)
        return;
    // Every angle moves by the fraction of the one that drives the animation.
    const double t = (v - s) / (e - s);
    m_shownCompass = m_startCompass + (m_targetCompass - m_startCompass) * t;
    m_shownCourse = m_startCourse + (m_targetCourse - m_startCourse) * t;
    m_shownTravel = m_startTravel + (m_targetTravel - m_startTravel) * t;
    update();
}

// drawText takes the left end of the baseline, so the point moves left by half the sample's width
// and down by half the line height.
QPointF CPCompass::CompassFontPosition(QPainter& painter, double x, double y) const
{
    // One sample letter for all four, so the letters sit alike whatever their own widths.
    const QString sample =
        m_language != LanguageChinese ? QStringLiteral("E") : QStringLiteral("东");
    const QFontMetrics metrics = painter.fontMetrics();
    const int w = metrics.horizontalAdvance(sample);
    const int h = metrics.height();
    return QPointF(x - w / 2, y + h / 2);
}

void CPCompass::DrawTextW(QPainter& painter, double x, double y, const char* text) const
{
    const QPointF position = CompassFontPosition(painter, x, y);
    painter.drawText(QPoint(static_cast<int>(position.x()), static_cast<int>(position.y())),
                     tr(text));
}

void CPCompass::paintEvent(QPaintEvent*)
{
    const int side = qMin(width(), height());
    const int d = static_cast<int>(side - 4.0 * frameGlobal::GetResizeY());
    const double scale = d / static_cast<double>(m_baseSize);

    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing, true);
    // The drawing helpers rely on the origin being at the widget's centre.
    painter.translate(width() / 2, height() / 2);

    QPainterPath disc;
    const QRectF discSquare(-(d / 2), -(d / 2), d, d);
    disc.arcTo(discSquare, 0, 360);
    painter.setPen(kWhite);
    painter.setBrush(kWhite);
    painter.drawPath(disc);

    drawTicks(painter, scale);
    drawLetters(painter, scale);
    if (NaviState::Inst()->IsNavi())
        drawNeedle(painter, scale);

    // Arc angles are in sixteenths of a degree, so 5760 is a full circle. The small hub circle
    // comes after the needle, whose shaft would otherwise paint over it.
    painter.setPen(QPen(kBlue, 2));
    painter.setBrush(kWhite);
    painter.drawArc(discSquare, 0, 5760);
    painter.setPen(QPen(kBlue, 1));
    painter.drawArc(QRectF(-4 * scale, -4 * scale, 8 * scale, 8 * scale), 0, 5760);
}

// Twelve steps of 30 degrees bring the painter back to where the group began, and the extra 5
// moves on to the next group, giving ticks 5 degrees apart. The painter ends up rotated, so
// restore() must run before the letters and needle are drawn.
void CPCompass::drawTicks(QPainter& painter, double scale) const
{
    painter.save();
    painter.setPen(kBlack);
    painter.rotate(m_shownCompass);
    const int outer = static_cast<int>(76 * scale);
    for (const int innerDesign : kTickInner) {
        const int inner = static_cast<int>(innerDesign * scale);
        for (int i = 0; i < 12; ++i) {
            painter.drawLine(0, inner, 0, outer);
            painter.rotate(30);
        }
        painter.rotate(5);
    }
    painter.restore();
}

void CPCompass::drawLetters(QPainter& painter, double scale) const
{
    // Computed positions keep the letters upright, which rotating the painter would not. At 0
    // degrees N lands at (0, -r), the top, since y grows downwards; at 90 it lands at (r, 0), on
    // the right.
    const double r = 60 * scale;
    const double a = m_shownCompass * kDegToRad;
    painter.setPen(kBlack);
    DrawTextW(painter, r * std::sin(a), -r * std::cos(a), QT_TR_NOOP("N"));
    DrawTextW(painter, -r * std::cos(a), -r * std::sin(a), QT_TR_NOOP("W"));
    DrawTextW(painter, -r * std::sin(a), r * std::cos(a), QT_TR_NOOP("S"));
    DrawTextW(painter, r * std::cos(a), r * std::sin(a), QT_TR_NOOP("E"));
}

// The tip lies at negative y, so 0 degrees points up and positive angles turn the needle
// clockwise.
void CPCompass::drawNeedle(QPainter& painter, double scale) const
{
    QPolygon needle;
    for (const QPoint& point : kNeedle)
        needle << QPoint(scaledCoordinate(point.x(), scale), scaledCoordinate(point.y(), scale));
    painter.save();
    painter.setPen(kBlack);
    painter.setBrush(QBrush(kBlack, Qt::SolidPattern));
    painter.rotate(m_shownCourse);
    painter.drawConvexPolygon(needle);
    painter.restore();
}
