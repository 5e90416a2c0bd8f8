#pragma once

#include "morvask_export.h"
#include "projectdb/CPDbConnFatory.h"
#include "projectdb/DbEnums.h"
#include "projectdb/ListRecords.h"
#include "projectdb/PosList.h"

#include <QList>
#include <QString>

class CPDBConnection;
class CPGpsLine;
class CPGpsPoint;
class CPGpsPolygon;
class PositionInfo;
class QSqlDatabase;

// A store of recorded objects over one SQLite file: the project (CPProject) and the stake-out
// targets (CPLayOut). The base owns the connection, opens the file and prepares its schema;
// every object operation answers false, 0 or -1 at once while the database is not open.
class MORVASK_EXPORT CPDbMgr
{
public:
    CPDbMgr();
    virtual ~CPDbMgr();
    CPDbMgr(const CPDbMgr&) = delete;
    CPDbMgr& operator=(const CPDbMgr&) = delete;

    // Opens the stored path, or the given one, and prepares its schema. A file whose schema
    // cannot be created or upgraded is closed again and the result is false.
    virtual bool Load();
    virtual bool Load(const QString& path);

    virtual int GetPointCount() = 0;
    virtual int GetLineCount() = 0;
    virtual int GetPolygonCount() = 0;
    virtual bool GetNameList(READ_FLAG flag, QList<GisDataBaseInfo>& list,
                             const QString& filter) = 0;
    virtual bool GetNameList(READ_FLAG flag, QList<GisDataBaseInfo>& list) = 0;
    virtual bool GetPoint(CPGpsPoint& point, int id, bool full) = 0;
    virtual bool GetPoint(CPGpsPoint& point, const QString& name, bool full) = 0;
    virtual bool GetLine(CPGpsLine& line, int id, bool full) = 0;
    virtual bool GetLine(CPGpsLine& line, const QString& name, bool full) = 0;
    virtual bool GetPolygon(CPGpsPolygon& polygon, int id, bool full) = 0;
    virtual bool GetPolygon(CPGpsPolygon& polygon, const QString& name, bool full) = 0;
    virtual int GetGisObjectIdFromName(const QString& name, CGisObjectType type) = 0;
    virtual int GetGeometryDataCount(int dataId) = 0;
    virtual bool GetGeometryData(PosList& list, int dataId, int& rowOffset, int rowCount) = 0;
    virtual bool GetGeometryData(PosList& list, int dataId) = 0;
    virtual bool GetGeometryData(PositionInfo& first, int dataId) = 0;
    virtual int GetGeometryDataRcdCounts(int dataId) = 0;
    virtual int GetRcdPageCountInReadByPage(int dataId) = 0;
    virtual int GetGeometryNoneBlockPtsCount(int dataId) = 0;
    virtual bool RemoveGeometryData(int dataId) = 0;
    virtual bool AppendGeometryPt(PositionInfo& pos, int dataId) = 0;
    virtual bool AppendGeometryPts(const PosList& list, int dataId) = 0;
    virtual bool CheckSameNamedPtExist(const QString& name, int id) = 0;
    virtual bool CheckSameNamedLineExist(const QString& name, int id) = 0;
    virtual bool CheckSameNamedPolygonExist(const QString& name, int id) = 0;
    virtual bool InsertPoint(CPGpsPoint& point, bool withPosition) = 0;
    virtual bool InsertLine(CPGpsLine& line) = 0;
    virtual bool InsertPolygon(CPGpsPolygon& polygon) = 0;
    virtual bool DelGisData(int id) = 0;
    virtual bool IsExistGisObject(int id, CGisObjectType type) = 0;
    virtual bool ModifyPoint(CPGpsPoint& point) = 0;

    bool GetIsStoredInSd() const { return m_storedInSd; }
    void SetIsStoredInSd(bool stored) { m_storedInSd = stored; }
    QString GetDbFullPath() const { return m_fullPath; }
    void SetDbFullPath(const QString& path) { m_fullPath = path; }
    CPDBConnection* GetDataBaseConnect() const { return m_pConn; }
    QSqlDatabase* GetDabaBase() const;
    // Closes and deletes the connection; always true.
    bool Release();

protected:
    virtual void ReSetConn();
    virtual void CreateConnect();
    virtual bool GetGeometryInfo(CPGpsLine* line, READ_FLAG flag) = 0;
    // Called whenever the database handle is about to go away, so that holders of copies of
    // the handle can drop them.
    virtual void databaseClosing() {}

    void SetConnType(enumdbConnectionType type) { m_connType = type; }
    bool InitDb(const QString& path);
    bool isDbOpen() const;
    void RemoveDataBase();

private:
    QString m_fullPath;
    enumdbConnectionType m_connType = DB_CONN_BASE;
    bool m_storedInSd = true;
    CPDBConnection* m_pConn = nullptr;
};
