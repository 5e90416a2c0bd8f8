#include "framework/core/frameGlobal.h"

#include "platform/ScreenSize.h"

#include <QWidget>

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
