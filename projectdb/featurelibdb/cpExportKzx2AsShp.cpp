#include "projectdb/featurelibdb/cpExportKzx2AsShp.h"

#include "projectdb/featurelibdb/ExportNames.h"
#include "projectdb/featurelibdb/cpFeatureLibMgr.h"

#include "common/PositionInfo.h"
#include "featurelib/AttributeItem.h"
#include "featurelib/FeatureItem.h"
#include "featurelib/Kinds.h"
#include "platform/FileNames.h"
#include "platform/Text.h"
#include "projectdb/CPDBConnection.h"
#include "projectdb/CPProgressEvent.h"
#include "projectdb/CPProject.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QVariant>

#include <gdal_priv.h>
#include <ogr_feature.h>
#include <ogr_geometry.h>
#include <ogr_spatialref.h>
#include <ogrsf_frmts.h>

#include <memory>
#include <mutex>

namespace {

constexpr int kTextWidth = 128;
constexpr int kRecordSize = 109;
const char* const kNameField = "_Name_";
const char* const kNoteField = "_Note_";

struct DatasetCloser
{
    void operator()(GDALDataset* dataset) const { GDALClose(dataset); }
};
using DatasetPtr = std::unique_ptr<GDALDataset, DatasetCloser>;

struct FeatureDestroyer
{
    void operator()(OGRFeature* feature) const { OGRFeature::DestroyFeature(feature); }
};
using FeaturePtr = std::unique_ptr<OGRFeature, FeatureDestroyer>;

GDALDriver* shapefileDriver()
{
    static std::once_flag registered;
    std::call_once(registered, [] { GDALAllRegister(); });
    return GetGDALDriverManager()->GetDriverByName("ESRI Shapefile");
}

OGRwkbGeometryType geometryTypeOf(unsigned kind)
{
    switch (kind) {
    case featurekind::Point:
        return wkbPoint25D;
    case featurekind::Line:
        return wkbLineString25D;
    default:
        return wkbPolygon25D;
    }
}

const char* layerNameOf(unsigned kind)
{
    switch (kind) {
    case featurekind::Point:
        return "point_out";
    case featurekind::Line:
        return "line_out";
    default:
        return "poly_out";
    }
}

// Geometry rows of the objects of one feature type, read in one pass in object order (the
// geometry table has no index on its object column, so one selection per object would scan it
// for every object).
class PositionReader
{
public:
    explicit PositionReader(QSqlQuery& rows) : m_rows(rows) { m_valid = m_rows.next(); }

    // Every stored position of the object, its rows in order, each a run of packed records; a
    // short remainder of a row is ignored. Objects must be asked for in ascending id.
    std::vector<OGRPoint> positionsOf(int objectId)
    {
        std::vector<OGRPoint> points;
        while (m_valid && m_rows.value(0).toInt() < objectId)
            m_valid = m_rows.next();
        while (m_valid && m_rows.value(0).toInt() == objectId) {
            const QByteArray blob = m_rows.value(1).toByteArray();
            for (qsizetype offset = 0; offset + kRecordSize <= blob.size(); offset += kRecordSize) {
                PositionInfo position;
                position.readFromBuffer(blob.constData() + offset);
                points.emplace_back(position.dLon, position.dLat, position.dHeight);
            }
            m_valid = m_rows.next();
        }
        return points;
    }

private:
    QSqlQuery& m_rows;
    bool m_valid = false;
};

std::unique_ptr<OGRGeometry> geometryOf(unsigned kind, const std::vector<OGRPoint>& points)
{
    if (kind == featurekind::Point)
        return std::make_unique<OGRPoint>(points.front());
    auto line = kind == featurekind::Line ? std::make_unique<OGRLineString>()
                                          : std::make_unique<OGRLinearRing>();
    line->setNumPoints(static_cast<int>(points.size()), FALSE);
    for (size_t i = 0; i < points.size(); ++i)
        line->setPoint(static_cast<int>(i), points[i].getX(), points[i].getY(), points[i].getZ());
    if (kind == featurekind::Line)
        return line;
    auto polygon = std::make_unique<OGRPolygon>();
    polygon->addRingDirectly(static_cast<OGRLinearRing*>(line.release()));
    polygon->closeRings();
    return polygon;
}

bool createField(OGRLayer* layer, const QString& name, OGRFieldType type)
{
    OGRFieldDefn field(name.toUtf8().constData(), type);
    if (type == OFTString)
        field.SetWidth(kTextWidth);
    return layer->CreateField(&field, TRUE) == OGRERR_NONE;
}

bool isLinkOrOutside(const QString& path)
{
    return path.isEmpty() || QFileInfo(path).isSymLink();
}

} // namespace

void cpExportKzx2AsShp::SetProject(CPProject* project)
{
    m_project = project;
    CPDBConnection* connection = project ? project->GetDataBaseConnect() : nullptr;
    m_db = connection ? connection->GetDataBase() : nullptr;
}

bool cpExportKzx2AsShp::isDbOpen() const
{
    return m_project && m_db && m_db->isOpen();
}

int cpExportKzx2AsShp::SaveDataToSHP(int projectId, const QString& folder)
{
    if (!isDbOpen())
        return -1;
    QDir().mkdir(folder);
    m_total = m_project->GetDataCountByProID(projectId);
    bool allWritten = true;
    for (const int libId : m_project->GetFeatureIdByProjectId(projectId))
        allWritten = exportLibrary(m_project->GetLibMgr(), libId, folder, projectId) && allWritten;
    m_listener->OnSaveRate(100);
    if (m_listener->GetProgressStatus() == PROGRESS_CANCEL_REQUESTED) {
        m_listener->OnStatusChange(PROGRESS_CANCELED);
        return -1;
    }
    m_listener->OnStatusChange(PROGRESS_FINISHED);
    return allWritten ? 1 : 0;
}

bool cpExportKzx2AsShp::exportLibrary(cpFeatureLibMgr& libs, int libId, const QString& folder,
                                      int projectId)
{
    FeatureList list;
    QString name;
    bool written = libs.getFeatureListFromLibId(libId, list) && libs.GetLibNameByLibID(libId, name);
    const QString libFolder = platform::joinSafe(folder, featurelibdb::safeComponent(name));
    if (written && !isLinkOrOutside(libFolder)) {
        QDir().mkdir(libFolder);
        written = SaveFeaturnListToSHP(list, libFolder, projectId);
    } else {
        written = false;
    }
    libs.ReleaseFeatureTypeList(list);
    return written;
}

bool cpExportKzx2AsShp::SaveFeaturnListToSHP(const FeatureList& list, const QString& libFolder,
                                             int projectId)
{
    bool allWritten = true;
    for (const FeatureItem* item : list) {
        const unsigned kind = item->GetFeatureType();
        if (kind == featurekind::Point || kind == featurekind::Line || kind == featurekind::Area)
            allWritten = saveFeatureTypeToSHP(libFolder, *item, projectId) && allWritten;
    }
    return allWritten;
}

bool cpExportKzx2AsShp::saveFeatureTypeToSHP(const QString& libFolder, const FeatureItem& item,
                                             int projectId)
{
    const unsigned kind = item.GetFeatureType();
    QSqlQuery objects(*m_db);
    objects.prepare(QStringLiteral("SELECT NAME, ID, REMARK FROM Gis_Data WHERE TYPE = ? AND "
                                   "FEATURE_TYPE_ID = ? AND PROJECT_ID = ? AND STATE = 0 "
                                   "ORDER BY ID"));
    objects.addBindValue(kind);
    objects.addBindValue(item.GetId());
    objects.addBindValue(projectId);
    const QString path = platform::joinSafe(
        libFolder,
        featurelibdb::safeComponent(platform::fromGb(item.GetTitle())) + QStringLiteral(".shp"));
    GDALDriver* driver = shapefileDriver();
    if (!objects.exec() || isLinkOrOutside(path) || !driver)
        return false;
    const QByteArray nativePath = QFile::encodeName(path);
    if (QFile::exists(path))
        driver->Delete(nativePath.constData());
    const DatasetPtr dataset(driver->Create(nativePath.constData(), 0, 0, 0, GDT_Unknown, nullptr));
    if (!dataset)
        return false;
    OGRSpatialReference wgs84;
    wgs84.SetWellKnownGeogCS("WGS84");
    wgs84.SetAxisMappingStrategy(OAMS_TRADITIONAL_GIS_ORDER);
    const char* const layerOptions[] = {"ENCODING=CP936", nullptr};
    OGRLayer* layer = dataset->CreateLayer(layerNameOf(kind), &wgs84, geometryTypeOf(kind),
                                           const_cast<char**>(layerOptions));
    if (!layer)
        return false;
    const QVector<TemplateField> fields = ExportAttributeField(layer, item);

    QSqlQuery rows(*m_db);
    rows.setForwardOnly(true);
    rows.prepare(QStringLiteral(
        "SELECT g.Gis_Data_ID, g.GEOMETRY FROM Geometry g JOIN Gis_Data d ON d.ID = g.Gis_Data_ID "
        "WHERE d.TYPE = ? AND d.FEATURE_TYPE_ID = ? AND d.PROJECT_ID = ? AND d.STATE = 0 "
        "ORDER BY g.Gis_Data_ID, g.ID"));
    rows.addBindValue(kind);
    rows.addBindValue(item.GetId());
    rows.addBindValue(projectId);
    if (!rows.exec())
        return false;
    PositionReader reader(rows);
    while (objects.next()) {
        const int objectId = objects.value(1).toInt();
        const std::vector<OGRPoint> points = reader.positionsOf(objectId);
        ++m_done;
        if (points.empty()) {
            ++m_skipped;
        } else {
            const FeaturePtr feature(InitOGRFeatureAttributes(
                layer, objects.value(0).toString(), objectId, fields, objects.value(2).toString()));
            feature->SetGeometryDirectly(geometryOf(kind, points).release());
            if (layer->CreateFeature(feature.get()) != OGRERR_NONE)
                return false;
        }
        IfEmitSignalRate();
    }
    return true;
}

QVector<cpExportKzx2AsShp::TemplateField>
cpExportKzx2AsShp::ExportAttributeField(OGRLayer* layer, const FeatureItem& item)
{
    QVector<TemplateField> fields;
    featurelibdb::FieldNames names;
    names.reserve(QLatin1String(kNameField));
    names.reserve(QLatin1String(kNoteField));
    createField(layer, QLatin1String(kNameField), OFTString);
    for (const AttributeItem* attr : item.GetAttributeList()) {
        const unsigned kind = attr->GetAttributeType();
        if (kind != attrkind::Number && kind != attrkind::Text && kind != attrkind::Menu)
            continue;
        const QString name = names.unique(platform::fromGb(attr->GetTitle()));
        if (createField(layer, name, kind == attrkind::Number ? OFTReal : OFTString))
            fields.append({attr->GetAid(), kind, layer->GetLayerDefn()->GetFieldCount() - 1});
    }
    createField(layer, QLatin1String(kNoteField), OFTString);
    return fields;
}

OGRFeature* cpExportKzx2AsShp::InitOGRFeatureAttributes(OGRLayer* layer, const QString& name,
                                                        int objectId,
                                                        const QVector<TemplateField>& fields,
                                                        const QString& remark)
{
    OGRFeature* feature = OGRFeature::CreateFeature(layer->GetLayerDefn());
    feature->SetField(kNameField, name.toUtf8().constData());
    ExportObjAttributeSHP(objectId, feature, fields);
    feature->SetField(kNoteField, remark.toUtf8().constData());
    return feature;
}

bool cpExportKzx2AsShp::ExportObjAttributeSHP(int objectId, OGRFeature* feature,
                                              const QVector<TemplateField>& fields)
{
    QSqlQuery query(*m_db);
    query.prepare(QStringLiteral(
        "SELECT ATTR_TYPE_ID, VALUE FROM ATTR_VALUE WHERE Gis_Data_ID = ? AND idx = 0"));
    query.addBindValue(objectId);
    if (!query.exec())
        return false;
    QHash<int, QString> values;
    while (query.next())
        values.insert(query.value(0).toInt(), query.value(1).toString());
    for (const TemplateField& field : fields) {
        const auto value = values.constFind(field.attrId);
        if (value == values.constEnd())
            continue;
        if (field.kind == attrkind::Number)
            feature->SetField(field.field, value->toDouble());
        else
            feature->SetField(field.field, value->toUtf8().constData());
    }
    return true;
}

void cpExportKzx2AsShp::IfEmitSignalRate()
{
    if (m_total < 100 || m_done % (m_total / 100) == 0 || m_done == m_total)
        receviceSaveRate();
}

void cpExportKzx2AsShp::receviceSaveRate()
{
    if (m_total > 0)
        m_listener->OnSaveRate(m_done * 100 / m_total);
}
