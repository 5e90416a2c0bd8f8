#pragma once

#include "kelvane_export.h"

// Keyboard types of the input page and the flags of CPInputDialog::SetInpuType that allow them.
enum KeyBoardType
{
    KeyBoardHand = 0,
    KeyBoardPinyin = 1,
    KeyBoardCapitals = 2,
    KeyBoardSmall = 3,
    KeyBoardNumber = 4,
    KeyBoardSymbol = 5,
    KeyBoardPlatform = 6
};

// The keyboard type in use, shared by the input page and its keyboard and kept between uses of
// the page so the last keyboard is offered again. GUI thread only.
KELVANE_EXPORT extern int g_KeyBoardType;
