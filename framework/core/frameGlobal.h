#pragma once

#include "framework/mapview/GpxWayPoint.h"
#include "kelvane_export.h"

#include <QList>
#include <QString>

class QWidget;

// Screen-wide helpers of the framework: the scale factors of the screen against the 240 x 320
// design and the window's full-screen control.
class KELVANE_EXPORT frameGlobal
{
public:
    // Horizontal and vertical scale factors, 1.0 until the shell sets them at start (screen
    // width / 240, screen height / 320). Written only at start, read on the GUI thread.
    static void SetResizeX(float factor);
    static float GetResizeX();
    static void SetResizeY(float factor);
    static float GetResizeY();

    // Sets both factors from a screen size.
    static void SetResizeFromScreen(int screenWidth, int screenHeight);

    // topmost: the window takes the device screen at (0, 0), is raised and activated; otherwise
    // it is lowered without being activated. Task bar and input panel do not exist here, so
    // showBars changes nothing.
    static void ShowWin(QWidget* window, bool topmost, bool showBars);

    // Reads the waypoints of a GPX file into new StGpxWayPoint records owned by the caller (the
    // list is emptied first) and the file's encoding code, which means something only after
    // success. The file is never written.
    static bool ImportWayPointFromGpx(const QString& path, QList<void*>* wayPoints,
                                      FILETYPE* encoding);

private:
    static float s_resizeX;
    static float s_resizeY;
};
