/*
 * Defines the static members through which pages hand values to one another; they last as long as
 * the program, and the two setters store their arguments without checking ranges.
 */
#include "app/collect/PageHandOver.h"

// Until SetPropertySource is called, the attribute page would read the point recorder.
int CPfrmPropertyWords::m_iSourceKind = CPfrmPropertyWords::FromPointRecorder;
int CPfrmPropertyWords::m_iDataId = 0;
int CPfrmPropertyWords::m_iFeatureId = 0;

void CPfrmPropertyWords::SetPropertySource(int kind, int dataId, int featureId)
{
    m_iSourceKind = kind;
    m_iDataId = dataId;
    m_iFeatureId = featureId;
}

int AddAveragePtWords::m_iRecordMode = AddAveragePtWords::None;

void AddAveragePtWords::SetRecordMode(int mode)
{
    m_iRecordMode = mode;
}

ST_PT frmInputPointWords::m_pt;
enumCoorType frmInputPointWords::m_coordType = CoordGeographic;
enumPoiFormat frmInputPointWords::m_poiFormat = PoiDegree;

int CPDataListWords::m_iListMode = CPDataListWords::ProjectObjects;
int CPDataListWords::m_iSelDataId = 0;
QString CPDataListWords::m_strSelDataName;
bool CPDataListWords::m_bDataDeleted = false;
bool CPDataListWords::m_bDataRenamed = false;
int CPDataListWords::m_iLibId = 0;
