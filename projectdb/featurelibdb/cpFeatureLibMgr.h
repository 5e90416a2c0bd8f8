#pragma once

#include "morvask_export.h"

#include <QString>
#include <QVector>

#include <string>
#include <vector>

class AttributeGroup;
class AttributeItem;
class AttributeMenu;
class AttributeNumber;
class AttributeText;
class Attachment;
class CPProgressEvent;
struct FeatureArea;
struct FeatureGrid;
class FeatureItem;
class FeatureLib;
struct FeatureLine;
struct FeaturePoint;
class QSqlDatabase;
class QSqlQuery;
class QXmlStreamWriter;
struct FeatureLibList;

// Feature libraries kept as rows of LIB, Feature_TYPE and ATTR_TYPE in one SQLite database: the
// library database "Lib.dat" (opened and owned here) or a project database (borrowed).
//
// Names and texts are always bound values; only ids the program made go into statement texts.
// Name tests compare without regard to ASCII case but never treat '%' or '_' as wildcards.
// Changes made of several statements run in one savepoint, which nests inside a transaction the
// caller holds.
class MORVASK_EXPORT cpFeatureLibMgr
{
public:
    using FeatureList = std::vector<FeatureItem*>;
    using AttributeList = std::vector<AttributeItem*>;

    cpFeatureLibMgr();
    explicit cpFeatureLibMgr(QSqlDatabase* db);
    // Copies share the database and never own it.
    cpFeatureLibMgr(const cpFeatureLibMgr& other);
    cpFeatureLibMgr& operator=(const cpFeatureLibMgr& other);
    ~cpFeatureLibMgr();

    static const QString libFileSuffix;

    // Library store and libraries.
    bool InitDataBase(const QString& path);
    void SetDataBase(QSqlDatabase* db);
    QSqlDatabase* GetDataBase() const { return m_db; }
    void RemoveDbConnect();
    bool isDbOpen() const;

    bool createLib(const QString& name, int& id);
    bool IfLibNameExists(const QString& name, int& id);
    bool GetLibNameByLibID(int id, QString& name);
    bool GetLibIdByName(int& id, const QString& name);
    QVector<FeatureLibList> GetAllFeatureLib();
    FeatureLibList GetDefaultFeatureLib();
    bool DelLib(int id);
    bool DelLibDataNoLib(int libId);

    void SetProgressEventListener(CPProgressEvent* listener) { m_listener = listener; }
    void FreeProgressEventListener() { m_listener = nullptr; }

    // Feature-type rows.
    bool insertPtFeature(FeaturePoint& style, const QString& name, int libId, int& newId);
    bool insertLineFeature(FeatureLine& style, const QString& name, int libId, int& newId);
    bool insertPolygnFeature(FeatureArea& style, const QString& name, int libId, int& newId);
    bool insertGridFeature(FeatureGrid& style, const QString& name, int libId, int& newId);
    bool modifyPtFeature(FeaturePoint& style, const QString& name, int libId, int featureId);
    bool modifyLineFeature(FeatureLine& style, const QString& name, int libId, int featureId);
    bool modifyPolygnFeature(FeatureArea& style, const QString& name, int libId, int featureId);
    bool modifyGridFeature(FeatureGrid& style, const QString& name, int libId, int featureId);
    bool deleteFeature(int featureId);
    // id: 0 for a type about to be inserted (then set to the clashing row's id), or the type's
    // own id, whose row does not count.
    bool IfFeatureNameExistByLibID(const QString& name, int libId, int& id);
    void createFeaStyleStr(FeatureItem& item, QString& style);
    bool getFeatureListFromLibId(int libId, FeatureList& list);
    void ReleaseFeatureTypeList(FeatureList& list);
    bool GetFeatureNameById(int featureId, QString& name);
    int GetLibIdByFeatureId(int featureId);
    int getFeatureCountFromLibId(int libId);
    QVector<int> getFeaturesIdFromLibId(int libId, QVector<int>* kinds);
    QVector<int> GetFeaturesIdFromLibId(int libId, int kind);
    int getGisCountFromFeatureId(int featureId);
    bool CreateDefaultLib(const QString& name);
    bool UpdateDefaultLibByLanguage(int language);
    static int FindFeatureItemIndex(const FeatureItem* item, const FeatureList& list);

    // Attribute-template rows.
    bool insertNumProperty(AttributeNumber& number, const QString& name, int featureId, int& newId,
                           int groupId);
    bool insertTextProperty(AttributeText& text, const QString& name, int featureId, int& newId,
                            int groupId);
    bool insertMenuProperty(AttributeMenu& menu, const QString& name, int featureId, int& newId,
                            int groupId);
    bool insertGroupProperty(AttributeGroup& group, const QString& name, int featureId, int& newId);
    bool modifyNumProperty(AttributeNumber& number, const QString& name, int featureId, int attrId,
                           int groupId);
    bool modifyTextProperty(AttributeText& text, const QString& name, int featureId, int attrId,
                            int groupId);
    bool modifyMenuProperty(AttributeMenu& menu, const QString& name, int featureId, int attrId,
                            int groupId);
    // Members that carry the id of a stored member of this group are updated in place (their
    // collected values stay); others are inserted; stored members no longer listed are deleted.
    bool modifyGroupProperty(AttributeGroup& group, const QString& name, int featureId,
                             int groupAttrId);
    bool insertProperty(AttributeList& list, int featureId, int groupId);
    bool modifyProperty(AttributeItem& newItem, AttributeItem& stored, int featureId, int attrId,
                        int groupId);
    bool deleteProperty(int attrId);
    bool deleteFeatureAllProperty(int featureId);
    bool IfPropertyNameExistByFeatureID(const QString& name, int featureId, int groupId);
    bool GetAttributeByFeatureID(int featureId, int groupId, AttributeList& list);
    void ReleaseAttributeList(AttributeList& list);

    // Whole libraries.
    FeatureLib* GetLib(const QString& name);
    FeatureLib* GetLib(int id);
    QVector<FeatureLib*> GetLibLst(const QVector<FeatureLibList>& entries);
    // A library whose UUID is stored already is not stored again: its id is the answer.
    int InsertLib(FeatureLib* lib);
    bool InsertLib(QVector<FeatureLib*>& libs);
    // No transaction of its own: on failure the steps before stay for the caller to roll back.
    bool UpdateLib(int libId, FeatureLib* lib);
    bool modifyFeature(FeatureItem& newItem, FeatureItem& stored, int libId, int featureId);
    // The stored library's id; -1 no database or name taken; -2 not a library file; 0 failed.
    int loadFeatureLibToDate(const std::string& path);

    // Exports. A progress listener set before receives the progress and the final status.
    // 1 when the library file was written, 0 otherwise.
    int SaveLibToKzw2ByLibId(int libId, const std::string& path);
    // A project database holding every library and the project's objects, values and
    // attachments; an existing file is replaced only by a complete export.
    bool SaveDataToProjectFile(int projectId, const std::string& path);
    // Sets the folder for attachment pictures and makes its "images" folder.
    void CreateKzxDir(const std::string& folder);
    // Writes one "attachment" element per attachment of the object and the pictures into the
    // export folder; false when a cancellation was asked for.
    bool writeRelationToXml(int objectId, QXmlStreamWriter* xml);
    static QString GetAttachmentName(int attachmentId, const QString& fileType);

private:
    void reportProgress(int percent);
    void finishExport();
    bool copyProjectTables(int projectId);
    void writeAttachmentElement(const Attachment& attachment, QXmlStreamWriter& xml);
    static QString safeFileType(const QString& fileType);
    bool exportAttchmentPic(const Attachment& attachment);
    FeatureLib* readLib(QSqlQuery& query);
    int storedLibIdByUuid(const QString& uuid);
    // Top-level templates of a feature type, groups with their members included.
    bool insertTemplates(AttributeList& list, int featureId);
    // A query on the manager's database, ready for prepare/exec.
    QSqlQuery newQuery() const;
    bool execChange(QSqlQuery& query) const;
    int countRows(QSqlQuery& query) const;

    bool insertFeatureRow(const QString& name, int kind, const QString& style, int libId,
                          int& newId);
    bool updateFeatureRow(const QString& name, int kind, const QString& style, int libId,
                          int featureId);
    bool InsertFeature_TYPE(FeatureItem* item, int libId);
    bool readGroupMembers(int featureId, AttributeList& list);

    bool insertAttrRow(const QString& name, int kind, const QString& params, int featureId,
                       int groupId, int& newId);
    bool updateAttrRow(const QString& name, int kind, const QString& params, int attrId);
    bool insertMember(AttributeItem* member, int featureId, int groupId);
    bool insertMembers(AttributeGroup& group, int featureId, int groupId);
    bool IfPropertyNameTakenByOther(const QString& name, int featureId, int groupId, int attrId);
    QVector<int> groupMemberIds(int groupAttrId);
    bool modifyLeafProperty(AttributeItem& item, AttributeItem& stored, int attrId);
    bool modifyStoredGroup(AttributeItem& newItem, AttributeItem& stored, int featureId,
                           int attrId);
    bool deleteGroupMembers(int groupAttrId);
    bool renameDefaultType(int kind, const QString& name);

    CPProgressEvent* m_listener = nullptr;
    QSqlDatabase* m_db = nullptr;
    bool m_ownsDb = false;
    QString m_exportFolder;
};
