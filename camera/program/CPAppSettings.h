#pragma once

#include <QObject>
#include <QString>

// The camera program's picture size, kept in "camera.ini" of the working directory.
class CPAppSettings : public QObject
{
    Q_OBJECT

public:
    explicit CPAppSettings(QObject* parent = nullptr);

    static QString fileName();

    // A missing file is written at once with the defaults; else each present key is read.
    void Load();
    void Save() const;

    int m_picWidth = 1600;
    int m_picHeight = 1200;
};
