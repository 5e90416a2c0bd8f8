#pragma once

#include "featurelib/AttrValue.h"
#include "projectdb/CPGisStore.h"
#include "projectdb/featurelibdb/cpFeatureLibMgr.h"

#include <QDateTime>
#include <QVector>

#include <string>
#include <vector>

class Attachment;
class FeatureItem;
class FeatureLib;
class QSqlQuery;

// One field project: a folder holding its ".kzx2" database and the picture folder "images".
// Besides the recorded objects the project keeps its own row in Project, its copies of the
// feature libraries it uses (through its own library manager) and the current library with that
// library's feature types.
//
// Names of projects and attachments become file names only when they are single safe name
// components; nothing is moved or deleted outside the project's parent folder.
class MORVASK_EXPORT CPProject : public CPGisStore
{
    friend class CPProjectMgr;

public:
    using CurLanguageFun = int (*)();
    using FeatureList = std::vector<FeatureItem*>;

    static const QString projectFileSuffix; // ".kzx2"
    static const QString badPrjFileSuffix;  // ".bad"
    static CurLanguageFun m_pGetCurLanCallFun;
    static void SetCurLanguageCallFun(CurLanguageFun fun);

    CPProject();
    ~CPProject() override;

    // Opens folder/file, or the given database, and makes sure library 1 exists.
    bool Load() override;
    bool Load(const QString& path) override;

    int GetID() const { return m_id; }
    QString GetName() const { return m_name; }
    void SetName(const QString& name) { m_name = name; }
    QString GetRemark() const { return m_remark; }
    void SetRemark(const QString& remark) { m_remark = remark; }
    QDateTime GetCreateTime() const { return m_createTime; }
    void SetCreateTime(const QDateTime& time) { m_createTime = time; }
    QDateTime GetModifiedTime() const { return m_modifiedTime; }
    void SetModifiedTime(const QDateTime& time) { m_modifiedTime = time; }
    QString GetDirPath() const { return m_dirPath; }
    void SetDirPath(const QString& path) { m_dirPath = path; }
    QString GetFileName() const { return m_fileName; }
    void SetFileName(const QString& name) { m_fileName = name; }

    bool GetProjectInfo();
    bool UpdateProjectInfo();
    cpFeatureLibMgr& GetLibMgr() { return m_libMgr; }
    FeatureList& GetCurFeatureList() { return m_curFeatures; }
    // Makes the library current (library 1 when the database has no such library) and
    // rebuilds the feature list.
    FeatureList& SetCurLibID(int libId, bool unused = false);
    int GetCurLibID() const { return m_curLibId; }
    // Moves folder and file to the new name (a single safe name component); with reopen the
    // database is opened again and the row written. A failed file move puts the folder back.
    bool ReNameProject(const QString& newName, bool reopen);

    // Reading.
    bool GetNameList(int featureTypeId, QList<GisDataBaseInfo>& list, const QString& filter);
    using CPGisStore::GetNameList;
    QVector<int> GetIDList(int featureTypeId, int& kind);
    bool GetAttachment(Attachment& item, int id, bool fullPicture);
    QVector<int> GetAttachmentIdByDataId(int dataId);
    QByteArray GetSmallPicByAttachmentId(int id);

    // Attribute values of the top level of a feature type.
    bool InsertAttr(int dataId, int featureTypeId, AttrValueList& values, QVector<int>& ids);
    bool GetAttrValue(int dataId, int featureTypeId, AttrValueList& values, QVector<int>& ids);
    // Replaces the object's values in one transaction.
    bool ModifyAttr(int dataId, int featureTypeId, AttrValueList& values, QVector<int>& ids);
    // Stored values typed by their templates, in template order (group rows are skipped).
    bool SetAttrValueV1(AttrValueList& values, const QString& dataId, int groupId, int index);
    bool SetAttrValueV1(AttrValueList& values, const QString& dataId);

    // Attachments.
    bool InsertAttachment(Attachment& item);
    bool UpdateAttachment(Attachment& item);
    bool ConvertAttachmentsDataId(int oldId, int newId);
    bool DelAttachment(int id);
    bool DelAllAttachments(int dataId);
    bool ExistAttachmentOfDataID(int dataId);
    int GetAttachmentCount(int dataId, bool all);
    std::string GetNewAttachmentName(const std::string& extension);
    QString imagesFolder() const;

    // Libraries and queries.
    bool ImportLib(QVector<FeatureLibList>& libs);
    bool ImportLib(QVector<FeatureLib*>& libs);
    bool DelLib(QVector<FeatureLibList>& libs);
    bool UpdateLib(FeatureLibList& lib);
    int GetDataCountByProID(int projectId);
    int GetLibIdByGisDataId(int dataId);
    QVector<int> GetFeatureIdByProjectId(int projectId);
    QVector<int> GetProjectIdByLibId(int libId);
    QString GetProjectNameById(int projectId);
    bool ExistsDataFromProject(int projectId);
    bool ExistsDataFromLib(int libId);
    bool ExistsDataFromFeatureType(int featureTypeId);
    QString GetLastRecordedDataNameByFeatureId(int featureTypeId);
    // Copies the project folder (its own database, pictures, other files; no ".bad" files and
    // no other databases) into the destination, replacing entries of the same name there. False,
    // with the destination unchanged, when the copy could not be completed; failure then says
    // why when the user can do something about it (the program's folder full), else is empty.
    bool ExportProject(QString& destination, QString* failure = nullptr);

    // Collection state: an object being recorded has STATE 1.
    bool BeginCollectPt(CPGpsPoint& point);
    bool BeginCollectLine(CPGpsLine& line);
    bool BeginCollectPolygon(CPGpsPolygon& polygon);
    bool FinishedCollectPt();
    bool FinishedCollectLine();
    bool FinishedCollectPolygon();
    bool CancelCollectPt();
    bool CancelCollectLine();
    bool CancelCollectPolygon();
    int GetCollectingPtID();
    int GetCollectingLineID();
    int GetCollectingPolygonID();

protected:
    bool InsertAttr(int dataId, int featureTypeId, AttrValueList& values, QVector<int>& ids,
                    int groupId, int index);
    bool GetAttrValue(int dataId, int featureTypeId, AttrValueList& values, QVector<int>& ids,
                      int groupId, int index);
    int GetGroupCount(int dataId, int featureTypeId, int groupId);

    QString projectFilter() const override;
    int newRowProjectId() const override;
    bool packsGeometry() const override;
    bool writeAttributes(CPGpsGisData& object) override;
    bool rewriteAttributes(CPGpsGisData& object) override;
    void readAttributes(CPGpsGisData& object) override;
    void databaseClosing() override;

private:
    // The project's files into copy; false with error the errno of the call that failed.
    bool copyProjectFolder(const QString& source, const QString& copy, int& error) const;
    void SetID(int id) { m_id = id; }
    bool SetDataState(int id, int state);
    bool IsDataExist(int id, int state);
    void appendTypedValues(QSqlQuery& query, AttrValueList& values);
    bool rewriteAttrs(int dataId, int featureTypeId, AttrValueList& values, QVector<int>& ids);
    bool insertGroupRows(int dataId, int featureTypeId, int groupId, CAttrGroup& group);
    void readGroupRows(int dataId, int featureTypeId, int groupId, CAttrValue& value);
    bool beginCollect(CPGpsGisData& object, CGisObjectType type, const QString& style,
                      const std::function<bool(int)>& writePositions);
    bool finishCollect(CGisObjectType type);
    bool cancelCollect(CGisObjectType type);
    int collectingId(CGisObjectType type);
    bool moveAsideExisting(const QString& target);
    QVector<int> distinctInts(const QString& sql, int argument);
    bool existsRow(const QString& sql, int argument);

    int m_id = 0;
    QString m_name;
    QString m_remark;
    QDateTime m_createTime;
    QDateTime m_modifiedTime;
    QString m_dirPath;
    QString m_fileName;
    cpFeatureLibMgr m_libMgr;
    FeatureList m_curFeatures;
    int m_curLibId = 1;
};
