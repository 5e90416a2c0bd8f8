#pragma once

#include "platform/FileDescriptor.h"

#include <QString>

// The files of one shapefile (main file, index, attribute table, projection, code page) written
// under a temporary hidden name in the export folder and renamed over the previous files only
// when complete, so a full card or a cancel leaves the previous files of that name as they were.
class ShapefileParts
{
public:
    // folder: the library folder; baseName: the file name without ".shp", already a safe
    // single component.
    ShapefileParts(const QString& folder, const QString& baseName);
    ShapefileParts(const ShapefileParts&) = delete;
    ShapefileParts& operator=(const ShapefileParts&) = delete;

    // Where the driver writes: "<folder>/.<base>.part.shp".
    QString temporaryPath() const;
    // The same file by a way whose length does not grow with the folder's, through the folder's
    // descriptor: GDAL forms the name of each of the layer's files in a buffer of 2 048 bytes,
    // half of what the system takes. The whole path where the folder could not be opened.
    QString driverPath() const;
    // text, with the way driverPath takes to the folder named as the folder, name.
    QString withFolderNamed(QString text, const QString& name) const;
    QString finalPath() const;

    // Starts writing the temporary files' data to the card without waiting, so the flush in
    // commit() has little left to do.
    void startWriteback() const;
    // Removes every temporary file of this name (left by an earlier failure, or just written).
    void removeTemporary() const;
    // Every file of the layer is there and at least as long as what it holds says: the main file
    // and its index as their headers give, the attribute table as its header counts its records,
    // the projection and the code page not empty. The driver goes on past a file it could not write
    // whole (the .prj and .cpg it writes last), so this is checked before the commit.
    bool areWhole() const;
    // Flushes the temporary files to the card and renames each over its final name. False, with
    // the errno of the call that failed (0 when no file was written), when a file could not be
    // flushed or renamed; the temporary files are then removed.
    bool commit(int& error) const;

private:
    QStringList temporaryNames() const;
    QString temporaryPrefix() const;
    QString driverFolder() const;

    QString m_folder;
    QString m_baseName;
    // Held while the driver reaches the folder by it.
    platform::FileDescriptor m_folderFd;
};
