#pragma once

#include "framework/core/CoordRecords.h"

#include <QString>

// Process-wide tables and values of the program that outlive the pages reading them (pages are
// deleted when left). GUI thread only.
namespace StaticData {

constexpr int kToolPictureCount = 8; // seven tools, then the back button

// Tool launcher pictures, by language and state.
extern const QString g_toolChineseNormal[kToolPictureCount];
extern const QString g_toolChinesePressed[kToolPictureCount];
extern const QString g_toolEnglishNormal[kToolPictureCount];
extern const QString g_toolEnglishPressed[kToolPictureCount];
// Up normal, up pressed, down normal, down pressed.
extern const QString g_upDownPictures[4];

// The launcher's group and scroll direction, kept across a re-creation of its page.
extern int g_toolGroupIndex;
extern bool g_toolScrollDown;

// The ellipsoid of the target side of the control-point fit.
extern const ST_ELLIPSE_PARA g_wgs84Ellipse;

} // namespace StaticData
