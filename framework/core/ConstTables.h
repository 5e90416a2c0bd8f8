#pragma once

#include "kelvane_export.h"

#include <QColor>
#include <QString>

// Constant tables built when the library loads: the colours, widths and line types offered for
// lines, areas and tracks, the unit choices, the title-bar icons and the on-screen key labels.

struct colStruct
{
    QColor color;
    const char* name = nullptr;
};

constexpr int kColourCount = 16;
KELVANE_EXPORT extern const colStruct lineColor[kColourCount];
KELVANE_EXPORT extern const colStruct polygonLineColor[kColourCount];
KELVANE_EXPORT extern const colStruct polygonFillColor[kColourCount];
KELVANE_EXPORT extern const colStruct m_trackColor[kColourCount];

constexpr int kLineWidthCount = 3;
KELVANE_EXPORT extern const QString lineWidth[kLineWidthCount];
KELVANE_EXPORT extern const QString polygonLineWidth[kLineWidthCount];

struct lineTypeStruct
{
    Qt::PenStyle style;
    const char* name;
};

constexpr int kLineTypeCount = 4;
KELVANE_EXPORT extern const lineTypeStruct lineType[kLineTypeCount];
KELVANE_EXPORT extern const lineTypeStruct polygonLineType[kLineTypeCount];

struct heightUnitStruct
{
    int value;
    const char* name;
};
struct DisUnitStruct
{
    int value;
    const char* name;
};
struct AreaUnitStruct
{
    int value;
    const char* name;
};
struct LangStruct
{
    int value;
    const char* name;
};

KELVANE_EXPORT extern const heightUnitStruct heightUnit[2];
KELVANE_EXPORT extern const DisUnitStruct disUnit[3];
KELVANE_EXPORT extern const AreaUnitStruct areaUnit[2];
KELVANE_EXPORT extern const LangStruct langUnit[2];

// Title-bar icons, indexed by the items' states.
KELVANE_EXPORT extern const char* const g_signalIcons[4];
KELVANE_EXPORT extern const char* const g_signalSearchIcons[3];
KELVANE_EXPORT extern const char* const g_batteryIcons[5];
KELVANE_EXPORT extern const char* const g_rawRecordIcons[5];

// Key labels of the on-screen keyboards; a single space is the space key and "&&" shows "&".
KELVANE_EXPORT extern const char* const g_keyCapitals[42];
KELVANE_EXPORT extern const char* const g_keySmall[42];
KELVANE_EXPORT extern const char* const g_keyPageBar[8];
KELVANE_EXPORT extern const char* const g_keyLetterRow[27];
KELVANE_EXPORT extern const char* const g_keyCandidates[14];
KELVANE_EXPORT extern const char* const g_keyNumbers[12];
KELVANE_EXPORT extern const char* const g_keySymbols[26];
