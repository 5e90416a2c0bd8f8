/*
 * Defines the one copy of each hand-over word, all starting with nothing chosen: ids 0, flags
 * false, an empty name, null pointers and empty stacks.
 */
#include "app/libedit/LibEditWords.h"

int libInfoFrmWords::m_iSelLibId = 0;
QString libInfoFrmWords::m_strSelLibName;

int modifyLibFrmWords::m_iCurLibId = 0;

bool modifyFeatureFrmWords::m_bIsAddFeature = false;
int modifyFeatureFrmWords::m_iEditFeatureId = 0;

PropertyListContext featurePropertyListFrmWords::m_curPropertyList;
std::vector<PropertyListContext> featurePropertyListFrmWords::m_propertyListStack;

PropertyEditContext modifyFeaturePropertyFrmWords::m_editContext;
std::vector<PropertyEditContext> modifyFeaturePropertyFrmWords::m_editStack;
bool modifyFeaturePropertyFrmWords::m_bReload = false;
