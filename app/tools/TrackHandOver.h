#pragma once

#include <QString>

// Track list (215) to track data (217): which entry was chosen. Number 0 is the temporary track,
// any other number a stored track named by the name. GUI thread only.
struct CPTrackDataWords
{
    static int g_selTrackNo;
    static QString g_selTrackName;
};
