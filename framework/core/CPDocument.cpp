#include "framework/core/CPDocument.h"

#include <climits>

namespace {

// Resolved in the program folder by the settings.
QString appIniPath()
{
    return QStringLiteral("app.ini");
}

} // namespace

CPDocument::CPDocument(QObject* parent) : QObject(parent) {}

CPDocument::~CPDocument()
{
    StopServices();
}

void CPDocument::Load()
{
    m_settings.Load(appIniPath());
}

void CPDocument::StartServices()
{
    if (!m_powerManager.isRunning())
        m_powerManager.start();
}

void CPDocument::StopServices()
{
    m_gpsMan.RequestExit();
    m_powerManager.NeedExit();
    if (m_gpsMan.isRunning())
        m_gpsMan.wait(ULONG_MAX);
    m_powerManager.wait();
}

void CPDocument::Save()
{
    m_settings.Save(appIniPath());
}

void CPDocument::SaveConfig()
{
    m_settings.Save(appIniPath());
}
