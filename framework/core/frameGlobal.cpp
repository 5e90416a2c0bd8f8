#include "framework/core/frameGlobal.h"

#include "common/CPSystemFunc.h"
#include "common/Globe.h"
#include "framework/core/CPDocument.h"
#include "framework/core/CPMainFrame.h"
#include "framework/widgets/CPMsgDialog.h"
#include "platform/ScreenSize.h"

#include <QRegularExpression>
#include <QWidget>

#include <cmath>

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

void frameGlobal::SetResizeFromScreen(int screenWidth, int screenHeight)
{
    SetResizeX(static_cast<float>(screenWidth) / 240.0f);
    SetResizeY(static_cast<float>(screenHeight) / 320.0f);
}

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
    if (!g_MainFrm || !g_MainFrm->GetDoc())
        return enumPoiFormat(0);
    return g_MainFrm->GetDoc()->GetSettings().GetCoordParam()->GetPoiFormat();
}

// Degrees truncated toward zero, moved one unit away from zero.
int awayFromZero(int value)
{
    return value >= 0 ? value + 1 : value - 1;
}

QString degreesMinutes(double value)
{
    int degrees = static_cast<int>(value);
    double minutes = (value - degrees) * 60.0;
    const QString printed = QString::asprintf("%.5f", minutes);
    if (std::abs(static_cast<int>(printed.toDouble())) == 60) {
        degrees = awayFromZero(degrees);
        minutes -= minutes > 0 ? 60.0 : -60.0;
    }
    return QString::asprintf("%3d", degrees) + frameGlobal::tr("DD") +
           QString::asprintf("%.5f", std::abs(minutes)) + frameGlobal::tr("MM");
}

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

int frameGlobal::GetStringLastNum(const QString& text, QString& head)
{
    head = text;
    static const QRegularExpression trailingNumber(QStringLiteral("(\\d+$)"));
    const QRegularExpressionMatch match = trailingNumber.match(text);
    if (!match.hasMatch())
        return 0;
    if (match.capturedLength(1) > 9) {
        head = text + QLatin1Char('_');
        return 0;
    }
    head = text.left(match.capturedStart(1));
    return match.captured(1).toInt();
}

bool frameGlobal::isHasEnoughSpace(bool card)
{
    if (card && !g_SysFunc.hasSdCard())
        return false;
    if (!g_MainFrm || !g_MainFrm->GetDoc())
        return false;
    const CPAppSettings& settings = g_MainFrm->GetDoc()->GetSettings();
    const QString folder = card ? settings.GetPrjDbSdPath() : settings.GetPrjDbNdPath();
    return Globe::GetFreeSpace(folder) > 5.0;
}

QString frameGlobal::noSpaceMessage(bool card)
{
    if (card && !g_SysFunc.hasSdCard())
        return tr("Sd Card does not exist!");
    return card ? tr("Sd Card no enough space!") : tr("Machine no enough space!");
}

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
