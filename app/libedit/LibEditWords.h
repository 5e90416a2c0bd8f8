#pragma once

#include <QString>

// Class-wide words the library editing pages hand over right before a switch; the opened page
// reads them. Pages are deleted when left, so only class-wide words survive between openings.
// GUI thread only: no locks.

// Library list (193) to library information (195): the library chosen in the list.
struct libInfoFrmWords
{
    static int m_iSelLibId;
    static QString m_strSelLibName;
};

// Library information (195) and new library (194) to the feature list (196): the library whose
// feature types are edited. Library 1 is the default library.
struct modifyLibFrmWords
{
    static constexpr int kDefaultLibId = 1;
    static int m_iCurLibId;
};

// Feature list (196) to feature edit (197): add or modify, and the feature type edited. The edit
// page writes the id of a type it inserts and 0 when it is left.
struct modifyFeatureFrmWords
{
    static bool m_bIsAddFeature;
    static int m_iEditFeatureId;
};
