/*
 * Holds one process-wide pair of screen dimensions, which callers read, replace or reload from
 * Qt's primary screen.
 */
#include "mapengine/ScreenSize.h"

#include <QGuiApplication>
#include <QScreen>

namespace {

// The design size of the device until a screen is known.
long g_screenWidth = 240;
long g_screenHeight = 320;

} // namespace

const long PIXPERCM = 65;

long GetScreenWidth()
{
    return g_screenWidth;
}

long GetScreenHeight()
{
    return g_screenHeight;
}

// Hands back the old width so that a caller can restore it later.
long SetScreenWidth(long width)
{
    const long previous = g_screenWidth;
    g_screenWidth = width;
    return previous;
}

long SetScreenHeight(long height)
{
    const long previous = g_screenHeight;
    g_screenHeight = height;
    return previous;
}

void ResetDisplaySetup()
{
    // The screen is asked for only when the application object is a QGuiApplication; a missing or
    // console-only one gives the default size.
    const QScreen* screen = qobject_cast<QGuiApplication*>(QCoreApplication::instance())
                                ? QGuiApplication::primaryScreen()
                                : nullptr;
    if (screen) {
        g_screenWidth = screen->size().width();
        g_screenHeight = screen->size().height();
    } else {
        g_screenWidth = 240;
        g_screenHeight = 320;
    }
}
