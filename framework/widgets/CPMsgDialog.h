#pragma once

#include "kelvane_export.h"

#include <QDialog>
#include <QList>
#include <QString>

class QLabel;
class QPushButton;
class QVBoxLayout;
class QHBoxLayout;

// The message box: a text and push buttons in the order added. Shown through
// CPMainFrame::ShowMessageBox; Result tells which button was pressed, -1 when none was.
class KELVANE_EXPORT CPMsgDialog : public QDialog
{
    Q_OBJECT

public:
    explicit CPMsgDialog(const QString& text, QWidget* parent = nullptr);
    ~CPMsgDialog() override;

    void SetText(const QString& text);
    QString Text() const;
    void AddButton(const QString& text);
    // 0-based index of the pressed button, -1 when the box closed without one.
    int Result() const { return m_result; }
    QList<QPushButton*> Buttons() const { return m_buttons; }

public slots:
    // Adds a "Close" button when none was added, then runs the box modally.
    int exec() override;

private:
    void OnButton(int index);

    QLabel* m_text;
    QHBoxLayout* m_buttonRow;
    QList<QPushButton*> m_buttons;
    int m_result = -1;
};
