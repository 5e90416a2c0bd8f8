#include "projectdb/featurelibdb/cpExportKzx2AsShp.h"

#include "projectdb/featurelibdb/ExportNames.h"
#include "projectdb/featurelibdb/ShapefileParts.h"
#include "projectdb/featurelibdb/SqliteRows.h"
#include "projectdb/featurelibdb/WriteBackFile.h"
#include "projectdb/featurelibdb/cpFeatureLibMgr.h"

#include "featurelib/AttrValue.h"
#include "featurelib/AttributeItem.h"
#include "featurelib/FeatureItem.h"
#include "featurelib/Kinds.h"
#include "platform/Coordinates.h"
#include "platform/FileNames.h"
#include "platform/Text.h"
#include "projectdb/CPDBConnection.h"
#include "projectdb/CPProgressEvent.h"
#include "projectdb/CPProject.h"
#include "projectdb/StagedFolder.h"

#include <QCoreApplication>
#include <QDebug>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSqlDatabase>

#include <cpl_error.h>
#include <gdal_priv.h>
#include <ogr_feature.h>
#include <ogr_geometry.h>
#include <ogr_spatialref.h>
#include <ogrsf_frmts.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cmath>
#include <cstring>
#include <memory>
#include <mutex>

#include <sys/stat.h>

namespace {

constexpr int kTextWidth = 128;
constexpr int kRecordSize = 109;
constexpr int kWritebackEvery = 1000; // objects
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

// Keeps the driver's last failure while a layer is written, on this thread: the driver's last
// message may be a warning about the data that says nothing of why the layer failed. Every
// message still goes on to GDAL's default handler.
class DriverFailures
{
public:
    DriverFailures() { CPLPushErrorHandlerEx(&DriverFailures::handle, this); }
    ~DriverFailures() { CPLPopErrorHandler(); }
    DriverFailures(const DriverFailures&) = delete;
    DriverFailures& operator=(const DriverFailures&) = delete;

    // The driver's words for the last failure; where none passed here but its error state says
    // it failed, the words that state keeps; else empty.
    QString message() const
    {
        if (m_failed)
            return m_message;
        return CPLGetLastErrorType() >= CE_Failure
                   ? QString::fromUtf8(CPLGetLastErrorMsg()).trimmed()
                   : QString();
    }
    bool failed() const { return m_failed || CPLGetLastErrorType() >= CE_Failure; }

private:
    static void CPL_STDCALL handle(CPLErr type, CPLErrorNum number, const char* message)
    {
        auto* self = static_cast<DriverFailures*>(CPLGetErrorHandlerUserData());
        if (self && type >= CE_Failure) {
            self->m_failed = true;
            self->m_message = QString::fromUtf8(message).trimmed();
        }
        CPLDefaultErrorHandler(type, number, message);
    }

    bool m_failed = false;
    QString m_message;
};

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
// object in ascending id).
class PositionReader
{
public:
    explicit PositionReader(SqliteRows& rows) : m_rows(rows) { m_valid = m_rows.next(); }

    // Hands each blob of the object (a view, valid during the call) to take. Objects must be
    // asked for in ascending id.
    template <typename Take>
    void rowsOf(int64_t objectId, Take&& take)
    {
        while (m_valid && m_rows.integer(0) < objectId)
            m_valid = m_rows.next();
        while (m_valid && m_rows.integer(0) == objectId) {
            take(m_rows.blob(1));
            m_valid = m_rows.next();
        }
    }

private:
    SqliteRows& m_rows;
    bool m_valid = false;
};

// The geometry of one object, built from its blobs as they go past: each blob is a run of packed
// records, a short remainder is ignored. A point takes the first whole record; a line or an
// area every record in order, decoded straight into the curve.
class GeometryBuilder
{
public:
    explicit GeometryBuilder(unsigned kind) : m_kind(kind)
    {
        if (kind == featurekind::Line)
            m_curve = std::make_unique<OGRLineString>();
        else if (kind != featurekind::Point)
            m_curve = std::make_unique<OGRLinearRing>();
    }

    void add(const QByteArray& blob)
    {
        const int records = static_cast<int>(blob.size() / kRecordSize);
        if (records == 0)
            return;
        const char* record = blob.constData();
        if (!m_curve) {
            if (!m_point) {
                m_point = std::make_unique<OGRPoint>(doubleAt(record), doubleAt(record + 8),
                                                     doubleAt(record + 16));
                check(*m_point);
            }
            return;
        }
        int at = m_curve->getNumPoints();
        m_curve->setNumPoints(at + records, FALSE);
        for (int i = 0; i < records; ++i, record += kRecordSize) {
            const OGRPoint point(doubleAt(record), doubleAt(record + 8), doubleAt(record + 16));
            check(point);
            m_curve->setPoint(at++, point.getX(), point.getY(), point.getZ());
        }
    }

    // False when a position read is no place on the globe (not a number, infinite, beyond
    // ±90/±180) or its height is not finite: the driver refuses what is not finite.
    bool possible() const { return m_possible; }

    // The geometry, or null when the object had no whole record.
    std::unique_ptr<OGRGeometry> take()
    {
        if (!m_curve)
            return std::move(m_point);
        if (m_curve->getNumPoints() == 0)
            return nullptr;
        if (m_kind == featurekind::Line)
            return std::move(m_curve);
        auto polygon = std::make_unique<OGRPolygon>();
        polygon->addRingDirectly(static_cast<OGRLinearRing*>(m_curve.release()));
        polygon->closeRings();
        return polygon;
    }

private:
    void check(const OGRPoint& point)
    {
        m_possible = m_possible && platform::isPossibleLatLon(point.getY(), point.getX()) &&
                     std::isfinite(point.getZ());
    }

    unsigned m_kind;
    bool m_possible = true;
    std::unique_ptr<OGRPoint> m_point;
    std::unique_ptr<OGRSimpleCurve> m_curve;
};

bool createField(OGRLayer* layer, const QString& name, OGRFieldType type)
{
    OGRFieldDefn field(name.toUtf8().constData(), type);
    if (type == OFTString)
        field.SetWidth(kTextWidth);
    return layer->CreateField(&field, TRUE) == OGRERR_NONE;
}

QString translated(const char* text, int count = -1)
{
    return QCoreApplication::translate("cpExportKzx2AsShp", text, nullptr, count);
}

QString unreadObjects(const FeatureItem& item)
{
    return translated("The objects of %1 could not be read from the project database.")
        .arg(platform::fromGb(item.GetTitle()));
}

// An object whose stored position cannot be written, as the refusal names it.
QString objectOfType(const FeatureItem& item, const char* objectName)
{
    return translated("\"%1\" of %2")
        .arg(platform::fromGb(objectName), platform::fromGb(item.GetTitle()));
}

const char* const kObjectsSql =
    "SELECT NAME, ID, REMARK FROM Gis_Data WHERE TYPE = ? AND FEATURE_TYPE_ID = ? AND "
    "PROJECT_ID = ? AND STATE = 0 ORDER BY ID";
// Each object's row ids come from its index alone, the rows then by row id in that order: the
// index is ordered by kind and count before the row id, so joining on it sorted every blob.
const char* const kGeometrySql =
    "SELECT g.Gis_Data_ID, g.GEOMETRY FROM Gis_Data d JOIN Geometry g ON g.ID IN "
    "(SELECT ID FROM Geometry WHERE Gis_Data_ID = d.ID) "
    "WHERE d.TYPE = ? AND d.FEATURE_TYPE_ID = ? AND d.PROJECT_ID = ? AND d.STATE = 0 "
    "ORDER BY d.ID, g.ID";
const char* const kValuesSql =
    "SELECT v.Gis_Data_ID, v.ATTR_TYPE_ID, v.VALUE FROM ATTR_VALUE v JOIN Gis_Data d ON "
    "d.ID = v.Gis_Data_ID WHERE d.TYPE = ? AND d.FEATURE_TYPE_ID = ? AND d.PROJECT_ID = ? AND "
    "d.STATE = 0 AND v.idx = 0 ORDER BY v.Gis_Data_ID";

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
    explicit ValueReader(SqliteRows& rows) : m_rows(rows) { m_valid = m_rows.next(); }

    // Calls set(template id, UTF-8 value valid during the call) for each value of the object;
    // ascending ids as above.
    template <typename Set>
    void valuesOf(int64_t objectId, Set&& set)
    {
        while (m_valid && m_rows.integer(0) < objectId)
            m_valid = m_rows.next();
        while (m_valid && m_rows.integer(0) == objectId) {
            set(m_rows.integer(1), m_rows.text(2));
            m_valid = m_rows.next();
        }
    }

private:
    SqliteRows& m_rows;
    bool m_valid = false;
};

bool cpExportKzx2AsShp::cancelRequested() const
{
    return m_listener->GetProgressStatus() == PROGRESS_CANCEL_REQUESTED;
}

void cpExportKzx2AsShp::ImpossibleObjects::add(const QString& object)
{
    if (m_named.size() < kNamed)
        m_named.append(object);
    ++m_count;
}

QString cpExportKzx2AsShp::ImpossibleObjects::refusal() const
{
    if (m_count == 1)
        return translated("The object %1 has a position that is no place on the globe (not a "
                          "number or beyond 90/180 degrees). Correct or delete it, then export "
                          "again.")
            .arg(m_named.front());
    // One paragraph, so that the box keeps its button on the small screen.
    QString list = m_named.join(QStringLiteral(", "));
    if (m_count > m_named.size())
        list += QLatin1Char(' ') +
                translated("and %n more.", m_count - static_cast<int>(m_named.size()));
    return translated("%n objects are at no place on the globe (not a number or beyond 90/180 "
                      "degrees). Correct or delete them, then export again: %1",
                      m_count)
        .arg(list);
}

bool cpExportKzx2AsShp::refuseFor(int error)
{
    const ExportRefusal::Reason reason = m_root.isEmpty()
                                             ? ExportRefusal::ofError(error)
                                             : ExportRefusal::ofMadeFolder(m_root, error);
    if (reason == ExportRefusal::Reason::None)
        return false;
    m_refusal = reason;
    m_failure = ExportRefusal::text(reason);
    return true;
}

int cpExportKzx2AsShp::SaveDataToSHP(int projectId, const QString& folder)
{
    m_failure.clear();
    m_refusal = ExportRefusal::Reason::None;
    m_impossible = ImpossibleObjects();
    if (!isDbOpen()) {
        m_failure = translated("The project database is not open.");
        return -1;
    }
    // Every layer is written beside the folder first: the folder changes only when all are.
    StagedFolder staging(folder);
    m_root = staging.isValid() ? staging.path() : QString();
    m_total = m_project->GetDataCountByProID(projectId);
    m_featuresWritten = 0;
    Outcome outcome = m_root.isEmpty() ? Outcome::Failed : Outcome::Written;
    if (m_root.isEmpty() && !staging.failure().isEmpty())
        m_failure = staging.failure();
    else if (m_root.isEmpty())
        m_failure =
            translated("No folder could be made beside %1.").arg(QFileInfo(folder).fileName());
    const QVector<int> libIds = m_project->GetFeatureIdByProjectId(projectId);
    for (int i = 0; outcome == Outcome::Written && i < libIds.size(); ++i)
        outcome = exportLibrary(m_project->GetLibMgr(), libIds.at(i), m_root, projectId);
    if (outcome == Outcome::Written && m_impossible.count() > 0) {
        m_failure = m_impossible.refusal();
        outcome = Outcome::Failed;
    }
    if (outcome == Outcome::Cancelled) {
        qInfo() << "Shapefile export to" << folder << "cancelled; the folder is as it was";
        m_listener->OnStatusChange(PROGRESS_CANCELED);
        return -1;
    }
    m_listener->OnSaveRate(100);
    if (cancelRequested()) {
        m_listener->OnStatusChange(PROGRESS_CANCELED);
        return -1;
    }
    if (outcome == Outcome::Written && m_featuresWritten == 0) {
        m_failure = translated(
            "Nothing was written: the project holds no finished object with a position.");
        outcome = Outcome::Failed;
    }
    if (outcome == Outcome::Written && !staging.commitFiles(m_failure))
        outcome = Outcome::Failed;
    if (outcome == Outcome::Failed) {
        // In the log's words where the reason is known, as "Save As" logs it.
        QString logged = ExportRefusal::logged(m_refusal);
        if (logged.isEmpty())
            logged = staging.loggedFailure().isEmpty() ? m_failure : staging.loggedFailure();
        qWarning().noquote() << "Shapefile export to" << folder
                             << "failed, the folder is unchanged:" << logged;
    }
    m_root.clear();
    m_listener->OnStatusChange(PROGRESS_FINISHED);
    return outcome == Outcome::Written ? 1 : 0;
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
    if (!read)
        m_failure = translated("The feature library %1 could not be read.").arg(name);
    else if (platform::isLinkOrOutside(libFolder, folder))
        m_failure = translated("%1 could not be written.").arg(QFileInfo(libFolder).fileName());
    else if (::mkdir(QFile::encodeName(libFolder).constData(), 0777) != 0) {
        if (!refuseFor(errno))
            m_failure = translated("%1 could not be written.").arg(QFileInfo(libFolder).fileName());
    } else
        outcome = SaveFeaturnListToSHP(list, libFolder, projectId);
    libs.ReleaseFeatureTypeList(list);
    return outcome;
}

cpExportKzx2AsShp::Outcome cpExportKzx2AsShp::SaveFeaturnListToSHP(const FeatureList& list,
                                                                   const QString& libFolder,
                                                                   int projectId)
{
    for (const FeatureItem* item : list) {
        const unsigned kind = item->GetFeatureType();
        if (kind != featurekind::Point && kind != featurekind::Line && kind != featurekind::Area)
            continue;
        if (cancelRequested())
            return Outcome::Cancelled;
        // Nothing of a failed export is kept, so the first failure ends it.
        const Outcome outcome = saveFeatureTypeToSHP(libFolder, *item, projectId);
        if (outcome != Outcome::Written)
            return outcome;
    }
    return Outcome::Written;
}

cpExportKzx2AsShp::Outcome cpExportKzx2AsShp::saveFeatureTypeToSHP(const QString& libFolder,
                                                                   const FeatureItem& item,
                                                                   int projectId)
{
    const QString finalPath = platform::joinSafe(
        libFolder,
        featurelibdb::safeComponent(platform::fromGb(item.GetTitle())) + QStringLiteral(".shp"));
    const QString shown = QDir(m_root).relativeFilePath(finalPath);
    const ShapefileParts parts(libFolder, QFileInfo(finalPath).completeBaseName());
    // The driver reaches the files by the folder's descriptor, whatever the path's length; the
    // flush, the renames and the commit name them by their whole path, which the system must
    // take.
    if (QFile::encodeName(parts.temporaryPath()).size() >= PATH_MAX) {
        refuseFor(ENAMETOOLONG);
        return Outcome::Failed;
    }
    if (platform::isLinkOrOutside(finalPath, m_root)) {
        m_failure = translated("%1 could not be written.").arg(shown);
        return Outcome::Failed;
    }
    CPLErrorReset();
    WriteBackFile::clearLastFailure();
    const DriverFailures driverFailures;
    const Outcome outcome = writeFeatureType(parts, item, projectId);
    // Errors of the driver's last writes (a full card) show only once the files are closed. The
    // driver does not fail the layer for a companion file it could not write, and its error
    // state may be reset after: every failed write out counts, and every file is checked.
    const bool written = outcome == Outcome::Written && !driverFailures.failed() &&
                         WriteBackFile::lastFailure() == 0 && parts.areWhole();
    int commitError = 0;
    if (written && parts.commit(commitError))
        return Outcome::Written;
    parts.removeTemporary();
    if (outcome == Outcome::Cancelled)
        return outcome;
    // The driver's words for its failure name the folder by the way it was handed, which the
    // user never saw.
    QString reason = parts.withFolderNamed(driverFailures.message(), QFileInfo(shown).path());
    // A companion file's failed write, or the flush or a rename of the commit, leaves no words
    // of the driver's: the system's say why.
    const int error =
        WriteBackFile::lastFailure() != 0 ? WriteBackFile::lastFailure() : commitError;
    if (reason.isEmpty() && error != 0)
        reason = QString::fromLocal8Bit(std::strerror(error));
    // A full card or one that is not writable or gone says so as "Save As" does; the driver's
    // words name any other fault.
    if (m_failure.isEmpty() && !refuseFor(error))
        m_failure = reason.isEmpty() ? translated("%1 could not be written.").arg(shown)
                                     : translated("%1 could not be written: %2").arg(shown, reason);
    return Outcome::Failed;
}

cpExportKzx2AsShp::Outcome cpExportKzx2AsShp::writeFeatureType(const ShapefileParts& parts,
                                                               const FeatureItem& item,
                                                               int projectId)
{
    const unsigned kind = item.GetFeatureType();
    const std::initializer_list<int64_t> selection{kind, item.GetId(), projectId};
    SqliteRows objects(*m_db, kObjectsSql, selection);
    SqliteRows geometry(*m_db, kGeometrySql, selection);
    SqliteRows values(*m_db, kValuesSql, selection);
    GDALDriver* driver = shapefileDriver();
    if (!objects.valid() || !geometry.valid() || !values.valid()) {
        m_failure = unreadObjects(item);
        return Outcome::Failed;
    }
    if (!driver)
        return Outcome::Failed;
    const QByteArray path = writeBackPath(QFile::encodeName(parts.driverPath()));
    const DatasetPtr dataset(driver->Create(path.constData(), 0, 0, 0, GDT_Unknown, nullptr));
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
    OGRFeatureDefn* definition = layer->GetLayerDefn();
    const FixedFields fixed{definition->GetFieldIndex(kNameField),
                            definition->GetFieldIndex(kNoteField)};

    PositionReader positions(geometry);
    ValueReader valueRows(values);
    int written = 0;
    while (objects.next()) {
        const int64_t objectId = objects.integer(1);
        GeometryBuilder builder(kind);
        positions.rowsOf(objectId, [&](const QByteArray& blob) { builder.add(blob); });
        std::unique_ptr<OGRGeometry> shape = builder.take();
        ++m_done;
        if (!builder.possible()) {
            // Not written: the export refuses at its end, naming every such object at once.
            m_impossible.add(objectOfType(item, objects.text(0)));
        } else if (!shape) {
            ++m_skipped;
        } else {
            const FeaturePtr feature(
                InitOGRFeatureAttributes(definition, fixed, objects.text(0), objects.text(2)));
            ExportObjAttributeSHP(valueRows, objectId, feature.get(), fields);
            feature->SetGeometryDirectly(shape.release());
            if (layer->CreateFeature(feature.get()) != OGRERR_NONE)
                return Outcome::Failed;
            ++m_featuresWritten;
        }
        IfEmitSignalRate();
        if (cancelRequested())
            return Outcome::Cancelled;
        // Large types: the card writes while the next objects are encoded.
        if (++written % kWritebackEvery == 0)
            parts.startWriteback();
    }
    // A read that broke off early must not pass for a complete export.
    if (!objects.failed() && !geometry.failed() && !values.failed())
        return Outcome::Written;
    m_failure = unreadObjects(item);
    return Outcome::Failed;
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

OGRFeature* cpExportKzx2AsShp::InitOGRFeatureAttributes(OGRFeatureDefn* definition,
                                                        const FixedFields& fixed, const char* name,
                                                        const char* remark)
{
    OGRFeature* feature = OGRFeature::CreateFeature(definition);
    feature->SetField(fixed.name, name);
    feature->SetField(fixed.note, remark);
    return feature;
}

void cpExportKzx2AsShp::ExportObjAttributeSHP(ValueReader& values, int64_t objectId,
                                              OGRFeature* feature,
                                              const QVector<TemplateField>& fields)
{
    values.valuesOf(objectId, [&](int64_t attrId, const char* value) {
        for (const TemplateField& field : fields) {
            if (field.attrId != attrId)
                continue;
            // Numbers are stored as C-locale text; QByteArray reads them so whatever the locale.
            if (field.kind == attrkind::Number)
                feature->SetField(field.field,
                                  QByteArray::fromRawData(value, qstrlen(value)).toDouble());
            else if (field.kind == attrkind::Menu)
                feature->SetField(field.field, MenuChoice(value).c_str());
            else
                feature->SetField(field.field, value);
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
