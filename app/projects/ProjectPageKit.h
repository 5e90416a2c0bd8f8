#pragma once

#include <QString>
#include <QStringList>

class CPGisRecordCtrl;
class CPProject;
class CPfrmPopupMenu;
class QPushButton;
class QWidget;

// Small pieces the project pages share: message boxes through the frame, sizes scaled from the
// 240 x 320 design, the flat bottom buttons, and the record controller.
namespace projects {

// Shows a message box with the buttons in that order ("Close" when none); returns the index of
// the pressed button, -1 when the box was closed without one.
int showMessage(const QString& text, const QStringList& buttons = QStringList());

// Fixes the widget at the design size times the screen's factors (fractions dropped).
void fixScaled(QWidget* widget, int designWidth, int designHeight);
// Fixes only the height; the width stays free.
void fixScaledHeight(QWidget* widget, int designHeight);
int scaledX(int designed);
int scaledY(int designed);

// A flat bottom-row button of 78 x 37 design pixels in 16 pt.
QPushButton* bottomButton(const QString& objectName, const QString& text, QWidget* parent);

// Beeps and shows the page's popup menu with the entries, across the screen and as high as the
// page that owns it.
void openPopupMenu(CPfrmPopupMenu& menu, const QStringList& entries);

// The document's record controller, null without a frame or document.
CPGisRecordCtrl* recordCtrl();
CPProject* currentProject();

// The projects root of the card (true) or of device memory, as an absolute path.
QString projectsRoot(bool onCard);

// What leaving the current project does to what is being collected there, a line each: a
// feature not yet saved (running or paused) stays in it, paused; a static recording stops.
// Empty when nothing is being collected: then nothing needs asking.
QString collectionOnLeaving();
// Stops the point, line and area recorders and then the raw recorder.
void stopCollection();

} // namespace projects
