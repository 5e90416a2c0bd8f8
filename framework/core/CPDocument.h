#pragma once

#include "kelvane_export.h"

#include "common/CPPowerManager.h"
#include "framework/core/CPAppSettings.h"
#include "gnss/CGPSMan.h"

#include <QObject>

// The application's one document: the persistent settings and the services behind the pages.
// The main frame creates it, loads it once, starts its services on every show, saves it and
// destroys it.
class KELVANE_EXPORT CPDocument : public QObject
{
    Q_OBJECT

public:
    explicit CPDocument(QObject* parent = nullptr);
    ~CPDocument() override;

    // Reads "app.ini" (created with the defaults when missing).
    void Load();
    // Starts the power manager thread unless it runs; safe to repeat.
    void StartServices();
    // Asks the receiver reader and the power manager to end and waits for both.
    void StopServices();
    void Save();
    void SaveConfig();

    CPAppSettings& GetSettings() { return m_settings; }
    CGPSMan* GetGpsMain() { return &m_gpsMan; }
    CPPowerManager* GetPowerManager() { return &m_powerManager; }

private:
    CPAppSettings m_settings;
    CGPSMan m_gpsMan;
    CPPowerManager m_powerManager;
};
