#pragma once

#include "kelvane_export.h"

#include <QDialog>
#include <QString>

// The file dialog the frame shows in the page area. This first form offers OK and Cancel; the
// file list comes with the dialogs of the widget library.
class KELVANE_EXPORT CPFileDialog : public QDialog
{
    Q_OBJECT

public:
    explicit CPFileDialog(const QString& titleBarName = QString(), QWidget* parent = nullptr);
    ~CPFileDialog() override;

    // The text the title bar shows while the dialog is up.
    QString GetTitleBarName() const { return m_titleBarName; }

private:
    QString m_titleBarName;
};
