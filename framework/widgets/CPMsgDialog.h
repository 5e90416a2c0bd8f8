#pragma once

#include "kelvane_export.h"

#include <QEventLoop>
#include <QIcon>
#include <QList>
#include <QString>
#include <QWidget>

class QFontMetrics;
class QGroupBox;
class QHBoxLayout;
class QKeyEvent;
class QLabel;
class QPushButton;

// The one message and question box: a text and push buttons in the order added, run modally by
// CPMainFrame::ShowMessageBox over the current page. Result() is the 0-based position of the
// pressed button, -1 when none was pressed. A frameless widget with an event loop of its own.
class KELVANE_EXPORT CPMsgDialog : public QWidget
{
    Q_OBJECT

public:
    explicit CPMsgDialog(const QString& text = QString(), QWidget* parent = nullptr);
    ~CPMsgDialog() override;

    void SetText(const QString& text);
    // The message as given; the label shows it wrapped once the box runs.
    QString Text() const { return m_message; }
    QPushButton* AddButton(const QString& text);
    QPushButton* AddButton(const QIcon& icon, const QString& text);
    // The button at that position of the row; null outside the row.
    QPushButton* GetButton(int index) const;
    int GetButtonsCount() const;
    QList<QPushButton*> Buttons() const;
    int Result() const { return m_result; }

    // Adds "Close" when the box has no button, shows it, wraps the text for the label's width
    // and runs until a button is pressed. A nested call is refused with -1.
    int exec();
    bool isRunning() const { return m_loop.isRunning(); }

    // The text broken into lines no wider than width, each line preceded by a line feed. Both
    // the character that overflows and the one before it begin the next line; where not even
    // two characters fit, each character gets a line of its own.
    static QString WrapText(const QString& text, const QFontMetrics& metrics, int width);

public slots:
    void OnButtonsClicked();
    // Leaves the box without changing the result.
    void OnCloseButton();

protected:
    // Return or Enter presses the button with the focus, or the box's only button; Escape leaves
    // the box without a button (a cancel).
    void keyPressEvent(QKeyEvent* event) override;
    void AddButton(QPushButton* button);
    // Rewraps the text for the label's current width (less a 20 px margin).
    QString ReSetText(const QString& text) const;

private:
    QGroupBox* m_main;
    QLabel* m_label;
    QGroupBox* m_buttonsBox;
    QHBoxLayout* m_buttonRow;
    QEventLoop m_loop;
    QString m_message;
    int m_result = -1;
};
