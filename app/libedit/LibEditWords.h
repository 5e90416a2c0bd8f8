#pragma once

#include <QString>

#include <vector>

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

class AttributeItem;

// One level of the attribute lists being edited: the feature type's own templates (group 0) or
// the members of one group template. The list belongs to the feature edit page (197).
struct PropertyListContext
{
    int featureId = 0;
    int groupId = 0;
    std::vector<AttributeItem*>* list = nullptr;
    bool inGroup = false;
};

// Feature edit (197) and attribute edit (199) to the attribute list (198): the level shown and
// one entry per level opened and not yet left, the last equal to the current one.
struct featurePropertyListFrmWords
{
    static PropertyListContext m_curPropertyList;
    static std::vector<PropertyListContext> m_propertyListStack;
};

// The attribute edited on page 199; item belongs to the list page 198 shows.
struct PropertyEditContext
{
    int featureId = 0;
    bool isNew = false;
    int groupId = 0;
    AttributeItem* item = nullptr;
    bool inGroup = false;
};

// Attribute list (198) to attribute edit (199): the attribute edited now, one entry per opening
// not yet left (a group's member is edited while the group stays open), and whether the next
// showing takes the working copies from the attribute again.
struct modifyFeaturePropertyFrmWords
{
    static PropertyEditContext m_editContext;
    static std::vector<PropertyEditContext> m_editStack;
    static bool m_bReload;
};
