#pragma once

#include "morvask_export.h"
#include "projectdb/ExportRefusal.h"

#include <QString>
#include <QStringList>
#include <QVector>

#include <cstdint>
#include <vector>

class CPProgressEvent;
class CPProject;
class FeatureItem;
class OGRFeature;
class OGRFeatureDefn;
class OGRLayer;
class QSqlDatabase;
class ShapefileParts;
class cpFeatureLibMgr;

// Writes the finished objects of one project as ESRI Shapefiles: under the chosen folder one
// folder per library the project uses, in it one file per point, line or area feature type, with
// the object's name, its attribute values and its note. Coordinates are WGS 84 longitude,
// latitude and height; texts are written in the device's code page, named in a .cpg file.
//
// Names from the libraries become single file-name components, so nothing is written or deleted
// outside the chosen folder.
//
// The layers are written into a staging folder beside the chosen one and moved there together
// (StagedFolder): a full card, a failing layer or a cancel changes nothing there.
class MORVASK_EXPORT cpExportKzx2AsShp
{
public:
    cpExportKzx2AsShp() = default;
    cpExportKzx2AsShp(const cpExportKzx2AsShp&) = default;
    cpExportKzx2AsShp& operator=(const cpExportKzx2AsShp&) = default;
    ~cpExportKzx2AsShp() = default;

    void SetProject(CPProject* project);
    void SetProgressEventListener(CPProgressEvent* listener) { m_listener = listener; }
    void FreeProgressEventListener() { m_listener = nullptr; }

    // 1 when every feature type was written; 0 when one could not be, or no object was there
    // to write; -1 when the database is not open or the listener asked for cancellation. The
    // export is all or nothing: unless it returns 1 the folder keeps what it held before.
    // The listener must be set.
    int SaveDataToSHP(int projectId, const QString& folder);

    // What failed, for the user, after SaveDataToSHP returned 0 or found no open database.
    QString GetFailure() const { return m_failure; }

    // Objects passed over because no position of theirs is stored.
    int GetSkippedCount() const { return m_skipped; }

protected:
    void IfEmitSignalRate();
    void receviceSaveRate();

private:
    enum class Outcome
    {
        Written,
        Failed,
        Cancelled
    };
    struct TemplateField
    {
        int attrId;
        unsigned kind;
        int field;
    };
    // Indexes of the name and note fields, looked up once per layer.
    struct FixedFields
    {
        int name;
        int note;
    };
    class ValueReader;
    // Objects whose stored position is no place on the globe: the export goes through them all
    // and then refuses, naming the first few and counting the rest.
    class ImpossibleObjects
    {
    public:
        void add(const QString& object);
        int count() const { return m_count; }
        // For the user: every object, or the first kNamed and how many more.
        QString refusal() const;

    private:
        static constexpr int kNamed = 3;
        QStringList m_named;
        int m_count = 0;
    };
    using FeatureList = std::vector<FeatureItem*>;

    bool isDbOpen() const;
    // A write under the staging folder failed with that errno (0: not known): its reason, or
    // what the folder says, becomes the failure. False when neither names one.
    bool refuseFor(int error);
    bool cancelRequested() const;
    Outcome exportLibrary(cpFeatureLibMgr& libs, int libId, const QString& folder, int projectId);
    Outcome SaveFeaturnListToSHP(const FeatureList& list, const QString& libFolder, int projectId);
    // Writes the type's files under temporary names and moves them over the previous ones.
    Outcome saveFeatureTypeToSHP(const QString& libFolder, const FeatureItem& item, int projectId);
    Outcome writeFeatureType(const ShapefileParts& parts, const FeatureItem& item, int projectId);
    QVector<TemplateField> ExportAttributeField(OGRLayer* layer, const FeatureItem& item);
    OGRFeature* InitOGRFeatureAttributes(OGRFeatureDefn* definition, const FixedFields& fixed,
                                         const char* name, const char* remark);
    void ExportObjAttributeSHP(ValueReader& values, int64_t objectId, OGRFeature* feature,
                               const QVector<TemplateField>& fields);

    int m_total = 0;
    int m_done = 0;
    int m_skipped = 0;
    int m_featuresWritten = 0;
    QString m_root;    // the staging folder of the running export
    QString m_failure; // what the last export could not do
    // Why the last export wrote nothing, where a write under the staging folder said it.
    ExportRefusal::Reason m_refusal = ExportRefusal::Reason::None;
    ImpossibleObjects m_impossible;
    CPProgressEvent* m_listener = nullptr;
    QSqlDatabase* m_db = nullptr;
    CPProject* m_project = nullptr;
};
