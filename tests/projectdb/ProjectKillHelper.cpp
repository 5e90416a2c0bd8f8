// Records a line into a project until it is killed: opens (or creates) the project "Kill.kzx2"
// in the folder given as the argument, takes up the line being collected or begins one, and
// appends one vertex per fix as the recorders do. The vertex's time is its number in the line
// (1, 2, ...). After each append is stored it prints the line's id and its vertex count.
#include "common/PositionInfo.h"
#include "projectdb/CPGpsLine.h"
#include "projectdb/CPProject.h"

#include <QCoreApplication>

#include <cstdio>

namespace {

int collectingLine(CPProject& project)
{
    const int id = project.GetCollectingLineID();
    if (id > 0)
        return id;
    CPGpsLine line;
    line.m_name = QStringLiteral("Walk");
    return project.BeginCollectLine(line) ? line.m_id : -1;
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    if (argc != 2)
        return 2;
    CPProject project;
    project.SetDirPath(QString::fromLocal8Bit(argv[1]));
    project.SetFileName(QStringLiteral("Kill.kzx2"));
    project.SetName(QStringLiteral("Kill"));
    if (!project.Load() || (!project.GetProjectInfo() && !project.UpdateProjectInfo()))
        return 3;
    const int line = collectingLine(project);
    if (line <= 0)
        return 4;
    for (int count = project.GetGeometryDataCount(line);;) {
        PositionInfo fix;
        fix.dLon = 114.0 + count * 1e-6;
        fix.dLat = 30.0;
        fix.uUtcTime = static_cast<uint32_t>(count + 1);
        if (!project.AppendGeometryPt(fix, line))
            return 5;
        ++count;
        std::printf("%d %d\n", line, count);
        std::fflush(stdout);
    }
}
