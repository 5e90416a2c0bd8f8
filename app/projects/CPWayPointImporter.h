#pragma once

#include "framework/mapview/GpxWayPoint.h"
#include "projectdb/CPGpsPoint.h"

#include <QDateTime>
#include <QList>
#include <QSet>
#include <QString>

#include <memory>
#include <vector>

class CPProject;

// Stores GPX waypoints as finished points of the feature type "WayPt" in a project: in the
// project's current library, or, while the default library is current, in a library of that
// name made on first use. Names are made unique with "-1" suffixes; texts are decoded by the
// file's encoding.
class CPWayPointImporter
{
public:
    // typeName names the library and the feature type (translated "WayPt").
    CPWayPointImporter(CPProject& project, const QString& typeName);

    // Finds or makes the library and the feature type; false when either cannot be had.
    bool Prepare(const QDateTime& createTime);
    // Stores one record; false when the project refused it.
    bool Store(const StGpxWayPoint& record, FILETYPE encoding);

    int libraryId() const { return m_point.m_libId; }
    int featureTypeId() const { return m_point.m_featureTypeId; }
    int icon() const { return m_point.m_style; }

    // The name the text of a record's field gets (at most size bytes, zero-ended or not).
    static QString decodeField(const char* field, size_t size, FILETYPE encoding);
    static double elevationOf(const StGpxWayPoint& record);

private:
    QString uniqueName(const QString& wanted);

    CPProject& m_project;
    QString m_typeName;
    CPGpsPoint m_point;
    QSet<QString> m_taken;
};

// Owns the records a GPX read hands over and deletes them.
class GpxRecords
{
public:
    GpxRecords() = default;
    GpxRecords(const GpxRecords&) = delete;
    GpxRecords& operator=(const GpxRecords&) = delete;
    ~GpxRecords() { clear(); }

    // Reads the file; false when the reader refused it. encoding is valid after success.
    bool read(const QString& path, FILETYPE& encoding);
    const QList<void*>& list() const { return m_list; }
    // Waypoints of the file left out for their coordinates.
    int refused() const { return m_refused; }
    // Waypoints read without their elevation: not a finite number a float holds.
    int droppedElevations() const { return m_droppedElevations; }
    void clear();

private:
    QList<void*> m_list;
    int m_refused = 0;
    int m_droppedElevations = 0;
};
