/*
 * Gives the project pages their message boxes, scaled widget sizes, popup menus and access to the
 * current project and its recorders. Whatever depends on the document starts at the global main
 * frame and passes a missing frame or document on as null or an empty text, so callers have to
 * expect both.
 */
#include "app/projects/ProjectPageKit.h"

#include "common/CPSound.h"
#include "framework/core/CPDocument.h"
#include "framework/core/CPMainFrame.h"
#include "framework/core/frameGlobal.h"
#include "framework/mapview/record/CPGisRecordCtrl.h"
#include "framework/mapview/record/CPLineRecorder.h"
#include "framework/mapview/record/CPPointRecorder.h"
#include "framework/mapview/record/CPPolygonRecorder.h"
#include "framework/widgets/CPMsgDialog.h"
#include "framework/widgets/CPfrmPopupMenu.h"
#include "platform/DevicePaths.h"

#include <QCoreApplication>
#include <QFont>
#include <QPushButton>

namespace projects {

int showMessage(const QString& text, const QStringList& buttons)
{
    // The box lives on the stack, so its result is read before it goes out of scope. Without a
    // frame it runs on its own.
    CPMsgDialog box(text);
    for (const QString& button : buttons)
        box.AddButton(button);
    if (g_MainFrm)
        g_MainFrm->ShowMessageBox(&box);
    else
        box.exec();
    return box.Result();
}

int scaledX(int designed)
{
    // With a factor of 1.5 a designed 25 gives 37, not 38.
    return static_cast<int>(frameGlobal::GetResizeX() * designed);
}

int scaledY(int designed)
{
    return static_cast<int>(frameGlobal::GetResizeY() * designed);
}

void fixScaled(QWidget* widget, int designWidth, int designHeight)
{
    widget->setFixedSize(scaledX(designWidth), scaledY(designHeight));
}

void fixScaledHeight(QWidget* widget, int designHeight)
{
    // Lifts any width limits set earlier, so a layout can stretch the widget again.
    widget->setMinimumWidth(0);
    widget->setMaximumWidth(QWIDGETSIZE_MAX);
    widget->setFixedHeight(scaledY(designHeight));
}

QPushButton* bottomButton(const QString& objectName, const QString& text, QWidget* parent)
{
    auto* button = new QPushButton(text, parent);
    button->setObjectName(objectName);
    button->setFlat(true);
    QFont font = button->font();
    font.setPointSize(16);
    button->setFont(font);
    button->setIconSize(QSize(scaledX(79), scaledY(37)));
    fixScaled(button, 78, 37);
    return button;
}

void openPopupMenu(CPfrmPopupMenu& menu, const QStringList& entries)
{
    CPSound::Beep();
    // The same menu object can be opened again, and without this the old entries would stay above
    // the new ones.
    menu.Clear();
    for (const QString& entry : entries)
        menu.AddMenu(entry);
    menu.ShowOverPage();
}

CPGisRecordCtrl* recordCtrl()
{
    CPDocument* doc = g_MainFrm ? g_MainFrm->GetDoc() : nullptr;
    return doc ? doc->GetRecordCtrl() : nullptr;
}

CPProject* currentProject()
{
    CPGisRecordCtrl* ctrl = recordCtrl();
    return ctrl ? ctrl->GetCurrentProject() : nullptr;
}

QString projectsRoot(bool onCard)
{
    CPDocument* doc = g_MainFrm ? g_MainFrm->GetDoc() : nullptr;
    if (!doc)
        return QString();
    // Without a document there are no settings to read; the empty root returned then makes
    // projectFolderFor give an empty path as well.
    const CPAppSettings& settings = doc->GetSettings();
    return platform::resolvePath(onCard ? settings.GetPrjDbSdPath() : settings.GetPrjDbNdPath());
}

QString collectionOnLeaving()
{
    // The two checks are independent, so the text has up to two lines. It reports the raw recorder
    // state that stopCollection ends, so it has to be fetched before stopping.
    QStringList lines;
    CPGisRecordCtrl* ctrl = recordCtrl();
    if (ctrl && ctrl->RecordersHoldFeature())
        lines << QCoreApplication::translate(
            "ProjectPageKit", "The feature being collected stays in this project, paused.");
    if (g_MainFrm && g_MainFrm->getRawRecorderState())
        lines << QCoreApplication::translate(
            "ProjectPageKit", "Static recording stops; its file stays in this project.");
    return lines.join(QLatin1Char('\n'));
}

void stopCollection()
{
    if (CPGisRecordCtrl* ctrl = recordCtrl()) {
        ctrl->GetPointRecorder()->Stop();
        ctrl->GetLineRecorder()->Stop();
        ctrl->GetPolygonRecorder()->Stop();
    }
    // Checked apart from the record controller, so a running raw recorder is stopped even when
    // there is no controller.
    if (g_MainFrm && g_MainFrm->getRawRecorderState())
        g_MainFrm->StopRawRecorder();
}

} // namespace projects
