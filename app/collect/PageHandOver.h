#pragma once

#include "framework/core/CoordRecords.h"

#include <QString>

// Class-wide words one page writes right before it switches to another, and the opened page
// reads. Pages are deleted when left, so only class-wide words survive between openings. Each
// receiving page class derives from its words so that they read as members of that page
// (CPDataListFrm::m_iListMode). GUI thread only: no locks.

// Attribute page (255): who opened it and for which object and feature type.
struct CPfrmPropertyWords
{
    enum Source
    {
        FromPointRecorder = 1,
        FromLineRecorder = 2,
        FromAreaRecorder = 3,
        FromPointData = 4,
        FromLineData = 5,
        FromAreaData = 6
    };

    static void SetPropertySource(int kind, int dataId, int featureId);

    static int m_iSourceKind;
    static int m_iDataId;
    static int m_iFeatureId;
};

// Averaged vertex page (109): where the averaged vertex goes. The page sets it back to 0 when left.
struct AddAveragePtWords
{
    enum RecordMode
    {
        None = 0,
        IntoLine = 1,
        IntoArea = 2
    };

    static void SetRecordMode(int mode);

    static int m_iRecordMode;
};

// Manual point page (110): the point shown on opening and, after OK, the point typed.
struct frmInputPointWords
{
    static ST_PT m_pt;
    static enumCoorType m_coordType;
    static enumPoiFormat m_poiFormat;
};

// Data list (189) and the data pages 190-192.
struct CPDataListWords
{
    // Values of m_iListMode.
    enum ListMode
    {
        InsertIntoLine = 0,
        InsertIntoArea = 1,
        StakeOutTargets = 2,
        ImportToStakeOut = 3,
        LibraryObjects = 4,
        ProjectObjects = 5
    };

    static int m_iListMode;
    static int m_iSelDataId;
    static QString m_strSelDataName;
    static bool m_bDataDeleted;
    static bool m_bDataRenamed;
    static int m_iLibId; // a library of the device's library store (Lib.dat)
};
