// Databases arrive from other devices: any bytes given as a stake-out or project database must
// be refused or read without crashing, and an older project file upgraded without harm.

#include "projectdb/CPDBConnProject.h"
#include "projectdb/CPGpsPoint.h"
#include "projectdb/CPGpsPolygon.h"
#include "projectdb/CPLayOut.h"
#include "projectdb/KZX2_Global.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <cstddef>
#include <cstdint>

namespace {

// The file is closed on return, so its bytes are written out before a database opens it. The path
// comes back even if opening failed.
QString writeInput(const QTemporaryDir& dir, const QString& name, const uint8_t* data, size_t size)
{
    const QString path = dir.filePath(name);
    QFile file(path);
    if (file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        file.write(reinterpret_cast<const char*>(data), qint64(size));
    return path;
}

// Reads each listed entry by the type the file gives it; a type that is neither point nor line
// goes to the polygon reader, so odd values are exercised too.
void readStakeOut(const QString& path)
{
    CPLayOut store;
    if (!store.Load(path))
        return;
    QList<GisDataBaseInfo> list;
    store.GetNameList(READ_FLAG(0), list);
    for (const GisDataBaseInfo& entry : list) {
        if (entry.type == GIS_POINT) {
            CPGpsPoint point;
            store.GetPoint(point, entry.id, true);
        } else if (entry.type == GIS_LINE) {
            CPGpsLine line;
            store.GetLine(line, entry.id, true);
        } else {
            CPGpsPolygon polygon;
            store.GetPolygon(polygon, entry.id, true);
        }
        PosList positions;
        store.GetGeometryData(positions, entry.id);
        KZX2_Global::ClearPosLst(positions);
    }
}

// RemoveDataBase also follows a failed open, because each run uses the same connection name.
void openProject(const QString& path)
{
    CPDBConnProject conn;
    if (conn.createConnection(path, "fuzz"))
        conn.intiDb();
    conn.RemoveDataBase();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    // QCoreApplication keeps references to argc and argv, so they must live as long as the static
    // application does.
    static int argc = 1;
    static char name[] = "fuzz_projectdb";
    static char* argv[] = {name, nullptr};
    static QCoreApplication app(argc, argv);
    // A new folder for each run, deleted with its contents on return, keeps one input's databases
    // from reaching the next.
    QTemporaryDir dir;
    if (!dir.isValid())
        return 0;
    readStakeOut(writeInput(dir, QStringLiteral("LayOut.lyOt"), data, size));
    openProject(writeInput(dir, QStringLiteral("P.kzx2"), data, size));
    return 0;
}
