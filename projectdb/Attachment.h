#pragma once

#include "morvask_export.h"

#include <QByteArray>
#include <QDateTime>
#include <QString>

// A photo or other media file of a recorded object; the fields are the columns of the project
// database's Attachment table.
class MORVASK_EXPORT Attachment
{
public:
    Attachment();

    // A file name from the creation time: the decimal digits of seconds * 1000 plus a random
    // number from 0 to 1000, followed by ".jpg".
    void CreateName();
    // Another number when the current name is taken: the name's number plus a random number
    // from 0 to 1000, followed by ".jpg".
    void ReName();

    int id = 0;
    int dataId = 0;
    QString name;
    int media_type = 1;
    QString file_type = QStringLiteral("jpg");
    QString lat;
    QString lon;
    QByteArray picBlob;
    QByteArray picBlobSmall;
    QDateTime createTime;
};
