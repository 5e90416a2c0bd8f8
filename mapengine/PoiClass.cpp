/*
 * Sorts a 16-bit point code into an icon class by its top hex digit, with the lower digits or a
 * full compare refining some groups. Digits without a case, and codes of group 15 outside its
 * listed ranges, give -1.
 */
#include "mapengine/PoiClass.h"

namespace {

int ClassOfShops(int b, int m, int e)
{
    // Code 0x5302 arrives as b 3, m 0, e 2 and gives class 6.
    if (b == 3 && m == 0) {
        if (e == 0)
            return 10;
        if (e == 1 || e == 2)
            return 6;
        if (e == 3)
            return 4;
        return 13;
    }
    if (b == 3 && m == 8)
        return 17;
    if (b == 2 && m == 8)
        return 11;
    return 13;
}

int ClassOfServices(int code, int b, int m)
{
    if (b == 0)
        return code == 0xB010 ? 7 : 8;
    if (b == 8)
        return (m == 3 || m == 4) ? 5 : 8;
    if (b == 9)
        return 19;
    return 8;
}

int ClassOfMarks(int code)
{
    // The seven codes map in order to classes 24 to 30: 0xFF83 gives 27.
    if (code >= 0xFF80 && code <= 0xFF86)
        return 24 + (code - 0xFF80);
    if (code >= 0xFF90 && code <= 0xFF92)
        return 19;
    return -1;
}

} // namespace

int GetPOIClass(int code)
{
    // Bits above the low 16 are dropped first.
    code &= 0xFFFF;
    const int n = (code >> 12) & 0xF;
    const int b = (code >> 8) & 0xF;
    const int m = (code >> 4) & 0xF;
    const int e = code & 0xF;
    switch (n) {
    case 1:
        return 23;
    case 2:
        return code == 0x2080 ? 0 : code == 0x2081 ? 16 : 3;
    case 3:
        return code == 0x38A0 ? 1 : 20;
    case 4:
        return code == 0x4010 ? 2 : 9;
    case 5:
        return ClassOfShops(b, m, e);
    case 6:
        return 18;
    case 7:
        return 14;
    case 8:
        return 21;
    case 9:
        return 22;
    case 10:
        return 15;
    case 11:
        return ClassOfServices(code, b, m);
    case 12:
        return 5;
    case 15:
        return ClassOfMarks(code);
    default:
        return -1;
    }
}
