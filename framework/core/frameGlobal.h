#pragma once

#include "framework/core/CoordRecords.h"
#include "framework/mapview/GpxWayPoint.h"
#include "kelvane_export.h"

#include <QCoreApplication>
#include <QList>
#include <QString>

class CPGpsInfo;
class CPGpsLine;
class CPGpsPolygon;
class PositionInfo;
class QWidget;

// Screen-wide helpers of the framework: the scale factors of the screen against the 240 x 320
// design and the window's full-screen control.
class KELVANE_EXPORT frameGlobal
{
    Q_DECLARE_TR_FUNCTIONS(frameGlobal)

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
    // success. Waypoints without a possible latitude and longitude are left out; refused, when
    // given, receives their number. An elevation that is no finite float is left out (0);
    // droppedElevations, when given, receives how many were. The file is never written.
    static bool ImportWayPointFromGpx(const QString& path, QList<void*>* wayPoints,
                                      FILETYPE* encoding, int* refused = nullptr,
                                      int* droppedElevations = nullptr);

    // Angle text: type 1 (plane) in decimal degrees with six places; type 0 by the point format
    // (decimal degrees, degrees and minutes, degrees minutes seconds). A value that is not finite
    // gives the null text of the format.
    static QString GetStrForAngle(double value, enumCoorType type, enumPoiFormat format);
    // Geographic, in the point format of the current coordinate system.
    static QString GetStrForAngle(double value);
    static QString GetStrForNullAngle();
    static QString GetStrForNullAngle(enumPoiFormat format);

    // Heights in the height unit of the settings (metres or feet). A unit code outside the table
    // gives empty texts.
    static double GetHeight(double metres);
    static double GetHeightToSave(double displayValue);
    static QString GetStrForHeightUnit();
    static QString GetStrForHeightNumber(double metres);
    static QString GetStrForHeight(double metres);
    static QString GetStrForNullHeight();

    // Lengths, areas and speeds in the distance and area units of the settings.
    static QString GetStrForLength(double metres);
    static QString GetStrForNullLength();
    static QString GetStrForArea(double squareMetres);
    // Returns the number and sets unit; an unknown distance unit leaves unit as it was.
    static QString GetStrForSpeed(double metresPerSecond, QString& unit);
    static QString GetStrForSpeed(double metresPerSecond);

    // The five texts of a position display: the fix in the current coordinate system, titled by
    // hemisphere (geographic) or axis (plane); null texts without the fix mode they need.
    static void GetStrForCoord(const CPGpsInfo& fix, QString& firstTitle, QString& firstValue,
                               QString& secondTitle, QString& secondValue, QString& height);

    // Hours, minutes and seconds with two digits, from 24 hours on with the days in front.
    static QString GetTimeStringFromSec(int seconds);
    // Splits a trailing number (at most 9 digits) off a text; 0 and head = text without one, 0
    // and head = text + "_" when the number is longer.
    static int GetStringLastNum(const QString& text, QString& head);

    // Whether the projects folder of the card (true) or of internal memory has more than 5 MiB
    // free; a missing card has none.
    static bool isHasEnoughSpace(bool card);
    // isHasEnoughSpace, with a message box when space is short and showMessage is set.
    static bool checkSpace(bool card, bool showMessage);
    // The message checkSpace shows when space is short.
    static QString noSpaceMessage(bool card);

    // Whether the candidate becomes the line's (area's) next vertex, by the insertion mode of
    // GisModeSet/LineMode (PolyMode): 1 time, 2 distance, any other value never.
    static bool GisSaveLineData(CPGpsLine* line, const PositionInfo& candidate);
    static bool GisSavePolyData(CPGpsPolygon* area, const PositionInfo& candidate);

private:
    static float s_resizeX;
    static float s_resizeY;
};
