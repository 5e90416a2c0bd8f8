#pragma once

#include <QString>
#include <QVector>

// Plain list entries passed between the project database and the pages.

// One object of an object list.
struct GisDataBaseInfo
{
    int id = 0;
    int type = 0; // 1 point, 2 line, 3 area
    QString name;
    QString styles;
};
// Long object lists grow by moving bytes, not by copying each entry.
Q_DECLARE_TYPEINFO(GisDataBaseInfo, Q_RELOCATABLE_TYPE);

struct TrackBaseInfo
{
    int value = 0;
    QString name;
};

// Names a feature library, for instance one to import into a project.
struct FeatureLibList
{
    QString name;
    int id = 0;
};

struct AttrTypeList
{
    QString text1;
    int value1 = 0;
    QString text2;
    int value2 = 0;
};

struct FeatureTypeList : AttrTypeList
{
    QVector<AttrTypeList> attrs;
};
