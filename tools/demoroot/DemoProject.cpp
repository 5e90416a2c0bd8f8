/*
 * Fills the device root with a feature library and a project that uses it. The library comes
 * first, with one point, one line and one area type; the project then imports it, makes it current
 * and receives poles, a road and a parcel. Types and objects take their styles from the same small
 * functions, so the two agree. Each stage reports success as a bool, and a failure is logged and
 * passed to the caller.
 */
#include "tools/demoroot/DemoProject.h"

#include "tools/demoroot/DemoWalk.h"

#include "featurelib/AttributeMenu.h"
#include "featurelib/AttributeNumber.h"
#include "featurelib/AttributeText.h"
#include "featurelib/FeatureStyles.h"
#include "featurelib/Kinds.h"
#include "platform/DevicePaths.h"
#include "platform/Text.h"
#include "projectdb/CPGpsLine.h"
#include "projectdb/CPGpsPoint.h"
#include "projectdb/CPGpsPolygon.h"
#include "projectdb/CPProject.h"
#include "projectdb/CPProjectMgr.h"
#include "projectdb/ListRecords.h"
#include "projectdb/featurelibdb/cpFeatureLibMgr.h"

#include <QDir>
#include <QtMath>

#include <QtDebug>
#include <cmath>
#include <new>

namespace demoroot {

namespace {

const QString kLibraryDb = QStringLiteral("\\My Documents\\Tervalink\\Lib\\Lib.dat");
// Also the key by which firstFeature and openOnDemoLibrary find the library inside the project, so
// creation and lookup must share this one string.
const QString kLibraryName = QStringLiteral("演示 Demo");
const QString kProjectName = QStringLiteral("演示项目 Demo");
// 60 nautical miles of 1852 m, the length of a degree of latitude; near() scales it for longitude.
constexpr double kMetresPerDegree = 111120.0;

struct FeatureIds
{
    int point = 0;
    int line = 0;
    int area = 0;
};

// Height (number), note (text) and material (menu) on a feature type.
bool addAttributes(cpFeatureLibMgr& library, int featureId)
{
    AttributeNumber height;
    height.m_precision = 1;
    height.m_minVal = 0.0;
    height.m_maxVal = 100.0;
    height.m_defaultVal = 3.5;
    AttributeText note;
    note.m_maxLength = 40;
    AttributeMenu material;
    const QString materialTitle = QStringLiteral("材质 Material");
    material.SetRoot(platform::toGbString(materialTitle), 0);
    for (const QString& item :
         {QStringLiteral("木 Wood"), QStringLiteral("水泥 Concrete"), QStringLiteral("钢 Steel")}) {
        int id = 0;
        material.InsertNode(platform::toGbString(item), id, 0, true);
    }
    // Handed to all three inserts but not read afterwards; the first insert that fails skips the
    // rest.
    int id = 0;
    return library.insertNumProperty(height, QStringLiteral("高度 Height"), featureId, id, 0) &&
           library.insertTextProperty(note, QStringLiteral("备注 Note"), featureId, id, 0) &&
           library.insertMenuProperty(material, materialTitle, featureId, id, 0);
}

// The feature types' styles; the demo objects carry them as recorded objects do. Colours are
// kept blue-green-red; line types are pen styles (1 solid).
FeaturePoint poleStyle()
{
    return FeaturePoint();
}

FeatureLine roadStyle()
{
    FeatureLine line;
    line.m_style = 1;
    line.m_color = 0x0000FF;
    line.m_width = 2;
    return line;
}

FeatureArea parcelStyle()
{
    FeatureArea area;
    area.m_lineType = 1;
    area.m_lineColor = 0x008000;
    area.m_lineWidth = 1;
    area.m_fillColor = 0x80FF80;
    return area;
}

// The order of the chain matters: createLib sets libId before types are inserted under it, and
// each insert sets the id that addAttributes needs. The first failure ends the chain.
bool buildLibrary(cpFeatureLibMgr& library, int& libId)
{
    FeaturePoint point = poleStyle();
    FeatureLine line = roadStyle();
    FeatureArea area = parcelStyle();
    FeatureIds ids;
    return library.createLib(kLibraryName, libId) &&
           library.insertPtFeature(point, QStringLiteral("电杆 Pole"), libId, ids.point) &&
           library.insertLineFeature(line, QStringLiteral("道路 Road"), libId, ids.line) &&
           library.insertPolygnFeature(area, QStringLiteral("地块 Parcel"), libId, ids.area) &&
           addAttributes(library, ids.point) && addAttributes(library, ids.line) &&
           addAttributes(library, ids.area);
}

// A position east and north of the receiver's place, in metres.
PositionInfo near(double eastMetres, double northMetres)
{
    PositionInfo pos;
    pos.dLat = kCentreLat + northMetres / kMetresPerDegree;
    // A degree of longitude shrinks with the cosine of the latitude: at 44.07 degrees it is about
    // 79840 m, so 40 m east adds about 0.0005 degrees.
    pos.dLon =
        kCentreLon + eastMetres / (kMetresPerDegree * std::cos(qDegreesToRadians(kCentreLat)));
    pos.dHeight = 1112.0;
    return pos;
}

// A vertex from the position allocator, as the lines own them.
PositionInfo* vertex(double eastMetres, double northMetres)
{
    PositionInfo* pos = PositionInfo::AllocPosInfo();
    return pos ? new (pos) PositionInfo(near(eastMetres, northMetres)) : nullptr;
}

// Searches the project's own library manager, so the import must come first. Gives 0 when the
// library or a type of that kind is not found; buildLibrary makes one type per kind, so the first
// will do.
int firstFeature(CPProject& project, int kind)
{
    cpFeatureLibMgr& libs = project.GetLibMgr();
    int libId = 0;
    if (!libs.GetLibIdByName(libId, kLibraryName))
        return 0;
    const QVector<int> ids = libs.GetFeaturesIdFromLibId(libId, kind);
    return ids.isEmpty() ? 0 : ids.first();
}

bool addObjects(CPProject& project)
{
    const QDateTime now = QDateTime::currentDateTimeUtc();
    bool ok = true;
    for (int i = 0; i < 3; ++i) {
        CPGpsPoint pole;
        pole.m_name = QStringLiteral("电杆 Pole %1").arg(i + 1);
        pole.m_createTime = now;
        pole.m_featureTypeId = firstFeature(project, featurekind::Point);
        // Places the poles 40 m west of, level with and 40 m east of the centre, all 60 m north.
        pole.m_pos = near(40.0 * i - 40.0, 60.0);
        pole.m_style = poleStyle().m_icon;
        // The insert stands left of && so that it runs even after an earlier one failed.
        ok = project.InsertPoint(pole, true) && ok;
    }
    CPGpsLine road;
    road.m_name = QStringLiteral("道路 Road 1");
    road.m_createTime = now;
    road.m_featureTypeId = firstFeature(project, featurekind::Line);
    road.m_lineStyle = static_cast<uint16_t>(roadStyle().m_style);
    road.m_color = static_cast<uint32_t>(roadStyle().m_color);
    road.m_lineWidth = static_cast<uint16_t>(roadStyle().m_width);
    // Five vertices from 80 m west to 80 m east, alternating between 20 and 25 m north.
    for (int i = 0; i <= 4; ++i)
        road.m_posList.push_back(vertex(-80.0 + 40.0 * i, 20.0 + 5.0 * (i % 2)));
    // Taken once the vertices are in place and before the insert, so the road goes in with its
    // length.
    road.m_length = road.CalLength();
    ok = project.InsertLine(road) && ok;

    CPGpsPolygon parcel;
    parcel.m_name = QStringLiteral("地块 Parcel 1");
    parcel.m_createTime = now;
    parcel.m_featureTypeId = firstFeature(project, featurekind::Area);
    const FeatureArea parcelLook = parcelStyle();
    parcel.m_lineStyle = static_cast<uint16_t>(parcelLook.m_lineType);
    parcel.m_color = static_cast<uint32_t>(parcelLook.m_lineColor);
    parcel.m_lineWidth = static_cast<uint16_t>(parcelLook.m_lineWidth);
    parcel.m_fillColor = static_cast<uint32_t>(parcelLook.m_fillColor);
    for (const auto& [east, north] :
         {std::pair{-60.0, 120.0}, {0.0, 150.0}, {60.0, 120.0}, {30.0, 90.0}, {-30.0, 90.0}})
        parcel.m_posList.push_back(vertex(east, north));
    ok = project.InsertPolygon(parcel) && ok;
    return ok;
}

// The library the project shows first is the demo's, not the default one.
bool openOnDemoLibrary(CPProject& project)
{
    int libId = 0;
    if (!project.GetLibMgr().GetLibIdByName(libId, kLibraryName))
        return false;
    project.SetCurLibID(libId);
    // The id is read back first, so the project info is updated only if the library was really
    // taken.
    return project.GetCurLibID() == libId && project.UpdateProjectInfo();
}

// The manager makes "Default Project" when it finds the folder empty; beside the demo project,
// which the program opens, it would only stand there unused.
bool dropStandInProject(CPProjectMgr& manager)
{
    const int standIn = manager.GetProIndex(QStringLiteral("Default Project"), FIND_PRJ_BY_NAME);
    // A negative index means there is no such project, which counts as success.
    return standIn < 0 || manager.DelProject(standIn);
}

} // namespace

QString projectName()
{
    return kProjectName;
}

bool writeLibraryAndProject()
{
    cpFeatureLibMgr library;
    const QString libraryPath = platform::nativePath(kLibraryDb);
    QDir().mkpath(QFileInfo(libraryPath).absolutePath());
    int libId = 0;
    // The default library holds id 1, which the program renames by language at every start;
    // made first, as the program would, it keeps the demo library out of that slot.
    if (!library.InitDataBase(libraryPath) ||
        !library.CreateDefaultLib(QStringLiteral("Default")) || !buildLibrary(library, libId)) {
        qWarning() << "demo library not written";
        return false;
    }
    // Set before the manager is initialised. It points at a local object, so it must not outlive
    // this function.
    CPProjectMgr::m_pLibMgr = &library;
    CPProjectMgr* manager = CPProjectMgr::Instance();
    manager->Init(CPProjectMgr::defaultCardFolder(), CPProjectMgr::defaultDeviceFolder());
    CPProject* project =
        manager->CreateProject(kProjectName, QStringLiteral("Bend, Oregon"), false);
    QVector<FeatureLibList> libs{{kLibraryName, libId}};
    // A null project stops the chain at once. The import precedes the next two steps because both
    // look the library up by name in the project.
    const bool ok = project && project->ImportLib(libs) && openOnDemoLibrary(*project) &&
                    addObjects(*project) && dropStandInProject(*manager);
    // Reached on failure too: the manager is released while the library still exists, and the
    // pointer is cleared before the local library is destroyed.
    CPProjectMgr::Release();
    CPProjectMgr::m_pLibMgr = nullptr;
    if (!ok)
        qWarning() << "demo project not written";
    return ok;
}

} // namespace demoroot
