#include "app/libedit/LibEditWords.h"

int libInfoFrmWords::m_iSelLibId = 0;
QString libInfoFrmWords::m_strSelLibName;

int modifyLibFrmWords::m_iCurLibId = 0;

bool modifyFeatureFrmWords::m_bIsAddFeature = false;
int modifyFeatureFrmWords::m_iEditFeatureId = 0;
