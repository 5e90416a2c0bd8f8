// The data list's question to the project store as a whole process, the job the sqlite3 tool does
// with "select ID,TYPE,name,Styles from Gis_Data where state=0 and TYPE=? and PROJECT_ID=?
// [and NAME like '%TEXT%'] order by id asc;" for points, lines and areas:
//   name_list PROJECT [TEXT]   prints ID|TYPE|name|Styles of every point, line and area of the
//                              project (names holding TEXT), one a line, as sqlite3 prints them

#include "projectdb/CPProject.h"
#include "projectdb/DbEnums.h"
#include "projectdb/ListRecords.h"

#include <QCoreApplication>
#include <QFile>
#include <QString>

#include <cstdio>

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    if (argc != 2 && argc != 3) {
        std::fprintf(stderr, "usage: name_list PROJECT [TEXT]\n");
        return 2;
    }
    CPProject project;
    // The project's own row names the id its objects are filed under.
    if (!project.Load(QString::fromLocal8Bit(argv[1])) || !project.GetProjectInfo()) {
        std::fprintf(stderr, "name_list: cannot open %s\n", argv[1]);
        return 1;
    }
    const QString typed = argc == 3 ? QString::fromLocal8Bit(argv[2]) : QString();
    QFile out;
    if (!out.open(stdout, QIODevice::WriteOnly))
        return 1;
    for (const READ_FLAG kind : {READ_POINT, READ_LINE, READ_POLYGON}) {
        QList<GisDataBaseInfo> rows;
        if (!project.GetNameList(kind, rows, typed))
            return 1;
        QByteArray text;
        for (const GisDataBaseInfo& row : rows) {
            text += QByteArray::number(row.id) + '|' + QByteArray::number(row.type) + '|' +
                    row.name.toUtf8() + '|' + row.styles.toUtf8() + '\n';
        }
        if (out.write(text) != text.size())
            return 1;
    }
    return 0;
}
