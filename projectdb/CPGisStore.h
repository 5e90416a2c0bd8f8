#pragma once

#include "projectdb/CPDbMgr.h"

#include <QByteArray>
#include <QSqlQuery>
#include <QVariantList>

#include <functional>
#include <map>
#include <memory>

class CPGpsBaseLine;
class CPGpsGisData;
class GeometryAppender;

// The object operations shared by the project store and the stake-out store over the Gis_Data
// and Geometry tables. The two differ in the project filter, the attribute values, and whether
// single positions are packed into blocks; the derived stores supply those through the hooks.
//
// Every multi-statement change (an object with its attributes and positions, a packing, a batch)
// runs in one transaction, so a failure leaves nothing half written.
class MORVASK_EXPORT CPGisStore : public CPDbMgr
{
public:
    // Positions per geometry page of the paged readers.
    static constexpr int PageRows = 20;
    // Single rows of one object that an append packs into a block.
    static constexpr int PackLimit = 50;

    CPGisStore();
    ~CPGisStore() override;

    int GetPointCount() override;
    int GetLineCount() override;
    int GetPolygonCount() override;
    bool GetNameList(READ_FLAG flag, QList<GisDataBaseInfo>& list, const QString& filter) override;
    bool GetNameList(READ_FLAG flag, QList<GisDataBaseInfo>& list) override;
    bool GetPoint(CPGpsPoint& point, int id, bool full) override;
    bool GetPoint(CPGpsPoint& point, const QString& name, bool full) override;
    bool GetLine(CPGpsLine& line, int id, bool full) override;
    bool GetLine(CPGpsLine& line, const QString& name, bool full) override;
    bool GetPolygon(CPGpsPolygon& polygon, int id, bool full) override;
    bool GetPolygon(CPGpsPolygon& polygon, const QString& name, bool full) override;
    int GetGisObjectIdFromName(const QString& name, CGisObjectType type) override;
    int GetGeometryDataCount(int dataId) override;
    bool GetGeometryData(PosList& list, int dataId, int& rowOffset, int rowCount) override;
    bool GetGeometryData(PosList& list, int dataId) override;
    bool GetGeometryData(PositionInfo& first, int dataId) override;
    int GetGeometryDataRcdCounts(int dataId) override;
    int GetRcdPageCountInReadByPage(int dataId) override;
    int GetGeometryNoneBlockPtsCount(int dataId) override;
    bool RemoveGeometryData(int dataId) override;
    bool AppendGeometryPt(PositionInfo& pos, int dataId) override;
    bool AppendGeometryPts(const PosList& list, int dataId) override;
    bool CheckSameNamedPtExist(const QString& name, int id) override;
    bool CheckSameNamedLineExist(const QString& name, int id) override;
    bool CheckSameNamedPolygonExist(const QString& name, int id) override;
    bool InsertPoint(CPGpsPoint& point, bool withPosition) override;
    bool InsertLine(CPGpsLine& line) override;
    bool InsertPolygon(CPGpsPolygon& polygon) override;
    bool DelGisData(int id) override;
    bool IsExistGisObject(int id, CGisObjectType type) override;
    bool ModifyPoint(CPGpsPoint& point) override;
    bool ModifyLine(CPGpsLine& line);
    bool ModifyPolygon(CPGpsPolygon& polygon);
    // Replaces the object's positions by this one position.
    bool UpdatePointGeometry(PositionInfo& pos, int dataId);

    static QString pointStyleText(const CPGpsPoint& point);
    static QString lineStyleText(const CPGpsLine& line);
    static QString polygonStyleText(const CPGpsPolygon& polygon);

protected:
    bool GetGeometryInfo(CPGpsLine* line, READ_FLAG flag) override;
    // Drops the statements prepared on the handle that goes away.
    void databaseClosing() override;

    // " and PROJECT_ID=<id>" for a project, empty for a store without projects.
    virtual QString projectFilter() const = 0;
    virtual int newRowProjectId() const = 0;
    // Whether single appends are packed into blocks once PackLimit single rows exist.
    virtual bool packsGeometry() const = 0;
    // Attribute values: written with a new object, rewritten by a modify, read with an object.
    virtual bool writeAttributes(CPGpsGisData& object);
    virtual bool rewriteAttributes(CPGpsGisData& object);
    virtual void readAttributes(CPGpsGisData& object);

    // Inserts the object's row with the given STATE, its attribute values and its positions in
    // one transaction; the object receives its new id (and a valid creation time).
    bool insertObject(CPGpsGisData& object, CGisObjectType type, const QString& style, int state,
                      const std::function<bool(int id)>& writePositions);
    int countObjects(CGisObjectType type);
    bool sameNameExists(const QString& name, int id, CGisObjectType type);
    // Appends one position inside the caller's transaction (packs when due).
    bool appendOne(const PositionInfo& pos, int dataId);
    bool insertBlock(const PosList& list, int dataId);
    QSqlQuery query() const;
    // Entries of the rows matching where (with an optional LIKE filter on the name), by id.
    bool readNameList(const QString& where, QVariantList values, const QString& filter,
                      QList<GisDataBaseInfo>& list);

private:
    bool readObjectRow(CPGpsGisData& object, CGisObjectType type, int id, bool full,
                       QString& style);
    bool modifyObject(CPGpsGisData& object, const QString& style);
    bool readRecords(QSqlQuery& query, PosList& list, int* rowsRead);
    int sumQuery(const QString& sql, int dataId);
    // The statement prepared once on the open database and kept until it closes. Null when it
    // cannot be prepared.
    QSqlQuery* prepared(const QString& sql);
    // The single-position appends of the open database; null when they cannot be prepared.
    GeometryAppender* appender();

    std::map<QString, std::unique_ptr<QSqlQuery>> m_prepared;
    std::unique_ptr<GeometryAppender> m_appender;
};
