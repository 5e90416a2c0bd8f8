#include "app/projects/CPWayPointImporter.h"

#include "featurelib/FeatureStyles.h"
#include "framework/core/frameGlobal.h"
#include "platform/Numbers.h"
#include "platform/Text.h"
#include "projectdb/CPProject.h"
#include "projectdb/ListRecords.h"

#include <cstring>

namespace {

constexpr int kDefaultLibrary = 1;

} // namespace

CPWayPointImporter::CPWayPointImporter(CPProject& project, const QString& typeName)
    : m_project(project), m_typeName(typeName)
{}

bool CPWayPointImporter::Prepare(const QDateTime& createTime)
{
    cpFeatureLibMgr& libs = m_project.GetLibMgr();
    int libId = m_project.GetCurLibID();
    if (libId == kDefaultLibrary) {
        int found = 0;
        if (libs.IfLibNameExists(m_typeName, found))
            libId = found;
        else if (!libs.createLib(m_typeName, libId))
            return false;
    }
    FeaturePoint style;
    int featureId = 0;
    // An existing "WayPt" type of the library is refused as a new one but gives its id.
    libs.insertPtFeature(style, m_typeName, libId, featureId);
    if (featureId <= 0)
        return false;
    m_point = CPGpsPoint();
    m_point.m_projectId = m_project.GetID();
    m_point.m_libId = libId;
    m_point.m_featureTypeId = featureId;
    m_point.m_style = style.m_icon;
    m_point.m_createTime = createTime;
    // The finished points' names, read once: the store refuses a name it already holds.
    m_taken.clear();
    QList<GisDataBaseInfo> points;
    if (!m_project.GetNameList(READ_POINT, points))
        return false;
    for (const GisDataBaseInfo& point : std::as_const(points))
        m_taken.insert(point.name);
    return true;
}

QString CPWayPointImporter::decodeField(const char* field, size_t size, FILETYPE encoding)
{
    const size_t length = strnlen(field, size);
    const auto bytes = static_cast<qsizetype>(length);
    if (encoding == FILETYPE_UTF8)
        return QString::fromUtf8(field, bytes);
    return platform::fromGb(field, bytes);
}

// The record keeps the elevation as a float: widened to the decimal the file wrote (52.3, not
// 52.2999992), which float's seven significant digits still hold.
double CPWayPointImporter::elevationOf(const StGpxWayPoint& record)
{
    return platform::parseDouble(platform::formatNumber(double(record.elevation), 'g', 7));
}

QString CPWayPointImporter::uniqueName(const QString& wanted)
{
    QString candidate = wanted;
    // Each taken name adds "-1"; finitely many names are taken, so this ends.
    while (m_taken.contains(candidate))
        candidate += QStringLiteral("-1");
    return candidate;
}

bool CPWayPointImporter::Store(const StGpxWayPoint& record, FILETYPE encoding)
{
    CPGpsPoint point = m_point;
    point.m_pos.dLon = record.longitude;
    point.m_pos.dLat = record.latitude;
    point.m_pos.dHeight = elevationOf(record);
    point.m_name = uniqueName(decodeField(record.name, sizeof record.name, encoding));
    point.m_remark = decodeField(record.description, sizeof record.description, encoding);
    if (!m_project.InsertPoint(point, true))
        return false;
    m_taken.insert(point.m_name);
    return true;
}

bool GpxRecords::read(const QString& path, FILETYPE& encoding)
{
    clear();
    return frameGlobal::ImportWayPointFromGpx(path, &m_list, &encoding, &m_refused,
                                              &m_droppedElevations);
}

void GpxRecords::clear()
{
    for (void* record : std::as_const(m_list))
        delete static_cast<StGpxWayPoint*>(record);
    m_list.clear();
}
