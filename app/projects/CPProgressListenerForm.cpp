/*
 * Runs a shapefile export on the GUI thread and keeps its progress box responsive meanwhile. A
 * page calls ChooseShpTarget, then RunShpExport, which opens the box through SaveKzxStart and
 * passes itself to the exporter as listener. Reports come back through OnSaveRate and
 * OnStatusChange, which signal the box and let pending events run, so a cancel tap can arrive in
 * mid-export. The folder members tell the box what belongs to this export.
 */
#include "app/projects/CPProgressListenerForm.h"

#include "app/projects/ProjectNames.h"
#include "app/projects/ProjectPageKit.h"
#include "common/CPSound.h"
#include "framework/core/CPMainFrame.h"
#include "framework/widgets/CPFileDialog.h"
#include "framework/widgets/CPProgressDialog.h"
#include "projectdb/CPProject.h"
#include "projectdb/CPProjectMgr.h"
#include "projectdb/featurelibdb/ShapefileExport.h"

#include <QCoreApplication>
#include <QDir>
#include <QEvent>
#include <QFileInfo>
#include <QSqlDatabase>
#include <QtDebug>

namespace {

// Paint, timer and other events land in the default and return false, so widgets outside the box
// still redraw during an export.
bool isUserInput(QEvent::Type type)
{
    switch (type) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick:
    case QEvent::MouseMove:
    case QEvent::KeyPress:
    case QEvent::KeyRelease:
    case QEvent::ShortcutOverride:
    case QEvent::Shortcut:
    case QEvent::TouchBegin:
    case QEvent::TouchUpdate:
    case QEvent::TouchEnd:
    case QEvent::TouchCancel:
    case QEvent::Wheel:
    case QEvent::ContextMenu:
    case QEvent::Close:
        return true;
    default:
        return false;
    }
}

// Lets user input through only to the progress box while it is installed.
class InputGate : public QObject
{
public:
    // m_box is held by reference because the gate is set up before AcceptSaveKzx creates the box;
    // a copy would stay null and shut the box out too.
    explicit InputGate(QPointer<CPProgressDialog>& box) : m_box(box)
    {
        QCoreApplication::instance()->installEventFilter(this);
    }
    ~InputGate() override { QCoreApplication::instance()->removeEventFilter(this); }

    bool eventFilter(QObject* watched, QEvent* event) override
    {
        // Events for non-widgets pass, since Qt hands mouse and key input to the QWindow first and
        // a block there would cut off the box as well.
        if (!isUserInput(event->type()) || !watched->isWidgetType())
            return false;
        const auto* widget = static_cast<QWidget*>(watched);
        // With no box, null makes this true and widget input is swallowed; for a button inside the
        // box isAncestorOf makes it false and the tap arrives.
        return !(m_box && (widget == m_box || m_box->isAncestorOf(widget)));
    }

private:
    QPointer<CPProgressDialog>& m_box;
};

} // namespace

CPProgressListenerForm::CPProgressListenerForm(QWidget* parent) : CPFormBase(parent) {}

CPProgressListenerForm::~CPProgressListenerForm() = default;

void CPProgressListenerForm::OnSaveRate(int rate)
{
    emit sendSaveRate(rate);
    QCoreApplication::processEvents();
}

void CPProgressListenerForm::OnStatusChange(ProGressStatus status)
{
    CPProgressEvent::OnStatusChange(status);
    // The end of a finished export is told once its result is known (RunShpExport).
    if (status == PROGRESS_CANCELED)
        emit canceledOK();
    if (m_processOnStatus && status != PROGRESS_NONE)
        QCoreApplication::processEvents();
}

void CPProgressListenerForm::AcceptSaveKzx(const char* text)
{
    qDebug() << "start...";
    const QString target = QString::fromUtf8(text);
    auto* box = new CPProgressDialog(QFileInfo(target).baseName());
    // Only what this export created may go on a cancel: the chosen folder's present entries are
    // noted now, and the target is named only when the export is to make it.
    box->SetExportTarget(m_chosenFolder);
    box->SetExportFolder(m_createdFolder);
    connect(this, &CPProgressListenerForm::sendSaveRate, box, &CPProgressDialog::ReceviedSaveRate);
    connect(this, &CPProgressListenerForm::SaveKzxEnd, box, &CPProgressDialog::ReceviedComplete);
    connect(this, &CPProgressListenerForm::canceledOK, box, &CPProgressDialog::startDelete);
    connect(this, &CPProgressListenerForm::saveFailed, box, &CPProgressDialog::ReceviedFailed);
    connect(box, &CPProgressDialog::SaveCanceled, this, &CPProgressListenerForm::recivedCancel);
    // Set before the box is shown, or the input gate would swallow the taps meant for it.
    m_box = box;
    if (g_MainFrm) {
        g_MainFrm->ShowProgressBox(box);
        // Centred on the screen, whatever the page's place below the title bar.
        if (QWidget* host = box->parentWidget()) {
            const QPoint centre = g_MainFrm->rect().center();
            // For a 480x800 frame the centre is (239,399); a host 60 below the top maps it to
            // (239,339), and a 300x200 box, centre (149,99), moves to (90,240).
            box->move(host->mapFrom(g_MainFrm, centre) - box->rect().center());
        }
    } else {
        box->exec();
    }
    if (m_processOnStatus)
        QCoreApplication::processEvents();
}

void CPProgressListenerForm::recivedCancel()
{
    // Only notes the wish: canceledOK, which triggers the box's startDelete, waits until
    // PROGRESS_CANCELED is reported.
    OnStatusChange(PROGRESS_CANCEL_REQUESTED);
}

QString CPProgressListenerForm::ChooseShpTarget(const QString& projectName, bool& existed)
{
    existed = false;
    CPFileDialog dialog;
    dialog.setAcceptMode(CPFileDialog::Save);
    if (!g_MainFrm || g_MainFrm->ShowFileDialog(&dialog) == 0)
        return QString();
    const QString folder = dialog.getCurrentDir();
    const QString target = projects::exportTarget(folder, projectName);
    if (target.isEmpty()) {
        projects::showMessage(tr("Export Failed!"), {tr("OK")});
        return QString();
    }
    if (QDir(target).exists()) {
        if (projects::showMessage(tr("Directory Exists, Cover it?"), {tr("OK"), tr("Cancel")}) != 0)
            return QString();
        existed = true;
    }
    // Remembered only once the questions are answered; RunShpExport clears it at its end, so each
    // export needs its own call here.
    m_chosenFolder = folder;
    return target;
}

void CPProgressListenerForm::RunShpExport(CPProject* project, int projectId, const QString& target,
                                          bool existed)
{
    // A damaged database would give layers with rows missing, or none at all. One that is not
    // open (its file gone) fails in the export itself, which says so in the progress box.
    QSqlDatabase* database = project ? project->GetDabaBase() : nullptr;
    const QString damage =
        database && database->isOpen() ? CPProjectMgr::DamageOf(database) : QString();
    if (!damage.isEmpty()) {
        qWarning().noquote() << "export refused, the project database is damaged:" << damage;
        projects::showMessage(tr("Export Failed! The project database is damaged: %1").arg(damage),
                              {tr("OK")});
        return;
    }
    m_createdFolder = existed ? QString() : QFileInfo(target).absoluteFilePath();
    m_exporting = true;
    {
        InputGate gate(m_box);
        // Connected for this export alone; left in place, the next export would open two boxes.
        connect(this, &CPProgressListenerForm::SaveKzxStart, this,
                &CPProgressListenerForm::AcceptSaveKzx);
        // path must outlive the emit, since the signal carries a bare pointer that AcceptSaveKzx
        // copies into a QString.
        const QByteArray path = target.toUtf8();
        emit SaveKzxStart(path.constData());
        if (m_processOnStatus)
            QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);

        const ShapefileExportOutcome outcome =
            ExportProjectShapefiles(project, this, projectId, target);
        disconnect(this, &CPProgressListenerForm::SaveKzxStart, this,
                   &CPProgressListenerForm::AcceptSaveKzx);

        // A cancel has already reached the box through canceledOK. A mere request that never
        // became PROGRESS_CANCELED counts as a normal end, and the outcome is told.
        if (GetProgressStatus() != PROGRESS_CANCELED) {
            const QString& failure = outcome.failure;
            if (outcome.result == 1)
                emit SaveKzxEnd();
            else if (failure.isEmpty())
                emit saveFailed(tr("Export Failed!"));
            else
                emit saveFailed(tr("Export Failed!") + QLatin1Char('\n') + failure);
        }
        // Comes after the cancel check above, which would otherwise find the status already reset.
        OnStatusChange(PROGRESS_NONE);
        // A cancelled box stays open until closed: it must not follow the next export.
        if (m_box)
            disconnect(this, nullptr, m_box, nullptr);
    }
    m_exporting = false;
    m_createdFolder.clear();
    m_chosenFolder.clear();
}
