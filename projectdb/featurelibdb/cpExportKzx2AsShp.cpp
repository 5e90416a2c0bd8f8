#include "projectdb/featurelibdb/cpExportKzx2AsShp.h"

#include "projectdb/featurelibdb/ExportNames.h"
#include "projectdb/featurelibdb/ShapefileParts.h"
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

#include <QDebug>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QVariant>

#include <cpl_error.h>
#include <gdal_priv.h>
#include <ogr_feature.h>
#include <ogr_geometry.h>
#include <ogr_spatialref.h>
#include <ogrsf_frmts.h>

#include <algorithm>
#include <cstring>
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

// Longitude, latitude and height: the first three little-endian doubles of a packed 109-byte
// position record (see PositionInfo), read in place.
double doubleAt(const char* bytes)
{
    uint64_t bits = 0;
    for (int i = 7; i >= 0; --i)
        bits = (bits << 8) | static_cast<unsigned char>(bytes[i]);
    double value;
    std::memcpy(&value, &bits, sizeof value);
    return value;
}

// Geometry rows of the objects of one feature type, read in one pass in object order (rows of an
// object in ascending id); each row's blob is a run of packed records, a short remainder ignored.
class PositionReader
{
public:
    explicit PositionReader(QSqlQuery& rows) : m_rows(rows) { m_valid = m_rows.next(); }

    // The object's blobs (shared with the query's values, not copied) and their record count.
    // Objects must be asked for in ascending id.
    qsizetype blobsOf(int objectId, std::vector<QByteArray>& blobs)
    {
        blobs.clear();
        qsizetype records = 0;
        while (m_valid && m_rows.value(0).toInt() < objectId)
            m_valid = m_rows.next();
        while (m_valid && m_rows.value(0).toInt() == objectId) {
            blobs.push_back(m_rows.value(1).toByteArray());
            records += blobs.back().size() / kRecordSize;
            m_valid = m_rows.next();
        }
        return records;
    }

private:
    QSqlQuery& m_rows;
    bool m_valid = false;
};

// Decodes every record of the blobs straight into the curve's points.
void fillCurve(OGRSimpleCurve& curve, const std::vector<QByteArray>& blobs, qsizetype records)
{
    curve.setNumPoints(static_cast<int>(records), FALSE);
    int at = 0;
    for (const QByteArray& blob : blobs) {
        const char* record = blob.constData();
        for (qsizetype left = blob.size(); left >= kRecordSize; left -= kRecordSize) {
            curve.setPoint(at++, doubleAt(record), doubleAt(record + 8), doubleAt(record + 16));
            record += kRecordSize;
        }
    }
}

std::unique_ptr<OGRGeometry> geometryOf(unsigned kind, const std::vector<QByteArray>& blobs,
                                        qsizetype records)
{
    if (kind == featurekind::Point) {
        // records > 0, so some blob holds a whole record; a short row before it is passed over.
        const auto whole = std::find_if(blobs.begin(), blobs.end(), [](const QByteArray& blob) {
            return blob.size() >= kRecordSize;
        });
        const char* first = whole->constData();
        return std::make_unique<OGRPoint>(doubleAt(first), doubleAt(first + 8),
                                          doubleAt(first + 16));
    }
    if (kind == featurekind::Line) {
        auto line = std::make_unique<OGRLineString>();
        fillCurve(*line, blobs, records);
        return line;
    }
    auto ring = std::make_unique<OGRLinearRing>();
    fillCurve(*ring, blobs, records);
    auto polygon = std::make_unique<OGRPolygon>();
    polygon->addRingDirectly(ring.release());
    polygon->closeRings();
    return polygon;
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

// Attribute values (first value row of each template) of the objects of one feature type, read
// in one pass in object order.
class cpExportKzx2AsShp::ValueReader
{
public:
    explicit ValueReader(QSqlQuery& rows) : m_rows(rows) { m_valid = m_rows.next(); }

    // Calls set(template id, value) for each value of the object; ascending ids as above.
    template <typename Set>
    void valuesOf(int objectId, Set&& set)
    {
        while (m_valid && m_rows.value(0).toInt() < objectId)
            m_valid = m_rows.next();
        while (m_valid && m_rows.value(0).toInt() == objectId) {
            set(m_rows.value(1).toInt(), m_rows.value(2).toString());
            m_valid = m_rows.next();
        }
    }

private:
    QSqlQuery& m_rows;
    bool m_valid = false;
};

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

// Rows of the objects of one feature type, in object order; the values are the kind, the
// feature type id and the project id.
bool selectOrdered(QSqlQuery& query, const QString& sql, unsigned kind, int featureTypeId,
                   int projectId)
{
    query.setForwardOnly(true);
    if (!query.prepare(sql))
        return false;
    query.addBindValue(kind);
    query.addBindValue(featureTypeId);
    query.addBindValue(projectId);
    return query.exec();
}

const char* const kObjectsSql =
    "SELECT NAME, ID, REMARK FROM Gis_Data WHERE TYPE = ? AND FEATURE_TYPE_ID = ? AND "
    "PROJECT_ID = ? AND STATE = 0 ORDER BY ID";
const char* const kGeometrySql =
    "SELECT g.Gis_Data_ID, g.GEOMETRY FROM Geometry g JOIN Gis_Data d ON d.ID = g.Gis_Data_ID "
    "WHERE d.TYPE = ? AND d.FEATURE_TYPE_ID = ? AND d.PROJECT_ID = ? AND d.STATE = 0 "
    "ORDER BY g.Gis_Data_ID, g.ID";
const char* const kValuesSql =
    "SELECT v.Gis_Data_ID, v.ATTR_TYPE_ID, v.VALUE FROM ATTR_VALUE v JOIN Gis_Data d ON "
    "d.ID = v.Gis_Data_ID WHERE d.TYPE = ? AND d.FEATURE_TYPE_ID = ? AND d.PROJECT_ID = ? AND "
    "d.STATE = 0 AND v.idx = 0 ORDER BY v.Gis_Data_ID";

bool cpExportKzx2AsShp::cancelRequested() const
{
    return m_listener->GetProgressStatus() == PROGRESS_CANCEL_REQUESTED;
}

int cpExportKzx2AsShp::SaveDataToSHP(int projectId, const QString& folder)
{
    if (!isDbOpen())
        return -1;
    QDir().mkdir(folder);
    m_total = m_project->GetDataCountByProID(projectId);
    bool allWritten = true;
    for (const int libId : m_project->GetFeatureIdByProjectId(projectId)) {
        const Outcome outcome = exportLibrary(m_project->GetLibMgr(), libId, folder, projectId);
        if (outcome == Outcome::Cancelled) {
            qInfo() << "Shapefile export to" << folder
                    << "cancelled; the feature types written before the cancel are complete";
            m_listener->OnStatusChange(PROGRESS_CANCELED);
            return -1;
        }
        allWritten = outcome == Outcome::Written && allWritten;
    }
    m_listener->OnSaveRate(100);
    if (cancelRequested()) {
        m_listener->OnStatusChange(PROGRESS_CANCELED);
        return -1;
    }
    m_listener->OnStatusChange(PROGRESS_FINISHED);
    return allWritten ? 1 : 0;
}

cpExportKzx2AsShp::Outcome cpExportKzx2AsShp::exportLibrary(cpFeatureLibMgr& libs, int libId,
                                                            const QString& folder, int projectId)
{
    FeatureList list;
    QString name;
    Outcome outcome = Outcome::Failed;
    const bool read =
        libs.getFeatureListFromLibId(libId, list) && libs.GetLibNameByLibID(libId, name);
    const QString libFolder = platform::joinSafe(folder, featurelibdb::safeComponent(name));
    if (read && !isLinkOrOutside(libFolder)) {
        QDir().mkdir(libFolder);
        outcome = SaveFeaturnListToSHP(list, libFolder, projectId);
    }
    libs.ReleaseFeatureTypeList(list);
    return outcome;
}

cpExportKzx2AsShp::Outcome cpExportKzx2AsShp::SaveFeaturnListToSHP(const FeatureList& list,
                                                                   const QString& libFolder,
                                                                   int projectId)
{
    Outcome all = Outcome::Written;
    for (const FeatureItem* item : list) {
        const unsigned kind = item->GetFeatureType();
        if (kind != featurekind::Point && kind != featurekind::Line && kind != featurekind::Area)
            continue;
        // A cancel stops before the next feature type.
        if (cancelRequested())
            return Outcome::Cancelled;
        const Outcome outcome = saveFeatureTypeToSHP(libFolder, *item, projectId);
        if (outcome == Outcome::Cancelled)
            return outcome;
        if (outcome == Outcome::Failed)
            all = Outcome::Failed;
    }
    return all;
}

cpExportKzx2AsShp::Outcome cpExportKzx2AsShp::saveFeatureTypeToSHP(const QString& libFolder,
                                                                   const FeatureItem& item,
                                                                   int projectId)
{
    const QString finalPath = platform::joinSafe(
        libFolder,
        featurelibdb::safeComponent(platform::fromGb(item.GetTitle())) + QStringLiteral(".shp"));
    if (isLinkOrOutside(finalPath))
        return Outcome::Failed;
    const ShapefileParts parts(libFolder, QFileInfo(finalPath).completeBaseName());
    parts.removeTemporary();
    CPLErrorReset();
    const Outcome outcome = writeFeatureType(parts.temporaryPath(), item, projectId);
    // Errors of the driver's last writes (a full card) show only once the files are closed.
    if (outcome == Outcome::Written && CPLGetLastErrorType() < CE_Failure && parts.commit())
        return Outcome::Written;
    parts.removeTemporary();
    if (outcome == Outcome::Cancelled)
        return outcome;
    qWarning() << "Shapefile export of" << finalPath
               << "failed (card full or not writable); the previous files are unchanged";
    return Outcome::Failed;
}

cpExportKzx2AsShp::Outcome
cpExportKzx2AsShp::writeFeatureType(const QString& path, const FeatureItem& item, int projectId)
{
    const unsigned kind = item.GetFeatureType();
    QSqlQuery objects(*m_db);
    QSqlQuery geometry(*m_db);
    QSqlQuery values(*m_db);
    GDALDriver* driver = shapefileDriver();
    if (!driver ||
        !selectOrdered(objects, QLatin1String(kObjectsSql), kind, item.GetId(), projectId) ||
        !selectOrdered(geometry, QLatin1String(kGeometrySql), kind, item.GetId(), projectId) ||
        !selectOrdered(values, QLatin1String(kValuesSql), kind, item.GetId(), projectId))
        return Outcome::Failed;
    const DatasetPtr dataset(
        driver->Create(QFile::encodeName(path).constData(), 0, 0, 0, GDT_Unknown, nullptr));
    if (!dataset)
        return Outcome::Failed;
    OGRSpatialReference wgs84;
    wgs84.SetWellKnownGeogCS("WGS84");
    wgs84.SetAxisMappingStrategy(OAMS_TRADITIONAL_GIS_ORDER);
    const char* const layerOptions[] = {"ENCODING=CP936", nullptr};
    OGRLayer* layer = dataset->CreateLayer(layerNameOf(kind), &wgs84, geometryTypeOf(kind),
                                           const_cast<char**>(layerOptions));
    if (!layer)
        return Outcome::Failed;
    const QVector<TemplateField> fields = ExportAttributeField(layer, item);

    PositionReader positions(geometry);
    ValueReader valueRows(values);
    std::vector<QByteArray> blobs;
    while (objects.next()) {
        const int objectId = objects.value(1).toInt();
        const qsizetype records = positions.blobsOf(objectId, blobs);
        ++m_done;
        if (records == 0) {
            ++m_skipped;
        } else {
            const FeaturePtr feature(InitOGRFeatureAttributes(layer, objects.value(0).toString(),
                                                              objects.value(2).toString()));
            ExportObjAttributeSHP(valueRows, objectId, feature.get(), fields);
            feature->SetGeometryDirectly(geometryOf(kind, blobs, records).release());
            if (layer->CreateFeature(feature.get()) != OGRERR_NONE)
                return Outcome::Failed;
        }
        IfEmitSignalRate();
        if (cancelRequested())
            return Outcome::Cancelled;
    }
    return Outcome::Written;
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
                                                        const QString& remark)
{
    OGRFeature* feature = OGRFeature::CreateFeature(layer->GetLayerDefn());
    feature->SetField(kNameField, name.toUtf8().constData());
    feature->SetField(kNoteField, remark.toUtf8().constData());
    return feature;
}

void cpExportKzx2AsShp::ExportObjAttributeSHP(ValueReader& values, int objectId,
                                              OGRFeature* feature,
                                              const QVector<TemplateField>& fields)
{
    values.valuesOf(objectId, [&](int attrId, const QString& value) {
        for (const TemplateField& field : fields) {
            if (field.attrId != attrId)
                continue;
            if (field.kind == attrkind::Number)
                feature->SetField(field.field, value.toDouble());
            else
                feature->SetField(field.field, value.toUtf8().constData());
        }
    });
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
