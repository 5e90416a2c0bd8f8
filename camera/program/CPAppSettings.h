#pragma once

#include "platform/SettingsFileScreen.h"
#include "platform/StoredVariantScreen.h"

#include <QObject>
#include <QString>
#include <QStringList>

// The camera program's picture size, kept in "camera.ini" of the working directory.
class CPAppSettings : public QObject
{
    Q_OBJECT

public:
    explicit CPAppSettings(QObject* parent = nullptr);

    static QString fileName();

    // A missing file is written at once with the defaults; else each present key is read. A file
    // that cannot be read is moved aside first, and values of a type the program does not store
    // are set aside, so that the next save keeps the user's bytes; where they cannot be, the rest
    // is read and the next save drops them (see SettingsFileScreen.h).
    void Load();
    // True when the whole file was written; false (the file as it was) when it was not.
    // m_saveFailed keeps the last answer.
    bool Save();

    int m_picWidth = 1600;
    int m_picHeight = 1200;
    // What the load found wrong with the file, for the window to say.
    platform::UnreadableSettings m_unreadable;
    // Keys of the lines the load rejected, with their sections as the file holds them.
    QStringList m_rejected;
    bool m_rejectedKept = false; // the file as it was is kept beside it
    // Both keys of the picture size were read from the file.
    bool m_sizeRead = false;
    // The last save could not write the file.
    bool m_saveFailed = false;

private:
    bool write();

    platform::SettingsFileScreen m_screen;
};
