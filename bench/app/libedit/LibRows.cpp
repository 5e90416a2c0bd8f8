// The library pages' questions to the library store as a whole process, the jobs the sqlite3 tool
// does with "select ID, Name, Type, Styles from Feature_TYPE where LIB_ID = ? order by ID" and
// "select ID, Name, Type, Styles, Group_ID from ATTR_TYPE where FEATURE_TYPE_ID = ? order by ID":
//   lib_rows LIBDB types LIBID            prints ID|Name|Type|Styles of the library's types
//   lib_rows LIBDB attributes FEATUREID   prints ID|Name|Type|Styles|Group_ID of the type's
//                                         templates, each group followed by its members

#include "featurelib/AttributeGroup.h"
#include "featurelib/AttributeItem.h"
#include "featurelib/FeatureItem.h"
#include "featurelib/Kinds.h"
#include "platform/Text.h"
#include "projectdb/featurelibdb/AttributeParamText.h"
#include "projectdb/featurelibdb/cpFeatureLibMgr.h"

#include <QCoreApplication>
#include <QFile>
#include <QString>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

namespace {

// The columns as the store keeps them: the title in UTF-8, the style text as written.
QByteArray row(int id, const std::string& title, uint32_t kind, const QString& styles)
{
    return QByteArray::number(id) + '|' + platform::fromGb(title).toUtf8() + '|' +
           QByteArray::number(kind) + '|' + styles.toUtf8();
}

bool printTypes(cpFeatureLibMgr& libs, int libId, QByteArray& text)
{
    cpFeatureLibMgr::FeatureList types;
    if (!libs.getFeatureListFromLibId(libId, types))
        return false;
    for (FeatureItem* item : types) {
        QString styles;
        libs.createFeaStyleStr(*item, styles);
        text += row(item->GetId(), item->GetTitle(), item->GetFeatureType(), styles) + '\n';
    }
    libs.ReleaseFeatureTypeList(types);
    return true;
}

void printTemplates(const AttributeList& list, int groupId, QByteArray& text)
{
    for (AttributeItem* item : list) {
        const auto* group = item->GetAttributeType() == attrkind::Group
                                ? static_cast<const AttributeGroup*>(item->GetAttributeData())
                                : nullptr;
        QString styles;
        if (group)
            styles = featurelibdb::groupParamText(*group);
        else
            featurelibdb::leafParamText(*item, styles);
        text += row(item->GetAid(), item->GetTitle(), item->GetAttributeType(), styles) + '|' +
                QByteArray::number(groupId) + '\n';
        if (group)
            printTemplates(group->m_members, item->GetAid(), text);
    }
}

bool printAttributes(cpFeatureLibMgr& libs, int featureId, QByteArray& text)
{
    AttributeList templates;
    if (!libs.GetAttributeByFeatureID(featureId, 0, templates))
        return false;
    for (AttributeItem* item : templates) {
        if (item->GetAttributeType() != attrkind::Group)
            continue;
        auto* group = static_cast<AttributeGroup*>(item->GetAttributeData());
        if (!libs.GetAttributeByFeatureID(featureId, item->GetAid(), group->m_members))
            return false;
    }
    printTemplates(templates, 0, text);
    libs.ReleaseAttributeList(templates);
    return true;
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const bool types = argc == 4 && std::strcmp(argv[2], "types") == 0;
    const bool attributes = argc == 4 && std::strcmp(argv[2], "attributes") == 0;
    if (!types && !attributes) {
        std::fprintf(stderr, "usage: lib_rows LIBDB types LIBID | lib_rows LIBDB attributes "
                             "FEATUREID\n");
        return 2;
    }
    cpFeatureLibMgr libs;
    if (!libs.InitDataBase(QString::fromLocal8Bit(argv[1]))) {
        std::fprintf(stderr, "lib_rows: cannot open %s\n", argv[1]);
        return 1;
    }
    const int id = static_cast<int>(std::strtol(argv[3], nullptr, 10));
    QByteArray text;
    if (!(types ? printTypes(libs, id, text) : printAttributes(libs, id, text)))
        return 1;
    QFile out;
    return out.open(stdout, QIODevice::WriteOnly) && out.write(text) == text.size() ? 0 : 1;
}
