#pragma once

#include <QFileInfo>
#include <QSize>
#include <QString>
#include <QStringList>

struct BAROMETER_GPS;
class CPApplication;
class CPKeyHook;

// The program's start and end, in the order the steps must run. The options are read before
// the application object exists.

struct AppOptions
{
    QString screen; // "--screen WxH", empty when not given
    QString error;  // what was wrong with the command line
};
AppOptions ParseOptions(const QStringList& arguments);

// The running program's own file. The font names the pages use map onto the fonts of the
// fontconfig file beside it, unless FONTCONFIG_FILE names another.
QFileInfo UseInstallFonts();
// Device probe and memory report.
void InitSystem();
// Pre-initialisation, main frame, home page, barometer sampler, key hook.
bool StartUp(CPApplication& app);
void PreInit(CPApplication& app);
// Scale factors and the resource pair for the screen, from the install folder.
bool LoadResources();
// The resource pair for a screen: {application file, style file}.
QStringList ResourceFilesFor(const QSize& screen);
void InitAppInfo();
// Starts the accelerator when the install folder holds it.
void StartAccelerator();
void InitMainFrame();
// The GNSS position provider of the barometer sampler (runs on the sampler's thread).
int GetGpsInfoForBarometer(BAROMETER_GPS* gps);
// Every way out of the program: stops the barometer sampler, then ends the event loop with the
// code.
void ExitApplication(int code);
void ShutdownApp(CPApplication& app);

// The key hook of this run (null before StartUp installs it).
CPKeyHook* KeyHook();
