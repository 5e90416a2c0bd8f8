/*
 * Defines the fixed choices and labels that the user interface looks up by position. The rows are
 * plain data, so the order within a table is its contract: moving a row changes what an index
 * already in use selects. The definitions rely on the extern declarations in the header, because a
 * const array at namespace scope would otherwise be private to this source.
 */
#include "framework/core/ConstTables.h"

// One macro feeds the four colour tables, so the same index gives the same colour for lines, area
// outlines, area fills and tracks. It has to hold kColourCount rows: a missing one would leave a
// last row with a null name, and one too many would not compile.
#define SONDRIX_COLOUR_TABLE                                                                       \
    {                                                                                              \
        {QColor(0, 0, 0), "Blank"}, {QColor(128, 128, 128), "Dark grey"},                          \
            {QColor(192, 192, 192), "Light grey"}, {QColor(255, 255, 255), "White"},               \
            {QColor(0, 0, 128), "Dark Blue"}, {QColor(0, 0, 255), "Blue"},                         \
            {QColor(0, 255, 255), "Cyan"}, {QColor(0, 128, 0), "Dark Green"},                      \
            {QColor(0, 255, 0), "Green"}, {QColor(128, 0, 0), "Brown"},                            \
            {QColor(192, 0, 0), "Dark Red"}, {QColor(255, 0, 0), "Red"},                           \
            {QColor(255, 255, 0), "Yellow"}, {QColor(255, 255, 125), "Light Yellow"},              \
            {QColor(255, 128, 64), "Orange"}, {QColor(255, 0, 255), "Fuchsia"},                    \
    }

const colStruct lineColor[kColourCount] = SONDRIX_COLOUR_TABLE;
const colStruct polygonLineColor[kColourCount] = SONDRIX_COLOUR_TABLE;
const colStruct polygonFillColor[kColourCount] = SONDRIX_COLOUR_TABLE;
const colStruct m_trackColor[kColourCount] = SONDRIX_COLOUR_TABLE;

#undef SONDRIX_COLOUR_TABLE

// The text at index i is the width i + 1, so index 2 reads "3".
const QString lineWidth[kLineWidthCount] = {QStringLiteral("1"), QStringLiteral("2"),
                                            QStringLiteral("3")};
const QString polygonLineWidth[kLineWidthCount] = {QStringLiteral("1"), QStringLiteral("2"),
                                                   QStringLiteral("3")};

// Each row ties the Qt pen style to its label, so the two cannot drift apart when the order
// changes.
const lineTypeStruct lineType[kLineTypeCount] = {{Qt::SolidLine, "Solid"},
                                                 {Qt::DashLine, "Dash"},
                                                 {Qt::DotLine, "Dot"},
                                                 {Qt::DashDotLine, "Dash & Dot"}};
const lineTypeStruct polygonLineType[kLineTypeCount] = {{Qt::SolidLine, "Solid"},
                                                        {Qt::DashLine, "Dash"},
                                                        {Qt::DotLine, "Dot"},
                                                        {Qt::DashDotLine, "Dash & Dot"}};

// In the four unit and language tables the value equals the row's position, so a value can serve
// directly as an index; a new row has to keep this.
const heightUnitStruct heightUnit[2] = {{0, "Metric"}, {1, "Foot"}};
const DisUnitStruct disUnit[3] = {{0, "Metric"}, {1, "Marine"}, {2, "English"}};
const AreaUnitStruct areaUnit[2] = {{0, "metric"}, {1, "Chinese"}};
const LangStruct langUnit[2] = {{0, "Simple Chinese"}, {1, "En"}};

// The leading ":/" makes these Qt resource paths, which must match the names compiled into the
// resources.
const char* const g_signalIcons[4] = {
    ":/images/titlebar/signalClosed.png", ":/images/titlebar/signalNULL.png",
    ":/images/titlebar/signal2D.png", ":/images/titlebar/signal3D.png"};
const char* const g_signalSearchIcons[3] = {":/images/titlebar/signalNULL1.png",
                                            ":/images/titlebar/signalNULL2.png",
                                            ":/images/titlebar/signalNULL3.png"};
// Indexes 0 to 3 match the number in the battery picture's name; index 4 is the USB power picture.
const char* const g_batteryIcons[5] = {
    ":/images/titlebar/battery0.png", ":/images/titlebar/battery1.png",
    ":/images/titlebar/battery2.png", ":/images/titlebar/battery3.png",
    ":/images/titlebar/usbpower.png"};
// For the first four, the index is twice the digit in the name, plus 1 for "d": "1d" is at 2 * 1 +
// 1 = 3.
const char* const g_rawRecordIcons[5] = {
    ":/images/titlebar/vennork0u.png", ":/images/titlebar/vennork0d.png",
    ":/images/titlebar/vennork1u.png", ":/images/titlebar/vennork1d.png",
    ":/images/titlebar/vennork2.png"};

// Digits sit at 0 to 9, letters at 10 to 35 and the signs from 36 on; "K", the eleventh letter, is
// at 10 + 10 = 20.
const char* const g_keyCapitals[42] = {"0", "1", "2", "3", "4", "5", "6", "7",  "8", "9", "A",
                                       "B", "C", "D", "E", "F", "G", "H", "I",  "J", "K", "L",
                                       "M", "N", "O", "P", "Q", "R", "S", "T",  "U", "V", "W",
                                       "X", "Y", "Z", "+", "-", ".", " ", "ab", ",."};
// Keeps the positions of g_keyCapitals, so a key's index holds in both tables. Index 40 names the
// other case: "AB" here, "ab" there.
const char* const g_keySmall[42] = {"0", "1", "2", "3", "4", "5", "6", "7",  "8", "9", "a",
                                    "b", "c", "d", "e", "f", "g", "h", "i",  "j", "k", "l",
                                    "m", "n", "o", "p", "q", "r", "s", "t",  "u", "v", "w",
                                    "x", "y", "z", "+", "-", ".", " ", "AB", ",."};
const char* const g_keyPageBar[8] = {"<<", "", "", "", "", "", "", ">>"};
const char* const g_keyLetterRow[27] = {"A", "B", "C", "D", "E", "F", "G", "H", "I",
                                        "J", "K", "L", "M", "N", "O", "P", "Q", "R",
                                        "S", "T", "U", "V", "W", "X", "Y", "Z", " "};
// The fixed labels start at index 10: comma, space, "en" and "cn".
const char* const g_keyCandidates[14] = {"", "", "", "",  "",  "",   "",
                                         "", "", "", ",", " ", "en", "cn"};
// A digit's index is its own value; the point is at 10 and the minus sign at 11.
const char* const g_keyNumbers[12] = {"0", "1", "2", "3", "4", "5", "6", "7", "8", "9", ".", "-"};
// In Qt button text a single "&" marks the shortcut letter, hence the doubled one; code that types
// the label must turn it back into one character.
const char* const g_keySymbols[26] = {"!", "\"", "#", "$", "%", "&&", "'",  "(", ")",
                                      "*", "+",  ",", "-", ".", "/",  "\\", ":", ";",
                                      "=", "@",  "_", "?", "~", " ",  "ab", "AB"};
