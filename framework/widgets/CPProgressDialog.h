#pragma once

#include "kelvane_export.h"

#include <QFileInfo>
#include <QSet>
#include <QString>
#include <QWidget>

class QGroupBox;
class QLabel;
class QProgressBar;
class QPushButton;

// The box of a long export: follows its rate, lets the user cancel it and then removes the
// folder the export created. Created on the heap, shown by CPMainFrame::ShowProgressBox; it
// closes and deletes itself.
class KELVANE_EXPORT CPProgressDialog : public QWidget
{
    Q_OBJECT

public:
    explicit CPProgressDialog(const QString& name, QWidget* parent = nullptr);
    ~CPProgressDialog() override;

    void SetLabelText(const QString& text);
    void exec();

    // The folder the user chose to export into; called before the export starts, it notes what
    // that folder already holds, so a cancellation never removes anything that was there.
    void SetExportTarget(const QString& targetFolder);
    // The absolute folder the export has created inside the target: the only thing a
    // cancellation removes.
    void SetExportFolder(const QString& createdFolder);
    // The folder a cancellation would remove now, or empty when it would remove nothing.
    QString folderToDelete() const;

    // Removes a file, or a folder with everything below it; links are removed, never followed.
    static void deleteDirectory(const QFileInfo& entry);

signals:
    // The user asked to cancel the running export.
    void SaveCanceled();
    void SaveCompleted();
    void closeThisWidget();
    // The dialog closes.
    void dialogExit();
    // The removal after a cancellation is done.
    void endDelete();

public slots:
    void ReceviedSaveRate(int rate);
    void buttonClicked();
    void ReceviedComplete();
    // The export failed: its message, a "Close" button, no success text.
    void ReceviedFailed(const QString& message);
    void ReceviedCanceled();
    void CancelOk();
    void startDelete();
    void deleteDirectoryEntry(const QFileInfo& entry) { deleteDirectory(entry); }

protected:
    void SetProgressValue(int value);

private:
    void closeBox();

    QLabel* m_label;
    QPushButton* m_button;
    QProgressBar* m_bar;
    QGroupBox* m_main;
    QString m_name;
    int m_state = 1;
    QString m_target;
    QSet<QString> m_targetEntries;
    bool m_targetKnown = false;
    QString m_created;
};
