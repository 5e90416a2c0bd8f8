/*
 * Holds the screen scale factors and turns raw measurements into the text that the user sees.
 * Formatting functions take metres, square metres, metres per second or degrees and look up the
 * user's units in the main frame's document on each call, so a changed setting applies to the next
 * call. Without a document they fall back to metric units and plain degrees. GetStrForCoord
 * combines the angle, length and height formatters for a whole fix. The last functions split
 * numbered names and check the free space of the projects folder, choosing a message when it falls
 * short.
 */
#include "framework/core/frameGlobal.h"

#include "common/CPSystemFunc.h"
#include "common/Globe.h"
#include "framework/core/CFormatUnit.h"
#include "framework/core/CPDocument.h"
#include "framework/core/CPMainFrame.h"
#include "framework/widgets/CPMsgDialog.h"
#include "gnss/CPGpsInfo.h"
#include "platform/DevicePaths.h"
#include "platform/DiskSpace.h"
#include "platform/ScreenSize.h"

#include <QFileInfo>
#include <QRegularExpression>
#include <QWidget>

#include <cmath>

// Both factors stay at 1, the design size, until a setter runs.
float frameGlobal::s_resizeX = 1.0f;
float frameGlobal::s_resizeY = 1.0f;

void frameGlobal::SetResizeX(float factor)
{
    s_resizeX = factor;
}

float frameGlobal::GetResizeX()
{
    return s_resizeX;
}

void frameGlobal::SetResizeY(float factor)
{
    s_resizeY = factor;
}

float frameGlobal::GetResizeY()
{
    return s_resizeY;
}

// The factors are relative to a 240 x 320 design: a 480 x 640 screen gives 2.0 for both, and a 480
// x 800 screen gives 2.0 and 2.5.
void frameGlobal::SetResizeFromScreen(int screenWidth, int screenHeight)
{
    SetResizeX(static_cast<float>(screenWidth) / 240.0f);
    SetResizeY(static_cast<float>(screenHeight) / 320.0f);
}

// A topmost window is stretched over the whole screen and activated; any other is only sent behind
// its siblings, its geometry unchanged. showBars has no effect.
void frameGlobal::ShowWin(QWidget* window, bool topmost, bool showBars)
{
    Q_UNUSED(showBars)
    if (!window)
        return;
    if (!topmost) {
        window->lower();
        return;
    }
    window->setGeometry(QRect(QPoint(0, 0), platform::screenSize()));
    window->raise();
    window->activateWindow();
    window->update();
}

namespace {

enumPoiFormat currentPoiFormat()
{
    // Format 0 is decimal degrees.
    if (!g_MainFrm || !g_MainFrm->GetDoc())
        return enumPoiFormat(0);
    return g_MainFrm->GetDoc()->GetSettings().GetCoordParam()->GetPoiFormat();
}

// Degrees truncated toward zero, moved one unit away from zero.
int awayFromZero(int value)
{
    return value >= 0 ? value + 1 : value - 1;
}

// Splits degrees into whole degrees and minutes, carrying when the minutes would print as 60. For
// 12.99999999999 the minutes are 59.9999999994, which print as 60.00000; the degrees become 13 and
// the minutes a tiny negative number, printed through abs as 0.00000.
QString degreesMinutes(double value)
{
    int degrees = static_cast<int>(value);
    double minutes = (value - degrees) * 60.0;
    // The carry is decided on the printed text because rounding to five decimals is what produces
    // the 60.
    const QString printed = QString::asprintf("%.5f", minutes);
    if (std::abs(static_cast<int>(printed.toDouble())) == 60) {
        degrees = awayFromZero(degrees);
        minutes -= minutes > 0 ? 60.0 : -60.0;
    }
    return QString::asprintf("%3d", degrees) + frameGlobal::tr("DD") +
           QString::asprintf("%.5f", std::abs(minutes)) + frameGlobal::tr("MM");
}

// Works like degreesMinutes, but the carry can run through two places. For 29.9999999999 the parts
// are 29, 59 and 59.9999996; the seconds print as 60.000, the minutes reach 60, and the result is
// 30 degrees, 00 minutes, 0.000 seconds.
QString degreesMinutesSeconds(double value)
{
    int degrees = static_cast<int>(value);
    const double allMinutes = (value - degrees) * 60.0;
    int minutes = static_cast<int>(allMinutes);
    double seconds = (allMinutes - minutes) * 60.0;
    const QString printed = QString::asprintf("%5.3f", seconds);
    if (std::abs(static_cast<int>(printed.toDouble())) == 60) {
        minutes = awayFromZero(minutes);
        if (std::abs(minutes) == 60) {
            degrees = awayFromZero(degrees);
            minutes = 0;
        }
        seconds -= seconds > 0 ? 60.0 : -60.0;
    }
    return QString::asprintf("%3d", degrees) + frameGlobal::tr("DD") +
           QString::asprintf("%02d", std::abs(minutes)) + frameGlobal::tr("MM") +
           QString::asprintf("%5.3f", std::abs(seconds)) + frameGlobal::tr("SS");
}

} // namespace

QString frameGlobal::GetStrForAngle(double value, enumCoorType type, enumPoiFormat format)
{
    // Degrees beyond int's range cannot be split; such values are no angle either.
    if (!std::isfinite(value) || std::abs(value) > 1.0e9)
        return type == 1 ? QStringLiteral("___") + tr("DD") : GetStrForNullAngle(format);
    // Type 1 ignores the format and has six decimals; type 0 follows the format. Other types give
    // an empty text.
    if (type == 1)
        return QString::asprintf("%.6f", value) + tr("DD");
    if (type != 0)
        return QString();
    switch (static_cast<int>(format)) {
    case 0:
        return QString::asprintf("%.7f", value) + tr("DD");
    case 1:
        return degreesMinutes(value);
    case 2:
        return degreesMinutesSeconds(value);
    default:
        return QString();
    }
}

QString frameGlobal::GetStrForAngle(double value)
{
    return GetStrForAngle(value, enumCoorType(0), currentPoiFormat());
}

QString frameGlobal::GetStrForNullAngle()
{
    return GetStrForNullAngle(currentPoiFormat());
}

// Relies on the formats being ordered by detail: 0 has degrees, 1 adds minutes and 2 adds seconds,
// so the blanks match the parts of a real angle.
QString frameGlobal::GetStrForNullAngle(enumPoiFormat format)
{
    const QString blank = QStringLiteral("___");
    QString text = blank + tr("DD");
    if (format >= 1)
        text += blank + tr("MM");
    if (format >= 2)
        text += blank + tr("SS");
    return text;
}

namespace {

constexpr double kFeetPerMetre = 3.28083;
// The reciprocal of kFeetPerMetre, so a height shown in feet and saved again returns to the same
// metres apart from rounding. Change the two together.
constexpr double kMetresPerFoot = 0.30480091927957254;
constexpr double kNauticalMilesPerKilometre = 0.539611;
constexpr double kMilesPerKilometre = 0.621382;
constexpr double kMuPerSquareMetre = 0.0015;

// Units of the main frame's settings; without a document the metric defaults.
const CPAppSettings* currentSettings()
{
    return g_MainFrm && g_MainFrm->GetDoc() ? &g_MainFrm->GetDoc()->GetSettings() : nullptr;
}

int heightUnit()
{
    const CPAppSettings* settings = currentSettings();
    return settings ? settings->GetHeightUnit() : HeightMetric;
}

int distanceUnit()
{
    const CPAppSettings* settings = currentSettings();
    return settings ? settings->GetDisUnit() : DisMetric;
}

int areaUnit()
{
    const CPAppSettings* settings = currentSettings();
    return settings ? settings->GetAreaUnit() : AreaMetric;
}

// Modes 2 and 3 both give a position, but GetStrForCoord shows a height for mode 3 alone.
bool hasPosition(const CPGpsInfo& fix)
{
    return fix.nFixMode == 2 || fix.nFixMode == 3;
}

} // namespace

double frameGlobal::GetHeight(double metres)
{
    return heightUnit() == HeightFoot ? metres * kFeetPerMetre : metres;
}

// The inverse of GetHeight, for a number typed in the display unit: 100 feet are stored as about
// 30.48 metres.
double frameGlobal::GetHeightToSave(double displayValue)
{
    return heightUnit() == HeightFoot ? displayValue * kMetresPerFoot : displayValue;
}

QString frameGlobal::GetStrForHeightUnit()
{
    switch (heightUnit()) {
    case HeightMetric:
        return tr("m");
    case HeightFoot:
        return tr("ft");
    default:
        return QString();
    }
}

// Metres get two decimals and feet one. An unknown unit code gives an empty text, as in
// GetStrForHeightUnit, so GetStrForHeight is then empty as a whole.
QString frameGlobal::GetStrForHeightNumber(double metres)
{
    switch (heightUnit()) {
    case HeightMetric:
        return QString::asprintf("%.2f", GetHeight(metres));
    case HeightFoot:
        return QString::asprintf("%.1f", GetHeight(metres));
    default:
        return QString();
    }
}

QString frameGlobal::GetStrForHeight(double metres)
{
    return GetStrForHeightNumber(metres) + GetStrForHeightUnit();
}

QString frameGlobal::GetStrForNullHeight()
{
    const QString unit = GetStrForHeightUnit();
    // Without a unit there is no blank either, which matches the empty text of GetStrForHeight.
    return unit.isEmpty() ? QString() : QStringLiteral("___") + unit;
}

QString frameGlobal::GetStrForLength(double metres)
{
    switch (distanceUnit()) {
    case DisMetric:
        return QString::asprintf("%.3fm", metres);
    case DisMarine:
        // The factor is per kilometre, hence the 0.001: 1852 metres give "0.9994NM".
        return QString::asprintf("%.4fNM", metres * 0.001 * kNauticalMilesPerKilometre);
    case DisEnglish:
        return QString::asprintf("%.3fft", metres * kFeetPerMetre);
    default:
        return QString();
    }
}

QString frameGlobal::GetStrForNullLength()
{
    switch (distanceUnit()) {
    case DisMetric:
        return QStringLiteral("___") + tr("m");
    case DisMarine:
        return QStringLiteral("___") + tr("NM");
    case DisEnglish:
        return QStringLiteral("___") + tr("ft");
    default:
        return QString();
    }
}

QString frameGlobal::GetStrForArea(double squareMetres)
{
    switch (areaUnit()) {
    case AreaMetric:
        // From one square kilometre up the decimal is dropped.
        return QString::asprintf(squareMetres >= 1000000.0 ? "%.0fm2" : "%.1fm2", squareMetres);
    case AreaChinese:
        // 2000 square metres give "3.0mu".
        return QString::asprintf("%.1fmu", squareMetres * kMuPerSquareMetre);
    default:
        return QString();
    }
}

// Returns the number and hands back its unit separately. All units go through km/h: 10 m/s is
// 36.00 km/h, 19.426 NM/h or 22.37 mile/h. An unknown unit code returns an empty text and leaves
// unit as the caller passed it.
QString frameGlobal::GetStrForSpeed(double metresPerSecond, QString& unit)
{
    const double kilometresPerHour = metresPerSecond * 3600.0 * 0.001;
    switch (distanceUnit()) {
    case DisMetric:
        unit = QStringLiteral("km/h");
        return QString::asprintf("%.2f", kilometresPerHour);
    case DisMarine:
        unit = QStringLiteral("NM/h");
        return QString::asprintf("%.3f", kilometresPerHour * kNauticalMilesPerKilometre);
    case DisEnglish:
        unit = QStringLiteral("mile/h");
        return QString::asprintf("%.2f", kilometresPerHour * kMilesPerKilometre);
    default:
        return QString();
    }
}

QString frameGlobal::GetStrForSpeed(double metresPerSecond)
{
    QString unit;
    const QString number = GetStrForSpeed(metresPerSecond, unit);
    return number + unit;
}

// Fills titles and values for the coordinate system the user has chosen; the type that GetPosDsp
// returns decides how a and b are read. For a type that is neither geographic nor plane, the
// titles and values keep what the caller passed, and only the height is set.
void frameGlobal::GetStrForCoord(const CPGpsInfo& fix, QString& firstTitle, QString& firstValue,
                                 QString& secondTitle, QString& secondValue, QString& height)
{
    double a = 0, b = 0, c = 0;
    enumCoorType type = CoordGeographic;
    if (g_MainFrm && g_MainFrm->GetDoc())
        type = g_MainFrm->GetDoc()->GetCoorsTrans()->GetPosDsp(fix.dLat, fix.dLon, fix.dHeight, a,
                                                               b, c);
    if (type == CoordGeographic) {
        // The letter carries the sign, which is why the angles below are formatted from absolute
        // values: -33.5 becomes S with 33.5.
        firstTitle = a < 0 ? QStringLiteral("S") : QStringLiteral("N");
        secondTitle = b < 0 ? QStringLiteral("W") : QStringLiteral("E");
        firstValue = hasPosition(fix) ? GetStrForAngle(std::abs(a)) : GetStrForNullAngle();
        secondValue = hasPosition(fix) ? GetStrForAngle(std::abs(b)) : GetStrForNullAngle();
    } else if (type == CoordPlane) {
        firstTitle = QStringLiteral("x");
        secondTitle = QStringLiteral("y");
        firstValue = hasPosition(fix) ? GetStrForLength(a) : GetStrForNullLength();
        secondValue = hasPosition(fix) ? GetStrForLength(b) : GetStrForNullLength();
    }
    height = fix.nFixMode == 3 ? GetStrForHeight(c) : GetStrForNullHeight();
}

// Carries seconds into minutes, hours and days, and shows days only when there are some: 3661
// gives "01:01:01", and 90061 gives "1:01:01:01".
QString frameGlobal::GetTimeStringFromSec(int seconds)
{
    int s = seconds, m = 0, h = 0, days = 0;
    if (s >= 60) {
        m = s / 60;
        s -= 60 * m;
    }
    if (m >= 60) {
        h = m / 60;
        m -= 60 * h;
    }
    if (h >= 24) {
        days = h / 24;
        h -= 24 * days;
    }
    const auto twoDigits = [](int value) {
        return (value < 10 ? QStringLiteral("0") : QString()) + QString::number(value);
    };
    const QString text = twoDigits(h) + ':' + twoDigits(m) + ':' + twoDigits(s);
    return days > 0 ? QString::number(days) + ':' + text : text;
}

// Splits a name into its head and trailing number, so that a caller can form the next name:
// "Point12" gives "Point" and 12. A name without trailing digits is returned whole with 0. Leading
// zeros are not kept: "P007" gives "P" and 7.
int frameGlobal::GetStringLastNum(const QString& text, QString& head)
{
    head = text;
    static const QRegularExpression trailingNumber(QStringLiteral("(\\d+$)"));
    const QRegularExpressionMatch match = trailingNumber.match(text);
    if (!match.hasMatch())
        return 0;
    // Nine digits always fit an int, ten may not. A longer run stays in the head, and the
    // underscore separates it from a number appended later.
    if (match.capturedLength(1) > 9) {
        head = text + QLatin1Char('_');
        return 0;
    }
    head = text.left(match.capturedStart(1));
    return match.captured(1).toInt();
}

namespace {

// A projects folder whose free space cannot be asked is unreadable, not full: the two need
// different words.
bool isSpaceReadable(bool card)
{
    // Without a document there is no folder to ask about, so nothing is reported as unreadable;
    // isHasEnoughSpace refuses that case itself.
    if (!g_MainFrm || !g_MainFrm->GetDoc())
        return true;
    const CPAppSettings& settings = g_MainFrm->GetDoc()->GetSettings();
    const QString folder =
        platform::resolvePath(card ? settings.GetPrjDbSdPath() : settings.GetPrjDbNdPath());
    quint64 bytes = 0;
    // Only the success of the query matters here; the byte count is not used.
    return QFileInfo(folder).isDir() && platform::freeBytes(folder, bytes);
}

} // namespace

// True only when the card, if asked for, is present, the folder can be read, and its free space is
// strictly above 5.0 as Globe::GetFreeSpace counts it. Without a document the answer is false.
bool frameGlobal::isHasEnoughSpace(bool card)
{
    if (card && !g_SysFunc.hasSdCard())
        return false;
    if (!g_MainFrm || !g_MainFrm->GetDoc())
        return false;
    const CPAppSettings& settings = g_MainFrm->GetDoc()->GetSettings();
    const QString folder = card ? settings.GetPrjDbSdPath() : settings.GetPrjDbNdPath();
    return isSpaceReadable(card) && Globe::GetFreeSpace(folder) > 5.0;
}

// Tests the causes in the same order as isHasEnoughSpace: missing card, unreadable folder, then
// lack of space. The last text is the fallback, so the result means something only after that
// check has failed.
QString frameGlobal::noSpaceMessage(bool card)
{
    if (card && !g_SysFunc.hasSdCard())
        return tr("Sd Card does not exist!");
    if (!isSpaceReadable(card))
        return card ? tr("Sd Card cannot be read!") : tr("Machine memory cannot be read!");
    return card ? tr("Sd Card no enough space!") : tr("Machine no enough space!");
}

// The result is the same whether or not a message is shown. Without a main frame the failure is
// only returned, since there is nothing to show the box on.
bool frameGlobal::checkSpace(bool card, bool showMessage)
{
    const bool ok = isHasEnoughSpace(card);
    if (ok || !showMessage || !g_MainFrm)
        return ok;
    CPMsgDialog box(noSpaceMessage(card));
    box.AddButton(tr("OK"));
    g_MainFrm->ShowMessageBox(&box);
    return false;
}
