#pragma once

#include "framework/core/CPFormBase.h"
#include "projectdb/CPProgressEvent.h"

#include <QPointer>
#include <QString>

#include "framework/widgets/CPProgressDialog.h"
class CPProject;

// The base of the pages that export a project as shapefiles (186, 187): the page itself is the
// exporter's progress listener and drives one progress box per export. The export runs on the
// GUI thread; while it runs, user input reaches only the progress box, so no tap can delete or
// re-enter the page whose listener the exporter is calling.
class CPProgressListenerForm : public CPFormBase, public CPProgressEvent
{
    Q_OBJECT

public:
    explicit CPProgressListenerForm(QWidget* parent = nullptr);
    ~CPProgressListenerForm() override;

    void OnSaveRate(int rate) override;
    void OnStatusChange(ProGressStatus status) override;

    bool isExporting() const { return m_exporting; }
    // The box of the running or last export while it is open.
    CPProgressDialog* progressBox() const { return m_box; }

signals:
    // An export into the target (UTF-8 path) starts.
    void SaveKzxStart(const char* target);
    // The export wrote everything.
    void SaveKzxEnd();
    void sendSaveRate(int rate);
    void oneDataSaved();
    // The export stopped at the user's request.
    void canceledOK();
    // The export could not be completed; the text says so.
    void saveFailed(const QString& message);

public slots:
    void AcceptSaveKzx(const char* text);
    void recivedCancel();

protected:
    // Asks for the folder and, when the target exists, whether to write into it. Returns the
    // target, empty when the user stopped; existed tells whether it was there before.
    QString ChooseShpTarget(const QString& projectName, bool& existed);
    // Runs the export of the project into target with the progress box.
    void RunShpExport(CPProject* project, int projectId, const QString& target, bool existed);
    // The project list page processes events at the rate reports only: not on status changes,
    // not once the box is shown, not before the export starts.
    void SetProcessEventsOnStatus(bool process) { m_processOnStatus = process; }

private:
    QPointer<CPProgressDialog> m_box;
    QString m_chosenFolder;
    QString m_createdFolder;
    bool m_exporting = false;
    bool m_processOnStatus = true;
};
